// The page window's handlers of queued key, mouse and file-data events: the copy handed to
// the root group, a kept key resuming, the default button, and what is only marked done.
// Each case runs on a recording window with the shared handlers and on the page window
// itself, over a stub root.
#include <memory>
#include <string>
#include <vector>

#include "WndFixture.h"
#include "support/TestGrp.h"
#include "zfrn/windows/page/VntP.h"

namespace {

using U16s = std::vector<std::u16string>;

// A root group that records what reaches it; its key answer is set by the test.
class RootStub : public TestGrp {
public:
  explicit RootStub(Vnt2* w) : TestGrp(nullptr, w, nullptr, 10, 20) {}
  // kKeep returns non-zero like the consuming answers but leaves the event not done, which is what
  // keeps it queued. kIgnore returns 0 and touches nothing.
  enum KeyAnswer { kIgnore, kConsume, kKeep, kConsumeAskDefault };
  KeyAnswer keyAnswer = kIgnore;
  std::vector<std::string> seen;

  int HandleKey(VnEvntK* key, int, Base**) override {
    seen.push_back("key");
    if (keyAnswer == kKeep) {
      // The handler holds the copy of the key, so the field is set first and SetKeep then passes
      // it to the queued source.
      key->Keep = 1;
      key->SetKeep();
    } else if (keyAnswer != kIgnore) {
      if (keyAnswer == kConsumeAskDefault) key->SetDfltReq();
      MarkDone(key);
    }
    return keyAnswer != kIgnore;
  }
  int HandleMouseLDown(VnEvntM* m) override { return Mouse("ldown", m, true); }
  int HandleMouseLUp(VnEvntM* m) override { return Mouse("lup", m, false); }
  int HandleMouseDblClk(VnEvntM* m) override { return Mouse("dbl", m, true); }
  int HandleMouseRDown(VnEvntM* m) override { return Mouse("rdown", m, false); }
  int HandleMouseRUp(VnEvntM* m) override { return Mouse("rup", m, false); }
  int HandleMouseMove(VnEvntM* m) override { return Mouse("move", m, false); }
  int HandleMouseWheel(VnEvntM* m) override { return Mouse("wheel", m, false); }
  void CloseDropDown(int accept) override { seen.push_back("closedrop " + std::to_string(accept)); }
  int SetImgData(const zchar* name, int size, const void*) override {
    seen.push_back("img " + std::string(name, name + std::char_traits<zchar>::length(name)) +
                   " " + std::to_string(size));
    return 1;
  }
  int ExecDefault(int flag) override {
    seen.push_back("default " + std::to_string(flag));
    return 1;
  }

private:
  // Records the call and marks the event done when the stub takes it, which it does for left down
  // and double click. For the other kinds it returns 0, so any done mark must come from the
  // window's handler.
  int Mouse(const char* what, VnEvntM* m, bool takes) {
    seen.push_back(what);
    if (takes) MarkDone(m);
    return takes;
  }
};

// A window whose key, mouse and file handlers are the page window's.
class PagWnd : public RecordingVnt2 {
public:
  int OnKeyEvnt(VnEvntK* e) override { return PagKeyEvnt(e); }
  int OnMouseEvnt(VnEvntM* e) override { return PagMouseEvnt(e); }
  int OnFileEvnt(VnEvntI* e) override { return PagFileEvnt(e); }
};

// The page window over a stub root, built without a frame (its start ends at once, the end
// of the process only recorded) and counting what the cases read of a recording window.
class StubRootVntP : public VntP {
public:
  StubRootVntP() : VntP(nullptr) {}
  Base* root = nullptr;  // not owned
  int releases = 0;
  std::vector<std::u16string> msgBar;
  // The page handlers ask for their root through this call, which is how the stub receives the
  // events in place of real page content.
  Base* GetRootGrp() override { return root; }
  void RelCapture() override {
    ++releases;
    VntP::RelCapture();
  }
  // A null text is recorded as an empty one, so clearing the bar still counts as an entry.
  void SetMsgBar(int, const zchar* text) override { msgBar.push_back(text ? text : u""); }
  void SetChild(Vnt2* child) { child_ = child; }
};

template <class W>
class PagHandlers : public WndTest {
public:
  PagHandlers() {
    // Must come before the window is made: constructing StubRootVntP runs a start that ends at
    // once, and the real hook would end the test program.
    Frn().procEnd = [](int) {};
    w = std::make_unique<W>();
    // The root needs the window in its constructor, so the window is made first and is given the
    // root's address afterwards.
    root = std::make_unique<RootStub>(w.get());
    w->root = root.get();
  }
  // The root goes first, as it would as the window's member.
  ~PagHandlers() override {
    root.reset();
    w.reset();
  }
  // Goes through the window's own message entry, so serving the queue and removing finished events
  // are tested along with the handler.
  int Step() {
    int r = -1;
    w->OnUser(&r, 0, 0);
    return r;
  }
  // The cast holds only while a key event is at the head; an empty queue gives null.
  VnEvntK* FirstKey() { return static_cast<VnEvntK*>(w->GetEvnts()->GetFirst()); }
  std::unique_ptr<W> w;
  std::unique_ptr<RootStub> root;
};
using Windows = ::testing::Types<PagWnd, StubRootVntP>;
// Each TYPED_TEST below runs once per window type. The fixture is a template base there, hence the
// this-> before its members.
TYPED_TEST_SUITE(PagHandlers, Windows);

TYPED_TEST(PagHandlers, AKeyThatTheElementsKeepStaysQueuedAndResumes) {
  RootStub& root = *this->root;
  root.keyAnswer = RootStub::kKeep;
  this->w->GetEvnts()->AddKey('x', kKeyChar, 0, 0, 0);
  this->Step();
  ASSERT_NE(this->FirstKey(), nullptr) << "kept: still queued";
  // The first delivery leaves the event with state 2. The second is answered with kConsume, which
  // marks it done, and it leaves the queue, so the stub has seen the same key twice.
  EXPECT_EQ(this->FirstKey()->State, 2) << "seen once";
  root.keyAnswer = RootStub::kConsume;
  this->Step();
  EXPECT_EQ(this->w->GetEvnts()->GetFirst(), nullptr);
  EXPECT_EQ(root.seen, (std::vector<std::string>{"key", "key"}));
  EXPECT_GE(this->w->releases, 2) << "every key releases a mouse capture first";
}

TYPED_TEST(PagHandlers, EnterWithADefaultRequestPressesTheDefaultButton) {
  struct Case {
    const char* note;
    int key, kind;
    RootStub::KeyAnswer answer;
    bool pressed;
    int consumed;
  };
  // The default button needs all three: key 13, the typed kind, and a default request from the
  // elements. Rows two and three each miss one condition and are still consumed; the last row has
  // no request and ends with Consumed 0.
  const Case cases[] = {
      {"typed Enter, done, asking for the default", 13, kKeyChar, RootStub::kConsumeAskDefault,
       true, 1},
      {"Enter as a key down does not", 13, kKeyDown, RootStub::kConsumeAskDefault, false, 1},
      {"another key does not", 'a', kKeyChar, RootStub::kConsumeAskDefault, false, 1},
      {"Enter that nothing took is done unconsumed", 13, kKeyChar, RootStub::kIgnore, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    TypeParam win2;
    // Declared after the window, so it is destroyed before it.
    RootStub r(&win2);
    win2.root = &r;
    r.keyAnswer = c.answer;
    win2.GetEvnts()->AddKey(c.key, c.kind, 0, 0, 0);
    auto* e = static_cast<VnEvntK*>(win2.GetEvnts()->GetFirst());
    // Called directly and not through OnUser, which would remove the finished event; this way its
    // state and Consumed can still be read.
    win2.OnKeyEvnt(e);
    bool pressed = false;
    for (const auto& s : r.seen) pressed = pressed || s == "default 0";
    EXPECT_EQ(pressed, c.pressed);
    EXPECT_EQ(e->Consumed, c.consumed);
    EXPECT_EQ(e->State, kEvntDone);
  }
}

TYPED_TEST(PagHandlers, MouseKindsGoToTheRootAndTheRestAreMarkedDone) {
  struct Case {
    int kind;
    std::vector<std::string> seen;
    bool clearsBar;
  };
  // Left and right down also write to the message bar once; the other kinds leave it alone.
  // kMouseNcDown reaches the root as CloseDropDown(0), not as a mouse call.
  const Case cases[] = {
      {kMouseLDown, {"ldown"}, true},   {kMouseLUp, {"lup"}, false},
      {kMouseDblClk, {"dbl"}, false},   {kMouseRDown, {"rdown"}, true},
      {kMouseRUp, {"rup"}, false},      {kMouseMove, {"move"}, false},
      {kMouseWheel, {"wheel"}, false},  {kMouseNcDown, {"closedrop 0"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TypeParam win2;
    RootStub r(&win2);
    win2.root = &r;
    win2.GetEvnts()->AddMouse(c.kind, 5, 6, 0, 0, 0);
    int res = -1;
    win2.OnUser(&res, 0, 0);
    EXPECT_EQ(r.seen, c.seen);
    EXPECT_EQ(win2.msgBar.size(), c.clearsBar ? 1u : 0u);
    // The stub does not mark right down, right up, move or wheel as done, so an empty queue shows
    // that the window did it.
    if (c.kind != kMouseLUp) {
      EXPECT_EQ(win2.GetEvnts()->GetFirst(), nullptr);
    }
  }
}

TYPED_TEST(PagHandlers, MouseEventsAreDroppedUnseenWhileAChildOrAKeyHoldIsOn) {
  RootStub& root = *this->root;
  TypeParam& w = *this->w;
  w.SetMouseOff(1);
  w.GetEvnts()->AddMouse(kMouseLDown, 1, 1, 0, 0, 0);
  this->Step();
  EXPECT_TRUE(root.seen.empty());
  EXPECT_EQ(w.GetEvnts()->GetFirst(), nullptr);
  // The hold is lifted before the child is set, so the second half shows that a child alone is
  // enough to drop the event.
  w.SetMouseOff(0);
  w.SetChild(new RecordingVnt2);
  w.GetEvnts()->AddMouse(kMouseLDown, 1, 1, 0, 0, 0);
  this->Step();
  EXPECT_TRUE(root.seen.empty());
  EXPECT_EQ(w.GetEvnts()->GetFirst(), nullptr);
}

TYPED_TEST(PagHandlers, FileDataGoesToTheChildFirstThenToTheElements) {
  auto* child = new RecordingVnt2;
  child->takeEvents = false;
  // A non-zero answer means that the child took the data. It is set to 0 further down, and the
  // next file then reaches the root as "img b.gif 2".
  child->answers["OnFileEvnt"] = 1;
  RootStub& root = *this->root;
  TypeParam& w = *this->w;
  w.SetChild(child);
  w.GetEvnts()->AddFileData(u"a.gif", 3, "GIF");
  this->Step();
  EXPECT_TRUE(root.seen.empty()) << "the child took it";
  EXPECT_EQ(child->CallsOf("OnFileEvnt"), U16s{u"OnFileEvnt|a.gif|3"});
  child->answers["OnFileEvnt"] = 0;
  w.GetEvnts()->AddFileData(u"b.gif", 2, "GI");
  this->Step();
  EXPECT_EQ(root.seen, (std::vector<std::string>{"img b.gif 2"}));
  EXPECT_EQ(w.GetEvnts()->GetFirst(), nullptr) << "file data is done either way";
}

}  // namespace
