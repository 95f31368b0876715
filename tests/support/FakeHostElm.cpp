// FakeHostElm: the host element's answers for the elements inside a control.
#include "support/FakeHostElm.h"

FakeHostElm::FakeHostElm(Vnt2* wnd, Base* parent) : BaseScr(nullptr, wnd, parent) {
  SetStr(kSlotName, u"ctl");
  PropContFlag = 1;
}

// Only this element's own attribute is asked for; the name goes straight to OwnAtt.
const zchar* FakeHostElm::GetAtt(const zchar* name) { return OwnAtt(name); }

void FakeHostElm::PlaceInFlow(int* col, int* row, int* right, int, int avail, int, int wrap,
                              DevCon*) {
  PlaceByCols(this, col, row, right, avail, wrap);
}

// Each output may be null and is then skipped. The face handed out points into fontFace, so it
// holds only until that string changes.
void FakeHostElm::GetDefFnt(const zchar** face, int* size, int* bold, int* italic,
                            int* underline) {
  if (face) *face = fontFace.c_str();
  if (size) *size = fontSize;
  if (bold) *bold = fontBold;
  if (italic) *italic = fontItalic;
  if (underline) *underline = fontUnderline;
}

// Ten units a column, as GetColsWidth counts: 3 columns give 30. A count of zero or less gives 0.
int FakeHostElm::MeasureCols(int, int count, int* before, int* after, int) {
  if (before) *before = 0;
  if (after) *after = 0;
  return count > 0 ? 10 * count : 0;
}

// Twenty units a row, as in GetRowsHeight.
int FakeHostElm::MeasureRows(int, int count, int* above, int* baseline, int* below,
                             int* spacing, int) {
  for (int* p : {above, baseline, below, spacing}) {
    if (p) *p = 0;
  }
  return count > 0 ? 20 * count : 0;
}
