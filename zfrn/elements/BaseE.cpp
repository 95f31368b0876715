// The shared defaults of slots 45-92, flow placement, selection clearing and HTML elements.
#include "zfrn/elements/BaseE.h"

#include <string>
#include <vector>

#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/elements/BaseP.h"
#include "zfrn/elements/Flow.h"

// Gives element classes the inert answers they inherit until they override a slot, plus a few
// working helpers for selection, output, placement and tab stops. Placement is a dialogue with the
// positioned parent: PlaceCell asks it for column measures, stores the resulting cell in the
// element, then reports the extents back for the row. Only the horizontal box is settled there; Y
// and H have to wait until the row is complete. The mark set in the constructor and cleared in the
// destructor is what lets AsE recognise an element during walks such as ClrSel.
BaseE::BaseE(EvntLst* lst, Vnt2* wnd, Base* parent) : Base(wnd, parent), Evnts(lst) {
  MarkAs(this, true);
}

BaseE::~BaseE() { MarkAs(this, false); }

const zchar* BaseE::GetAtt(const zchar* name) { return OwnAtt(name); }

// ---- Shared defaults --------------------------------------------------------------------

const zchar* BaseE::GetEdtPagName() { return nullptr; }

// A null source leaves the element untouched. The font cache is cleared last because names cached
// from the old attributes no longer apply once the copies are in.
void BaseE::SetAttsFrom(Elm* src, int) {
  if (!src) return;
  Obj::Copy(src);
  CopyAtts(src);
  ClrFntCache();
}

void BaseE::ApplyAtts() {}
void BaseE::WriteTxt(TxtBuf*, int) {}
void BaseE::WriteHtmlCell(TxtBuf*) {}
void BaseE::WriteTxtIdx(TxtBuf*) {}
int BaseE::DelTxt(int, int, int) { return 0; }
int BaseE::DelSel(int) { return 0; }
int BaseE::CopyXml(Elm*, int) { return 0; }
int BaseE::IsEmpty() { return 0; }
int BaseE::GetLen() { return 0; }

void BaseE::GetCaretRect(int* x, int* y, int* w, int* h) { GetWndBox(this, x, y, w, h); }

int BaseE::GetCaretPos(int) { return 0; }
int BaseE::SetCaretPos(int) { return 0; }
int BaseE::GetCaretDist(int, int, int, int, int*, int*) { return 0; }
int BaseE::MoveCaret(int, int, int, int, int) { return 0; }
int BaseE::SetCaretAt(int, int, int, int) { return 0; }
int BaseE::GetCaretExitPt(int, int, int*, int*) { return 0; }
int BaseE::SetCaretAtOffset(int) { return 0; }

// The column is added to, not set, so the caller must initialise it; the line is left alone. With
// *col at 7 and a length of 4, an element without the caret gives 11.
int BaseE::GetCaretLnCol(int* col, int*) {
  if (CaretState) {
    if (col) *col += CaretIdx;
    return 1;
  }
  if (col) *col += GetLen();
  return 0;
}

int BaseE::GetIndent(int* count) {
  if (count) *count = 0;
  return 1;
}

void BaseE::ToggleSplit() {}
int BaseE::SplitAtCaret(int, int) { return 0; }
int BaseE::GetScrProp(const zchar*, const zchar*, zchar*, int, EXml*, int*) { return 0; }
void BaseE::SetScrProp(const zchar*, const zchar*, const zchar*, EXml*) {}
int BaseE::CanMerge() { return 0; }
int BaseE::ApplyEvnt(int, Evento*) { return 0; }
int BaseE::ApplyAttEvnt(int, Evento*) { return 0; }
int BaseE::ExecUndo() { return 0; }
int BaseE::ExecRedo() { return 0; }
int BaseE::ExecCopy() { return 0; }
int BaseE::ExecPaste() { return 0; }
int BaseE::ExecCut() { return 0; }
int BaseE::ExecDel() { return 0; }
int BaseE::ExecFind() { return 0; }
void BaseE::OpenEditor(Base**, Base**, Base**) {}
int BaseE::WriteValRec(ValRecArgs*) { return 0; }
int BaseE::ReadValRec(ValRecArgs*) { return 0; }
int BaseE::GetAttById(const zchar*, const zchar*, EXml*, const zchar*, const zchar*) { return 0; }
int BaseE::SetAttById(const zchar*, const zchar*, const zchar*, EXml*, const zchar*,
                      const zchar*) {
  return 0;
}
int BaseE::RecvLinkData(int, int, int, int, int, int, const zchar*, EXml*) { return 0; }
int BaseE::ExecDefault(int) { return 0; }
int BaseE::GetBtnFocus() { return 0; }
void BaseE::CopyValFrom(Base*) {}
void BaseE::AddFormVal(EXml*, int, int) {}
void BaseE::XchgValXml(EXml*, int) {}
int BaseE::WriteHtml(HtmlArgs*) { return 1; }
int BaseE::SortRows(const zchar*, const zchar*, const zchar*, EXml*) { return 0; }

// ---- Helpers ----------------------------------------------------------------------------

void BaseE::ClrSel(Base* e) {
  // An explicit stack replaces recursion, so deep trees cost heap rather than call stack. Children
  // come off last first, which is harmless because each reset is independent.
  std::vector<std::pair<Base*, int>> stack;
  if (e) stack.push_back({e, 0});
  while (!stack.empty()) {
    auto [b, depth] = stack.back();
    stack.pop_back();
    if (BaseE* be = AsE(b)) {
      be->Selected = 0;
      be->Anchor = -1;
    }
    // The start element has depth 0, so elements at depth 1023 are still cleared but their
    // children are not visited.
    if (b->GetElmType() != kKindGroup || depth + 1 >= kMaxElmDepth) continue;
    for (size_t i = 0; i < b->GetChildCnt(); ++i) {
      if (Base* c = b->GetChildAt(i)) stack.push_back({c, depth + 1});
    }
  }
}

EXml* BaseE::WriteHtmlElm(const zchar* tag, EXml* node) {
  if (!node) return nullptr;
  EXml* out = node->AddChild(tag, nullptr);
  if (!out) return nullptr;
  int x, y, w, h;
  GetWndBox(this, &x, &y, &w, &h);
  const int v[4] = {x, y, w, h};
  const zchar* names[4] = {u"x", u"y", u"w", u"h"};
  for (int i = 0; i < 4; ++i) out->SetAttVal(names[i], FromUtf8(std::to_string(v[i])).c_str());
  return out;
}

namespace {

// Bound of the growing and filling searches, for grids whose columns have no width.
constexpr int kMaxCellSteps = 10000;

// Negative measures count as 0, so the running sums in PlaceCell cannot shrink.
int Measure(BaseP* p, int first, int count, int avail) {
  int before = 0, after = 0;
  const int m = p->MeasureCols(first, count, &before, &after, avail);
  return m < 0 ? 0 : m;
}

}  // namespace

void BaseE::PlaceCell(int* col, int* row, int* right, int avail, int scroll, int wrap,
                      int count, int ext1, int ext2, int endRow) {
  BaseP* p = ParentP();
  int c = col ? *col : 0;
  int r = row ? *row : 0;
  int x = p ? Measure(p, 0, c, avail) : 0;
  int width = 0;
  int n = count;
  if (!p) {
    // Without a positioned parent nothing can be measured: the width stays 0 and the fill and grow
    // codes take no columns.
    n = count < 0 ? 0 : count;
  } else if (count == -1) {
    // Columns are added one at a time; the running sum is the measure of the run.
    n = 0;
    // With x and scroll 0, avail 100 and columns of 30, the sum reaches 120 at the fourth column,
    // so n is 4. The width is still 100, since it comes from avail and not from the sum.
    long long m = 0;
    for (int k = 1; k <= kMaxCellSteps; ++k) {
      m += Measure(p, c + k - 1, 1, avail);
      n = k;
      if (x + m - scroll >= avail) break;
    }
    width = avail - x;
  } else if (count == -2) {
    // The first step is always accepted; later ones stop past avail + 99 or after five repeats of
    // the same measure. With x and scroll 0, avail 100 and columns of 40, the measure 200 exceeds
    // 199, leaving n 3 and width 160.
    n = 0;
    int prev = -1, same = 0;
    for (int i = 1; i < kMaxCellSteps; ++i) {
      const int m = Measure(p, c, i + 1, avail);
      if (i > 1 && x + m - scroll > avail + 99) break;
      width = m;
      n = i;
      same = m == prev ? same + 1 : 0;
      if (same >= 5) break;
      prev = m;
    }
  } else {
    if (n < 0) n = 0;
    width = Measure(p, c, n, avail);
    // The x > 0 test keeps an element wider than the row from wrapping when it already stands at
    // the row start. After a wrap the width is measured again, because the columns from 0 may
    // differ.
    if (wrap && x > 0 && x + width > avail) {
      ++r;
      c = 0;
      x = Measure(p, 0, 0, avail);
      width = Measure(p, 0, n, avail);
    }
  }
  if (right && *right < x + width) *right = x + width;
  Col = c;
  Row = r;
  X = x;
  W = width;
  Cell[0] = x;
  Cell[1] = width;
  c += n;
  // Row and Col hold the start cell after any wrap but before the endRow step, so the extents land
  // in the element's own row.
  if (p) p->AddCellExtent(Row, ext1, -99, ext2, -99, Col + n);
  if (endRow) {
    ++r;
    c = 0;
  }
  if (col) *col = c;
  if (row) *row = r;
}

// Any negative index appends, and n 0 becomes 1. The new tab belongs to this element once InsChild
// has inserted it.
Base* BaseE::NvoTab(int index, int n) {
  Tab* tab = new Tab(Evnts, Wnd, this, n ? n : 1);
  const size_t at = index < 0 ? GetChildCnt() : static_cast<size_t>(index);
  return InsChild(at, tab);
}
