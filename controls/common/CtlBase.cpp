// CtlBase: the common behaviour of every control.
//
// Sections: attribute texts | slots | script properties | fonts
#include "controls/common/CtlBase.h"

#include <algorithm>
#include <string>

#include "controls/common/CtlLib.h"
#include "ctl/ObjBs.h"
#include "draw/DevCon.h"
#include "draw/color.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/VnEvnt.h"

// ---- Attribute texts -----------------------------------------------------------------------

namespace ctl {

// A missing (null) or empty text is not off, so an attribute nobody wrote counts as on. Only the
// first character is looked at: "No" and "0,5" are both off.
bool IsOff(const zchar* value) {
  return value && (value[0] == '0' || value[0] == 'N' || value[0] == 'n');
}

// For "120,40", index 0 gives 120, because the conversion stops at the comma, and index 1 gives
// 40. A text without a comma, such as "120", gives 0 for index 1.
int PairNum(const zchar* text, int index) {
  if (!text) return 0;
  if (index == 0) return TxtToInt(text);
  const zchar* comma = TxtChr(text, ',');
  return comma ? TxtToInt(comma + 1) : 0;
}

void Consume(VnEvnt* e) { MarkDone(e); }

}  // namespace ctl

namespace {

using ctl::IsOff;
using ctl::PairNum;

// Rebuilt attribute texts are limited to this many characters.
constexpr size_t kAttTxtMax = 300;

std::u16string Num(long long v) { return FromUtf8(std::to_string(v)); }

// The cut is by length alone, so an overlong text loses its end, which is where the second number
// or the flag letters stand.
std::u16string Limit(std::u16string s) {
  if (s.size() > kAttTxtMax) s.resize(kAttTxtMax);
  return s;
}

// A null first text matches nothing, so callers may pass a sub-name that was not given. The second
// text must not be null.
bool Is(const zchar* a, const zchar* b) { return a && TxtCmp(a, b) == 0; }

// Appends to the text already in the buffer, within its capacity.
void Append(zchar* buf, int capacity, const std::u16string& s) {
  if (!buf || capacity <= 0) return;
  size_t len = 0;
  while (len < static_cast<size_t>(capacity) && buf[len]) ++len;
  // No terminator was found within the capacity, so there is no room to add anything and the
  // buffer stays as it is.
  if (len >= static_cast<size_t>(capacity)) return;
  TxtCpyN(buf + len, s.c_str(), static_cast<size_t>(capacity) - len);
}

// Writes at the start of the buffer, within its capacity.
void Put(zchar* buf, int capacity, const std::u16string& s) {
  if (buf && capacity > 0) TxtCpyN(buf, s.c_str(), static_cast<size_t>(capacity));
}

// The colour attribute named by the letters after the component letter ("Pn", "Bk",
// "Br") and the component the first letter names; false for any other sub-name.
bool ColourTarget(const zchar* sub, const zchar** att, int* index, int* code) {
  // One component letter and two target letters are the least that can match. On false the outputs
  // may be unset, so callers must return without using them.
  if (!sub || TxtLen(sub) < 3) return false;
  int comp;
  switch (sub[0]) {
    case 'r': comp = 0; break;
    case 'g': comp = 1; break;
    case 'b': comp = 2; break;
    default: return false;
  }
  // Each attribute owns three neighbouring places of ClrCache, and index becomes the place of one
  // component. For "gBk" comp is 1 and the group starts at 3, so index is 4 and att is "bclr". The
  // code is the one SetScrProp hands to NvoEvntCStr.
  if (TxtCmpN(sub + 1, u"Pn", 2) == 0) *att = u"clr", *index = 0, *code = 3;
  else if (TxtCmpN(sub + 1, u"Bk", 2) == 0) *att = u"bclr", *index = 3, *code = 4;
  else if (TxtCmpN(sub + 1, u"Br", 2) == 0) *att = u"clrBrdr", *index = 6, *code = 4;
  else return false;
  *index += comp;
  return true;
}

// The font text of "fnt": face before the first comma, size after it, flag letters.
struct FontTxt {
  std::u16string face;
  int size = 0;
  int bold = 0, italic = 0, s = 0, j = 0;

  // "Arial,12bi" gives face "Arial", size 12, bold and italic. Without a comma the whole text is
  // the face and the rest stays 0.
  explicit FontTxt(const zchar* text) {
    if (!text) return;
    const zchar* comma = TxtChr(text, ',');
    if (!comma) {
      face = text;
      return;
    }
    face.assign(text, static_cast<size_t>(comma - text));
    size = TxtToInt(comma + 1);
    // The scan starts at the size, whose digits match no case. Of the letters j and c, the later
    // one decides j.
    for (const zchar* p = comma + 1; *p; ++p) {
      switch (*p) {
        case 'b': bold = 1; break;
        case 'i': italic = 1; break;
        case 's': s = 1; break;
        case 'j': j = 1; break;
        case 'c': j = 0; break;
        default: break;
      }
    }
  }
  // j is not asked about: a text holding nothing but j counts as empty, and setObjFont then
  // removes the attribute.
  bool Empty() const { return face.empty() && size < 1 && !bold && !italic && !s; }
  // The comma and a size are written even when the size is unset, as in "Arial,0b", so that the
  // constructor finds the flag letters again after the comma.
  std::u16string Text() const {
    std::u16string t = face + u"," + Num(size < 1 ? 0 : size);
    if (bold) t += u"b";
    if (italic) t += u"i";
    if (s) t += u"s";
    if (j) t += u"j";
    return Limit(t);
  }
};

// The result points into s, so the string must live as long as the pointer is used. Null stands
// for "no attribute", as distinct from an empty text.
const zchar* OrNull(const std::u16string& s, bool null) { return null ? nullptr : s.c_str(); }

}  // namespace

// ---- Slots ---------------------------------------------------------------------------------------

CtlBase::CtlBase(ObjBs* host, const zchar* typeName, const CtlAttDefault* defaults, size_t count)
    : Host(host), typeName_(typeName), defaults_(defaults), defaultCount_(count) {}

ObjBs* CtlBase::GetHost() { return Host; }
const zchar* CtlBase::GetTypeName() { return typeName_; }
int CtlBase::IsEmpty() { return Deleted; }
int CtlBase::GetTxtHeight() { return TxtHeight; }
int CtlBase::GetFocusState() { return FocusState; }

// An empty value from the host counts as not given and falls through to the defaults table, where
// the first entry with the name wins.
const zchar* CtlBase::GetAtt(const zchar* name) {
  if (!name) return u"";
  if (Host) {
    const zchar* v = Host->GetStyleAtt(name, GetTypeName());
    if (v && *v) return v;
  }
  for (size_t i = 0; i < defaultCount_; ++i)
    if (TxtCmp(defaults_[i].name, name) == 0) return defaults_[i].value;
  return u"";
}

int CtlBase::OnMouseDown(VnEvntM* m) {
  ctl::Consume(m);
  return 1;
}
int CtlBase::OnMouseUp(VnEvntM* m) {
  ctl::Consume(m);
  return 1;
}
int CtlBase::OnMouseMove(VnEvntM* m) {
  ctl::Consume(m);
  return 1;
}

// Focus is only taken from state 0: a call with 2 while the state is 1 changes nothing. Negative
// states are ignored.
int CtlBase::SetFocusState(int state, int, int) {
  if (!Host || state < 0) return 1;
  if (state == 0) {
    // The script runs while the state is still 1. The state is tested again after it, since the
    // script may itself have taken the focus away; then there is nothing left to clear or redraw.
    if (FocusState == 1) RunOwnScript(u"OnLeave");
    if (FocusState == 0) return 1;
    FocusState = 0;
    Host->Redraw(0);
    return 1;
  }
  if (FocusState == 0) {
    FocusState = state;
    Host->Redraw(0);
  }
  return 1;
}

bool CtlBase::RunOwnScript(const zchar* att) {
  const zchar* v = Host ? Host->GetAtt(att, 0, 0) : nullptr;
  if (!v || !*v) return false;
  const std::u16string keep = v;
  Host->RunScr(keep.c_str());
  return true;
}

// The element and its parent must both be available and visible. Attributes that are not set do
// not stand in the way, as IsOff is false for null.
int CtlBase::CanFocus() {
  if (!Host) return 0;
  if (IsOff(Host->GetAtt(u"available", 0, 0)) || IsOff(Host->GetAtt(u"visible", 0, 0)) ||
      IsOff(Host->GetParentAtt(u"available")) || IsOff(Host->GetParentAtt(u"visible")))
    return 0;
  return 1;
}

int CtlBase::GetMaxChars() {
  const zchar* nc = Host ? Host->GetAtt(u"nc", 0, 0) : nullptr;
  return nc ? TxtToInt(nc) : 0;
}

const zchar* CtlBase::GetToolTip() { return Host ? Host->GetAtt(u"tooltip", 0, 0) : nullptr; }

// The text is kept in a member so that the returned pointer outlives the call. The next call
// rebuilds it, so callers should not hold on to the pointer.
const zchar* CtlBase::GetEdtPagName() {
  edtPag_ = u"_zs_edt";
  if (const zchar* t = GetTypeName()) edtPag_ += t;
  return edtPag_.c_str();
}

// Only a deletion that starts at position 0 and covers at least one character removes the control;
// anything else returns 0 and changes nothing. The event is made only when record is set, whereas
// DsgnDelSel makes it whenever there is a host.
int CtlBase::DsgnDelTxt(int record, int pos, int count) {
  if (pos != 0 || count <= 0) return 0;
  if (record && Host) Host->NvoEvntElm(0, 0, 0, 1);
  Deleted = 1;
  return 1;
}

int CtlBase::DsgnDelSel() {
  if (Host) Host->NvoEvntElm(0, 0, 0, 1);
  Deleted = 1;
  return 1;
}

int CtlBase::DsgnApplyEvnt(int) {
  Deleted = 1;
  return 1;
}

// Codes 1 and 2 change the element's own attributes, 3 to 5 those of its parent. An unknown code
// returns 0 before the redraw.
int CtlBase::DsgnSetStr(int code, const zchar* text, Evento*) {
  if (!Host) return 0;
  switch (code) {
    case 1: Host->SetAtt(u"dim", text); break;
    case 2:
      Host->SetAtt(u"id", text);
      Host->SetCaretPos(-2);
      break;
    case 3: Host->SetParentAtt(u"clr", text); break;
    case 4: Host->SetParentAtt(u"bclrInp", text); break;
    case 5: Host->SetParentAtt(u"fnt", text); break;
    default: return 0;
  }
  Host->Redraw(0);
  if (code == 5) Host->SetCaretPos(-3);
  return 1;
}

// ---- Script properties -------------------------------------------------------------------------

int CtlBase::GetScrProp(const zchar* name, const zchar* sub, zchar* buf, int capacity, EXml*,
                        int*) {
  // The result tells whether the name is known, not whether text was written: a known name with an
  // unknown sub-name still gives 1.
  if (!Host || !name) return 0;
  if (Is(name, u"ObjSize")) {
    // Append adds to what the buffer already holds, so it must come in terminated. The colour and
    // font branches use Put and overwrite it.
    Append(buf, capacity, Num(PairNum(Host->GetAtt(u"dim", 0, 0), Is(sub, u"h") ? 1 : 0)));
    return 1;
  }
  if (Is(name, u"ObjColor")) {
    const zchar* att;
    int index, code;
    if (!ColourTarget(sub, &att, &index, &code)) return 1;
    // Steps back to the red place of the group: index 4 gives 4 - 1 = 3.
    const int base = index - index % 3;
    // -1 in all three marks "no colour", and stays when the attribute is absent or its text gives
    // no colour object.
    int rgb[3] = {-1, -1, -1};
    const zchar* v = Host->GetAtt(att, 0, 0);
    MnjWin* win = CtlWin();
    if (v && *v && win) {
      if (color* c = win->NvoClrTxt(v)) {
        c->GetRgb(&rgb[0], &rgb[1], &rgb[2]);
        win->DelClr(c);
      }
    }
    // All three components are stored, not just the one asked for, because setObjColor changes one
    // and takes the other two from this cache.
    for (int k = 0; k < 3; ++k) ClrCache[base + k] = rgb[k];
    Put(buf, capacity, Num(ClrCache[index]));
    return 1;
  }
  if (Is(name, u"ObjFont")) {
    const zchar* fnt = Host->GetAtt(u"fnt", 0, 0);
    const FontTxt f(fnt);
    if (Is(sub, u"font")) Put(buf, capacity, f.face);
    else if (Is(sub, u"fnth")) Put(buf, capacity, Num(f.size));
    else if (Is(sub, u"fb")) Put(buf, capacity, Num(f.bold));
    else if (Is(sub, u"fi")) Put(buf, capacity, Num(f.italic));
    else if (Is(sub, u"fs")) Put(buf, capacity, Num(f.s));
    return 1;
  }
  if (Is(name, u"ObjPrm")) {
    const zchar* brdr = Host->GetAtt(u"brdr", 0, 0);
    if (Is(sub, u"mrc")) {
      Append(buf, capacity, Num(std::max(0, PairNum(brdr, 0))));
    } else if (Is(sub, u"tmr")) {
      Append(buf, capacity, Num(PairNum(brdr, 1)));
    } else if (Is(sub, u"elem") && !ElemIsAtt) {
      // The table answers with its columns; other controls have nothing here.
    } else if (sub) {
      // A non-empty attribute is given as it stands. Otherwise the sub-names below have fixed
      // answers, such as "string" for "type" and "-1" for "nc".
      const zchar* v = Host->GetAtt(sub, 0, 0);
      if (v && *v) {
        Append(buf, capacity, v);
      } else if (Is(sub, u"type")) {
        Append(buf, capacity, u"string");
      } else if (Is(sub, u"nc") || Is(sub, u"nd")) {
        Append(buf, capacity, u"-1");
      } else if (Is(sub, u"modify") || Is(sub, u"available") || Is(sub, u"visible") ||
                 Is(sub, u"Null")) {
        Append(buf, capacity, u"Y");
      } else if (!v && buf && capacity > 0) {
        // Only an absent attribute clears the buffer; one that is present but empty leaves the
        // buffer's text alone.
        buf[0] = 0;
      }
    }
    return 1;
  }
  return 0;
}

void CtlBase::SetScrProp(const zchar* name, const zchar* sub, const zchar* value, EXml*) {
  if (!Host || !name) return;
  const std::u16string val = value ? value : u"";
  if (Is(name, u"setObjSize")) {
    const zchar* old = Host->GetAtt(u"dim", 0, 0);
    // The other half of the pair is kept: with "120,40", setting h to "55" gives "120,55", and any
    // other sub-name set to "200" gives "200,40".
    const std::u16string now = Limit(Is(sub, u"h") ? Num(PairNum(old, 0)) + u"," + val
                                                   : val + u"," + Num(PairNum(old, 1)));
    // The old text is copied and handed to the event before SetAtt replaces it. A null old value
    // is passed on as null, so that "absent" stays apart from "empty".
    const std::u16string before = old ? old : u"";
    Host->NvoEvntCStr(1, now.c_str(), old ? before.c_str() : nullptr);
    Host->SetAtt(u"dim", now.c_str());
    return;
  }
  if (Is(name, u"setObjColor")) {
    const zchar* att;
    int index, code;
    if (!ColourTarget(sub, &att, &index, &code)) return;
    ClrCache[index] = TxtToInt(val.c_str());
    const int base = index - index % 3;
    // The colour is removed only when all three components are -1.
    const bool none = ClrCache[base] == -1 && ClrCache[base + 1] == -1 && ClrCache[base + 2] == -1;
    std::u16string now;
    if (!none) {
      int rgb[3];
      // With some components set, a negative one counts as 255: a cache of 10, -1, -1 gives 10,
      // 255, 255.
      for (int k = 0; k < 3; ++k) rgb[k] = ClrCache[base + k] < 0 ? 255 : ClrCache[base + k];
      MnjWin* win = CtlWin();
      color* c = win ? win->NvoClrRgb(rgb[0], rgb[1], rgb[2]) : nullptr;
      if (c) {
        const zchar* t = c->GetTxt();
        // The text is copied before DelClr gives the colour object back, as t comes from that
        // object.
        now = t ? t : u"";
        win->DelClr(c);
      } else {
        // Without a window or a colour object the text is the plain numbers, such as "10,255,255".
        now = Num(rgb[0]) + u"," + Num(rgb[1]) + u"," + Num(rgb[2]);
      }
      now = Limit(now);
    }
    const zchar* old = Host->GetAtt(att, 0, 0);
    const std::u16string before = old ? old : u"";
    Host->NvoEvntCStr(code, OrNull(now, none), old ? before.c_str() : nullptr);
    Host->SetAtt(att, OrNull(now, none));
    return;
  }
  if (Is(name, u"setObjFont")) {
    const zchar* old = Host->GetAtt(u"fnt", 0, 0);
    const std::u16string before = old ? old : u"";
    // The old text is taken apart, one part is changed and the whole is written again, so the
    // others survive: "Arial,12b" with fi set to 1 becomes "Arial,12bi".
    FontTxt f(old);
    if (Is(sub, u"font")) {
      f.face = val;
      while (!f.face.empty() && f.face.back() == ' ') f.face.pop_back();
    } else if (Is(sub, u"fnth")) {
      f.size = TxtToInt(val.c_str());
    } else if (Is(sub, u"fb")) {
      // Only the number 1 switches a flag on; any other value switches it off.
      f.bold = TxtToInt(val.c_str()) == 1;
    } else if (Is(sub, u"fi")) {
      f.italic = TxtToInt(val.c_str()) == 1;
    } else if (Is(sub, u"fs")) {
      f.s = TxtToInt(val.c_str()) == 1;
    }
    const bool none = f.Empty();
    const std::u16string now = none ? std::u16string() : f.Text();
    Host->NvoEvntCStr(5, OrNull(now, none), old ? before.c_str() : nullptr);
    if (none) Host->DelAtt(u"fnt");
    else Host->SetAtt(u"fnt", now.c_str());
    return;
  }
  if (Is(name, u"setObjPrm")) {
    const zchar* brdr = Host->GetAtt(u"brdr", 0, 0);
    // Negative numbers become 0. Only the two border sub-names use v; other attributes take the
    // text unchanged.
    const int v = std::max(0, TxtToInt(val.c_str()));
    if (Is(sub, u"mrc")) {
      Host->SetAtt(u"brdr", Limit(Num(v) + u"," + Num(PairNum(brdr, 1))).c_str());
    } else if (Is(sub, u"tmr")) {
      Host->SetAtt(u"brdr", Limit(Num(std::max(0, PairNum(brdr, 0))) + u"," + Num(v)).c_str());
    } else if (Is(sub, u"elem") && !ElemIsAtt) {
      // The table takes its columns here; other controls have nothing.
    } else if (sub) {
      // Passes value rather than val, so a null reaches SetAtt as null and not as an empty text.
      Host->SetAtt(sub, value);
    }
    Host->Redraw(0);
  }
}

// ---- Fonts ----------------------------------------------------------------------------------------

int CtlBase::SelectFnt(int emphasis, DevCon* dc, const zchar*) {
  if (!dc || !Host) return 0;
  int size = 0, bold = 0, underline = 0, italic = 0, j = 0;
  const zchar* face = Host->GetFnt(GetTypeName(), &size, &bold, &underline, &italic, &j);
  // Emphasis is shown by underlining, so a font that is underlined already looks the same with and
  // without it.
  HFONT f = dc->GetFnt(face, size, 0, bold ? 700 : 0, italic, underline || emphasis ? 1 : 0);
  return dc->SelFnt(f);
}

// ---- Looks of a face ------------------------------------------------------------------------

void CtlBase::DisabledLook(color* fg, color* bg, std::u16string* border) {
  // GetAtt also searches the control's defaults table, so a control can supply these looks there.
  // Each of the three outputs may be null and is then skipped.
  const zchar* dis = GetAtt(u"disClrBrdr");
  if (border && dis && *dis) *border = dis;
  const zchar* disFnt = GetAtt(u"disFntClr");
  if (fg && disFnt && *disFnt) fg->SetTxt(disFnt);
  const zchar* disBack = GetAtt(u"disClr");
  if (bg && disBack && *disBack) bg->SetTxt(disBack);
  else if (bg) bg->Shade(15);
}

bool CtlBase::SelectedLook(color* fg, color* bg) {
  const int anchor = Host ? Host->GetSelAnchor() : -1;
  // Without a host the anchor is -1, so this test returns before Host is used. An anchor equal to
  // the caret means an empty selection.
  if (anchor == -1 || anchor == Host->GetCaretPos()) return false;
  // The caller's colours are changed in place, so a second call on the same objects would shade
  // them again.
  if (fg) fg->Shade(128);
  if (bg) bg->Shade(128);
  return true;
}
