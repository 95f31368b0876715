// Properties of the page being edited for scripts and the property pages: element
// properties of the selection, group properties of the group that holds the caret with the
// edit events their changes record, and the pending typing style of a group.
//
// Sections:
//   Helpers
//   Element properties
//   Group properties
//   Shared lookups and the typing style
#include <algorithm>
#include <string>

#include "shared/ztext.h"
#include "zfrn/elements/text/ElemTxt.h"
#include "zfrn/elements/text/PropTxt.h"
#include "zfrn/pages/group/Grupo.h"

// ============================================================================
// Helpers
// ============================================================================

namespace {

// Null on either side is no match, so a null name falls through a whole chain of these tests
// without special handling.
bool Is(const zchar* a, const zchar* b) { return a && b && TxtCmp(a, b) == 0; }

// A colour part: a letter r, g or b, then "Pn", "Bk" or "Br". *comp gets 0-2 (or -1 for
// another letter), *which 0 text colour, 1 background, 2 border (-1 another suffix).
void ColourPart(const zchar* part, int* comp, int* which) {
  *comp = *which = -1;
  if (!part || !*part) return;
  *comp = PropComp(part);
  // The empty part was turned away above, so part + 1 is at worst the terminator. "gBk" gives
  // component 1 and colour 1, the background.
  const zchar* s = part + 1;
  *which = Is(s, u"Pn") ? 0 : Is(s, u"Bk") ? 1 : Is(s, u"Br") ? 2 : -1;
}

// Both tables and the first index of ClrTrip use the order that ColourPart returns, so an entry
// added or moved in one must follow in the others.
const zchar* const kClrAtt[3] = {u"clr", u"bclr", u"clrBrdr"};
const int kClrCode[3] = {kAttClr, kAttBclr, kAttClrBrdr};

// The group that a value of "NoScrHrz" or "unfont" applies to: up from e while the parent
// is a plain group and not an edit root.
Base* SettingGrp(Base* e) {
  // The depth limit ends the climb even if the parent links should form a loop.
  for (int i = 0; e && i < kMaxElmDepth; ++i) {
    BaseP* p = e->ParentP();
    if (!p || p->GetElmType() != kKindGroup || p->EdtRootFlag) break;
    e = p;
  }
  return e;
}

// The range of a group's selection: anchor to selection end, else the caret child alone.
bool SelRange(GrupoEdit* g, int* lo, int* hi) {
  // Both ends are inclusive child indexes. The anchor may lie after the caret, so they are sorted:
  // anchor 5 with the caret in child 2 gives 2 to 5. When no child holds the caret, CaretIdx
  // serves as the end, but only together with an anchor.
  int ci = -1;
  const bool caret = Base::GetCaretChild(g, &ci) != nullptr;
  const int end = caret ? ci : g->CaretIdx;
  if (g->Anchor >= 0 && end >= 0) {
    *lo = std::min(g->Anchor, end);
    *hi = std::max(g->Anchor, end);
    return true;
  }
  if (!caret) return false;
  *lo = *hi = ci;
  return true;
}

}  // namespace

// ============================================================================
// Element properties
// ============================================================================

int GrupoEdit::GetScrProp(const zchar* name, const zchar* part, zchar* buf, int size, EXml* out,
                          int* outFlag) {
  // The answer comes from the first child in the range that returns 1, so a mixed selection
  // reports the value of its earliest element that knows the property.
  int lo, hi;
  if (!SelRange(this, &lo, &hi)) return 0;
  for (int i = lo; i <= hi; ++i) {
    BaseE* c = Base::AsE(GetChildAt(static_cast<size_t>(i)));
    if (c && c->GetScrProp(name, part, buf, size, out, outFlag) == 1) return 1;
  }
  return 0;
}

void GrupoEdit::SetScrProp(const zchar* name, const zchar* part, const zchar* value, EXml* elm) {
  int lo, hi;
  if (!SelRange(this, &lo, &hi)) return;
  for (int i = lo; i <= hi; ++i) {
    BaseE* c = Base::AsE(GetChildAt(static_cast<size_t>(i)));
    // The change goes to each element of the range, not only the first, but nested plain groups
    // are passed over and their contents stay as they are.
    if (c && !PlainGrp(c)) c->SetScrProp(name, part, value, elm);
  }
}

int GrupoEdit::GetObjProp(const zchar* name, const zchar* part, zchar* buf, int size, EXml* out,
                          int* outFlag) {
  // Follows the caret down through nested plain groups and asks the innermost one, whose own
  // selection range then decides which elements answer.
  GrupoEdit* level = this;
  for (int depth = 0; depth < kMaxElmDepth; ++depth) {
    int ci;
    Base* next = GetCaretChild(level, &ci);
    if (!next) {
      // Without a caret child, part is tried as an element id. A group found that way is entered
      // like a caret group; any other element ends the descent, and a miss returns 0.
      next = FindElmById(level, part);
      if (!next || next == level) return 0;
    }
    GrupoEdit* inner = PlainGrp(next);
    if (!inner) break;
    level = inner;
  }
  return level->GetScrProp(name, part, buf, size, out, outFlag);
}

void GrupoEdit::SetObjProp(const zchar* name, const zchar* part, const zchar* value, EXml* out) {
  GrupoEdit* level = this;
  for (int depth = 0; depth < kMaxElmDepth; ++depth) {
    int ci;
    Base* next = GetCaretChild(level, &ci);
    // Writing has no lookup by id: if the caret path breaks off before an element that is not a
    // plain group, nothing is changed.
    if (!next) return;
    GrupoEdit* inner = PlainGrp(next);
    if (!inner) break;
    level = inner;
  }
  level->SetScrProp(name, part, value, out);
}

// ============================================================================
// Group properties
// ============================================================================

namespace {

// The innermost group on the caret path from g (g itself when it holds no caret).
GrupoEdit* PropTarget(GrupoEdit* g) {
  // Unlike the descent in SetObjProp, a missing caret is no failure here; the last group reached
  // is the target, so group properties work in an empty group too.
  for (int depth = 0; depth < kMaxElmDepth; ++depth) {
    int ci;
    GrupoEdit* inner = PlainGrp(Base::GetCaretChild(g, &ci));
    if (!inner) break;
    g = inner;
  }
  return g;
}

// Finds the same group that SetNoScrHrz writes to, so the old value recorded for undo is the one
// that is really replaced.
int NoScrHrzOf(GrupoEdit* t) {
  BaseP* p = t->ParentP();
  Base* at = t;
  if (p && p->GetElmType() == kKindGroup && !p->EdtRootFlag) at = SettingGrp(p);
  return TxtToInt(at->OwnAtt(u"NoScrHrz"));
}

void Dim4(Base* t, int d[4]) { ParseDim(t->OwnAtt(u"dim"), &d[0], &d[1], &d[2], &d[3]); }

}  // namespace

// Answers about the group from PropTarget and mostly from its own attributes, not inherited ones.
// An unknown command leaves buf untouched.
void GrupoEdit::GetGrpProp(const zchar* cmd, const zchar* part, const zchar*, zchar* buf, int size) {
  GrupoEdit* t = PropTarget(this);
  if (Is(cmd, u"GrpSize")) {
    int d[4];
    Dim4(t, d);
    const int i = Is(part, u"w") ? 0 : Is(part, u"h") ? 1 : Is(part, u"w2") ? 2 : Is(part, u"h2") ? 3 : -1;
    // An unknown part is answered with 0, the same as a size of zero.
    PropAnswer(buf, size, PropNum(i < 0 ? 0 : d[i]));
  } else if (Is(cmd, u"GrpColor")) {
    int comp, which;
    ColourPart(part, &comp, &which);
    // The two kinds of bad part differ: an unknown letter leaves buf alone, while a good letter
    // with an unknown suffix answers "-1".
    if (comp < 0) return;
    if (which < 0) {
      PropAnswer(buf, size, u"-1");
      return;
    }
    int rgb[3];
    PropRgb(t->OwnAtt(kClrAtt[which]), rgb);
    // Reading one component stores all three in ClrTrip. The setter changes a single entry there
    // and builds the colour from the triple, so this read is what lets the other two components
    // keep their values.
    std::copy(rgb, rgb + 3, t->ClrTrip[which]);
    PropAnswer(buf, size, PropNum(rgb[comp]));
  } else if (Is(cmd, u"GrpFont")) {
    const FntParts f = SplitFnt(t->OwnAtt(u"fnt"));
    if (Is(part, u"font")) PropAnswer(buf, size, f.face);
    else if (Is(part, u"fnth")) PropAnswer(buf, size, PropNum(f.size));
    else if (Is(part, u"fb")) PropAnswer(buf, size, PropNum(f.bold));
    else if (Is(part, u"fi")) PropAnswer(buf, size, PropNum(f.italic));
    else if (Is(part, u"fs")) PropAnswer(buf, size, PropNum(f.underline));
  } else if (Is(cmd, u"GrpPrm")) {
    int a = 0, b = 0;
    ParseInt2(t->OwnAtt(u"brdr"), &a, &b);
    if (Is(part, u"mrc")) {
      PropAnswer(buf, size, PropNum(t->GetBrdr()));
    } else if (Is(part, u"tmr")) {
      PropAnswer(buf, size, PropNum(b));
    } else if (Is(part, u"ns")) {
      PropAnswer(buf, size, PropNum(NoScrHrzOf(t)));
    } else if (Is(part, u"of")) {
      PropAnswer(buf, size, PropNum(GetGrpUnfont(t)));
    } else if (Is(part, u"tit")) {
      const zchar* v = t->OwnAtt(u"tit");
      PropAnswer(buf, size, v ? v : u"");
    } else if (part) {
      // Any other part name is taken as an attribute name. An absent or empty attribute gets a
      // fixed default, such as "Y" for "visible", and unknown names get an empty text.
      const zchar* v = t->OwnAtt(part);
      if (v && *v) PropAnswer(buf, size, v);
      else if (Is(part, u"type")) PropAnswer(buf, size, u"string");
      else if (Is(part, u"nc") || Is(part, u"nd")) PropAnswer(buf, size, u"-1");
      else if (Is(part, u"modify") || Is(part, u"available") || Is(part, u"visible") || Is(part, u"Null")) PropAnswer(buf, size, u"Y");
      else PropAnswer(buf, size, u"");
    }
  }
}

// Each recorded change follows the same order: fetch the old value, record the event, then write
// the attribute. Recording after the write would store the new value as the old one.
void GrupoEdit::SetGrpProp(const zchar* cmd, const zchar* part, const zchar*, const zchar* value) {
  GrupoEdit* t = PropTarget(this);
  BaseP* P = t->ParentP();
  const int v = TxtToInt(value);
  // Events are recorded by the parent, because an event path names the changed group by its index
  // there. A group without a parent is changed without an event.
  auto recStr = [&](int code, const zchar* now, const zchar* old) {
    if (P) P->NvoEvntCStr(code, now, old, t);
  };
  auto recVal = [&](int code, int now, int old) {
    if (P) P->NvoEvntCVal(code, now, old, t);
  };
  // Returns a copy that does not depend on the attribute. Absent and empty look alike in it, so
  // callers test OwnAtt once more to record null for an absent attribute.
  auto own = [&](const zchar* name) {
    const zchar* o = t->OwnAtt(name);
    return o ? std::u16string(o) : std::u16string();
  };
  if (Is(cmd, u"setGrpSize")) {
    int d[4];
    Dim4(t, d);
    const int i = Is(part, u"w") ? 0 : Is(part, u"h") ? 1 : Is(part, u"w2") ? 2 : Is(part, u"h2") ? 3 : -1;
    if (i >= 0) d[i] = v;
    // All four sizes must be nonzero. Setting "h" to 0 on "100,40,100,40" neither records nor
    // stores anything.
    if (!d[0] || !d[1] || !d[2] || !d[3]) return;
    const std::u16string now = PropNum(d[0]) + u"," + PropNum(d[1]) + u"," + PropNum(d[2]) + u"," + PropNum(d[3]);
    const zchar* old = t->OwnAtt(u"dim");
    recStr(kAttDim, now.c_str(), old);
    t->Elm::SetAtt(u"dim", now.c_str());
  } else if (Is(cmd, u"setGrpColor")) {
    int comp, which;
    ColourPart(part, &comp, &which);
    if (comp < 0 || which < 0) return;
    int* trip = t->ClrTrip[which];
    trip[comp] = v;
    int rgb[3];
    // A component still at -1 counts as 255 once another is set: with the triple -1, -1, -1,
    // setting red to 10 gives 10, 255, 255. If all three are -1, no text is built and null is
    // recorded and stored.
    for (int k = 0; k < 3; ++k) rgb[k] = trip[k] == -1 ? 255 : trip[k];
    int ok = 0;
    std::u16string now;
    if (trip[0] != -1 || trip[1] != -1 || trip[2] != -1) now = PropRgbTxt(rgb, &ok);
    const std::u16string old = own(kClrAtt[which]);
    const zchar* oldP = t->OwnAtt(kClrAtt[which]) ? old.c_str() : nullptr;
    recStr(kClrCode[which], ok ? now.c_str() : nullptr, oldP);
    t->Elm::SetAtt(kClrAtt[which], ok ? now.c_str() : nullptr);
    t->ClrFntCache();
  } else if (Is(cmd, u"setGrpFont")) {
    FntParts f = SplitFnt(t->OwnAtt(u"fnt"));
    if (Is(part, u"font")) f.face = value ? value : u"";
    else if (Is(part, u"fnth")) f.size = v;
    else if (Is(part, u"fb")) f.bold = v;
    else if (Is(part, u"fi")) f.italic = v;
    else if (Is(part, u"fs")) f.underline = v;
    const std::u16string now = JoinFnt(f);
    const std::u16string old = own(u"fnt");
    recStr(kAttFnt, now.c_str(), t->OwnAtt(u"fnt") ? old.c_str() : nullptr);
    t->Elm::SetAtt(u"fnt", now.c_str());
    // Fonts derived from the old attribute may still be cached, so the cache is cleared after the
    // write.
    t->ClrFntCache();
  } else if (Is(cmd, u"setGrpPrm")) {
    int a = 0, b = 0;
    // "brdr" holds two numbers under two event codes. Both are read first, so changing one writes
    // the other back as it was.
    ParseInt2(t->OwnAtt(u"brdr"), &a, &b);
    if (Is(part, u"mrc")) {
      recVal(kAttBrdr1, v, a);
      t->SetAttXY(u"brdr", v, b);
    } else if (Is(part, u"tmr")) {
      recVal(kAttBrdr2, v, b);
      t->SetAttXY(u"brdr", a, v);
    } else if (Is(part, u"ns")) {
      recVal(kAttNoScrHrz, v, NoScrHrzOf(t));
      t->SetNoScrHrz(v);
    } else if (Is(part, u"of")) {
      recVal(kAttUnfont, v, GetGrpUnfont(t));
      t->SetAttNum(u"unfont", v);
    } else if (Is(part, u"tit")) {
      const std::u16string old = own(u"tit");
      recStr(kAttTit, value, t->OwnAtt(u"tit") ? old.c_str() : nullptr);
      t->Elm::SetAtt(u"tit", value);
    } else if (part && *part) {
      // Parts without an event code of their own are stored directly, so these changes do not
      // appear on the undo chain.
      t->Elm::SetAtt(part, value);
    }
    if (P) Invalidate(P);
  }
}

// ============================================================================
// Shared lookups and the typing style
// ============================================================================

void GrupoEdit::SetNoScrHrz(int value) {
  Elm::SetAttInt(SettingGrp(this), u"NoScrHrz", value);
}

void GrupoEdit::SetFntPart(int code, const zchar* text, int value) {
  TypeStyle& s = Typing;
  // Codes 0 to 4 change one part of a font, so the remaining parts must be real values first and
  // are copied from the group's default font. Codes 5 and up do not need this and leave the font
  // parts alone.
  if (code >= 0 && code <= 4 && !s.hasFace && s.size <= 0 && s.bold <= 0 && s.italic <= 0 && s.j <= 0) {
    // Nothing chosen yet: the choice starts from the group's own font.
    const zchar* face = nullptr;
    int size = 0, bold = 0, italic = 0, underline = 0;
    GetDefFnt(&face, &size, &bold, &italic, &underline);
    s.hasFace = face != nullptr;
    s.face = face ? face : u"";
    s.size = size;
    s.bold = bold;
    s.italic = italic;
    s.underline = underline;
  }
  switch (code) {
    // A null text withdraws the choice, while an empty one counts as chosen; the flag beside the
    // string keeps the two apart. The colour cases 6 and 7 work the same way.
    case 0:
      s.hasFace = text != nullptr;
      s.face = text ? text : u"";
      break;
    case 1: s.size = value; break;
    case 2: s.bold = value; break;
    case 3: s.italic = value; break;
    case 4: s.underline = value; break;
    case 5: s.j = value; break;
    case 6:
      s.hasClr = text != nullptr;
      s.clr = text ? text : u"";
      break;
    case 7:
      s.hasBclr = text != nullptr;
      s.bclr = text ? text : u"";
      break;
    // The codes map to red, green and blue as code - 8. With no colour chosen yet the others start
    // at 0, so code 9 with 128 gives 0, 128, 0.
    case 8: case 9: case 10: {
      int rgb[3];
      if (!PropRgb(s.hasClr ? s.clr.c_str() : nullptr, rgb)) rgb[0] = rgb[1] = rgb[2] = 0;
      rgb[code - 8] = value;
      int ok = 0;
      const std::u16string now = PropRgbTxt(rgb, &ok);
      // If the components do not form a valid colour text, the earlier choice stays.
      if (ok) {
        s.hasClr = 1;
        s.clr = now;
      }
      break;
    }
    default:
      break;
  }
}
