// Plain files over POSIX descriptors; share modes through flock, regions through OFD locks.
#include "files/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "shared/ztext.h"
#include "tables/Paths.h"
#include "tables/Threads.h"

namespace zapi {

static_assert(std::endian::native == std::endian::little, "texts are written as they lie in memory");

namespace {

std::atomic<int> writeFault{0};
std::atomic<int> lockTimeoutMs{30000};

bool IsCurrentPos(int64_t offset) { return offset == -1 || offset == 0xFFFFFFFFll; }

bool SeekTo(int fd, int64_t offset) {
  return IsCurrentPos(offset) || lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

size_t ReadAll(int fd, void* buffer, size_t len) {
  auto* p = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < len) {
    ssize_t n = read(fd, p + done, len - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

// Offset and length of a lock request: -1 is the current size, 0 one byte.
off_t LockLen(int fd, int length) {
  if (length == -1) {
    struct stat st {};
    return fstat(fd, &st) == 0 ? st.st_size : 0;
  }
  return length;
}

bool SetLock(int fd, short type, off_t start, off_t len) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = len;
  return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

mode_t NewFileMode() {
  static const mode_t mode = [] {
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("Umask:", 0) == 0) mask = static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

}  // namespace

FileHandle::~FileHandle() {
  if (fd_ >= 0) close(fd_);
}

FileHandle* AsFile(void* handle) {
  return handle ? dynamic_cast<FileHandle*>(static_cast<Handle*>(handle)) : nullptr;
}

FileHandle* OpenSysFile(const std::string& path, int share, int mustExist) {
  int flags = O_RDWR | O_CLOEXEC | (mustExist ? 0 : O_CREAT);
  int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  if (flock(fd, (share ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
    close(fd);
    return nullptr;
  }
  return new FileHandle(fd);
}

void* FileOpen(const zchar* path, int share, int mustExist) {
  FileHandle* f = nullptr;
  if (!path) {
    // A scratch file in the current folder: the first of temp.000 ... temp.098 that opens.
    for (int i = 0; i <= 98 && !f; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "temp.%03d", i);
      f = OpenSysFile(name, share, mustExist);
    }
  } else {
    std::string sys;
    if (SysPath(path, &sys)) f = OpenSysFile(sys, share, mustExist);
  }
  return static_cast<Handle*>(f);
}

int FileRead(void* file, void* buffer, int bytes, int64_t offset) {
  FileHandle* f = AsFile(file);
  if (!f || !buffer || bytes < 0 || !SeekTo(f->Fd(), offset)) return 0;
  return ReadAll(f->Fd(), buffer, static_cast<size_t>(bytes)) == static_cast<size_t>(bytes);
}

int FileReadWide(void* file, zchar* buffer, int chars) {
  FileHandle* f = AsFile(file);
  if (!f || !buffer || chars < 0) return 0;
  size_t len = static_cast<size_t>(chars) * 2;
  return ReadAll(f->Fd(), buffer, len) == len;
}

int FileWrite(void* file, const void* bytes, int count, int64_t offset) {
  FileHandle* f = AsFile(file);
  if (!f || (!bytes && count > 0) || count < 0 || !SeekTo(f->Fd(), offset)) return 0;
  return WriteAll(f->Fd(), bytes, static_cast<size_t>(count));
}

int FileWriteWide(void* file, const zchar* text, int64_t offset) {
  FileHandle* f = AsFile(file);
  if (!f || !SeekTo(f->Fd(), offset)) return 0;
  return WriteAll(f->Fd(), text, TxtLen(text) * 2);
}

int FileLockFor(void* file, int offset, int length, int timeoutMs) {
  FileHandle* f = AsFile(file);
  if (!f) return 0;
  off_t len = LockLen(f->Fd(), length);
  if (len == 0) len = 1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (int tries = 0;; ++tries) {
    if (SetLock(f->Fd(), F_WRLCK, offset, len)) return static_cast<int>(len);
    if (errno != EAGAIN && errno != EACCES) return 0;
    if (std::chrono::steady_clock::now() >= deadline) return 0;
    if (tries > 0 && tries % 10 == 0) ThrSleep(100);
  }
}

int FileLock(void* file, int offset, int length) {
  return FileLockFor(file, offset, length, lockTimeoutMs.load());
}

int LockTimeoutMs() { return lockTimeoutMs.load(); }
void SetLockTimeout(int ms) { lockTimeoutMs.store(ms > 0 ? ms : 30000); }

void FileUnlock(void* file, int offset, int length) {
  FileHandle* f = AsFile(file);
  if (!f || length == 0) return;
  off_t len = LockLen(f->Fd(), length);
  if (len == 0) len = 1;
  SetLock(f->Fd(), F_UNLCK, offset, len);
}

void FileClose(void* handle) { delete static_cast<Handle*>(handle); }

uint32_t FileGetSize(void* file) {
  FileHandle* f = AsFile(file);
  struct stat st {};
  if (!f || fstat(f->Fd(), &st) != 0) return 0;
  return static_cast<uint32_t>(st.st_size);
}

bool WriteAll(int fd, const void* data, size_t len) {
  if (len == 0) return true;
  int fault = writeFault.load();
  if (fault > 0) {
    writeFault.store(fault - 1);
    if (fault == 1) return false;
  }
  const auto* p = static_cast<const char*>(data);
  size_t done = 0;
  while (done < len) {
    ssize_t n = write(fd, p + done, len - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void FailNthWrite(int nth) { writeFault.store(nth > 0 ? nth : 0); }

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  bytes->clear();
  FileHandle* f = OpenSysFile(path, 1, 1);
  if (!f) return false;
  bool ok = false;
  int locked = FileLock(f, 0, -1);
  if (locked) {
    uint32_t size = FileGetSize(f);
    bytes->resize(size);
    ok = size == 0 || FileRead(f, bytes->data(), static_cast<int>(size), 0);
    FileUnlock(f, 0, locked);
  }
  FileClose(static_cast<Handle*>(f));
  if (!ok) bytes->clear();
  return ok;
}

bool ReplaceFile(const std::string& path, const void* head, size_t headLen, const void* body,
                 size_t bodyLen) {
  // Hold the old file's share and whole-file lock, so readers and savers that lock it wait
  // while it is replaced.
  FileHandle* old = nullptr;
  int oldLocked = 0;
  mode_t mode = NewFileMode();
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return false;
    mode = st.st_mode & 07777;
    old = OpenSysFile(path, 1, 1);
    if (!old || !(oldLocked = FileLock(old, 0, -1))) {
      FileClose(static_cast<Handle*>(old));
      return false;
    }
  }
  std::string tmp = DirName(path) + "/." + BaseName(path) + ".XXXXXX";
  int fd = mkostemp(tmp.data(), O_CLOEXEC);
  bool ok = fd >= 0;
  if (ok) {
    ok = fchmod(fd, mode) == 0 && WriteAll(fd, head, headLen) && WriteAll(fd, body, bodyLen) &&
         fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) unlink(tmp.c_str());
  }
  if (ok) {
    int dir = open(DirName(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
  }
  if (old) {
    FileUnlock(old, 0, oldLocked);
    FileClose(static_cast<Handle*>(old));
  }
  return ok;
}

}  // namespace zapi
