// The navigation history list and its file.
#include "zfrn/elements/history/Hist.h"

#include <algorithm>

#include "api/ApiTbl.h"
#include "zfrn/windows/frame/FrnCtx.h"

HistList* HistLst = nullptr;
int HistRecNext = 0;

namespace {

constexpr zchar kCr = 13;
// A file written by other means is read no further than this.
constexpr uint32_t kReadMax = 1u << 20;

}  // namespace

void HistInsert(const zchar* text, int len, int append) {
  if (!text) return;
  size_t n = 0;
  while (text[n] && (len < 0 || n < static_cast<size_t>(len))) ++n;
  if (n == 0) return;
  if (!HistLst) HistLst = new HistList;
  auto& items = HistLst->Items;
  std::u16string entry(text, n);
  if (append) items.push_back(std::move(entry));
  else items.insert(items.begin(), std::move(entry));
  if (items.size() > 1) {
    auto dup = std::find(items.begin() + 1, items.end(), items.front());
    if (dup != items.end()) items.erase(dup);
  }
}

std::vector<std::u16string> HistEntries(const std::u16string& content) {
  std::vector<std::u16string> out;
  if (content.empty() || content[0] == 0) return out;
  // An entry runs to the next CR; its first character belongs to it even when it is a CR.
  // What follows the last CR is no entry.
  size_t start = 0;
  while (start < content.size()) {
    const size_t cr = content.find(kCr, start + 1);
    if (cr == std::u16string::npos) break;
    out.push_back(content.substr(start, cr - start));
    start = cr + 1;
  }
  return out;
}

void HistLoad() {
  ApiTbl* api = Frn().api;
  if (!api || !api->FileOpen) return;
  void* f = api->FileOpen(kHistFile, 0, 0);
  if (!f) return;
  const uint32_t size = std::min(api->FileGetSize(f), kReadMax) & ~1u;
  std::string bytes(size, '\0');
  const bool ok = size == 0 || api->FileRead(f, bytes.data(), static_cast<int>(size), 0);
  api->FileClose(f);
  if (!ok) return;
  std::u16string content(size / 2, u'\0');
  for (size_t i = 0; i < content.size(); ++i) {
    const auto lo = static_cast<unsigned char>(bytes[2 * i]);
    const auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
    content[i] = static_cast<zchar>(lo | (hi << 8));
  }
  for (const std::u16string& e : HistEntries(content)) {
    HistInsert(e.c_str(), static_cast<int>(e.size()), 1);
  }
}

HistList* HistGet() {
  if (!HistLst) {
    HistLst = new HistList;
    HistLoad();
  }
  return HistLst;
}

std::string HistBytes(const HistList& list) {
  std::string out;
  const size_t n = std::min(list.Items.size(), static_cast<size_t>(kHistFileMax));
  auto put = [&](zchar c) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  };
  for (size_t i = 0; i < n; ++i) {
    for (zchar c : list.Items[i]) put(c);
    put(kCr);
  }
  return out;
}

void HistAdd(const zchar* text) {
  HistList* list = HistGet();
  if (text && *text) HistInsert(text, -1, 0);
  // Replaced whole, never deleted first: a folder of that name would go with its contents.
  ApiTbl* api = Frn().api;
  if (!api || !api->BinSave) return;
  const std::string bytes = HistBytes(*list);
  api->BinSave(kHistFile, bytes.data(), bytes.size());
}

void HistFree() {
  delete HistLst;
  HistLst = nullptr;
}
