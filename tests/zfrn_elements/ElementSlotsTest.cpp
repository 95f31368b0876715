// The element interface keeps its slots in the order the other element classes, the
// containers and the plug-in host are written against.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "ctl/ObjBs.h"
#include "zfrn/pages/group/VirtGrp.h"
#include "zfrn/windows/base/VnEvnt.h"

namespace {

// Itanium ABI: a pointer to a virtual member holds 1 + the byte offset of its vtable
// entry. A virtual destructor takes two entries, so slot k (k >= 1) sits at entry k + 1;
// an interface without a destructor has slot k at entry k.
template <typename M>
int EntryOf(M member) {
  // The pointer must consist of two words, the function part and the adjustment of this; with
  // another layout the code below would read the wrong bytes, so it doesn't compile then.
  static_assert(sizeof(M) == 2 * sizeof(uintptr_t));
  uintptr_t raw[2];
  // The language has no cast from a member pointer to an integer, so the bytes are copied out.
  // Only the first word is used.
  std::memcpy(raw, &member, sizeof raw);
  // A non-virtual member holds a plain function address here, which is even, while the 1 added for
  // a virtual one makes the word odd.
  if ((raw[0] & 1) == 0) return -1;  // not virtual
  // With pointers of 8 bytes, a first word of 41 means offset 40 and so entry 5.
  return static_cast<int>((raw[0] - 1) / sizeof(void*));
}
template <typename M>
int SlotOf(M member) {
  const int e = EntryOf(member);
  // The -1 for a non-virtual member is passed on unchanged, so it can't match a wanted slot.
  // Otherwise one entry is taken off for the destructor's second one: entry 2 is slot 1.
  return e < 0 ? -1 : e - 1;
}

// For classes whose table starts with a virtual destructor, which is slot 0, so their first method
// is slot 1. The name must not be overloaded, because &cls::name would then be ambiguous.
#define SLOT(cls, name, n) {SlotOf(&cls::name), n, #name}
// For interfaces without a virtual destructor, where the first method is entry 0 and entry and
// slot are the same number.
#define IFACE(cls, name, n) {EntryOf(&cls::name), n, #name}

// The macros fill this by position, so the fields have to stay in the order found, wanted, name.
struct Row {
  // -1 when the method has stopped being virtual.
  int got;
  int want;
  const char* name;
};

// Takes a pointer and a count so that tables of different lengths can share it.
void CheckRows(const Row* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(rows[i].name);
    // A mismatch doesn't stop the loop. One virtual method inserted in the middle therefore shows
    // as a whole run of later rows off by one, and the first failing name points to the place.
    EXPECT_EQ(rows[i].got, rows[i].want);
  }
}

// A derived class appends its new virtual methods after those of its base, so the numbers run on
// through the classes: Base ends with Paint at 44 and BaseE begins at 45. A method added to Base
// would move every later slot of BaseE, BaseP, BaseScr and VirtGrp. An override of an inherited
// method keeps the inherited slot and needs no row.
TEST(ElementSlots, ElementInterfaceAndContainerSlotsInOrder) {
  // GetAtt is overloaded, so its row names the wanted signature with a cast instead of using the
  // macro.
  const Row rows[] = {
      {SlotOf(&XmlObj::NvoElm), 1, "NvoElm"},
      SLOT(ObjBase, GetElmType, 2),
      {SlotOf(static_cast<const zchar* (ObjBase::*)(const zchar*)>(&ObjBase::GetAtt)), 3, "GetAtt"},
      SLOT(ObjBase, GetFnt, 4),
      SLOT(Base, GetCols, 5),
      SLOT(Base, ExecStart, 6),
      SLOT(Base, Reload, 7),
      SLOT(Base, GetLineCols, 8),
      SLOT(Base, GetCaretState, 9),
      SLOT(Base, SetCaretState, 10),
      SLOT(Base, ResumeFocus, 11),
      SLOT(Base, SuspendFocus, 12),
      SLOT(Base, IsDsgnElm, 13),
      SLOT(Base, GetElmAt, 14),
      SLOT(Base, Layout, 15),
      SLOT(Base, PlaceInFlow, 16),
      SLOT(Base, PlaceRow, 17),
      SLOT(Base, GetFocus, 18),
      SLOT(Base, SetFocus, 19),
      SLOT(Base, CanFocus, 20),
      SLOT(Base, RecvNotify, 21),
      SLOT(Base, ExecById, 22),
      SLOT(Base, GetFocusElm, 23),
      SLOT(Base, HandleKey, 24),
      SLOT(Base, HandleMouseLDown, 25),
      SLOT(Base, HandleMouseLUp, 26),
      SLOT(Base, HandleMouseDblClk, 27),
      SLOT(Base, HandleMouseRDown, 28),
      SLOT(Base, HandleMouseRUp, 29),
      SLOT(Base, HandleMouseMove, 30),
      SLOT(Base, HandleMouseWheel, 31),
      SLOT(Base, ShowCaret, 32),
      SLOT(Base, GetId, 33),
      SLOT(Base, GetVal, 34),
      SLOT(Base, SetValXml, 35),
      SLOT(Base, SetVal, 36),
      SLOT(Base, CloseDropDown, 37),
      SLOT(Base, GetActivePag, 38),
      SLOT(Base, OpenHome, 39),
      SLOT(Base, LoadXml, 40),
      SLOT(Base, ExecCmd, 41),
      SLOT(Base, GetToolTip, 42),
      SLOT(Base, SetImgData, 43),
      SLOT(Base, Paint, 44),
      SLOT(BaseE, GetEdtPagName, 45),
      SLOT(BaseE, SetAttsFrom, 46),
      SLOT(BaseE, ApplyAtts, 47),
      SLOT(BaseE, WriteTxt, 48),
      SLOT(BaseE, WriteHtmlCell, 49),
      SLOT(BaseE, WriteTxtIdx, 50),
      SLOT(BaseE, DelTxt, 51),
      SLOT(BaseE, DelSel, 52),
      SLOT(BaseE, CopyXml, 53),
      SLOT(BaseE, IsEmpty, 54),
      SLOT(BaseE, GetLen, 55),
      SLOT(BaseE, GetCaretRect, 56),
      SLOT(BaseE, GetCaretPos, 57),
      SLOT(BaseE, SetCaretPos, 58),
      SLOT(BaseE, GetCaretDist, 59),
      SLOT(BaseE, MoveCaret, 60),
      SLOT(BaseE, SetCaretAt, 61),
      SLOT(BaseE, GetCaretExitPt, 62),
      SLOT(BaseE, SetCaretAtOffset, 63),
      SLOT(BaseE, GetCaretLnCol, 64),
      SLOT(BaseE, GetIndent, 65),
      SLOT(BaseE, ToggleSplit, 66),
      SLOT(BaseE, SplitAtCaret, 67),
      SLOT(BaseE, GetScrProp, 68),
      SLOT(BaseE, SetScrProp, 69),
      SLOT(BaseE, CanMerge, 70),
      SLOT(BaseE, ApplyEvnt, 71),
      SLOT(BaseE, ApplyAttEvnt, 72),
      SLOT(BaseE, ExecUndo, 73),
      SLOT(BaseE, ExecRedo, 74),
      SLOT(BaseE, ExecCopy, 75),
      SLOT(BaseE, ExecPaste, 76),
      SLOT(BaseE, ExecCut, 77),
      SLOT(BaseE, ExecDel, 78),
      SLOT(BaseE, ExecFind, 79),
      SLOT(BaseE, OpenEditor, 80),
      SLOT(BaseE, WriteValRec, 81),
      SLOT(BaseE, ReadValRec, 82),
      SLOT(BaseE, GetAttById, 83),
      SLOT(BaseE, SetAttById, 84),
      SLOT(BaseE, RecvLinkData, 85),
      SLOT(BaseE, ExecDefault, 86),
      SLOT(BaseE, GetBtnFocus, 87),
      SLOT(BaseE, CopyValFrom, 88),
      SLOT(BaseE, AddFormVal, 89),
      SLOT(BaseE, XchgValXml, 90),
      SLOT(BaseE, WriteHtml, 91),
      SLOT(BaseE, SortRows, 92),
      SLOT(BaseP, SetId, 93),
      SLOT(BaseP, GetBrdr, 94),
      SLOT(BaseP, GetRows, 95),
      SLOT(BaseP, SetRows, 96),
      SLOT(BaseP, SetCols, 97),
      SLOT(BaseP, GetTxtHeight, 98),
      SLOT(BaseP, MeasureTxt, 99),
      SLOT(BaseP, GetCellW, 100),
      SLOT(BaseP, GetCellH, 101),
      SLOT(BaseP, IsFocusChild, 102),
      SLOT(BaseP, SetFocusChild, 103),
      SLOT(BaseP, KillFocusChild, 104),
      SLOT(BaseP, NotifyAll, 105),
      SLOT(BaseP, ClrBarHilite, 106),
      SLOT(BaseP, OpenPag, 107),
      SLOT(BaseP, ExecOnExit, 108),
      SLOT(BaseP, SyncBookPart, 109),
      SLOT(BaseP, GetDefFnt, 110),
      SLOT(BaseP, IsPwdInput, 111),
      SLOT(BaseP, SetFntItem, 112),
      SLOT(BaseP, SetCaret, 113),
      SLOT(BaseP, ScrollIntoView, 114),
      SLOT(BaseP, MeasureCols, 115),
      SLOT(BaseP, MeasureRows, 116),
      SLOT(BaseP, AddCellExtent, 117),
      SLOT(BaseP, PaintBkgnd, 118),
      SLOT(BaseP, NvoEvntCVal, 119),
      SLOT(BaseP, NvoEvntCStr, 120),
      SLOT(BaseScr, GetColsWidth, 121),
      SLOT(BaseScr, GetRowsHeight, 122),
      SLOT(VirtGrp, NvoEvntElm, 123),
      SLOT(VirtGrp, SetTxt, 124),
      SLOT(VirtGrp, FindNextByTag, 125),
      SLOT(VirtGrp, UndoEdt, 126),
      SLOT(VirtGrp, RedoEdt, 127),
      SLOT(VirtGrp, CopyEdt, 128),
      SLOT(VirtGrp, PasteEdt, 129),
      SLOT(VirtGrp, CutEdt, 130),
      SLOT(VirtGrp, DelEdt, 131),
      SLOT(VirtGrp, FindEdt, 132),
      SLOT(VirtGrp, GetPgUpDnPos, 133),
  };
  CheckRows(rows, std::size(rows));
  // The table has 133 rows: 122 up to GetRowsHeight and 11 for VirtGrp, so kContainerSlots has to
  // be 11. A new virtual method in VirtGrp needs both a row here and a higher constant.
  EXPECT_EQ(std::size(rows), 122u + kContainerSlots);
}

// Some names also occur in the element interface but with other numbers, such as GetCaretState,
// which is 9 there and 8 here. The two tables are independent, and a change in one doesn't carry
// over to the other.
TEST(ElementSlots, HostInterfaceInOrder) {
  // Counting starts at 0 here because ObjBs has no virtual destructor; giving it one would push
  // each method back by two entries and fail the whole table.
  const Row rows[] = {
      IFACE(ObjBs, GetZwnd, 0),
      IFACE(ObjBs, ExecDropDown, 1),
      IFACE(ObjBs, ExecEditSearch, 2),
      IFACE(ObjBs, IsDropOpen, 3),
      IFACE(ObjBs, SetPrnHdr, 4),
      IFACE(ObjBs, NotifyLinks, 5),
      IFACE(ObjBs, DelItems, 6),
      IFACE(ObjBs, LoadElmnLst, 7),
      IFACE(ObjBs, GetCaretState, 8),
      IFACE(ObjBs, Redraw, 9),
      IFACE(ObjBs, GetStyleAtt, 10),
      IFACE(ObjBs, GetFnt, 11),
      IFACE(ObjBs, GetAtt, 12),
      IFACE(ObjBs, SetAtt, 13),
      IFACE(ObjBs, DelAtt, 14),
      IFACE(ObjBs, GetParentAtt, 15),
      IFACE(ObjBs, SetParentAtt, 16),
      IFACE(ObjBs, DelParentAtt, 17),
      IFACE(ObjBs, GetParentAttInh, 18),
      IFACE(ObjBs, IsModifiable, 19),
      IFACE(ObjBs, IsAvailable, 20),
      IFACE(ObjBs, IsVisible, 21),
      IFACE(ObjBs, GetTag, 22),
      IFACE(ObjBs, GetChildCount, 23),
      IFACE(ObjBs, GetChildAtt, 24),
      IFACE(ObjBs, FindChildAtt, 25),
      IFACE(ObjBs, AddChild, 26),
      IFACE(ObjBs, SetChildAtt, 27),
      IFACE(ObjBs, GetChildTxt, 28),
      IFACE(ObjBs, GetChildTag, 29),
      IFACE(ObjBs, DelChildren, 30),
      IFACE(ObjBs, AddChildElm, 31),
      IFACE(ObjBs, GetParentView, 32),
      IFACE(ObjBs, GetPageFocus, 33),
      IFACE(ObjBs, GetElmFnt, 34),
      IFACE(ObjBs, ParseFnt, 35),
      IFACE(ObjBs, IsFocused, 36),
      IFACE(ObjBs, ShowFocus, 37),
      IFACE(ObjBs, SetFocus, 38),
      IFACE(ObjBs, NotifyAll, 39),
      IFACE(ObjBs, ClearTxtUndo, 40),
      IFACE(ObjBs, NvoEvntCVal, 41),
      IFACE(ObjBs, NvoEvntCStr, 42),
      IFACE(ObjBs, NvoEvntElm, 43),
      IFACE(ObjBs, GetSelAnchor, 44),
      IFACE(ObjBs, SetSelAnchor, 45),
      IFACE(ObjBs, GetCaretPos, 46),
      IFACE(ObjBs, SetCaretPos, 47),
      IFACE(ObjBs, GetPaintDim, 48),
      IFACE(ObjBs, FindNextSameTag, 49),
      IFACE(ObjBs, GetTxtEdt, 50),
      IFACE(ObjBs, RunScr, 51),
      IFACE(ObjBs, MeasureRows, 52),
      IFACE(ObjBs, ResetScroll, 53),
      IFACE(ObjBs, GetScrollState, 54),
      IFACE(ObjBs, MoveScroll, 55),
      IFACE(ObjBs, SetScrollGrid, 56),
      IFACE(ObjBs, ScrollIntoView, 57),
      IFACE(ObjBs, AddScrollBars, 58),
      IFACE(ObjBs, AddTxtScrollBars, 59),
      IFACE(ObjBs, SetKeyHold, 60),
      IFACE(ObjBs, SetMouseHold, 61),
      IFACE(ObjBs, IsBtnFocused, 62),
      IFACE(ObjBs, IsPosByScr, 63),
      IFACE(ObjBs, LoadSrvFile, 64),
      IFACE(ObjBs, LoadImgFile, 65),
      IFACE(ObjBs, DelImg, 66),
      IFACE(ObjBs, DelFile, 67),
      IFACE(ObjBs, SaveFile, 68),
      IFACE(ObjBs, GetDateFmt, 69),
      IFACE(ObjBs, GetNumberFmt, 70),
      IFACE(ObjBs, Remeasure, 71),
      IFACE(ObjBs, SetContentDim, 72),
      IFACE(ObjBs, DrawFrame3D, 73),
      IFACE(ObjBs, PaintBkgnd, 74),
      IFACE(ObjBs, PaintStdBox, 75),
      IFACE(ObjBs, PaintScrollBars, 76),
  };
  CheckRows(rows, std::size(rows));
  // The rows run from 0 to 76, so kSlots must be 77. A method added to the interface belongs at
  // its end, with a row here and the constant raised, so that the existing numbers stay as they
  // are.
  EXPECT_EQ(std::size(rows), static_cast<size_t>(ObjBs::kSlots));
}

// VnEvntK and VnEvntM both carry on from the six methods of VnEvnt, so slot 7 is GetKey in one and
// GetMouse in the other; a call through the wrong class would reach the other's method. VnEvntGrp
// has a table of its own and starts again at 1.
TEST(ElementSlots, EventsInOrder) {
  const Row rows[] = {
      SLOT(VnEvnt, GetType, 1),      SLOT(VnEvnt, GetPrio, 2),       SLOT(VnEvnt, DelCopy, 3),
      SLOT(VnEvnt, SetKeep, 4),      SLOT(VnEvnt, ClrKeep, 5),       SLOT(VnEvnt, SetDone, 6),
      SLOT(VnEvntK, GetKey, 7),      SLOT(VnEvntK, GetKeyAll, 8),    SLOT(VnEvntK, UpcaseKey, 9),
      SLOT(VnEvntK, GetCopy, 10),    SLOT(VnEvntK, SetDfltReq, 11),  SLOT(VnEvntM, GetMouse, 7),
      SLOT(VnEvntM, GetMouseAll, 8), SLOT(VnEvntGrp, GetFirst, 1),   SLOT(VnEvntGrp, DelEvnt, 2),
      SLOT(VnEvntGrp, AddKey, 3),    SLOT(VnEvntGrp, AddMouse, 4),   SLOT(VnEvntGrp, AddScr, 5),
      SLOT(VnEvntGrp, AddAction, 6), SLOT(VnEvntGrp, AddCloseDlg, 7), SLOT(VnEvntGrp, AddCloseRep, 8),
      SLOT(VnEvntGrp, AddFileData, 9),
  };
  // No total is compared here, so a method added to one of these classes must be given its row by
  // hand to be covered.
  CheckRows(rows, std::size(rows));
}

}  // namespace
