// Design-mode keys of groups: the user-action mark, the keyboard undo and redo, the keys
// offered to the children, deleting at the caret, and typing new content.
#include <algorithm>
#include <string>

#include "zfrn/elements/Evento.h"
#include "zfrn/elements/Flow.h"
#include "zfrn/elements/text/Texto.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "win/MnjWin.h"

namespace {

// Turns a key event into edits and caret moves of a group whose children are texts, tabs, blanks,
// line breaks and nested groups. A key is tried in a fixed order: the caret crosses a child
// border, the group's commands and its own selection run, the children get the key, and what they
// leave undone deletes, scrolls or inserts here. Insertion checks the limits first, then extends
// the text at the caret or splits it and adds a child. The stages share the caret, Anchor and the
// event list Evnts.
enum : int { kChrBackspace = 8, kChrTab = 9, kChrEnter = 13, kChrCtrlT = 20, kChrCtrlY = 25,
             kChrSpace = 32, kVkShift = 16, kVkAlt = 18, kVkPgUp = 33, kVkEnd = 35,
             kVkHome = 36, kVkUp = 38, kVkDown = 40, kVkLeft = 37, kVkRight = 39,
             kVkInsert = 45, kVkDelete = 46 };

bool Done(VnEvnt* e) { return e && e->State == kEvntDone; }

// Ctrl and Alt must be both up or both down: the pair is how AltGr reaches Windows programs, so
// its characters still type, while either key alone makes a command. Shift+Space is left out
// because InsKeyElm turns it into a blank element.
bool IsTyping(int code, int kind, int shift, int ctrl, int alt) {
  if (kind != kKeyChar) return false;
  if (code == 3 || code == kChrBackspace || code == kChrTab || code == kChrEnter || code == 27) {
    return false;
  }
  if (code == kChrSpace && shift) return false;
  return (ctrl != 0) == (alt != 0);
}

}  // namespace

int Grupo::HandleKeyDsgn(VnEvntK* key, int design, Base** out) {
  int code, kind, shift, ctrl, alt;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  // Codes 16 to 18 mean modifier keys only outside character events. Pressing one must not start a
  // new user action or reach the caret clean-up at the end.
  const bool modifier = code >= kVkShift && code <= kVkAlt && kind != kKeyChar;
  if ((OwnsLst || EdtRootFlag) && Evnts && !modifier) Evnts->NewAction = 1;
  const bool chr = kind == kKeyChar, down = kind == kKeyDown;

  // Keys that delete backwards or forwards cross into the neighbour first.
  int ci = 0;
  BaseE* cc = Base::AsE(GetCaretChild(this, &ci));
  const int n = static_cast<int>(GetChildCnt());
  if (cc && cc->GetElmType() != kKindGroup) {
    const bool back = (chr && code == kChrBackspace) || (down && (code == kVkLeft || code == kVkUp));
    const bool fwd = (chr && code == kChrCtrlT && ctrl) ||
                     (down && (code == kVkDelete || code == kVkRight || code == kVkDown));
    // With the caret at the start of child 3, Backspace, Left or Up first puts it at the end of
    // child 2, so the steps below act on the child the key is aimed at. Position 0 is the start
    // and -1 the end.
    if (back && ci > 0 && cc->GetCaretPos(0) == 0) {
      cc->SetCaretState(0);
      if (BaseE* p = Base::AsE(GetChildAt(static_cast<size_t>(ci - 1)))) p->SetCaretPos(-1);
    } else if (fwd && ci + 1 < n && cc->GetCaretPos(0) == -1) {
      cc->SetCaretState(0);
      if (BaseE* nx = Base::AsE(GetChildAt(static_cast<size_t>(ci + 1)))) nx->SetCaretPos(0);
    }
  }

  // The group's own commands.
  int handled = 0;
  // Only a selection across this group's children is this group's; one inside a child is
  // the child's own.
  const bool sel = Anchor >= 0;
  const bool altBack = code == kChrBackspace && alt &&
                       ((kind == kKeySysDown && !shift && !ctrl) || (chr && !ctrl));
  const bool ctrlIns = down && code == kVkInsert && ctrl && !shift;
  const bool shiftIns = down && code == kVkInsert && shift && !ctrl;
  if (altBack) {
    UndoEdt();
    BaseE::ClrSel(this);
    handled = 1;
  } else if (chr && code == kChrCtrlY && ctrl && !shift && !alt) {
    RedoEdt();
    handled = 1;
  } else if (ctrlIns) {
    handled = CopySel();
  } else if (shiftIns) {
    DelSel(0);
    handled = PasteClip();
  } else if (down && code == kVkDelete && (shift != ctrl) && sel) {
    CopySel();
    DelSel(0);
    handled = 1;
  }

  // A selection goes before the keys that delete or replace it.
  if (!handled && sel && !alt) {
    const bool cut = (chr && code == kChrBackspace && !shift && !ctrl) ||
                     (down && code == kVkDelete) || (chr && code == kChrCtrlT && ctrl);
    if (cut) {
      DelSel(0);
      handled = 1;
    }
  }
  if (!handled) {
    const bool typing = IsTyping(code, kind, shift, ctrl, alt);
    const bool replaces = typing || (chr && code == kChrTab && !ctrl) ||
                          (chr && code == kChrEnter && !ctrl && !alt) ||
                          (chr && code == kChrSpace && shift);
    // Unlike the cutting keys above, these leave handled at 0, so the key goes on and its content
    // lands where the selection was. Alt is not ruled out here, so AltGr characters replace a
    // selection too.
    if (replaces && Anchor >= 0) DelSel(0);
    const bool move = down && ((code >= kVkPgUp && code <= kVkRight) || (code == kVkDown && !alt));
    if (move) handled = MoveCaret(code, kind, shift, ctrl, alt);
  }

  for (size_t i = 0; !handled && i < GetChildCnt() && !Done(key); ++i) {
    if (Base* c = GetChildAt(i)) c->HandleKey(key, design, out);
  }
  if (Done(key)) handled = 1;

  if (!handled) {
    cc = Base::AsE(GetCaretChild(this, &ci));
    const bool focused = OwnFocus || GetFocus() != 0 || EdtRootFlag;
    if (chr && code == kChrBackspace && !alt) {
      if (cc && cc->GetCaretPos(0) != 0) {
        // Removes the whole caret child. The next child then stands at index ci and takes the
        // caret at its start; if there is none, the new last child takes it at its end.
        DelChild(Evnts, ci);
        SetCaretState(0);
        if (BaseE* now = Base::AsE(GetChildAt(static_cast<size_t>(ci)))) now->SetCaretPos(0);
        else if (BaseE* last = Base::AsE(GetChildAt(GetChildCnt() ? GetChildCnt() - 1 : 0))) last->SetCaretPos(-1);
        Layout(nullptr);
        Invalidate(this);
        handled = 1;
      }
    } else if (chr && code == kChrCtrlT && ctrl && GetChildCnt() == 0) {
      handled = DelAtCaret();
    } else if (down && code == kVkDelete) {
      if (cc) handled = DelAtCaret();
    } else if (down && ctrl && (code == kVkHome || code == kVkEnd) && focused) {
      // Scrolled in steps until the position settles.
      for (int i = 0; i < 999 && Scroll(1, 5, code == kVkHome ? 0 : 999999); ++i) {}
      Invalidate(this);
      handled = 1;
    } else if (down && ctrl && code >= kVkLeft && code <= kVkDown && focused) {
      const bool vertical = code == kVkUp || code == kVkDown;
      const bool forward = code == kVkRight || code == kVkDown;
      if (Scroll(vertical ? 1 : 0, forward ? 1 : 0, 0)) Invalidate(this);
      handled = 1;
    } else if (down && code == kVkInsert) {
      if (Wnd) Wnd->SetOverwrite(!Wnd->IsOverwrite());
      if (cc) cc->ShowCaret(0);
      handled = 1;
    } else if (kind != kKeyUp && kind != kKeySysUp) {
      if (InsKeyElm(code, kind, shift, ctrl, alt)) {
        if (out && design) *out = this;
        handled = 1;
      }
    }
  }

  if (!modifier) {
    Cleanup();
    if (handled) FixCaret();
    // Only a press of Up or Down keeps CaretXMem, so it lasts through a run of vertical moves;
    // every other non-modifier key resets it to -1.
    if (!(down && (code == kVkUp || code == kVkDown))) CaretXMem = -1;
    ResetTypeStyle();
  }
  if (handled) MarkDone(key);
  return handled;
}

int GrupoEdit::InsKeyElm(int key, int kind, int shift, int ctrl, int alt) {
  if (kind != kKeyChar) return 0;
  const bool typing = IsTyping(key, kind, shift, ctrl, alt);
  const bool tab = key == kChrTab && !shift && !ctrl && !alt;
  const bool blank = key == kChrSpace && shift && !ctrl && !alt;
  const bool enter = key == kChrEnter && !ctrl && !alt;
  if (!typing && !tab && !blank && !enter) return 0;

  int ci = 0;
  BaseE* cc = Base::AsE(GetCaretChild(this, &ci));
  // The limits are tested before the overwrite deletion, so a refused key removes nothing;
  // LimitAllows therefore allows for overwrite mode itself. Shift+Space fits none of its three
  // flags and is refused without a beep while limits are on.
  if (Limits.On && !LimitAllows(typing, tab, enter, cc, ci)) return 0;
  // In overwrite mode one position after the caret goes first.
  if (cc && Wnd && Wnd->IsOverwrite()) {
    // In a child of length 5, position 2 deletes the character at index 2; at position 5 nothing
    // follows, so the first position of the next child goes instead.
    const int pos = cc->GetCaretPos(1);
    if (pos < cc->GetLen()) {
      cc->DelTxt(1, pos, 1);
    } else if (BaseE* nx = Base::AsE(GetChildAt(static_cast<size_t>(ci + 1)))) {
      nx->DelTxt(1, 0, 1);
    }
    cc = Base::AsE(GetCaretChild(this, &ci));
  }
  if (cc && cc->GetCaretPos(1) == 0 && ci > 0) {
    BaseE* prev = Base::AsE(GetChildAt(static_cast<size_t>(ci - 1)));
    if (prev && prev->GetElmType() != kKindGroup) {
      cc->SetCaretState(0);
      prev->SetCaretPos(-1);
      cc = prev;
      --ci;
    }
  }

  // Typed characters go into the text that holds the caret, at the caret.
  if (typing) {
    if (Texto* t = Base::As<Texto>(cc)) {
      const int pos = std::clamp(t->GetCaretPos(1), 0, t->GetLen());
      int index = 0;
      // The event group is obtained before the character goes in: when Evnts exists but yields no
      // group, the insertion is given up rather than made without a record.
      EvntGrp* eg = NvoEvntGrp(Evnts, &index, t);
      if (!eg && Evnts) return 0;
      const zchar ch[2] = {static_cast<zchar>(key), 0};
      int start = 0;
      ElemTxt* target = nullptr;
      // Finds the run that covers pos, with start as the length of the runs before it. For runs of
      // 3 and 4 characters, position 5 gives the second run at offset 2, while position 3 stays at
      // the end of the first, so a character typed on a run border takes the style on its left.
      for (int i = 0; i < t->RunCnt(); ++i) {
        const int len = t->Run(i)->Len();
        target = t->Run(i);
        if (pos <= start + len) break;
        start += len;
      }
      if (target) {
        std::u16string s = target->GetTxt() ? target->GetTxt() : u"";
        s.insert(static_cast<size_t>(pos - start), 1, static_cast<zchar>(key));
        target->SetTxt(s.c_str(), -1);
        target->Measure(nullptr);
      } else {
        t->InsStyledTxt(-1, ch, nullptr, nullptr, -1, -1, -1, -1, nullptr, nullptr);
      }
      if (eg) {
        // The event holds the typed character in a run styled like the one it went into.
        ElemTxt typed(t);
        if (target) typed.CopyAtts(target);
        typed.SetTxt(ch, -1);
        eg->NvoEvnt(0, index, pos, index, pos, &typed, 0, -1);
      }
      Layout(nullptr);
      SetCaretState(0);
      t->SetCaretPos(pos + 1);
      Invalidate(this);
      return 1;
    }
  }

  int pos = cc ? cc->GetCaretPos(1) : 0;
  if (cc) cc->SplitAtCaret(ci, shift);
  cc = Base::AsE(GetCaretChild(this, &ci));
  if (cc) pos = cc->GetCaretPos(1);
  // The new child goes in front of the caret child if the caret is at its start, else behind it:
  // with ci 2, position 0 gives index 2 and position 4 gives index 3.
  const int insIdx = !cc ? 0 : pos == 0 ? ci : ci + 1;
  int index = 0;
  EvntGrp* eg = NvoEvntGrp(Evnts, &index, cc);
  if (!eg && Evnts) return 0;
  BaseE* made = nullptr;
  const size_t at = static_cast<size_t>(insIdx);
  if (typing) {
    // The style: none under the uniform font; else the one chosen for the next text, or
    // while nothing is chosen that of the text before.
    std::u16string face, clr, bclr;
    int size = -1, bold = -1, underline = -1, italic = -1, j = 0;
    if (GetGrpUnfont(this) == 0) {
      Texto* styleFrom = insIdx > 0 ? Base::As<Texto>(GetChildAt(at - 1)) : nullptr;
      if (!Typing.Unset()) {
        face = Typing.hasFace ? Typing.face : u"";
        size = Typing.size;
        bold = Typing.bold;
        underline = Typing.underline;
        italic = Typing.italic;
        j = std::max(Typing.j, 0);
        if (Typing.hasClr) clr = Typing.clr;
        if (Typing.hasBclr) bclr = Typing.bclr;
      } else if (styleFrom && styleFrom->RunCnt() > 0) {
        styleFrom->Run(styleFrom->RunCnt() - 1)->GetStyle(&face, &size, &bold, &underline,
                                                            &italic, &clr, &bclr);
      }
    }
    auto opt = [](const std::u16string& s) { return s.empty() ? nullptr : s.c_str(); };
    made = NvoTextoAt(insIdx, static_cast<zchar>(key), opt(face), size, bold, underline, italic,
                      j, opt(clr), opt(bclr));
    // The chosen style serves one new text; characters typed after it take their style from the
    // run they join.
    ResetTypeStyle();
  } else if (tab) {
    made = Base::AsE(NvoTab(insIdx, 1));
  } else if (blank) {
    made = Base::AsE(InsChild(at, NvoBlanco(Evnts, Wnd, this, 1)));
  } else {
    made = Base::AsE(InsChild(at, NvoCR_LF(Evnts, Wnd, this)));
  }
  if (!made) return 0;
  if (eg) eg->NvoEvnt(0, index, pos, insIdx, 0, made, 0, -1);
  Layout(nullptr);
  SetCaretState(0);
  made->SetCaretPos(-1);
  Invalidate(this);
  return 1;
}

// A limit refuses once its count is reached, not passed: with MaxChars 10, a key is refused when
// the group already holds 10 characters. These refusals beep.
bool GrupoEdit::LimitAllows(bool typing, bool tab, bool enter, BaseE* cc, int ci) {
  if (!typing && !tab && !enter) return false;
  const std::u16string text = GetTxt();
  auto refuse = [] {
    if (MnjWin* win = Frn().win) win->PlayBeep(0);
    return false;
  };
  if (Limits.MaxChars > 0 && static_cast<int>(text.size()) >= Limits.MaxChars) return refuse();
  if (enter) {
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), u'\r'));
    if (Limits.MaxLines > 0 && lines >= Limits.MaxLines) return refuse();
    return true;
  }
  if (Limits.MaxLineLen <= 0) return true;
  // The characters of the caret's line: the children between the line breaks around it.
  int lo = ci, hi = ci;
  const int n = static_cast<int>(GetChildCnt());
  while (lo > 0 && GetChildAt(static_cast<size_t>(lo - 1))->GetElmType() != kKindCrLf) --lo;
  while (hi + 1 < n && GetChildAt(static_cast<size_t>(hi + 1))->GetElmType() != kKindCrLf) ++hi;
  int len = 0, before = 0;
  for (int i = lo; i <= hi && cc; ++i) {
    Base* c = GetChildAt(static_cast<size_t>(i));
    if (c->GetElmType() == kKindCrLf) continue;
    const int l = c->GetElmType() == kKindTab ? 3 : Base::AsE(c) ? Base::AsE(c)->GetLen() : 0;
    if (i < ci) before += l;
    else if (i == ci) before += std::max(cc->GetCaretPos(1), 0);
    len += l;
  }
  if (len < Limits.MaxLineLen) return true;
  // Overwriting replaces a character, so a full line still takes one while the caret stands before
  // the limit: with MaxLineLen 10, 9 characters before the caret pass and 10 do not.
  if (Wnd && Wnd->IsOverwrite() && before < Limits.MaxLineLen) return true;
  return refuse();
}

// Deletes a whole child, not a character, and returns 1 even when there was nothing to delete. An
// empty group is instead handed to its parent group through NvoEvntElm, unless that parent is the
// edit root.
int GrupoEdit::DelAtCaret() {
  if (GetChildCnt() == 0) {
    GrupoEdit* p = PlainGrp(Parent);
    if (p && !p->EdtRootFlag) {
      p->NvoEvntElm(this, 0, 0, 0, -1);
      SetCols(0);
    }
    return 1;
  }
  int ci = 0;
  BaseE* cc = Base::AsE(GetCaretChild(this, &ci));
  if (!cc) return 1;
  // A caret at the start of child 2 deletes child 2; anywhere else in it, child 3 goes.
  int idx = cc->GetCaretPos(1) == 0 ? ci : ci + 1;
  if (idx >= static_cast<int>(GetChildCnt())) return 1;
  DelChild(Evnts, idx);
  SetCaretState(0);
  if (idx > 0) {
    if (BaseE* prev = Base::AsE(GetChildAt(static_cast<size_t>(idx - 1)))) prev->SetCaretPos(-1);
  } else if (BaseE* now = Base::AsE(GetChildAt(0))) {
    now->SetCaretPos(0);
  }
  Layout(nullptr);
  Invalidate(this);
  // With no child left to hold the caret, the group takes it itself.
  if (GetChildCnt() == 0) SetCaretState(1);
  return 1;
}

// The border between two children has two caret spots, the end of the left one and the start of
// the right one; for the kinds listed, the caret settles on one of them. Between two children of
// kind 4, the end of the first moves on to the start of the second, which stays put, so repeated
// calls do not swing back and forth.
void GrupoEdit::FixCaret() {
  int ci = 0;
  BaseE* c = Base::AsE(GetCaretChild(this, &ci));
  if (!c) return;
  auto kindAt = [&](int i) {
    // Where there is no child the kind is -1, which matches no rule, so the caret stays inside the
    // group.
    Base* e = i >= 0 ? GetChildAt(static_cast<size_t>(i)) : nullptr;
    return e ? e->GetElmType() : -1;
  };
  // Kinds 1 and 2 keep their rules below though no element answers them.
  const int P = kindAt(ci - 1), C = c->GetElmType(), N = kindAt(ci + 1);
  const int at = c->GetCaretPos(0);
  if (at == 0) {
    const bool move = (P == 4 && C != 0 && C != 4) || (P == 2 && C != 0 && C != 2 && C != 4) ||
                      (P == 1 && C > 2 && C != 4) ||
                      (P == 18 && C != 0 && C != 1 && C != 2 && C != 4 && C != 18);
    if (move) {
      c->SetCaretState(0);
      if (BaseE* p = Base::AsE(GetChildAt(static_cast<size_t>(ci - 1)))) p->SetCaretPos(-1);
    }
  } else if (at == -1) {
    const bool move = (N == 4 && C != 0) || (N == 2 && C != 0 && C != 4) ||
                      (N == 1 && C != 0 && C != 2 && C != 4) ||
                      (N == 18 && C != 0 && C != 1 && C != 2 && C != 4);
    if (move) {
      c->SetCaretState(0);
      if (BaseE* nx = Base::AsE(GetChildAt(static_cast<size_t>(ci + 1)))) nx->SetCaretPos(0);
    }
  }
}
