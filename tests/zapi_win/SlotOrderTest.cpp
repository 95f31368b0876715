// The interfaces keep their slots in the order every library builds against.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "win/Menu.h"
#include "win/MnjWin.h"
#include "win/VntZ.h"
#include "win/Zwnd.h"

namespace {

// Itanium ABI: a pointer to a virtual member holds 1 + the byte offset of its vtable
// entry. The virtual destructor takes the first two entries, so slot k (k >= 1) sits at
// entry k + 1.
template <typename M>
int SlotOf(M member) {
  // A pointer to member takes two words here, the function part and then the adjustment added to
  // this. The copy below relies on that size, so a compiler with another layout stops the build
  // instead of giving wrong numbers.
  static_assert(sizeof(M) == 2 * sizeof(uintptr_t));
  // Only the first word matters for the slot. The second, the this adjustment, is copied along and
  // ignored.
  uintptr_t raw[2];
  std::memcpy(raw, &member, sizeof raw);
  // A non-virtual member keeps its plain function address here, which is even, so the low bit
  // tells the two apart. The -1 matches no row, since wanted slots start at 1, so a method that
  // stops being virtual fails its row.
  if ((raw[0] & 1) == 0) return -1;  // not virtual
  // With 8-byte pointers, the first slot after the destructor pair lies at byte 16 and is stored
  // as 17: (17 - 1) / 8 is entry 2, and less 1 that is slot 1. Slot 31 lies at byte 256, is stored
  // as 257 and gives 32 - 1 = 31.
  return static_cast<int>((raw[0] - 1) / sizeof(void*)) - 1;
}

// Builds one Row from a single spelling of the method name, so the pointer and the text in a
// failure message cannot drift apart. The name must not be overloaded, because SlotOf could not
// deduce its type from a set of overloads.
#define SLOT(cls, name, n) {SlotOf(&cls::name), n, #name}

// One method's measured slot, its required slot and the name to show when the two differ.
struct Row {
  int got;
  int want;
  const char* name;
};

// Compares every row and goes on after a mismatch. A method inserted in the middle of an interface
// shifts all those behind it, and the full list of failures shows where the shift begins.
void CheckRows(const Row* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // The trace lasts for one pass of the loop, so a failure names its own method and not just two
    // numbers.
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(rows[i].got, rows[i].want);
  }
}

// The numbers are written out by hand on purpose: they are the contract, and SlotOf measures the
// class against them. Swapping two declarations in VntZ fails both their rows, although every
// caller in the same build would still compile.
TEST(SlotOrder, VntZ_CallbacksInOrder) {
  const Row rows[] = {
      SLOT(VntZ, GetKind, 1),         SLOT(VntZ, OnPaint, 2),
      SLOT(VntZ, OnChar, 3),          SLOT(VntZ, OnSetFocus, 4),
      SLOT(VntZ, OnKillFocus, 5),     SLOT(VntZ, OnVkDown, 6),
      SLOT(VntZ, OnVkUp, 7),          SLOT(VntZ, OnSysVkDown, 8),
      SLOT(VntZ, OnSysVkUp, 9),       SLOT(VntZ, OnLButtonDown, 10),
      SLOT(VntZ, OnLButtonUp, 11),    SLOT(VntZ, OnLButtonDblClk, 12),
      SLOT(VntZ, OnRButtonDown, 13),  SLOT(VntZ, OnRButtonUp, 14),
      SLOT(VntZ, OnMouseMove, 15),    SLOT(VntZ, OnMouseWheel, 16),
      SLOT(VntZ, OnNcButtonDown, 17), SLOT(VntZ, OnScroll, 18),
      SLOT(VntZ, OnSize, 19),         SLOT(VntZ, OnMove, 20),
      SLOT(VntZ, OnTimer, 21),        SLOT(VntZ, OnInitMenuPopup, 22),
      SLOT(VntZ, OnMenuSelect, 23),   SLOT(VntZ, OnCommand, 24),
      SLOT(VntZ, SetMenuLock, 25),    SLOT(VntZ, ClrMenuLock, 26),
      SLOT(VntZ, FocusOnKey, 27),     SLOT(VntZ, Reserved28, 28),
      SLOT(VntZ, OnUser, 29),         SLOT(VntZ, OnDestroy, 30),
      SLOT(VntZ, OnClose, 31),
  };
  CheckRows(rows, std::size(rows));
  // Ties the end of the table to the class's own count. Slot 0 stands for the destructor, so 31
  // callbacks go with a kSlots of 32. Raising kSlots without adding a row here fails, and so does
  // the reverse.
  EXPECT_EQ(rows[std::size(rows) - 1].want, VntZ::kSlots - 1);
}

// Eleven methods in slots 1 to 11, so kSlots has to be 12. A new method belongs after SetVnt, with
// its row and the count changed together, or the existing slots move.
TEST(SlotOrder, Menu_SlotsInOrder) {
  const Row rows[] = {
      SLOT(Menu, AddItemKey, 1), SLOT(Menu, AddItem, 2),      SLOT(Menu, AddSep, 3),
      SLOT(Menu, DelItem, 4),    SLOT(Menu, CheckItem, 5),    SLOT(Menu, EnableItem, 6),
      SLOT(Menu, GetItemState, 7), SLOT(Menu, ShowPopup, 8),  SLOT(Menu, HiliteItem, 9),
      SLOT(Menu, DrawBar, 10),   SLOT(Menu, SetVnt, 11),
  };
  CheckRows(rows, std::size(rows));
  EXPECT_EQ(rows[std::size(rows) - 1].want, Menu::kSlots - 1);
}

// The placeholders Nop1 (29) and Nop2 (42) hold their places like any other method: removing Nop1
// would move NvoMenu from 31 to 30 and everything after it as well.
TEST(SlotOrder, MnjWin_SlotsInOrder) {
  const Row rows[] = {
      SLOT(MnjWin, NvoVntChild, 1),     SLOT(MnjWin, NvoVntPopup, 2),
      SLOT(MnjWin, NvoVntTool, 3),      SLOT(MnjWin, NvoVntFrm, 4),
      SLOT(MnjWin, NvoVntBare, 5),      SLOT(MnjWin, DelVnt, 6),
      SLOT(MnjWin, CloseVnt, 7),        SLOT(MnjWin, GetCmdLine, 8),
      SLOT(MnjWin, GetScreenDim, 9),    SLOT(MnjWin, NvoDevCon, 10),
      SLOT(MnjWin, NvoPrnDevCon, 11),   SLOT(MnjWin, NvoPrnDlgDevCon, 12),
      SLOT(MnjWin, DelDevCon, 13),      SLOT(MnjWin, NvoClrTxt, 14),
      SLOT(MnjWin, NvoClrRgb, 15),      SLOT(MnjWin, NvoClrCopy, 16),
      SLOT(MnjWin, DelClr, 17),         SLOT(MnjWin, NvoBmp, 18),
      SLOT(MnjWin, DelBmp, 19),         SLOT(MnjWin, GetBmpDim, 20),
      SLOT(MnjWin, NvoImg, 21),         SLOT(MnjWin, NvoImgFromBuf, 22),
      SLOT(MnjWin, DelImg, 23),         SLOT(MnjWin, GetImgDim, 24),
      SLOT(MnjWin, WideToAnsi, 25),     SLOT(MnjWin, AnsiToWide, 26),
      SLOT(MnjWin, WideToAnsi2, 27),    SLOT(MnjWin, AnsiToWide2, 28),
      SLOT(MnjWin, Nop1, 29),           SLOT(MnjWin, ExecMdiCmd, 30),
      SLOT(MnjWin, NvoMenu, 31),        SLOT(MnjWin, DelMenu, 32),
      SLOT(MnjWin, AddMenuItemKey, 33), SLOT(MnjWin, DelMenuItem, 34),
      SLOT(MnjWin, DrawMenu, 35),       SLOT(MnjWin, GetMenuHnd, 36),
      SLOT(MnjWin, SetMdiMenu, 37),     SLOT(MnjWin, SetInstance, 38),
      SLOT(MnjWin, WaitMs, 39),         SLOT(MnjWin, ShowMsg, 40),
      SLOT(MnjWin, RunMsgLoop, 41),     SLOT(MnjWin, Nop2, 42),
      SLOT(MnjWin, FindFirstInfo, 43),  SLOT(MnjWin, FindFirst, 44),
      SLOT(MnjWin, FindNextInfo, 45),   SLOT(MnjWin, FindNext, 46),
      SLOT(MnjWin, FindEnd, 47),        SLOT(MnjWin, GetTimeTxt, 48),
      SLOT(MnjWin, PlayBeep, 49),       SLOT(MnjWin, PlaySnd, 50),
      SLOT(MnjWin, RunProg, 51),        SLOT(MnjWin, ShowPrnSetup, 52),
      SLOT(MnjWin, LoadPrnLst, 53),     SLOT(MnjWin, GetPrnName, 54),
      SLOT(MnjWin, DelPrnLst, 55),      SLOT(MnjWin, WritePort, 56),
      SLOT(MnjWin, SetClipTxt, 57),     SLOT(MnjWin, GetClipTxt, 58),
      SLOT(MnjWin, WaitLoop, 59),
  };
  CheckRows(rows, std::size(rows));
  // The last row is slot 59, so kSlots must be 60.
  EXPECT_EQ(rows[std::size(rows) - 1].want, MnjWin::kSlots - 1);
}

// Some names also occur in MnjWin, in other slots: ShowMsg is 24 here and 40 there, SetClipTxt 82
// here and 57 there. Each table therefore has to name its own class in SLOT, and rows cannot be
// copied across.
TEST(SlotOrder, Zwnd_SlotsInOrder) {
  const Row rows[] = {
      SLOT(Zwnd, GetHnd, 1),           SLOT(Zwnd, CloseHnd, 2),
      SLOT(Zwnd, NvoPrnDevCon, 3),     SLOT(Zwnd, NvoPrnDlgDevCon, 4),
      SLOT(Zwnd, Wake, 5),             SLOT(Zwnd, SetTxt, 6),
      SLOT(Zwnd, BringToTop, 7),       SLOT(Zwnd, SetCursorShape, 8),
      SLOT(Zwnd, MoveCursor, 9),       SLOT(Zwnd, CaptureMouse, 10),
      SLOT(Zwnd, ReleaseMouse, 11),    SLOT(Zwnd, NvoCaret, 12),
      SLOT(Zwnd, ShowCaret, 13),       SLOT(Zwnd, HideCaret, 14),
      SLOT(Zwnd, DelCaret, 15),        SLOT(Zwnd, MoveCaret, 16),
      SLOT(Zwnd, GetCaretXY, 17),      SLOT(Zwnd, StartTimer, 18),
      SLOT(Zwnd, StopTimer, 19),       SLOT(Zwnd, CloseHnd2, 20),
      SLOT(Zwnd, SetFocus, 21),        SLOT(Zwnd, GetAnyFocus, 22),
      SLOT(Zwnd, IsKeyDown, 23),       SLOT(Zwnd, ShowMsg, 24),
      SLOT(Zwnd, Nop25, 25),           SLOT(Zwnd, SetDim, 26),
      SLOT(Zwnd, ShowSaveDlg, 27),     SLOT(Zwnd, ShowOpenDlg, 28),
      SLOT(Zwnd, InitCom, 29),         SLOT(Zwnd, EndCom, 30),
      SLOT(Zwnd, GetParentSink, 31),   SLOT(Zwnd, Nop32, 32),
      SLOT(Zwnd, Nop33, 33),           SLOT(Zwnd, SendMsg, 34),
      SLOT(Zwnd, GetNone, 35),         SLOT(Zwnd, PaintNow, 36),
      SLOT(Zwnd, Invalidate, 37),      SLOT(Zwnd, GetClientDim, 38),
      SLOT(Zwnd, GetSize, 39),         SLOT(Zwnd, SetScroll, 40),
      SLOT(Zwnd, ScrollArea, 41),      SLOT(Zwnd, Show, 42),
      SLOT(Zwnd, GetKeyCode, 43),      SLOT(Zwnd, GetTxt, 44),
      SLOT(Zwnd, NvoMdiArea, 45),      SLOT(Zwnd, NvoVntMdi, 46),
      SLOT(Zwnd, NvoChildLite, 47),    SLOT(Zwnd, NvoChild, 48),
      SLOT(Zwnd, NvoChildPopup, 49),   SLOT(Zwnd, NvoEdt, 50),
      SLOT(Zwnd, NvoStsBar, 51),       SLOT(Zwnd, SetStsParts, 52),
      SLOT(Zwnd, SetStsTxt, 53),       SLOT(Zwnd, NvoScrollBar, 54),
      SLOT(Zwnd, NvoToolBar, 55),      SLOT(Zwnd, AddToolBtn, 56),
      SLOT(Zwnd, AddToolTxt, 57),      SLOT(Zwnd, NvoHdr, 58),
      SLOT(Zwnd, AddHdrItem, 59),      SLOT(Zwnd, StartTimer2, 60),
      SLOT(Zwnd, StopTimer2, 61),      SLOT(Zwnd, NvoUpDown, 62),
      SLOT(Zwnd, NvoBtn, 63),          SLOT(Zwnd, GetBtnCheck, 64),
      SLOT(Zwnd, SetBtnCheck, 65),     SLOT(Zwnd, GetBtnState, 66),
      SLOT(Zwnd, SetBtnState, 67),     SLOT(Zwnd, SetDimEx, 68),
      SLOT(Zwnd, GetWorkArea, 69),     SLOT(Zwnd, FitWorkArea, 70),
      SLOT(Zwnd, IsMax, 71),           SLOT(Zwnd, GetPlace, 72),
      SLOT(Zwnd, SetPlace, 73),        SLOT(Zwnd, GetDim, 74),
      SLOT(Zwnd, NvoTree, 75),         SLOT(Zwnd, AddTreeItem, 76),
      SLOT(Zwnd, LoadTreeDemo, 77),    SLOT(Zwnd, AddImgRsc, 78),
      SLOT(Zwnd, SetTreeImgs, 79),     SLOT(Zwnd, SetTreeItemImg, 80),
      SLOT(Zwnd, Nop81, 81),           SLOT(Zwnd, SetClipTxt, 82),
      SLOT(Zwnd, GetClipTxt, 83),
  };
  CheckRows(rows, std::size(rows));
  // The last row is slot 83, so kSlots must be 84.
  EXPECT_EQ(rows[std::size(rows) - 1].want, Zwnd::kSlots - 1);
}

}  // namespace
