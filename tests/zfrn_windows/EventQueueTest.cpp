// The window's event queue: service order by priority, growth, the data each kind carries,
// the key copies. Adds from worker threads are in QueueThreadTest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ApiTblDouble.h"
#include "support/XmlTree.h"
#include "zfrn/windows/base/VnEvnt2.h"
#include "zfrn/windows/base/VntEvntGrp2.h"
#include "zfrn/windows/debug/ScrDebug2.h"

namespace {

class QueueTest : public ::testing::Test {
public:
  ApiTblDouble api;
  // Built from api, so it must be declared after it: members are constructed in order of
  // declaration and destroyed in reverse.
  VntEvntGrp2 q{api.Tbl(), &LinkedXml()};

  // Types in service order, draining the queue.
  std::vector<int> DrainTypes() {
    std::vector<int> out;
    // GetFirst returns the head without removing it, so DelEvnt is what moves the loop on. The
    // type is read first because DelEvnt frees the event.
    while (VnEvnt* e = q.GetFirst()) {
      out.push_back(e->GetType());
      q.DelEvnt(e);
    }
    return out;
  }
  // Passes the code and the first text, with 0 for the number and null for the rest. The number
  // must be 0, because any other value would replace the first text.
  void AddAction(int code, const zchar* t1 = nullptr) {
    q.AddAction(code, 0, t1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr);
  }
};

TEST_F(QueueTest, ServesByPriorityThenArrival) {
  struct Case {
    const char* note;
    void (*fill)(QueueTest*);
    std::vector<int> want;  // types in service order
  };
  // Both cases add their events in exactly the reverse of the expected order, so a queue that
  // served by arrival alone would fail them.
  const Case cases[] = {
      {"close-dialog, then the action, then the key",
       [](QueueTest* t) {
         t->q.AddKey('a', kKeyChar, 0, 0, 0);
         t->AddAction(4);
         t->q.AddCloseDlg();
       },
       {kEvntCloseDlg, kEvntAction, kEvntKey}},
      {"file data before actions, script calls after them, keys and mouse last",
       [](QueueTest* t) {
         t->q.AddMouse(kMouseMove, 1, 2, 0, 0, 0);
         t->q.AddScr(nullptr, u"f()", 0, nullptr);
         t->AddAction(2);
         t->q.AddFileData(u"a.gif", 0, nullptr);
         t->q.AddCloseRep();
       },
       {kEvntCloseRep, kEvntFile, kEvntAction, kEvntScr, kEvntMouse}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    c.fill(this);
    // Draining leaves the queue empty, which lets the next case use the same one.
    EXPECT_EQ(DrainTypes(), c.want);
  }
}

TEST_F(QueueTest, ActionNineOvertakesEveryOtherAction) {
  AddAction(2, u"first");
  AddAction(3, u"second");
  q.AddKey(13, kKeyDown, 0, 0, 0);
  AddAction(9);
  // Arrival was action 2, action 3, key, action 9. Code 9 gets priority 0 and comes first, ahead
  // of even the older actions.
  auto* e = static_cast<VnEvntA*>(q.GetFirst());
  ASSERT_EQ(e->GetType(), kEvntAction);
  EXPECT_EQ(e->GetCode(), 9);
  EXPECT_EQ(e->GetPrio(), 0);
  q.DelEvnt(e);
  e = static_cast<VnEvntA*>(q.GetFirst());
  EXPECT_EQ(e->GetCode(), 2) << "the other actions keep their order";
}

TEST_F(QueueTest, KeysComeOutAsTypedAndAKeptKeyStaysAhead) {
  q.AddKey('a', kKeyChar, 0, 0, 0);
  q.AddKey('b', kKeyChar, 0, 0, 0);
  VnEvnt* first = q.GetFirst();
  // GetFirst left the event in the queue, so the mark is set on the queued object itself. The
  // later 'c' lines up behind it, and the drain gives a, b, c.
  first->Keep = 1;  // a handler keeps the first; it stays at its place
  q.AddKey('c', kKeyChar, 0, 0, 0);
  std::string order;
  while (VnEvnt* e = q.GetFirst()) {
    order += static_cast<char>(static_cast<VnEvntK*>(e)->GetKey(nullptr));
    q.DelEvnt(e);
  }
  EXPECT_EQ(order, "abc");
}

TEST_F(QueueTest, TheEleventhEventGrowsTheArrayByTen) {
  EXPECT_EQ(q.GetCapacity(), 0);
  // The first add takes the capacity from 0 to 10 and the next nine fit. The eleventh event brings
  // it to 20.
  for (int i = 0; i < 10; ++i) q.AddKey('0' + i, kKeyChar, 0, 0, 0);
  EXPECT_EQ(q.GetCapacity(), 10);
  q.AddCloseDlg();
  EXPECT_EQ(q.GetCapacity(), 20);
  EXPECT_EQ(q.GetCount(), 11);
  // The close event goes in at index 0 by priority, so the ten keys must have moved to 1 through
  // 10 in their old order, across the growth.
  EXPECT_EQ(q.GetAt(0)->GetType(), kEvntCloseDlg);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(static_cast<VnEvntK*>(q.GetAt(i + 1))->GetKey(nullptr), '0' + i);
  }
}

TEST_F(QueueTest, AnEventThatIsNotQueuedIsNeitherRemovedNorDeleted) {
  VnEvntK2 loose('x', kKeyChar, 0, 0, 0);
  q.AddKey('a', kKeyChar, 0, 0, 0);
  q.DelEvnt(&loose);  // a stack object: deleting it would be a fault under ASan
  EXPECT_EQ(q.GetCount(), 1);
}

TEST_F(QueueTest, FileDataCopiesNameAndBytesAndEndsWithAZeroByte) {
  struct Case {
    const char* note;
    std::string bytes;
  };
  const Case cases[] = {{"size 0 still holds one zero byte", ""}, {"three bytes", "GIF"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    std::u16string name = u"pic.gif";
    q.AddFileData(name.c_str(), static_cast<int>(c.bytes.size()), c.bytes.data());
    name[0] = u'X';  // the event keeps its own copy
    auto* e = static_cast<VnEvntI*>(q.GetFirst());
    int size = -1;
    const zchar* n = nullptr;
    const unsigned char* b = nullptr;
    e->GetData(&size, &n, &b);
    EXPECT_EQ(size, static_cast<int>(c.bytes.size()));
    EXPECT_EQ(std::u16string(n), u"pic.gif");
    ASSERT_NE(b, nullptr);
    // Built from the reported size and not up to the zero byte, so the size itself is tested. For
    // "GIF" that is bytes 0 to 2, with the added zero at b[3].
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b), size), c.bytes);
    EXPECT_EQ(b[size], 0);
    q.DelEvnt(e);
  }
}

TEST_F(QueueTest, ActionCarriesItsParameterList) {
  XmlPtr item(LinkedXml().NvoElm());
  item->SetName(u"dlg");
  item->SetAtt(u"a", u"1");
  int value = 0;
  // The eight texts come back in t[0] to t[7], so u"t5" is read from t[4]. The first argument, 5,
  // is the code that GetArgs returns.
  q.AddAction(5, 0, u"z_dlg", u"Caption", u"1", nullptr, u"t5", nullptr, u"t7", u"t8", &value,
              item.get());
  item->SetAtt(u"a", u"2");  // the event holds a deep copy
  auto* e = static_cast<VnEvntA*>(q.GetFirst());
  const zchar* t[8];
  void* v = nullptr;
  EXPECT_EQ(e->GetArgs(t, &v), 5);
  // The pointer comes back as it was given, so the caller's variable has to outlive the event; the
  // texts and the item are held by the event.
  EXPECT_EQ(v, &value);
  EXPECT_EQ(std::u16string(t[0]), u"z_dlg");
  EXPECT_EQ(std::u16string(t[1]), u"Caption");
  EXPECT_EQ(std::u16string(t[2]), u"1");
  EXPECT_EQ(t[3], nullptr) << "an absent text leaves its child without value";
  EXPECT_EQ(std::u16string(t[4]), u"t5");
  EXPECT_EQ(std::u16string(t[6]), u"t7");
  EXPECT_EQ(std::u16string(t[7]), u"t8");
  ASSERT_NE(e->GetXmlItem(), nullptr);
  EXPECT_EQ(std::u16string(e->GetXmlItem()->GetAttVal(u"a")), u"1");
  q.DelEvnt(e);

  // A non-zero number takes the place of text 1.
  q.AddAction(0, 14, u"ignored", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
              nullptr, nullptr);
  // Here the code is 0 and the number 14, so t[0] reads "14" and not "ignored". GetArgs accepts
  // null for the value pointer.
  e = static_cast<VnEvntA*>(q.GetFirst());
  EXPECT_EQ(e->GetArgs(t, nullptr), 0);
  EXPECT_EQ(std::u16string(t[0]), u"14");
  q.DelEvnt(e);
}

TEST_F(QueueTest, ScriptCallKeepsCallTextBreakpointsAndResumeState) {
  std::u16string call = u"OnTimer(1)";
  int bps[] = {0, 1, 0};
  q.AddScr(nullptr, call.c_str(), 3, bps);
  // Both inputs are changed after the add. The event must still show the old call text and a 1 at
  // breakpoint index 1, which proves that it copied them.
  call[0] = u'X';
  bps[1] = 0;
  auto* e = static_cast<VnEvntS*>(q.GetFirst());
  Objeto* scr = nullptr;
  const zchar* text = nullptr;
  int resume = 0, value = -1;
  ScrDebug* dbg = nullptr;
  e->GetScr(&scr, &text, &resume, &value, &dbg);
  EXPECT_EQ(std::u16string(text), u"OnTimer(1)");
  EXPECT_EQ(resume, 1) << "a call starts with (1, 0)";
  EXPECT_EQ(value, 0);
  ASSERT_NE(dbg, nullptr);
  ASSERT_EQ(dbg->GetBrkCnt(), 3);
  EXPECT_EQ(dbg->GetBrkLines()[1], 1);
  // The pair is stored in the event, so a script that stops halfway finds its state at the next
  // delivery. Out parameters that are not wanted may be null.
  e->SetScrState(0, 42);
  e->GetScr(nullptr, nullptr, &resume, &value, nullptr);
  EXPECT_EQ(resume, 0);
  EXPECT_EQ(value, 42);
  q.DelEvnt(e);
  q.AddScr(nullptr, nullptr, 0, nullptr);
  e = static_cast<VnEvntS*>(q.GetFirst());
  e->GetScr(nullptr, &text, nullptr, nullptr, nullptr);
  EXPECT_EQ(std::u16string(text), u"") << "no call text is the empty text";
}

// A handler works on the copy while the queue holds the source, so marks must travel between the
// two. Keep is a plain field: SetKeep carries the copy's value to the source, and ClrKeep on the
// source clears the copy's.
TEST(KeyEvnt, CopyPassesKeepDoneAndDefaultRequestToItsSource) {
  VnEvntK2 src('a', kKeyChar, 1, 0, 0);
  VnEvntK* copy = src.GetCopy();
  ASSERT_NE(copy, &src);
  EXPECT_EQ(src.GetCopy(), copy) << "one copy per event";
  int key, kind, shift, ctrl, alt;
  copy->GetKeyAll(&key, &kind, &shift, &ctrl, &alt);
  EXPECT_EQ(key, 'a');
  EXPECT_EQ(kind, kKeyChar);
  EXPECT_EQ(shift, 1);

  copy->Keep = 1;
  copy->SetKeep();
  EXPECT_EQ(src.Keep, 1);
  src.Keep = 0;
  src.ClrKeep();
  EXPECT_EQ(copy->Keep, 0);
  // Set on the copy without SetKeep, so the source still has 0. Taking the copy for a new delivery
  // must drop this old mark.
  copy->Keep = 1;
  src.GetCopy();
  EXPECT_EQ(copy->Keep, 0) << "taking the copy again clears its keep mark";

  copy->SetDfltReq();
  EXPECT_EQ(src.DfltReq, 1);
  MarkDone(copy);
  EXPECT_EQ(src.State, kEvntDone);

  src.DelCopy();
  VnEvntK* again = src.GetCopy();
  EXPECT_EQ(again->Keep, 0);  // a fresh copy after DelCopy; the old one is freed (ASan)
}

// Flags let a handler remember its progress while a key is kept. The next GetCopy returns the same
// object and clears Keep but not the flags, and the source's own flags stay untouched.
TEST(KeyEvnt, TheCopysScratchFlagsSurviveItsNextDelivery) {
  VnEvntK2 src(13, kKeyChar, 0, 0, 0);
  VnEvntK* copy = src.GetCopy();
  ASSERT_EQ(copy->FlagCap, VnEvntK::kFlagSlots) << "a page key has ten flags";
  for (int i = 0; i < copy->FlagCap; ++i) EXPECT_EQ(copy->Flags[i], 0) << i;
  copy->Flags[0] = 1;
  copy->Flags[9] = -2;
  copy->Keep = 1;
  copy->SetKeep();
  // The kept key comes back: the host takes the copy again.
  VnEvntK* again = src.GetCopy();
  ASSERT_EQ(again, copy);
  EXPECT_EQ(again->Flags[0], 1);
  EXPECT_EQ(again->Flags[9], -2);
  EXPECT_EQ(src.Flags[0], 0) << "the flags are the copy's own";
}

// Either side may be deleted first. Without the unlinking, the source's destructor would free the
// copy a second time.
TEST(KeyEvnt, DeletingTheCopyFirstLeavesTheSourceWhole) {
  auto* src = new VnEvntK2('a', kKeyChar, 0, 0, 0);
  VnEvntK* copy = src->GetCopy();
  delete copy;  // the copy unlinks itself
  delete src;   // and the source does not free it twice
}

TEST(KeyEvnt, UpcaseKeyCoversLatinOneButNotTheDivisionSign) {
  struct Case {
    int in, want;
    const char* note;
  };
  // Capitals lie 32 below: 224 becomes 192 and 254 becomes 222. 247 is a sign, not a letter. 255
  // stays because 255 - 32 is 223, the sharp s, and Latin-1 has no capital for either of the two.
  const Case cases[] = {{'a', 'A', "a"},          {'z', 'Z', "z"},
                        {'A', 'A', "capital"},    {'1', '1', "digit"},
                        {224, 192, "a grave"},    {254, 222, "thorn"},
                        {247, 247, "division"},   {255, 255, "y diaeresis"},
                        {223, 223, "sharp s"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    VnEvntK2 e(c.in, kKeyChar, 0, 0, 0);
    e.UpcaseKey();
    EXPECT_EQ(e.GetKey(nullptr), c.want);
  }
}

}  // namespace
