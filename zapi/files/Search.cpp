// Folder searches: the matches are listed when the search starts and handed out in order.
#include "files/Search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "shared/ztext.h"
#include "tables/Paths.h"

namespace zapi {

namespace {

// Lists every match up front in a heap-allocated Search and hands the entries out through an
// opaque handle. FindFirstInfo turns the pattern into a system path, lets FindEntries read the
// folder and filter it with WildMatch, and returns the first entry; FindNextInfo then steps
// through the same list until it gives 0. Files created after the start do not appear in a running
// search. The position lives in the handle without a lock, and FindEnd must free the handle even
// after the list has run out.
bool Glob(std::u16string_view m, std::u16string_view n) {
  size_t mi = 0, ni = 0, star = std::u16string_view::npos, mark = 0;
  while (ni < n.size()) {
    if (mi < m.size() && (m[mi] == u'?' || m[mi] == n[ni])) {
      ++mi;
      ++ni;
    } else if (mi < m.size() && m[mi] == u'*') {
      star = mi++;
      mark = ni;
    } else if (star != std::u16string_view::npos) {
      // Backtracking lets the latest star take one more character and retries the rest. With "*ab"
      // on "aab", 'b' fails against the second 'a', so mark goes from 0 to 1 and "ab" then matches
      // from there.
      mi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (mi < m.size() && m[mi] == u'*') ++mi;
  return mi == m.size();
}

bool HasWild(std::u16string_view s) { return s.find_first_of(u"*?") != std::u16string_view::npos; }

struct Search {
  std::vector<FoundEntry> entries;
  size_t next = 0;
};

FoundEntry Describe(const std::string& path, const std::string& name) {
  FoundEntry e;
  e.name = FromUtf8(name);
  struct stat st {};
  // stat follows a link, so a link to a folder counts as a folder. lstat covers a link whose
  // target is gone; if both fail, the entry keeps its name with size 0.
  if (stat(path.c_str(), &st) == 0 || lstat(path.c_str(), &st) == 0) {
    e.folder = S_ISDIR(st.st_mode);
    e.size = e.folder ? 0 : static_cast<uint64_t>(st.st_size);
  }
  return e;
}

// Copies the name when it fits with its terminator; else the output is the empty text.
void PutName(const std::u16string& name, zchar* out, size_t chars) {
  if (!out || chars == 0) return;
  if (name.size() < chars)
    std::memcpy(out, name.c_str(), (name.size() + 1) * sizeof(zchar));
  else
    out[0] = 0;
}

void PutInfo(const FoundEntry& e, int* isFolder, size_t* size) {
  if (isFolder) *isFolder = e.folder ? 16 : 0;
  if (size) *size = static_cast<uint32_t>(e.size);
}

Search* Start(const zchar* pattern) {
  std::string sys;
  if (!SysPath(pattern, &sys)) return nullptr;
  auto* s = new Search{FindEntries(sys), 0};
  // A non-null handle therefore has at least one entry, which FindFirstInfo relies on when it uses
  // the first one unchecked.
  if (s->entries.empty()) {
    delete s;
    return nullptr;
  }
  return s;
}

const FoundEntry* Next(void* search) {
  auto* s = static_cast<Search*>(search);
  if (!s || s->next >= s->entries.size()) return nullptr;
  return &s->entries[s->next++];
}

}  // namespace

bool WildMatch(std::u16string_view mask, std::u16string_view name) {
  if (Glob(mask, name)) return true;
  // "readme.*" is retried as "readme", so it also finds the name without an extension.
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == u".*")
    return Glob(mask.substr(0, mask.size() - 2), name);
  if (!mask.empty() && mask.back() == u'.')
    return name.find(u'.') == std::u16string_view::npos && Glob(mask.substr(0, mask.size() - 1), name);
  return false;
}

std::vector<FoundEntry> FindEntries(const std::string& pattern) {
  std::vector<FoundEntry> out;
  size_t cut = pattern.find_last_of('/');
  std::string dir = cut == std::string::npos ? "." : (cut == 0 ? "/" : pattern.substr(0, cut));
  std::string prefix = cut == std::string::npos ? "" : pattern.substr(0, cut + 1);
  std::string maskText = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
  std::u16string mask = FromUtf8(maskText);
  if (mask.empty()) return out;
  if (!HasWild(mask)) {
    struct stat st {};
    if (lstat(pattern.c_str(), &st) == 0) out.push_back(Describe(pattern, maskText));
    return out;
  }
  DIR* d = opendir(dir.c_str());
  if (!d) return out;
  while (dirent* de = readdir(d)) {
    std::u16string name = FromUtf8(de->d_name);
    if (WildMatch(mask, name)) out.push_back(Describe(prefix + de->d_name, de->d_name));
  }
  closedir(d);
  // readdir gives no particular order. The comparison is by UTF-16 code unit, so "B" comes before
  // "a".
  std::sort(out.begin(), out.end(), [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
  return out;
}

void* FindFirst(const zchar* pattern, zchar* nameOut, size_t nameChars) {
  return FindFirstInfo(pattern, nameOut, nameChars, nullptr, nullptr);
}

void* FindFirstInfo(const zchar* pattern, zchar* nameOut, size_t nameChars, int* isFolder,
                    size_t* size) {
  Search* s = Start(pattern);
  if (!s) {
    PutName(std::u16string(), nameOut, nameChars);
    return nullptr;
  }
  const FoundEntry* e = Next(s);
  PutName(e->name, nameOut, nameChars);
  PutInfo(*e, isFolder, size);
  return s;
}

int FindNext(void* search, zchar* nameOut, size_t nameChars) {
  return FindNextInfo(search, nameOut, nameChars, nullptr, nullptr);
}

int FindNextInfo(void* search, zchar* nameOut, size_t nameChars, int* isFolder, size_t* size) {
  const FoundEntry* e = Next(search);
  if (!e) {
    PutName(std::u16string(), nameOut, nameChars);
    return 0;
  }
  PutName(e->name, nameOut, nameChars);
  PutInfo(*e, isFolder, size);
  return 1;
}

void FindEnd(void* search) { delete static_cast<Search*>(search); }

}  // namespace zapi
