// The positioned slots of scrolling leaves, the focus parts passed up, and their boxed face.
#include "zfrn/windows/editor/ScrLeaf.h"

#include <algorithm>
#include <string>

#include "draw/DevCon.h"

namespace {

// A face without a "brdr" of its own still shows its edge.
constexpr int kDefaultBorder = 1;

}  // namespace

// A negative width counts as no border. A missing "brdr" gives 1, while "0" gives no edge at all.
int ScrLeaf::GetBrdr() {
  const zchar* b = OwnAtt(u"brdr");
  if (!b) return kDefaultBorder;
  int width = 0, kind = 0;
  ParseInt2(b, &width, &kind);
  return std::max(width, 0);
}

// The child passed in is ignored. The parent knows this leaf, so the leaf puts itself in the
// child's place.
int ScrLeaf::IsFocusChild(Base*, int a, int b) {
  BaseP* p = ParentP();
  return p ? p->IsFocusChild(this, a, b) : 0;
}

void ScrLeaf::SetFocusChild(Base*, int on, Base* via) {
  if (BaseP* p = ParentP()) p->SetFocusChild(this, on, via);
}

// The "all" argument is not handed on; the parent gets 0 and so is asked about this leaf alone.
void ScrLeaf::KillFocusChild(Base*, int, Base* via) {
  if (BaseP* p = ParentP()) p->KillFocusChild(this, 0, via);
}

// Unlike the focus calls, this one keeps the original sender.
void ScrLeaf::NotifyAll(Base* sender, int a, int b) {
  if (BaseP* p = ParentP()) p->NotifyAll(sender, a, b);
}

void ScrLeaf::ClrBarHilite() {
  if (BaseP* p = ParentP()) p->ClrBarHilite();
}

// Values are layered: built-in defaults, then the parent's font, then the parts "fnt" really
// gives. A size below 5 or a negative flag leaves the inherited value. ParseFnt delivers underline
// before italic, whereas v and the outputs hold italic first.
void ScrLeaf::GetDefFnt(const zchar** face, int* size, int* bold, int* italic, int* underline) {
  const zchar* f = nullptr;
  int v[4] = {16, 0, 0, 0};  // size, bold, italic, underline
  if (BaseP* p = ParentP()) p->GetDefFnt(&f, &v[0], &v[1], &v[2], &v[3]);
  int s, b, u, it, j;
  const zchar* own = ParseFnt(OwnAtt(u"fnt"), &s, &b, &u, &it, &j);
  if (own && *own) f = own;
  if (s >= 5) v[0] = s;
  if (b >= 0) v[1] = b;
  if (it >= 0) v[2] = it;
  if (u >= 0) v[3] = u;
  if (face) *face = f;
  int* out[4] = {size, bold, italic, underline};
  for (int i = 0; i < 4; ++i) {
    if (out[i]) *out[i] = v[i];
  }
}

int ScrLeaf::MeasureRows(int, int, int* above, int* baseline, int* below, int* spacing, int) {
  for (int* p : {above, baseline, below, spacing}) {
    if (p) *p = 0;
  }
  return 0;
}

// Relies on the margins that FaceOfBox has DrawCtl fill in. A box smaller than its margins gives
// 0, not a negative size.
void ScrLeaf::GetTextArea(int* x, int* y, int* w, int* h) {
  int bx = 0, by = 0;
  GetWndBox(this, &bx, &by, nullptr, nullptr);
  if (x) *x = bx + Frame + MarginL;
  if (y) *y = by + Frame + MarginT;
  if (w) *w = std::max(W - Frame - MarginL - MarginR - VBarSpace(), 0);
  if (h) *h = std::max(H - Frame - MarginT - MarginB - HBarSpace(), 0);
}

void ScrLeaf::FaceOfBox(int inverse, int draw, DevCon* dc, int cl, int ct, int cr, int cb) {
  if (!dc) return;
  int x = 0, y = 0;
  GetWndBox(this, &x, &y, nullptr, nullptr);
  auto up = [this](const zchar* name) {
    const zchar* v = GetAttUp(this, name, 0);
    return std::u16string(v ? v : u"");
  };
  // Own copies let the two colours be swapped without touching the attributes.
  std::u16string clr = up(u"clr"), bclr = up(u"bclr");
  if (inverse) clr.swap(bclr);
  const zchar* brdrClr = GetAttUp(this, u"clrBrdr", 0);
  dc->DrawCtl(1, x, y, W, H, GetBrdr(), bclr.c_str(), brdrClr, bclr.c_str(), clr.c_str(), 0,
              nullptr, u"Arial", 16, 0, &MarginL, &MarginT, &MarginR, &MarginB, draw, cl, ct,
              cr, cb);
}
