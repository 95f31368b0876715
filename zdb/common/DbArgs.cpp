// The name:value item parser and comma lists.
#include "DbArgs.h"

#include "xml/EXml.h"

namespace zdb {

namespace {

// Turns the argument children of a call into attributes of one output element, and cuts comma
// texts into lists. ParseArgItems empties the output once and then runs ParseOne over the
// arguments in order, so an item of a later argument replaces one of the same name from an earlier
// argument.
bool EnclosedInQuotes(const std::u16string& v) {
  return v.size() >= 2 && v.front() == u'\'' && v.back() == u'\'';
}

void ParseOne(const zchar* src, EXml* out) {
  std::u16string text(src);
  text.push_back(0);  // the terminator ends the last item like a comma
  size_t start = 0;
  size_t colon = std::u16string::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    const zchar c = text[i];
    // For a:'x,y',b the quote at 2 moves i to its partner at 6, so the comma at 4 is passed over;
    // the one at 7 stores a as x,y and b follows without a value.
    if (c == u'\'' && i > 0 && text[i - 1] != u'\\') {
      size_t j = i + 1;
      while (j < text.size() && text[j] && !(text[j] == u'\'' && text[j - 1] != u'\\')) ++j;
      if (j >= text.size() || !text[j]) {  // unclosed: the stretch runs to the end
        // The loop's own increment then lands on the appended terminator, so the last item is
        // still stored.
        i = text.size() - 2;
        continue;
      }
      i = j;
      continue;
    }
    if (c == u':' && colon == std::u16string::npos) {
      colon = i;
      continue;
    }
    if (c != u',' && c != 0) continue;
    const size_t nameEnd = colon == std::u16string::npos ? i : colon;
    const std::u16string name = text.substr(start, nameEnd - start);
    if (!name.empty()) {
      if (colon == std::u16string::npos) {
        out->SetAttVal(name.c_str(), nullptr);
      } else {
        std::u16string val = text.substr(colon + 1, i - colon - 1);
        if (EnclosedInQuotes(val)) val = val.substr(1, val.size() - 2);
        out->SetAttVal(name.c_str(), val.c_str());
      }
    }
    start = i + 1;
    colon = std::u16string::npos;
  }
}

}  // namespace

void ParseArgItems(EXml* call, EXml* out) {
  if (!out) return;
  out->Clear();
  if (!call) return;
  for (size_t i = 0; i < call->GetChildCount(nullptr); ++i) {
    EXml* arg = call->GetChildAt(i);
    const zchar* v = arg ? arg->GetVal() : nullptr;
    if (v && *v) ParseOne(v, out);
  }
}

std::vector<std::u16string> SplitCommas(const zchar* text) {
  std::vector<std::u16string> items;
  if (!text || !*text) return items;
  std::u16string cur;
  for (const zchar* p = text;; ++p) {
    // The end of the text also closes an item: a,,b gives three items with an empty middle one.
    if (*p == u',' || !*p) {
      items.push_back(cur);
      cur.clear();
      if (!*p) break;
    } else {
      cur.push_back(*p);
    }
  }
  return items;
}

}  // namespace zdb
