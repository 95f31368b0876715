// The token stream of trees, and the row loader.
#include "zxml/TokenStream.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "zxml/NoThrow.h"

namespace {

// ORDER tokens: the three structural tokens of a tree.
constexpr zchar kAtt[] = u"att";
constexpr zchar kElm[] = u"elm";
constexpr zchar kEnd[] = u"end";

bool Is(const zchar* t, const zchar (&token)[4]) {
  return t[0] == token[0] && t[0] && t[1] == token[1] && t[2] == token[2] && t[3] == 0;
}

// One element's head: name, value and attribute items.
void SendHead(const CncTbl& cnc, EXml* e, void* conn) {
  cnc.SendTxt(conn, e->GetName());
  cnc.SendTxt(conn, e->GetVal());
  for (size_t i = 0; i < e->GetAttCount(); ++i) {
    AXml* a = e->GetAttAt(i);
    if (!a) continue;
    cnc.SendTxt(conn, kAtt);
    cnc.SendTxt(conn, a->GetName());
    cnc.SendTxt(conn, a->GetVal());
  }
}

}  // namespace

// tree -> name value { "att" name value } { "elm" tree } "end"
// Written with an explicit stack, so that a deep tree cannot exhaust the call stack.
void SendTreeOn(const CncTbl& cnc, EXml* tree, void* conn) {
  if (!conn || !tree || !cnc.SendTxt) return;
  NoThrow([&] {
    struct Frame {
      EXml* elm;
      size_t next;  // the next child to send
    };
    std::vector<Frame> stack;
    SendHead(cnc, tree, conn);
    stack.push_back({tree, 0});
    while (!stack.empty()) {
      if (cnc.IsOpen && !cnc.IsOpen(conn)) return;
      Frame& f = stack.back();
      if (f.next < f.elm->GetChildCount(nullptr)) {
        EXml* kid = f.elm->GetChildAt(f.next++);
        if (!kid) continue;
        cnc.SendTxt(conn, kElm);
        SendHead(cnc, kid, conn);
        stack.push_back({kid, 0});
      } else {
        cnc.SendTxt(conn, kEnd);
        stack.pop_back();
      }
    }
  });
}

int RecvTreeOn(const CncTbl& cnc, EXml* tree, void* conn, int merge) {
  if (!conn || !tree || !cnc.RecvTxt) return 0;
  auto refuse = [&] {
    if (cnc.Fail) cnc.Fail(conn);
    return 0;
  };
  int got = NoThrow(-1, [&] {
    if (!merge) tree->Clear();
    const zchar* t = cnc.RecvTxt(conn);
    if (!t) return 0;
    if (*t) tree->SetName(t);
    std::vector<EXml*> open{tree};  // the elements being filled, innermost last
    for (bool readValue = true;;) {
      if (readValue) {
        if (!(t = cnc.RecvTxt(conn))) return 0;
        if (*t) open.back()->SetVal(t);
        readValue = false;
      }
      if (!(t = cnc.RecvTxt(conn))) return 0;
      if (Is(t, kAtt)) {
        if (!(t = cnc.RecvTxt(conn))) return 0;
        const std::u16string name(t);  // the next receive replaces t
        AXml* a = open.back()->SetAttInt(name.c_str(), 0);
        if (!(t = cnc.RecvTxt(conn))) return 0;
        if (a) a->SetVal(t);
      } else if (Is(t, kElm)) {
        if (!(t = cnc.RecvTxt(conn))) return 0;
        if (open.size() >= kMaxTreeDepth) return 0;
        EXml* cur = open.back();
        EXml* kid = open.size() == 1 && merge && *t ? cur->GetChild(t, 0, 1, 1)
                                                    : cur->AddChild(t, nullptr);
        if (!kid) return 0;
        open.push_back(kid);
        readValue = true;
      } else if (Is(t, kEnd)) {
        open.pop_back();
        if (open.empty()) return 1;
      } else {
        return 0;
      }
    }
  });
  return got == 1 ? 1 : refuse();
}

int LoadRowsWith(const ApiTbl& api, EXml* elm, const zchar* path) {
  if (!elm) return 0;
  elm->Clear();
  if (!api.FileOpen || !api.FileRead || !api.FileClose) return 0;
  void* f = api.FileOpen(path, 0, 1);
  if (!f) return 0;
  int ok = NoThrow(0, [&] {
    unsigned char head[2];
    if (!api.FileRead(f, head, 2, 0)) return 0;
    const int len = static_cast<int16_t>(head[0] | head[1] << 8);
    if (len <= 0) return 0;
    // One byte beyond the count is read too; bytes past the end of the file stay zero.
    std::vector<char> bytes(static_cast<size_t>(len) + 1, 0);
    api.FileRead(f, bytes.data(), len + 1, 2);
    std::vector<zchar> wide;
    int row = 0;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] != '\n') continue;
      const char* line = bytes.data() + start;
      size_t n = strnlen(line, i - start);  // a zero byte ends the line's text
      wide.assign(n + 1, 0);
      if (n && api.CpToWide) {
        int got = api.CpToWide(line, wide.data(), n, static_cast<int>(n + 1), kCpAnsi);
        wide[got < 0 ? 0 : static_cast<size_t>(got) < n ? static_cast<size_t>(got) : n] = 0;
      } else {
        for (size_t k = 0; k < n; ++k) wide[k] = static_cast<unsigned char>(line[k]);
      }
      elm->AddChildByCode(u'r', row++, wide.data());
      start = i + 1;
    }
    return 1;
  });
  api.FileClose(f);
  return ok;
}
