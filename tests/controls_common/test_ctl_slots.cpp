// The control interface and the text editor's interface cross library boundaries: every
// operation must stay in its numbered vtable slot (the host interface and the events are
// checked with the element interfaces).
#include <gtest/gtest.h>

#include "ctl/BotonVrt.h"
#include "ctl/TxtEdt.h"
#include "support/VtableSlot.h"

namespace {

// One row of an expected vtable: got is computed from the method pointer by the SLOT macro, want
// is the number written by hand. The name is kept because a failure would otherwise show two bare
// integers.
struct Slot {
  const char* name;
  int got;
  int want;
};

// Neither interface has a destructor slot: slot k is vtable entry k.
#define SLOT(cls, fn, n) Slot{#fn, VtableEntry(&cls::fn), n}

// Each row passes two checks: the compiled position must equal the written one, and the written
// ones must run 0, 1, 2 without a gap. Both use EXPECT, so a method inserted in the middle of an
// interface reports every row that moved instead of stopping at the first.
void Check(const std::initializer_list<Slot>& slots) {
  int next = 0;
  for (const Slot& s : slots) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.got, s.want);
    // Guards the table, not the interface. If a row were dropped and the numbers ran 0, 1, 3, the
    // third row would compare 3 with 2 and fail, so a method cannot silently go unchecked in the
    // middle of the list.
    EXPECT_EQ(s.want, next++) << "the list itself is in slot order";
  }
}

// Callers compiled against the interface reach a method by its position, so reordering or
// inserting virtual methods breaks them without any compile error. These numbers must therefore
// stay as they are when the interface grows.
TEST(CtlSlots, BotonVrtSlotsStayInPlace) {
  Check({
      SLOT(BotonVrt, GetHost, 0),        SLOT(BotonVrt, GetTypeName, 1),
      SLOT(BotonVrt, ApplyAtts, 2),      SLOT(BotonVrt, ExecStart, 3),
      SLOT(BotonVrt, Reload, 4),         SLOT(BotonVrt, IsEmpty, 5),
      SLOT(BotonVrt, GetTxtHeight, 6),   SLOT(BotonVrt, GetVal, 7),
      SLOT(BotonVrt, SetValEx, 8),       SLOT(BotonVrt, SetValXml, 9),
      SLOT(BotonVrt, SetVal, 10),        SLOT(BotonVrt, OnChildAtt, 11),
      SLOT(BotonVrt, CopyValFrom, 12),   SLOT(BotonVrt, GetAtt, 13),
      SLOT(BotonVrt, OnKey, 14),         SLOT(BotonVrt, OnMouseDown, 15),
      SLOT(BotonVrt, OnMouseUp, 16),     SLOT(BotonVrt, OnDblClick, 17),
      SLOT(BotonVrt, OnRMouseDown, 18),  SLOT(BotonVrt, OnRMouseUp, 19),
      SLOT(BotonVrt, OnMouseMove, 20),   SLOT(BotonVrt, OnMouseWheel, 21),
      SLOT(BotonVrt, GetFocusState, 22), SLOT(BotonVrt, SetFocusState, 23),
      SLOT(BotonVrt, CanFocus, 24),      SLOT(BotonVrt, GetCurIndex, 25),
      SLOT(BotonVrt, SetCurPos, 26),     SLOT(BotonVrt, RecvNotify, 27),
      SLOT(BotonVrt, GetMaxChars, 28),   SLOT(BotonVrt, GetColsWidth, 29),
      SLOT(BotonVrt, GetRowsHeight, 30), SLOT(BotonVrt, DsgnDelTxt, 31),
      SLOT(BotonVrt, DsgnDelSel, 32),    SLOT(BotonVrt, DsgnApplyEvnt, 33),
      SLOT(BotonVrt, DsgnSetVal, 34),    SLOT(BotonVrt, DsgnSetStr, 35),
      SLOT(BotonVrt, GetScrProp, 36),    SLOT(BotonVrt, SetScrProp, 37),
      SLOT(BotonVrt, SelectFnt, 38),     SLOT(BotonVrt, GetEdtPagName, 39),
      SLOT(BotonVrt, MeasureContent, 40), SLOT(BotonVrt, CalcLayout, 41),
      SLOT(BotonVrt, PasteTxt, 42),      SLOT(BotonVrt, DelSel, 43),
      SLOT(BotonVrt, RecvLinkData, 44),  SLOT(BotonVrt, GetItemTxt, 45),
      SLOT(BotonVrt, SetItems, 46),      SLOT(BotonVrt, GetCurItem, 47),
      SLOT(BotonVrt, WriteValRec, 48),   SLOT(BotonVrt, ReadValRec, 49),
      SLOT(BotonVrt, ExecDefault, 50),   SLOT(BotonVrt, AddFormVal, 51),
      SLOT(BotonVrt, XchgValXml, 52),    SLOT(BotonVrt, WriteHtml, 53),
      SLOT(BotonVrt, SortRows, 54),      SLOT(BotonVrt, GetBtnFocus, 55),
      SLOT(BotonVrt, ExecCmd, 56),       SLOT(BotonVrt, GetToolTip, 57),
      SLOT(BotonVrt, SetImgData, 58),    SLOT(BotonVrt, SetImg, 59),
      SLOT(BotonVrt, ShowCurItem, 60),   SLOT(BotonVrt, SelItem, 61),
      SLOT(BotonVrt, SetDataSrc, 62),    SLOT(BotonVrt, WriteRowsXml, 63),
      SLOT(BotonVrt, HasChildElms, 64),  SLOT(BotonVrt, PrintTbl, 65),
      SLOT(BotonVrt, Paint, 66),
  });
  // Ties the end of the table to the declared slot count: Paint is entry 66, so kSlots must be 67.
  // A method added after Paint together with a higher kSlots fails here until the list and this
  // line name the new last method.
  EXPECT_EQ(VtableEntry(&BotonVrt::Paint) + 1, BotonVrt::kSlots);
}

TEST(CtlSlots, TxtEdtSlotsStayInPlace) {
  Check({
      SLOT(TxtEdt, GetTxt, 0),            SLOT(TxtEdt, SetTxt, 1),
      SLOT(TxtEdt, GetCaretState, 2),     SLOT(TxtEdt, EndEdt, 3),
      SLOT(TxtEdt, IsOverwrite, 4),       SLOT(TxtEdt, GetTxtLen, 5),
      SLOT(TxtEdt, SetCaretPos, 6),       SLOT(TxtEdt, SetCaretState, 7),
      SLOT(TxtEdt, Clear, 8),             SLOT(TxtEdt, HandleKey, 9),
      SLOT(TxtEdt, HandleMouseLDown, 10), SLOT(TxtEdt, HandleMouseLUp, 11),
      SLOT(TxtEdt, HandleMouseMove, 12),  SLOT(TxtEdt, HandleMouseWheel, 13),
      SLOT(TxtEdt, HandleMouseDblClk, 14), SLOT(TxtEdt, SetFocus, 15),
      SLOT(TxtEdt, Layout, 16),           SLOT(TxtEdt, GetSelAnchor, 17),
      SLOT(TxtEdt, GetRect, 18),          SLOT(TxtEdt, Place, 19),
      SLOT(TxtEdt, SetCellH, 20),         SLOT(TxtEdt, SetAtt, 21),
      SLOT(TxtEdt, IsOnScrollBar, 22),    SLOT(TxtEdt, PaintElm, 23),
      SLOT(TxtEdt, PaintArea, 24),
  });
  // PaintArea is entry 24, so kSlots must be 25. Check cannot see a method missing at the end of
  // its list, which is why the count is compared separately.
  EXPECT_EQ(VtableEntry(&TxtEdt::PaintArea) + 1, TxtEdt::kSlots);
}

}  // namespace
