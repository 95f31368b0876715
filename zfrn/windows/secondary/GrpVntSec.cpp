// The secondary windows' root group: its bars, the frame page that fills them, the tip list
// and the key routing through bars and content.
#include "zfrn/windows/secondary/GrpVntSec.h"

#include <string>

#include "shared/ztext.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/elements/Flow.h"
#include "zfrn/elements/Line.h"
#include "zfrn/elements/toolbar/GrpTool.h"
#include "zfrn/pages/menu/GrpMenu.h"
#include "zfrn/pages/menu/menu.h"
#include "zfrn/pages/status/GrpStts.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/editor/EdtX.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/windows/secondary/VntSec.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// Builds the frame shared by the secondary windows and decides who gets each key. The constructor
// lays down menu and tool bars; the derived class then adds its content and the status bar, and
// calls LoadFramePag last, as that fills only bars already there. RouteKey runs a key through
// numbered stages, with the stage kept in the key's own state so that an interrupted route can
// continue. menuHadKey_ carries one fact from the first stage to a later one: whether the menu bar
// has already been offered the key.
enum : int { kVkShift = 16, kVkCtrl = 17, kVkAlt = 18, kVkUp = 38, kVkDown = 40 };
constexpr zchar kStatusDim[] = u"-1,1,10,17";

bool Done(VnEvnt* e) { return e && e->State == kEvntDone; }

// The first element of that name at the nearest level of the page.
Elm* Nearest(XmlDct* pag, const zchar* name) {
  // The depth grows by one each round, so a match at level 2 wins over one at level 5 that comes
  // earlier in the text. When limited stays 0 the depth cut nothing off, and a deeper search could
  // find no more.
  for (int depth = 1; depth <= kMaxXmlDepth; ++depth) {
    int limited = 0;
    if (Elm* e = pag->FindElmDepth(depth, 0, name, &limited)) return e;
    if (!limited) return nullptr;
  }
  return nullptr;
}

const zchar* OwnVal(Elm* e, const zchar* name) {
  Att* a = e ? e->FindAtt(name) : nullptr;
  return a ? a->GetStr(kSlotText) : nullptr;
}

}  // namespace

GrpVntSec::GrpVntSec(Vnt2* wnd, const zchar* clr, const zchar* bclr) : GrpBaseP2(wnd) {
  SetAtt(u"dim", u"-1,-1,10,20");
  if (clr) SetAtt(u"clr", clr);
  if (bclr) SetAtt(u"bclr", bclr);
  // Without the factory table tips_ stays null, which LoadParamInfo accepts by doing nothing.
  if (XmlTbl* x = Frn().xml; x && x->NvoElm) tips_ = x->NvoElm();
  AddSeparator();
  Menu = new GrpMenu(Evnts, Wnd, this);
  InsChild(GetChildCnt(), Menu);
  MenuBar = Menu;
  AddSeparator();
  Tools = new GrpTool(Evnts, Wnd, this);
  InsChild(GetChildCnt(), Tools);
  Tools->SetAtt(u"dim", VntSec::OwnerToolDim(wnd ? wnd->GetOwner() : nullptr));
  ToolBar = Tools;
}

GrpVntSec::~GrpVntSec() {
  // The list came from the table's NvoElm, so it goes back through the table's DelElm, not through
  // delete.
  if (tips_ && Frn().xml && Frn().xml->DelElm) Frn().xml->DelElm(tips_);
  tips_ = nullptr;
  Menu = nullptr;
  Tools = nullptr;
  Content = nullptr;
}

void GrpVntSec::AddSeparator() {
  Line* line = NvoLine(0, Evnts, Wnd, this);
  InsChild(GetChildCnt(), line);
  line->SetAtt(u"type", u"2");
  InsChild(GetChildCnt(), NvoCR_LF(Evnts, Wnd, this));
}

Base* GrpVntSec::AddContent(Base* elm) {
  if (!elm) return nullptr;
  InsChild(GetChildCnt(), elm);
  // Later elements, such as the debugger's panel, become children but not the content.
  if (!Content) Content = elm;
  return elm;
}

void GrpVntSec::AddStatusBar() {
  auto* bar = new GrpStts(Evnts, Wnd, this);
  InsChild(GetChildCnt(), bar);
  bar->SetAtt(u"dim", kStatusDim);
  StatusBar = bar;
}

int GrpVntSec::LoadFramePag(const zchar* name) {
  std::u16string text, path, resolved;
  EdtX::LoadPagSrc(this, name, &text, &path, &resolved);
  XmlDct pag(nullptr);
  // Returns before anything is cleared, so a failed load leaves bars and tips as they were.
  if (text.empty() || !pag.Parse(text.c_str(), 1)) return 0;
  if (Menu && Menu->GetTree()) {
    Menu->GetTree()->Clear();
    if (Elm* m = Nearest(&pag, u"menu")) AddMenuTree(Menu->GetTree(), m);
    // Runs even when the page has no menu, so that the items match the emptied tree.
    Menu->BuildItems();
  }
  if (Tools) GrpTool::LoadTools(Tools, 1, Nearest(&pag, u"tools"));
  if (StatusBar) {
    StatusBar->DelChildren();
    if (Elm* s = Nearest(&pag, u"statusBar")) StatusBar->LoadXml(s, 0);
    // The page may give the bar no size of its own; the default then stands in.
    if (!StatusBar->OwnAtt(u"dim")) StatusBar->SetAtt(u"dim", kStatusDim);
  }
  LoadParamInfo(&pag);
  return 1;
}

void GrpVntSec::LoadParamInfo(XmlDct* pag) {
  if (!tips_) return;
  tips_->DelChildren();
  Elm* info = pag ? pag->FindElm(u"paramInfo", 0) : nullptr;
  for (size_t i = 0; info && i < info->GetChildCnt(); ++i) {
    Elm* c = info->GetChild(i);
    const zchar* id = OwnVal(c, u"id");
    // A child without an id still gets an entry, under an empty name.
    EXml* entry = tips_->AddChild(id ? id : u"", OwnVal(c, u"txt"));
    if (!entry) continue;
    static constexpr const zchar* kFrom[] = {u"txt2", u"txt3", u"txt4"};
    static constexpr const zchar* kTo[] = {u"tx2", u"tx3", u"tx4"};
    for (size_t k = 0; k < 3; ++k) {
      const zchar* v = OwnVal(c, kFrom[k]);
      if (v && *v) entry->SetAtt(kTo[k], v);
    }
  }
}

int GrpVntSec::MoveRow(int code, int kind, int ctrl) {
  if (kind != kKeyDown || ctrl || (code != kVkDown && code != kVkUp)) return 0;
  if (code == kVkDown) FocusDown(0, 0);
  else FocusUp(0, 0);
  return 1;
}

int GrpVntSec::RouteLast(VnEvntK*, int code, int kind, int, int ctrl) {
  return MoveRow(code, kind, ctrl);
}

int GrpVntSec::RouteKey(VnEvntK* key, Base** out) {
  if (!key) return 0;
  int code = 0, kind = 0, shift = 0, ctrl = 0, alt = 0;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  // The key's state is left untouched here, so a modifier press starts no route.
  if (kind == kKeyDown && (code == kVkShift || code == kVkCtrl || code == kVkAlt)) return 0;
  // The stage lives in the key's state; the groups a stage offers the key to use that state
  // for their own routing, so it is set again after each offer.
  int stage = key->State >= 0 && key->State <= 5 ? key->State : 0;
  auto offer = [&](Base* to, int next) {
    stage = next;
    key->State = next;
    // A null target counts as not taken, but the stage still advances; that is how bars without
    // the focus are passed over.
    const int r = to ? to->HandleKey(key, 0, out) : 0;
    if (!Done(key)) key->State = next;
    return r;
  };
  // A bar took the key: the input goes back to the part that had it.
  auto barTook = [this, key](int r) {
    if (!r && !Done(key)) return false;
    ResumePartFocus();
    return true;
  };
  if (stage == 0) {
    // Kept in a member because a key resumed at stage 3 skips this block in the later call.
    menuHadKey_ = MenuBar && MenuBar->GetFocus() ? 1 : 0;
    if (barTook(offer(menuHadKey_ ? MenuBar : nullptr, 1))) return 1;
  }
  if (stage == 1) {
    const int r = offer(ToolBar && ToolBar->GetFocus() ? ToolBar : nullptr, 2);
    if (r || Done(key)) return 1;
  }
  if (stage == 2) {
    const int r = offer(Content, 3);
    if (Done(key)) {
      if (MenuBar) MenuBar->SetFocus(0, 0, 0);
      if (ToolBar) ToolBar->SetFocus(0, 0, 0);
      OnContentDone();
      return 1;
    }
    // A kept key leaves with state 3, so the next call with it skips bars and content and goes on
    // at the menu bar.
    if (r || key->Keep) return r;
  }
  // The menu bar gets its second chance only if it was passed over in stage 0; otherwise the null
  // target just moves the stage to 4.
  if (stage == 3 && barTook(offer(menuHadKey_ ? nullptr : MenuBar, 4))) return 1;
  if (stage == 4) {
    const int r = offer(ToolBar, 5);
    if (r || Done(key)) return 1;
  }
  // Reached with state 5, either by falling through or by a key that came in with it.
  if (stage == 5 && RouteLast(key, code, kind, shift, ctrl)) {
    MarkDone(key);
    ResumePartFocus();
    return 1;
  }
  return 0;
}
