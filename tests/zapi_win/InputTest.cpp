// Keys and mouse typed with xdotool arrive as the owners expect them: key-down, character
// and system-key events with virtual-key codes, control characters, wheel steps.
#include "WinTest.h"
#include "zapi/win/KeyMap.h"
#include "win/Menu.h"
#include "zapi/win/WndProc.h"

namespace {

using S = RecordingVntZ;

// The cast is unchecked, so it holds only for windows whose object really is a Zwnd2.
Zwnd2* Z(Zwnd* w) { return static_cast<Zwnd2*>(w); }

// One key callback as the test compares them: its slot and code.
struct Key {
  int slot;
  int code;
  bool operator==(const Key&) const = default;
};

// GoogleTest prints a Key through this when a comparison fails. The name is found by the distance
// from kOnChar, so kNames must follow the order of the slot constants; a slot outside the range
// prints "?" and does not index the table.
std::ostream& operator<<(std::ostream& o, const Key& k) {
  static const char* const kNames[] = {"Char", "SetFocus", "KillFocus", "VkDown", "VkUp",
                                       "SysVkDown", "SysVkUp"};
  return o << (k.slot >= S::kOnChar && k.slot <= S::kOnSysVkUp ? kNames[k.slot - S::kOnChar] : "?")
           << "(" << k.code << ")";
}

// Reduces a recording to its key callbacks, in order of arrival. kOnChar is tested apart from the
// range because the two focus slots lie between it and kOnVkDown and must not count as keys.
std::vector<Key> KeysOf(const RecordingVntZ& s) {
  std::vector<Key> out;
  for (const VntCall& c : s.calls)
    if (c.slot == S::kOnChar || (c.slot >= S::kOnVkDown && c.slot <= S::kOnSysVkUp))
      out.push_back({c.slot, static_cast<int>(c.a)});
  return out;
}

// Each test starts with a focused popup at 40,40 of 200 by 150 and an empty recording. Input goes
// out through the real display, so nothing reaches sink_ until the loop runs in RunUntil or
// RunFor.
class InputTest : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    // A skip in the base SetUp returns from that function only, so without this line the set-up
    // would go on without what it needs.
    if (IsSkipped()) return;
    if (!HaveTool("xdotool")) GTEST_SKIP() << "xdotool is missing";
    sink_ = NewSink();
    wnd_ = Z(mgr_->NvoVntPopup(u"input", 40, 40, 200, 150, sink_, nullptr));
    ASSERT_TRUE(ShowAndFocus(wnd_));
    // Showing and focusing the window cause callbacks of their own. They must arrive before the
    // Clear below, or they would mix with those of the test.
    RunFor(30);
    sink_->Clear();
  }

  // Sends keys with xdotool and waits until n key callbacks have arrived.
  std::vector<Key> Type(const std::vector<std::string>& args, size_t n) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    EXPECT_EQ(RunTool(argv), 0);
    // The result is not checked: if too few keys come, the list returned is short and the caller's
    // comparison shows which are lacking. The whole recording is counted, so a caller clears it
    // before typing.
    RunUntil([&] { return KeysOf(*sink_).size() >= n; });
    RunFor(30);  // nothing more may follow
    return KeysOf(*sink_);
  }

  // Positions are relative to wnd_, because xdotool gets its X window: 30,40 in the window at
  // 40,40 is 70,80 on the screen. Nothing is waited for here, so the caller must run the loop
  // before it looks at the recording.
  void Mouse(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"xdotool", "mousemove", "--window",
                                     std::to_string(XidOf(wnd_))};
    argv.insert(argv.end(), args.begin(), args.end());
    EXPECT_EQ(RunTool(argv), 0);
  }

  // The window deletes its owner when it closes, so this pointer is good only as long as wnd_
  // stays open.
  RecordingVntZ* sink_ = nullptr;
  Zwnd2* wnd_ = nullptr;
};

// Each row is compared as a whole sequence, so a missing, extra or misplaced callback fails it. A
// combination without a character is a row that has no kOnChar.
TEST_F(InputTest, Keys_TranslatedAsTheNativeMessagesAre) {
  struct Row {
    std::vector<std::string> keys;
    std::vector<Key> want;
    const char* note;
  };
  // With "alt+x" xdotool lets Alt go first, so X comes up as a plain key; with separate keydown
  // and keyup X comes up while Alt is still held, as a system key. Control characters are the
  // letter's place in the alphabet: T is the 20th, so 20.
  const Row rows[] = {
      {{"key", "a"}, {{S::kOnVkDown, 'A'}, {S::kOnChar, 'a'}, {S::kOnVkUp, 'A'}}, "a letter"},
      {{"key", "shift+a"},
       {{S::kOnVkDown, kVkShift}, {S::kOnVkDown, 'A'}, {S::kOnChar, 'A'}, {S::kOnVkUp, kVkShift},
        {S::kOnVkUp, 'A'}},
       "a capital (xdotool lets the modifier go first)"},
      {{"key", "ctrl+t"},
       {{S::kOnVkDown, kVkControl}, {S::kOnVkDown, 'T'}, {S::kOnChar, 20}, {S::kOnVkUp, kVkControl},
        {S::kOnVkUp, 'T'}},
       "Ctrl+T is character 20"},
      {{"key", "ctrl+y"},
       {{S::kOnVkDown, kVkControl}, {S::kOnVkDown, 'Y'}, {S::kOnChar, 25}, {S::kOnVkUp, kVkControl},
        {S::kOnVkUp, 'Y'}},
       "Ctrl+Y is character 25"},
      {{"key", "ctrl+1"},
       {{S::kOnVkDown, kVkControl}, {S::kOnVkDown, '1'}, {S::kOnVkUp, kVkControl}, {S::kOnVkUp, '1'}},
       "Ctrl and a digit make no character"},
      {{"key", "alt+x"},
       {{S::kOnSysVkDown, kVkMenu}, {S::kOnSysVkDown, 'X'}, {S::kOnVkUp, kVkMenu}, {S::kOnVkUp, 'X'}},
       "Alt makes system keys; Alt let go after another key is a plain key-up"},
      {{"keydown", "alt", "key", "x", "keyup", "alt"},
       {{S::kOnSysVkDown, kVkMenu}, {S::kOnSysVkDown, 'X'}, {S::kOnSysVkUp, 'X'}, {S::kOnVkUp, kVkMenu}},
       "a key let go while Alt is held is a system key-up"},
      {{"key", "alt"}, {{S::kOnSysVkDown, kVkMenu}, {S::kOnSysVkUp, kVkMenu}}, "Alt alone"},
      {{"key", "F10"}, {{S::kOnSysVkDown, kVkF10}, {S::kOnSysVkUp, kVkF10}}, "F10 is a system key"},
      {{"key", "F5"}, {{S::kOnVkDown, kVkF1 + 4}, {S::kOnVkUp, kVkF1 + 4}}, "F5 is not"},
      {{"key", "Return"}, {{S::kOnVkDown, kVkReturn}, {S::kOnChar, 13}, {S::kOnVkUp, kVkReturn}}, "Enter"},
      {{"key", "Escape"}, {{S::kOnVkDown, kVkEscape}, {S::kOnChar, 27}, {S::kOnVkUp, kVkEscape}}, "Escape"},
      {{"key", "BackSpace"}, {{S::kOnVkDown, kVkBack}, {S::kOnChar, 8}, {S::kOnVkUp, kVkBack}}, "Backspace"},
      {{"key", "Delete"}, {{S::kOnVkDown, kVkDelete}, {S::kOnVkUp, kVkDelete}}, "Delete types nothing"},
      {{"key", "Page_Up"}, {{S::kOnVkDown, kVkPrior}, {S::kOnVkUp, kVkPrior}}, "Page Up"},
      {{"key", "semicolon"}, {{S::kOnVkDown, 0xBA}, {S::kOnChar, ';'}, {S::kOnVkUp, 0xBA}}, "a punctuation key"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // Keys left from the row before would satisfy the count in Type at once and spoil the
    // comparison.
    sink_->Clear();
    EXPECT_EQ(Type(r.keys, r.want.size()), r.want);
  }
}

TEST_F(InputTest, Keys_StateAndParametersDuringTheCallbacks) {
  // The value -1 differs from both a held key (0xFF) and a released one (0), so the check also
  // fails if the key-down of T never comes.
  int ctrlInside = -1;
  // The hook runs inside the callback, which is the only moment to see Ctrl held: by the time Type
  // returns, it has been released. It stays set for the later keys, but reacts to T alone.
  sink_->onAny = [&](const VntCall& c) {
    if (c.slot == S::kOnVkDown && c.a == 'T') ctrlInside = wnd_->IsKeyDown(-2);
  };
  // Five callbacks: Ctrl down, T down, the character, Ctrl up, T up.
  Type({"key", "ctrl+t"}, 5);
  EXPECT_EQ(ctrlInside, 0xFF) << "Ctrl is down while its combination is handled";
  EXPECT_EQ(wnd_->IsKeyDown(-2), 0) << "and up afterwards";

  sink_->Clear();
  Type({"key", "a"}, 3);
  auto down = sink_->Of(S::kOnVkDown);
  auto up = sink_->Of(S::kOnVkUp);
  ASSERT_EQ(down.size(), 1u);
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(down[0].b, 1) << "repeat count";
  // The third argument is laid out as the native lParam. A fresh press of A is 0x001E0001: repeat
  // count 1 in the low word, scan code 0x1E in bits 16 to 23. Its release also has bits 30 and 31
  // set, giving 0xC01E0001. The unsigned cast keeps bit 31 from acting as a sign.
  uint32_t lp = static_cast<uint32_t>(down[0].c);
  EXPECT_EQ((lp >> 16) & 0xFF, 0x1Eu) << "the scan code of A";
  EXPECT_EQ(lp & 0xC0000000u, 0u) << "a fresh key-down";
  EXPECT_EQ(static_cast<uint32_t>(up[0].c) & 0xC0000000u, 0xC0000000u) << "a key-up";

  sink_->Clear();
  Type({"key", "alt+x"}, 4);
  auto sys = sink_->Of(S::kOnSysVkDown);
  // Alt itself is the first system key-down and X the second, hence index 1 below.
  ASSERT_EQ(sys.size(), 2u);
  EXPECT_NE(static_cast<uint32_t>(sys[1].c) & (1u << 29), 0u) << "the Alt context bit";
}

// Num Lock as the tests set it: toggled with its key, read back through GDK's keymap, and
// put back as it was when the test ends (other window tests share the display).
class NumLock {
public:
  // The state is read when the object is made, so it has to be declared before the first Set of a
  // test.
  NumLock() : was_(State()) {}
  ~NumLock() { Set(was_); }
  // A copy would press the key a second time when it is destroyed, at a moment nobody expects.
  NumLock(const NumLock&) = delete;
  NumLock& operator=(const NumLock&) = delete;

  static bool State() { return gdk_keymap_get_num_lock_state(Keymap()); }
  // The key toggles, so it is pressed only when the state differs; pressing it regardless would
  // turn a lock that is already on off again. The loop then runs until the keymap shows the wanted
  // state. False means that xdotool failed or the state did not come in time.
  static bool Set(bool on) {
    if (State() != on && RunTool({"xdotool", "key", "Num_Lock"}) != 0) return false;
    return RunUntil([on] { return State() == on; });
  }

private:
  static GdkKeymap* Keymap() { return gdk_keymap_get_for_display(gdk_display_get_default()); }
  bool was_;
};

// The X key code of a keypad key as xdotool takes it. By symbol, xdotool would hold Num
// Lock around the key itself; the code is the key alone, as a user presses it.
std::string KeypadKey(unsigned keyval) {
  // Starts as null because GDK may find no key, and g_free below accepts null.
  GdkKeymapKey* keys = nullptr;
  gint n = 0;
  std::string code;
  // The first key that carries the symbol is taken. If there is none, the result stays empty, and
  // callers must check that before they pass it to xdotool.
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()),
                                        keyval, &keys, &n) && n > 0)
    code = std::to_string(keys[0].keycode);
  g_free(keys);
  return code;
}

TEST_F(InputTest, Keys_KeypadDigitsFollowNumLock) {
  NumLock restore;
  struct Row {
    bool numLock;
    bool shift;
    unsigned keyval;  // the key, named by its symbol with Num Lock on
    std::vector<Key> want;
    const char* note;
  };
  std::vector<Row> rows;
  // The symbols, virtual keys and characters of the digits each run in sequence, so one offset
  // serves all three: i = 7 gives KP_7, kVkNumpad0 + 7 and '7'.
  for (int i = 0; i < 10; ++i)
    rows.push_back({true, false, GDK_KEY_KP_0 + unsigned(i),
                    {{S::kOnVkDown, kVkNumpad0 + i}, {S::kOnChar, '0' + i}, {S::kOnVkUp, kVkNumpad0 + i}},
                    "a keypad digit with Num Lock on is a numeric-keypad key and its digit"});
  const Row more[] = {
      {true, false, GDK_KEY_KP_Decimal, {{S::kOnVkDown, 0x6E}, {S::kOnChar, '.'}, {S::kOnVkUp, 0x6E}},
       "the keypad point with Num Lock on"},
      {true, false, GDK_KEY_KP_Add, {{S::kOnVkDown, 0x6B}, {S::kOnChar, '+'}, {S::kOnVkUp, 0x6B}},
       "a keypad operator"},
      {false, false, GDK_KEY_KP_0, {{S::kOnVkDown, kVkInsert}, {S::kOnVkUp, kVkInsert}},
       "the keypad 0 with Num Lock off is Insert and types nothing"},
      {false, false, GDK_KEY_KP_Decimal, {{S::kOnVkDown, kVkDelete}, {S::kOnVkUp, kVkDelete}},
       "the keypad point with Num Lock off is Delete"},
      {false, false, GDK_KEY_KP_5, {{S::kOnVkDown, kVkClear}, {S::kOnVkUp, kVkClear}},
       "the keypad 5 with Num Lock off"},
      {false, false, GDK_KEY_KP_6, {{S::kOnVkDown, kVkRight}, {S::kOnVkUp, kVkRight}},
       "the keypad 6 with Num Lock off"},
      {false, false, GDK_KEY_KP_Multiply, {{S::kOnVkDown, 0x6A}, {S::kOnChar, '*'}, {S::kOnVkUp, 0x6A}},
       "operators do not depend on Num Lock"},
      {false, true, GDK_KEY_KP_4,
       {{S::kOnVkDown, kVkShift}, {S::kOnVkDown, kVkLeft}, {S::kOnVkUp, kVkLeft}, {S::kOnVkUp, kVkShift}},
       "Shift with a keypad arrow moves (it selects) and types no digit"},
      {true, true, GDK_KEY_KP_4,
       {{S::kOnVkDown, kVkShift}, {S::kOnVkDown, kVkLeft}, {S::kOnVkUp, kVkLeft}, {S::kOnVkUp, kVkShift}},
       "Shift turns keypad digits back into movement keys"},
  };
  rows.insert(rows.end(), std::begin(more), std::end(more));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // The ten digit rows share one note, so the symbol's name tells which of them failed.
    SCOPED_TRACE(gdk_keyval_name(r.keyval));
    std::string key = KeypadKey(r.keyval);
    ASSERT_FALSE(key.empty()) << "the display's keymap has the key";
    ASSERT_TRUE(NumLock::Set(r.numLock));
    // Switching Num Lock may have pressed a real key in the focused window. Its callbacks must be
    // in before the Clear, or they would be taken for those of the row.
    RunFor(30);
    sink_->Clear();
    std::vector<std::string> keys = {"key", key};
    // Separate steps hold Shift until the keypad key is up again, which is the order the Shift
    // rows expect. As "shift+key" the modifier would be released first.
    if (r.shift) keys = {"keydown", "shift", "key", key, "keyup", "shift"};
    EXPECT_EQ(Type(keys, r.want.size()), r.want);
  }
}

// The framework builds a character from keypad digits typed with Alt held: they must
// arrive as system keys of the numeric keypad, and Alt's release as a plain key-up.
TEST_F(InputTest, Keys_AltWithKeypadDigitsGivesSystemKeypadKeys) {
  NumLock restore;
  ASSERT_TRUE(NumLock::Set(true));
  RunFor(30);
  sink_->Clear();
  std::string six = KeypadKey(GDK_KEY_KP_6), five = KeypadKey(GDK_KEY_KP_5);
  // An empty code would leave xdotool without a key, and the sequence would fail for a reason that
  // has nothing to do with Alt.
  ASSERT_FALSE(six.empty() || five.empty());
  // Both digits go down and up while Alt is held, so all four are system keys. Alt's own release
  // is plain because other keys came in between, unlike Alt pressed alone.
  const std::vector<Key> want = {{S::kOnSysVkDown, kVkMenu},        {S::kOnSysVkDown, kVkNumpad0 + 6},
                                 {S::kOnSysVkUp, kVkNumpad0 + 6},   {S::kOnSysVkDown, kVkNumpad0 + 5},
                                 {S::kOnSysVkUp, kVkNumpad0 + 5},   {S::kOnVkUp, kVkMenu}};
  EXPECT_EQ(Type({"keydown", "alt", "key", six, "key", five, "keyup", "alt"}, want.size()), want)
      << "no character comes from the platform";
  // Here -3 asks for Alt, as -2 asked for Ctrl above.
  EXPECT_EQ(wnd_->IsKeyDown(-3), 0) << "Alt is up again";
}

// The frame passes no system keys to its owner: the page window inside it gets them, and
// what it leaves to default processing reaches the frame's menu bar.
// An owner that closes its window on a key: the character that key would make finds no
// window, and nothing is called on the deleted owner.
TEST_F(InputTest, Keys_AWindowClosedByItsKeyDownTakesNoCharacter) {
  // Set when the sink is deleted. After that only this flag may be asked, not the sink.
  bool gone = false;
  auto* sink = NewSink(&gone);
  Zwnd2* w = Z(mgr_->NvoVntPopup(u"closing", 300, 300, 100, 100, sink, nullptr));
  ASSERT_TRUE(ShowAndFocus(w));
  int chars = 0;
  // The call is taken by value, so it does not depend on the recording that goes away with the
  // sink. CloseHnd must stay the last thing the hook does, since it deletes the object that holds
  // the hook.
  sink->onAny = [&](VntCall c) {
    if (c.slot == S::kOnChar) ++chars;
    if (c.slot == S::kOnVkDown && c.a == 'Q') w->CloseHnd();  // deletes this sink
  };
  ASSERT_EQ(RunTool({"xdotool", "key", "q"}), 0);
  ASSERT_TRUE(RunUntil([&] { return gone; }));
  // Leaves time for a late character, without which the count of zero would prove little.
  RunFor(50);
  EXPECT_EQ(chars, 0);
  // The window object outlives its native window and can still be asked; its handle is null by
  // then.
  EXPECT_EQ(w->GetHnd(), nullptr);
}

// The same Alt+F is sent twice to a focused page inside the frame. Only the answer of the page's
// owner differs, and that decides whether the menu bar sees the key.
TEST_F(InputTest, Keys_SystemKeysLeftToDefaultProcessingReachTheMenuBar) {
  Menu* menu = mgr_->NvoMenu(0, 0);
  menu->AddItemKey(u"File", 'F', nullptr);
  TestFrame f(mgr_.get(), u"frame", 300, 40, 300, 200, menu);
  Zwnd2* frame = f.wnd;
  RecordingVntZ& frameSink = f.sink;
  auto* pageSink = NewSink();
  Zwnd2* page = Z(frame->NvoChild(0, 0, 300, 150, pageSink));
  ASSERT_TRUE(ShowAndFocus(frame));
  page->SetFocus();
  ASSERT_TRUE(RunUntil([&] { return Ctx().focus == page->Widget(); }));

  // What the page's owner answers to system keys: 1 means handled, 0 leaves the key to default
  // processing.
  pageSink->sysKeyResult = 1;
  ASSERT_EQ(RunTool({"xdotool", "key", "alt+f"}), 0);
  // Alt and F each arrive as a system key-down, so two mean the whole combination is in.
  ASSERT_TRUE(RunUntil([&] { return pageSink->Count(S::kOnSysVkDown) == 2; }));
  // A command would come after the key, so the loop runs on before its absence is checked.
  RunFor(100);
  EXPECT_EQ(frameSink.Count(S::kOnCommand), 0) << "handled: the mnemonic does not run";

  pageSink->sysKeyResult = 0;
  ASSERT_EQ(RunTool({"xdotool", "key", "alt+f"}), 0);
  ASSERT_TRUE(RunUntil([&] { return frameSink.Count(S::kOnCommand) == 1; }))
      << "left to default processing: the mnemonic commands its item";
  // File is the first item of the menu, so its id is 0.
  EXPECT_EQ(frameSink.Of(S::kOnCommand)[0].a, 0);
  EXPECT_EQ(frameSink.Count(S::kOnSysVkDown), 0);
  mgr_->DelMenu(menu);
}

TEST_F(InputTest, Mouse_ButtonsMovesAndDoubleClicks) {
  Mouse({"30", "40"});
  ASSERT_TRUE(RunUntil([&] { return sink_->Count(S::kOnMouseMove) > 0; }));
  // More than one move may be recorded on the way, so only the last position is compared.
  auto moves = sink_->Of(S::kOnMouseMove);
  EXPECT_EQ(moves.back().a, 30);
  EXPECT_EQ(moves.back().b, 40);

  sink_->Clear();
  // The two clicks are 60 ms apart, well within the double-click time.
  ASSERT_EQ(RunTool({"xdotool", "click", "--repeat", "2", "--delay", "60", "1"}), 0);
  ASSERT_TRUE(RunUntil([&] { return sink_->Count(S::kOnLButtonUp) == 2; }));
  std::vector<int> order;
  for (const VntCall& c : sink_->calls)
    if (c.slot >= S::kOnLButtonDown && c.slot <= S::kOnLButtonDblClk) order.push_back(c.slot);
  EXPECT_EQ(order, (std::vector<int>{S::kOnLButtonDown, S::kOnLButtonUp, S::kOnLButtonDblClk,
                                     S::kOnLButtonUp}))
      << "the second press is the double click itself";
  auto dbl = sink_->Of(S::kOnLButtonDblClk);
  ASSERT_EQ(dbl.size(), 1u);
  EXPECT_EQ(dbl[0].a, 30);
  EXPECT_EQ(dbl[0].b, 40);

  sink_->Clear();
  RunFor(600);  // past the double-click time
  ASSERT_EQ(RunTool({"xdotool", "click", "3"}), 0);
  ASSERT_TRUE(RunUntil([&] { return sink_->Count(S::kOnRButtonUp) == 1; }));
  EXPECT_EQ(sink_->Count(S::kOnRButtonDown), 1);
}

// X reports the wheel as buttons 4 and 5. The owner gets the opposite of the native sign: a native
// step of -120, towards the user, arrives as +120.
TEST_F(InputTest, Mouse_WheelStepsOf120TowardsTheUserArePositive) {
  Mouse({"50", "50"});
  RunFor(30);
  struct Row {
    const char* button;
    int delta;
    const char* note;
  };
  const Row rows[] = {{"5", 120, "towards the user"}, {"4", -120, "away from the user"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    sink_->Clear();
    ASSERT_EQ(RunTool({"xdotool", "click", r.button}), 0);
    ASSERT_TRUE(RunUntil([&] { return sink_->Count(S::kOnMouseWheel) == 1; }));
    EXPECT_EQ(sink_->Of(S::kOnMouseWheel)[0].b, r.delta);
  }
  // The same in a light window, and a notch of 120 sent as the native message.
  auto* liteSink = NewSink();
  Zwnd* lite = wnd_->NvoChildLite(0, 0, 200, 150, liteSink);
  // The step is the high word of wParam, so -120 stands for one notch towards the user.
  wnd_->SendMsg(kWmMouseWheel, MakeWParam(0, -120), 0);
  lite->SendMsg(kWmMouseWheel, MakeWParam(0, -120), 0);
  // The recording still holds the row for button 4, which was -120, so the last entry is taken: it
  // must be the +120 of the message just sent.
  EXPECT_EQ(sink_->Of(S::kOnMouseWheel).back().b, 120);
  ASSERT_EQ(liteSink->Count(S::kOnMouseWheel), 1);
  EXPECT_EQ(liteSink->Of(S::kOnMouseWheel)[0].b, 120);
}

TEST_F(InputTest, Mouse_LightWindowsTakeNoRightButton) {
  auto* liteSink = NewSink();
  wnd_->NvoChildLite(0, 0, 200, 150, liteSink);
  RunFor(50);
  Mouse({"20", "20"});
  ASSERT_EQ(RunTool({"xdotool", "click", "3"}), 0);
  // The left click follows the right one on purpose. Once its release has arrived, the right click
  // has been dealt with too, so counts of zero mean it was dropped and not merely late.
  ASSERT_EQ(RunTool({"xdotool", "click", "1"}), 0);
  ASSERT_TRUE(RunUntil([&] { return liteSink->Count(S::kOnLButtonUp) == 1; }));
  EXPECT_EQ(liteSink->Count(S::kOnRButtonDown) + liteSink->Count(S::kOnRButtonUp), 0);
  EXPECT_EQ(sink_->Count(S::kOnRButtonDown), 0) << "nor does it pass it to its parent";
}

TEST_F(InputTest, Mouse_CaptureKeepsTheMouseOutsideTheWindow) {
  Mouse({"20", "20"});
  RunFor(30);
  EXPECT_EQ(wnd_->CaptureMouse(), 1);
  sink_->Clear();
  ASSERT_EQ(RunTool({"xdotool", "mousemove", "600", "500"}), 0);
  ASSERT_TRUE(RunUntil([&] { return sink_->Count(S::kOnMouseMove) > 0; }));
  // The window ends at 240,190, so 600,500 lies far outside. Positions still count from its
  // corner: 600 - 40 = 560 and 500 - 40 = 460.
  auto m = sink_->Of(S::kOnMouseMove).back();
  EXPECT_EQ(m.a, 600 - 40);
  EXPECT_EQ(m.b, 500 - 40);
  EXPECT_EQ(wnd_->ReleaseMouse(), 1);
  sink_->Clear();
  // Another target than before, so the pointer really moves and a capture still held would be
  // noticed.
  ASSERT_EQ(RunTool({"xdotool", "mousemove", "610", "510"}), 0);
  RunFor(100);
  EXPECT_EQ(sink_->Count(S::kOnMouseMove), 0) << "released: the mouse is elsewhere";
}

TEST_F(InputTest, Focus_GainAndLossReachTheOwner) {
  auto* otherSink = NewSink();
  Zwnd2* other = Z(mgr_->NvoVntPopup(u"other", 400, 300, 100, 100, otherSink, nullptr));
  ASSERT_TRUE(ShowAndFocus(other));
  EXPECT_TRUE(RunUntil([&] { return sink_->Count(S::kOnKillFocus) == 1; }));
  EXPECT_GE(otherSink->Count(S::kOnSetFocus), 1);
  // Still 1 although wnd_ has just lost the focus to the other window, so the answer is not about
  // wnd_ alone.
  EXPECT_EQ(wnd_->GetAnyFocus(), 1);
  // Returns the handle of the window that had the focus until now.
  HWND prev = wnd_->SetFocus();
  EXPECT_EQ(prev, other->GetHnd());
  EXPECT_TRUE(RunUntil([&] { return sink_->Count(S::kOnSetFocus) >= 1; }));
}

}  // namespace
