// Script properties of styled texts: size, colours, font and page attributes, read at the
// caret and written over the selection (or the whole text), through the parent group while
// its uniform font is on.
#include <algorithm>
#include <string>

#include "shared/ztext.h"
#include "zfrn/elements/text/PropTxt.h"
#include "zfrn/elements/text/Texto.h"
#include "zfrn/pages/group/VirtGrp.h"

namespace {

// A null on either side never matches, so a missing part falls through to the defaults.
bool Is(const zchar* a, const zchar* b) { return a && b && TxtCmp(a, b) == 0; }

}  // namespace

int Texto::GetScrProp(const zchar* name, const zchar* part, zchar* buf, int size, EXml*, int*) {
  const bool known = Is(name, u"ObjSize") || Is(name, u"ObjColor") || Is(name, u"ObjFont") ||
                     Is(name, u"ObjPrm");
  if (!known) return 0;
  // The one position read: the selection's start, else the character before the caret.
  int pos = -1;
  if (Anchor >= 0 && Anchor != CaretIdx) pos = std::min(Anchor, CaretIdx);
  else if (CaretState) pos = std::max(CaretIdx - 1, 0);
  // With neither a selection nor a caret the property counts as handled, but buf is left
  // untouched.
  if (pos < 0) return 1;
  ElemTxt* run = nullptr;
  // Stops at the run holding pos, passing over empty runs. A position past the end leaves the last
  // run, and a text without runs leaves null.
  for (int i = 0, start = 0; i < RunCnt(); ++i) {
    run = Run(i);
    if (pos < start + run->Len()) break;
    start += run->Len();
  }
  const bool grpMode = GetGrpUnfont(Parent) != 0;
  if (Is(name, u"ObjSize")) {
    int d = 0;
    for (int i = 0; i < RunCnt(); ++i) {
      const zchar* dim = Run(i)->OwnAtt(u"dim");
      if (dim && *dim) {
        d = TxtToInt(dim);
        break;
      }
    }
    PropAnswer(buf, size, PropNum(d));
  } else if (Is(name, u"ObjColor")) {
    const int comp = PropComp(part);
    // The first character of part chooses the colour component; the rest says whether pen or
    // background is meant.
    const zchar* suffix = part && *part ? part + 1 : u"";
    const bool bk = Is(suffix, u"Bk");
    int rgb[3];
    // The background belongs to the parent in both modes, while the text colour comes from there
    // only under the uniform font.
    if (grpMode || bk) {
      if (comp < 0) return 1;
      const bool pn = Is(suffix, u"Pn");
      if (!Parent || (!pn && !bk)) {
        PropAnswer(buf, size, u"-1");
        return 1;
      }
      PropRgb(Parent->OwnAtt(pn ? u"clr" : u"bclr"), rgb);
      PropAnswer(buf, size, PropNum(rgb[comp]));
    } else {
      PropRgb(run ? run->OwnAtt(u"clr") : nullptr, rgb);
      // A component that is not recognised reads the third one here, whereas the parent branch
      // above answers nothing.
      PropAnswer(buf, size, PropNum(rgb[comp == 0 ? 0 : comp == 1 ? 1 : 2]));
    }
  } else if (Is(name, u"ObjFont")) {
    if (Is(part, u"abj")) {
      // The offset exists only on runs, so under the uniform font buf stays unwritten although 1
      // is returned.
      if (!grpMode && run) PropAnswer(buf, size, PropNum(run->VOff));
      return 1;
    }
    FntParts f;
    if (grpMode) {
      f = SplitFnt(Parent ? Parent->OwnAtt(u"fnt") : nullptr);
    } else if (run) {
      int sz, b, u, it, j;
      const zchar* face = run->ParseFnt(run->GetAtt(u"fnt"), &sz, &b, &u, &it, &j);
      f.face = face ? face : u"";
      // Parts the run's font leaves out must not reach the script as negatives, so size becomes 0
      // and the flags false.
      f.size = std::max(sz, 0);
      f.bold = b > 0;
      f.italic = it > 0;
      f.underline = u > 0;
    }
    if (Is(part, u"font")) PropAnswer(buf, size, f.face);
    else if (Is(part, u"fnth")) PropAnswer(buf, size, PropNum(f.size));
    else if (Is(part, u"fb")) PropAnswer(buf, size, PropNum(f.bold));
    else if (Is(part, u"fi")) PropAnswer(buf, size, PropNum(f.italic));
    else if (Is(part, u"fs")) PropAnswer(buf, size, PropNum(f.underline));
  } else {
    const zchar* v = part ? GetRunAtt(part) : nullptr;
    // An attribute with a value wins; the fixed answers below apply only when it is missing or
    // empty.
    if (v && *v) PropAnswer(buf, size, v);
    else if (Is(part, u"type")) PropAnswer(buf, size, u"string");
    else if (Is(part, u"nc") || Is(part, u"nd")) PropAnswer(buf, size, u"-1");
    else if (Is(part, u"modify") || Is(part, u"available") || Is(part, u"visible") || Is(part, u"Null")) PropAnswer(buf, size, u"Y");
    else PropAnswer(buf, size, u"");
  }
  return 1;
}

void Texto::SetScrProp(const zchar* name, const zchar* part, const zchar* value, EXml*) {
  const bool sel = Anchor >= 0 && Anchor != CaretIdx;
  if (!sel && !CaretState) return;
  // Without a selection the range is the whole text, so to equals from only when the text is
  // empty.
  const int from = sel ? std::min(Anchor, CaretIdx) : 0;
  const int to = sel ? std::max(Anchor, CaretIdx) : GetLen();
  const int v = TxtToInt(value);
  const bool grpMode = GetGrpUnfont(Parent) != 0;
  BaseP* grp = ParentP();
  // The parent is null here when it has no typing style; it is used only for an empty text, where
  // no run can take the change.
  GrpTypeStyle* pending = dynamic_cast<GrpTypeStyle*>(Parent);
  // A change of the parent's own attribute is recorded by the parent for this text, whose
  // replay puts it back on the parent.
  auto setParent = [&](int code, const zchar* att, const std::u16string& now) {
    if (!grp) return;
    const zchar* old = grp->OwnAtt(att);
    // The old value is copied before SetAtt can replace it, and a missing attribute is recorded as
    // null to tell it from an empty one.
    const std::u16string oldTxt = old ? old : u"";
    grp->NvoEvntCStr(code, now.c_str(), old ? oldTxt.c_str() : nullptr, this);
    grp->Elm::SetAtt(att, now.c_str());
    // Fonts cached from the old attribute would otherwise stay in use.
    grp->ClrFntCache();
  };
  auto relayout = [&] {
    if (!Parent) return;
    Parent->Layout(nullptr);
    Invalidate(Parent);
  };
  if (Is(name, u"setObjSize")) {
    // The size goes to the runs of the whole text, whatever is selected.
    SetRunsAtt(u"dim", PropNum(v).c_str());
  } else if (Is(name, u"setObjColor")) {
    const int comp = PropComp(part);
    const zchar* suffix = part && *part ? part + 1 : u"";
    const bool pn = Is(suffix, u"Pn"), bk = Is(suffix, u"Bk");
    if (comp < 0) return;
    int rgb[3];
    if (grpMode || bk) {
      if (!pn && !bk) return;
      if (!grp) return;
      PropRgb(grp->OwnAtt(pn ? u"clr" : u"bclr"), rgb);
      rgb[comp] = v;
      // On the parent, negative components become 255: -1, -1, -1 with the first set to 10 gives
      // 10, 255, 255.
      for (int& c : rgb) c = c < 0 ? 255 : c;
      // ApplyAttEvnt maps codes 3, 4 and 5 back to these attributes, so both places must change
      // together.
      setParent(pn ? 3 : 4, pn ? u"clr" : u"bclr", PropRgbTxt(rgb));
      relayout();
    } else {
      // The run at the start of the range supplies the two components that are not being set, so a
      // range of mixed colours ends up with one colour.
      ElemTxt* run = nullptr;
      for (int i = 0, start = 0; i < RunCnt(); ++i) {
        run = Run(i);
        if (from < start + run->Len()) break;
        start += run->Len();
      }
      PropRgb(run ? run->OwnAtt(u"clr") : nullptr, rgb);
      rgb[comp] = v;
      // For runs a negative component becomes 0, not 255: -1, -1, -1 with the second set to 200
      // gives 0, 200, 0.
      for (int& c : rgb) c = std::max(c, 0);
      if (to > from) {
        const std::u16string t = PropRgbTxt(rgb);
        SetRangeStyle(1, from, to, kStyleClr, 0, nullptr, t.c_str());
        relayout();
      } else if (pending) {
        // With no characters to colour, the component is kept in the parent's typing style, in the
        // parts numbered from 8.
        pending->SetFntPart(8 + comp, nullptr, v);
      }
    }
  } else if (Is(name, u"setObjFont")) {
    // Each part name maps to the style kind for runs and to the part number of the typing style;
    // -1 marks the offset, which has no typing part.
    static const struct { const zchar* part; int kind; int fntPart; } kParts[] = {
        {u"font", kStyleFace, 0}, {u"fnth", kStyleSize, 1}, {u"fb", kStyleBold, 2},
        {u"fi", kStyleItalic, 3}, {u"fs", kStyleUnderline, 4}, {u"abj", kStyleOffset, -1},
    };
    const auto* row = std::find_if(std::begin(kParts), std::end(kParts),
                                   [&](const auto& r) { return Is(part, r.part); });
    if (row == std::end(kParts)) return;
    if (grpMode) {
      if (row->kind == kStyleOffset || !grp) return;
      // The parent's font is one attribute, so it is split, one part replaced and joined again to
      // keep the others.
      FntParts f = SplitFnt(grp->OwnAtt(u"fnt"));
      switch (row->kind) {
        case kStyleFace: f.face = value ? value : u""; break;
        case kStyleSize: f.size = v; break;
        case kStyleBold: f.bold = v; break;
        case kStyleItalic: f.italic = v; break;
        default: f.underline = v; break;
      }
      setParent(5, u"fnt", JoinFnt(f));
      relayout();
    } else if (to > from) {
      // Sizes 0 to 4 are raised to 5, so 3 becomes 5; negative sizes pass unchanged.
      const int number = row->kind == kStyleSize && v >= 0 && v <= 4 ? 5 : v;
      SetRangeStyle(1, from, to, row->kind, number, row->kind == kStyleFace ? value : nullptr,
                    nullptr);
      relayout();
    } else if (pending && row->fntPart >= 0) {
      pending->SetFntPart(row->fntPart, row->fntPart == 0 ? value : nullptr, v);
    }
  } else if (Is(name, u"setObjPrm")) {
    if (part) SetRunsAtt(part, value);
  }
}
