// The page window's root group: its parts taken from the frame page, the start page, opening
// pages in the holder, the bars rebuilt from the pages shown, the key stages and "coord".
//
// Sections:
//   Construction and parts
//   Opening pages
//   Bars
//   Keys and the caret position
//   Forwards to the parts
#include "zfrn/pages/root/GrpP.h"

#include <string>

#include "shared/ztext.h"
#include "win/Zwnd.h"
#include "zfrn/elements/history/Hist.h"
#include "zfrn/elements/toolbar/GrpTool.h"
#include "zfrn/pages/holder/BasePag.h"
#include "zfrn/pages/menu/GrpMenu.h"
#include "zfrn/pages/menu/menu.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/status/GrpStts.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

bool Done(VnEvnt* e) { return e && e->State == kEvntDone; }

bool IsBase(Base* page, const zchar* name) {
  const zchar* v = page ? page->OwnAtt(name) : nullptr;
  return v && TxtCmp(v, u"base") == 0;
}

// The definition a page keeps of its own: its menu or its tools element.
Elm* PagDef(Base* page, bool tools) {
  auto* p = dynamic_cast<PagZ*>(page);
  if (!p) return nullptr;
  return tools ? p->ToolsElm : p->MenuElm;
}

Elm* CopyDef(Elm* src) {
  if (!src) return nullptr;
  auto* copy = new XmlSch;
  copy->Copy(src, 0);
  return copy;
}

}  // namespace

// ============================================================================
// Construction and parts
// ============================================================================

GrpP::GrpP(Vnt2* wnd) : GrpBaseP2(wnd) { SetIdRole(IdRole::kAny); }  // asks its holder

GrpP::~GrpP() {
  delete BaseMenu;
  delete BaseTools;
  BaseMenu = BaseTools = nullptr;
  PagHolder = nullptr;
}

GrpMenu* GrpP::Menu() const { return dynamic_cast<GrpMenu*>(MenuBar); }
GrpTool* GrpP::Tools() const { return dynamic_cast<GrpTool*>(ToolBar); }

void GrpP::SetBaseDefs(Elm* menuDef, Elm* toolsDef) {
  if (menuDef) {
    delete BaseMenu;
    BaseMenu = CopyDef(menuDef);
  }
  if (toolsDef) {
    delete BaseTools;
    BaseTools = CopyDef(toolsDef);
  }
}

void GrpP::ApplyAtts() {
  Grupo::ApplyAtts();
  static constexpr const zchar* kDefaults[][2] = {
      {u"clr", u"50,50,50"}, {u"bclr", u"255,255,255"}, {u"fnt", u"Arial,16"}};
  for (const auto& d : kDefaults) {
    if (!OwnAtt(d[0])) Elm::SetAtt(d[0], d[1]);
  }
  ClrFntCache();

  // Only an element of the part's own class is that part: a tag the factory still keeps as
  // an invisible copy is as good as missing.
  MenuBar = dynamic_cast<GrpMenu*>(FindElmByTag(this, u"menuBar"));
  ToolBar = dynamic_cast<GrpTool*>(FindElmByTag(this, u"toolBar"));
  StatusBar = dynamic_cast<GrpStts*>(FindElmByTag(this, u"statusBar"));
  PagHolder = nullptr;
  // A book loaded from a page carries the page's tag, not the factory's "vSplit".
  for (const zchar* tag : {u"vSplit", u"Book", u"book", u"ZBook", u"page", u"Page"}) {
    if ((PagHolder = dynamic_cast<BasePag*>(FindElmByTag(this, tag)))) break;
  }
  // A test's hook may let the end of the process return: then nothing opens.
  if (!PagHolder) {
    FrnEndProcess(0);
    return;
  }

  const size_t pct = StartPag.find(u'%');
  if (pct == std::u16string::npos) {
    PagHolder->LoadPagByName(StartPag.c_str());
    return;
  }
  const std::u16string right = StartPag.substr(pct + 1);
  StartPag.resize(pct);
  PagHolder->LoadPagByName(StartPag.c_str());
  Base* out = nullptr;
  PagHolder->OpenPag(right.c_str(), StartPag.c_str(), 0, 0, 1, &out, 1, nullptr, nullptr,
                     nullptr, nullptr, nullptr, nullptr, 0);
}

Base* GrpP::GetPagHolder() { return PagHolder; }

Base* GrpP::GetCurPag(int) {
  PagZ* page = PagHolder ? PagHolder->GetPag() : nullptr;
  return page ? FindPagActive(page, 2) : nullptr;
}

// ============================================================================
// Opening pages
// ============================================================================

void GrpP::OpenPag(const zchar* name, int a3, int a4, int indexFlag, Base** out,
                   const zchar* a7, const zchar* a8, const zchar* a9, const zchar* a10,
                   const zchar* a11, const zchar* a12) {
  if (!name || !PagHolder) return;
  SetSttMsg(0, u"");
  if (indexFlag) {
    PagHolder->OpenIdxPag(name, a3, out);
    return;
  }
  const std::u16string whole = name;
  const bool logout = whole == kLogoutPag;
  const size_t pct = whole.find(u'%');
  if (pct != std::u16string::npos && !logout) {
    const std::u16string left = whole.substr(0, pct);
    const std::u16string right = whole.substr(pct + 1);
    PagHolder->OpenPag(left.c_str(), StartPag.c_str(), a4, 0, 1, out, 0, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr, 0);
    PagHolder->OpenPag(right.c_str(), StartPag.c_str(), a4, 0, 1, out, 1, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr, 0);
  } else {
    // The logout marker opens the start page, the holder's second name, instead.
    const int r = PagHolder->OpenPag(name, StartPag.c_str(), a4, logout ? 1 : 0, 1, out, a3, a7,
                                     a8, a9, a10, a11, a12, 1);
    if (!r) HistRecNext = 0;
  }
  UpdateBars();
  Layout(nullptr);
  Invalidate(this);
}

// ============================================================================
// Bars
// ============================================================================

int GrpP::UpdateBars() {
  Base* first = nullptr;
  Base* second = nullptr;
  Base* tmp = nullptr;
  OpenEditor(&first, &second, &tmp);
  const bool page = first || second;
  // Without a page the bars stay as they are, once they have been built: a book whose index
  // holds the input hands out none, and its frame page still shows the base bars.
  if (!page && BarsBuilt) {
    delete tmp;
    return 0;
  }
  BarsBuilt = 1;
  const bool menu1 = IsBase(first, u"menu"), menu2 = IsBase(second, u"menu");
  const bool tool1 = IsBase(first, u"tool"), tool2 = IsBase(second, u"tool");

  // A page whose "menu" (or "tool") is "base" puts its own in place of everything above it.
  if (GrpMenu* bar = Menu()) {
    menu* tree = bar->GetTree();
    tree->Clear();
    if (!menu1 && !menu2 && BaseMenu) AddMenuTree(tree, BaseMenu);
    bar->BuildItems();
    if (!menu2) {
      if (Elm* d = PagDef(first, false)) AddMenuTree(tree, d);
      bar->BuildItems();
    }
    if (Elm* d = PagDef(second, false)) AddMenuTree(tree, d);
    bar->BuildItems();
  }
  if (GrpTool* bar = Tools()) {
    GrpTool::LoadTools(bar, 1, !tool1 && !tool2 ? BaseTools : nullptr);
    if (!tool2) GrpTool::LoadTools(bar, 0, PagDef(first, true));
    GrpTool::LoadTools(bar, 0, PagDef(second, true));
  }
  if (auto* p = dynamic_cast<PagZ*>(second ? second : first)) p->SetWndTit();
  if (Wnd) {
    Wnd->RelayoutMain();
    int* r = Wnd->GetPaintRect();
    r[0] = r[1] = r[2] = r[3] = -1;
    if (Zwnd* z = Wnd->GetZwnd()) z->Invalidate(-1, -1, -1, -1);
  }
  delete tmp;
  return page ? 1 : 0;
}

// ============================================================================
// Keys and the caret position
// ============================================================================

void FmtCaretCoord(int line, int col, zchar* out) {
  std::u16string text = u"Ln 999, Col 999";
  auto put = [&](size_t at, int n) {
    std::u16string digits;
    for (long long v = n < 0 ? 0 : n; digits.empty() || v > 0; v /= 10) {
      digits.insert(digits.begin(), static_cast<zchar>(u'0' + v % 10));
    }
    if (digits.size() > 3) digits.resize(3);
    const std::u16string field = std::u16string(3 - digits.size(), u' ') + digits;
    text.replace(at, 3, field);
  };
  put(3, line);
  put(12, col);
  TxtCpy(out, text.c_str());
}

void GrpP::UpdateCoord() {
  if (!StatusBar) return;
  if (!PagHolder || !PagHolder->GetCaretState()) {
    StatusBar->SetSttTxt(u"coord", nullptr);
    return;
  }
  int col = 0, line = 0;
  GetCaretLnCol(&col, &line);
  zchar text[16];
  FmtCaretCoord(line, col, text);
  StatusBar->SetSttTxt(u"coord", text);
}

int GrpP::HandleKey(VnEvntK* key, int, Base** out) {
  if (!key) return 0;
  enum { kPass, kHeld, kHandled };
  // Each part sees a fresh linked copy; a held copy keeps the key queued at this stage.
  auto offer = [&](Base* part) {
    VnEvntK* c = key->GetCopy();
    part->HandleKey(c, 0, out);
    if (Done(c)) {
      MarkDone(key);  // on to the event this one is a copy of
      return kHandled;
    }
    if (c->Keep) {
      key->Keep = 1;
      key->SetKeep();
      return kHeld;
    }
    return kPass;
  };
  // The stage moves on only forward: a key resumed at a later stage skips the earlier ones.
  auto stage = [&](int n) {
    if (key->State < n) {
      key->State = n;
      key->DelCopy();
    }
    return key->State == n;
  };

  if (key->State == 0) {
    key->Progress = 0;  // the menu bar has not seen the key yet
    if (MenuBar && MenuBar->GetFocus()) {
      key->Progress = 1;
      if (offer(MenuBar) != kPass) {
        ResumePartFocus();
        return Done(key);
      }
    }
  }
  if (stage(1) && ToolBar && ToolBar->GetFocus()) {
    if (offer(ToolBar) != kPass) return Done(key);
  }
  if (stage(2) && PagHolder) {
    const int r = offer(PagHolder);
    if (r == kHandled) {
      if (MenuBar) MenuBar->SetFocus(0, 0, 0);
      if (ToolBar) ToolBar->SetFocus(0, 0, 0);
      UpdateCoord();
      return 1;
    }
    if (r == kHeld) return 0;
  }
  if (stage(3) && MenuBar && !key->Progress) {
    if (offer(MenuBar) != kPass) {
      ResumePartFocus();
      return Done(key);
    }
  }
  if (stage(4) && ToolBar) offer(ToolBar);
  return Done(key);
}

// ============================================================================
// Forwards to the parts
// ============================================================================

int GrpP::SetFocus(int state, int key, int flag) {
  int r = 0;
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    Base* c = GetChildAt(i);
    if (!c) continue;
    r = c->SetFocus(state, key, flag);
    if (state && r) break;
  }
  return r;
}

void GrpP::ToggleSplit() {
  if (PagHolder) PagHolder->ToggleSplit();
}

void GrpP::OpenEditor(Base** page, Base** elm, Base** overlay) {
  if (PagHolder) PagHolder->OpenEditor(page, elm, overlay);
}

int GrpP::WriteValRec(ValRecArgs* args) { return PagHolder ? PagHolder->WriteValRec(args) : 0; }
int GrpP::ReadValRec(ValRecArgs* args) { return PagHolder ? PagHolder->ReadValRec(args) : 0; }

void GrpP::SetCaret(int x, int y, int w, int h) {
  if (Wnd) Wnd->ShowCaret(x, y, w, h);
}

int GrpP::PartCmd(int (VirtGrp::*toolCmd)(), int (BasePag::*holderCmd)(int, int, int),
                  bool toolResult) {
  if (GrpTool* bar = Tools(); bar && Part == kPartTool) {
    const int r = (bar->*toolCmd)();
    return toolResult ? r : 1;
  }
  return PagHolder ? (PagHolder->*holderCmd)(0, 0, 0) : 0;
}

int GrpP::UndoEdt() { return PartCmd(&VirtGrp::UndoEdt, &BasePag::UndoEdt, true); }
int GrpP::RedoEdt() { return PartCmd(&VirtGrp::RedoEdt, &BasePag::RedoEdt, true); }
int GrpP::CopyEdt() { return PartCmd(&VirtGrp::CopyEdt, &BasePag::CopyEdt, false); }
int GrpP::PasteEdt() { return PartCmd(&VirtGrp::PasteEdt, &BasePag::PasteEdt, false); }
int GrpP::CutEdt() { return PartCmd(&VirtGrp::CutEdt, &BasePag::CutEdt, false); }
int GrpP::DelEdt() { return PartCmd(&VirtGrp::DelEdt, &BasePag::DelEdt, false); }
int GrpP::FindEdt() { return PagHolder ? PagHolder->FindEdt(0, 0, 0) : 0; }
