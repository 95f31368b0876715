// The clipboard and insertion commands of groups in the visual editor: the element-list
// copy of a selection, copy in two forms, paste of either form at the design caret, the
// text limits of a control's entry group, new elements by name and the j flag of a font.
//
// Sections:
//   Copy
//   Paste
//   Limits
//   Insertion
//   Container edit commands
#include <algorithm>
#include <cstring>
#include <string>

#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "zfrn/elements/Evento.h"
#include "zfrn/elements/Flow.h"
#include "zfrn/elements/Line.h"
#include "zfrn/elements/text/Texto.h"
#include "zfrn/elements/tree/TreeV2.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/Elmn.h"
#include "zfrn/xml/TxtBuf.h"

namespace {

// Group levels a paste may open below the caret.
constexpr int kMaxPasteNesting = 64;

Zwnd* ClipWnd(Base* g) { return g->Wnd ? g->Wnd->GetZwnd() : nullptr; }

void Beep() {
  if (MnjWin* win = Frn().win) win->PlayBeep(0);
}

int IsOverwrite(Base* g) { return g->Wnd && g->Wnd->IsOverwrite(); }

// Where an insertion at the caret of g goes: the caret child c (its index, or the child
// count when none holds it) and its raw caret position b; a caret at the start of a child
// after the first moves to the end of the one before. *after: the place is after c.
struct CaretPlace {
  BaseE* c = nullptr;
  int index = 0;
  int pos = 0;
  bool after = false;
  int Place() const { return after ? index + 1 : index; }
};

// May move the caret to find the place. With no caret child the place is index 0. A caret at the
// start of child 3 moves to the end of child 2, and if that end is raw position 4, the result is
// index 2, pos 4, Place() 3. passedUp means an inner group holding the caret handed the item up,
// so the place is after that group whatever its position.
CaretPlace PlaceAtCaret(GrupoEdit* g, bool passedUp) {
  CaretPlace p;
  p.c = Base::AsE(Base::GetCaretChild(g, &p.index));
  if (!p.c) {
    p.index = 0;
    return p;
  }
  p.pos = p.c->GetCaretPos(1);
  if (p.pos != 0 || passedUp) {
    p.after = true;
  } else if (p.index > 0) {
    p.c->SetCaretState(0);
    if (BaseE* prev = Base::AsE(g->GetChildAt(static_cast<size_t>(p.index - 1)))) {
      prev->SetCaretPos(-1);
      p.c = prev;
      --p.index;
      p.pos = prev->GetCaretPos(1);
      p.after = p.pos != 0;
    }
  }
  return p;
}

// The group that takes what is pasted or inserted at the caret: down through caret children
// that are plain groups; null when the caret is not below g.
GrupoEdit* CaretTarget(GrupoEdit* g) {
  for (int depth = 0; g && depth < kMaxElmDepth; ++depth) {
    int ci;
    Base* c = Base::GetCaretChild(g, &ci);
    // A group without a caret child counts only when it shows the caret itself, as an empty one
    // does.
    if (!c) return g->CaretState ? g : nullptr;
    GrupoEdit* inner = PlainGrp(c);
    if (!inner) return g;
    g = inner;
  }
  return nullptr;
}

}  // namespace

// ============================================================================
// Copy
// ============================================================================

int GrupoEdit::CopyXml(Elm* list, int selOnly) {
  if (!list) return 1;
  int ci = -1;
  // Only a plain group narrows the copy to a selection; other container kinds are copied whole.
  Base* cc = GetElmType() == kKindGroup ? GetCaretChild(this, &ci) : nullptr;
  const int n = static_cast<int>(GetChildCnt());
  if (selOnly && cc) {
    // The selection lies in this group; an anchor of -1 is the caret child alone.
    const int a = Anchor >= 0 ? Anchor : ci;
    if (a >= n) return 1;
    for (int i = std::min(a, ci); i <= std::max(a, ci); ++i) {
      if (BaseE* e = Base::AsE(GetChildAt(static_cast<size_t>(i)))) e->CopyXml(list, 1);
    }
    return 1;
  }
  // A whole group is written as its own element, then its children, then a closing entry.
  // PasteClip counts these entries to find out how many levels to climb before the next item.
  list->AddElm(new Elmn(GetElmType(), this, list));
  for (int i = 0; i < n; ++i) {
    if (BaseE* e = Base::AsE(GetChildAt(static_cast<size_t>(i)))) e->CopyXml(list, 0);
  }
  list->AddElm(new Elmn(kElmnKindClose, nullptr, list));
  return 1;
}

int GrupoEdit::CopySel() {
  Zwnd* z = ClipWnd(this);
  if (!z) return 1;
  ElmnLst lst;
  // The clipboard gets the selection twice: as the binary element list, which PasteClip tries
  // first, and as plain text, which it uses when the list cannot be read.
  CopyXml(&lst, 1);
  size_t len = 0;
  const unsigned char* bin = lst.WriteBin(&len);
  z->SetClipTxt(bin, static_cast<int>(len), 2);
  TxtBuf buf;
  WriteTxt(&buf, 1);
  const zchar* text = buf.GetTxt();
  if (text && *text) z->SetClipTxt(text, static_cast<int>(buf.TxtChars()), 3);
  else z->SetClipTxt(u"", 0, 5);
  return 1;
}

// ============================================================================
// Paste
// ============================================================================

int GrupoEdit::PasteClip() {
  Zwnd* z = ClipWnd(this);
  ElmnLst lst;
  bool snapshot = false;
  if (const zchar* block = z ? z->GetClipTxt(1) : nullptr) {
    // The window hands over the block its own 32-bit length names; the reader checks every
    // count and length inside it against that.
    int32_t total = 0;
    // Copied out bytewise because the block is addressed as characters and need not be aligned for
    // a 32-bit read.
    std::memcpy(&total, block, sizeof total);
    snapshot = total > 0 && lst.ReadBin(block, static_cast<size_t>(total));
  }
  if (!snapshot) {
    PasteTxt(z ? z->GetClipTxt(0) : nullptr);
    EnforceLimits();
    Invalidate(this);
    return 1;
  }
  int markers = 0;
  int open = 0;  // pasted groups not yet closed: a snapshot from outside may nest without end
  for (size_t i = 0; i < lst.GetChildCnt(); ++i) {
    Elm* item = lst.GetChild(i);
    if (!item) break;
    if (Elmn::KindOf(item) == kElmnKindClose) {
      ++markers;
      open = std::max(open - 1, 0);
      continue;
    }
    if (Elmn::KindOf(item) == kElmnKindGroup && ++open > kMaxPasteNesting) break;
    // markers is the number of groups closed since the last item. For the list group, text, close,
    // text, the pasted group takes the caret, so the first text goes into it. The second text
    // comes with markers 1: the inner group uses that up and declines, and the outer group inserts
    // it behind the inner one.
    int left = markers;
    PasteElm(markers, &left, item);
    markers = 0;
    Cleanup();
  }
  Invalidate(this);
  EnforceLimits();
  ApplyAtts();
  return 1;
}

// Returns 1 when the item is dealt with, including one of a kind that is not pasted, and 0 when
// the group around this one must take it. The innermost caret group is asked first, and a group
// that declines because of a closing entry takes one off *left.
int GrupoEdit::PasteElm(int before, int* left, Elm* item) {
  if (!item || !left) return 1;
  int ci = 0;
  BaseE* c = Base::AsE(GetCaretChild(this, &ci));
  bool passedUp = false;
  if (GrupoEdit* inner = PlainGrp(c)) {
    if (inner->PasteElm(before, left, item)) return 1;
    passedUp = true;
  } else if (!c && !CaretState) {
    return 0;
  }
  if (before != 0 && *left > 0) {
    --*left;
    return 0;
  }
  CaretPlace p = PlaceAtCaret(this, passedUp);
  int index = 0;
  // Fetched before the split and the insertion, while p.index still names the caret child.
  EvntGrp* eg = NvoEvntGrp(Evnts, &index, GetChildAt(static_cast<size_t>(p.index)));
  // A caret inside a text divides it, and the new element goes between the halves: with the caret
  // inside child 2, the first half stays at 2, the element becomes 3 and the second half moves to
  // 4.
  if (p.c) p.c->SplitAtCaret(p.index, 0);
  const int at = p.Place();
  const size_t uat = static_cast<size_t>(at);
  const int kind = Elmn::KindOf(item);
  BaseE* made = nullptr;
  ObjBase* recorded = nullptr;
  switch (kind) {
    case kKindGroup:
      made = Base::AsE(InsChild(uat, new Grupo(Evnts, Wnd, this, 0, 0)));
      break;
    case kKindText: {
      Texto* t = NvoTexto(at);
      recorded = t->AddRun(0, item);
      made = t;
      break;
    }
    case kKindTab: made = Base::AsE(NvoTab(at, 1)); break;
    case kKindBlanco: made = Base::AsE(InsChild(uat, NvoBlanco(Evnts, Wnd, this, 1))); break;
    case kKindCrLf: made = Base::AsE(InsChild(uat, NvoCR_LF(Evnts, Wnd, this))); break;
    case kKindTree: made = Base::AsE(InsChild(uat, NvoTreeV2(Evnts, Wnd, this))); break;
    case kKindVLine: case kKindHLine:
      made = Base::AsE(InsChild(uat, NvoLine(kind == kKindVLine, Evnts, Wnd, this)));
      break;
    case kKindCtl: {
      // Kind 32 is also the watch panel's: only a plug-in host takes a control's copy.
      Grupo* g = Base::As<Grupo>(this);
      Base* ctl = g ? g->NvoCtl(at, item->GetName(), nullptr) : nullptr;
      made = ctl && AsCtlHost(ctl) ? Base::AsE(ctl) : nullptr;
      if (!made) return 1;
      break;
    }
    default:
      return 1;  // other kinds are not pasted
  }
  if (!made) return 1;
  if (kind != kKindText) made->SetAttsFrom(item, 0);
  if (eg) {
    // After a paste at index 2, pos 4, an element that can join child 2 is undone at that same
    // index and position; any other stands as a child of its own, at index 3, position 0. At index
    // 0, pos 0 both are 0.
    int undoIdx = 0, undoPos = 0;
    if (p.c && p.c->GetElmType() == kind && p.c->CanMerge()) {
      undoIdx = p.index;
      undoPos = p.pos;
    } else if (p.index != 0 || p.pos != 0) {
      undoIdx = p.index + 1;
    }
    eg->NvoEvnt(0, p.index, p.pos, undoIdx, undoPos, recorded ? recorded : made, 0, -1);
  }
  made->ApplyAtts();
  Layout(nullptr);
  SetCaretState(0);
  // The caret ends at the end of the new element, which for a group is inside it; this is what
  // steers the next item of a snapshot.
  made->SetCaretPos(-1);
  return 1;
}

void GrupoEdit::PasteTxt(const zchar* text) {
  std::u16string t;
  for (const zchar* s = text; s && *s; ++s) {
    if (*s == u'\t') t += u"   ";
    else t += *s;
  }
  GrupoEdit* g = this;
  if (GetElmType() == kKindGroup) {
    g = CaretTarget(this);
  } else {
    int ci;
    if (GetCaretChild(this, &ci) || !CaretState) g = nullptr;
  }
  if (!g || t.empty()) return;
  const bool atEnd = g->GetElmType() != kKindGroup;
  // Each pass takes one \r, one \n or a run free of both. A \n piece is dropped, so "ab\r\ncd"
  // becomes a text, one line break and a text, and a \n without a \r makes no break.
  for (size_t i = 0; i < t.size();) {
    size_t j = i;
    if (t[i] == u'\r' || t[i] == u'\n') {
      j = i + 1;
    } else {
      while (j < t.size() && t[j] != u'\r' && t[j] != u'\n') ++j;
    }
    const std::u16string piece = t.substr(i, j - i);
    i = j;
    if (piece == u"\n") continue;
    CaretPlace p;
    if (atEnd) {
      p.index = static_cast<int>(g->GetChildCnt());
    } else {
      p = PlaceAtCaret(g, false);
    }
    int index = 0;
    EvntGrp* eg = g->NvoEvntGrp(g->Evnts, &index, g->GetChildAt(static_cast<size_t>(p.index)));
    if (p.c) p.c->SplitAtCaret(p.index, 0);
    const size_t at = static_cast<size_t>(p.Place());
    BaseE* made = nullptr;
    ObjBase* recorded = nullptr;
    const bool run = piece != u"\r";
    if (run) {
      auto* tx = new Texto(g->Evnts, g->Wnd, g, piece.c_str(), nullptr, -1, -1, -1, -1, 0,
                           nullptr, nullptr);
      g->InsChild(at, tx);
      recorded = tx->Run(0);
      made = tx;
    } else {
      made = Base::AsE(g->InsChild(at, NvoCR_LF(g->Evnts, g->Wnd, g)));
      recorded = made;
    }
    if (eg) {
      int undoIdx = 0, undoPos = 0;
      if (p.c && p.c->GetElmType() == kKindText && run) {
        undoIdx = p.index;
        undoPos = p.pos;
      } else if (p.index != 0 || p.pos != 0) {
        undoIdx = p.index + 1;
      }
      eg->NvoEvnt(0, p.index, p.pos, undoIdx, undoPos, recorded, 0, -1);
    }
    g->Layout(nullptr);
    g->SetCaretState(0);
    made->SetCaretPos(-1);
    g->Cleanup();
  }
}

// ============================================================================
// Limits
// ============================================================================

void GrupoEdit::EnforceLimits() {
  if (!Limits.On) return;
  // The limits are checked on a copy of the text with each line break as one \r, and the group is
  // rewritten only when something was cut, so the caret stays put for text that fits.
  std::u16string t = GetTxt();
  bool cut = false;
  if (Limits.MaxChars > 0 && static_cast<size_t>(Limits.MaxChars) < t.size()) {
    t.resize(static_cast<size_t>(Limits.MaxChars));
    cut = true;
  }
  if (Limits.MaxLines > 0) {
    int lines = 0;
    // With MaxLines 2 and MaxLineLen 3, "abcdef\rgh\rij" first loses "def", then the second break,
    // now at index 6, reaches the line limit and the text ends as "abc\rgh". start may equal the
    // length, so an empty line after a final break is counted too.
    for (size_t start = 0; start <= t.size();) {
      size_t end = t.find(u'\r', start);
      const bool cr = end != std::u16string::npos;
      if (!cr) end = t.size();
      if (Limits.MaxLineLen > 0 && end - start > static_cast<size_t>(Limits.MaxLineLen)) {
        t.erase(start + static_cast<size_t>(Limits.MaxLineLen), end - start - static_cast<size_t>(Limits.MaxLineLen));
        end = start + static_cast<size_t>(Limits.MaxLineLen);
        cut = true;
      }
      ++lines;
      if (!cr) break;
      if (lines >= Limits.MaxLines) {
        t.resize(end);
        cut = true;
        break;
      }
      start = end + 1;
    }
  }
  if (!cut) return;
  SetTxt(t.c_str());
  Layout(nullptr);
  SetCaretState(1);
  SetCaretPos(-1);
  Beep();
}

// ============================================================================
// Insertion
// ============================================================================

Texto* GrupoEdit::NvoTextoAt(int index, zchar ch, const zchar* face, int size, int bold,
                             int underline, int italic, int j, const zchar* clr,
                             const zchar* bclr) {
  const zchar text[2] = {ch, 0};
  auto* t = new Texto(Evnts, Wnd, this, text, face, size, bold, underline, italic,
                      j > 0 ? j : 0, clr, bclr);
  InsChild(index < 0 ? GetChildCnt() : static_cast<size_t>(index), t);
  return t;
}

// Finds the innermost plain group with the caret, removes its selection, then branches on the
// name: 99 puts a blank beside that group in its parent, grp or 1 makes a group, hline, vline, 10
// and 11 make lines, and other names are tried as controls. An insertion is recorded before
// Cleanup runs, as Cleanup may join children and shift the indexes.
void GrupoEdit::InsNewElm(const zchar* name) {
  if (!name) return;
  // The target group and the caret child C (index b) in it.
  GrupoEdit* g = this;
  BaseE* c = nullptr;
  int b = 0;
  for (int depth = 0; depth < kMaxElmDepth; ++depth) {
    const bool plain = g->GetElmType() == kKindGroup;
    if (g->GetChildCnt() == 0) {
      if (!g->CaretState) return;
      break;
    }
    if (!plain) return;
    int ci = 0;
    Base* cc = GetCaretChild(g, &ci);
    if (!cc) return;
    if (GrupoEdit* inner = PlainGrp(cc)) {
      g = inner;
      continue;
    }
    c = Base::AsE(cc);
    b = ci;
    break;
  }
  if (g->Limits.On) return;
  if (g->GetChildCnt() > 0 && g->Anchor >= 0) {
    g->DelSel(0);
    // The deletion can change both the caret child and its index, so both are read again.
    c = Base::AsE(GetCaretChild(g, &b));
    if (!c) b = 0;
  }
  if (g->OwnsLst && g->Evnts) g->Evnts->NewAction = 1;
  // Overwrite mode removes the one character that follows the caret; at the end of c that is the
  // first one of the next child.
  if (c && IsOverwrite(g)) {
    if (c->GetCaretPos(0) == -1) {
      if (BaseE* nx = Base::AsE(g->GetChildAt(static_cast<size_t>(b + 1)))) nx->DelTxt(1, 0, 1);
    } else {
      c->DelTxt(1, c->GetCaretPos(1), 1);
    }
  }
  const bool blank99 = TxtCmp(name, u"99") == 0;
  if (blank99) {
    GrupoEdit* P = PlainGrp(g->Parent);
    if (!P) return;
    int t = 0;
    GetCaretChild(P, &t);
    const bool after = c && b == static_cast<int>(g->GetChildCnt()) - 1 && c->GetCaretPos(0) == -1;
    int at = 0, redoIdx = 0, redoPos = 0, undoIdx = 0, undoPos = 0;
    // With the group at t = 3 and the end of its left neighbour at position 5, the blank goes in
    // at 3. Redo is then 2, 5 and undo 3, 0, or 2, 5 when the neighbour is a blank that can join
    // it.
    if (!after && t > 0) {
      BaseE* prev = Base::AsE(P->GetChildAt(static_cast<size_t>(t - 1)));
      int l = 0;
      if (prev) {
        prev->SetCaretPos(-1);
        l = prev->GetCaretPos(1);
      }
      at = l != 0 ? t : t - 1;
      redoIdx = t - 1;
      redoPos = l;
      if (prev && prev->GetElmType() == kKindBlanco && prev->CanMerge()) {
        undoIdx = t - 1;
        undoPos = l;
      } else if (b != 0 || l != 0) {
        undoIdx = t;
      } else {
        undoIdx = t - 1;
      }
    } else {
      at = after ? t + 1 : t;
      redoIdx = undoIdx = at;
    }
    int index = 0;
    EvntGrp* eg = P->NvoEvntGrp(P->Evnts, &index, g);
    BaseE* blank = Base::AsE(P->InsChild(static_cast<size_t>(at), NvoBlanco(P->Evnts, P->Wnd, P, 1)));
    if (eg) eg->NvoEvnt(0, redoIdx, redoPos, undoIdx, undoPos, blank, 0, 1);
    P->Layout(nullptr);
    P->SetCaretState(0);
    blank->SetCaretPos(-1);
    P->Cleanup();
    Invalidate(P);
    return;
  }
  // The caret place in the target.
  int a = c ? c->GetCaretPos(1) : 0;
  if (c && a == 0 && b > 0) {
    c->SetCaretState(0);
    if (BaseE* prev = Base::AsE(g->GetChildAt(static_cast<size_t>(b - 1)))) {
      c = prev;
      --b;
      c->SetCaretPos(-1);
      a = c->GetCaretPos(1);
    }
  }
  // e is the index the element gets, f the one its undo names. With b 2 and a 4 both are 3; with b
  // 0 and a 0 both are 0.
  const int e = a != 0 ? b + 1 : b;
  const int f = b == 0 && a == 0 ? 0 : b + 1;
  BaseE* made = nullptr;
  // a is captured by reference, so the events carry the position read again after the split, not
  // the one before it. The event group is asked for the caret child, or for the new element when
  // there is none.
  auto record = [&](BaseE* elm, int redoIdx, int undoIdx) {
    int index = 0;
    Base* of = c ? static_cast<Base*>(c) : static_cast<Base*>(elm);
    if (EvntGrp* eg = g->NvoEvntGrp(g->Evnts, &index, of)) {
      eg->NvoEvnt(0, redoIdx, a, undoIdx, 0, elm, 0, -1);
    }
  };
  // The element goes at the caret: a child with the caret inside is split there, as the
  // replay of the insertion splits it.
  if (c && a != 0 && c->SplitAtCaret(b, 0)) a = c->GetCaretPos(1);
  if (TxtCmp(name, u"grp") == 0 || TxtCmp(name, u"1") == 0) {
    auto* ng = new Grupo(g->Evnts, g->Wnd, g, 7, 12);
    g->InsChild(static_cast<size_t>(e), ng);
    ng->SetDim(5, 5, 7, 12);
    ng->AddScrollBars(2, 0);
    record(ng, b, f);
    // A group that became the last child gets a line break behind it, recorded as an event of its
    // own so that undo covers both.
    if (static_cast<size_t>(e) + 1 == g->GetChildCnt()) {
      // Its undo takes out the line break itself, which stands after the group.
      BaseE* br = Base::AsE(g->InsChild(static_cast<size_t>(e) + 1, NvoCR_LF(g->Evnts, g->Wnd, g)));
      record(br, b + 1, e + 1);
    }
    g->Layout(nullptr);
    g->SetCaretState(0);
    ng->SetCaretPos(0);
    g->Cleanup();
    Invalidate(g);
    return;
  }
  if (TxtCmp(name, u"hline") == 0 || TxtCmp(name, u"10") == 0 ||
      TxtCmp(name, u"vline") == 0 || TxtCmp(name, u"11") == 0) {
    const bool vertical = TxtCmp(name, u"vline") == 0 || TxtCmp(name, u"11") == 0;
    made = Base::AsE(g->InsChild(static_cast<size_t>(e), NvoLine(vertical, g->Evnts, g->Wnd, g)));
  } else {
    Grupo* gg = Base::As<Grupo>(g);
    made = gg ? Base::AsE(gg->NvoCtl(e, name, nullptr)) : nullptr;
    if (!made) {
      g->Cleanup();  // the split text joins again
      return;
    }
    made->ApplyAtts();
  }
  record(made, b, f);
  g->Layout(nullptr);
  g->SetCaretState(0);
  // Kind 2 has its own caret place, though no element answers that kind.
  made->SetCaretPos(made->GetElmType() == 2 ? 1 : -1);
  g->Cleanup();
  Invalidate(g);
}

int GrupoEdit::ToggleFntJ() {
  if (!GetCaretState()) return 0;
  Base* e = this;
  // Goes down through plain groups to the element that holds the caret, whose own font is then
  // changed.
  for (int depth = 0; depth < kMaxElmDepth; ++depth) {
    GrupoEdit* g = PlainGrp(e);
    if (!g) break;
    int ci;
    Base* c = GetCaretChild(g, &ci);
    if (!c) return 0;  // a group that shows the caret itself has no font to switch here
    e = c;
  }
  ObjBase* o = e;
  int size, bold, underline, italic, j;
  const zchar* face = o->ParseFnt(o->OwnAtt(u"fnt"), &size, &bold, &underline, &italic, &j);
  // The face is copied first, so it stays usable whatever SetFnt does to the attribute it was
  // parsed from.
  const std::u16string f = face ? face : u"";
  // Size, bold, underline and italic go back as parsed; only j flips, and a value other than 1
  // becomes 1.
  o->SetFnt(f.empty() ? nullptr : f.c_str(), size, bold, underline, italic, j == 1 ? 0 : 1);
  return 1;
}

// ============================================================================
// Container edit commands
// ============================================================================

namespace {

void BeginAction(GrupoEdit* g) {
  if (g->Evnts) g->Evnts->NewAction = 1;
}

}  // namespace

// Without a design caret in the group the command goes to the Exec call instead, as in the other
// commands below.
int Grupo::CopyEdt() {
  if (!GetCaretState()) return ExecCopy();
  return CopySel();
}

int Grupo::PasteEdt() {
  if (!GetCaretState()) return ExecPaste();
  // Set before the deletion and not again before the paste, so both fall under one start of an
  // action.
  BeginAction(this);
  if (Anchor >= 0) DelSel(0);
  return PasteClip();
}

int Grupo::CutEdt() {
  if (!GetCaretState()) return ExecCut();
  // The copy comes first, since DelEdt removes what it reads.
  CopySel();
  return DelEdt();
}

int Grupo::DelEdt() {
  if (!GetCaretState()) return ExecDel();
  BeginAction(this);
  return DelSel(0);
}

int Grupo::FindEdt() {
  if (!GetCaretState()) return ExecFind();
  return 1;
}
