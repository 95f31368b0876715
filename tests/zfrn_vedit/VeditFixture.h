// Visual editor tests: a page of real groups built from a short text, keys as the window
// hands them over in design mode, and the flow of a group written as a line of tokens.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "support/TestEvnt.h"
#include "zfrn/elements/Evento.h"
#include "zfrn/xml/Elmn.h"
#include "zfrn_elements/ElmFixture.h"

// The flow as tokens: a text in quotes, "sp2" a blank of 2, "tab1", "br", "hl" and "vl"
// lines, a group in brackets.
inline std::u16string VeditFlow(Base* g) {
  std::u16string out;
  for (size_t i = 0; g && i < g->GetChildCnt(); ++i) {
    Base* c = g->GetChildAt(i);
    if (!c) continue;
    if (!out.empty()) out += u' ';
    switch (c->GetElmType()) {
      case kKindText: out += u"\"" + U16(static_cast<Texto*>(c)->GetTxt()) + u"\""; break;
      case kKindBlanco: out += u"sp" + FromUtf8(std::to_string(c->GetCols())); break;
      case kKindTab: out += u"tab" + FromUtf8(std::to_string(static_cast<Tab*>(c)->GetN())); break;
      case kKindCrLf: out += u"br"; break;
      case kKindHLine: out += u"hl"; break;
      case kKindVLine: out += u"vl"; break;
      case kKindGroup: out += u"[" + VeditFlow(c) + u"]"; break;
      default: out += u"?"; break;
    }
  }
  return out;
}

// A private block with its first 32-bit value replaced.
inline std::string WithLen(std::string block, int32_t n) {
  if (block.size() >= 4) std::memcpy(&block[0], &n, 4);
  return block;
}

// Blocks that another program may put under the private target, made from the snapshot of
// src copied whole: each must be refused whole.
struct DamagedBlock {
  std::string block;
  const char* note;
};
inline std::vector<DamagedBlock> DamagedBlocks(BaseE* src) {
  ElmnLst good;
  src->CopyXml(&good, 0);
  size_t len = 0;
  const unsigned char* bin = good.WriteBin(&len);
  const std::string whole(reinterpret_cast<const char*>(bin), len);
  // A copy nested past what the reader takes.
  ElmnLst deep;
  Elm* at = deep.AddElm(new Elmn(kKindText, nullptr, &deep));
  for (int i = 0; i < 400; ++i) at = at->AddElm(new Elmn(kKindText, nullptr, at));
  size_t deepLen = 0;
  const unsigned char* deepBin = deep.WriteBin(&deepLen);
  return {
      {WithLen(whole, static_cast<int32_t>(len + 40)), "a length beyond the bytes"},
      {WithLen(whole.substr(0, len / 2), static_cast<int32_t>(len / 2)), "a truncated block"},
      {std::string(reinterpret_cast<const char*>(deepBin), deepLen), "a deep nesting"},
  };
}

class VeditTest : public ElmTest {
protected:
  // A page whose first child is a group ("dim" -1,8,10,20 unless atts give one) holding
  // content; with unfont "0" (null: no attribute, the uniform font) the runs keep their own
  // fonts.
  Grupo* Make(const std::u16string& content, const std::u16string& atts = u"",
              const char16_t* unfont = u"0") {
    std::u16string xml = u"<pag><grp";
    if (atts.find(u"dim=") == std::u16string::npos) xml += u" dim='-1,8,10,20'";
    if (unfont) xml += std::u16string(u" unfont='") + unfont + u"'";
    pag = GLaidOut(xml + atts + u">" + content + u"</grp></pag>", 400, 200);
    grp = static_cast<Grupo*>(pag->GetChildAt(0));
    return grp;
  }
  // One key through the page in design mode; 1 when it was taken.
  int Key(int code, int kind, int shift = 0, int ctrl = 0, int alt = 0) {
    TestKeyEvnt k(code, kind, shift, ctrl, alt);
    Base* out = nullptr;
    pag->HandleKey(&k, 1, &out);
    return k.State == kEvntDone;
  }
  void Type(const std::u16string& s) {
    for (zchar c : s) Key(c, kKeyChar);
  }
  int Undo() { return Key(8, kKeyChar, 0, 0, 1); }
  int Redo() { return Key(25, kKeyChar, 0, 1); }
  // The caret at a position of child i of g.
  static void CaretAt(Base* g, size_t i, int pos) {
    g->SetCaretState(0);
    if (BaseE* e = dynamic_cast<BaseE*>(g->GetChildAt(i))) e->SetCaretPos(pos);
  }

  static std::u16string Flow(Base* g) { return VeditFlow(g); }

  std::unique_ptr<GrpPag> pag;
  Grupo* grp = nullptr;
};
