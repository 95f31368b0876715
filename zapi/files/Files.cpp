// Plain files over POSIX descriptors; share modes through flock, regions through OFD locks.
#include "files/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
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

int FileTryLock(void* file, int offset, int length) { return FileLockFor(file, offset, length, 0); }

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

// ---- Atomic replacement ------------------------------------------------------------------
// The new content is written to an unnamed file (O_TMPFILE) and linked in only when it is
// complete and flushed, so a saver killed while writing leaves nothing behind. A new target
// is linked at its own name at once; an existing one is linked at the target's reserved
// name and renamed over it, and a reserved name that a killed saver left in that short step
// is removed by the next save of the same target. The reserved name is predictable, so
// anything else standing there (a folder, a link, another user's file) is left alone and
// the content is linked at an unpredictable name instead. Where the file system has no
// unnamed files, the content goes to a named temporary instead. Temporary names have one
// length whatever the target's name, so a name at the file system's limit saves like any
// other.

namespace {

std::atomic<bool> unnamedTemps{true};

// "." and 16 hex digits of a 64-bit FNV-1a hash of the target's name.
std::string TempStem(const std::string& base) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : base) h = (h ^ c) * 0x100000001b3ull;
  char stem[18];
  std::snprintf(stem, sizeof stem, ".%016llx", static_cast<unsigned long long>(h));
  return stem;
}

bool WriteContent(int fd, mode_t mode, const void* head, size_t headLen, const void* body,
                  size_t bodyLen) {
  return fchmod(fd, mode) == 0 && WriteAll(fd, head, headLen) && WriteAll(fd, body, bodyLen) &&
         fsync(fd) == 0;
}

void SyncDir(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

// Gives an unnamed file a name; false with errno set when it cannot.
bool LinkUnnamed(int fd, const std::string& name) {
  char proc[40];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
  if (linkat(AT_FDCWD, proc, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT) return false;
  // No /proc: the direct form needs a privilege that a desktop user may lack.
  return linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

// The old file held shared and locked whole for the time of the replacement; it is checked
// to still be the file at the path, so that two savers of one target never overlap.
struct HeldTarget {
  FileHandle* file = nullptr;
  int locked = 0;
  mode_t mode = 0;

  ~HeldTarget() { Release(); }
  void Release() {
    if (file && locked) FileUnlock(file, 0, locked);
    FileClose(static_cast<Handle*>(file));
    file = nullptr;
    locked = 0;
  }
};

enum class Hold { Missing, Held, Refused };

Hold HoldTarget(const std::string& path, HeldTarget* t) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LockTimeoutMs());
  for (;;) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return errno == ENOENT ? Hold::Missing : Hold::Refused;
    if (!S_ISREG(st.st_mode)) return Hold::Refused;
    t->file = OpenSysFile(path, 1, 1);
    if (!t->file) {
      if (errno == ENOENT) continue;  // removed meanwhile: look again
      return Hold::Refused;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    t->locked = left.count() > 0 ? FileLockFor(t->file, 0, -1, static_cast<int>(left.count())) : 0;
    struct stat held {}, now {};
    if (!t->locked || fstat(t->file->Fd(), &held) != 0) {
      t->Release();
      return Hold::Refused;
    }
    if (stat(path.c_str(), &now) == 0 && now.st_ino == held.st_ino && now.st_dev == held.st_dev) {
      t->mode = held.st_mode & 07777;
      return Hold::Held;
    }
    // Another saver replaced it while this one waited: hold the new file instead.
    t->Release();
    if (std::chrono::steady_clock::now() >= deadline) return Hold::Refused;
  }
}

// The content in an unnamed file of the target's folder, flushed; -1 on failure, with
// *unsupported set when the file system has no unnamed files.
int WriteUnnamed(const std::string& dir, mode_t mode, const void* head, size_t headLen,
                 const void* body, size_t bodyLen, bool* unsupported) {
  int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    *unsupported = errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL;
    return -1;
  }
  if (!WriteContent(fd, mode, head, headLen, body, bodyLen)) {
    close(fd);
    return -1;
  }
  return fd;
}

// What stands at a temporary name: nothing, a plain file of this user (what a killed save
// left, which may go), or anything else, which is never followed nor removed.
enum class Spot { Free, Ours, Taken };

Spot SpotAt(const std::string& name) {
  struct stat st {};
  if (lstat(name.c_str(), &st) != 0) return errno == ENOENT ? Spot::Free : Spot::Taken;
  return S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1 ? Spot::Ours : Spot::Taken;
}

constexpr char kReservedExt[] = ".zsv";
constexpr size_t kRandomHex = 16;

// Removes what killed saves left at unpredictable names of the stem (stem "." 16 hex ".zsv"),
// only plain files of this user.
void RemoveStaleTemps(const std::string& dir, const std::string& stem) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  const size_t len = stem.size() + 1 + kRandomHex + sizeof kReservedExt - 1;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() != len || name.compare(0, stem.size() + 1, stem + ".") != 0 ||
        name.compare(len - 4, 4, kReservedExt) != 0)
      continue;
    const std::string full = dir + "/" + name;
    if (SpotAt(full) == Spot::Ours) unlink(full.c_str());
  }
  closedir(d);
}

// Links the unnamed file at a name of the stem that nobody can guess, created exclusively;
// false with errno set when it cannot.
bool LinkUnpredictable(int fd, const std::string& dir, const std::string& stem, std::string* name) {
  for (int tries = 0; tries < 8; ++tries) {
    uint64_t r = 0;
    if (getrandom(&r, sizeof r, 0) != static_cast<ssize_t>(sizeof r)) return false;
    char tail[kRandomHex + 8];
    std::snprintf(tail, sizeof tail, ".%016llx%s", static_cast<unsigned long long>(r), kReservedExt);
    *name = dir + "/" + stem + tail;
    if (LinkUnnamed(fd, *name)) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

enum class Link { Done, Exists, Failed, Unsupported };

// Links the unnamed file in: at the path itself when there is no target (Exists when
// another saver created it meanwhile), else at the target's reserved name, renamed over
// the held target.
Link LinkIn(int fd, const std::string& path, Hold hold) {
  auto failed = [] {
    return errno == EPERM || errno == ENOENT || errno == EOPNOTSUPP ? Link::Unsupported : Link::Failed;
  };
  if (hold == Hold::Missing) {
    if (LinkUnnamed(fd, path)) return Link::Done;
    return errno == EEXIST ? Link::Exists : failed();
  }
  const std::string dir = DirName(path), stem = TempStem(BaseName(path));
  std::string via = dir + "/" + stem + kReservedExt;
  Spot spot = SpotAt(via);
  if (spot == Spot::Ours) {
    unlink(via.c_str());  // what a saver killed between link and rename left
    spot = Spot::Free;
  }
  if (spot != Spot::Free || !LinkUnnamed(fd, via)) {
    if (spot == Spot::Free && errno != EEXIST) return failed();
    // Taken by something this saver did not make, now or meanwhile.
    RemoveStaleTemps(dir, stem);
    if (!LinkUnpredictable(fd, dir, stem, &via)) return failed();
  }
  if (rename(via.c_str(), path.c_str()) != 0) {
    unlink(via.c_str());
    return Link::Failed;
  }
  return Link::Done;
}

bool ReplaceNamed(const std::string& path, mode_t mode, const void* head, size_t headLen,
                  const void* body, size_t bodyLen) {
  std::string tmp = DirName(path) + "/" + TempStem(BaseName(path)) + ".XXXXXX";
  int fd = mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = WriteContent(fd, mode, head, headLen, body, bodyLen);
  ok = close(fd) == 0 && ok;
  ok = ok && rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(tmp.c_str());
  return ok;
}

}  // namespace

void UseUnnamedTemps(bool on) { unnamedTemps.store(on); }

std::string ReservedSaveName(const std::string& path) {
  return DirName(path) + "/" + TempStem(BaseName(path)) + kReservedExt;
}

bool ReplaceFile(const std::string& path, const void* head, size_t headLen, const void* body,
                 size_t bodyLen) {
  // Hold the old file's share and whole-file lock, so readers and savers that lock it wait
  // while it is replaced.
  HeldTarget old;
  Hold hold = HoldTarget(path, &old);
  if (hold == Hold::Refused) return false;
  mode_t mode = hold == Hold::Held ? old.mode : NewFileMode();
  bool unsupported = !unnamedTemps.load();
  bool ok = false;
  if (!unsupported) {
    int fd = WriteUnnamed(DirName(path), mode, head, headLen, body, bodyLen, &unsupported);
    if (fd >= 0) {
      Link r = LinkIn(fd, path, hold);
      // Created by another saver meanwhile: hold it like any existing target and replace it.
      for (int tries = 0; r == Link::Exists && tries < 8; ++tries) {
        old.Release();
        hold = HoldTarget(path, &old);
        r = hold == Hold::Refused ? Link::Failed : LinkIn(fd, path, hold);
      }
      close(fd);
      ok = r == Link::Done;
      unsupported = r == Link::Unsupported;
    }
  }
  if (!ok && unsupported) ok = ReplaceNamed(path, mode, head, headLen, body, bodyLen);
  if (ok) SyncDir(DirName(path));
  return ok;
}

}  // namespace zapi
