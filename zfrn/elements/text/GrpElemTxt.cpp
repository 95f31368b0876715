// The run list of styled texts: inserting styled text, runs from page elements, copying a
// tail, changing the style of a range, and the undo records of a text.
#include "zfrn/elements/text/GrpElemTxt.h"

#include "zfrn/elements/text/Texto.h"

#include <algorithm>
#include <string>
#include <vector>

#include "draw/color.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "zfrn/elements/BaseP.h"
#include "zfrn/elements/Evento.h"
#include "zfrn/pages/group/VirtGrp.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Edits a text kept as a list of styled runs and records style changes so that they can be
// replayed. Positions count characters over the joined runs, so the methods add up run lengths to
// find the run a position falls in, cut it when the position lies inside, and style the new piece.
// InsStyledTxt and SetRangeStyle end in Normalize, which the derived text supplies and which may
// delete or merge runs, so run pointers and indexes taken before it are stale afterwards.
// SetRangeStyle writes the undo events, and ApplyAttEvnt feeds them back into it with recording
// off.
bool Blank(const zchar* v) {
  if (!v) return true;
  for (; *v; ++v) {
    if (*v != u' ' && *v != u'\t') return false;
  }
  return true;
}

// The red, green and blue of a colour text as the colour object reads it; black for none.
void Rgb(const zchar* text, int out[3]) {
  out[0] = out[1] = out[2] = 0;
  MnjWin* win = Frn().win;
  color* c = win && text ? win->NvoClrTxt(text) : nullptr;
  if (!c) return;
  c->GetRgb(&out[0], &out[1], &out[2]);
  // A colour object obtained from the window manager is handed back to it once its values are
  // copied out; the early return above has none to give back.
  win->DelClr(c);
}

// The canonical text of a colour text ("r,g,b"); the text itself without a window manager.
std::u16string Canonical(const zchar* text) {
  MnjWin* win = Frn().win;
  color* c = win && text ? win->NvoClrTxt(text) : nullptr;
  // A text the window manager makes no colour of also comes back unchanged, and null becomes an
  // empty string.
  if (!c) return text ? text : u"";
  std::u16string t = c->GetTxt();
  win->DelClr(c);
  return t;
}

}  // namespace

GrpElemTxt::GrpElemTxt(EvntLst* lst, Vnt2* wnd, Base* parent) : BaseE(lst, wnd, parent) {}

GrpElemTxt::~GrpElemTxt() { Elm::Clear(); }

// Null for a negative index or a child that is no text run. The loops over RunCnt use the result
// unchecked, so the child list must hold nothing but runs.
ElemTxt* GrpElemTxt::Run(int i) const {
  Elm* c = i >= 0 ? GetChild(static_cast<size_t>(i)) : nullptr;
  return c && c->IsTxtRun() ? static_cast<ElemTxt*>(c) : nullptr;
}

int GrpElemTxt::GetCaretIdx() { return CaretIdx; }
void GrpElemTxt::SetCaretIdx(int index) { CaretIdx = index; }

// ---- Runs -------------------------------------------------------------------------------

namespace {

ElemTxt* NewRunAt(GrpElemTxt* t, size_t index) {
  auto* run = new ElemTxt(Base::As<Texto>(t));
  run->SetParent(t);
  run->SetDoc(t->GetDoc());
  t->InsElm(index, run);
  return run;
}

}  // namespace

void GrpElemTxt::InsStyledTxt(int pos, const zchar* text, const zchar* hk, const zchar* face,
                                  int size, int bold, int underline, int italic,
                                  const zchar* clr, const zchar* bclr) {
  const int n = RunCnt();
  ElemTxt* run = nullptr;
  if (n == 0) {
    run = NewRunAt(this, 0);
  } else {
    int e = 0, target = n - 1;
    // The first run whose closed span holds pos wins, so a boundary belongs to the run before it.
    // With runs of 3 and 4 characters, position 3 picks run 0 and position 5 picks run 1. A
    // negative position, or one past the end, keeps the last run as target.
    for (int i = 0; i < n; ++i) {
      const int g = e + Run(i)->Len();
      if (pos >= 0 && e <= pos && pos <= g) {
        target = i;
        break;
      }
      e = g;
    }
    int start = 0;
    for (int i = 0; i < target; ++i) start += Run(i)->Len();
    ElemTxt* t = Run(target);
    const int end = start + t->Len();
    // Reached for position 0 alone, as a later boundary was already claimed by the run before it.
    if (pos >= 0 && pos == start) {
      run = NewRunAt(this, static_cast<size_t>(target));
    } else if (pos > start && pos < end) {
      // The characters are copied first because the run is shortened below. For position 5 in runs
      // of 3 and 4, cut is 2: the tail takes the last two characters, the new run goes in front of
      // it at the same index, and the old run keeps its first two.
      const std::u16string chars = t->GetTxt() ? t->GetTxt() : u"";
      const size_t cut = static_cast<size_t>(pos - start);
      ElemTxt* tail = NewRunAt(this, static_cast<size_t>(target) + 1);
      tail->CopyAtts(t);
      // VOff is a field and not an attribute, so it is copied separately from CopyAtts.
      tail->VOff = t->VOff;
      tail->SetTxt(chars.substr(cut).c_str(), -1);
      tail->Measure(nullptr);
      run = NewRunAt(this, static_cast<size_t>(target) + 1);
      t->SetTxt(chars.c_str(), static_cast<int>(cut));
      t->Measure(nullptr);
    } else {
      run = NewRunAt(this, static_cast<size_t>(target) + 1);
    }
  }
  run->SetTxt(text, -1);
  if (run->Unfont() == 0) {
    run->SetFnt(face, size, bold, underline, italic, -1);
    run->VOff = 0;
    run->Elm::SetAtt(u"clr", clr);
    run->Elm::SetAtt(u"bclr", bclr);
  }
  // Set whether or not the uniform font is on, unlike the style parts above; a link of just spaces
  // and tabs counts as none.
  run->Elm::SetAtt(u"hk", Blank(hk) ? nullptr : hk);
  run->Measure(nullptr);
  // An empty inserted text does not survive this call in Texto, and the new run may be merged into
  // a neighbour, so run must not be used after it.
  Normalize();
}

// Normalize is not called, so the new run keeps its index and stays separate from neighbours of
// the same style. A null src gives a run without content.
ElemTxt* GrpElemTxt::AddRun(int index, Elm* src) {
  const size_t at = index < 0 ? GetChildCnt() : static_cast<size_t>(index);
  ElemTxt* run = NewRunAt(this, at);
  if (src) {
    run->Elm::Copy(src, 0);
    // The copied children still need this run as their parent, and TxtChanged tells the run that
    // its text was replaced without SetTxt.
    for (size_t i = 0; i < run->GetChildCnt(); ++i) run->GetChild(i)->SetParent(run);
    run->TxtChanged();
  }
  return run;
}

void ElemTxt::LoadStyle(GrpElemTxt* t, const zchar* text, Elm* src) {
  if (!t || !src) return;
  t->AlignMode = -1;
  std::u16string face;
  // Parts the font text does not name stay -1, which InsStyledTxt takes as left out, so they
  // differ from an explicit value.
  int size = -1, bold = -1, italic = -1, underline = -1;
  const zchar* fnt = src->FindAtt(u"fnt") ? src->FindAtt(u"fnt")->GetStr(kSlotText) : nullptr;
  if (fnt) {
    const zchar* comma = TxtChr(fnt, u',');
    if (!comma) {
      face = fnt;
    } else {
      face.assign(fnt, static_cast<size_t>(comma - fnt));
      size = TxtToInt(comma + 1);
      for (const zchar* p = comma + 1; *p; ++p) {
        switch (*p) {
          case u'b': bold = 1; break;
          case u'i': italic = 1; break;
          case u's': underline = 1; break;
          case u'c': t->AlignMode = 0; break;
          case u'j': t->AlignMode = 1; break;
          default: break;
        }
      }
    }
  }
  auto att = [&](const zchar* name) -> const zchar* {
    const Att* a = src->FindAtt(name);
    return a ? a->GetStr(kSlotText) : nullptr;
  };
  // A null text means the element's own first child text; CopyTail passes a text to load just a
  // part of a run.
  const std::u16string chars = text ? text : (FirstChildTxt(src) ? FirstChildTxt(src) : u"");
  t->InsStyledTxt(-1, chars.c_str(), att(u"hk"), face.empty() ? nullptr : face.c_str(), size,
                  bold, underline, italic, att(u"clr"), att(u"bclr"));
}

// This text is emptied before src is read, so src must be a different text. With source runs of 3
// and 4 characters and pos 5, the first run is skipped (3 is not above 5) and the second is loaded
// from its character 2. For runs starting after pos the offset clamps to 0 and they are taken
// whole.
void GrpElemTxt::CopyTail(int pos, GrpElemTxt* src) {
  Elm::Clear();
  SetStr(kSlotName, u"TXT");
  if (!src) return;
  int start = 0;
  for (int i = 0; i < src->RunCnt(); ++i) {
    ElemTxt* r = src->Run(i);
    const int len = r->Len();
    if (start + len > pos) {
      const int from = std::max(pos - start, 0);
      const std::u16string part = std::u16string(r->GetTxt()).substr(static_cast<size_t>(from));
      ElemTxt::LoadStyle(this, part.c_str(), r);
    }
    start += len;
  }
}

// ---- Style changes ----------------------------------------------------------------------

int GrpElemTxt::SetRangeStyle(int record, int from, int to, int kind, int number,
                              const zchar* text, const zchar* clr) {
  if (kind < kStyleBold || kind > kStyleOffset || kind == kStyleNone) return 0;
  const std::u16string newTxt = text ? text : u"";
  int start = 0;
  for (int i = 0; i < RunCnt(); ++i) {
    ElemTxt* run = Run(i);
    const int len = run->Len();
    const int end = start + len;
    // The range is half open, so a run that merely touches one of its ends is left alone.
    if (end <= from || start >= to || len == 0) {
      start = end;
      continue;
    }
    // The run's current value of the part.
    const std::u16string spec = run->GetAtt(u"fnt");
    std::u16string face;
    int p[5];  // size, bold, underline, italic, j
    // All five parts are read because SetFnt writes the font back as a whole. Their order is not
    // that of the kinds: italic is kind 1 but sits in p[3].
    ParseFntText(spec.c_str(), &face, &p[0], &p[1], &p[2], &p[3], &p[4]);
    const zchar* curClr = kind == kStyleClr ? run->GetClr() : Base::GetAttUp(run->Group(), u"bclr", 0);
    // Copied before the run is cut and restyled, so the event below records the value from before
    // the change.
    const std::u16string curClrTxt = curClr ? curClr : u"";
    int oldNum = 0;
    bool same = false;
    switch (kind) {
      case kStyleBold: oldNum = p[1]; same = p[1] == number; break;
      case kStyleItalic: oldNum = p[3]; same = p[3] == number; break;
      case kStyleUnderline: oldNum = p[2]; same = p[2] == number; break;
      case kStyleSize: oldNum = p[0]; same = p[0] == number; break;
      case kStyleFace: same = text && face == newTxt; break;
      case kStyleClr:
      case kStyleBclr: same = clr && curClrTxt == clr; break;
      case kStyleOffset: oldNum = run->VOff; same = run->VOff == number; break;
      default: break;
    }
    if (same) {
      start = end;
      continue;
    }
    // Cut the run at the edges of the range; the part inside takes the change.
    ElemTxt* target = run;
    const std::u16string chars = run->GetTxt() ? run->GetTxt() : u"";
    int skip = 0;
    // The tail is split off before the middle, and both go in at i + 1, so the later one pushes
    // the earlier one right. For a run of characters 0 to 10 and the range 3 to 7, the list
    // becomes 0-3, 3-7, 7-10, the middle is the target and skip is 2.
    if (to < end) {
      ElemTxt* tail = NewRunAt(this, static_cast<size_t>(i) + 1);
      tail->CopyAtts(run);
      tail->VOff = run->VOff;
      tail->SetTxt(chars.substr(static_cast<size_t>(to - start)).c_str(), -1);
      tail->Measure(nullptr);
      skip = 1;
    }
    if (from > start) {
      ElemTxt* mid = NewRunAt(this, static_cast<size_t>(i) + 1);
      mid->CopyAtts(run);
      mid->VOff = run->VOff;
      const size_t a = static_cast<size_t>(from - start);
      const size_t b = static_cast<size_t>(std::min(to, end) - start);
      mid->SetTxt(chars.substr(a, b - a).c_str(), -1);
      run->SetTxt(chars.c_str(), static_cast<int>(a));
      run->Measure(nullptr);
      target = mid;
      ++skip;
    } else if (to < end) {
      // The run itself is the target here; it is measured after the style is set.
      run->SetTxt(chars.c_str(), to - start);
    }
    const bool whole = target == run && from <= start && to >= end;

    // One event is written for each changed run, clipped to it, because the old values can differ
    // between runs. Runs 0-5 and 5-10 with the range 3 to 8 give events for 3-5 and 5-8.
    if (record) {
      int nv[3] = {number, 0, 0}, ov[3] = {oldNum, 0, 0};
      if (kind == kStyleClr || kind == kStyleBclr) {
        Rgb(clr, nv);
        Rgb(curClr, ov);
      }
      NvoEvntTxtCambio(kind + 100, std::max(from, start), std::min(to, end), nv, ov,
                       kind == kStyleFace ? text : nullptr,
                       kind == kStyleFace ? face.c_str() : nullptr);
    }
    switch (kind) {
      case kStyleBold: p[1] = number; break;
      case kStyleItalic: p[3] = number; break;
      case kStyleUnderline: p[2] = number; break;
      case kStyleSize: p[0] = number; break;
      default: break;
    }
    if (kind <= kStyleSize) {
      target->SetFnt(face.empty() ? nullptr : face.c_str(), p[0], p[1], p[2], p[3], p[4]);
    } else if (kind == kStyleFace) {
      target->SetFnt(text, p[0], p[1], p[2], p[3], p[4]);
    } else if (kind == kStyleClr || kind == kStyleBclr) {
      // A run changed as a whole stores the canonical colour text; a piece cut from a run stores
      // the text as given.
      const std::u16string value = whole ? Canonical(clr) : (clr ? clr : u"");
      target->Elm::SetAtt(kind == kStyleClr ? u"clr" : u"bclr", clr ? value.c_str() : nullptr);
    } else if (kind == kStyleOffset) {
      target->VOff = number;
    }
    target->Measure(nullptr);
    // The runs made here are passed over; the scan goes on after the range's part.
    i += skip;
    start = end;
  }
  // Left until the loop is done, because deleting or merging runs earlier would shift the indexes
  // it walks by.
  Normalize();
  return 1;
}

// ---- Undo records -----------------------------------------------------------------------

EvntGrp* GrpElemTxt::OpenEvntGrp(int* index) {
  GrpEvntPath* g = dynamic_cast<GrpEvntPath*>(Parent);
  // Without an event list, or under a parent that has no event path, there is no group: nothing is
  // recorded, but the style change itself still goes ahead.
  return g && Evnts ? g->NvoEvntGrp(Evnts, index, this) : nullptr;
}

Evento* GrpElemTxt::NvoEvntEdt(int kind, int pos, ElemTxt* run, int start, int count) {
  // Null is returned here even when the parent recorded the removal, so a null result does not
  // mean that no event exists.
  if (kind == 1 && count == GetLen()) {
    if (VirtGrp* g = dynamic_cast<VirtGrp*>(Parent)) g->NvoEvntElm(this, 0, pos, pos, count);
    return nullptr;
  }
  int index = 0;
  EvntGrp* eg = OpenEvntGrp(&index);
  return eg ? eg->NvoEvnt(kind, index, pos, index, pos, run, start, count) : nullptr;
}

// The eight integers of a style change: the caret holds the range start, the values the
// range end, the three new numbers and the three old ones.
Evento* GrpElemTxt::NvoEvntTxtCambio(int kind, int from, int to, const int nv[3],
                                     const int ov[3], const zchar* newTxt, const zchar* oldTxt) {
  int index = 0;
  EvntGrp* eg = OpenEvntGrp(&index);
  if (!eg) return nullptr;
  // ApplyAttEvnt relies on this layout: index 0 is the range end, the new values start at 1 and
  // the old ones at 4.
  const int vals[7] = {to, nv[0], nv[1], nv[2], ov[0], ov[1], ov[2]};
  // The old text goes before the new one here, the reverse of this method's own parameters.
  return eg->NvoEvntTxt(kind, index, from, vals, oldTxt, newTxt);
}

int GrpElemTxt::ApplyAttEvnt(int redo, Evento* ev) {
  auto* e = dynamic_cast<EvntTxtCambio*>(ev);
  if (!e || ev->Kind < 100 || ev->Kind > 108) return 0;
  const int from = e->Caret, to = e->Vals[0];
  const int* v = redo ? e->Vals + 1 : e->Vals + 4;
  const zchar* txt = redo ? e->NewTxt : e->OldTxt;
  // Kind 107 is kStyleNone plus 100, which SetRangeStyle refuses. It sets the alignment of the
  // whole text, so the range is not used.
  if (ev->Kind == 107) {
    AlignMode = v[0];
    return 1;
  }
  MnjWin* win = Frn().win;
  // Built for the other kinds as well, where SetRangeStyle ignores the colour and reads v[0] as
  // the number. Redoing bold on has v = 1, 0, 0.
  color* c = win ? win->NvoClrRgb(v[0], v[1], v[2]) : nullptr;
  const std::u16string clr = c ? c->GetTxt() : u"";
  SetRangeStyle(0, from, to, ev->Kind - 100, v[0], txt, c ? clr.c_str() : nullptr);
  if (c) win->DelClr(c);
  return 1;
}
