// The page in its window: page levels and active embedded pages, the page keys, design
// mode, the page as text, the new page and saving it through a session.
//
// Sections:
//   1. Levels and active pages
//   2. Keys and the editor page
//   3. Design mode
//   4. The page as text, the new page and saving
#include <algorithm>
#include <string>

#include "db/Zdbs.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "zfrn/elements/Evento.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/editor/SrcDoc.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

namespace {

constexpr zchar kPageNs[] = u"http://www.zelvarine.com/2003/ZSchema";
constexpr zchar kNewPagName[] = u"NewPage.zpl";
constexpr zchar kEditorPag[] = u"_zs_editor";
constexpr int kKeyEsc = 27;
constexpr int kKeyCtrlC = 3;
constexpr size_t kKeptNameMax = 200;

bool Done(VnEvnt* e) { return e && e->State == kEvntDone; }

std::u16string Fwd(const zchar* s) {
  std::u16string t = s ? s : u"";
  std::replace(t.begin(), t.end(), u'\\', u'/');
  return t;
}

// The page below this one that GetActivePag gives, when it is another page.
PagZ* SubPag(PagZ* page, int flag) {
  auto* sub = page ? dynamic_cast<PagZ*>(page->GetActivePag(flag)) : nullptr;
  return sub && sub != page ? sub : nullptr;
}

// The page the level chooses, as the operations acting on one page take it: null for level
// 2 without an embedded page.
PagZ* Chosen(PagZ* page, int level) {
  if (!page) return nullptr;
  if (level == 2) {
    for (int i = 0; i < kMaxElmDepth && page->OvlPag; ++i) page = page->OvlPag;
    return SubPag(page, 0);
  }
  return FindPagActive(page, level);
}

// The configuration rule of editing: temp/_z_bGblA absent, empty or beginning with '1'.
bool GblEdtOk(Vnt2* wnd) {
  const zchar* v = wnd ? wnd->GetCfg(u"temp", u"_z_bGblA", 0) : nullptr;
  return !v || !*v || v[0] == u'1';
}

void Beep() {
  if (MnjWin* win = Frn().win) win->PlayBeep(1000);
}

// The page's exit script: its own OnExit, else that of its first child when it is a group.
const zchar* OnExitOf(PagZ* page) {
  const zchar* own = page->OwnAtt(u"OnExit");
  if (own && *own) return own;
  Base* first = page->GetChildAt(0);
  if (first && first->GetElmType() == kKindGroup) {
    const zchar* inner = first->OwnAtt(u"OnExit");
    if (inner && *inner) return inner;
  }
  return nullptr;
}

}  // namespace

// ==== 1. Levels and active pages ==============================================================

Base* PagZ::GetElmAt(int x, int y) { return OvlPag ? OvlPag->GetElmAt(x, y) : Grupo::GetElmAt(x, y); }

// The page shows one group, which fills it whatever its own "dim" says: the main group of
// a page is written "1,-1,10,20" as often as "-1,-1,10,20".
BaseE* PagZ::Shown() {
  if (OvlPag) return OvlPag;
  return EdtGrp;
}

void PagZ::Layout(DevCon* dc) {
  BaseE* shown = Shown();
  // A page built straight from its element (not from a page text) has no edit group: its
  // children are laid out as a group's.
  if (!shown) {
    Grupo::Layout(dc);
    return;
  }
  shown->X = shown->Y = 0;
  shown->W = std::max(W, 0);
  shown->H = std::max(H, 0);
  shown->Layout(dc);
}

void PagZ::Paint(int inverse, int design, DevCon* dc, int cl, int ct, int cr, int cb) {
  if (BaseE* shown = Shown()) shown->Paint(inverse, design, dc, cl, ct, cr, cb);
  else Grupo::Paint(inverse, design, dc, cl, ct, cr, cb);
}

int PagZ::GetFocus() { return OvlPag ? OvlPag->GetFocus() : Grupo::GetFocus(); }

int PagZ::SetFocus(int state, int key, int flag) {
  return OvlPag ? OvlPag->SetFocus(state, key, flag) : Grupo::SetFocus(state, key, flag);
}

int PagZ::CanFocus(int flag) { return OvlPag ? OvlPag->CanFocus(flag) : Grupo::CanFocus(flag); }

Base* PagZ::GetFocusElm(int deep) {
  return OvlPag ? OvlPag->GetFocusElm(deep) : Grupo::GetFocusElm(deep);
}

int PagZ::ExecCmd(int code, int arg, const zchar* text) {
  if (code < 31 || code > 34) return Grupo::ExecCmd(code, arg, text);
  static constexpr int kHistOps[] = {3, 2, 1, 4};  // first, previous, next, last
  PagLoadArgs a;
  a.level = 3;
  a.repaint = 1;
  a.histOp = kHistOps[code - 31];
  LoadPag(a);
  Invalidate(this);
  return 1;
}

Base* PagZ::GetActivePag(int flag) {
  Base* act = Grupo::GetActivePag(flag);
  return act ? act : this;
}

PagZ* FindPagActive(PagZ* page, int level) {
  if (!page) return nullptr;
  for (int i = 0; i < kMaxElmDepth && page->OvlPag; ++i) page = page->OvlPag;
  if (level == 0) return page;
  PagZ* sub = SubPag(page, level == 3 ? 1 : 0);
  if (!sub) return page;
  switch (level) {
    case 1:
      return sub->IsEmptyPag() ? page : sub;
    case 3:
      return sub->GetFocus() || sub->GetCaretState() ? sub : page;
    default:
      return sub;
  }
}

const zchar* GetActivePagName(PagZ* page, int what, int level) {
  PagZ* p = Chosen(page, level);
  if (!p) return u"";
  switch (what) {
    case 0:
      return p->PagName.c_str();
    case 1:
      return p->PagPath.c_str();
    case 2: {
      const zchar* srv = p->Wnd ? p->Wnd->GetSrvPag() : nullptr;
      return srv ? srv : u"";
    }
    default:
      return u"";
  }
}

void SetActivePagName(PagZ* page, const zchar* name, int level) {
  if (PagZ* p = Chosen(page, level)) p->PagName = Fwd(name);
}

int CanEdtPag(PagZ* page, int level) {
  PagZ* p = Chosen(page, level);
  return p && p->EdtOk && GblEdtOk(p->Wnd) ? 1 : 0;
}

GrpR* PagZ::GetRepGrpActive(PagZ* page, int level) {
  PagZ* p = Chosen(page, level);
  return p ? p->RepGrp : nullptr;
}

int* PagZ::GetBreaksActive(PagZ* page, int* count, int level) {
  PagZ* p = Chosen(page, level);
  if (count) *count = p ? static_cast<int>(p->Breaks.size()) : 0;
  return p && !p->Breaks.empty() ? p->Breaks.data() : nullptr;
}

int PagZ::InDsgnMode() { return GetCaretState() ? 1 : 0; }

const zchar* PagZ::OnExitScr() { return OnExitOf(this); }

int PagZ::IsEmptyPag() {
  return EdtGrp && EdtGrp->GetChildCnt() == 0 && !GetCaretState() ? 1 : 0;
}

void PagZ::FocusPag(PagZ* page, int level, int flag) {
  PagZ* p = Chosen(page, level);
  if (!p) return;
  if (BaseP* parent = p->ParentP()) {
    parent->KillFocusChild(nullptr, 0, p);
    parent->SetFocusChild(p, 1, p);
  }
  p->SetFocus(1, 0, 0);
  p->SetCaretState(flag && !p->IsEmptyPag() ? 1 : 0);
}

PagZ* PagZ::NvoOvlPag() {
  if (!OvlPag) OvlPag = new PagZ(0, Evnts, Wnd, this);
  return OvlPag;
}

// ==== 2. Keys and the editor page =============================================================

int PagZ::HandleKey(VnEvntK* key, int design, Base** out) {
  if (!key) return 0;
  int code, kind, shift, ctrl, alt;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  const bool esc = kind == kKeyChar && code == kKeyEsc;

  if (OvlPag) {
    VnEvntK* copy = key->GetCopy();
    OvlPag->HandleKey(copy, design, out);
    const bool taken = Done(copy) || copy->Keep;
    if (Done(copy)) MarkDone(key);
    if (copy->Keep) {
      key->Keep = 1;
      key->SetKeep();
    } else {
      key->DelCopy();
    }
    if (!taken && esc) {
      MarkDone(key);
      delete OvlPag;
      OvlPag = nullptr;
      Invalidate(this);
    }
    return Done(key);
  }

  if (key->State == 0 && Evnts) Evnts->NewAction = 1;
  const bool dsgn = EdtGrp && EdtGrp->GetCaretState();
  if (dsgn && kind == kKeyDown && !alt && code >= 33 && code <= 40) {
    EdtGrp->MoveCaret(code, kind, shift, ctrl, alt);
    if (shift) CalcSel(EdtGrp);
    else ClrSel(EdtGrp);
    MarkDone(key);
    return 1;
  }

  VnEvntK* copy = key->GetCopy();
  Grupo::HandleKey(copy, dsgn ? 1 : 0, out);
  // The marks reach this event through the copy; passing them on reaches the one this
  // event is a copy of.
  if (copy->Keep) {
    key->Keep = 1;
    key->SetKeep();
    return 0;
  }
  const bool taken = Done(copy);
  key->DelCopy();
  if (taken) {
    MarkDone(key);
    return 1;
  }

  bool acted = false;
  if (dsgn) {
    if (esc) {
      SetDsgnMode(0, 0, 0);
      acted = true;
    }
  } else if (esc) {
    // A page without an exit script lets Escape go on to the window.
    if (const zchar* call = OnExitOf(this)) {
      const std::u16string text = call;
      CallScr(text.c_str());
      acted = true;
    }
  } else if (kind == kKeyChar && code == kKeyCtrlC && GetFocus()) {
    CopyEdt();
    acted = true;
  } else if (kind == kKeySysDown && (code == 37 || code == 39) && !ctrl && GetFocus()) {
    PagLoadArgs a;
    a.histOp = code == 37 ? 2 : 1;
    a.repaint = 1;
    LoadPag(a);
    if (Wnd) Wnd->RebuildBars();
    Invalidate(this);
    acted = true;
  }
  if (acted) MarkDone(key);
  return Done(key);
}

void PagZ::OpenEditor(Base** page, Base** elm, Base** overlay) {
  if (GetCaretState()) {
    SetWndTit();
    auto* tmp = new PagZ(0, nullptr, Wnd, this);
    if (page) *page = tmp;
    if (overlay) *overlay = tmp;
    if (elm) *elm = nullptr;
    PagLoadArgs a;
    a.name = kEditorPag;
    a.params = u"";
    a.repaint = 0;
    tmp->LoadPag(a);
    return;
  }
  if (page) *page = this;
  Base* inner = nullptr;
  Base* ignored = nullptr;
  if (BaseE* first = dynamic_cast<BaseE*>(GetChildAt(0))) first->OpenEditor(&inner, &ignored, overlay);
  if (elm) *elm = inner;
}

// ==== 3. Design mode ==========================================================================

void PagZ::SetDsgnMode(int on, int level, int keepTxt) {
  if (level >= 1 && level <= 3) {
    if (PagZ* sub = SubPag(this, level == 3 ? 1 : 0)) {
      sub->SetDsgnMode(on, 0, keepTxt);
      if (on && sub->IsEmptyPag()) SetFocus(1, 0, 0);
      return;
    }
    if (level == 2) return;
  }
  delete OvlPag;
  OvlPag = nullptr;

  if (on && !InDsgnMode()) {
    PagZ* sub = SubPag(this, 1);
    const bool subContent = sub && !sub->IsEmptyPag();
    const bool allowed = subContent ? CanEdtPag(sub, 0) : EdtOk && GblEdtOk(Wnd);
    if (!allowed) {
      Beep();
      return;
    }
    if (subContent) {
      FocusPag(this, 1, 1);
    } else {
      SetFocus(1, 0, 0);
      if (Wnd) Wnd->Relayout();
      // The editing area's first element that takes a caret position takes it at its
      // start; an empty page holds the caret itself.
      Grupo* area = EdtGrp ? EdtGrp : this;
      area->SetCaretState(1);
      area->SetCaretPos(0);
    }
    if (Wnd) Wnd->RebuildBars();
    Invalidate(this);
  } else if (!on && InDsgnMode()) {
    SetFocus(1, 0, 0);
    SetCaretState(0);
    ClrSel(this);
    if (Wnd) Wnd->RebuildBars();
    Reload();
    if (!keepTxt) {
      // Elements reach their run-mode state only by being built again from the text.
      const zchar* t = GetXmlTxt(0);
      const std::u16string text = t ? t : u"";
      SetPagTxt(text.c_str(), 1, 0);
    }
    Invalidate(this);
  }
}

// ==== 4. The page as text, the new page and saving ============================================

const zchar* PagZ::GetXmlTxt(int level) {
  PagZ* p = Chosen(this, level);
  if (!p) return nullptr;
  p->XmlTxt.clear();
  p->SetStr(kSlotWsStart, u"\r");
  p->SetStr(kSlotWsEnd, u"\r");
  p->SetStr(kSlotName, u"pag");
  if (Att* ns = p->FindAtt(u"xmlns")) {
    ns->SetStr(kSlotText, kPageNs);
  } else {
    auto* a = new Att;
    a->SetStr(kSlotName, u"xmlns");
    a->SetStr(kSlotText, kPageNs);
    p->InsAtt(0, a);
  }
  XmlDct doc;
  TxtBuf* buf = doc.GetBuf();
  buf->AddTxt(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>");
  Elm::WriteXml(p, 0, buf);
  const zchar* t = buf->GetTxt();
  p->XmlTxt = t ? t : u"";
  return p->XmlTxt.c_str();
}

int PagZ::NewPag() {
  if (PagZ* sub = SubPag(this, 1)) return sub->NewPag();
  DelScrObjs();
  Breaks.clear();
  delete OvlPag;
  OvlPag = nullptr;
  {
    // Parsed and written once, so that the page is built from the text as it is stored.
    XmlDct tmpl;
    tmpl.Parse(NewPagTemplateTxt().c_str(), 1);
    const zchar* t = tmpl.WriteTxt();
    const std::u16string text = t ? t : u"";
    SetPagTxt(text.c_str(), 1, 1);
  }
  if (Evnts) {
    Evnts->ClrUndo();
    Evnts->ClrRedo();
  }
  SetDsgnMode(1, 0, 0);
  // The folder of the old path keeps the new page; a bare name has none.
  const size_t cut = PagPath.find_last_of(u"/\\:");
  const std::u16string name =
      (cut == std::u16string::npos ? std::u16string() : PagPath.substr(0, cut + 1)) + kNewPagName;
  PagName = Fwd(name.c_str());
  SetPagPath(name.c_str());
  return 1;
}

int PagZ::SavePag(int level, int noOverwrite, int* exists) {
  if (level != 0) {
    PagZ* p = Chosen(this, level);
    if (!p) return 0;
    if (p != this) return p->SavePag(0, noOverwrite, exists);
  }
  if (!EdtOk || !GblEdtOk(Wnd)) {
    Beep();
    return 0;
  }
  const zchar* t = GetXmlTxt(0);
  const std::u16string text = t ? t : u"";
  XmlDct doc(this);
  int ok = doc.Parse(text.c_str(), 1) && XmlDct::Validate(&doc);
  size_t at = doc.GetErrPos();
  if (ok) {
    int id = 0;
    size_t pos = 0;
    const zchar* msg = nullptr;
    ok = doc.VerifyScripts(&doc, &id, &pos, &msg);
    if (!ok) at = pos;
  }
  if (!ok) {
    SetCaretAtOffset(static_cast<int>(at));
    return 0;
  }
  // Without a session nothing is stored, and the save is not reported as done.
  Zdbs* cnc = Wnd ? Wnd->NvoCnc() : nullptr;
  if (!cnc) return 0;
  int kept = 0;
  const int r = cnc->PutFile(PagPath.c_str(), text.c_str(), -1, u".zpl", noOverwrite, &kept);
  Wnd->DelCnc(cnc);
  if (exists) *exists = kept;
  return r;
}

int PagZ::SavePagAs(const zchar* name, int level, int noOverwrite, int* exists) {
  if (level != 0) {
    PagZ* p = Chosen(this, level);
    if (!p) return 0;
    if (p != this) return p->SavePagAs(name, 0, noOverwrite, exists);
  }
  if (!EdtOk || !GblEdtOk(Wnd)) {
    Beep();
    return 0;
  }
  const std::u16string oldName = PagName.substr(0, kKeptNameMax);
  const std::u16string oldPath = PagPath;
  PagName = Fwd(name);
  zchar path[kPagPathMax];
  if (!Wnd || !GetPagPath(Wnd, PagName.c_str(), kPathServer, path)) path[0] = 0;
  SetPagPath(path);
  int found = 0;
  const int r = SavePag(0, noOverwrite, &found);
  if (exists) *exists = found;
  if (noOverwrite && found) {
    PagName = oldName;
    SetPagPath(oldPath.c_str());
  }
  return r;
}
