// The address tool: keys, presses, focus, layout and painting around the inner box.
#include "zfrn/elements/toolbar/ToolA.h"

#include <algorithm>

#include "draw/DevCon.h"
#include "draw/color.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "zfrn/elements/BaseScr.h"
#include "zfrn/elements/Evento.h"
#include "zfrn/elements/Paint3d.h"
#include "zfrn/elements/history/Hist.h"
#include "zfrn/elements/host/ObjetoX.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/dropdown/VntCmb.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// These numbers mean something only together with the kind of key event: 46 is Del in a key-down
// but a full stop as a typed character. A test on the code alone would confuse the two.
enum : int {
  kTab = 9, kEnter = 13, kEsc = 27, kSpace = 32, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38,
  kRight = 39, kDown = 40, kIns = 45, kDel = 46, kF2 = 113, kBack = 8, kCtrlA = 1,
};
// Layout measures the label at this size and Paint draws it at the same size; if they differed,
// the label would no longer fit the room left for it.
constexpr int kLabelSize = 18;
constexpr int kBtnDrawnLeft = 10;  // the drop-down button's paint lies this far left of its place

zchar Upper(zchar c) { return c >= u'a' && c <= u'z' ? static_cast<zchar>(c - 32) : c; }

}  // namespace

ToolA::~ToolA() {
  CloseHistWnd();
  delete Box;
}

// ==== Helpers ================================================================================

int ToolA::ReadOnly() {
  // Only the first character counts, and only as a capital: "N" and "No" make the box read-only,
  // "n" does not.
  const zchar* m = Val(u"modify");
  return m && m[0] == u'N';
}

// This is the toolbar's view of who has the input, kept apart from FocusState; most key handling
// needs both to agree. Without a parent the answer is 0.
int ToolA::HoldsInput() {
  BaseP* bar = ParentP();
  return bar ? bar->IsFocusChild(this, 0, 0) : 0;
}

const zchar* ToolA::BoxTxt() { return Box ? Box->GetTxt() : u""; }

std::u16string ToolA::ShownName() {
  return Wnd ? ShortPagName(Wnd, Wnd->GetPagName(1, 3)) : u"";
}

void ToolA::SetBoxTxt(const zchar* text) {
  if (Box) Box->SetTxt(text ? text : u"");
}

void ToolA::RepaintWindow() {
  if (Wnd && Wnd->GetZwnd()) Wnd->GetZwnd()->Invalidate(-1, -1, -1, -1);
}

// The page's own "OnExit" wins; the first child is asked only when the page has none and that
// child is a group. The result is 1 as soon as a handler is named, even if no script object was
// there to queue it on, and the callers then do not take the input.
int ToolA::QueueExit() {
  Base* pag = Wnd ? Wnd->GetPag(3) : nullptr;
  if (!pag) return 0;
  auto value = [](Base* e) {
    const zchar* v = e ? e->OwnAtt(u"OnExit") : nullptr;
    return v && *v ? v : nullptr;
  };
  const zchar* exit = value(pag);
  Base* first = pag->GetChildAt(0);
  if (!exit && first && first->GetElmType() == kKindGroup) exit = value(first);
  if (!exit) return 0;
  int count = 0;
  const int* bps = nullptr;
  Objeto* scr = Wnd->GetElmScr(pag, &count, &bps);
  if (scr && pag->Wnd && pag->Wnd->GetEvnts()) {
    pag->Wnd->GetEvnts()->AddScr(scr, exit, count, bps);
    if (pag->Wnd->GetZwnd()) pag->Wnd->GetZwnd()->Wake(0);
  }
  Invalidate(pag);
  return 1;
}

// The former holder is released and the others notified before this tool is registered. FocusState
// is set directly, not through SetFocus, so nothing is repainted here and the box's caret is left
// alone: callers see to both.
void ToolA::TakeInput() {
  if (BaseP* bar = ParentP()) {
    bar->KillFocusChild(nullptr, 0, this);
    bar->NotifyAll(this, 0, 0);
    bar->SetFocusChild(this, 1, this);
  }
  FocusState = 1;
}

// SetFocus must come first, while the caret state is still on, because it drops the undo and redo
// lists only then. The caret is switched off again afterwards because SetFocus returns early when
// FocusState is already 0.
void ToolA::Leave() {
  SetFocus(0, 0, 0);
  if (Box) Box->SetCaretState(0);
  if (BaseP* bar = ParentP()) {
    bar->KillFocusChild(this, 0, this);
    bar->SetFocusChild(this, 0, this);
  }
  if (Wnd) Wnd->SetPagFocus(-1, -1);
  RepaintWindow();
}

int ToolA::ReplaceAndEdit(const zchar* text) {
  SetBoxTxt(text);
  if (Box) {
    // The new text is laid out before the caret is placed, so that the end position is found in
    // this text and not in the old layout.
    Box->Layout(nullptr);
    Box->SetCaretPos(-1);
    Box->SetCaretState(1);
  }
  Invalidate(this);
  return 1;
}

// ==== Element slots ==========================================================================

int ToolA::GetCols() {
  int d[4] = {0, 0, 0, 0};
  ParseDim(OwnAtt(u"dim"), &d[0], &d[1], &d[2], &d[3]);
  // A "dim" that leaves the first number at 0, or makes it negative, gives the default of 40
  // columns.
  return d[0] > 0 ? d[0] : kDefaultCols;
}

void ToolA::PlaceInFlow(int* col, int* row, int* right, int, int avail, int, int wrap, DevCon*) {
  PlaceByCols(this, col, row, right, avail, wrap);
}

void ToolA::ResumeFocus(int design) {
  if (!design && Box && (FocusState == 2 || FocusState == 3)) Box->ResumeFocus(Box->GetCaretState());
  Base::ResumeFocus(design);
}

void ToolA::SuspendFocus(int design) {
  if (!design && Box && FocusState == 1) Box->SuspendFocus(Box->GetCaretState());
  Base::SuspendFocus(design);
}

// During editing only the box can be hit, so a point on the label or the button gives null.
// Otherwise the tool answers for its whole area and the box is never returned.
Base* ToolA::GetElmAt(int x, int y) {
  if (Box && Box->GetCaretState()) return HasPoint(Box, x, y) ? Box->GetElmAt(x, y) : nullptr;
  return HasPoint(this, x, y) ? this : nullptr;
}

void ToolA::RecvNotify(Base*) {
  if (Box) Box->SetCaretState(0);
}

void ToolA::ShowCaret(int scroll) {
  if (Box && !Box->GetCaretState()) Box->ShowCaret(scroll);
}

const zchar* ToolA::GetToolTip(int*, int*) { return Val(u"tooltip"); }

// Without a source the definition stays as it is, but the box is still rebuilt, which loses its
// text and caret.
void ToolA::LoadXml(Elm* src, int) {
  if (src) Elm::Copy(src, 0);
  delete Box;
  Box = new Grupo(nullptr, Wnd, this, 1, 20);
  Box->EdtRootFlag = 1;
  Box->PlainEdt = 1;
  // The box starts black on white whatever the tool's own colours are; Paint turns the background
  // grey for a read-only tool.
  Box->SetAtt(u"clr", u"0,0,0");
  Box->SetAtt(u"bclr", u"255,255,255");
  Box->SetAtt(u"fnt", u"Arial,20");
  const std::u16string pag = ShownName();
  SetBoxTxt(pag.c_str());
  // The page opened from the box is shown now: it goes into the history.
  if (HistRecNext) HistAdd(pag.c_str());
  // Enter and CloseDropDown set this mark before they ask for the page. Clearing it here means one
  // request is recorded once, and later loads add nothing.
  HistRecNext = 0;
}

// A state other than 0 is just recorded, without touching the box; state 0 ends the editing. The
// result is 1 in every case.
int ToolA::SetFocus(int state, int, int) {
  if (state && state == FocusState) return 1;
  if (state) {
    FocusState = state;
    Invalidate(this);
    return 1;
  }
  if (FocusState == 0) return 1;
  // This has to run before the caret state is cleared below, since it tests that state. Once the
  // box is left, its edits can no longer be undone.
  if (Box && Box->GetCaretState() && Box->Evnts) {
    Box->Evnts->ClrUndo();
    Box->Evnts->ClrRedo();
  }
  FocusState = 0;
  if (Box) {
    Box->SetCaretState(0);
    Box->SetFocus(0, 0, 0);
  }
  Invalidate(this);
  return 1;
}

// ==== Keys ==================================================================================

int ToolA::HandleKey(VnEvntK* key, int, Base** out) {
  // The order of the cases below matters, as each one hides those after it. Esc shows this: with
  // the list open it closes the list, during editing it only ends the editing, and the next Esc
  // leaves the box.
  if (!key || key->State == kEvntDone) return 0;
  int code = 0, kind = 0, shift = 0, ctrl = 0, alt = 0;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  const int ro = ReadOnly();
  const int holding = HoldsInput();
  const int editing = Box ? Box->GetCaretState() : 0;
  auto done = [&] {
    MarkDone(key);
    return 1;
  };
  // An open history list takes every key; Enter takes its entry, Esc closes it.
  if (Hist && !ro) {
    // The list handles the key first, so that CloseDropDown reads the entry that is current after
    // it.
    if (Base* g = Hist->GetRootGrp()) g->HandleKey(key, 0, out);
    if (kind == kKeyChar && (code == kEnter || code == kEsc)) {
      CloseDropDown(code == kEnter ? 1 : 0);
      Invalidate(this);
    }
    return done();
  }
  const zchar* hk = Val(u"hk");
  // The first letter of "hk" is upper-cased because a system key-down carries a virtual key: "d"
  // and "D" both match 68. A tool that already holds the input ignores its hot key.
  if (hk && code == Upper(hk[0]) && kind == kKeySysDown && alt && !shift && !ctrl && !holding &&
      !ro) {
    // When the page has an exit handler, the key is used up but the input stays where it was.
    if (!QueueExit()) {
      TakeInput();
      if (Box) Box->SetCaretState(0);
      if (Wnd) Wnd->SetPagFocus(-1, -1);
      RepaintWindow();
    }
    return done();
  }
  // F2 edits the present text with the caret at its end, whereas typing a character outside
  // editing replaces it.
  if (code == kF2 && kind == kKeyDown && FocusState && holding && !editing && !ro) {
    if (Box) {
      Box->SetCaretState(1);
      Box->SetCaretPos(-1);
    }
    Invalidate(this);
    return done();
  }
  if (code == kEsc && kind == kKeyChar && FocusState && holding && editing) {
    if (Box) Box->SetCaretState(0);
    Invalidate(this);
    return done();
  }
  // This must stay ahead of the leaving test, which takes Down without looking at Shift and would
  // leave the box on Shift+Down.
  if ((code == kUp || code == kDown) && kind == kKeyDown && shift && !ctrl && FocusState && !ro) {
    OpenHistory();
    return done();
  }
  // Ctrl+Tab is left out and so does not leave the box.
  const bool leaving = (kind == kKeyChar && (code == kEnter || code == kEsc)) ||
                       (kind == kKeyChar && code == kTab && !ctrl) ||
                       (kind == kKeyDown && code == kDown);
  if (leaving && FocusState && holding) {
    const std::u16string text = BoxTxt();
    if (code == kEnter && !ro && Wnd) {
      // The mark is set before the action is queued, so that the LoadXml that comes with the new
      // page finds it. In a read-only tool Enter just leaves the box.
      HistRecNext = 1;
      Wnd->PostAction(3, 0, text.c_str(), u"3", nullptr);
    }
    Leave();
    return done();
  }
  // Ctrl+A: the whole text selected, ready to be typed over.
  const bool selAll = (kind == kKeyChar && code == kCtrlA) || (kind == kKeyDown && code == 'A' && ctrl && !alt);
  if (selAll && FocusState && holding && Box) {
    Box->SetCaretState(1);
    Box->SetCaretPos(-1);
    // Any old selection is cleared before the caret moves from the end to Home; the new selection
    // is worked out from that move.
    BaseE::ClrSel(Box);
    Box->MoveCaret(kHome, kKeyDown, 1, 0, 0);
    CalcSel(Box);
    Invalidate(this);
    return done();
  }
  bool handled = false;
  if (FocusState && holding && !ro) {
    // AltGr arrives as Ctrl and Alt together, so a character made with it has both flags set and
    // counts as typed. Ctrl+X has only one of them and does not.
    const bool typed = kind == kKeyChar && code != 3 && code != kBack && code != kTab &&
                       code != kEnter && code != kEsc && !(code == kSpace && shift) &&
                       ctrl == alt;
    const bool down = kind == kKeyDown;
    // Outside editing, the first key decides what becomes of the old text: a typed character or
    // Del empties it, while Right keeps it and starts editing at its end.
    if (!editing && Box) {
      if (typed || (down && code == kDel)) SetBoxTxt(u"");
      if (kind == kKeyChar && code == kBack) Box->SetCaretPos(-1);
      if (down && code == kLeft) Box->SetCaretPos(0);
      if (down && code == kRight) Box->SetCaretPos(-1);
      if (typed || (down && (code == kRight || code == kDel))) Box->SetCaretState(1);
      // A paste or copy done here must not reach the box as well, above all after ExecPaste, which
      // has just put the box into editing.
      if (down && code == kIns && shift) handled = ExecPaste();
      else if (down && code == kIns && ctrl) handled = ExecCopy();
    }
    if (!handled && Box) {
      Box->HandleKey(key, 1, out);
      if (key->State == kEvntDone) {
        Invalidate(this);
        return 1;
      }
      // Home, End and the arrows are used up even when the box had no use for them, so they do not
      // act outside it. Of the range 37 to 40, Down never gets this far, as it has already left
      // the box or opened the history.
      handled = down && (code == kEnd || code == kHome || (code >= kLeft && code <= kDown));
    }
    if (handled) return done();
  }
  // The tool's shortcut, with the codes reduced as for icon tools.
  if (!ro && HoldsInput()) {
    // Codes from 1001 and 3001 up are brought back to plain ones: 1065 becomes 65, "A", and 3049
    // becomes 49, "1". What is then neither a capital letter nor a digit becomes 0, which never
    // matches, so a tool without a shortcut key cannot fire here.
    int c = code;
    if (c >= 1001 && c <= 1999) c -= 1000;
    else if (c >= 3001 && c <= 3999) c -= 3000;
    if (shift && c >= 'a' && c <= 'z') c -= 32;
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) c = 0;
    if (c && c == ScKey && !!shift == !!ScShift && !!ctrl == !!ScCtrl && !!alt == !!ScAlt) {
      Fire();
      return done();
    }
  }
  return 0;
}

// ==== Mouse =================================================================================

int ToolA::HandleMouseLDown(VnEvntM* m) {
  if (!m || ReadOnly()) return 0;
  // With an exit handler on the page the press is not taken: the handler is queued, and the input
  // and the caret stay as they are.
  if (QueueExit()) return 0;
  int kind = 0, x = 0, y = 0;
  m->GetMouse(&kind, &x, &y);
  int tx, ty;
  // With the tool at 100 and BtnX at 300, presses from 390 to 414 count as on the button.
  GetWndBox(this, &tx, &ty, nullptr, nullptr);
  // The button is drawn from 10 pixels left of its place: a press on what is drawn counts.
  const bool onBtn = x >= tx + BtnX - kBtnDrawnLeft && x <= tx + BtnX + BtnW &&
                     y >= ty + BtnY && y <= ty + BtnY + BtnH;
  // This is read before TakeInput, which changes the answer. The first press on the tool therefore
  // only takes the input, and a press while it is held starts editing.
  const int held = HoldsInput();
  TakeInput();
  const bool edit = held && !onBtn;
  if (Box) Box->SetCaretState(edit ? 1 : 0);
  if (Wnd) Wnd->SetPagFocus(-1, -1);
  RepaintWindow();
  if (Box && (edit || onBtn)) {
    Box->HandleMouseLDown(m);
    // Right of the text, or on the button, the caret goes where the text ends, so that
    // typing goes on after it.
    int bx = 0, bw = 0;
    GetWndBox(Box, &bx, nullptr, &bw, nullptr);
    if (onBtn || x >= bx + bw) Box->SetCaretPos(-1);
  }
  if (onBtn) {
    // The press only notes the request; the list opens on the release. A second press before that
    // withdraws it.
    DropReq = !DropReq;
    Invalidate(this);
  }
  MarkDone(m, this);
  return 1;
}

// The release belongs to the button whenever its press was noted, wherever the pointer is by now.
// Any other release goes to the box.
int ToolA::HandleMouseLUp(VnEvntM* m) {
  if (DropReq) {
    DropReq = 0;
    OpenHistory();
    // Without a list the press on the button leaves the caret where the text ends, so
    // that typing goes on after it.
    if (!Hist && Box) Box->SetCaretPos(-1);
    Invalidate(this);
    return 1;
  }
  return Box ? Box->HandleMouseLUp(m) : 0;
}

// ==== The history list ======================================================================

void ToolA::OpenHistory() {
  if (ReadOnly() || !Box) return;
  HistList* list = HistGet();
  if (!list || list->Items.empty()) return;
  // An earlier list is closed first, so that Hist never loses track of a window still open.
  CloseHistWnd();
  // Below the box, as wide as it, at the window's screen place.
  int bx = 0, by = 0, bw = 0, bh = 0, zx = 0, zy = 0, zw = 0, zh = 0;
  // The box's place is relative to the window, and the list needs screen coordinates: a window at
  // 50 and a box at 120 put the list at 170.
  GetWndBox(Box, &bx, &by, &bw, &bh);
  if (Wnd && Wnd->GetZwnd()) Wnd->GetZwnd()->GetDim(&zx, &zy, &zw, &zh);
  const zchar* clr = GetAttUp(this, u"clr", 0);
  const zchar* bclr = GetAttUp(this, u"bclr", 0);
  Hist = new VntCmb(zx + bx, zy + by + bh, bw, clr, bclr, Wnd);
  ObjetoX* l = Hist->GetList();
  BotonVrt* lc = l ? l->GetCtl() : nullptr;
  if (!lc) {
    // No library makes list controls: there is nothing to show.
    CloseHistWnd();
    return;
  }
  l->Elm::SetAtt(u"brdr", u"1,2");
  l->Elm::SetAtt(u"clr", u"0,0,0");
  l->Elm::SetAtt(u"bclr", u"255,255,255");
  l->Elm::SetAtt(u"fnt", u"Arial,20");
  const int count = static_cast<int>(list->Items.size());
  for (int i = 0; i < count; ++i) {
    lc->SelItem(i, 0, list->Items[static_cast<size_t>(i)].c_str(), i == 0 ? 1 : 0);
  }
  BaseP* bar = ParentP();
  // A missing or zero cell width becomes 1, so the division below always works. A box 399 wide
  // with cells of 10 gives a list of 40 columns.
  const int cellW = bar && bar->GetCellW() > 0 ? bar->GetCellW() : 1;
  l->SetAttXY(u"dim", (bw + 1) / cellW, count);
  // CloseDropDown does nothing while this is set, so a close request that comes during FitSize
  // cannot remove the list halfway through.
  Opening = 1;
  Hist->FitSize();
  Opening = 0;
  lc->ShowCurItem();
}

void ToolA::CloseDropDown(int accept) {
  if (!Hist || Opening) return;
  ObjetoX* l = Hist->GetList();
  BotonVrt* lc = l ? l->GetCtl() : nullptr;
  const zchar* chosen = lc ? lc->GetItemTxt(lc->GetCurIndex(), nullptr, 0) : nullptr;
  // The entry is copied while the list still exists, since the window is closed before the page is
  // asked for.
  const std::u16string text = chosen ? chosen : u"";
  if (accept) SetBoxTxt(text.c_str());
  if (Base* g = Hist->GetRootGrp()) g->SetFocus(0, 0, 0);
  CloseHistWnd();
  if (accept && Wnd) {
    HistRecNext = 1;
    Wnd->PostAction(3, 0, BoxTxt(), u"3", nullptr);
  }
}

// Hist is cleared before the window closes, so a CloseDropDown called during the closing finds no
// list and returns. The destructor comes here without a list too, so Close must accept null.
void ToolA::CloseHistWnd() {
  VntCmb* h = Hist;
  Hist = nullptr;
  VntCmb::Close(h);
}

// ==== Focus changes and edit commands =======================================================

int ToolA::ExecUndo() { return Box && Box->GetCaretState() ? Box->UndoEdt() : 0; }
int ToolA::ExecRedo() { return Box && Box->GetCaretState() ? Box->RedoEdt() : 0; }

// Outside editing there is no selection to go by, so the whole text is copied.
int ToolA::ExecCopy() {
  if (Box && Box->GetCaretState()) return Box->CopyEdt();
  const std::u16string text = BoxTxt();
  if (Wnd && Wnd->GetZwnd()) Wnd->GetZwnd()->SetClipTxt(text.c_str(), -1, 0);
  return 1;
}

// Outside editing the clipboard replaces the whole text; with nothing to paste, the box becomes
// empty and editing starts.
int ToolA::ExecPaste() {
  if (Box && Box->GetCaretState()) return Box->PasteEdt();
  const zchar* clip = Wnd && Wnd->GetZwnd() ? Wnd->GetZwnd()->GetClipTxt(0) : nullptr;
  return ReplaceAndEdit(clip ? clip : u"");
}

int ToolA::ExecCut() {
  if (Box && Box->GetCaretState()) return Box->CutEdt();
  return ReplaceAndEdit(u"");
}

int ToolA::ExecDel() {
  if (Box && Box->GetCaretState()) return Box->DelEdt();
  return ReplaceAndEdit(u"");
}

// ==== Layout and painting ===================================================================

void ToolA::Layout(DevCon* dc) {
  MnjWin* win = Frn().win;
  // Without a device context a temporary one is made just to measure the label, and released
  // before the box is laid out. If that fails too, the label counts as 0 by 0.
  DevCon* own = !dc && win ? win->NvoDevCon(nullptr) : nullptr;
  DevCon* m = dc ? dc : own;
  int w = 0, h = 0;
  if (m) {
    m->SelFnt(m->GetFnt(u"Arial", kLabelSize, 0, 0, 0, 0));
    const zchar* label = Val(u"txt");
    m->GetTxtDim(&w, &h, label ? label : u"", -1);
  }
  if (own) win->DelDevCon(own);
  // For a tool 400 by 40 with a label 50 by 20: LabelW 75, BoxW 315, BoxH 30, VOff 5, and the
  // button at 374, 11 with a height of 22.
  LabelW = w + 25;
  BoxW = W - w - 35;
  BoxH = h + 10;
  VOff = (H - h - 10) / 2;
  // Outside editing every layout puts the shown page's name back, which drops text typed and then
  // abandoned. During editing the text must be left alone.
  if (Box && !Box->GetCaretState()) SetBoxTxt(ShownName().c_str());
  BtnX = BoxW + LabelW - 16;
  BtnY = VOff + 6;
  BtnW = 14;
  BtnH = BoxH - 8;
  if (!Box) return;
  // In the same example the box starts at 88 and is 276 wide, so it ends at 364, exactly where the
  // button is drawn (374 less 10). Changing one of these offsets means changing the others.
  Box->X = BoxH + LabelW - 17;
  Box->Y = VOff + 3;
  // In a narrow tool the subtraction goes below 0: a BoxW of 15 less 39 would give -24, so the
  // width stops at 0.
  Box->W = std::max(BoxW - (BoxH + 9), 0);
  Box->H = std::max(BoxH - 7, 0);
  Box->Layout(dc);
}

void ToolA::Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
                  int clipBottom) {
  if (!dc || !Val(u"name")) return;
  int x, y, w, h;
  GetWndBox(this, &x, &y, &w, &h);
  int ox, oy, vw, vh = 0, sx, sy;
  if (Parent) BaseScr::GetViewRect(Parent, &ox, &oy, &vw, &vh, &sx, &sy);
  PaintX = x;
  PaintY = y;
  const zchar* b = ClrUp(u"bclr");
  MnjWin* win = Frn().win;
  // Unless the mouse is over the tool, both edges have the background colour and the frame does
  // not show.
  std::u16string tl = b, br = b;
  if (Hover && win) {
    if (color* c = win->NvoClrTxt(b)) {
      c->ScalePct(-80);
      tl = c->GetTxt();
      // The colour is reset first, or the second scaling would start from the already scaled
      // shade.
      c->SetTxt(b);
      c->ScalePct(33);
      br = c->GetTxt();
      win->DelClr(c);
    }
  }
  Paint3dFrameTxt(x, y + 1, w, h - 1, 0, tl.c_str(), br.c_str(), dc, clipLeft, clipTop,
                  clipRight, clipBottom);
  dc->SelBrush(dc->GetBrushStr(b));
  dc->FillRect(x, y, w, 1, clipLeft, clipTop, clipRight, clipBottom);
  dc->FillRect(x + 1, y + 2, w - 2, h - 3, clipLeft, clipTop, clipRight, clipBottom);
  const zchar* own = Val(u"bclr");
  const zchar* face = own ? own : u"255,255,255";
  dc->SelBrush(dc->GetBrushStr(face));
  dc->FillRect(x + LabelW + 2, y + VOff + 2, 1, BoxH - 4, clipLeft, clipTop, clipRight,
               clipBottom);

  // The label, its hot-key letter underlined.
  const zchar* label = Val(u"txt");
  if (label) {
    const zchar* clr = GetAttUp(this, u"clr", 0);
    const zchar* bk = GetAttUp(this, u"bclr", 0);
    dc->SetTxtClrStr(clr ? clr : u"0,0,0");
    dc->SetBkClrStr(bk ? bk : u"255,255,255");
    dc->SelFnt(dc->GetFnt(u"Arial", kLabelSize, 0, 0, 0, 0));
    // The label is centred on the height of the parent's view, not the tool's own; without a
    // parent that height stays 0.
    const int lx = x + 15, ly = y + vh / 2 - 8;
    dc->DrawTxt(label, lx, ly, clipLeft, clipTop, clipRight, clipBottom, -1, 0);
    const zchar* hk = Val(u"hk");
    const zchar* at = hk ? TxtChr(label, hk[0]) : nullptr;
    if (at) {
      int pw = 0, ph = 0;
      // The text before the hot-key letter is measured in the plain font, and the letter is then
      // drawn again, underlined, at that distance. For "Address" and "d" that is the width of "A".
      // Only the first match is underlined.
      dc->GetTxtDim(&pw, &ph, label, static_cast<int>(at - label));
      dc->SelFnt(dc->GetFnt(u"Arial", kLabelSize, 0, 0, 0, 1));
      dc->DrawTxt(at, lx + pw, ly, clipLeft, clipTop, clipRight, clipBottom, 1, 1);
    }
  }

  // The box frame.
  dc->DrawCtl(6, x + LabelW, y + VOff, BoxW - 1, BoxH, 2, b, Val(u"clrBrdr"), face, nullptr,
              15, nullptr, nullptr, 0, 0, &Insets[0], &Insets[1], &Insets[2], &Insets[3], 1,
              clipLeft, clipTop, clipRight, clipBottom);

  // The drop-down button: a white field, a rule on its left and a downward triangle.
  const int bx = x + BtnX - kBtnDrawnLeft, by = y + BtnY;
  dc->SelBrush(dc->GetBrushStr(u"255,255,255"));
  dc->FillRect(bx, by - 2, BtnW, BtnH, clipLeft, clipTop, clipRight, clipBottom);
  dc->SelPen(dc->GetPenStr(1, u"50,50,50"));
  dc->DrawLineV(bx, by - 1, BtnH - 2, clipLeft, clipTop, clipRight, clipBottom);
  // The triangle is four lines, 7, 5, 3 and 1 pixels wide, each one pixel further right and down.
  // With a button 14 by 22 it starts 4 right of and 7 below the corner.
  const int tx = bx + (BtnW - 7) / 2 + 1, ty = by + (BtnH - 4) / 2 - 2;
  for (int i = 0; i < 4; ++i) {
    dc->DrawLineH(tx + i, ty + i, 7 - 2 * i, clipLeft, clipTop, clipRight, clipBottom);
  }

  if (!Box) return;
  if (ReadOnly()) Box->SetAtt(u"bclr", u"230,230,230");
  // The box is shown lit while the tool holds the input without editing, the state in which a
  // typed character replaces the whole text.
  const int lit = inverse || (FocusState == 1 && !Box->GetCaretState() && design == 0 &&
                              HoldsInput());
  Box->Paint(lit, design, dc, clipLeft, clipTop, clipRight, clipBottom);
}
