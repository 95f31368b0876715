// Folder operations over POSIX calls.
#include "files/Folders.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

#include "files/Files.h"
#include "files/Search.h"
#include "shared/Dates.h"
#include "shared/ztext.h"
#include "tables/Paths.h"

namespace zapi {

namespace {

// Deeper folders than this are left alone rather than risk the stack.
constexpr int kMaxDepth = 64;

// Does not follow links, so a dangling link still counts as occupying the name.
bool Exists(const std::string& p) {
  struct stat st {};
  return lstat(p.c_str(), &st) == 0;
}

// Follows links, so a link to a folder passes as a folder.
bool IsDir(const std::string& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Holds the whole file in memory between reading and writing. An existing target is replaced and
// keeps its own mode.
bool CopyRegularFile(const std::string& from, const std::string& to) {
  std::string bytes;
  return ReadWholeFile(from, &bytes) && ReplaceFile(to, nullptr, 0, bytes.data(), bytes.size());
}

int TodayDayNum() {
  int y = 0, m = 0, d = 0;
  LocalTimeGet(&y, &m, &d, nullptr, nullptr, nullptr, nullptr, nullptr);
  return DayNum(y, m, d);
}

int DelMatches(const std::string& pattern, int ageDays, int threshold, int depth) {
  size_t cut = pattern.find_last_of('/');
  std::string prefix = cut == std::string::npos ? "" : pattern.substr(0, cut + 1);
  int count = 0;
  for (const FoundEntry& e : FindEntries(pattern)) {
    if (e.name.empty() || e.name.back() == u'.') continue;  // ".", ".." and names Windows cannot keep
    std::string path = prefix + ToUtf8(e.name);
    struct stat st {};
    // The link itself is examined, so a link to a folder is unlinked rather than descended into.
    // The date is also read before the recursion, which would change a folder's modification time.
    if (lstat(path.c_str(), &st) != 0) continue;
    // With today as day 1000 and ageDays 7 the threshold is 993: an entry of day 993 stays, one of
    // day 992 goes. A folder that is too recent is skipped with all its contents.
    if (ageDays > 0 && LocalDayNum(st.st_mtime) >= threshold) continue;
    if (S_ISDIR(st.st_mode)) {
      if (depth >= kMaxDepth) continue;
      count += DelMatches(path + "/*", ageDays, threshold, depth + 1);
      // rmdir refuses a folder that is not empty, so one that still holds kept entries survives
      // and is not counted.
      if (rmdir(path.c_str()) == 0) ++count;
    } else if (unlink(path.c_str()) == 0) {
      ++count;
    }
  }
  return count;
}

}  // namespace

// The day is taken in local time, to match TodayDayNum. tm counts years from 1900 and months from
// 0, hence the two offsets.
int LocalDayNum(long long unixSeconds) {
  time_t t = static_cast<time_t>(unixSeconds);
  tm local{};
  localtime_r(&t, &local);
  return DayNum(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

int FileDel(const zchar* path) {
  std::string p;
  return SysPath(path, &p) && unlink(p.c_str()) == 0;
}

// Never meant to overwrite: an existing target makes the first rename fail with EEXIST, which
// returns 0.
int FileMove(const zchar* existing, const zchar* target) {
  std::string from, to;
  if (!SysPath(existing, &from) || !SysPath(target, &to)) return 0;
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 1;
  // EINVAL is what a file system without support for the no-replace flag reports, so a plain
  // rename follows an explicit existence check.
  if (errno == EINVAL && !Exists(to)) return rename(from.c_str(), to.c_str()) == 0;
  if (errno != EXDEV) return 0;
  // Another file system: copy a plain file over, then remove the original.
  struct stat st {};
  if (lstat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || Exists(to)) return 0;
  if (!CopyRegularFile(from, to)) return 0;
  return unlink(from.c_str()) == 0;
}

// Success returns the length without the terminator, a missing or short buffer the size needed
// with it. For "/tmp", a buffer of 5 is filled and gives 4, while a buffer of 4 is left untouched
// and gives 5.
int DirGetCur(zchar* buffer, int bufferChars) {
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return 0;
  std::u16string dir = FromUtf8(cwd);
  if (!buffer || bufferChars <= 0 || dir.size() >= static_cast<size_t>(bufferChars))
    return static_cast<int>(dir.size() + 1);
  std::memcpy(buffer, dir.c_str(), (dir.size() + 1) * sizeof(zchar));
  return static_cast<int>(dir.size());
}

int FileExists(const zchar* pathOrPattern) {
  std::string p;
  return SysPath(pathOrPattern, &p) && !FindEntries(p).empty();
}

int DirMake(const zchar* path) {
  std::string p;
  if (!SysPath(path, &p)) return 0;
  int made = 0;
  // The search starts at 1 to pass over a leading slash: "/a/b" tries "/a", then "/a/b". At npos,
  // substr yields the whole path, which is the last level.
  for (size_t at = p.find('/', 1);; at = p.find('/', at + 1)) {
    std::string level = p.substr(0, at);
    if (!level.empty() && level != "." && level != ".." && !Exists(level) && mkdir(level.c_str(), 0777) == 0)
      ++made;
    if (at == std::string::npos) break;
  }
  // A folder that already existed gives 0, because nothing was made.
  return made > 0 && IsDir(p);
}

int DirDel(const zchar* path) {
  std::string p;
  return SysPath(path, &p) && rmdir(p.c_str()) == 0;
}

// Copies only the plain files directly inside the source, leaving out subfolders and names that
// start with a dot. One failed copy does not stop the rest but turns the result to 0.
int DirCopy(const zchar* source, const zchar* target) {
  std::string from, to;
  if (!SysPath(source, &from) || !SysPath(target, &to)) return 0;
  if (!IsDir(from)) return 0;
  if (!IsDir(to)) {
    // The result is ignored and the folder tested instead, since DirMake also returns 0 when the
    // folder is already there.
    DirMake(target);
    if (!IsDir(to)) return 0;
  }
  bool ok = true;
  for (const FoundEntry& e : FindEntries(from + "/*")) {
    if (e.folder || e.name.empty() || e.name[0] == u'.') continue;
    std::string name = ToUtf8(e.name);
    struct stat st {};
    if (stat((from + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (!CopyRegularFile(from + "/" + name, to + "/" + name)) ok = false;
  }
  return ok ? 1 : 0;
}

// With ageDays of 0 or less the age test is off and matches go whatever their date.
int FileDelMask(const zchar* pattern, int ageDays) {
  std::string p;
  if (!SysPath(pattern, &p)) return 0;
  int threshold = ageDays > 0 ? TodayDayNum() - ageDays : 0;
  return DelMatches(p, ageDays, threshold, 0);
}

}  // namespace zapi
