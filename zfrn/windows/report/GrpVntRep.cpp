// The report viewer's root group: building its children, the page counter, showing a page,
// keys, the wheel, numbered commands and the report commands with the export.
#include "zfrn/windows/report/GrpVntRep.h"

#include <algorithm>
#include <string>

#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/VnEvnt.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/elements/toolbar/GrpTool.h"
#include "zfrn/pages/menu/GrpMenu.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/report/GrpR.h"
#include "zfrn/pages/report/ExportPath.h"
#include "zfrn/pages/status/GrpStts.h"
#include "zfrn/pages/status/ObjStt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

namespace {

enum : int {
  kVkShift = 16, kVkCtrl = 17, kVkAlt = 18, kVkPrior = 33, kVkNext = 34, kVkEnd = 35,
  kVkHome = 36, kVkDown = 40, kVkP = 80,
};

// The status bar until the viewer's frame page gives its own: the message and the counter.
constexpr zchar kSttBar[] = u"<statusBar><sttMnsj/><sttNote id='coord'/></statusBar>";

bool Is(const zchar* a, const zchar* b) { return a && b && TxtCmp(a, b) == 0; }
bool Ended(VnEvnt* e) { return e->State == kEvntDone || e->Consumed; }

// A separator line with its line break, built by the group's own factory.
void AddSeparator(Grupo* g) {
  XmlDct doc;
  if (!doc.Parse(u"<r><hLine type='2'/><br/></r>", 0) || !doc.GetChildCnt()) return;
  Elm* r = doc.GetChild(0);
  for (size_t i = 0; r && i < r->GetChildCnt(); ++i) {
    Elm* src = r->GetChild(i);
    if (Base* e = src ? g->NvoChildByTag(src) : nullptr) e->LoadXml(src, 0);
  }
}

}  // namespace

GrpVntRep::GrpVntRep(GrpR* rep, Vnt2* wnd) : GrpBaseP2(wnd), Rep(rep) {
  if (Rep) {
    if (Rep->ShownBy) *Rep->ShownBy = nullptr;  // one viewer follows a report
    Rep->ShownBy = &Rep;
  }
  EdtRootFlag = 1;
  ArrowLock = 1;
  SetDim(-1, -1, 10, 20);
  Vnt2* owner = wnd ? wnd->GetOwner() : nullptr;
  for (const zchar* a : {u"clr", u"bclr"}) {
    const zchar* v = owner ? owner->GetRootAtt(a, 0) : nullptr;
    if (v) SetAtt(a, v);
  }
  AddSeparator(this);
  Menu = static_cast<GrpMenu*>(InsChild(GetChildCnt(), new GrpMenu(Evnts, Wnd, this)));
  Menu->SetDim(-1, 1, 10, 25);
  AddSeparator(this);
  Tools = static_cast<GrpTool*>(InsChild(GetChildCnt(), new GrpTool(Evnts, Wnd, this)));
  const zchar* toolDim = owner ? owner->GetToolDim() : nullptr;
  Tools->SetAtt(u"dim", toolDim && *toolDim ? toolDim : u"-1,1,32,32");
  AddSeparator(this);
  View = static_cast<PagZ*>(InsChild(GetChildCnt(), new PagZ(0, nullptr, Wnd, this)));
  Stts = static_cast<GrpStts*>(InsChild(GetChildCnt(), new GrpStts(Evnts, Wnd, this)));
  XmlDct bar;
  if (bar.Parse(kSttBar, 0) && bar.GetChildCnt()) Stts->LoadXml(bar.GetChild(0), 0);
  Stts->SetDim(-1, 1, 10, 17);
  MenuBar = Menu;
  ToolBar = Tools;
  StatusBar = Stts;
  GrpR::BuildRepPag(View, 0, Rep);
  ShowPageNo();
  View->SetFocus(1, 0, 0);
}

GrpVntRep::~GrpVntRep() {
  if (!Rep) return;
  Rep->ShownBy = nullptr;
  Rep->Restart();
}

// ---- The counter and the shown page ------------------------------------------------------

std::u16string GrpVntRep::PageNoTxt(int number, int count) {
  std::u16string t = u"999 / 999";
  auto digits = [](int n) {
    std::string d = std::to_string(std::max(n, 0));
    if (d.size() > 4) d.resize(4);
    return FromUtf8(d);
  };
  const std::u16string n = digits(number), c = digits(count);
  // The number ends at character 2, or at 3 with four digits.
  const size_t nEnd = n.size() > 3 ? 4 : 3;
  for (size_t i = 0; i < nEnd; ++i) t[i] = u' ';
  t.replace(nEnd - n.size(), n.size(), n);
  // The count starts at character 6, or at 5 with four digits.
  const size_t cAt = c.size() > 3 ? 5 : 6;
  for (size_t i = cAt; i < t.size(); ++i) t[i] = u' ';
  t.replace(cAt, c.size(), c);
  return t;
}

void GrpVntRep::ShowPageNo() {
  if (!Rep || !Stts) return;
  Stts->SetSttTxt(u"coord", PageNoTxt(Index + 1, Rep->PagCount()).c_str());
}

Base* GrpVntRep::GetPagHolder() { return Rep; }
Base* GrpVntRep::GetCurPag(int) { return View; }

void GrpVntRep::ContentSize(int* w, int* h) {
  *w = *h = 0;
  if (!View) return;
  View->Layout(nullptr);
  // The content group holds the page's print grid, and its rulers while the page has a
  // scale; a page without one measures itself.
  Grupo* g = View->EdtGrp ? View->EdtGrp : View;
  *w = std::max(g->ContentW + g->MarginL + g->MarginR + g->Frame, 0);
  *h = std::max(g->ContentH + g->MarginT + g->MarginB + g->Frame, 0);
}

void GrpVntRep::SizeView(int w, int h) {
  // The page takes the root's whole width and one row of its content's height, and is one
  // cell of that size, which its content group fills.
  View->SetDim(-1, 1, w, h);
}

void GrpVntRep::ShowRepPag() {
  ShowPageNo();
  GrpR::BuildRepPag(View, Index, Rep);
  int w = 0, h = 0;
  ContentSize(&w, &h);
  SizeView(w, h);
  if (Wnd) Wnd->SetTip(0, 0, nullptr, nullptr);
  View->SetFocus(1, 0, 0);
  Layout(nullptr);
  Invalidate(View);
}

int GrpVntRep::MoveTo(int index) {
  if (index == Index) return 0;
  Index = index;
  return 1;
}

// ---- Keys, wheel and numbered commands ---------------------------------------------------

int GrpVntRep::HandleKey(VnEvntK* key, int design, Base** out) {
  int code, kind, shift, ctrl, alt;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  if ((kind == kKeyDown || kind == kKeySysDown) && code >= kVkShift && code <= kVkAlt) return 0;
  if (key->State < 2 && Menu) {
    Menu->HandleKey(key, design, out);
    if (Ended(key)) return 1;
  }
  key->State = std::max(key->State, 1);
  if (kind != kKeyDown || !(code == kVkP || (code >= kVkPrior && code <= kVkDown))) return 0;
  const int count = Rep ? Rep->PagCount() : 0;
  int moved = 0, show = 0, fromEnd = 0;
  const bool paging = code >= kVkPrior && code <= kVkHome;
  if (ctrl && paging) {
    if (code == kVkPrior && Index > 0) moved = MoveTo(Index - 1);
    else if (code == kVkNext && Index < count - 1) moved = MoveTo(Index + 1);
    else if (code == kVkEnd) show = 1, moved = MoveTo(count - 1);
    else if (code == kVkHome && Index > 0) moved = MoveTo(0);
  } else {
    if (View) View->HandleKey(key, design, out);
    if (Ended(key)) return 1;
    key->State = 2;
    if (!ctrl && code == kVkPrior && Index > 0) moved = MoveTo(Index - 1), fromEnd = 1;
    else if (!ctrl && code == kVkNext && Index < count - 1) moved = MoveTo(Index + 1);
  }
  if (!moved && !show) return 0;
  ShowRepPag();
  if (fromEnd) {
    if (auto* s = dynamic_cast<BaseScr*>(View ? View->GetChildAt(0) : nullptr)) s->Scroll(1, 3, 1);
  }
  MarkDone(key);
  return 1;
}

int GrpVntRep::WheelPage(int value) {
  const int count = Rep ? Rep->PagCount() : 0;
  int moved = 0;
  if (value < 1 && Index > 0) moved = MoveTo(Index - 1);
  else if (value >= 1 && Index < count - 1) moved = MoveTo(Index + 1);
  if (!moved) return 0;
  ShowRepPag();
  if (value < 0) {
    if (auto* s = dynamic_cast<BaseScr*>(View ? View->GetChildAt(0) : nullptr)) s->Scroll(1, 3, 1);
  }
  return 1;
}

int GrpVntRep::ExecCmd(int code, int, const zchar*) {
  const int count = Rep ? Rep->PagCount() : 0;
  switch (code) {
    case kRepFirst: Index = 0; break;
    case kRepPrev: if (Index > 0) --Index; break;
    case kRepNext: if (Index < count - 1) ++Index; break;
    case kRepLast: Index = std::max(count - 1, 0); break;
    case kRepPrint: return Rep ? Rep->PrintRep(nullptr, 1) : 0;
    default: return 0;
  }
  ShowRepPag();
  return 1;
}

// ---- Report commands ---------------------------------------------------------------------

const zchar* GrpVntRep::Arg(EXml* cmd, size_t i) {
  if (!cmd || cmd->GetChildCount(nullptr) <= i + 1) return nullptr;
  EXml* c = cmd->GetChildAt(i + 1);
  return c ? c->GetVal() : nullptr;
}

int GrpVntRep::ExecRepCmd(EXml* cmd, EXml* result) {
  EXml* name = cmd && cmd->GetChildCount(nullptr) ? cmd->GetChildAt(0) : nullptr;
  const zchar* c = name ? name->GetVal() : nullptr;
  const size_t args = cmd && cmd->GetChildCount(nullptr) ? cmd->GetChildCount(nullptr) - 1 : 0;
  auto answer = [result](int n) {
    if (result) result->SetVal(FromUtf8(std::to_string(n)).c_str());
  };
  if (Is(c, u"getParamRep")) {
    answer(Rep ? Rep->GetPrm(Arg(cmd, 0)) : 0);
  } else if (Is(c, u"setParamRep")) {
    const zchar* n = Arg(cmd, 1);
    if (Rep) Rep->SetPrm(Arg(cmd, 0), n ? TxtToInt(n) : 0);
  } else if (Is(c, u"printExe")) {
    const zchar* printer = Arg(cmd, 0);
    int prompt = 0;
    for (size_t i = 1; i < args; ++i) prompt |= Is(Arg(cmd, i), u"prompt");
    if (printer && Rep) Rep->PrintRep(printer, prompt);
  } else if (Is(c, u"PagRep")) {
    answer(Rep ? Rep->PagCount() : 0);
  } else if (Is(c, u"GoToRep")) {
    const zchar* n = Arg(cmd, 0);
    const int to = std::min(Rep ? Rep->PagCount() : 0, n ? TxtToInt(n) : 0) - 1;
    if (MoveTo(to)) ShowRepPag();
  } else if (Is(c, u"export")) {
    Export(cmd);
  }
  return 1;
}

void GrpVntRep::Export(EXml* cmd) {
  if (!Rep || !cmd) return;
  const size_t args = cmd->GetChildCount(nullptr) - 1;
  RepExportOpts o;
  for (size_t i = 0; i < args; ++i) o.Read(Arg(cmd, i));
  if (!o.tagged) {
    const zchar* mode = Arg(cmd, 0);
    o.inputs = mode && TxtToInt(mode) == 0;
    o.path = Arg(cmd, 1) ? Arg(cmd, 1) : u"";
    o.element = Arg(cmd, 2) ? Arg(cmd, 2) : u"";
  }
  if (!o.clip && o.path.empty()) return;
  zchar target[kPagPathMax] = {0};
  if (!o.clip && !RepExportPath(Wnd, o.path.c_str(), target)) return;
  Rep->ExportPags(1, Rep->PagCount(), o, target);
}
