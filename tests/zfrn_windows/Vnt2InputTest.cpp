// The input callbacks of the window base: what each one queues, what it answers, the
// Alt-keypad character and the wake-up that follows every post.
#include <functional>

#include "WndFixture.h"

namespace {

using Strings = std::vector<std::string>;

struct Case {
  const char* note;
  // These states return as the last three digits of a queued key: "key 46 1 100" is key 46, kind
  // 1, with Shift alone. The kinds in the table are 0 for a character, 1 and 2 for key down and
  // up, 3 and 4 for system key down and up.
  int shift, ctrl, alt;                 // the modifier states the platform reports
  std::function<int(Vnt2&)> call;       // the callbacks, in order; the last result counts
  Strings want;                         // queued events
  int result;
};

class Vnt2Input : public WndTest {};

TEST_F(Vnt2Input, CallbacksQueueTheEventsOfTheirTable) {
  const Case cases[] = {
      {"a letter alone arrives only as its character", 0, 0, 0,
       [](Vnt2& w) { w.OnVkDown('A', 1, 0); return w.OnChar('a', 1, 0); },
       {"key 97 0 000"}, 0},
      {"a digit alone likewise", 0, 0, 0, [](Vnt2& w) { return w.OnVkDown('5', 1, 0); }, {}, 0},
      {"with Ctrl the letter is a key down", 0, 1, 0,
       [](Vnt2& w) { return w.OnVkDown('C', 1, 0); }, {"key 67 1 010"}, 0},
      {"other keys go down with their modifiers", 1, 0, 0,
       [](Vnt2& w) { return w.OnVkDown(46, 1, 0); }, {"key 46 1 100"}, 0},
      {"a repeat count of 3 posts three events", 0, 0, 0,
       [](Vnt2& w) { return w.OnVkDown(40, 3, 0); },
       {"key 40 1 000", "key 40 1 000", "key 40 1 000"}, 0},
      {"character 0 posts nothing", 0, 0, 0, [](Vnt2& w) { return w.OnChar(0, 1, 0); }, {}, 0},
      {"key up only for Enter, Space, Alt and the pseudo key", 0, 0, 0,
       [](Vnt2& w) {
         // The first four keys queue an event each; 65, 27 and 46 leave no trace.
         for (int vk : {13, 32, 18, 99999999, 65, 27, 46}) w.OnVkUp(vk, 1, 0);
         return 0;
       },
       {"key 13 2 000", "key 32 2 000", "key 18 2 000", "key 99999999 2 000"}, 0},
      {"F10 alone is handled", 0, 0, 0, [](Vnt2& w) { return w.OnSysVkDown(121, 1, 0); },
       {"key 121 3 000"}, 1},
      {"system keys: Backspace, Alt, arrows, digits, letters, F1-F20", 0, 0, 1,
       [](Vnt2& w) {
         // The values probe the edges of the accepted ranges: 48 and 90, 112 and 131 are queued,
         // while 9, 132 and 45 are not. The final 120 is queued too but answers 0, unlike 121
         // without Alt, which answers 1.
         for (int vk : {8, 18, 37, 40, 48, 90, 112, 131, 9, 132, 45}) w.OnSysVkDown(vk, 1, 0);
         return w.OnSysVkDown(120, 1, 0);
       },
       {"key 8 3 001", "key 18 3 001", "key 37 3 001", "key 40 3 001", "key 48 3 001",
        "key 90 3 001", "key 112 3 001", "key 131 3 001", "key 120 3 001"},
       0},
      {"system key up for Alt and letters only", 0, 0, 1,
       [](Vnt2& w) {
         for (int vk : {18, 75, 49, 37}) w.OnSysVkUp(vk, 1, 0);
         return 0;
       },
       {"key 18 4 001", "key 75 4 001"}, 0},
      {"Alt and keypad 6, 5, then releasing Alt: one character 65", 0, 0, 1,
       [](Vnt2& w) {
         w.OnSysVkDown(18, 1, 0);
         // Keypad digits build a decimal code and queue nothing themselves: 102 is 6, 101 is 5,
         // and 6 * 10 + 5 = 65. Releasing Alt queues that character in place of Alt's own key-up
         // event.
         w.OnSysVkDown(102, 1, 0);
         w.OnSysVkDown(101, 1, 0);
         return w.OnVkUp(18, 1, 0);
       },
       {"key 18 3 001", "key 65 0 001"}, 0},
      {"a system key up of Alt forgets the keypad code", 0, 0, 1,
       [](Vnt2& w) {
         // One digit is pending when the system key up of Alt drops it. The later OnVkUp therefore
         // queues an ordinary key up, kind 2, and no character 6.
         w.OnSysVkDown(102, 1, 0);
         w.OnSysVkUp(18, 1, 0);
         return w.OnVkUp(18, 1, 0);
       },
       {"key 18 4 001", "key 18 2 001"}, 0},
      {"mouse buttons answer 1 and keep their coordinates", 0, 1, 0,
       [](Vnt2& w) {
         w.OnLButtonDown(1, 2);
         w.OnLButtonUp(3, 4);
         w.OnLButtonDblClk(5, 6);
         w.OnRButtonDown(7, 8);
         return w.OnRButtonUp(9, 10);
       },
       {"mouse 0 1 2", "mouse 1 3 4", "mouse 2 5 6", "mouse 3 7 8", "mouse 4 9 10"}, 1},
      {"move, wheel and the non-client button answer 0", 0, 0, 0,
       [](Vnt2& w) {
         w.OnMouseMove(11, 12);
         // The wheel event uses the two coordinate places for its own arguments, so the queued
         // text ends in 8 and -120. The non-client button does the same with 2 and 30.
         w.OnMouseWheel(8, -120);
         return w.OnNcButtonDown(2, 30, 0);
       },
       {"mouse 5 11 12", "mouse 7 8 -120", "mouse 6 2 30"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    RecordingVnt2 w;
    // The modifiers must be set before the callback runs, because the queued event carries the
    // states reported at that moment.
    w.zwnd.shift = c.shift;
    w.zwnd.ctrl = c.ctrl;
    w.zwnd.alt = c.alt;
    EXPECT_EQ(c.call(w), c.result);
    EXPECT_EQ(Queued(w), c.want);
    // A row that queues nothing must not wake the window either. Otherwise only a lower bound is
    // checked, since rows make different numbers of callbacks.
    if (c.want.empty()) EXPECT_EQ(w.zwnd.Count(RecordingZwnd::kWake), 0);
    else EXPECT_GE(w.zwnd.Count(RecordingZwnd::kWake), 1) << "posted events wake the window";
  }
}

TEST_F(Vnt2Input, KeyDownClearsTheMessageBarFirst) {
  RecordingVnt2 w;
  w.OnVkDown(46, 1, 0);
  ASSERT_FALSE(w.calls.empty());
  EXPECT_EQ(w.calls.front(), u"SetMsgBar|0|");
}

TEST_F(Vnt2Input, EveryPostWakesTheWindowWithNoDelay) {
  RecordingVnt2 w;
  // The repeat count of 2 and the move queue three events from two callbacks; a wake for each
  // event would give 3 instead of 2.
  w.OnVkDown(40, 2, 0);
  w.OnMouseMove(1, 1);
  const auto wakes = w.zwnd.Of(RecordingZwnd::kWake);
  ASSERT_EQ(wakes.size(), 2u) << "one wake per callback, not per repeat";
  for (const auto& c : wakes) EXPECT_EQ(c.a, 0);
}

}  // namespace
