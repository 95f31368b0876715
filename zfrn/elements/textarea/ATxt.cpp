// The text area: its element slots, the text-editing face, measuring, caret location, hit
// tests and caret moves.
#include "zfrn/elements/textarea/ATxt.h"

#include <algorithm>

#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/VnEvnt.h"
#include "win/Zwnd.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

// ==== The measuring context =================================================================

// The window manager's display context with the host's font selected, for one operation.
class ATxt::Measuring {
public:
  explicit Measuring(ATxt* t) : win_(Frn().win) {
    if (win_) dc_ = win_->NvoDevCon(nullptr);
    if (dc_) t->MeasureTxt(dc_);
  }
  ~Measuring() {
    if (dc_) win_->DelDevCon(dc_);
  }
  Measuring(const Measuring&) = delete;
  Measuring& operator=(const Measuring&) = delete;
  DevCon* dc() const { return dc_; }

private:
  MnjWin* win_;
  DevCon* dc_ = nullptr;
};

namespace {

constexpr zchar kSpace = 32;
// The text of the line height: the extent of a text's first characters is as high as the
// extent of the whole text, and much cheaper for long texts.
constexpr size_t kHeightSample = 64;

// Delimiters of word moves and double clicks: space, double quote, apostrophe, slash.
bool IsDelim(zchar c) { return c == kSpace || c == u'"' || c == u'\'' || c == u'/'; }
bool IsQuoteOrSlash(zchar c) { return c == u'"' || c == u'\'' || c == u'/'; }

}  // namespace

// ==== 1. Element slots =======================================================================

ATxt::ATxt(EvntLst* lst, Vnt2* wnd, Base* host) : VirtTxt(lst, wnd, host) {
  AddScrollBars(1, 0);
}

ATxt::~ATxt() = default;

const zchar* ATxt::GetAtt(const zchar* name) { return Parent ? Parent->GetAtt(name) : u""; }

const zchar* ATxt::GetFnt(int* size, int* bold, int* underline, int* italic, int* j) {
  return ParseFnt(GetAtt(u"fnt"), size, bold, underline, italic, j);
}

void ATxt::Layout(DevCon* dc) {
  const int reserve = VBarSpace();
  UpdScrollBars(dc);
  // As in Place: a bar that came or went changed the wrap width.
  if (VBarSpace() != reserve) Measure();
}

int ATxt::SetFocus(int state, int, int) {
  FocusState = state;
  return state;
}

int ATxt::SetCaretPos(int pos) {
  MoveCaretTo(pos);
  return 1;
}

int ATxt::GetCaretExitPt(int, int, int* x, int* y) { return BoxExitPt(this, x, y); }

int ATxt::GetCaretLnCol(int* col, int*) {
  if (!Editing) return 0;
  if (col) *col += static_cast<int>(std::min<int64_t>(Caret, INT32_MAX));
  return Editing;
}

int ATxt::GetTxtHeight(DevCon*) {
  BaseP* host = ParentP();
  return host ? host->GetTxtHeight(nullptr) : 0;
}

int ATxt::MeasureTxt(DevCon* dc) {
  BaseP* host = ParentP();
  return host ? host->MeasureTxt(dc) : 0;
}

void ATxt::GetDefFnt(const zchar** face, int* size, int* bold, int* italic, int* underline) {
  if (face) *face = nullptr;
  for (int* p : {size, bold, italic, underline}) {
    if (p) *p = 0;
  }
}

int ATxt::MeasureRows(int, int, int* above, int* baseline, int* below, int* spacing, int) {
  for (int* p : {above, baseline, below, spacing}) {
    if (p) *p = 0;
  }
  return 0;
}

int ATxt::GetRowsHeight(int, int count, int* extra) {
  if (extra) *extra = 0;
  return count * LineH;
}

void ATxt::SetTxt(const zchar* text) {
  std::u16string t = text ? text : u"";
  // Records made against another text would restore pieces of it into this one.
  if (t != Text) Undos.Clear();
  StoreTxt(std::move(t));
  Measure();
}

// ==== 2. The text-editing operations =========================================================

void ATxt::EdtSetTxt(const zchar* text) { SetTxt(text); }

int ATxt::EdtEndEdt() {
  Overwrite = 0;
  Caret = 0;
  ClrSel();
  Undos.Clear();
  // The view goes back to the top: the caret box of position 0, as if still editing.
  Editing = 1;
  {
    Measuring m(this);
    int x, y, w, h;
    GetCaretBox(m.dc(), &x, &y, &w, &h);
    const int sx = ScrollX, sy = ScrollY;
    ScrollIntoView(&x, &y, w, h);
    OriginX -= ScrollX - sx;
    OriginY -= ScrollY - sy;
  }
  Editing = 0;
  return Base::SetCaretState(0);
}

// The editor face's codes: -1 the end of the text, 0 its start, -3 the caret placed anew
// where it is, an index otherwise (not the movement codes of MoveCaretTo).
int ATxt::EdtSetCaretPos(int code) {
  if (code == -1) Caret = Len();
  else if (code >= 0) Caret = std::min<int64_t>(code, Len());
  PlaceCaretBox(1);
  Invalidate(this);
  return 1;
}

int ATxt::EdtSetCaretState(int state) {
  Editing = state;
  Overwrite = 0;
  Caret = 0;
  ClrSel();
  Undos.Clear();
  MoveCaretTo(kLineEnd);
  if (state) PlaceCaretBox(0);
  return Base::SetCaretState(state);
}

int ATxt::EdtHandleKey(VnEvntK* key, int, Base**) {
  if (!key) return 0;
  int code = 0, kind = 0, shift = 0, ctrl = 0, alt = 0;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  return OnKey(code, kind, shift, ctrl, alt);
}

void ATxt::EdtGetRect(int* x, int* y, int* width, int* height) {
  if (x) *x = OriginX;
  if (y) *y = OriginY;
  if (width) *width = ContentW;
  if (height) *height = ContentH;
}

void ATxt::EdtPlace(int, int, int x, int y, int width, int height, int, int, int, int, int,
                    DevCon* dc) {
  PlacedX = x;
  PlacedY = y;
  W = width;
  H = height;
  Measure();
  const int reserve = VBarSpace();
  UpdScrollBars(dc);
  // The bar takes or gives back its width: the wrap width changed.
  if (VBarSpace() != reserve) Measure();
}

int ATxt::EdtIsOnScrollBar(int x, int y) { return GetScrollBarAt(x, y) ? 1 : 0; }

// ==== 3. Measuring, caret and hit tests ======================================================

void ATxt::StoreTxt(std::u16string text) {
  Text = std::move(text);
  ClampToTxt();
}

void ATxt::ClampToTxt() {
  const int64_t len = Len();
  Caret = std::clamp<int64_t>(Caret, 0, len);
  if (SelStart >= 0 || SelEnd >= 0) {
    SelStart = std::clamp<int64_t>(SelStart, 0, len);
    SelEnd = std::clamp<int64_t>(SelEnd, 0, len);
    if (SelStart >= SelEnd) SelStart = SelEnd = -1;
  }
  if (SelAnchor > len) SelAnchor = len;
}

int ATxt::WrapWidth() const { return W - VBarSpace() - 3; }

int ATxt::LineHeight(DevCon* dc) const {
  if (LineH > 0 || !dc) return LineH;
  int avg = 0, line = 0;
  dc->GetFntDim(&avg, &line);
  return line;
}

int ATxt::Measure() {
  Measuring m(this);
  DevCon* dc = m.dc();
  if (dc) {
    int w = 0, h = 0;
    dc->GetTxtDim(&w, &h, Text.c_str(), static_cast<int>(std::min(Text.size(), kHeightSample)));
    LineH = h;
  }
  TxtWrap wrap(dc, Text, WrapWidth());
  TxtLine line;
  int lines = 0, widest = 0;
  while (wrap.Next(&line)) {
    ++lines;
    widest = std::max(widest, wrap.Width(line.Start, line.End));
  }
  ExtraLines = std::max(lines - 1, 0);
  ContentW = widest;
  ContentH = (ExtraLines + 1) * LineH;
  return ContentH;
}

TxtLine ATxt::LineOf(DevCon* dc, int64_t pos) {
  TxtWrap wrap(dc, Text, WrapWidth());
  TxtLine line;
  while (wrap.Next(&line)) {
    if (pos < line.Next || line.Last) break;
  }
  return line;
}

void ATxt::LocateCaret(DevCon* dc, int* line, int64_t* lineStart, int* x, int* y) {
  const int64_t c = std::min(Caret, Len());
  const TxtLine l = LineOf(dc, c);
  TxtWrap wrap(dc, Text, WrapWidth());
  if (line) *line = l.Index;
  if (lineStart) *lineStart = l.Start;
  if (x) *x = OriginX + wrap.Width(l.Start, c);
  if (y) *y = OriginY + l.Index * LineHeight(dc);
}

int ATxt::GetCaretBox(DevCon* dc, int* x, int* y, int* w, int* h) {
  *x = *y = *w = *h = 0;
  if (!Editing) return 0;
  int cx = 0, cy = 0;
  LocateCaret(dc, nullptr, nullptr, &cx, &cy);
  *x = cx + 2;
  *y = cy;
  *h = LineHeight(dc);
  *w = 2;
  if (Overwrite) {
    *w = 5;
    if (Caret < Len() && Text[Caret] != 13) {
      TxtWrap wrap(dc, Text, 0);
      const int cw = wrap.Width(Caret, Caret + 1);
      if (cw > 2) *w = cw + 1;
    }
  }
  return Editing;
}

void ATxt::PlaceCaretBox(int scroll) {
  Measuring m(this);
  int x, y, w, h;
  GetCaretBox(m.dc(), &x, &y, &w, &h);
  if (scroll) {
    const int sx = ScrollX, sy = ScrollY;
    ScrollIntoView(&x, &y, w, h);
    // Until the next paint the text stands where the scrolling moved it.
    OriginX -= ScrollX - sx;
    OriginY -= ScrollY - sy;
  }
  CaretX = x;
  CaretY = y;
  CaretW = w;
  CaretH = h;
}

int64_t ATxt::HitTest(DevCon* dc, int x, int y) {
  const int lh = LineHeight(dc);
  y = std::max(y, OriginY);
  TxtWrap wrap(dc, Text, WrapWidth());
  TxtLine line;
  while (wrap.Next(&line)) {
    if (line.Last || y < OriginY + (line.Index + 1) * lh) break;
  }
  const int64_t lineEnd = std::min(line.End, Len());
  if (y >= OriginY + (line.Index + 1) * lh) return lineEnd;  // below the last line
  // The first prefix whose right edge reaches x: after its last character on the edge,
  // before it beyond.
  const int64_t n = line.End - line.Start;
  if (n <= 0 || OriginX + wrap.Width(line.Start, line.End) < x) return lineEnd;
  int64_t lo = 1, hi = n;
  while (lo < hi) {
    const int64_t mid = lo + (hi - lo) / 2;
    if (OriginX + wrap.Width(line.Start, line.Start + mid) >= x) hi = mid;
    else lo = mid + 1;
  }
  const int edge = OriginX + wrap.Width(line.Start, line.Start + lo);
  return std::min(line.Start + (edge == x ? lo : lo - 1), Len());
}

int ATxt::InContent(int x, int y) const {
  return x >= OriginX && x < OriginX + ContentW && y >= OriginY && y < OriginY + ContentH;
}

void ATxt::MoveCaretTo(int64_t value) {
  if (value >= 1) {
    Caret = std::min(value, Len());
    return;
  }
  switch (value) {
    case kLineStart:
    case kLineEnd: {
      Measuring m(this);
      const TxtLine line = LineOf(m.dc(), std::min(Caret, Len()));
      Caret = value == kLineStart ? line.Start : std::min(line.End, Len());
      return;
    }
    case kLineUp:
    case kLineDown:
    case kPageUp:
    case kPageDown: {
      Measuring m(this);
      DevCon* dc = m.dc();
      int cx = 0, cy = 0;
      LocateCaret(dc, nullptr, nullptr, &cx, &cy);
      const int lh = LineHeight(dc);
      int hx = ColMemory ? ColMemory : cx, hy;
      if (value == kLineUp || value == kLineDown) {
        hx += 2;
        hy = value == kLineUp ? cy - lh : cy + lh;
        if (!ColMemory) ColMemory = cx;
      } else {
        hy = value == kPageUp ? cy + lh - H - 1 : cy - lh + H + 1;
      }
      Caret = HitTest(dc, hx, hy);
      return;
    }
    case kWordLeft: MoveWordLeft(); return;
    case kWordRight: MoveWordRight(); return;
    case kDelWordRight: DelWordRight(); return;
    default: Caret = 0; return;
  }
}

void ATxt::MoveWordLeft() {
  const int64_t len = Len();
  if (Caret <= 0 || Caret > len) return;
  const int64_t old = Caret--;
  // A quote or slash just passed is a stop of its own, unless the move began on a space.
  if (!(old < len && Text[old] == kSpace) && IsQuoteOrSlash(Text[Caret])) return;
  while (Caret > 0 && IsDelim(Text[Caret - 1])) --Caret;
  if (Caret == 0 || IsQuoteOrSlash(Text[Caret])) return;
  while (Caret > 0 && !IsDelim(Text[Caret - 1])) --Caret;
}

void ATxt::MoveWordRight() {
  const int64_t len = Len();
  if (Caret >= len) return;
  ++Caret;
  if (!(Caret < len && Text[Caret] == kSpace) && IsQuoteOrSlash(Text[Caret - 1])) return;
  while (Caret < len && !IsDelim(Text[Caret])) ++Caret;
  while (Caret < len && Text[Caret] == kSpace) ++Caret;
}

// ==== The shared position of boxed elements ==================================================

int BoxExitPt(Base* e, int* x, int* y) {
  if (!e) return 0;
  int px = e->X, py = e->Y;
  if (e->Parent) {
    int ox = 0, oy = 0;
    BaseP::GetOrigin(e->Parent, &ox, &oy);
    BaseP* p = e->ParentP();
    px = ox + e->X - (p ? p->NetScrollX() : 0);
    py = oy + e->Y - (p ? p->NetScrollY() : 0);
  }
  if (x) *x = px;
  if (y) *y = py;
  return 1;
}
