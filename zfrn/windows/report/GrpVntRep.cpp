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

// Runs the report viewer: it rebuilds one page of the report into a single view and moves through
// the report by changing Index. Keys, the wheel, numbered commands and script commands each work
// out a new index and then go through ShowRepPag, which updates the counter, builds the page,
// measures it and lays the root out. The report belongs to others and can be taken over by a newer
// viewer, which clears Rep here; that is why Rep is tested before use in so many places.
enum : int {
  kVkShift = 16, kVkCtrl = 17, kVkAlt = 18, kVkPrior = 33, kVkNext = 34, kVkEnd = 35,
  kVkHome = 36, kVkDown = 40, kVkP = 80,
};

constexpr zchar kFramePag[] = u"_zs_print";
// The status bar when the frame page gives none: the message and the counter.
constexpr zchar kSttBar[] = u"<statusBar><sttMnsj/><sttNote id='coord'/></statusBar>";

// Null equals nothing, not even another null, so a missing argument or command name simply fails
// to match.
bool Is(const zchar* a, const zchar* b) { return a && b && TxtCmp(a, b) == 0; }
bool Ended(VnEvnt* e) { return e->State == kEvntDone || e->Consumed; }

// A free function on the window passed in, because the constructor needs the colours before its
// base class exists.
const zchar* OwnerAtt(Vnt2* wnd, const zchar* name) {
  Vnt2* owner = wnd ? wnd->GetOwner() : nullptr;
  return owner ? owner->GetRootAtt(name, 0) : nullptr;
}

// The value of child i of args; null when missing.
const zchar* Arg(EXml* args, size_t i) {
  // The count is checked before the child is fetched, so optional arguments can be asked for by
  // position and come back null.
  if (!args || args->GetChildCount(nullptr) <= i) return nullptr;
  EXml* c = args->GetChildAt(i);
  return c ? c->GetVal() : nullptr;
}

}  // namespace

GrpVntRep::GrpVntRep(GrpR* rep, Vnt2* wnd)
    : GrpVntSec(wnd, OwnerAtt(wnd, u"clr"), OwnerAtt(wnd, u"bclr")), Rep(rep) {
  if (Rep) {
    if (Rep->ShownBy) *Rep->ShownBy = nullptr;  // one viewer follows a report
    // The report keeps the address of this viewer's Rep field. The next viewer clears the field
    // through it, so this object must not be moved or copied while it is registered.
    Rep->ShownBy = &Rep;
  }
  EdtRootFlag = 1;
  ArrowLock = 1;
  AddSeparator();
  View = static_cast<PagZ*>(AddContent(new PagZ(0, nullptr, Wnd, this)));
  AddStatusBar();
  Stts = StatusBar;
  LoadFramePag(kFramePag);
  // Runs after the frame page has loaded, so the built-in bar fills in only when that page left
  // the status bar empty.
  if (Stts && !Stts->GetChildCnt()) {
    XmlDct bar;
    if (bar.Parse(kSttBar, 0) && bar.GetChildCnt()) Stts->LoadXml(bar.GetChild(0), 0);
  }
  GrpR::BuildRepPag(View, 0, Rep);
  ShowPageNo();
  View->SetFocus(1, 0, 0);
}

GrpVntRep::~GrpVntRep() {
  // A viewer that has lost its report to a newer one stops here and does not restart what the
  // other is showing.
  if (!Rep) return;
  Rep->ShownBy = nullptr;
  Rep->Restart();
}

// ---- The counter and the shown page ------------------------------------------------------

std::u16string GrpVntRep::PageNoTxt(int number, int count) {
  // The template fixes the length at nine characters. Page 12 of 1234 gives " 12 /1234": the
  // number fills positions 1 and 2, the count starts at 5 and takes the blank after the bar.
  std::u16string t = u"999 / 999";
  auto digits = [](int n) {
    std::string d = std::to_string(std::max(n, 0));
    // Cutting keeps the leading digits, so 12345 shows as 1234.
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
  // The sizes read below are results of this layout, so it has to come first, after the page has
  // been rebuilt.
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

// The order matters: the page is built before it is measured, and its size is set before the root
// is laid out around it.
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

// Does not check the range; callers pass an index they have limited themselves. The answer lets
// them skip a needless rebuild.
int GrpVntRep::MoveTo(int index) {
  if (index == Index) return 0;
  Index = index;
  return 1;
}

// ---- Keys, wheel and numbered commands ---------------------------------------------------

int GrpVntRep::HandleKey(VnEvntK* key, int design, Base** out) {
  int code, kind, shift, ctrl, alt;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  // Pressing Shift, Ctrl or Alt alone is left unhandled and does not reach the menu.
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
  // With Ctrl the paging keys skip the view and turn pages directly. End sets show, so the last
  // page is rebuilt even when it is already there.
  if (ctrl && paging) {
    if (code == kVkPrior && Index > 0) moved = MoveTo(Index - 1);
    else if (code == kVkNext && Index < count - 1) moved = MoveTo(Index + 1);
    else if (code == kVkEnd) show = 1, moved = MoveTo(count - 1);
    else if (code == kVkHome && Index > 0) moved = MoveTo(0);
  } else {
    // Otherwise the view gets the key first, and Page Up or Page Down turns the page only if the
    // view did not use it.
    if (View) View->HandleKey(key, design, out);
    if (Ended(key)) return 1;
    key->State = 2;
    if (!ctrl && code == kVkPrior && Index > 0) moved = MoveTo(Index - 1), fromEnd = 1;
    else if (!ctrl && code == kVkNext && Index < count - 1) moved = MoveTo(Index + 1);
  }
  if (!moved && !show) return 0;
  ShowRepPag();
  if (fromEnd) {
    // Must follow ShowRepPag, which rebuilds the view and with it the child to be scrolled.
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
    // A report without pages gives index 0 and not -1.
    case kRepLast: Index = std::max(count - 1, 0); break;
    case kRepPrint: return Rep ? Rep->PrintRep(nullptr, 1) : 0;
    default: return 0;
  }
  ShowRepPag();
  return 1;
}

// ---- Report commands ---------------------------------------------------------------------

int GrpVntRep::ExecRepCmd(const zchar* c, EXml* cmd, size_t first, EXml* result) {
  const size_t count = cmd ? cmd->GetChildCount(nullptr) : 0;
  // The number of arguments after first, held at 0 so that the unsigned subtraction cannot wrap.
  const size_t args = count > first ? count - first : 0;
  auto arg = [cmd, first](size_t i) { return Arg(cmd, first + i); };
  auto answer = [result](int n) {
    if (result) result->SetVal(FromUtf8(std::to_string(n)).c_str());
  };
  if (Is(c, u"getParamRep")) {
    answer(Rep ? Rep->GetPrm(arg(0)) : 0);
  } else if (Is(c, u"setParamRep")) {
    const zchar* n = arg(1);
    if (Rep) Rep->SetPrm(arg(0), n ? TxtToInt(n) : 0);
  } else if (Is(c, u"printExe")) {
    const zchar* printer = arg(0);
    int prompt = 0;
    // The word prompt may stand at any place after the printer's name.
    for (size_t i = 1; i < args; ++i) prompt |= Is(arg(i), u"prompt");
    if (printer && Rep) Rep->PrintRep(printer, prompt);
  } else if (Is(c, u"PagRep")) {
    answer(Rep ? Rep->PagCount() : 0);
  } else if (Is(c, u"GoToRep")) {
    const zchar* n = arg(0);
    // Scripts count pages from 1: with 5 pages, 9 becomes min(5, 9) - 1 = 4, the last page.
    const int to = std::min(Rep ? Rep->PagCount() : 0, n ? TxtToInt(n) : 0) - 1;
    // Unlike the numbered commands, going to the page already shown rebuilds nothing.
    if (MoveTo(to)) ShowRepPag();
  } else if (Is(c, u"export")) {
    Export(cmd, first);
  }
  return 1;
}

void GrpVntRep::Export(EXml* cmd, size_t first) {
  if (!Rep || !cmd) return;
  const size_t count = cmd->GetChildCount(nullptr);
  auto arg = [cmd, first](size_t i) { return Arg(cmd, first + i); };
  RepExportOpts o;
  for (size_t i = first; i < count; ++i) o.Read(Arg(cmd, i));
  if (!o.tagged) {
    const zchar* mode = arg(0);
    // Without tagged options the arguments go by position: mode, path, element. Inputs are on only
    // for a mode given as 0; a missing mode leaves them off.
    o.inputs = mode && TxtToInt(mode) == 0;
    o.path = arg(1) ? arg(1) : u"";
    o.element = arg(2) ? arg(2) : u"";
  }
  if (!o.clip && o.path.empty()) return;
  zchar target[kPagPathMax] = {0};
  // A clipboard export needs no path and leaves target empty; a file export stops when no target
  // path can be made.
  if (!o.clip && !RepExportPath(Wnd, o.path.c_str(), target)) return;
  Rep->ExportPags(1, Rep->PagCount(), o, target);
}
