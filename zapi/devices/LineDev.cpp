// Line devices: opening the port, the reader thread, cutting lines and handing them over.
#include "devices/LineDev.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "api/ApiTbl.h"
#include "devices/DevNotice.h"
#include "shared/ztext.h"
#include "tables/CodePage.h"

namespace zapi {

namespace {

// Writes may take this long per byte (a port held back by XOFF must not block the script
// for ever), but never less than the floor, so that scheduling alone cannot cut a write.
constexpr int kWriteMsPerByte = 2;
constexpr int kWriteFloorMs = 50;
// A reader that meets a port error looks again after this pause.
constexpr int kErrorPauseMs = 100;
// How long a new line waits for the script to take the previous one.
constexpr auto kTakeWait = std::chrono::milliseconds(200);

void DrainPipe(int fd) {
  char sink[64];
  while (::read(fd, sink, sizeof sink) > 0) {
  }
}

}  // namespace

// ---- Opening and closing ------------------------------------------------------------------

std::unique_ptr<LineDev> LineDev::Open(const LineDevOptions& opt) {
  const int n = opt.portNumber >= 1 && opt.portNumber <= 9 ? opt.portNumber : 1;
  std::unique_ptr<LineDev> dev(new LineDev());
  dev->fd_ = ::open(PortPath(opt.parallel, n).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (dev->fd_ < 0) return nullptr;
  // Exclusive: a second opener of the port, in this process or another, is refused.
  if (::flock(dev->fd_, LOCK_EX | LOCK_NB) != 0) return nullptr;
  if (::isatty(dev->fd_)) {
    ::ioctl(dev->fd_, TIOCEXCL);
    ApplyLineSettings(dev->fd_, opt.line);
    ::tcflush(dev->fd_, TCIOFLUSH);
  }
  if (::pipe2(dev->wake_, O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;
  dev->capacity_ = static_cast<size_t>(std::max(opt.bufferChars, 2));
  dev->strip_ = opt.strip;
  dev->simulate_ = opt.simulate;
  dev->notifyContext_ = opt.notifyContext;
  dev->notifyObject_ = opt.notifyObject;
  return dev;
}

LineDev::~LineDev() {
  StopReader();
  if (fd_ >= 0) {
    if (::isatty(fd_)) ::tcflush(fd_, TCIOFLUSH);
    ::close(fd_);
  }
  for (int fd : wake_)
    if (fd >= 0) ::close(fd);
}

// ---- Writing ------------------------------------------------------------------------------

int LineDev::Write(const zchar* text, int length, int end1, int end2) {
  size_t n = TxtLen(text);
  if (length >= 0) n = std::min(n, static_cast<size_t>(length));
  std::u16string chars(text ? text : u"", n);
  for (int end : {end1, end2})
    if (end != 0) chars += static_cast<zchar>(end);
  const std::string bytes = WideToCp(chars, kCpAnsi);
  if (bytes.empty()) return 0;

  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(
                                           kWriteFloorMs, kWriteMsPerByte * static_cast<int>(bytes.size())));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (w > 0) {
      done += static_cast<size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno != EAGAIN) return 0;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;  // timed out: what went out is the result
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, 1, static_cast<int>(left.count()));
  }
  return static_cast<int>(done);
}

// ---- The reader ---------------------------------------------------------------------------

bool LineDev::Listen(const zchar* handler, int terminator1, int terminator2) {
  StopReader();
  term1_ = static_cast<zchar>(terminator1);
  term2_ = static_cast<zchar>(terminator2);
  handler_ = handler ? handler : u"";
  DrainPipe(wake_[0]);
  running_ = true;
  try {
    reader_ = std::thread(&LineDev::ReaderMain, this);
  } catch (...) {
    running_ = false;
    return false;
  }
  return true;
}

void LineDev::StopReader() {
  if (!reader_.joinable()) return;
  {
    // Under the lock, so that a reader waiting for its previous line to be taken sees it.
    std::lock_guard<std::mutex> g(lock_);
    running_ = false;
  }
  taken_.notify_all();
  char wake = 1;
  while (::write(wake_[1], &wake, 1) < 0 && errno == EINTR) {
  }
  reader_.join();
}

bool LineDev::Pause(int ms) {
  pollfd p{wake_[0], POLLIN, 0};
  return ::poll(&p, 1, ms) > 0;
}

void LineDev::ReaderMain() {
  while (running_) {
    pollfd p[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    int r = ::poll(p, 2, -1);
    if (r < 0) {
      if (errno != EINTR) Pause(kErrorPauseMs);
      continue;
    }
    if (p[1].revents) {
      DrainPipe(wake_[0]);
      continue;
    }
    if (p[0].revents & POLLIN) {
      if (!ReadStep()) Pause(kErrorPauseMs);
    } else if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      Pause(kErrorPauseMs);
    }
  }
}

bool LineDev::ReadStep() {
  // A line longer than the buffer can never end inside it: drop it rather than stall the
  // port (which would also hold the device back with XOFF).
  if (held_.size() + 1 >= capacity_) held_.clear();
  const size_t room = capacity_ - 1 - held_.size();
  std::string bytes(room, '\0');
  ssize_t n = ::read(fd_, bytes.data(), room);
  if (n < 0) return errno == EAGAIN || errno == EINTR;
  if (n == 0) return false;
  bytes.resize(static_cast<size_t>(n));
  if (simulate_) {
    bytes.assign(reinterpret_cast<const char*>(kSimulatedLine), sizeof kSimulatedLine);
    bytes.resize(std::min(bytes.size(), capacity_ - 1));
    held_.clear();
  }
  // Bit 7 goes before the code-page conversion, so that the stripped byte is what is read.
  if (strip_)
    for (char& b : bytes) b = static_cast<char>(static_cast<unsigned char>(b) & 0x7f);
  held_ += CpToWideStr(bytes, kCpAnsi);
  CutLines();
  return true;
}

// With terminator 1 set, a line ends at the first terminator 1 that terminator 2 follows
// (any terminator 1 when terminator 2 is 0), and the terminators are consumed. With both 0
// everything held is one line. Terminator 1 at 0 with terminator 2 set ends no line.
void LineDev::CutLines() {
  for (;;) {
    size_t end = 0, consumed = 0;
    if (term1_ == 0 && term2_ == 0) {
      if (held_.empty()) return;
      end = consumed = held_.size();
    } else if (term1_ == 0) {
      return;
    } else {
      size_t i = 0;
      for (; i < held_.size(); ++i)
        if (held_[i] == term1_ && (term2_ == 0 || (i + 1 < held_.size() && held_[i + 1] == term2_)))
          break;
      if (i == held_.size()) return;
      end = i;
      consumed = i + (term2_ ? 2 : 1);
    }
    KeepLine(held_.substr(0, end));
    held_.erase(0, consumed);
  }
}

void LineDev::KeepLine(std::u16string line) {
  {
    std::unique_lock<std::mutex> lk(lock_);
    // Give the script a moment to take the previous line; then only the newest is kept.
    if (line_ && running_) taken_.wait_for(lk, kTakeWait, [&] { return !line_ || !running_; });
    line_ = std::move(line);
  }
  if (running_ && !handler_.empty() && notifyContext_)
    PostDevNotice(notifyObject_, notifyContext_, handler_);
}

// ---- Taking lines -------------------------------------------------------------------------

zchar* LineDev::TakeLine() {
  std::u16string line;
  {
    std::lock_guard<std::mutex> g(lock_);
    if (line_) line = std::move(*line_);
    line_.reset();
  }
  taken_.notify_all();
  auto* out = new zchar[line.size() + 1];
  std::copy(line.begin(), line.end(), out);
  out[line.size()] = 0;
  return out;
}

bool LineDev::TakeLineInto(zchar* buffer, int bufferChars) {
  {
    std::lock_guard<std::mutex> g(lock_);
    if (!buffer || !line_ || line_->size() >= static_cast<size_t>(std::max(bufferChars, 0)))
      return false;
    std::copy(line_->begin(), line_->end(), buffer);
    buffer[line_->size()] = 0;
    line_.reset();
  }
  taken_.notify_all();
  return true;
}

int LineDev::LineLen() {
  std::lock_guard<std::mutex> g(lock_);
  return line_ ? static_cast<int>(line_->size()) : 0;
}

}  // namespace zapi
