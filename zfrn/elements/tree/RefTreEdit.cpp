// The reference tree's in-place label editor: keys, caret motions over the wrapped label,
// selection, clipboard, overwrite mode, and undo and redo on the node's own stack.
#include <algorithm>
#include <string>
#include <vector>

#include "draw/DevCon.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "zfrn/elements/tree/Ref2.h"
#include "zfrn/elements/tree/RefTre.h"
#include "zfrn/elements/tree/TreeDc.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Drives label editing from key messages: EdtKey turns editing on and off through SetEdt, then
// sends each key to a caret motion, an editing primitive, the clipboard or undo. Caret, SelBeg and
// SelEnd are character indexes into Label(), clamped again before use because the text may have
// become shorter. Edits go through Splice, which neither records nor moves the caret; the callers
// add the undo record and set the caret themselves. Escape bypasses it and puts SavedTxt back.
// Caret motions and mouse positions use the same Wrap as painting, so they need the same right
// edge.
enum : int {
  kChBack = 8, kChEnter = 13, kChEsc = 27, kVkBack = 8, kVkShift = 16, kVkAlt = 18, kVkEnd = 35,
  kVkHome = 36, kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40, kVkInsert = 45,
  kVkDelete = 46, kVkC = 67, kVkV = 86, kVkY = 89, kVkF2 = 113,
};

bool IsBlank(zchar c) { return c == u' '; }
// Word moves stop at these besides blanks.
bool IsDelim(zchar c) { return c == u'/' || c == u'"' || c == u'\''; }

// Measures with the font currently selected in dc, so callers select the label font first. An
// empty or reversed range gives 0, which keeps a negative count from reaching GetTxtDim.
int Width(DevCon* dc, const std::u16string& t, int from, int to) {
  if (!dc || to <= from) return 0;
  int w = 0, h = 0;
  dc->GetTxtDim(&w, &h, t.c_str() + from, to - from);
  return w;
}

}  // namespace

// ---- Editing primitives -----------------------------------------------------------------

void RefTre::Splice(int pos, int count, const std::u16string& text) {
  std::u16string t = Label();
  // The position is clamped before the count because the count's limit depends on it. On a label
  // of 5 characters, position 9 with count 3 becomes position 5 with count 0, so replace cannot
  // throw.
  pos = std::clamp(pos, 0, static_cast<int>(t.size()));
  count = std::clamp(count, 0, static_cast<int>(t.size()) - pos);
  t.replace(static_cast<size_t>(pos), static_cast<size_t>(count), text);
  SetLabel(t);
}

// Starting and stopping both clear the selection, overwrite mode and the undo stack, so undo never
// reaches back into an earlier session.
void RefTre::SetEdt(int on) {
  Edt = on ? 1 : 0;
  ClrSel();
  Overwrite = 0;
  Undo->Clear();
  Caret = 0;
  StickyX = 0;
  if (Owner) Owner->SetCaretState(on ? 1 : 0);
  // Selects all three characters of a label still reading New, so the first typed character
  // replaces it. This has to come after ClrSel above.
  if (Edt && Label() == u"New") {
    SelBeg = 0;
    SelEnd = 3;
  }
}

// Removes the selection if there is one, else the character at the caret. Typing, pasting, cutting
// and Backspace all rely on it.
void RefTre::DelChr() {
  const std::u16string t = Label();
  const int len = static_cast<int>(t.size());
  if (HasSel()) {
    // The selection is held to the current length, because substr throws when its start lies past
    // the end.
    const int b = std::min(SelBeg, len), e = std::min(SelEnd, len);
    const std::u16string cut = t.substr(static_cast<size_t>(b), static_cast<size_t>(e - b));
    Undo->Add(TxtUndo::kDelete, b, cut.c_str(), static_cast<int>(cut.size()), 0);
    Splice(b, e - b, u"");
    // The caret goes to where the cut began, since its old index may lie past the shortened text.
    Caret = b;
    ClrSel();
    return;
  }
  Caret = std::clamp(Caret, 0, len);
  if (Caret >= len) return;
  const zchar one[2] = {t[static_cast<size_t>(Caret)], 0};
  Undo->Add(TxtUndo::kDelete, Caret, one, 1, 0);
  Splice(Caret, 1, u"");
}

void RefTre::PasteTxt() {
  // Replacing a selection leaves two undo records, the deletion and then the insertion, so it
  // takes two undo steps to get the old text back.
  if (HasSel()) DelChr();
  Zwnd* z = Owner && Owner->Wnd ? Owner->Wnd->GetZwnd() : nullptr;
  const zchar* clip = z ? z->GetClipTxt(0) : nullptr;
  const std::u16string text = clip ? clip : u"";
  Caret = std::clamp(Caret, 0, static_cast<int>(Label().size()));
  // An empty paste is still recorded, as an empty insertion that undo and redo skip.
  Undo->Add(TxtUndo::kInsert, Caret, text.c_str(), static_cast<int>(text.size()), 0);
  if (!text.empty()) Splice(Caret, 0, text);
  Caret += static_cast<int>(text.size());
}

void RefTre::CopySel() {
  const std::u16string t = Label();
  if (!HasSel() || t.empty()) return;
  const int b = std::min(SelBeg, static_cast<int>(t.size()));
  const int e = std::min(SelEnd, static_cast<int>(t.size()));
  const std::u16string s = t.substr(static_cast<size_t>(b), static_cast<size_t>(e - b));
  Zwnd* z = Owner && Owner->Wnd ? Owner->Wnd->GetZwnd() : nullptr;
  if (z && !s.empty()) z->SetClipTxt(s.c_str(), -1, 0);
}

void RefTre::InsertChr(zchar c) {
  if (HasSel()) DelChr();
  // The label is read only after DelChr, which may just have shortened it and moved the caret.
  std::u16string t = Label();
  Caret = std::clamp(Caret, 0, static_cast<int>(t.size()));
  // Stays zero for a plain insertion. In overwrite mode it keeps the lost character: typing u over
  // the a of cat gives cut, and undo needs that a to restore cat. At the end of the label there is
  // nothing to overwrite, so the character is inserted.
  zchar replaced = 0;
  const zchar one[2] = {c, 0};
  if (Overwrite && Caret < static_cast<int>(t.size())) {
    replaced = t[static_cast<size_t>(Caret)];
    Splice(Caret, 1, one);
  } else {
    Splice(Caret, 0, one);
  }
  Undo->Add(TxtUndo::kInsert, Caret, one, 1, replaced);
  ++Caret;
}

void RefTre::UndoTxt() {
  // Records without text are passed over.
  while (Undo->Below() && Undo->Below()->Text.empty()) --Undo->Pos;
  // Below is the record undo reverses, At the one redo repeats. Recorded positions fit the label
  // only as it stood at that moment, so records must be walked strictly in order.
  TxtUndoRec* r = Undo->Below();
  if (!r) return;
  const int pos = static_cast<int>(r->Pos);
  const int n = static_cast<int>(r->Text.size());
  // A deletion is undone by inserting its text again, which is left selected with the caret at its
  // end.
  if (r->Kind == TxtUndo::kDelete) {
    Splice(pos, 0, r->Text);
    SelBeg = pos;
    SelEnd = pos + n;
    Caret = pos + n;
  } else {
    // An insertion is undone by swapping its n characters for whatever they overwrote, which may
    // be nothing.
    Splice(pos, n, r->Replaced);
    Caret = pos;
    ClrSel();
  }
  // The record stays on the stack and only the position moves, so RedoTxt can find it again.
  --Undo->Pos;
}

void RefTre::RedoTxt() {
  while (Undo->At() && Undo->At()->Text.empty()) ++Undo->Pos;
  TxtUndoRec* r = Undo->At();
  if (!r) return;
  ++Undo->Pos;
  const int pos = static_cast<int>(r->Pos);
  if (r->Kind == TxtUndo::kDelete) {
    Splice(pos, static_cast<int>(r->Text.size()), u"");
    Caret = pos;
  } else {
    // Mirrors the undo step: the characters once overwritten are taken out and the typed or pasted
    // text is put back.
    Splice(pos, static_cast<int>(r->Replaced.size()), r->Text);
    Caret = pos + static_cast<int>(r->Text.size());
  }
  ClrSel();
}

// ---- Caret motions ----------------------------------------------------------------------

size_t RefTre::LineOf(const std::vector<RefLine>& lines, int pos) {
  size_t at = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].start <= pos) at = i;
  }
  return at;
}

// Works on wrapped lines rather than the raw label, except for the word moves and the word
// deletion, which look only at the text.
void RefTre::MoveCaret(int code, int right) {
  const std::u16string t = Label();
  const int len = static_cast<int>(t.size());
  Caret = std::clamp(Caret, 0, len);
  TreeDc m;
  DevCon* dc = m.get();
  const std::vector<RefLine> lines = CaretLines(dc, right);
  const size_t li = LineOf(lines, Caret);
  switch (code) {
    case kLineStart: Caret = lines[li].start; break;
    case kLineEnd: Caret = lines[li].end; break;
    case kLineUp:
    case kLineDown: {
      // Holds the pixel column from which a run of Up and Down keys started, so passing a short
      // line does not lose it. One is added because zero means unset; EdtKey resets it on other
      // keys.
      if (!StickyX) StickyX = Width(dc, t, lines[li].start, Caret) + 1;
      if (code == kLineUp && li == 0) break;
      if (code == kLineDown && li + 1 >= lines.size()) break;
      const RefLine& to = lines[code == kLineUp ? li - 1 : li + 1];
      int at = to.end;
      // Finds the first character whose right edge passes the column; a shorter line leaves the
      // caret at its end. With characters 10 pixels wide and StickyX 21, the edges give 11, 21 and
      // 31, so the caret lands before the third.
      for (int i = to.start; i < to.end; ++i) {
        if (Width(dc, t, to.start, i + 1) + 1 > StickyX) {
          at = i;
          break;
        }
      }
      Caret = at;
      break;
    }
    case kWordLeft: {
      if (Caret == 0) break;
      int c = Caret - 1;
      // A delimiter not followed by a blank is a stop of its own: in a/b the caret goes from 2 to
      // 1. Otherwise blanks and delimiters are skipped first, then the word, so in one two it goes
      // from 4 to 0.
      const bool delimStop = IsDelim(t[static_cast<size_t>(c)]) && !(c + 1 < len && IsBlank(t[static_cast<size_t>(c + 1)]));
      if (!delimStop) {
        while (c > 0 && (IsBlank(t[static_cast<size_t>(c)]) || IsDelim(t[static_cast<size_t>(c)]))) --c;
        while (c > 0 && !IsBlank(t[static_cast<size_t>(c - 1)]) && !IsDelim(t[static_cast<size_t>(c - 1)])) --c;
      }
      Caret = c;
      break;
    }
    case kWordRight: {
      if (Caret >= len) break;
      const zchar passed = t[static_cast<size_t>(Caret)];
      int c = Caret + 1;
      // The same rule to the right: from 0 in one/two the caret stops at 3, before the slash, and
      // then at 4. In one two it passes the blank as well and goes straight to 4.
      const bool delimStop = IsDelim(passed) && !(c < len && IsBlank(t[static_cast<size_t>(c)]));
      if (!delimStop) {
        while (c < len && !IsBlank(t[static_cast<size_t>(c)]) && !IsDelim(t[static_cast<size_t>(c)])) ++c;
        while (c < len && IsBlank(t[static_cast<size_t>(c)])) ++c;
      }
      Caret = c;
      break;
    }
    case kDelWord: {
      // Only blanks end the word here, unlike in the word moves: at the start of a/b cd the whole
      // of a/b and its blank go. The caret stays put while the text closes up to it.
      int e = Caret;
      while (e < len && !IsBlank(t[static_cast<size_t>(e)])) ++e;
      while (e < len && IsBlank(t[static_cast<size_t>(e)])) ++e;
      if (e > Caret) {
        const std::u16string cut = t.substr(static_cast<size_t>(Caret), static_cast<size_t>(e - Caret));
        Undo->Add(TxtUndo::kDelete, Caret, cut.c_str(), static_cast<int>(cut.size()), 0);
        Splice(Caret, e - Caret, u"");
      }
      if (Owner) Base::Invalidate(Owner);
      break;
    }
    default:
      Caret = 0;
      break;
  }
}

std::vector<RefLine> RefTre::CaretLines(DevCon* dc, int right) {
  if (dc) dc->SelFnt(LabelFont(dc, 0));
  std::vector<RefLine> lines = Wrap(dc, right);
  // Wrap returns no lines when the first word is too wide. One line over the whole label takes
  // their place, so that callers can index the result.
  if (lines.empty()) lines.push_back({0, static_cast<int>(Label().size()), 0});
  return lines;
}

int RefTre::PosAt(int x, int y, int right) {
  const std::u16string t = Label();
  TreeDc m;
  DevCon* dc = m.get();
  if (dc) dc->SelFnt(LabelFont(dc, 0));
  std::vector<RefLine> lines = Wrap(dc, right);
  if (lines.empty()) return 0;
  const int band = LineH > 0 ? (y - Y) / LineH : 0;
  const RefLine& l = lines[static_cast<size_t>(std::clamp(band, 0, static_cast<int>(lines.size()) - 1))];
  const int x0 = TextStart() + 2;
  for (int i = l.start; i < l.end; ++i) {
    // The caret goes before the character under x, whichever half of it was hit.
    if (x0 + Width(dc, t, l.start, i + 1) > x) return i;
  }
  return l.end;
}

void RefTre::SetCaretAt(int x, int y, int right) { Caret = PosAt(x, y, right); }

void RefTre::SelectWordAt(int x, int y, int right) {
  const std::u16string t = Label();
  const int len = static_cast<int>(t.size());
  auto stop = [&](int i) { return IsBlank(t[static_cast<size_t>(i)]) || IsDelim(t[static_cast<size_t>(i)]); };
  // A hit in a gap steps back over the blanks, so the word to the left of the gap is taken.
  int c = std::min(PosAt(x, y, right), len);
  while (c > 0 && IsBlank(t[static_cast<size_t>(c - 1)])) --c;
  int b = c;
  while (b > 0 && !stop(b - 1)) --b;
  int e = c;
  while (e < len && !stop(e)) ++e;
  Caret = b;
  SelBeg = b;
  SelEnd = e;
  // Between two delimiters, as in the middle of a//b, there is no word; only the caret is placed.
  if (SelEnd <= SelBeg) ClrSel();
}

// Returns 1 with the caret bar while editing, else 0 with the rectangle of the whole node.
int RefTre::GetCaretRect(int* x, int* y, int* w, int* h, int right) {
  if (!Edt) {
    *x = X;
    *y = Y;
    *w = W;
    *h = H;
    return 0;
  }
  const std::u16string t = Label();
  const int len = static_cast<int>(t.size());
  Caret = std::clamp(Caret, 0, len);
  TreeDc m;
  DevCon* dc = m.get();
  const std::vector<RefLine> lines = CaretLines(dc, right);
  const size_t li = LineOf(lines, Caret);
  *x = TextStart() + Width(dc, t, lines[li].start, Caret) + 2;
  *y = Y + static_cast<int>(li) * LineH;
  *w = 2;
  // The overwrite caret is as wide as the character it would replace plus one pixel, or 5 pixels
  // at the end of the text.
  if (Overwrite) {
    *w = 5;
    if (Caret < len) {
      const int cw = Width(dc, t, Caret, Caret + 1) + 1;
      if (cw > 2) *w = cw;
    }
  }
  *h = LineH;
  return 1;
}

// ---- Keys ---------------------------------------------------------------------------------

int RefTre::EdtKey(int key, int kind, int shift, int ctrl, int alt, int right) {
  const bool none = !shift && !ctrl && !alt;
  const bool vertical = kind == kKeyDown && (key == kVkUp || key == kVkDown);
  if (!vertical) StickyX = 0;
  // F2 both starts and ends editing, while Enter only ends it. Either way of ending keeps the text
  // as typed.
  if (none && ((kind == kKeyChar && key == kChEnter && Edt) || (kind == kKeyDown && key == kVkF2))) {
    const int starting = !Edt;
    // Taken before any edit, since Escape restores the label from this copy.
    if (starting) SavedTxt = Label();
    SetEdt(starting);
    return 1;
  }
  if (!Edt) return 0;
  // Modifier keys pressed alone are handed back as unhandled, although editing is on.
  if (kind == kKeyDown && key >= kVkShift && key <= kVkAlt) return 0;

  const std::u16string t = Label();
  const int len = static_cast<int>(t.size());
  Caret = std::clamp(Caret, 0, len);
  const int old = Caret;
  const bool onlyCtrl = ctrl && !shift && !alt;
  const bool onlyShift = shift && !ctrl && !alt;
  bool move = false;  // a caret move that can grow the selection

  if (kind == kKeyChar) {
    if (key == kChBack && none) {
      if (Caret > 0) {
        // Stepping left first makes DelChr remove the character before the caret. With a
        // selection, DelChr sets the caret itself.
        --Caret;
        DelChr();
      }
      return 1;
    }
    if (key == kChEsc && none) {
      SetLabel(SavedTxt);
      SetEdt(0);
      SavedTxt.clear();
      return 1;
    }
    // Ctrl and Alt together count as plain typing, because Windows reports AltGr that way.
    const bool plain = (!ctrl && !alt) || (ctrl && alt);
    // Backspace, Enter and Escape get this far when a modifier is held, and must not enter the
    // label as characters.
    if (plain && key != 3 && key != kChBack && key != 9 && key != kChEnter && key != kChEsc &&
        !(shift && key == u' ')) {
      InsertChr(static_cast<zchar>(key));
    }
    return 1;
  }
  // Windows sends Alt+Backspace as a system key, so it is tested before the line that swallows the
  // remaining message kinds.
  if (kind == kKeySysDown && key == kVkBack && alt && !shift && !ctrl) {
    UndoTxt();
    return 1;
  }
  if (kind != kKeyDown) return 1;
  switch (key) {
    case kVkEnd:
      // Without Ctrl the caret goes to the end of the wrapped line, with Ctrl to the end of the
      // label. Home works the same way.
      if (!ctrl && !alt) MoveCaret(kLineEnd, right);
      else if (onlyCtrl || (ctrl && shift && !alt)) Caret = len;
      move = true;
      break;
    case kVkHome:
      if (!ctrl && !alt) MoveCaret(kLineStart, right);
      else if (onlyCtrl || (ctrl && shift && !alt)) Caret = 0;
      move = true;
      break;
    case kVkLeft:
      if (none) {
        // With the caret at the selection's end, Left jumps to its start instead of moving one
        // character. Right does the reverse.
        if (HasSel() && Caret == SelEnd) Caret = SelBeg;
        else if (Caret > 0) --Caret;
        ClrSel();
      } else if (onlyCtrl) {
        MoveCaret(kWordLeft, right);
        ClrSel();
      } else if (onlyShift) {
        if (Caret > 0) --Caret;
        move = true;
      } else if (shift && ctrl && !alt) {
        MoveCaret(kWordLeft, right);
        move = true;
      }
      break;
    case kVkRight:
      if (none) {
        if (HasSel() && Caret == SelBeg) Caret = SelEnd;
        else if (Caret < len) ++Caret;
        ClrSel();
      } else if (onlyCtrl) {
        MoveCaret(kWordRight, right);
        ClrSel();
      } else if (onlyShift) {
        if (Caret < len) ++Caret;
        move = true;
      } else if (shift && ctrl && !alt) {
        MoveCaret(kWordRight, right);
        move = true;
      }
      break;
    case kVkUp:
      if ((none || onlyShift) && Caret <= len) MoveCaret(kLineUp, right);
      move = true;
      break;
    case kVkDown:
      if ((none || onlyShift) && Caret < len) MoveCaret(kLineDown, right);
      move = true;
      break;
    case kVkInsert:
      if (none) Overwrite = !Overwrite;
      else if (onlyCtrl) CopySel();
      else if (onlyShift) PasteTxt();
      break;
    case kVkDelete:
      if (none) {
        DelChr();
      } else if (onlyCtrl) {
        MoveCaret(kDelWord, right);
        // The word deletion works from the caret and shifts the text, so the old selection indexes
        // no longer fit.
        ClrSel();
      } else if (onlyShift && HasSel()) {
        // The copy comes first because DelChr clears the selection.
        CopySel();
        DelChr();
      }
      break;
    case kVkC:
      if (onlyCtrl && Caret < len) CopySel();
      break;
    case kVkV:
      if (onlyCtrl && Caret < len) PasteTxt();
      break;
    case kVkY:
      if (onlyCtrl && Caret < len) RedoTxt();
      break;
    default:
      break;
  }
  // Only motions that set move and really changed the caret touch the selection here; plain Left
  // and Right have already cleared it.
  if (move && Caret != old) {
    if (!shift) {
      ClrSel();
    } else if (!HasSel()) {
      SelBeg = std::min(old, Caret);
      SelEnd = std::max(old, Caret);
    } else {
      // The end that stood at the old caret follows it, and the other stays as the anchor. Moving
      // from 5 to 2 with 3 to 5 selected gives 3 and 2, which are swapped to 2 and 3.
      if (SelBeg == old) SelBeg = Caret;
      else SelEnd = Caret;
      if (SelBeg > SelEnd) std::swap(SelBeg, SelEnd);
      if (SelBeg == SelEnd) ClrSel();
    }
  }
  return 1;
}
