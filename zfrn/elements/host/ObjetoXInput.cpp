// The plug-in host element's input: keys with their progress values and the design-mode
// consumption rules, the mouse with the element's scripts queued, the hit test, and the
// run-mode edit commands.
#include <algorithm>
#include <string>

#include "shared/ztext.h"
#include "win/VnEvnt.h"
#include "win/Zwnd.h"
#include "zfrn/elements/host/ObjetoX.h"
#include "zfrn/elements/textarea/ATxt.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/dropdown/VntCmb.h"

namespace {

// Routes key, mouse and wheel events of a hosted control to the part that should answer: an open
// list, a scroll bar, the design-mode caret, an inner text editor or area, or the control itself.
// The event object carries the outcome between these parts: State tells how far it has got, Keep
// that the control holds on to it, and Target which element took it. The order of the tests in
// each handler decides who wins, and scripts are queued only after the control has had the event.
// Ctrl+Insert and Shift+Insert end in the same copy and paste commands that can be called
// directly.
enum : int {
  kChCtrlC = 3, kChBack = 8, kChTab = 9, kChEnter = 13, kChEsc = 27, kChSpace = 32,
  kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40, kVkIns = 45, kVkDel = 46,
};
// Progress values of a key event on its way through the host.
enum : int { kOffered = 1, kOfferedUp = 2 };
// Steps of one wheel turn.
constexpr int kWheelSteps = 3;

bool Done(VnEvnt* e) { return e && e->State == kEvntDone; }

}  // namespace

// ==== Keys ===================================================================================

int ObjetoX::DsgnKey(VnEvntK* key, int code, int kind, int shift, int ctrl, int alt) {
  const bool down = kind == kKeyDown || kind == kKeySysDown;
  if (down && ctrl && alt && !shift && code >= kVkLeft && code <= kVkDown) {
    // Ctrl+Alt and an arrow resize the element by one grid cell; never below one.
    int cols = GetCols(), rows = GetRows();
    if (code == kVkUp) ++rows;
    else if (code == kVkDown) rows = std::max(rows - 1, 1);
    else if (code == kVkRight) ++cols;
    else cols = std::max(cols - 1, 1);
    // The setters run only on a real change. With one row, Down gives max(0, 1) = 1, so SetRows is
    // skipped, but the key still counts as used.
    if (rows != GetRows()) SetRows(rows);
    if (cols != GetCols()) SetCols(cols);
    if (Base* root = EdtRootAbove()) root->Layout(nullptr);
    SetCaretPos(CaretIdx);
    Invalidate(Parent);
    MarkDone(key);
    return 1;
  }
  // Only with the caret on the control itself, not before or after it.
  if (CaretIdx <= 0 || CaretIdx >= CaretLen + 2) return 0;
  // From here the caret index lies in 1 to CaretLen + 1; with CaretLen 0 only index 1 gets this
  // far.
  bool take = false;
  if (kind == kKeyChar) {
    if (code == kChBack) {
      // Ctrl and Alt must be both up or both down: Windows reports AltGr as Ctrl+Alt, and
      // characters typed with it must count as text. Backspace above is taken with any modifiers.
      take = true;
    } else if ((ctrl && alt) || (!ctrl && !alt)) {
      const bool excluded = code == kChCtrlC || code == kChTab || code == kChEnter ||
                            code == kChEsc || (code == kChSpace && shift);
      take = !excluded;
    }
  } else if (kind == kKeyDown && (code == kVkIns || code == kVkDel)) {
    // These two are matched on key down only, because as characters 45 and 46 are "-" and ".",
    // which the branch above handles.
    take = true;
  }
  if (!take) return 0;
  MarkDone(key);
  return 1;
}

// One key may be delivered several times, and State remembers the stage it has reached: 0 is new,
// kOffered goes to the control, kOfferedUp is past it. A later delivery resumes at that stage
// instead of starting over.
int ObjetoX::HandleKey(VnEvntK* key, int design, Base** out) {
  if (!key) return 0;
  int code = 0, kind = 0, shift = 0, ctrl = 0, alt = 0;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  // An open list takes every new key; Enter and Esc close it with its current item.
  if (key->State == 0 && drop_) {
    if (Base* g = drop_->GetRootGrp()) g->HandleKey(key, design, out);
    if (kind == kKeyChar && (code == kChEnter || code == kChEsc)) {
      // Closing comes after the list has handled the key, so the list still sees the Enter or Esc
      // that ends it.
      CloseDropDown(0);
      Redraw(0);
    }
    // The key is used up whether or not the list had a use for it, so the control behind an open
    // list does not react as well.
    MarkDone(key);
    return 1;
  }
  if (key->State < kOffered) {
    key->State = kOffered;
    key->DelCopy();
  }
  if (!design && key->State == kOffered && ctl_) {
    VnEvntK* copy = key->GetCopy();
    if (copy) {
      ctl_->OnKey(copy, 0, out);
      // A kept copy leaves the key at kOffered, so the next delivery offers it to the control
      // again.
      if (copy->Keep) return 0;
      if (Done(copy)) {
        // If the control reported an element, the host is reported in its place; an empty out
        // stays empty.
        if (out && *out) *out = this;
        return 1;
      }
    }
  }
  if (Done(key)) return 1;
  if (key->State < kOfferedUp) {
    key->State = kOfferedUp;
    key->DelCopy();
  }
  if (design && GetCaretState()) return DsgnKey(key, code, kind, shift, ctrl, alt);
  // What the control left over can still be a clipboard shortcut. With both Shift and Ctrl down
  // neither command runs, r stays 0 and the key remains unused.
  if (!GetFocusElm(0) || kind != kKeyDown || code != kVkIns || alt) return 0;
  int r = 0;
  if (shift && !ctrl) r = ExecPaste();
  else if (ctrl && !shift) r = ExecCopy();
  if (!r) return 0;
  MarkDone(key);
  return 1;
}

// ==== Mouse ==================================================================================

Base* ObjetoX::GetElmAt(int x, int y) {
  if (Base* bar = GetScrollBarAt(x, y)) return bar;
  Base* ed = CaretEditor();
  // While an editor is active at run time it alone answers: a point on the host but outside the
  // editor gives null, not the host.
  if (!GetCaretState() && ed) {
    if (!HasPoint(ed, x, y)) return nullptr;
    Base* in = ed->GetElmAt(x, y);
    return in ? in : ed;
  }
  return HasPoint(this, x, y) && CanFocus(0) ? this : nullptr;
}

int ObjetoX::HandleMouseLDown(VnEvntM* m) {
  if (!m) return 0;
  int kind = 0, x = 0, y = 0;
  m->GetMouse(&kind, &x, &y);
  if (Base* sub = GetScrollBarAt(x, y)) {
    GetTxtEdt(0);
    const bool editing = txtGrp_ && txtGrp_->GetCaretState();
    // Without an area, a bar press is ignored while the text group is being edited, or when the
    // host lacks the focus and the bar is of kind kKindScroll. An ignored press is not marked done
    // here.
    const bool ignore = !area_ && (editing || (!IsFocused() && sub->GetElmType() == kKindScroll));
    if (!ignore) sub->HandleMouseLDown(m);
  } else if (DsgnMouseDown(m)) {
    m->Target = this;
    if (BaseP* p = ParentP()) p->SyncBookPart(0);
  } else if (!InClient(x, y)) {
    // A press on the host but outside its client box is used up without reaching the control.
    MarkDone(m, this);
  } else if (ctl_) {
    ctl_->OnMouseDown(m);
    if (BaseP* p = ParentP()) p->SyncBookPart(0);
    // A press the control keeps comes back (after an exit script, or once it took the
    // focus): its scripts run at that last delivery only, once for the click.
    if (!m->Keep && CanFocus(0)) {
      RunAtt(u"OnMouseL");
      if (ctl_->GetFocusState()) RunAtt(u"OnActive");
    }
  }
  if (Done(m) && !m->Target) m->Target = this;
  return Done(m) ? 1 : 0;
}

int ObjetoX::HandleMouseLUp(VnEvntM* m) {
  if (!m) return 0;
  DsgnMouseUp(m);
  if (!Done(m) && ctl_) ctl_->OnMouseUp(m);
  return Done(m) ? 1 : 0;
}

int ObjetoX::HandleMouseDblClk(VnEvntM* m) {
  if (!m || GetCaretState()) return 0;
  int kind = 0, x = 0, y = 0;
  m->GetMouse(&kind, &x, &y);
  Base* sub = GetScrollBarAt(x, y);
  // While the text group is being edited, a double click on a bar goes on to the control instead.
  if (sub && !(txtGrp_ && txtGrp_->GetCaretState())) return sub->HandleMouseDblClk(m);
  if (!ctl_) return 0;
  ctl_->OnDblClick(m);
  if (!Done(m) && CanFocus(0)) RunAtt(u"OnMouseD");
  return Done(m) ? 1 : 0;
}

int ObjetoX::HandleMouseRDown(VnEvntM* m) {
  if (!m) return 0;
  int kind = 0, x = 0, y = 0;
  m->GetMouse(&kind, &x, &y);
  if (Base* sub = GetScrollBarAt(x, y)) return sub->HandleMouseRDown(m);
  if (!InClient(x, y)) return 0;
  Base* root = EdtRootAbove();
  if (root && root->GetCaretState()) {
    // The visual editor is on: the element takes the caret and its source opens.
    root->SetCaretState(0);
    SetCaretAt(0, 0, x, y);
    ClrSel(root);
    if (Wnd) {
      Wnd->SetEdtMode(0, 3, 1);
      const zchar* id = GetId();
      Wnd->OpenEdt(0, id ? id : u"", nullptr);
    }
    MarkDone(m, this);
    return 1;
  }
  if (!ctl_) return 0;
  ctl_->OnRMouseDown(m);
  if (BaseP* p = ParentP()) p->SyncBookPart(0);
  if (!m->Keep && CanFocus(0)) RunAtt(u"OnMouseR");
  return Done(m) ? 1 : 0;
}

int ObjetoX::HandleMouseRUp(VnEvntM* m) { return ctl_ && m ? ctl_->OnRMouseUp(m) : 0; }

int ObjetoX::HandleMouseMove(VnEvntM* m) {
  if (!m) return 0;
  DsgnMouseMove(m);
  if (!Done(m) && ctl_) ctl_->OnMouseMove(m);
  return Done(m) ? 1 : 0;
}

int ObjetoX::HandleMouseWheel(VnEvntM* m) {
  if (!m || !GetFocus()) return 0;
  int kind = 0, x = 0, delta = 0;
  m->GetMouse(&kind, &x, &delta);
  const int op = delta > 0 ? 1 : 0;
  if (txtGrp_) {
    int moved = 0;
    // The |= calls Scroll for every step, and moved is set if at least one of them moved.
    for (int i = 0; i < kWheelSteps; ++i) moved |= txtGrp_->Scroll(1, op, 0);
    if (moved) Invalidate(txtGrp_);
  }
  if (area_) area_->GetTxtEdt()->HandleMouseWheel(m);
  if (!Done(m)) {
    int moved = 0;
    for (int i = 0; i < kWheelSteps; ++i) moved |= Scroll(1, op, 0);
    if (moved) {
      LastWheel = delta;
      Invalidate(this);
      // The turn is marked done only when the host itself scrolled; otherwise the event stays open
      // and 0 is returned, unless the area finished it.
      MarkDone(m, this);
    }
  }
  return Done(m) ? 1 : 0;
}

// ==== Edit commands ==========================================================================

std::u16string ObjetoX::PasteText(const zchar* clip) {
  // Tabs become three spaces and line feeds are dropped, while carriage returns stay: "a\tb\r\nc"
  // gives "a   b\rc". Null gives an empty text.
  std::u16string out;
  for (const zchar* p = clip; p && *p; ++p) {
    if (*p == u'\t') out += u"   ";
    else if (*p != u'\n') out += *p;
  }
  return out;
}

int ObjetoX::CopyValue(int nonEmpty) {
  const zchar* v = GetVal(1, 0, 0);
  Zwnd* z = GetZwnd();
  // With nonEmpty set, as for a cut, an empty value leaves the clipboard as it was; a plain copy
  // replaces it even with an empty text.
  if (z && v && (!nonEmpty || *v)) {
    const std::u16string copy = v;  // the control's text may change with the clipboard
    z->SetClipTxt(copy.c_str(), -1, 0);
  }
  return 1;
}

int ObjetoX::ExecUndo() {
  if (!GetFocus() || !txtGrp_ || !txtGrp_->GetCaretState()) return 0;
  return txtGrp_->UndoEdt();
}

int ObjetoX::ExecRedo() {
  if (!GetFocus() || !txtGrp_ || !txtGrp_->GetCaretState()) return 0;
  return txtGrp_->RedoEdt();
}

int ObjetoX::ExecCopy() {
  if (!GetFocus()) return 0;
  // This test must stay ahead of the editor branches, since they would copy from the password
  // field too.
  if (IsPwdInput()) {
    // A password never reaches the clipboard: the copy leaves it empty.
    if (Zwnd* z = GetZwnd()) z->SetClipTxt(u"", -1, 0);
    return 1;
  }
  if (txtGrp_ && txtGrp_->GetCaretState()) return txtGrp_->CopyEdt();
  if (area_ && area_->GetCaretState()) return area_->CopySel();
  return CopyValue(0);
}

int ObjetoX::ExecPaste() {
  if (!GetFocus()) return 0;
  if (txtGrp_ && txtGrp_->GetCaretState()) return txtGrp_->PasteEdt();
  if (area_ && area_->GetCaretState()) return area_->PasteClip();
  Zwnd* z = GetZwnd();
  // Only the control gets the text reduced by PasteText; the text group and the area do their own
  // pasting above. Without a window the control is given an empty text.
  const std::u16string text = PasteText(z ? z->GetClipTxt(0) : nullptr);
  return ctl_ ? ctl_->PasteTxt(text.c_str()) : 0;
}

int ObjetoX::ExecCut() {
  if (!GetFocus()) return 0;
  if (IsPwdInput()) {
    if (Zwnd* z = GetZwnd()) z->SetClipTxt(u"", -1, 0);
    return 1;
  }
  if (txtGrp_ && txtGrp_->GetCaretState()) return txtGrp_->CutEdt();
  CopyValue(1);
  return ctl_ ? ctl_->DelSel() : 0;
}

int ObjetoX::ExecDel() {
  if (!GetFocus()) return 0;
  if (txtGrp_ && txtGrp_->GetCaretState()) {
    txtGrp_->DelEdt();
    return 0;
  }
  return ctl_ ? ctl_->DelSel() : 0;
}
