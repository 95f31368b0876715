// ApiTblDouble: the default slots.
//
//   1. Handles and helpers
//   2. Loader and threads
//   3. Files and folders
//   4. Text and byte files
//   5. Time, events and locks
//   6. Conversions and values
//   7. Recording stubs: messages, programs, devices, printers, ports, clipboard
//   8. The table
#include "support/ApiTblDouble.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <glob.h>
#include <iconv.h>
#include <lzo/lzo1x.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <shared_mutex>
#include <thread>

#include "shared/ztext.h"

namespace fs = std::filesystem;

namespace {

// ===== 1. Handles and helpers ================================================================

ApiTblDouble* gCurrent = nullptr;

// Every handle the double hands out, so that the closing slots can free any of them.
struct Handle {
  // The closing slots receive a void pointer and delete it as a Handle. The virtual destructor
  // makes that delete run the cleanup of the real type, such as closing a descriptor or joining a
  // thread.
  virtual ~Handle() = default;
};

// Owns its descriptor. The value -1 marks an open that failed, and the destructor then has nothing
// to close.
struct File : Handle {
  int fd = -1;
  ~File() override {
    if (fd >= 0) ::close(fd);
  }
};

// Threads that closed their own handle; the double joins them when it goes.
std::mutex gSelfClosedMtx;
// Guarded by gSelfClosedMtx, as is gRunning below. ~Thread moves a thread in here, and
// JoinSelfClosed takes it out again.
std::vector<std::thread> gSelfClosed;
int gRunning = 0;  // routines started and not yet returned
std::condition_variable gRunningCv;

// Takes the whole list under the lock but joins after releasing it. A worker needs the same mutex
// to count itself out when its routine returns, so joining with the lock held would deadlock.
void JoinSelfClosed() {
  std::vector<std::thread> done;
  {
    std::lock_guard<std::mutex> lock(gSelfClosedMtx);
    done.swap(gSelfClosed);
  }
  for (std::thread& t : done) {
    // A thread cannot join itself; std::thread reports that as a deadlock error. If the caller is
    // itself one of the listed workers, it is detached instead.
    if (t.get_id() == std::this_thread::get_id()) t.detach();
    else t.join();
  }
}

struct Thread : Handle {
  std::thread t;
  // Closing waits for the thread: a test must not leave one running. A worker that closes
  // its own handle as its last act (as the platform allows) is joined with the double.
  ~Thread() override {
    if (!t.joinable()) return;
    if (t.get_id() == std::this_thread::get_id()) {
      std::lock_guard<std::mutex> lock(gSelfClosedMtx);
      // The thread object must be moved away before this destructor ends, because destroying a
      // std::thread that is still joinable terminates the program.
      gSelfClosed.push_back(std::move(t));
    } else {
      t.join();
    }
  }
};

// An auto-reset event. The flag is read and changed only under m, and EvntWait clears it as it
// lets a waiter through.
struct Event : Handle {
  std::mutex m;
  std::condition_variable cv;
  bool set = false;
};

// State of one folder search. names and paths run in parallel, so names[i] is the last component
// of paths[i], and next is the index FindTake hands out on its following call.
struct Search : Handle {
  std::vector<std::string> names;
  std::vector<std::string> paths;
  size_t next = 0;
};

// Not a Handle, so it must go through MtxDel and never through ThrClose or FileClose. The same
// holds for RwLock and RwlDel.
struct Mutex {
  std::mutex m;
};
// Token for one held lock. MtxWait creates it, and MtxRelease unlocks through it and deletes it,
// so each token may be released only once.
struct Guard {
  Mutex* mtx;
};
struct RwLock {
  std::shared_mutex m;
};

// One process-wide lock for the guarded creation in MtxNvo and RwlNvo, also used by the clipboard
// slots. As a function-local static it is built once, on first use, even when threads race for it.
std::mutex& CreationMutex() {
  static std::mutex m;
  return m;
}

// CRC-32 (the polynomial of zlib and of the platform layer). zlib's own header is left
// out: its ZEXPORT macro collides with the project's.
uint32_t Crc32(const void* bytes, size_t n) {
  // The table is computed on the first call only. Each entry is the remainder of one byte value
  // after eight shift steps, which lets the loop below consume a whole byte per lookup.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // The register starts as all ones and is inverted at the end. For n = 0 the two cancel out, so
  // empty input gives 0.
  uint32_t c = 0xFFFFFFFFu;
  const auto* p = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::u16string W(const zchar* s) { return s ? std::u16string(s) : std::u16string(); }

// Copies a wide text into a caller's buffer; empty when it does not fit.
int PutWide(const std::u16string& s, zchar* out, size_t chars) {
  // The result is the length without the terminator, while the buffer must hold the terminator
  // too. "abc" needs chars >= 4 and then returns 3; with chars = 3 the buffer becomes an empty
  // text and the result is 0.
  if (!out || !chars) return 0;
  if (s.size() + 1 > chars) {
    out[0] = 0;
    return 0;
  }
  std::memcpy(out, s.c_str(), (s.size() + 1) * sizeof(zchar));
  return static_cast<int>(s.size());
}

// The ok flag reports whether the file could be opened, which is how callers tell an empty file
// (true, no bytes) from a missing one (false, no bytes).
std::string ReadAll(const std::string& path, bool* ok) {
  std::string data;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  *ok = fd >= 0;
  if (fd < 0) return data;
  char buf[65536];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) data.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return data;
}

bool WriteAll(const std::string& path, const void* bytes, size_t n) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  flock(fd, LOCK_EX);
  const char* p = static_cast<const char*>(bytes);
  size_t done = 0;
  // A single write may accept fewer bytes than asked, so the loop continues from where the last
  // one stopped. Success is reported only when all n bytes went out.
  while (done < n) {
    ssize_t w = ::write(fd, p + done, n - done);
    if (w <= 0) break;
    done += static_cast<size_t>(w);
  }
  fsync(fd);
  ::close(fd);
  return done == n;
}

// The iconv name of a code-page selector: 0 (and any other) ANSI, 1 OEM, 2 UTF-8.
const char* CodePage(int selector) {
  switch (selector) {
    case 1: return "CP850";
    case 2: return "UTF-8";
    default: return "CP1252";
  }
}

// Converts bytes between two encodings; unconvertible input is replaced by "?".
std::string Iconv(const char* to, const char* from, const char* in, size_t n) {
  // The result stays empty when iconv does not know the pair of encodings.
  std::string out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  // iconv takes a pointer to non-const input by its signature but only moves the pointer forward;
  // the bytes themselves are not changed.
  char* src = const_cast<char*>(in);
  size_t left = n;
  char buf[4096];
  while (left) {
    // The output buffer is reused from its start in every round, and what was produced is appended
    // to out. Input longer than one buffer therefore takes several rounds.
    char* dst = buf;
    size_t room = sizeof buf;
    size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, static_cast<size_t>(dst - buf));
    // E2BIG only means that buf is full, and the next round carries on with the remaining input.
    // Any other error is input that cannot be converted, which must be stepped over here or the
    // loop would never end.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      ++src;
      --left;  // skip what cannot be converted
      // In UTF-16LE the replacement mark is two bytes. The explicit length 2 is needed because the
      // string constructor would otherwise stop at the zero byte and shift all later units by one
      // byte.
      out += std::string(to) == "UTF-16LE" ? std::string("?\0", 2) : std::string("?");
    }
  }
  iconv_close(cd);
  return out;
}

// Joins pairs of bytes, low byte first: 41 00 becomes U+0041. A single byte left over at the end
// is dropped, so 5 bytes give 2 units.
std::u16string BytesToWide(const std::string& b) {
  std::u16string s;
  for (size_t i = 0; i + 1 < b.size(); i += 2)
    s.push_back(static_cast<zchar>(static_cast<uint8_t>(b[i]) | static_cast<uint8_t>(b[i + 1]) << 8));
  return s;
}

// The inverse of BytesToWide: low byte first, two bytes per unit, with no mark and no terminator.
std::string WideToBytes(std::u16string_view s) {
  std::string b;
  for (zchar c : s) {
    b.push_back(static_cast<char>(c & 0xFF));
    b.push_back(static_cast<char>(c >> 8));
  }
  return b;
}

// A text file's text: UTF-16LE (with or without the mark FF FE), UTF-8 with its mark, or
// ANSI.
bool ReadText(const zchar* path, std::u16string* text) {
  bool ok;
  std::string b = ReadAll(TestPath(path), &ok);
  if (!ok) return false;
  // The order of the tests matters, since the marks are certain and the third test is a guess. A
  // file without a mark counts as UTF-16LE when its size is even and its second byte is zero: 41
  // 00 42 00 reads as "AB", while 41 42 goes through CP1252 and also reads as "AB". An empty file
  // falls through to the last branch and gives an empty text with a true result.
  if (b.size() >= 2 && static_cast<uint8_t>(b[0]) == 0xFF && static_cast<uint8_t>(b[1]) == 0xFE)
    *text = BytesToWide(b.substr(2));
  else if (b.size() >= 3 && b.compare(0, 3, "\xEF\xBB\xBF") == 0)
    *text = FromUtf8(b.substr(3));
  else if (b.size() >= 2 && b.size() % 2 == 0 && b[1] == 0)
    *text = BytesToWide(b);
  else
    *text = BytesToWide(Iconv("UTF-16LE", "CP1252", b.data(), b.size()));
  return true;
}

// Works for plain paths as well as patterns: a path without wildcards is found only if it exists.
// With flags 0 glob sorts the matches, so searches give a repeatable order. No match and a failed
// glob both give an empty list.
std::vector<std::string> Glob(const zchar* pattern) {
  std::vector<std::string> found;
  glob_t g;
  if (::glob(TestPath(pattern).c_str(), 0, nullptr, &g) == 0)
    for (size_t i = 0; i < g.gl_pathc; ++i) found.emplace_back(g.gl_pathv[i]);
  globfree(&g);
  return found;
}

// Rejects dots and slashes, so a library name cannot lead out of the library folder. The test for
// < 128 is needed because ChrIsAlpha also accepts letters beyond ASCII, such as U+00F1.
bool PlainName(const zchar* name) {
  if (!name || !*name) return false;
  for (const zchar* p = name; *p; ++p)
    if (!(ChrIsDigit(*p) || (*p < 128 && ChrIsAlpha(*p)) || *p == u'_')) return false;
  return true;
}

// /proc/self/exe links to the running binary, so the folder does not depend on the working
// directory. If the link cannot be read, the working directory is used.
std::string ProgramDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

// ===== 2. Loader and threads ==================================================================

void* LibLoad(const zchar* name, int fatal) {
  // Stays null for a name that PlainName rejects, so a bad name ends in the same failure path as a
  // library that dlopen cannot load.
  void* h = nullptr;
  if (PlainName(name)) {
    std::string dir = gCurrent && !gCurrent->libDir.empty() ? gCurrent->libDir : ProgramDir();
    h = dlopen((dir + "/" + ToUtf8(name) + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  // A fatal failure is recorded and counted in exits instead of ending the process, so the caller
  // goes on and receives null.
  if (!h && fatal && gCurrent) {
    gCurrent->Record(gCurrent->messages, W(name) + u" not found");
    ++gCurrent->exits;
  }
  return h;
}

int LibFree(void* module) {
  if (module) dlclose(module);
  return 1;
}

// There is no fatal flag here: a missing export is always recorded and counted as an exit when a
// double is current. A null module or name returns null without a record.
void* LibGetProc(void* module, const char* exportName) {
  if (!module || !exportName) return nullptr;
  void* p = dlsym(module, exportName);
  if (!p && gCurrent) {
    gCurrent->Record(gCurrent->messages, u"Procedure " + FromUtf8(exportName) + u" not found");
    ++gCurrent->exits;
  }
  return p;
}

void* ThrStart(ZThrProc routine, void* param) {
  auto* t = new Thread;
  {
    std::lock_guard<std::mutex> lock(gSelfClosedMtx);
    // Counted before the thread exists. If the worker counted itself in, WaitThreads could see
    // zero between the start and the worker's first step.
    ++gRunning;
  }
  t->t = std::thread([routine, param] {
    routine(param);
    // By now the routine may have closed its own handle and so deleted the Thread object. The
    // lambda holds copies of routine and param and touches only globals here, so that is allowed.
    std::lock_guard<std::mutex> lock(gSelfClosedMtx);
    --gRunning;
    gRunningCv.notify_all();
  });
  return t;
}

// Closing the handle of a running thread blocks until its routine returns, unless the caller is
// that thread. EvntDel uses this function as well, since it deletes through Handle.
int ThrClose(void* handle) {
  if (!handle) return 0;
  delete static_cast<Handle*>(handle);
  return 1;
}

// ===== 3. Files and folders ====================================================================

int Fd(void* file) { return file ? static_cast<File*>(file)->fd : -1; }

void* FileOpen(const zchar* path, int share, int mustExist) {
  (void)share;
  auto* f = new File;
  if (!path) {
    // Must be a writable array, because mkstemp replaces the X characters in place with the name
    // it chose.
    char tmpl[] = "./zelv-scratch-XXXXXX";
    f->fd = mkstemp(tmpl);
    // The name is removed at once while the descriptor stays usable, so the scratch file
    // disappears by itself when the handle is closed.
    if (f->fd >= 0) unlink(tmpl);
  } else {
    // With mustExist set, a missing file makes the open fail; otherwise it is created empty.
    // Existing content is kept in both cases, as nothing truncates it.
    f->fd = ::open(TestPath(path).c_str(), O_RDWR | O_CLOEXEC | (mustExist ? 0 : O_CREAT), 0644);
  }
  if (f->fd < 0) {
    delete f;
    return nullptr;
  }
  return f;
}

int FileRead(void* file, void* buffer, int bytes, int64_t offset) {
  int fd = Fd(file);
  if (fd < 0 || bytes < 0) return 0;
  // An offset of -1 means to go on from the current position. Any other offset moves the position
  // first, and later calls with -1 continue after the bytes handled here.
  if (offset != -1 && lseek(fd, offset, SEEK_SET) < 0) return 0;
  char* p = static_cast<char*>(buffer);
  int done = 0;
  // Collects short reads until the request is filled. It is all or nothing only in the result:
  // asking 10 bytes of a 6-byte file returns 0, although the 6 bytes are already in the buffer.
  while (done < bytes) {
    ssize_t n = ::read(fd, p + done, static_cast<size_t>(bytes - done));
    if (n <= 0) break;
    done += static_cast<int>(n);
  }
  return done == bytes ? 1 : 0;
}

int FileReadWide(void* file, zchar* buffer, int chars) {
  // The count is in UTF-16 units, two bytes each, and the read continues from the current
  // position. No terminator is added.
  return FileRead(file, buffer, chars * 2, -1);
}

int FileWrite(void* file, const void* bytes, int count, int64_t offset) {
  int fd = Fd(file);
  if (fd < 0 || count < 0) return 0;
  if (offset != -1 && lseek(fd, offset, SEEK_SET) < 0) return 0;
  const char* p = static_cast<const char*>(bytes);
  int done = 0;
  while (done < count) {
    ssize_t n = ::write(fd, p + done, static_cast<size_t>(count - done));
    if (n <= 0) break;
    done += static_cast<int>(n);
  }
  return done == count ? 1 : 0;
}

int FileWriteWide(void* file, const zchar* text, int64_t offset) {
  // Writes the units without the terminator, so "abc" adds 6 bytes to the file.
  return FileWrite(file, text, static_cast<int>(TxtLen(text) * 2), offset);
}

// A write lock of the range (length -1: the whole file) with the fcntl command; the locked
// length, 0 when refused.
int LockRange(void* file, int offset, int length, int cmd) {
  int fd = Fd(file);
  if (fd < 0) return 0;
  // The braces zero the fields not set below. The open-file lock commands require l_pid to be 0.
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_start = offset;
  // For fcntl a length of 0 means up to the end of the file, however far it grows, which is how a
  // negative length covers the whole file.
  l.l_len = length < 0 ? 0 : length;
  if (fcntl(fd, cmd, &l) != 0 && cmd != F_SETLKW) return 0;
  struct stat st {};
  fstat(fd, &st);
  if (length >= 0) return length;
  // The waiting lock has always answered the size; the attempt says an empty file's 1 byte.
  const off_t size = cmd == F_SETLKW || st.st_size > 0 ? st.st_size : 1;
  return static_cast<int>(size);
}

// An open-file lock, as the platform's: a second handle of this process is refused too.
int FileTryLock(void* file, int offset, int length) {
  return LockRange(file, offset, length, F_OFD_SETLK);
}

int FileLock(void* file, int offset, int length) { return LockRange(file, offset, length, F_SETLKW); }

void FileUnlock(void* file, int offset, int length) {
  int fd = Fd(file);
  if (fd < 0) return;
  struct flock l {};
  l.l_type = F_UNLCK;
  l.l_whence = SEEK_SET;
  l.l_start = offset;
  l.l_len = length < 0 ? 0 : length;
  fcntl(fd, F_SETLK, &l);
}

void FileClose(void* handle) {
  // Deletes through Handle, so it closes any Handle type; FindEnd and PortClose rely on this. Null
  // is ignored.
  if (handle) delete static_cast<Handle*>(handle);
}

uint32_t FileGetSize(void* file) {
  struct stat st {};
  // A result of 0 can mean an empty file, a null handle or a failed query.
  if (Fd(file) < 0 || fstat(Fd(file), &st) != 0) return 0;
  return static_cast<uint32_t>(st.st_size);
}

int FileDel(const zchar* path) { return unlink(TestPath(path).c_str()) == 0 ? 1 : 0; }

// rename replaces an existing target file without asking.
int FileMove(const zchar* existing, const zchar* target) {
  return rename(TestPath(existing).c_str(), TestPath(target).c_str()) == 0 ? 1 : 0;
}

int DirGetCur(zchar* buffer, int bufferChars) {
  std::error_code ec;
  std::u16string cur = FromUtf8(fs::current_path(ec).string());
  PutWide(cur, buffer, bufferChars > 0 ? static_cast<size_t>(bufferChars) : 0);
  // Returns the full length even when the path did not fit and the buffer was left empty. A caller
  // can thus ask with a null buffer first and then provide the length plus 1 for the terminator.
  return static_cast<int>(cur.size());
}

int FileExists(const zchar* pathOrPattern) { return Glob(pathOrPattern).empty() ? 0 : 1; }

int DirMake(const zchar* path) {
  // create_directories answers false for a folder that is already there, so its result is ignored
  // and the check afterwards decides. An existing folder counts as success.
  std::error_code ec;
  fs::create_directories(TestPath(path), ec);
  return fs::is_directory(TestPath(path), ec) ? 1 : 0;
}

// rmdir removes only an empty folder; with anything in it the result is 0.
int DirDel(const zchar* path) { return rmdir(TestPath(path).c_str()) == 0 ? 1 : 0; }

int DirCopy(const zchar* source, const zchar* target) {
  std::error_code ec;
  // Copies the regular files directly inside the source and replaces files of the same name.
  // Subfolders are not entered.
  fs::create_directories(TestPath(target), ec);
  for (const auto& e : fs::directory_iterator(TestPath(source), ec))
    if (e.is_regular_file())
      fs::copy_file(e.path(), fs::path(TestPath(target)) / e.path().filename(),
                    fs::copy_options::overwrite_existing, ec);
  return 1;
}

int FileDelMask(const zchar* pattern, int ageDays) {
  int count = 0;
  // Files changed after this moment are kept. With ageDays = 7, a file changed 3 days ago lies
  // after the limit and stays, while one changed 10 days ago goes. For 0 or less the age is not
  // checked and every match is taken.
  auto limit = fs::file_time_type::clock::now() - std::chrono::hours(24) * ageDays;
  for (const std::string& p : Glob(pattern)) {
    std::error_code ec;
    if (ageDays > 0 && fs::last_write_time(p, ec) > limit) continue;
    // A matching folder is removed with all its contents but adds only one to the count.
    if (fs::remove_all(p, ec) > 0) ++count;
  }
  return count;
}

// ===== 4. Text and byte files ==================================================================

int TxtGetLen(const zchar* path) {
  std::u16string t;
  // The added 1 is for the terminator, so the result is the buffer size TxtLoad needs. A file with
  // the mark and "abc" gives 4, an empty file gives 1, and one that cannot be read gives 0.
  return ReadText(path, &t) ? static_cast<int>(t.size()) + 1 : 0;
}

int TxtLoad(const zchar* path, zchar* buffer, size_t bufferChars, uint32_t* crcOut) {
  if (!path || !buffer || !bufferChars) return 0;
  std::u16string t;
  if (!ReadText(path, &t)) return 0;
  // The checksum covers the decoded UTF-16 units, without mark or terminator. The same text stored
  // as ANSI and as UTF-16 therefore gives the same value, unlike BinLoad, which sums the raw
  // bytes.
  if (crcOut) *crcOut = Crc32(t.data(), t.size() * 2);
  PutWide(t, buffer, bufferChars);
  return 1;
}

int TxtSave(const zchar* path, const zchar* text, int) {
  // Always writes UTF-16LE with its mark, which ReadText recognises first. A null or empty text
  // leaves a file of just the 2 mark bytes.
  std::string b = "\xFF\xFE" + WideToBytes(W(text));
  return WriteAll(TestPath(path), b.data(), b.size()) ? 1 : 0;
}

size_t BinGetSize(const zchar* path) {
  std::error_code ec;
  auto n = fs::file_size(TestPath(path), ec);
  // A missing file and an empty one both give 0.
  return ec ? 0 : static_cast<size_t>(n);
}

int BinLoad(const zchar* path, void* buffer, size_t bufferSize, size_t* lengthOut, int* crcOut) {
  bool ok;
  std::string b = ReadAll(TestPath(path), &ok);
  // There is no partial load: when the file is larger than the buffer, the buffer and both outputs
  // stay untouched.
  if (!ok || !buffer || b.size() > bufferSize) return 0;
  std::memcpy(buffer, b.data(), b.size());
  if (lengthOut) *lengthOut = b.size();
  if (crcOut) *crcOut = static_cast<int>(Crc32(b.data(), b.size()));
  return 1;
}

int BinSave(const zchar* path, const void* bytes, size_t length) {
  // The call is recorded before binSaveFails is looked at, so a test sees the attempt even when
  // the save is made to fail. Saving 12 bytes to a.bin is recorded as "a.bin|12", and null bytes
  // add "|null".
  if (gCurrent) {
    gCurrent->Record(gCurrent->binSaves, W(path) + u"|" + FromUtf8(std::to_string(length)) + (bytes ? u"" : u"|null"));
    if (gCurrent->binSaveFails) return 0;
  }
  return WriteAll(TestPath(path), bytes, length) ? 1 : 0;
}

void CacheNop() {}

// ===== 5. Time, events and locks ===============================================================

void ThrSleep(int ms) {
  // Gives other threads a chance to run even when ms is 0 or negative and no sleep follows.
  std::this_thread::yield();
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int TimeGet(int* year, int* month, int* day, int* dayOfWeek, int* hour, int* minute, int* second,
            int* ms) {
  ApiTblDouble::Time t{};
  // A test that sets fixedTime gets exactly these values back, with no check that the day of the
  // week fits the date.
  if (gCurrent && gCurrent->fixedTime) {
    t = *gCurrent->fixedTime;
  } else {
    auto now = std::chrono::system_clock::now();
    std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&secs, &tm);
    // std::tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0 become 2024
    // and 1. The day of the week keeps its count from 0 for Sunday.
    t = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday, tm.tm_hour, tm.tm_min,
         tm.tm_sec,
         static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                              now.time_since_epoch())
                              .count() %
                          1000)};
  }
  if (year) *year = t.year;
  if (month) *month = t.month;
  if (day) *day = t.day;
  if (dayOfWeek) *dayOfWeek = t.dayOfWeek;
  if (hour) *hour = t.hour;
  if (minute) *minute = t.minute;
  if (second) *second = t.second;
  if (ms) *ms = t.ms;
  return t.ms;
}

// Only converts megabytes to bytes, so 3 gives 3145728. No limit is stored.
size_t BinSetLimit(int megabytes) { return static_cast<size_t>(megabytes) << 20; }

void* EvntNvo() { return new Event; }

int EvntSet(void* event) {
  auto* e = static_cast<Event*>(event);
  if (!e) return 0;
  {
    // The flag changes under the lock so that a waiter which has just seen false cannot miss the
    // signal before it goes to sleep.
    std::lock_guard<std::mutex> l(e->m);
    e->set = true;
  }
  // One waiter is enough to wake, because the first one through clears the flag again.
  e->cv.notify_one();
  return 1;
}

int EvntReset(void* event) {
  auto* e = static_cast<Event*>(event);
  if (!e) return 0;
  std::lock_guard<std::mutex> l(e->m);
  e->set = false;
  return 1;
}

int EvntWait(void* handle) {
  auto* e = static_cast<Event*>(handle);
  if (!e) return kWaitFailed;
  std::unique_lock<std::mutex> l(e->m);
  // The condition covers both an event that was set before the wait began, which passes at once,
  // and a wakeup without a signal, which goes back to sleep. The wait has no time limit.
  e->cv.wait(l, [e] { return e->set; });
  e->set = false;  // auto-reset
  return kWaitSignalled;
}

int EvntDel(void* handle) { return ThrClose(handle); }

void MtxNvo(void** place, int guarded) {
  if (!place) return;
  // The unguarded form overwrites whatever place holds, so it is for a place not yet in use.
  if (!guarded) {
    *place = new Mutex;
    return;
  }
  // The guarded form checks and creates under one lock, so threads that race for the same place
  // end up with the same mutex. A place that is already filled stays as it is.
  std::lock_guard<std::mutex> l(CreationMutex());
  if (!*place) *place = new Mutex;
}

void MtxDel(void* mutex) { delete static_cast<Mutex*>(mutex); }

// Even a null mutex yields a token, which locks nothing. The caller must pass every token to
// MtxRelease, or it leaks and a real mutex stays locked.
void* MtxWait(void* mutex) {
  auto* m = static_cast<Mutex*>(mutex);
  if (m) m->m.lock();
  return new Guard{m};
}

void MtxRelease(void* guard) {
  auto* g = static_cast<Guard*>(guard);
  if (!g) return;
  if (g->mtx) g->mtx->m.unlock();
  delete g;
}

// Follows the same rules as MtxNvo: unguarded overwrites, guarded creates only when place is
// empty.
void RwlNvo(void** place, int guarded) {
  if (!place) return;
  if (!guarded) {
    *place = new RwLock;
    return;
  }
  std::lock_guard<std::mutex> l(CreationMutex());
  if (!*place) *place = new RwLock;
}

void RwlDel(void* lock) { delete static_cast<RwLock*>(lock); }
// These four calls need a lock made by RwlNvo and do not accept null. Each RwlRead must be ended
// by RwlReadEnd and each RwlWrite by RwlWriteEnd, on the thread that took the lock.
void RwlRead(void* lock) { static_cast<RwLock*>(lock)->m.lock_shared(); }
void RwlReadEnd(void* lock) { static_cast<RwLock*>(lock)->m.unlock_shared(); }
void RwlWrite(void* lock) { static_cast<RwLock*>(lock)->m.lock(); }
void RwlWriteEnd(void* lock) { static_cast<RwLock*>(lock)->m.unlock(); }

// ===== 6. Conversions and values ===============================================================

int CpToMb(const zchar* text, char* out, size_t chars, int outBytes, int selector) {
  if (!text) return 0;
  // A count of -1 means terminated text, and the terminator is converted too. "ab" gives n = 3, so
  // the CP1252 result is 3 bytes including the zero. With an explicit count no terminator is
  // added.
  size_t n = chars == static_cast<size_t>(-1) ? TxtLen(text) + 1 : chars;
  std::string b = Iconv(CodePage(selector), "UTF-16LE",
                        reinterpret_cast<const char*>(text), n * 2);
  // Without a buffer this is a size query: the result is the number of bytes needed.
  if (!out || outBytes <= 0) return static_cast<int>(b.size());
  // A buffer that is too small gives 0 and is left untouched.
  if (b.size() > static_cast<size_t>(outBytes)) return 0;
  std::memcpy(out, b.data(), b.size());
  return static_cast<int>(b.size());
}

int CpToWide(const char* bytes, zchar* out, size_t length, int outChars, int selector) {
  if (!bytes) return 0;
  // Mirrors CpToMb: -1 includes the terminator, and a missing buffer asks for the size. The input
  // length counts bytes, while outChars and the result count UTF-16 units.
  size_t n = length == static_cast<size_t>(-1) ? std::strlen(bytes) + 1 : length;
  std::u16string w = BytesToWide(Iconv("UTF-16LE", CodePage(selector), bytes, n));
  if (!out || outChars <= 0) return static_cast<int>(w.size());
  if (w.size() > static_cast<size_t>(outChars)) return 0;
  std::memcpy(out, w.data(), w.size() * sizeof(zchar));
  return static_cast<int>(w.size());
}

int Cp8(const char* source, char* target, const char* to, const char* from) {
  if (!source || !target) return 0;
  // The result is built in a separate string first, so source and target may be the same buffer.
  // Both pages use one byte per character, so the target needs the source length plus 1.
  std::string b = Iconv(to, from, source, std::strlen(source));
  std::memcpy(target, b.data(), b.size());
  target[b.size()] = 0;
  return 1;
}
int CpOemToAnsi(const char* s, char* t) { return Cp8(s, t, "CP1252", "CP850"); }
int CpAnsiToOem(const char* s, char* t) { return Cp8(s, t, "CP850", "CP1252"); }

void MemWideToBytes(const zchar* text, char** place, size_t chars, size_t* bytesOut) {
  // Set before place is looked at, so a call with a null place just asks for the size.
  if (bytesOut) *bytesOut = 2 * chars;
  if (!place) return;
  // Allocates only when the caller brings no buffer. For chars = 3 that is 8 bytes, with the last
  // two zeroed as a terminator, while bytesOut says 6. The caller owns the array; a buffer of the
  // caller's own gets no terminator.
  if (!*place) {
    *place = new char[2 * chars + 2];
    (*place)[2 * chars] = (*place)[2 * chars + 1] = 0;
  }
  if (text) std::memcpy(*place, text, 2 * chars);
}

void MemBytesToWide(const void* bytes, zchar** place, size_t length, size_t* charsOut) {
  // The length is in bytes here and halved for units: 6 bytes give 3 units, and a newly allocated
  // array has its terminator at index 3.
  if (charsOut) *charsOut = length / 2;
  if (!place) return;
  if (!*place) {
    *place = new zchar[length / 2 + 1];
    (*place)[length / 2] = 0;
  }
  if (bytes) std::memcpy(*place, bytes, length);
}

// Keeps only the low 16 bits, so 70000 is stored as 4464.
void ValSetI16(int v, int16_t* out) {
  if (out) *out = static_cast<int16_t>(v);
}
// Reads the field as unsigned: the bits that ValSetI16 stored for -1 come back as 65535.
int ValGetI16(const uint16_t* p) { return p ? *p : 0; }
void ValSetI32(int v, int32_t* out) {
  if (out) *out = v;
}
int ValGetI32(const int32_t* p) { return p ? *p : 0; }
double ValSetF64(double v, double* out) {
  if (out) *out = v;
  return v;
}
double ValGetF64(const double* p) { return p ? *p : 0; }
float ValSetF32(float v, float* out) {
  if (out) *out = v;
  return v;
}
float ValGetF32(const float* p) { return p ? *p : 0; }

void DateUnpack(const PackedDate* packed, PlainDate* out) {
  if (!packed || !out) return;
  // The day uses the low 22 bits and the time the low 27. A full day of 86400000 ms fits, since 27
  // bits reach 134217727. Higher bits of the fields are masked off.
  out->day = static_cast<int32_t>(packed->day & 0x3FFFFF);
  out->ms = static_cast<int32_t>(packed->time & 0x7FFFFFF);
  int z = packed->zone & 0x7F;
  // The zone is a signed 7-bit number, so values from 64 up are negative: 0x7F gives 127 - 128 =
  // -1, while 0x3C stays 60. The range is -64 to 63.
  out->zone = static_cast<int8_t>(z >= 64 ? z - 128 : z);
}

void DatePack(const PlainDate* plain, PackedDate* out) {
  if (!plain || !out) return;
  // Only the date's own bits are replaced, and the upper bits of each field are kept. The target
  // must therefore hold a defined value before the call.
  out->day = (out->day & ~0x3FFFFFu) | (static_cast<uint32_t>(plain->day) & 0x3FFFFF);
  out->time = (out->time & ~0x7FFFFFFu) | (static_cast<uint32_t>(plain->ms) & 0x7FFFFFF);
  out->zone = static_cast<uint16_t>((out->zone & ~0x7F) | (static_cast<uint16_t>(plain->zone) & 0x7F));
}

int LzoCompress(const void* source, size_t length, void* target, size_t* lengthOut) {
  // The library wants lzo_init before it is used. The static runs it once, on the first
  // compression, even with several threads.
  static const bool ready = lzo_init() == LZO_E_OK;
  (void)ready;
  std::vector<unsigned char> work(LZO1X_1_MEM_COMPRESS);
  // An output value only: the compressor is not told how much room target has. The caller must
  // allow for growth, since data that does not compress comes out longer than it went in.
  lzo_uint out = 0;
  int r = lzo1x_1_compress(static_cast<const unsigned char*>(source), length,
                           static_cast<unsigned char*>(target), &out, work.data());
  if (lengthOut) *lengthOut = out;
  return r;
}

int LzoDecompress(const void* source, size_t length, void* target, size_t* lengthInOut) {
  // On entry the length is the room in target, and on return the number of bytes produced. Without
  // the pointer the room is 0, so any output is refused with an error code.
  lzo_uint out = lengthInOut ? *lengthInOut : 0;
  int r = lzo1x_decompress_safe(static_cast<const unsigned char*>(source), length,
                                static_cast<unsigned char*>(target), &out, nullptr);
  if (lengthInOut) *lengthInOut = out;
  return r;
}

// ===== 7. Recording stubs ========================================================================

// Fixed metrics: every character 8 units wide, lines 16 high, unless the double says
// otherwise.
int MsrGetDim(int* width, int* height, const zchar* text, int length) {
  // A negative length means terminated text. Null text measures 0 by 0.
  size_t n = text ? (length < 0 ? TxtLen(text) : static_cast<size_t>(length)) : 0;
  int w = static_cast<int>(8 * n), h = text ? 16 : 0;
  if (ApiTblDouble* d = gCurrent; d && text) {
    // A width listed for the whole text wins. Otherwise the widths of the characters are added up,
    // with msrCharWidth for those not listed: with 8 as that default and 3 listed for "i", "hi"
    // measures 11.
    auto listed = d->msrTexts.find(std::u16string(text, n));
    if (listed != d->msrTexts.end()) {
      w = listed->second;
    } else {
      w = 0;
      for (size_t i = 0; i < n; ++i) {
        auto c = d->msrChars.find(text[i]);
        w += c != d->msrChars.end() ? c->second : d->msrCharWidth;
      }
    }
    h = d->msrHeight;
  }
  if (width) *width = w;
  if (height) *height = h;
  return 1;
}
void MsrSetFnt(const zchar* spec) {
  if (gCurrent) gCurrent->Record(gCurrent->msrLog, u"font:" + std::u16string(spec ? spec : u"(null)"));
}
void MsrOpen() {
  if (gCurrent) gCurrent->Record(gCurrent->msrLog, u"open");
}
void MsrClose() {
  if (gCurrent) gCurrent->Record(gCurrent->msrLog, u"close");
}

int MsgShow(void*, const zchar* text, const zchar*, int kind) {
  if (!gCurrent) return 1;
  gCurrent->msgKind = kind;
  // An empty or null text is recorded as one blank, so that every message leaves a visible entry.
  gCurrent->Record(gCurrent->messages, text && *text ? text : u" ");
  return gCurrent->msgAnswer;
}

// Only counts the request. The process goes on, so code after the call still runs under test.
void ProcExit() {
  if (gCurrent) ++gCurrent->exits;
}

// Joins a call's fields with "|" for ApiTblDouble::calls.
std::u16string Num(long long v) { return FromUtf8(std::to_string(v)); }
// The first field is the name of the call and never empty, so every later field gets its separator
// even when it is empty: name "SvcCtl", then "stop" and three empty fields, give "SvcCtl|stop|||".
void Call(std::initializer_list<std::u16string> fields) {
  if (!gCurrent) return;
  std::u16string line;
  for (const std::u16string& f : fields) line += (line.empty() ? u"" : u"|") + f;
  gCurrent->Record(gCurrent->calls, line);
}

void ProcRun(const zchar* program, const zchar* arguments, const zchar* folder, int wait, int show) {
  // Recorded twice: a short form in runs with just program and arguments, and the full argument
  // list in calls. No program is started.
  if (gCurrent) gCurrent->Record(gCurrent->runs, W(program) + u" " + W(arguments));
  Call({u"ProcRun", W(program), W(arguments), W(folder), Num(wait), Num(show)});
}

void SvcCtl(const zchar* command, const zchar* service, const zchar* displayName,
            const zchar* programPath, zchar* outText) {
  if (gCurrent) gCurrent->Record(gCurrent->services, W(command) + u" " + W(service));
  Call({u"SvcCtl", W(command), W(service), W(displayName), W(programPath)});
  // The caller may read the text afterwards, so it is made a valid empty one.
  if (outText) outText[0] = 0;
}

// A line device of the double: its port number, for the records.
struct Device : Handle {
  int port = 0;
};

// "DevOpen|port|buffer|baud|data bits|parity|stop bits|strip|simulate|parallel"
void* DevOpen(int portNumber, int* openFailed, int bufferChars, int baud, int dataBits, int parity,
              int stopBits, int strip, int simulate, int parallel, void* notifyContext,
              void* notifyObject) {
  Call({u"DevOpen", Num(portNumber), Num(bufferChars), Num(baud), Num(dataBits), Num(parity),
        Num(stopBits), Num(strip), Num(simulate), Num(parallel)});
  // Without a current double the open fails too. The attempt is recorded above, and the notify
  // pointers are kept below, before the failure is reported.
  bool fails = !gCurrent || gCurrent->devFails;
  if (gCurrent) {
    gCurrent->devContext = notifyContext;
    gCurrent->devNotify = notifyObject;
  }
  if (openFailed) *openFailed = fails ? 1 : 0;
  if (fails) return nullptr;
  auto* d = new Device;
  d->port = portNumber;
  return static_cast<Handle*>(d);
}
int DevClose(void* device) {
  if (!device) return 1;
  // The port number is read from the object, so the record has to come before the delete.
  Call({u"DevClose", Num(static_cast<Device*>(static_cast<Handle*>(device))->port)});
  delete static_cast<Handle*>(device);
  return 1;
}
// "DevWrite|text|length|end1|end2"
int DevWrite(void* device, const zchar* text, int length, int end1, int end2) {
  if (!device) return 0;
  Call({u"DevWrite", W(text), Num(length), Num(end1), Num(end2)});
  return length;
}
// "DevListen|handler|terminator1|terminator2"
int DevListen(void* device, const zchar* handlerName, int terminator1, int terminator2) {
  if (!device) return 0;
  Call({u"DevListen", W(handlerName), Num(terminator1), Num(terminator2)});
  return 1;
}
zchar* DevGetLine(void* device) {
  std::u16string line;
  // The swap empties devLine, so a line set by a test is delivered once and the next call gets an
  // empty text.
  if (device && gCurrent) line.swap(gCurrent->devLine);
  // Allocated even for an empty line, so the result is never null. The caller owns the array.
  auto* t = new zchar[line.size() + 1];
  std::memcpy(t, line.c_str(), (line.size() + 1) * sizeof(zchar));
  return t;
}
int DevGetLineBuf(void*, zchar* buffer, int bufferChars) {
  if (buffer && bufferChars > 0) buffer[0] = 0;
  return 0;
}
int DevGetLineLen(void*) { return 0; }

int SndPlay(const zchar* soundFile, int async) {
  if (gCurrent) gCurrent->Record(gCurrent->sounds, W(soundFile));
  Call({u"SndPlay", W(soundFile), Num(async)});
  return 1;
}

// The printer records of the double are the indexes into printerNames.
void PrnEnumSize(unsigned* bytesNeeded, unsigned* count) {
  // First step of the printer listing: the caller allocates the size given here, fills it through
  // PrnEnum and then asks PrnGetName for each index. Three printers need 3 * sizeof(int) = 12
  // bytes.
  size_t n = gCurrent ? gCurrent->printerNames.size() : 0;
  if (bytesNeeded) *bytesNeeded = static_cast<unsigned>(n * sizeof(int));
  if (count) *count = static_cast<unsigned>(n);
}
int PrnEnum(void* buffer, int bufferBytes, int count) {
  // Refuses a buffer that cannot hold count records. The test for a negative count comes first
  // because the multiplication is unsigned.
  if (!buffer || count < 0 || static_cast<size_t>(bufferBytes) < count * sizeof(int)) return 0;
  for (int i = 0; i < count; ++i) static_cast<int*>(buffer)[i] = i;
  return 1;
}
const zchar* PrnGetName(int index, int count, const void* records) {
  if (!gCurrent || !records || index < 0 || index >= count) return nullptr;
  size_t at = static_cast<size_t>(static_cast<const int*>(records)[index]);
  // Points into the double's own list, so the name is valid only while printerNames stays
  // unchanged and the caller must not free it.
  return at < gCurrent->printerNames.size() ? gCurrent->printerNames[at].c_str() : nullptr;
}
// "PrnShowSetup|printer|landscape|paper|width|length|quality|monochrome|collate|copies", the
// values as the caller seeded them.
int PrnShowSetup(void*, const zchar* printer, int* landscape, int* paper, int* width, int* length,
                 int* quality, int* monochrome, int* collate, int* copies) {
  // The order here is also the order of the values in prnChosen, so the two must be changed
  // together.
  int* v[] = {landscape, paper, width, length, quality, monochrome, collate, copies};
  std::u16string fields[8];
  // The values are turned into text before prnChosen overwrites them below. A null pointer is
  // recorded as "-".
  for (int i = 0; i < 8; ++i) fields[i] = v[i] ? Num(*v[i]) : u"-";
  Call({u"PrnShowSetup", W(printer), fields[0], fields[1], fields[2], fields[3], fields[4],
        fields[5], fields[6], fields[7]});
  if (!gCurrent) return 0;
  if (gCurrent->prnChosen)
    for (int i = 0; i < 8; ++i)
      if (v[i]) *v[i] = (*gCurrent->prnChosen)[static_cast<size_t>(i)];
  return gCurrent->prnAnswer;
}

void* FindStart(const zchar* pattern) {
  auto* s = new Search;
  s->paths = Glob(pattern);
  for (const std::string& p : s->paths) s->names.push_back(fs::path(p).filename().string());
  // A search without matches returns null instead of an empty search, which is how the callers
  // report that nothing was found.
  if (s->paths.empty()) {
    delete s;
    return nullptr;
  }
  return s;
}

int FindTake(Search* s, zchar* nameOut, size_t nameChars, int* isFolder, size_t* size) {
  // Also covers a null search, so FindNext may follow a FindFirst that failed. At the end the name
  // is emptied and the result is 0.
  if (!s || s->next >= s->names.size()) {
    if (nameOut && nameChars) nameOut[0] = 0;
    return 0;
  }
  size_t i = s->next++;
  PutWide(FromUtf8(s->names[i]), nameOut, nameChars);
  std::error_code ec;
  bool dir = fs::is_directory(s->paths[i], ec);
  // The flag for a folder is 16, so callers should test it for nonzero and not for 1. Folders
  // report size 0.
  if (isFolder) *isFolder = dir ? 16 : 0;
  if (size) *size = dir ? 0 : static_cast<size_t>(fs::file_size(s->paths[i], ec));
  return 1;
}

void* FindFirst(const zchar* pattern, zchar* nameOut, size_t nameChars) {
  // Starts the search and takes its first match in one step, so the following FindNext yields the
  // second. The handle must go to FindEnd.
  auto* s = static_cast<Search*>(FindStart(pattern));
  if (s) FindTake(s, nameOut, nameChars, nullptr, nullptr);
  else if (nameOut && nameChars) nameOut[0] = 0;
  return s;
}
void* FindFirstInfo(const zchar* pattern, zchar* nameOut, size_t nameChars, int* isFolder,
                    size_t* size) {
  auto* s = static_cast<Search*>(FindStart(pattern));
  if (s) FindTake(s, nameOut, nameChars, isFolder, size);
  else if (nameOut && nameChars) nameOut[0] = 0;
  return s;
}
int FindNext(void* search, zchar* nameOut, size_t nameChars) {
  return FindTake(static_cast<Search*>(search), nameOut, nameChars, nullptr, nullptr);
}
int FindNextInfo(void* search, zchar* nameOut, size_t nameChars, int* isFolder, size_t* size) {
  return FindTake(static_cast<Search*>(search), nameOut, nameChars, isFolder, size);
}
void FindEnd(void* search) { FileClose(search); }

struct Port : Handle {
  int index = 0;
};
void* PortOpen(int index) {
  Call({u"PortOpen", Num(index)});
  // Indexes 0 to 6 are accepted. The attempt is recorded before this check, so refused opens show
  // up in calls as well.
  if (!gCurrent || gCurrent->portFails || index < 0 || index > 6) return nullptr;
  auto* p = new Port;
  p->index = index;
  return static_cast<Handle*>(p);
}
// "PortWrite|index|the units written"
int PortWrite(void* port, const zchar* data, int count) {
  if (!port || !data) return 0;
  // A negative count means terminated text. With an explicit count, zero units inside the data are
  // kept in the record.
  std::u16string units = count < 0 ? W(data) : std::u16string(data, static_cast<size_t>(count));
  Call({u"PortWrite", Num(static_cast<Port*>(static_cast<Handle*>(port))->index), units});
  return 1;
}
void PortClose(void* port) {
  // The checked cast records the close only for a real port. For null it gives null, and FileClose
  // then ignores the handle.
  if (auto* p = dynamic_cast<Port*>(static_cast<Handle*>(port))) Call({u"PortClose", Num(p->index)});
  FileClose(port);
}

uint32_t CrcCalc(const void* bytes, int length) {
  // Null or empty input gives 0, the same value Crc32 has for no bytes.
  if (!bytes || length <= 0) return 0;
  return Crc32(bytes, static_cast<size_t>(length));
}
uint32_t CrcCalcWide(const zchar* text, size_t chars) {
  return CrcCalc(text, static_cast<int>(chars * 2));
}

int ClipSetTxt(const zchar* text) {
  if (!gCurrent) return 0;
  std::lock_guard<std::mutex> l(CreationMutex());
  // A null text is stored as an empty one and still marks the clipboard as filled, so ClipGetTxt
  // then returns an empty text and not null.
  gCurrent->clipboard = W(text);
  gCurrent->hasClipboard = true;
  return 1;
}

zchar* ClipGetTxt() {
  if (!gCurrent || !gCurrent->hasClipboard) return nullptr;
  std::lock_guard<std::mutex> l(CreationMutex());
  // A copy that the caller owns, so a later ClipSetTxt does not change it.
  auto* t = new zchar[gCurrent->clipboard.size() + 1];
  std::memcpy(t, gCurrent->clipboard.c_str(), (gCurrent->clipboard.size() + 1) * sizeof(zchar));
  return t;
}

void Nop() {}

}  // namespace

// ===== 8. The table ================================================================================

std::string TestPath(const zchar* path) {
  // Null becomes an empty path. Backslashes are turned into slashes below, so paths written in the
  // Windows manner work on the test system.
  std::string p = ToUtf8(path ? path : u"");
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

ApiTblDouble* ApiTblDouble::Current() { return gCurrent; }

// Slots may run on several threads at once, so every list is extended under the double's own
// mutex.
void ApiTblDouble::Record(std::vector<std::u16string>& list, std::u16string text) {
  std::lock_guard<std::mutex> l(mutex_);
  list.push_back(std::move(text));
}

// Remembers the double that was current and takes its place, so doubles can be nested as long as
// they are destroyed in reverse order.
ApiTblDouble::ApiTblDouble() : previous_(gCurrent) {
  gCurrent = this;
  ApiTbl& t = tbl;
  t.StartFlag = 1;
  t.AltDirFlag = 0;
  t.BaseDir = u"";
  t.SrvLibFlag = 0;
  t.SrvPort = 0;
  t.LibLoad = LibLoad;
  t.LibFree = LibFree;
  t.LibGetProc = LibGetProc;
  t.ThrStart = ThrStart;
  t.ThrClose = ThrClose;
  t.FileOpen = FileOpen;
  t.FileRead = FileRead;
  t.FileReadWide = FileReadWide;
  t.FileWrite = FileWrite;
  t.FileWriteWide = FileWriteWide;
  t.FileLock = FileLock;
  t.FileUnlock = FileUnlock;
  t.FileClose = FileClose;
  t.FileGetSize = FileGetSize;
  t.TxtGetLen = TxtGetLen;
  // The Raw slots share the functions of the plain ones, so the double makes no difference between
  // them.
  t.TxtGetLenRaw = TxtGetLen;
  t.TxtLoad = TxtLoad;
  t.TxtLoadRaw = TxtLoad;
  t.TxtSave = TxtSave;
  t.BinGetSize = BinGetSize;
  t.BinLoad = BinLoad;
  t.BinSave = BinSave;
  t.CacheClear = CacheNop;
  t.CacheFree = CacheNop;
  t.FileDel = FileDel;
  t.FileMove = FileMove;
  t.DirGetCur = DirGetCur;
  t.FileExists = FileExists;
  t.DirMake = DirMake;
  t.DirDel = DirDel;
  t.DirCopy = DirCopy;
  t.FileDelMask = FileDelMask;
  t.FileRename = FileMove;
  t.ThrSleep = ThrSleep;
  t.TimeGet = TimeGet;
  t.BinSetLimit = BinSetLimit;
  t.EvntNvo = EvntNvo;
  t.EvntSet = EvntSet;
  t.EvntReset = EvntReset;
  t.EvntWait = EvntWait;
  t.EvntDel = EvntDel;
  t.MtxNvo = MtxNvo;
  t.MtxDel = MtxDel;
  t.MtxWait = MtxWait;
  t.MtxRelease = MtxRelease;
  t.RwlNvo = RwlNvo;
  t.RwlDel = RwlDel;
  t.RwlRead = RwlRead;
  t.RwlReadEnd = RwlReadEnd;
  t.RwlWrite = RwlWrite;
  t.RwlWriteEnd = RwlWriteEnd;
  t.CpToMb = CpToMb;
  t.CpToWide = CpToWide;
  t.CpOemToAnsi = CpOemToAnsi;
  t.CpAnsiToOem = CpAnsiToOem;
  t.MemWideToBytes = MemWideToBytes;
  t.MemBytesToWide = MemBytesToWide;
  t.ValSetI16 = ValSetI16;
  t.ValGetI16 = ValGetI16;
  t.ValSetI32 = ValSetI32;
  t.ValGetI32 = ValGetI32;
  t.ValSetF64 = ValSetF64;
  t.ValGetF64 = ValGetF64;
  t.ValSetF32 = ValSetF32;
  t.ValGetF32 = ValGetF32;
  t.DateUnpack = DateUnpack;
  t.DatePack = DatePack;
  t.LzoCompress = LzoCompress;
  t.LzoDecompress = LzoDecompress;
  t.MsrOpen = MsrOpen;
  t.MsrClose = MsrClose;
  t.MsrSetFnt = MsrSetFnt;
  t.MsrGetDim = MsrGetDim;
  t.MsgShow = MsgShow;
  t.ProcExit = ProcExit;
  t.ProcRun = ProcRun;
  t.SvcCtl = SvcCtl;
  t.DevOpen = DevOpen;
  t.DevClose = DevClose;
  t.DevWrite = DevWrite;
  t.DevListen = DevListen;
  t.DevGetLine = DevGetLine;
  t.DevGetLineBuf = DevGetLineBuf;
  t.DevGetLineLen = DevGetLineLen;
  t.SndPlay = SndPlay;
  t.PrnEnumSize = PrnEnumSize;
  t.PrnEnum = PrnEnum;
  t.PrnGetName = PrnGetName;
  t.FindFirst = FindFirst;
  t.FindFirstInfo = FindFirstInfo;
  t.FindNext = FindNext;
  t.FindNextInfo = FindNextInfo;
  t.FindEnd = FindEnd;
  t.PortOpen = PortOpen;
  t.PortWrite = PortWrite;
  t.PortClose = PortClose;
  t.PrnShowSetup = PrnShowSetup;
  t.CrcCalc = CrcCalc;
  t.CrcCalcWide = CrcCalcWide;
  t.ClipSetTxt = ClipSetTxt;
  t.ClipGetTxt = ClipGetTxt;
  t.Nop = Nop;
  t.FileTryLock = FileTryLock;
}

// Waits until no started routine is running and answers 1, or 0 when ms runs out first. The time
// limit applies to this wait only, not to the joins after it.
int ApiTblDouble::WaitThreads(int ms) {
  int ok = 0;
  {
    std::unique_lock<std::mutex> lock(gSelfClosedMtx);
    ok = gRunningCv.wait_for(lock, std::chrono::milliseconds(ms), [] { return gRunning == 0; })
             ? 1
             : 0;
  }
  // Called after the block has released the lock, because JoinSelfClosed takes the same mutex,
  // which cannot be locked twice by one thread.
  JoinSelfClosed();
  return ok;
}

ApiTblDouble::~ApiTblDouble() {
  // Joined while this double is still current, so that workers finishing late can still record
  // into it.
  JoinSelfClosed();
  // Steps back to the previous double only if this one is still current; otherwise the newer one
  // stays in place.
  if (gCurrent == this) gCurrent = previous_;
}
