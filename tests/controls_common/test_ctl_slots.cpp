// The control interfaces cross library boundaries: every operation must stay in its
// numbered vtable slot.
#include <gtest/gtest.h>

#include "ctl/BotonVrt.h"
#include "ctl/ObjBs.h"
#include "ctl/TxtEdt.h"
#include "support/VtableSlot.h"
#include "win/VnEvnt.h"

namespace {

// A virtual destructor takes two entries; skipDtor counts it as the one slot 0.
template <class F>
int SlotOf(F f, bool skipDtor = false) {
  const int entry = VtableEntry(f);
  return entry < 0 ? -1 : entry - (skipDtor ? 1 : 0);
}

struct Slot {
  const char* name;
  int got;
  int want;
};

#define SLOT(cls, fn, n) Slot{#fn, SlotOf(&cls::fn), n}
#define SLOT_D(cls, fn, n) Slot{#fn, SlotOf(&cls::fn, true), n}

void Check(const std::initializer_list<Slot>& slots) {
  int next = 0;
  for (const Slot& s : slots) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.got, s.want);
    EXPECT_EQ(s.want, next++) << "the list itself is in slot order";
  }
}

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
  EXPECT_EQ(SlotOf(&BotonVrt::Paint) + 1, BotonVrt::kSlots);
}

TEST(CtlSlots, ObjBsSlotsStayInPlace) {
  Check({
      SLOT(ObjBs, GetZwnd, 0),          SLOT(ObjBs, ExecDropDown, 1),
      SLOT(ObjBs, ExecEditSearch, 2),   SLOT(ObjBs, IsDropOpen, 3),
      SLOT(ObjBs, SetPrnHdr, 4),        SLOT(ObjBs, NotifyLinks, 5),
      SLOT(ObjBs, DelItems, 6),         SLOT(ObjBs, LoadElmnLst, 7),
      SLOT(ObjBs, GetCaretState, 8),    SLOT(ObjBs, Redraw, 9),
      SLOT(ObjBs, GetStyleAtt, 10),     SLOT(ObjBs, GetFnt, 11),
      SLOT(ObjBs, GetAtt, 12),          SLOT(ObjBs, SetAtt, 13),
      SLOT(ObjBs, DelAtt, 14),          SLOT(ObjBs, GetParentAtt, 15),
      SLOT(ObjBs, SetParentAtt, 16),    SLOT(ObjBs, DelParentAtt, 17),
      SLOT(ObjBs, GetParentAttInh, 18), SLOT(ObjBs, IsModifiable, 19),
      SLOT(ObjBs, IsAvailable, 20),     SLOT(ObjBs, IsVisible, 21),
      SLOT(ObjBs, GetTag, 22),          SLOT(ObjBs, GetChildCount, 23),
      SLOT(ObjBs, GetChildAtt, 24),     SLOT(ObjBs, FindChildAtt, 25),
      SLOT(ObjBs, AddChild, 26),        SLOT(ObjBs, SetChildAtt, 27),
      SLOT(ObjBs, GetChildTxt, 28),     SLOT(ObjBs, GetChildTag, 29),
      SLOT(ObjBs, DelChildren, 30),     SLOT(ObjBs, AddChildElm, 31),
      SLOT(ObjBs, GetParentView, 32),   SLOT(ObjBs, GetPageFocus, 33),
      SLOT(ObjBs, GetElmFnt, 34),       SLOT(ObjBs, ParseFnt, 35),
      SLOT(ObjBs, IsFocused, 36),       SLOT(ObjBs, ShowFocus, 37),
      SLOT(ObjBs, SetFocus, 38),        SLOT(ObjBs, NotifyAll, 39),
      SLOT(ObjBs, ClearTxtUndo, 40),    SLOT(ObjBs, NvoEvntCVal, 41),
      SLOT(ObjBs, NvoEvntCStr, 42),     SLOT(ObjBs, NvoEvntElm, 43),
      SLOT(ObjBs, GetSelAnchor, 44),    SLOT(ObjBs, SetSelAnchor, 45),
      SLOT(ObjBs, GetCaretPos, 46),     SLOT(ObjBs, SetCaretPos, 47),
      SLOT(ObjBs, GetPaintDim, 48),     SLOT(ObjBs, FindNextSameTag, 49),
      SLOT(ObjBs, GetTxtEdt, 50),       SLOT(ObjBs, RunScr, 51),
      SLOT(ObjBs, MeasureRows, 52),     SLOT(ObjBs, ResetScroll, 53),
      SLOT(ObjBs, GetScrollState, 54),  SLOT(ObjBs, MoveScroll, 55),
      SLOT(ObjBs, SetScrollGrid, 56),   SLOT(ObjBs, ScrollIntoView, 57),
      SLOT(ObjBs, AddScrollBars, 58),   SLOT(ObjBs, AddTxtScrollBars, 59),
      SLOT(ObjBs, SetKeyHold, 60),      SLOT(ObjBs, SetMouseHold, 61),
      SLOT(ObjBs, IsBtnFocused, 62),    SLOT(ObjBs, IsPosByScr, 63),
      SLOT(ObjBs, LoadSrvFile, 64),     SLOT(ObjBs, LoadImgFile, 65),
      SLOT(ObjBs, DelImg, 66),          SLOT(ObjBs, DelFile, 67),
      SLOT(ObjBs, SaveFile, 68),        SLOT(ObjBs, GetDateFmt, 69),
      SLOT(ObjBs, GetNumberFmt, 70),    SLOT(ObjBs, Remeasure, 71),
      SLOT(ObjBs, SetContentDim, 72),   SLOT(ObjBs, DrawFrame3D, 73),
      SLOT(ObjBs, PaintBkgnd, 74),      SLOT(ObjBs, PaintStdBox, 75),
      SLOT(ObjBs, PaintScrollBars, 76),
  });
  EXPECT_EQ(SlotOf(&ObjBs::PaintScrollBars) + 1, ObjBs::kSlots);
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
  EXPECT_EQ(SlotOf(&TxtEdt::PaintArea) + 1, TxtEdt::kSlots);
}

TEST(CtlSlots, EventSlotsStayInPlace) {
  // The destructor is slot 0.
  EXPECT_EQ(SlotOf(&VnEvnt::GetType, true), 1);
  EXPECT_EQ(SlotOf(&VnEvnt::GetPrio, true), 2);
  EXPECT_EQ(SlotOf(&VnEvnt::DelCopy, true), 3);
  EXPECT_EQ(SlotOf(&VnEvnt::SetKeep, true), 4);
  EXPECT_EQ(SlotOf(&VnEvnt::ClrKeep, true), 5);
  EXPECT_EQ(SlotOf(&VnEvnt::SetDone, true), 6);
  EXPECT_EQ(SlotOf(&VnEvntK::GetKey, true), 7);
  EXPECT_EQ(SlotOf(&VnEvntK::GetKeyAll, true), 8);
  EXPECT_EQ(SlotOf(&VnEvntK::UpcaseKey, true), 9);
  EXPECT_EQ(SlotOf(&VnEvntK::GetCopy, true), 10);
  EXPECT_EQ(SlotOf(&VnEvntK::SetDfltReq, true), 11);
  EXPECT_EQ(SlotOf(&VnEvntM::GetMouse, true), 7);
  EXPECT_EQ(SlotOf(&VnEvntM::GetMouseAll, true), 8);
  EXPECT_EQ(SlotOf(&VnEvnt::SetDone, true) + 1, kVnEvntSlots);
}

}  // namespace
