// The text area's keys and edits: the key table, typing in insert and overwrite mode,
// deletions, undo and redo, the character limit and the clipboard.
#include <algorithm>

#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/VnEvnt.h"
#include "win/Zwnd.h"
#include "zfrn/elements/textarea/ATxt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Virtual keys and characters of the key table.
enum : int {
  kBack = 8, kTab = 9, kEnter = 13, kShift = 16, kCtrl = 17, kAlt = 18, kEsc = 27,
  kSpace = 32, kPgUp = 33, kPgDn = 34, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38,
  kRight = 39, kDown = 40, kIns = 45, kDel = 46, kKeyC = 67, kKeyV = 86, kKeyX = 88,
  kKeyZ = 90, kCtrlY = 25,
};

constexpr zchar kCr = 13;

// Null when the element has no window yet, so CopySel and PasteClip test the result before using
// the clipboard.
Zwnd* ZwndOf(Base* e) { return e && e->Wnd ? e->Wnd->GetZwnd() : nullptr; }

}  // namespace

// ==== Keys ==================================================================================

int ATxt::OnKey(int key, int kind, int shift, int ctrl, int alt) {
  // Runs before the early return, so a modifier pressed alone also ends a run of Up and Down and
  // drops the remembered column.
  if (key != kUp && key != kDown) ColMemory = 0;
  if (!Editing || key == kShift || key == kCtrl || key == kAlt) return 0;
  // Taken before any row runs: EndSteps compares it with the new caret to tell whether the key
  // moved it, and KeySelection grows the selection from it.
  const int64_t oldCaret = Caret;
  // Modifiers are matched exactly.
  const bool none = !shift && !ctrl && !alt;
  const bool shiftOnly = shift && !ctrl && !alt;
  const bool ctrlOnly = ctrl && !shift && !alt;
  const bool ctrlShift = ctrl && shift && !alt;
  const bool altOnly = alt && !shift && !ctrl;
  // Key codes and characters share numbers: 46 is Delete as a key but a full stop as a character.
  // Without this test, typing a full stop would delete.
  const bool down = kind == kKeyDown;

  // Stays true even when the row had nothing to do, such as Backspace at position 0, so the key is
  // not then tried as typed text.
  bool row = true;  // a row of the table took the key
  if (key == kBack && kind == kKeyChar) {
    if (none && Caret > 0) {
      // Backspace is a step left and a delete: in "abc" with the caret at 2, the caret goes to 1
      // and "b" is removed. With a selection, DelAtCaret removes that instead and sets the caret
      // itself, so the step has no effect.
      --Caret;
      DelAtCaret();
    }
  } else if (key == kBack && kind == kKeySysDown && altOnly) {
    Undo();
  } else if (down && (key == kPgUp || key == kPgDn) && (none || shiftOnly)) {
    MoveCaretTo(key == kPgUp ? kPageUp : kPageDown);
  } else if (down && (key == kEnd || key == kHome) && (none || shiftOnly)) {
    MoveCaretTo(key == kEnd ? kLineEnd : kLineStart);
  } else if (down && (key == kEnd || key == kHome) && (ctrlOnly || ctrlShift)) {
    Caret = key == kEnd ? Len() : 0;
  } else if (down && key == kLeft && none) {
    // A plain arrow first collapses the selection to the side it points to. With [2, 5) selected,
    // a caret at 5 jumps to 2, while a caret already at 2 steps on to 1.
    if (HasSel() && Caret == SelEnd) Caret = SelStart;
    else if (Caret > 0) --Caret;
    // EndSteps drops the selection only if the caret moved; at position 0 it does not, so it is
    // cleared here.
    ClrSel();
  } else if (down && key == kLeft && (ctrlOnly || ctrlShift)) {
    MoveCaretTo(kWordLeft);
    if (ctrlOnly) ClrSel();
  } else if (down && key == kLeft && shiftOnly) {
    if (Caret > 0) --Caret;
  } else if (down && key == kRight && none) {
    if (HasSel() && Caret == SelStart) Caret = SelEnd;
    else if (Caret < Len()) ++Caret;
    ClrSel();
  } else if (down && key == kRight && (ctrlOnly || ctrlShift)) {
    MoveCaretTo(kWordRight);
    if (ctrlOnly) ClrSel();
  } else if (down && key == kRight && shiftOnly) {
    if (Caret < Len()) ++Caret;
  } else if (down && (key == kUp || key == kDown) && (none || shiftOnly)) {
    MoveCaretTo(key == kUp ? kLineUp : kLineDown);
  } else if (down && key == kIns && none) {
    Overwrite = !Overwrite;
  } else if (down && key == kIns && ctrlOnly) {
    CopySel();
  } else if (down && key == kIns && shiftOnly) {
    PasteClip();
  } else if (down && key == kDel && none) {
    DelAtCaret();
  } else if (down && ((key == kDel && shiftOnly) || (key == kKeyX && ctrlOnly))) {
    if (HasSel()) {
      // The copy has to come first, because DelAtCaret clears the selection that CopySel reads.
      CopySel();
      DelAtCaret();
    }
  } else if (down && key == kDel && ctrlOnly) {
    // Deletes from the caret and ignores the selection, whose offsets may no longer fit the
    // shorter text, hence the clearing after it.
    MoveCaretTo(kDelWordRight);
    ClrSel();
  } else if (down && key == kKeyC && ctrlOnly) {
    CopySel();
  } else if (down && key == kKeyV && ctrlOnly) {
    PasteClip();
  } else if (down && key == kKeyZ && ctrlOnly) {
    Undo();
  } else if (key == kCtrlY && kind == kKeyChar && ctrlOnly) {
    Redo();
  } else {
    row = false;
  }
  if (!row) {
    // Enter of any kind breaks the line; characters go in without Ctrl and Alt, or with
    // both (a third-level character), except control characters and Shift+Space.
    const bool typed = kind == kKeyChar && (ctrl == alt) && key != 0 && key != 3 &&
                       key != kBack && key != kTab && key != kEsc &&
                       !(key == kSpace && shift) && key > 0 && key <= 0xFFFF;
    if (key == kEnter) InsertChar(kCr);
    else if (typed) InsertChar(static_cast<zchar>(key));
  }
  EndSteps(key, kind, shift, oldCaret);
  return 1;
}

// The common end of every key OnKey accepts. The order matters: the limit may pull the caret back,
// the selection needs the final caret, and the caret box is computed from the final text.
void ATxt::EndSteps(int key, int kind, int shift, int64_t oldCaret) {
  // The host's character limit cuts the text back without an undo record.
  const zchar* nc = GetAtt(u"nc");
  // A missing or empty attribute gives 0, which means no limit.
  const int limit = nc && *nc ? TxtToInt(nc) : 0;
  if (Editing && limit > 0 && Len() > limit) {
    // StoreTxt also pulls caret and selection inside the shorter text. With a limit of 10, a
    // character typed at the end moves the caret to 11, and the cut brings it back to 10.
    StoreTxt(Text.substr(0, static_cast<size_t>(limit)));
    Measure();
    if (MnjWin* win = Frn().win) win->PlayBeep(1);
  }
  // The codes 33 to 40 are exactly the paging, Home, End and arrow keys, so caret changes made by
  // edits leave the selection alone.
  if (kind == kKeyDown && key >= kPgUp && key <= kDown && Caret != oldCaret) {
    KeySelection(oldCaret, shift);
  }
  if (Editing) PlaceCaretBox(1);
  Base::SetCaretState(Editing);
  Invalidate(Host());
}

void ATxt::KeySelection(int64_t oldCaret, int shift) {
  if (!shift) {
    ClrSel();
    return;
  }
  if (!HasSel()) {
    SelStart = std::min(oldCaret, Caret);
    SelEnd = std::max(oldCaret, Caret);
    return;
  }
  // The end that stood at the old caret moves and the other stays fixed. With [4, 5) selected and
  // the caret at 5, a move to 0 gives start 4 and end 0, swapped to [0, 4).
  if (SelEnd == oldCaret) SelEnd = Caret;
  else if (SelStart == oldCaret) SelStart = Caret;
  if (SelStart > SelEnd) std::swap(SelStart, SelEnd);
  if (SelStart == SelEnd) SelStart = SelEnd = -1;
}

// ==== Edits =================================================================================

void ATxt::InsertChar(zchar c) {
  // Typing over a selection makes two undo records, one for the removed text and one for the
  // character.
  if (HasSel()) DelAtCaret();
  ClampToTxt();
  std::u16string t = Text;
  zchar replaced = 0;
  const size_t at = static_cast<size_t>(Caret);
  // At the end of the text, overwrite mode has nothing to replace and inserts. In "abc" at 1,
  // typing X gives "aXc" with "b" recorded when overwriting, "aXbc" when inserting.
  if (Overwrite && at < t.size()) {
    replaced = t[at];
    t[at] = c;
  } else {
    t.insert(at, 1, c);
  }
  const zchar one[2] = {c, 0};
  Undos.Add(TxtUndo::kInsert, Caret, one, 1, replaced);
  StoreTxt(std::move(t));
  ++Caret;
  Measure();
}

void ATxt::DelAtCaret() {
  const int64_t len = Len();
  if (!HasSel()) {
    if (Caret >= len) {
      Caret = len;
      return;
    }
    const zchar one[2] = {Text[static_cast<size_t>(Caret)], 0};
    Undos.Add(TxtUndo::kDelete, Caret, one, 1, 0);
    std::u16string t = Text;
    t.erase(static_cast<size_t>(Caret), 1);
    StoreTxt(std::move(t));
  } else {
    const size_t s = static_cast<size_t>(SelStart), e = static_cast<size_t>(SelEnd);
    const std::u16string removed = Text.substr(s, e - s);
    Undos.Add(TxtUndo::kDelete, SelStart, removed.c_str(), static_cast<int>(removed.size()), 0);
    std::u16string t = Text;
    t.erase(s, e - s);
    // Read before ClrSel, which sets SelStart to -1.
    Caret = SelStart;
    ClrSel();
    StoreTxt(std::move(t));
  }
  Measure();
}

// Only spaces part words here, unlike in MoveWordRight. In "ab  cd" from 0, the scan stops at 2,
// passes the spaces to 4 and leaves "cd".
void ATxt::DelWordRight() {
  const int64_t len = Len();
  int64_t e = std::clamp<int64_t>(Caret, 0, len);
  const int64_t from = e;
  while (e < len && Text[e] != u' ') ++e;
  while (e < len && Text[e] == u' ') ++e;
  if (e == from) return;
  const std::u16string removed = Text.substr(from, e - from);
  Undos.Add(TxtUndo::kDelete, from, removed.c_str(), static_cast<int>(removed.size()), 0);
  std::u16string t = Text;
  t.erase(from, e - from);
  StoreTxt(std::move(t));
  Measure();
  Invalidate(Host());
}

// ==== Undo and redo =========================================================================
// Records are applied with their positions kept inside the current text, so a text changed
// without records (the character limit) is never read or written beyond its end.

void ATxt::Undo() {
  TxtUndoRec* r = Undos.Below();
  if (!r || r->Text.empty()) return;
  const size_t len = Text.size();
  const size_t p = static_cast<size_t>(std::clamp<int64_t>(r->Pos, 0, len));
  std::u16string t = Text.substr(0, p);
  if (r->Kind == TxtUndo::kInsert) {
    t += r->Replaced;
    // The min matters because substr throws when its start lies beyond the end. Undoing the
    // overwrite in "aXc" at 1 joins "a", the replaced "b" and the rest from 2.
    t += Text.substr(std::min(len, p + r->Text.size()));
    StoreTxt(std::move(t));
    Caret = static_cast<int64_t>(p);
    ClrSel();
  } else {
    t += r->Text;
    t += Text.substr(p);
    ClrSel();
    StoreTxt(std::move(t));
    Caret = static_cast<int64_t>(p + r->Text.size());
    // The restored text comes back selected with the caret behind it: "bc" put back at 1 gives [1,
    // 3) and caret 3.
    SelStart = static_cast<int64_t>(p);
    SelEnd = Caret;
  }
  --Undos.Pos;
  Measure();
}

void ATxt::Redo() {
  TxtUndoRec* r = Undos.At();
  if (!r) return;
  // Stepped before the test for empty text, so Redo passes over an empty record, while Undo stops
  // at one.
  ++Undos.Pos;
  if (r->Text.empty()) return;
  const size_t len = Text.size();
  const size_t p = static_cast<size_t>(std::clamp<int64_t>(r->Pos, 0, len));
  std::u16string t = Text.substr(0, p);
  if (r->Kind == TxtUndo::kInsert) {
    t += r->Text;
    // Skips what the insertion had replaced, so redoing an overwrite does not leave the old
    // character behind.
    t += Text.substr(std::min(len, p + r->Replaced.size()));
    Caret = static_cast<int64_t>(p + r->Text.size());
  } else {
    t += Text.substr(std::min(len, p + r->Text.size()));
    Caret = static_cast<int64_t>(p);
  }
  ClrSel();
  StoreTxt(std::move(t));
  Measure();
}

// ==== Clipboard =============================================================================

int ATxt::CopySel() {
  // Makes the offsets valid for the substr below.
  ClampToTxt();
  if (!HasSel()) return 1;
  if (Text.empty()) return 0;
  const std::u16string sel = Text.substr(static_cast<size_t>(SelStart),
                                         static_cast<size_t>(SelEnd - SelStart));
  if (Zwnd* z = ZwndOf(Host())) z->SetClipTxt(sel.c_str(), -1, 0);
  return 1;
}

int ATxt::PasteClip() {
  if (HasSel()) DelAtCaret();
  ClampToTxt();
  Zwnd* z = ZwndOf(Host());
  const zchar* clip = z ? z->GetClipTxt(0) : nullptr;
  // Line feeds go (a CR LF pair leaves its CR), a tab becomes three spaces.
  std::u16string in;
  for (const zchar* p = clip; p && *p; ++p) {
    if (*p == 10) continue;
    if (*p == 9) in.append(3, u' ');
    else in.push_back(*p);
  }
  const zchar* type = GetAtt(u"type");
  if (type && TxtCmp(type, u"capital") == 0) {
    for (zchar& c : in) {
      // Accented Latin-1 small letters lie 32 above their capitals: 233 becomes 201. The division
      // sign, 247, is no letter and would turn into the multiplication sign, 215.
      if (c >= 224 && c <= 254 && c != 247) c = static_cast<zchar>(c - 32);
      c = ChrUpper(c);
    }
  }
  // An empty record would stop undo for good: a record without text is never taken back.
  if (!in.empty()) {
    Undos.Add(TxtUndo::kInsert, Caret, in.c_str(), static_cast<int>(in.size()), 0);
    std::u16string t = Text;
    t.insert(static_cast<size_t>(Caret), in);
    StoreTxt(std::move(t));
    Caret += static_cast<int64_t>(in.size());
    Measure();
  }
  // Needed even when nothing was inserted, since removing the selection may have moved the caret.
  PlaceCaretBox(1);
  return 1;
}
