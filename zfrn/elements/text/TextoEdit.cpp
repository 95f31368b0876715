// Styled text editing: the keys a text handles itself, deleting and copying ranges,
// splitting at the caret, and replaying recorded changes.
#include <algorithm>
#include <string>
#include <vector>

#include "zfrn/elements/BaseP.h"
#include "zfrn/elements/Evento.h"
#include "zfrn/elements/text/Texto.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"

namespace {

enum : int { kChrBackspace = 8, kChrCtrlT = 20, kVkInsert = 45, kVkDelete = 46 };

// Only unaccented Latin letters and digits count. An accented letter or an underscore is no word
// character, so in a word delete it goes only with repeats of itself.
bool IsWordChr(zchar c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// The text an event of a text holds: the copy of a run, or of a whole text whose first
// run counts.
std::u16string EvntTxt(const Elm* ev) {
  const Elm* c = ev ? ev->GetChild(0) : nullptr;
  if (!c) return std::u16string();
  const zchar* t = c->GetStr(kSlotText);
  // When the event has no copy, or the copy has no text, the result is empty and the replay in
  // ApplyEvnt deletes nothing.
  if (!t && c->GetChild(0)) t = c->GetChild(0)->GetStr(kSlotText);
  return t ? t : u"";
}

}  // namespace

// ---- Ranges -----------------------------------------------------------------------------

void Texto::DelRange(int record, int pos, int count) {
  if (count <= 0) return;
  // The start of each run is taken before anything is deleted, so all offsets below refer to the
  // text as it was.
  std::vector<int> starts;
  int s = 0;
  for (int i = 0; i < RunCnt(); ++i) {
    starts.push_back(s);
    s += Run(i)->Len();
  }
  // Each run loses its overlap with the range, last run first, so the starts of the runs still to
  // do stay valid. With runs "abc" and "defg", pos 2 and count 3, the second run loses 2
  // characters at offset 0, then the first loses 1 at offset 2.
  for (int i = RunCnt(); i-- > 0;) {
    ElemTxt* r = Run(i);
    const int a = std::max(pos, starts[static_cast<size_t>(i)]);
    const int b = std::min(pos + count, starts[static_cast<size_t>(i)] + r->Len());
    if (b > a) r->DelPart(record, a - starts[static_cast<size_t>(i)], b - a, starts[static_cast<size_t>(i)]);
  }
  Normalize();
}

int Texto::DelSelRange(int* anchor, int* caret) {
  // Both ends must be set; otherwise nothing changes and 0 tells the caller so. Equal ends delete
  // nothing but still drop the anchor and give 1.
  if (!anchor || !caret || std::min(*anchor, *caret) < 0) return 0;
  const int lo = std::min(*anchor, *caret), hi = std::max(*anchor, *caret);
  DelRange(1, lo, hi - lo);
  *anchor = -1;
  *caret = lo;
  return 1;
}

int Texto::CopyRangeXml(Elm* target, int selOnly, int* anchor, int* caret) {
  int lo = 0, hi = GetLen();
  if (selOnly) {
    if (!anchor || !caret || *anchor < 0) return 0;
    lo = std::min(*anchor, *caret);
    hi = std::max(*anchor, *caret);
  }
  if (!target || hi <= lo) return 0;
  int start = 0;
  for (int i = 0; i < RunCnt(); ++i) {
    ElemTxt* r = Run(i);
    const int len = r->Len();
    const int a = std::max(lo, start), b = std::min(hi, start + len);
    // The overlap is passed relative to the run: for the range 2 to 5 and a run starting at 3 with
    // 4 characters, offset 0 and count 2.
    if (b > a) r->CopyPartXml(target, a - start, b - a);
    start += len;
  }
  return 1;
}

int Texto::DelTxt(int record, int pos, int count) {
  DelRange(record, pos, count);
  return 1;
}

int Texto::DelSel(int all) {
  // Selecting everything first lets both cases share the recorded delete below.
  if (all) {
    Anchor = 0;
    CaretIdx = GetLen();
  }
  const int deleted = DelSelRange(&Anchor, &CaretIdx);
  // The layout must come before SetCaretPos, because the caret rectangle is computed from the line
  // pieces of the last placement.
  if (deleted && Parent) {
    Parent->Layout(nullptr);
    Parent->SetCaretState(0);
    SetCaretPos(CaretIdx);
  }
  return deleted;
}

int Texto::CopyXml(Elm* list, int selOnly) { return CopyRangeXml(list, selOnly, &Anchor, &CaretIdx); }

int Texto::SplitAtCaret(int index, int) {
  const int L = GetLen();
  CaretIdx = std::clamp(CaretIdx, 0, L);
  // At either end one half would be empty, so there is no split.
  if (CaretIdx == 0 || CaretIdx == L || !Parent) return 0;
  // Trust the index only when it names this text.
  size_t at = static_cast<size_t>(std::max(index, 0));
  if (Parent->GetChild(at) != this) {
    for (at = 0; at < Parent->GetChildCnt() && Parent->GetChild(at) != this; ++at) {}
  }
  BaseE* grp = Base::AsE(Parent);
  if (!grp) return 0;
  Texto* rest = grp->NvoTexto(static_cast<int>(at) + 1);
  // The tail is copied while it is still here; the delete that follows is unrecorded and removes
  // it from this text. Position -1 then puts the caret at the end of what remains.
  rest->CopyTail(CaretIdx, this);
  DelRange(0, CaretIdx, L - CaretIdx);
  SetCaretPos(-1);
  Invalidate(Parent);
  return 1;
}

// ---- Keys -------------------------------------------------------------------------------

int Texto::HandleKey(VnEvntK* key, int design, Base**) {
  // Returning 0, here and below, leaves the key unhandled.
  if (!key || !design || !GetCaretState()) return 0;
  int code, kind, shift, ctrl, alt;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  const std::u16string t = GetTxt();
  const int L = static_cast<int>(t.size());
  const int caret = std::clamp(CaretIdx, 0, L);
  auto finish = [&](int at) {
    if (SetCaretPos(at)) MarkDone(key);
    return 1;
  };
  if (kind == kKeyChar && code == kChrBackspace && !alt) {
    // At the start there is nothing before the caret in this text, so the key goes back to the
    // caller.
    if (caret <= 0) return 0;
    DelRange(1, caret - 1, 1);
    MergeRuns();
    Invalidate(Parent);
    MarkDone(key);
    return finish(caret - 1);
  }
  // A word delete comes either as Ctrl+Delete on key down or as the Ctrl+T character.
  const bool ctrlDel = ctrl && ((kind == kKeyDown && code == kVkDelete) ||
                                (kind == kKeyChar && code == kChrCtrlT));
  if (ctrlDel) {
    if (caret >= L) return 0;
    const zchar first = t[static_cast<size_t>(caret)];
    int end = caret + 1;
    // The first character decides how far the delete runs: in "ab1  x" a caret at 0 removes "ab1",
    // and a caret at 3 removes both blanks.
    while (end < L && (IsWordChr(first) ? IsWordChr(t[static_cast<size_t>(end)])
                                        : t[static_cast<size_t>(end)] == first)) {
      ++end;
    }
    DelRange(1, caret, end - caret);
    Invalidate(Parent);
    return finish(caret);
  }
  if (kind == kKeyDown && code == kVkInsert) {
    if (Wnd) Wnd->SetOverwrite(!Wnd->IsOverwrite());
    // Setting the caret to the same place recomputes its width, which depends on the overwrite
    // state.
    return finish(caret);
  }
  if (kind == kKeyDown && code == kVkDelete && !ctrl) {
    if (caret >= L) return 0;
    DelRange(1, caret, 1);
    Invalidate(Parent);
    return finish(caret);
  }
  return 0;
}

// ---- Replaying recorded changes ---------------------------------------------------------

int Texto::ApplyEvnt(int undo, Evento* ev) {
  Anchor = -1;
  KeySel = 0;
  if (!ev || ev->Kind != kKindText) return 0;
  const std::u16string text = EvntTxt(ev);
  const int L = GetLen();
  int pos = undo ? ev->UndoPos : ev->RedoPos;
  // A negative position counts back from the end: with 10 characters, -3 becomes 7. Anything still
  // negative becomes 0.
  if (pos < 0) pos += L;
  if (pos < 0) pos = 0;
  DelRange(0, pos, static_cast<int>(text.size()));
  CaretIdx = pos;
  Invalidate(Parent);
  SetCaretPos(CaretIdx);
  return 1;
}

int Texto::ApplyAttEvnt(int redo, Evento* ev) {
  Anchor = -1;
  KeySel = 0;
  if (!ev) return 0;
  if (auto* s = dynamic_cast<EvntCStr*>(ev)) {
    // These codes match the ones SetScrProp records for the parent's text colour, background and
    // font; another code is refused.
    const zchar* name = s->Code == 3 ? u"clr" : s->Code == 4 ? u"bclr" : s->Code == 5 ? u"fnt" : nullptr;
    if (!name || !Parent) return 0;
    Parent->Elm::SetAtt(name, redo ? s->NewTxt : s->OldTxt);
    Invalidate(EdtRoot());
    return 1;
  }
  const int r = GrpElemTxt::ApplyAttEvnt(redo, ev);
  if (r) {
    // A restored style can make neighbouring runs alike, so they are joined before the caret is
    // measured again at its old index by -3.
    Normalize();
    Invalidate(Parent);
    SetCaretPos(-3);
  }
  return r;
}
