// Attribute and font resolution of positioned elements: own value, property container,
// style sheet (the climb through groups to the page), write-back and defaults.
#include <string>

#include "ctl/ObjBs.h"
#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/elements/BaseP.h"
#include "zfrn/elements/PagCss.h"
#include "zfrn/windows/base/Vnt2.h"

namespace {

// Null and empty both count as not found, so an empty attribute lets the search go on.
bool Found(const zchar* v) { return v && *v; }
bool Is(const zchar* a, const zchar* b) { return a && TxtCmp(a, b) == 0; }
const zchar* OrEmpty(const zchar* s) { return s ? s : u""; }
// Is(t, u"grp") without a call, asked at every level of a climb.
bool IsGrp(const zchar* t) { return t && t[0] == u'g' && t[1] == u'r' && t[2] == u'p' && !t[3]; }

// The edit-root redirect maps the two "Ex" colours onto the surrounding group's colours.
void MapEx(const zchar** name, const zchar** tag) {
  if (Is(*name, u"clrEx")) {
    *name = u"clr";
    *tag = u"grp";
  } else if (Is(*name, u"bclrEx")) {
    *name = u"bclr";
    *tag = u"grp";
  }
}

// Mode 0 starts a search and splits it into the others: 1 and 2 carry a fixed style up towards the
// page, 3 lets the levels on the way contribute their own. depth counts calls, including those
// that change mode on the same element, so it grows faster than the tree height.
const zchar* FindAttAt(Base* e, const zchar* n, const zchar* t, const zchar* s, int mode,
                       int depth) {
  if (!e || depth >= kMaxElmDepth) return nullptr;
  BaseP* p = Base::AsP(e);
  if (p && p->PageFlag) {
    return p->Css ? p->Css->GetCssAtt(n, t, s, mode) : nullptr;
  }
  if (p && p->EdtRootFlag) {
    const zchar* own = e->OwnAtt(n);
    if (Found(own) || !e->Parent) return own;
    MapEx(&n, &t);
    // Above an edit root the search starts afresh with that root's style; the asker's style and
    // mode are dropped.
    return FindAttAt(e->Parent, n, t, e->OwnAtt(u"style"), 0, depth + 1);
  }
  switch (mode) {
    case 0:
      if (Found(s)) {
        const zchar* r = FindAttAt(e, n, t, s, 1, depth + 1);
        return Found(r) ? r : FindAttAt(e, n, t, s, 2, depth + 1);
      } else {
        const zchar* r = FindAttAt(e, n, t, s, 3, depth + 1);
        // With the empty style the page's mode 1 matches by tag, the last resort once the climb
        // gave no value.
        return Found(r) ? r : FindAttAt(e, n, t, u"", 1, depth + 1);
      }
    case 1:
    case 2:
      return e->Parent ? FindAttAt(e->Parent, n, t, s, mode, depth + 1) : nullptr;
    case 3: {
      const zchar* style = e->OwnAtt(u"style");
      if (IsGrp(t)) {
        // For the tag grp a level offers its own attribute, then the one in its style's rule, and
        // then the parent is asked. For other tags the own attribute is passed over and the
        // style's child rule for that tag is tried.
        const zchar* r = e->OwnAtt(n);
        if (Found(style) && !Found(r)) r = FindAttAt(e, n, t, style, 1, depth + 1);
        if (Found(r)) return r;
      } else if (Found(style)) {
        const zchar* r = FindAttAt(e, n, t, style, 2, depth + 1);
        if (Found(r)) return r;
      }
      return e->Parent ? FindAttAt(e->Parent, n, t, s, 3, depth + 1) : nullptr;
    }
    default:
      return nullptr;
  }
}

// The parts are pointers, so copies of this struct share the caller's variables. Numbers must
// start at -1 and the face empty, which marks them as missing.
struct FntParts {
  zchar* face;
  int* v[5];  // size, bold, underline, italic, j
  bool Complete() const { return FntComplete(face, v[0], v[1], v[2], v[3], v[4]); }
  void Fill(const zchar* text) const { FillFnt(text, face, v[0], v[1], v[2], v[3], v[4]); }
};

// Unlike an attribute, a font can gather its parts from several sources. Filling only what is
// missing lets the nearer source win: Arial without a size below and Times,12 above give Arial
// with 12.
void FindFntAt(Base* e, const FntParts& f, const zchar* t, const zchar* s, int mode, int depth) {
  if (!e || depth >= kMaxElmDepth || f.Complete()) return;
  BaseP* p = Base::AsP(e);
  if (p && p->PageFlag) {
    if (p->Css) p->Css->GetCssFnt(f.face, f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], t, s, mode);
    return;
  }
  if (p && p->EdtRootFlag) {
    f.Fill(e->OwnAtt(u"fnt"));
    if (f.Complete() || !e->Parent) return;
    // The face found above an edit root stays with the edit root; the asker keeps its own.
    zchar copy[kFntFaceMax];
    TxtCpy(copy, f.face);
    // Only the face is redirected: size and flags found above still reach the asker through the
    // shared pointers.
    FntParts up = f;
    up.face = copy;
    FindFntAt(e->Parent, up, t, e->OwnAtt(u"style"), 0, depth + 1);
    if (copy[0]) p->SetFntCache(copy);
    return;
  }
  switch (mode) {
    case 0:
      if (Found(s)) {
        FindFntAt(e, f, t, s, 1, depth + 1);
        if (!f.Complete()) FindFntAt(e, f, t, s, 2, depth + 1);
      } else {
        FindFntAt(e, f, t, s, 3, depth + 1);
        if (!f.Complete()) FindFntAt(e, f, t, u"", 1, depth + 1);
      }
      return;
    case 1:
    case 2:
      if (e->Parent) FindFntAt(e->Parent, f, t, s, mode, depth + 1);
      return;
    case 3: {
      const zchar* style = e->OwnAtt(u"style");
      if (IsGrp(t)) {
        f.Fill(e->OwnAtt(u"fnt"));
        if (Found(style) && !f.Complete()) FindFntAt(e, f, t, style, 1, depth + 1);
      } else if (Found(style)) {
        FindFntAt(e, f, t, style, 2, depth + 1);
      }
      if (!f.Complete() && e->Parent) FindFntAt(e->Parent, f, t, s, 3, depth + 1);
      return;
    }
    default:
      return;
  }
}

// Session value temp/to_z80zpl beginning with "Y": resolved style values are written back.
bool WriteBack(Vnt2* wnd) {
  if (!wnd) return false;
  const zchar* v = wnd->GetCfg(u"temp", u"to_z80zpl", 0);
  return v && v[0] == u'Y';
}

}  // namespace

const zchar* BaseP::FindStyleAtt(Base* e, const zchar* name, const zchar* tag,
                                 const zchar* style, int mode) {
  return FindAttAt(e, name, tag, style, mode, 0);
}

void BaseP::FindStyleFnt(Base* e, zchar* face, int* size, int* bold, int* underline,
                         int* italic, int* j, const zchar* tag, const zchar* style, int mode) {
  if (!face) return;
  FindFntAt(e, FntParts{face, {size, bold, underline, italic, j}}, tag, style, mode, 0);
}

const zchar* BaseP::GetAtt(const zchar* name) {
  if (!name || !*name) return u"";
  const zchar* v = OwnAtt(name);
  BaseP* p = ParentP();
  if (p && p->PropContFlag) {
    if (Found(v)) return v;
    // A value from the container outranks this element's style sheet rule; for brdr the container
    // is not asked.
    if (!Is(name, u"brdr")) v = Parent->GetAtt(name);
  }
  if (Found(v)) return v;
  const bool brdr = Is(name, u"brdr");
  if (!(EdtRootFlag && !PageFlag && brdr)) {
    const zchar* st = FindStyleAtt(this, name, u"grp", OwnAtt(u"style"), 0);
    if (Found(st)) {
      if (!WriteBack(Wnd)) return st;
      // SetAtt may replace the storage st points into, so the text is copied first and the result
      // is read again from the attribute.
      const std::u16string keep = st;
      SetAtt(name, keep.c_str());
      return OwnAtt(name);
    }
    v = st;
  }
  // These two have no default, so the caller can get null or an empty text here.
  if (brdr || Is(name, u"clrBrdr")) return v;
  if (Is(name, u"clr")) return u"75,75,75";
  if (Is(name, u"bclr")) return u"246,246,246";
  if (Is(name, u"fnt")) return u"Arial,16";
  return u"";
}

const zchar* BaseP::GetFnt(int* size, int* bold, int* underline, int* italic, int* j) {
  int v[5];
  const zchar* face = ParseFnt(OwnAtt(u"fnt"), &v[0], &v[1], &v[2], &v[3], &v[4]);
  const std::u16string style = OrEmpty(OwnAtt(u"style"));
  auto complete = [&] { return FntComplete(face, &v[0], &v[1], &v[2], &v[3], &v[4]); };
  if (!complete() && ParentP() && ParentP()->PropContFlag) {
    if (ObjBs* host = AsCtlHost(Parent)) {
      const zchar* hf = host->GetFnt(nullptr, &v[0], &v[1], &v[2], &v[3], &v[4]);
      SetFntCache(hf);
      face = fntName_;
    }
  }
  if (!complete()) {
    zchar buf[kFntFaceMax] = {};
    // The face known so far seeds the buffer, so the search keeps it and looks only for what is
    // missing.
    if (face) TxtCpyN(buf, face, kFntFaceMax);
    FindStyleFnt(this, buf, &v[0], &v[1], &v[2], &v[3], &v[4], u"grp", style.c_str(), 0);
    if (buf[0]) {
      // buf ends with this block, so the face moves to the cache before its pointer is returned.
      SetFntCache(buf);
      face = fntName_;
    }
  }
  if (!face || !*face) face = u"Arial";
  // The same defaults as GetAtt's Arial,16, for parts that no source supplied.
  if (v[0] == -1) v[0] = 16;
  for (int i = 1; i < 5; ++i) {
    if (v[i] == -1) v[i] = 0;
  }
  int* out[5] = {size, bold, underline, italic, j};
  for (int i = 0; i < 5; ++i) {
    if (out[i]) *out[i] = v[i];
  }
  return face;
}

// ---- Rule matching of a page's style sheet ----------------------------------------------

EXml* CssFindRule(EXml* rules, const zchar* tag, const zchar* style, int mode) {
  if (!rules) return nullptr;
  // The first match in list order wins; a rule without the attribute never matches.
  auto byAtt = [&](EXml* list, const zchar* att, const zchar* value) -> EXml* {
    const size_t count = list->GetChildCount(nullptr);
    for (size_t i = 0; i < count; ++i) {
      EXml* r = list->GetChildAt(i);
      const zchar* v = r ? r->GetAttValOrNull(att) : nullptr;
      if (v && value && TxtCmp(v, value) == 0) return r;
    }
    return nullptr;
  };
  if (mode == 1) {
    // A style without a rule gives null and does not fall back to the tag.
    if (Found(style)) return byAtt(rules, u"id", style);
    return tag ? byAtt(rules, u"obj", tag) : nullptr;
  }
  if (mode == 2) {
    if (!tag || !Found(style)) return nullptr;
    EXml* idRule = byAtt(rules, u"id", style);
    // Only the first rule with the id is searched: if its children lack the tag, a later rule with
    // the same id is not tried.
    return idRule ? byAtt(idRule, u"obj", tag) : nullptr;
  }
  return nullptr;
}

const zchar* CssRuleAtt(EXml* rules, const zchar* name, const zchar* tag, const zchar* style,
                        int mode) {
  EXml* r = CssFindRule(rules, tag, style, mode);
  return r && name ? r->GetAttValOrNull(name) : nullptr;
}

void CssRuleFnt(EXml* rules, zchar* face, int* size, int* bold, int* underline, int* italic,
                int* j, const zchar* tag, const zchar* style, int mode) {
  EXml* r = CssFindRule(rules, tag, style, mode);
  // Without a rule the caller's parts stay as they were, so its search can go on.
  if (r) FillFnt(r->GetAttValOrNull(u"fnt"), face, size, bold, underline, italic, j);
}
