// Text runs: attribute and font resolution through the text's group, measuring, the run's
// characters, the style comparison, and painting and HTML output of a part of a run.
#include "zfrn/elements/text/ElemTxt.h"

#include <algorithm>
#include <cstdlib>

#include "ctl/ObjBs.h"
#include "draw/DevCon.h"
#include "draw/color.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "xml/EXml.h"
#include "zfrn/elements/BaseP.h"
#include "zfrn/elements/Paint3d.h"
#include "zfrn/elements/text/Texto.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/Elmn.h"

namespace {

// Resolves the style of a text run and uses it to measure, compare, paint and export the run.
// Attributes and fonts are looked up in layers: the host control's properties, the run's own
// values when the group's uniform font is off, the style sheet, then fixed defaults. Text edits go
// through SetTxt, which also drops the cached length. Measuring, painting and HTML output all take
// their characters from Shown, so a password appears as stars in each of them. Measure has to run
// before PaintPart, which uses the Depth it stores, and before MeasurePart is asked for the whole
// run.
bool Found(const zchar* v) { return v && *v; }
bool Is(const zchar* a, const zchar* b) { return a && TxtCmp(a, b) == 0; }

void Put(int* p, int v) {
  if (p) *p = v;
}

// A drawing context for the call: the given one, or a display context borrowed for it.
class DcFor {
public:
  explicit DcFor(DevCon* dc) : dc_(dc) {
    // own_ is set only for a borrowed context, so the destructor gives back that one and leaves
    // the caller's alone. Without a window Get() stays null, and callers must test it.
    if (!dc_ && Frn().win) dc_ = own_ = Frn().win->NvoDevCon(nullptr);
  }
  ~DcFor() {
    if (own_ && Frn().win) Frn().win->DelDevCon(own_);
  }
  DevCon* Get() const { return dc_; }

private:
  DevCon* dc_ = nullptr;
  DevCon* own_ = nullptr;
};

}  // namespace

ElemTxtImp* GrpElemTxtImp::Add() {
  pieces_.push_back(std::make_unique<ElemTxtImp>());
  // The piece stays at its address while the vector grows, because the vector holds only pointers;
  // Clear ends its life.
  return pieces_.back().get();
}

const zchar* FirstChildTxt(const Elm* e) {
  const Elm* c = e ? e->GetChild(0) : nullptr;
  return c ? c->GetStr(kSlotText) : nullptr;
}

int GetGrpUnfont(Base* grp) {
  Base* at = grp;
  // The counter bounds the climb, so even a parent chain that never ends cannot hang the lookup.
  for (int i = 0; at && i < kMaxElmDepth; ++i) {
    BaseP* p = at->ParentP();
    if (!p || p->GetElmType() != kKindGroup || p->EdtRootFlag) break;
    at = p;
  }
  if (!at) return 1;
  const Att* a = at->FindAtt(u"unfont");
  if (!a) return 1;
  const zchar* v = a->GetStr(kSlotText);
  if (!v || !*v) return 0;
  return TxtToInt(v);
}

// ---- The run ----------------------------------------------------------------------------

ElemTxt::ElemTxt(Texto* owner) : Owner(owner) {
  // Paired with the MarkTxtRun(false) in the destructor.
  MarkTxtRun(true);
  SetStr(kSlotName, u"txt");
  // The characters live in this child, not in the run itself; without it GetTxt gives null and Len
  // gives 0.
  Elm* text = new Elm;
  text->SetParent(this);
  AddElm(text);
}

ElemTxt::~ElemTxt() { MarkTxtRun(false); }

Base* ElemTxt::Group() const { return Owner ? Owner->Parent : nullptr; }

int ElemTxt::Unfont() const { return GetGrpUnfont(Group()); }

const zchar* ElemTxt::GetTxt() const { return FirstChildTxt(this); }

int ElemTxt::Len() const {
  const zchar* t = GetTxt();
  if (!t) return 0;
  // The cache is keyed by the text's address, not its contents. A change that leaves the text at
  // the same address would go unnoticed, hence TxtChanged after every outside write.
  if (t != lenOf_) {
    len_ = static_cast<int>(TxtLen(t));
    lenOf_ = t;
  }
  return len_;
}

void ElemTxt::SetTxt(const zchar* text, int len) {
  TxtChanged();
  Elm* c = GetChild(0);
  if (!c) {
    c = new Elm;
    c->SetParent(this);
    AddElm(c);
  }
  // Null stores a null value in the child, so the child itself remains for the next text.
  if (!text) {
    c->SetStr(kSlotText, nullptr, 0);
    return;
  }
  const size_t n = TxtLen(text);
  // A negative or too large length means the whole text: for "abcd", 2 takes "ab", while -1 and 9
  // both take all four characters.
  const size_t take = len < 0 || static_cast<size_t>(len) > n ? n : static_cast<size_t>(len);
  c->SetStr(kSlotText, text, take);
}

void ElemTxt::DelChars(int index, int count) {
  // Works on a copy, since SetTxt replaces the stored text this one is read from.
  const std::u16string t = GetTxt() ? GetTxt() : u"";
  const int n = static_cast<int>(t.size());
  index = std::clamp(index, 0, n);
  // Clamped after index, so the range ends inside the text: for "abcdef" with index 4 and count 5,
  // count becomes 2 and "abcd" remains.
  count = std::clamp(count, 0, n - index);
  if (count <= 0) return;
  const std::u16string rest = t.substr(0, static_cast<size_t>(index)) +
                              t.substr(static_cast<size_t>(index + count));
  SetTxt(rest.c_str(), -1);
}

void ElemTxt::DelPart(int record, int start, int count, int offset) {
  const int n = Len();
  start = std::clamp(start, 0, n);
  count = std::clamp(count, 0, n - start);
  if (count <= 0) return;
  // Recorded before the deletion, while the characters are still in the run, and after the
  // clamping, so the record matches what goes. A run starting at 10 with start 3 is recorded at
  // text position 13.
  if (record && Owner) Owner->NvoEvntEdt(1, offset + start, this, start, count);
  DelChars(start, count);
}

int ElemTxt::CopyPartXml(Elm* target, int start, int count) {
  const int n = Len();
  start = std::clamp(start, 0, n);
  count = std::clamp(count, 0, n - start);
  if (!target || count <= 0) return 0;
  // The snapshot is made from the whole run and its text child is then cut down to the part.
  // GetTxt cannot be null here, as count is above 0 only for a run with text.
  Elmn* copy = new Elmn(GetElmType(), this, target);
  const std::u16string part = std::u16string(GetTxt()).substr(static_cast<size_t>(start),
                                                             static_cast<size_t>(count));
  if (Elm* c = copy->GetChild(0)) c->SetStr(kSlotText, part.c_str(), part.size());
  target->AddElm(copy);
  return 1;
}

const zchar* ElemTxt::GetAtt(const zchar* name) {
  if (!name || !*name) return u"";
  Base* grp = Group();
  BaseP* host = grp ? grp->ParentP() : nullptr;
  const zchar* v = nullptr;
  if (host && host->PropContFlag) v = host->GetAtt(name);
  // With the uniform font off, these three attributes come from the run and take the place of the
  // host's value; other names never read the run's own attribute here.
  if (Unfont() == 0 && (Is(name, u"clr") || Is(name, u"bclr") || Is(name, u"fnt"))) {
    v = OwnAtt(name);
  }
  if (Found(v)) return v;
  if (grp) {
    const zchar* style = OwnAtt(u"style");
    v = BaseP::FindStyleAtt(grp, name, u"txt", style, 0);
    // The "txt" rules are asked before the "grp" ones, so a rule for runs beats a rule for groups.
    if (!Found(v)) v = BaseP::FindStyleAtt(grp, name, u"grp", style, 0);
    if (Found(v)) return v;
  }
  if (Is(name, u"clr")) return u"75,75,75";
  if (Is(name, u"bclr")) return u"246,246,246";
  if (Is(name, u"fnt")) return u"Arial,16";
  return u"";
}

const zchar* ElemTxt::GetFnt(int* size, int* bold, int* underline, int* italic, int* j) {
  // -1 means not set yet, which keeps an explicit 0, such as bold off, apart from a missing value.
  int v[5] = {-1, -1, -1, -1, -1};  // size, bold, underline, italic, alignment letter
  zchar face[kFntFaceMax] = {};
  Base* grp = Group();
  BaseP* host = grp ? grp->ParentP() : nullptr;
  if (host && host->PropContFlag) {
    if (ObjBs* bs = AsCtlHost(host)) {
      const zchar* f = bs->GetFnt(nullptr, &v[0], &v[1], &v[2], &v[3], &v[4]);
      if (f) TxtCpyN(face, f, kFntFaceMax);
    }
  }
  if (Unfont() == 0) {
    const zchar* own = OwnAtt(u"fnt");
    if (Found(own)) {
      std::u16string f;
      int p[5];
      ParseFntText(own, &f, &p[0], &p[1], &p[2], &p[3], &p[4]);
      if (!f.empty()) {
        // Cut to leave room for the terminating zero, as the copy below has no limit of its own.
        if (f.size() >= static_cast<size_t>(kFntFaceMax)) f.resize(kFntFaceMax - 1);
        TxtCpy(face, f.c_str());
      }
      for (int i = 0; i < 5; ++i) {
        // Merged field by field: if the host gave size 12 and the run's own text sets only bold,
        // size stays 12 and bold comes from the run.
        if (p[i] != -1) v[i] = p[i];
      }
    }
  }
  auto complete = [&] { return FntComplete(face, &v[0], &v[1], &v[2], &v[3], &v[4]); };
  // The style sheet is searched only while some part of the font is still missing, and the "grp"
  // rules only if the "txt" rules did not complete it.
  if (!complete() && grp) {
    const zchar* style = OwnAtt(u"style");
    BaseP::FindStyleFnt(grp, face, &v[0], &v[1], &v[2], &v[3], &v[4], u"txt", style, 0);
    if (!complete()) {
      BaseP::FindStyleFnt(grp, face, &v[0], &v[1], &v[2], &v[3], &v[4], u"grp", style, 0);
    }
  }
  if (!face[0]) TxtCpy(face, u"Arial");
  if (v[0] == -1) v[0] = 16;
  for (int i = 1; i < 5; ++i) {
    if (v[i] == -1) v[i] = 0;
  }
  // face is a local buffer, so the caller gets the cached copy. A later GetFnt sets the cache
  // again, which is why callers that go on working with the face copy it into a string.
  SetFntCache(face);
  Put(size, v[0]);
  Put(bold, v[1]);
  Put(underline, v[2]);
  Put(italic, v[3]);
  Put(j, v[4]);
  return GetFntCache();
}

std::u16string ElemTxt::Shown(int from, int to) const {
  const zchar* t = GetTxt();
  const int n = static_cast<int>(TxtLen(t));
  from = std::clamp(from, 0, n);
  if (to < 0 || to > n) to = n;
  if (to <= from) return std::u16string();
  BaseP* p = Owner ? Owner->ParentP() : nullptr;
  // One star for each character, so positions and counts stay valid: from 2 to 5 gives "***".
  if (p && p->IsPwdInput()) return std::u16string(static_cast<size_t>(to - from), u'*');
  return std::u16string(t + from, static_cast<size_t>(to - from));
}

const zchar* ElemTxt::SelectFont(DevCon* dc) {
  int size, bold, underline, italic, j;
  const zchar* face = GetFnt(&size, &bold, &underline, &italic, &j);
  // Only a bold value of exactly 1 selects weight 700; other values pass 0, the default weight.
  if (dc) dc->SelFnt(dc->GetFnt(face, size, 0, bold == 1 ? 700 : 0, italic, underline));
  return face;
}

void ElemTxt::Measure(DevCon* given) {
  // Cleared first, so an empty run, or one without a drawing context, ends with a zero extent
  // instead of the previous one.
  W = H = 0;
  if (Len() < 1) return;
  DcFor dc(given);
  if (!dc.Get()) return;
  SelectFont(dc.Get());
  const std::u16string t = Shown(0, -1);
  dc.Get()->GetTxtDim(&W, &H, t.c_str(), static_cast<int>(t.size()));
  int avg = 0, line = 0, descent = 0, internal = 0, external = 0;
  dc.Get()->GetFntMetrics(&avg, &line, &descent, &internal, &external);
  // Only a raised run adds its offset to the depth, while the height grows either way. With
  // descent 3 and external 1, VOff -4 gives Depth 8 and VOff 4 gives Depth 4; H grows by 4 in both
  // cases.
  Depth = descent + external + (VOff < 0 ? -VOff : 0);
  H += std::abs(VOff);
}

void ElemTxt::MeasurePart(int* len, int* w, int* h, DevCon* given, int from, int to) {
  const int n = Len();
  Put(len, n);
  Put(w, W);
  Put(h, H);
  // The whole run is answered from the extent Measure cached, without a drawing context.
  if (from == 0 && to < 0) return;
  if (from > 0 && to >= 0 && to < from) {
    Put(len, 0);
    Put(w, 0);
    Put(h, 0);
    return;
  }
  // An end beyond the run is cut back: with 10 characters, 8 to 20 measures 2.
  if (to < 0 || to > n) to = n;
  from = std::clamp(from, 0, n);
  const int count = std::max(to - from, 0);
  Put(len, count);
  int pw = 0, ph = 0;
  DcFor dc(given);
  if (dc.Get() && count > 0) {
    SelectFont(dc.Get());
    const std::u16string t = Shown(from, to);
    dc.Get()->GetTxtDim(&pw, &ph, t.c_str(), static_cast<int>(t.size()));
  }
  Put(w, pw);
  // This is the height of the bare text; unlike the cached H it does not include the vertical
  // offset.
  Put(h, ph);
}

const zchar* ElemTxt::GetClr() {
  if (Unfont() == 0) return GetAtt(u"clr");
  // With the uniform font on, the colour is searched from the group upward and the run's own one
  // is not read.
  return Base::GetAttUp(Group(), u"clr", 0);
}

void ElemTxt::GetStyle(std::u16string* face, int* size, int* bold, int* underline, int* italic,
                       std::u16string* clr, std::u16string* bclr) {
  int s, b, u, it, j;
  const std::u16string spec = GetAtt(u"fnt");
  const zchar* f = ParseFnt(spec.c_str(), &s, &b, &u, &it, &j);
  if (face) *face = f ? f : u"";
  // A zero leaves the caller's variable untouched, so the caller must set the numbers before the
  // call.
  if (size && s != 0) *size = s;
  if (bold && b != 0) *bold = b;
  if (italic && it != 0) *italic = it;
  if (underline && u != 0) *underline = u;
  if (clr) {
    const zchar* c = GetClr();
    *clr = c ? c : u"";
  }
  if (bclr) {
    if (const zchar* bg = Base::GetAttUp(Group(), u"bclr", 0)) *bclr = bg;
  }
}

namespace {

// The components of a colour text as the colour object reads it; black when it is none.
int RgbOf(const zchar* text) {
  MnjWin* win = Frn().win;
  // Without a window or a colour text the result is 0, which compares equal to black.
  if (!win || !text) return 0;
  color* c = win->NvoClrTxt(text);
  if (!c) return 0;
  int r, g, b;
  c->GetRgb(&r, &g, &b);
  win->DelClr(c);
  // Packed into one number for comparison: 75,75,75 becomes 0x4B4B4B.
  return ((r & 255) << 16) | ((g & 255) << 8) | (b & 255);
}

}  // namespace

int ElemTxt::IsSameStyle(ElemTxt* o) {
  if (!o) return 0;
  int a[5], b[5];
  const std::u16string fa = GetFnt(&a[0], &a[1], &a[2], &a[3], &a[4]);
  const std::u16string fb = o->GetFnt(&b[0], &b[1], &b[2], &b[3], &b[4]);
  if (fa != fb) return 0;
  // Stops at 4 on purpose of the comparison: index 4 is the alignment letter, which does not keep
  // two runs apart.
  for (int i = 0; i < 4; ++i) {
    if (a[i] != b[i]) return 0;
  }
  // Compared as numbers, so two different spellings of one colour count as the same.
  return RgbOf(GetClr()) == RgbOf(o->GetClr());
}

void ElemTxt::PaintPart(int paintText, int swapped, int runStart, int anchor, int caret,
                        int from, int to, int x, int y, int w, int h, int padL, int padR,
                        int topInset, int rowDepth, int rowBottom, int align, DevCon* dc,
                        int cl, int ct, int cr, int cb) {
  MnjWin* win = Frn().win;
  if (!dc || !win) return;
  Base* grp = Group();
  const zchar* fg = Unfont() == 0 ? GetAtt(u"clr") : (grp ? grp->GetAtt(u"clr") : nullptr);
  // Copied at once, because the later attribute lookups may reuse the storage behind the returned
  // pointer.
  const std::u16string fgText = fg ? fg : u"0,0,0";
  const zchar* bg = grp ? grp->GetAtt(u"bclr") : u"246,246,246";
  const std::u16string bgText = bg ? bg : u"246,246,246";
  color* txtClr = win->NvoClrTxt(fgText.c_str());
  color* bkClr = win->NvoClrTxt(bgText.c_str());

  const int n = Len();
  if (to < 0 || to > n) to = n;
  from = std::clamp(from, 0, n);
  const std::u16string chars = Shown(from, to);
  // The selection of the part, relative to its first character; none without an anchor.
  int selStart = -1, selEnd = 0;
  if (!swapped && anchor >= 0) {
    // Anchor and caret count from the start of the whole text. With runStart 10, from 2, five
    // characters, anchor 14 and caret 20, first is 12 and the selection runs from 2 to 5. The min
    // and max allow selecting backwards.
    const int first = runStart + from;
    const int len = static_cast<int>(chars.size());
    selStart = std::clamp(std::min(anchor, caret) - first, 0, len);
    selEnd = std::clamp(std::max(anchor, caret) - first, 0, len);
  }
  // Swapping exchanges the two pointers only, so both colours are still released once each at the
  // end.
  if (swapped) std::swap(txtClr, bkClr);
  const zchar* hk = OwnAtt(u"hk");
  int size, bold, underline, italic, j;
  const std::u16string face = GetFnt(&size, &bold, &underline, &italic, &j);
  // With paintText 0 the box is drawn with an empty text, but the selection bounds still come from
  // the real characters. Of "hk" only the first character is passed, or 0 without one.
  dc->DrawTxtBox(paintText ? chars.c_str() : u"", selStart, selEnd, hk && *hk ? hk[0] : 0, x,
                 y, w, h, padL, padR, topInset, VOff - Depth + rowDepth + rowBottom, txtClr,
                 bkClr, face.c_str(), size, bold, italic, underline, align, cl, ct, cr, cb);
  win->DelClr(txtClr);
  win->DelClr(bkClr);
}

int ElemTxt::WriteHtmlPart(EXml* out, int from, int to, int x, int y, int w, int h) {
  if (!out) return 1;
  const zchar* fg = Unfont() == 0 ? GetAtt(u"clr") : Base::GetAttUp(Group(), u"clr", 0);
  const std::u16string fgText = fg ? fg : u"0,0,0";
  const std::u16string bgText = GetAtt(u"bclr");
  const int n = Len();
  from = std::clamp(from, 0, n);
  // An end outside the run means its last character; a start beyond the end then gives an empty
  // "font" element.
  if (!(to >= 0 && to < n)) to = n;
  const std::u16string chars = Shown(from, to);
  EXml* font = out->AddChild(u"font", chars.c_str());
  if (!font) return 1;
  const int v[4] = {x, y, w, h};
  const zchar* names[4] = {u"x", u"y", u"w", u"h"};
  for (int i = 0; i < 4; ++i) font->SetAttVal(names[i], FromUtf8(std::to_string(v[i])).c_str());
  int size, bold, underline, italic, j;
  const std::u16string face = GetFnt(&size, &bold, &underline, &italic, &j);
  zchar style[300];
  // The style attribute is left out when FmtCssStyle returns 0; the text and box written above
  // remain.
  if (FmtCssStyle(fgText.c_str(), bgText.c_str(), face.c_str(), size, bold, italic, style, 300)) {
    font->SetAttVal(u"style", style);
  }
  return 1;
}
