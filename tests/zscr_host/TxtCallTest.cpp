// A call of texts alone in one piece, as an object or a bridge without a one-step path of its
// own takes it: the slots one by one, in the engine's order, stopping at a refused text.
#include "HostFixture.h"
#include "scr/ClsExtern.h"
#include "scr/ObjExtern.h"
#include "scr/TxtCall.h"
#include "xml/EXml.h"

namespace {

// An object that records the slots it is called by and takes as texts the first takeTxts.
class SlotObj : public ObjExtern {
public:
  // One entry per accepted slot, in the order called; the test compares the whole list, so an
  // extra or misplaced call fails too.
  std::vector<std::u16string> calls;
  int takeTxts = 0;

  const zchar* GetName() override { return u"SLOT"; }
  int SetObjCls(Script*) override { return 0; }
  int IsExt() override { return 1; }
  ClsExtern* GetCls() override { return nullptr; }
  // Starts the count of taken texts afresh for each call, while the record in calls keeps growing.
  void BeginCall(const zchar* m) override {
    calls.push_back(u"BeginCall|" + std::u16string(m));
    taken_ = 0;
  }
  void AddArg(EXml* a) override { calls.push_back(u"AddArg|" + std::u16string(a->GetVal())); }
  // A refusal returns 0 and leaves no entry, so a row's expected calls end at the last text that
  // was taken.
  int AddArgTxt(const zchar* t) override {
    if (taken_ >= takeTxts) return 0;
    ++taken_;
    calls.push_back(u"AddArgTxt|" + std::u16string(t));
    return 1;
  }
  // Answers into the result and leaves the wait flag alone, which lets the test tell this path
  // from InvokeRoom.
  int Invoke(int, int restart, int* done, int*, int*, ScrDebug*, const zchar* srv, EXml* result) override {
    calls.push_back(u"Invoke|" + Srv(srv, restart));
    *done = 1;
    result->SetVal(u"answer");
    return 1;
  }
  // Sets done, wait and inRoom together and writes only to the room, so the test can see that each
  // flag reaches the TxtCall and that the result stays blank.
  int InvokeRoom(int, int restart, int* done, int* wait, int*, ScrDebug*, const zchar* srv, EXml*, EXml* room,
                 int* inRoom) override {
    calls.push_back(u"InvokeRoom|" + Srv(srv, restart));
    *done = 1;
    *wait = 1;
    *inRoom = 1;
    room->SetVal(u"in room");
    return 1;
  }
  int ExecVntCmd(const zchar*, EXml*) override { return 1; }
  const zchar* GetTxt() override { return nullptr; }
  void RunTick() override {}

private:
  // A null address becomes a visible word, since a string must not be built from a null pointer.
  static std::u16string Srv(const zchar* srv, int restart) {
    return std::u16string(srv ? srv : u"(null)") + (restart ? u"|restart" : u"|again");
  }
  int taken_ = 0;
};

// One case for either table: take is how many texts the receiver accepts, taken how many the call
// must report. A null srvPage means that no server address is asked for.
struct Row {
  std::vector<const zchar*> texts;
  int take;
  bool room;
  ScrPage srvPage;
  std::vector<std::u16string> want;  // the object's calls, or the bridge's
  int taken;
  const char* note;
};

class TxtCallTest : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    bridge.hasSrvAddr = true;
    bridge.srvAddr = u"10.0.0.1";
  }
  // The call points into the row's texts and at the caller's elements without owning them, so all
  // of them must outlive it. The room is passed on only when the row asks for one.
  TxtCall Call(const Row& r, EXml* result, EXml* room) {
    return TxtCall{.method = u"m",
                   .texts = r.texts.data(),
                   .count = static_cast<int>(r.texts.size()),
                   .restart = 1,
                   .result = result,
                   .room = r.room ? room : nullptr,
                   .bridge = &bridge,
                   .srvPage = r.srvPage};
  }
};

TEST_F(TxtCallTest, AnObjectTakesTheCallSlotBySlot) {
  // With three texts and take 1, "a" is taken and "b" refused: taken stays 1 of 3, "c" is never
  // offered and nothing is invoked.
  const Row rows[] = {
      {{u"a", u"b"}, 2, true, Page(),
       {u"BeginCall|m", u"AddArgTxt|a", u"AddArgTxt|b", u"InvokeRoom|10.0.0.1|restart"}, 2, "every text taken"},
      {{u"a", u"b"}, 2, false, Page(), {u"BeginCall|m", u"AddArgTxt|a", u"AddArgTxt|b", u"Invoke|10.0.0.1|restart"},
       2, "no room: a plain invoke"},
      {{u"a", u"b", u"c"}, 1, true, Page(), {u"BeginCall|m", u"AddArgTxt|a"}, 1,
       "a refused text stops the call before it"},
      {{u"a"}, 0, true, Page(), {u"BeginCall|m"}, 0, "the first text refused"},
      {{}, 0, true, Page(), {u"BeginCall|m", u"InvokeRoom|10.0.0.1|restart"}, 0, "no texts"},
      {{u"a"}, 1, false, nullptr, {u"BeginCall|m", u"AddArgTxt|a", u"Invoke|(null)|restart"}, 1,
       "no page: no server address"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    XmlPtr result(LinkedXml().NvoElm()), room(LinkedXml().NvoElm());
    SlotObj o;
    o.takeTxts = r.take;
    bridge.calls.clear();
    TxtCall c = Call(r, result.get(), room.get());
    const int ok = o.CallTxt(c);
    EXPECT_EQ(o.calls, r.want);
    EXPECT_EQ(c.taken, r.taken);
    // A call without texts counts as complete (0 of 0) and is invoked; a refused first text (0 of
    // 1) is not.
    const bool invoked = c.taken == c.count;
    EXPECT_EQ(ok, invoked ? 1 : 0);
    // The address is asked once, after the texts, and only for a call that is invoked.
    const size_t asked = invoked && r.srvPage ? 1 : 0;
    // The count constructor gives an empty list for 0 and a single entry for 1.
    EXPECT_EQ(bridge.calls, std::vector<std::u16string>(asked, u"GetSrvAddr|1"));
    EXPECT_EQ(c.done, invoked ? 1 : 0);
    EXPECT_EQ(c.inRoom, invoked && r.room ? 1 : 0);
    EXPECT_EQ(c.wait, invoked && r.room ? 1 : 0);
    EXPECT_EQ(U16(result->GetVal()), invoked && !r.room ? u"answer" : u"");
    EXPECT_EQ(U16(room->GetVal()), invoked && r.room ? u"in room" : u"");
  }
}

TEST_F(TxtCallTest, ABridgeTakesTheCommandSlotBySlot) {
  // Unlike SlotObj, the bridge records the refused text as well, so the stopped row ends with a
  // "refused" entry.
  const Row rows[] = {
      {{u"a", u"b"}, 2, true, Page(),
       {u"SetFrnCmd|1|m", u"AddFrnArgTxt|1|a", u"AddFrnArgTxt|1|b", u"GetSrvAddr|1", u"ExecFrnCmd|0|1|0|1"}, 2,
       "every text taken, the address asked between as the engine asks it"},
      {{u"a", u"b"}, 2, false, Page(),
       {u"SetFrnCmd|1|m", u"AddFrnArgTxt|1|a", u"AddFrnArgTxt|1|b", u"GetSrvAddr|1", u"ExecFrnCmd|0|1|0|1"}, 2,
       "no room"},
      {{u"a", u"b", u"c"}, 1, true, Page(), {u"SetFrnCmd|1|m", u"AddFrnArgTxt|1|a", u"AddFrnArgTxt|1|b|refused"}, 1,
       "a refused text stops the command there"},
      {{}, 0, true, nullptr, {u"SetFrnCmd|1|m", u"ExecFrnCmd|0|1|0|1"}, 0, "no texts, no address page"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    XmlPtr result(LinkedXml().NvoElm()), room(LinkedXml().NvoElm());
    bridge.takeTxts = r.take;
    bridge.calls.clear();
    int ran = 0;
    // Set anew for each row, because it counts into that row's own ran.
    bridge.execFrnCmd = [&](int* ok, int* wait, EXml* res) {
      ++ran;
      EXPECT_EQ(*ok, 0) << "the ok flag is the caller's";
      *wait = 1;
      res->SetVal(u"answer");
      return 1;
    };
    TxtCall c = Call(r, result.get(), room.get());
    // The answer is 1 even when a text was refused, where CallTxt on the object gives 0; here only
    // taken against count tells whether the command ran.
    EXPECT_EQ(bridge.ExecFrnCmdTxt(Page(), c), 1);
    EXPECT_EQ(bridge.calls, r.want);
    EXPECT_EQ(c.taken, r.taken);
    const bool ranAll = c.taken == c.count;
    EXPECT_EQ(ran, ranAll ? 1 : 0);
    EXPECT_EQ(c.wait, ranAll ? 1 : 0);
    EXPECT_EQ(c.inRoom, 0) << "a bridge without a room path answers into the result";
    EXPECT_EQ(U16(result->GetVal()), ranAll ? u"answer" : u"");
  }
}

// The frame writes its answer in place only into a blank result (or a room): any other
// result takes the escaped copy of a fresh reply, as the call slot by slot gives it.
TEST_F(TxtCallTest, TheFrameWritesOnlyABlankResultInPlace) {
  ClsExtern* cls = GetScrCtx().makeExt[kExtFrnt](Page());
  ObjExtern* o = cls->NvoObj(Page());
  bridge.takeTxts = 1;
  // The quote in the answer makes the escaping visible: a"b must arrive as a\"b whether the result
  // was blank or not.
  bridge.execFrnCmd = [](int*, int*, EXml* res) {
    res->SetVal(u"a\"b");
    return 1;
  };
  // Only the texts, room and page of this row are used; the expected calls are checked directly
  // below.
  const Row r = {{u"t"}, 1, false, Page(), {}, 1, ""};
  for (bool blank : {true, false}) {
    SCOPED_TRACE(blank);
    XmlPtr result(LinkedXml().NvoElm());
    // One attribute is enough to make the result no longer blank; it must be gone after the call.
    if (!blank) result->SetAtt(u"k", u"v");
    TxtCall c = Call(r, result.get(), nullptr);
    bridge.calls.clear();
    EXPECT_EQ(o->CallTxt(c), 1);
    EXPECT_EQ(c.taken, 1);
    EXPECT_EQ(c.done, 1);
    EXPECT_EQ(U16(result->GetVal()), u"a\\\"b");
    EXPECT_EQ(result->GetAttCount(), 0u) << "the reply replaces what the result held";
    EXPECT_EQ(bridge.calls, (std::vector<std::u16string>{u"SetFrnCmd|1|m", u"AddFrnArgTxt|1|t", u"GetSrvAddr|1",
                                                         u"ExecFrnCmd|0|1|0|1"}));
  }
  // The object goes back to the class that made it, so this must come before the class is deleted.
  cls->DelObj(o);
  delete cls;
}

}  // namespace
