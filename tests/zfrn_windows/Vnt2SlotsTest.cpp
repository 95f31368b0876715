// Every window service keeps its numbered vtable slot: elements, pages and windows built at
// different times call each other through these positions.
#include <gtest/gtest.h>

#include "support/RecordingVnt2.h"
#include "support/VtableSlot.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"

namespace {

struct Row {
  const char* name;
  int entry;  // vtable entry of the member
  int slot;   // the slot the list gives it
};

// VntZ has a virtual destructor (two entries), so slot k sits at entry k + 1.
#define ZELV_VNT2_ROW(name) Row{#name, VtableEntry(&Vnt2::name), static_cast<int>(Vnt2Slot::name)},
const Row kRows[] = {ZELV_VNT2_SERVICES(ZELV_VNT2_ROW)};
#undef ZELV_VNT2_ROW

TEST(Vnt2Slots, EveryServiceSitsInItsSlot) {
  ASSERT_EQ(std::size(kRows), static_cast<size_t>(kVnt2Services));
  int next = VntZ::kSlots;
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.slot, next++) << "the list is in slot order";
    EXPECT_EQ(r.entry, r.slot + 1);
  }
}

TEST(Vnt2Slots, OpenersFollowTheTable) {
  // The openers come after the 90 services, so that a window class adding one never moves
  // a service.
  EXPECT_EQ(VtableEntry(&Vnt2::OpenEdt), static_cast<int>(Vnt2Slot::kEnd) + 1);
  EXPECT_EQ(VtableEntry(&Vnt2::RunMacroCmd), static_cast<int>(Vnt2Slot::kEnd) + 9);
}

TEST(Vnt2Slots, FrameworkEventsKeepTheirKindSlots) {
  // Slot k of an event class sits at entry k + 1 (virtual destructor).
  EXPECT_EQ(VtableEntry(&VnEvntS::GetScr), 8);
  EXPECT_EQ(VtableEntry(&VnEvntS::SetScrState), 9);
  EXPECT_EQ(VtableEntry(&VnEvntA::GetCode), 8);
  EXPECT_EQ(VtableEntry(&VnEvntA::GetArgs), 9);
  EXPECT_EQ(VtableEntry(&VnEvntA::GetXmlItem), 10);
  EXPECT_EQ(VtableEntry(&VnEvntI::GetData), 8);
}

TEST(RecordingVnt2, OpenersAnswerOneAndRecord) {
  RecordingVnt2 w;
  EXPECT_EQ(w.OpenDlg(u"z_cnt.xsd", nullptr, 1, nullptr), 1);
  EXPECT_EQ(w.OpenMsgBox(u"a", nullptr, u"c", nullptr, nullptr), 1);
  EXPECT_EQ(w.Close(1, 0), 0);
  const std::vector<std::u16string> want = {u"OpenDlg|z_cnt.xsd|(null)|1|null",
                                            u"OpenMsgBox|a|(null)|c|(null)|(null)",
                                            u"Close|1|0"};
  EXPECT_EQ(w.calls, want);
  EXPECT_EQ(w.CallsOf("Close").size(), 1u);
  EXPECT_EQ(w.CallsOf("Clos").size(), 0u) << "a name matches whole";
}

}  // namespace
