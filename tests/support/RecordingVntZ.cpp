/*
 * Appends a VntCall to calls for nearly every window callback, lets the actions a test has set
 * run, and answers with a fixed or test-chosen result. Most callbacks go through Record, which
 * throws after the recording when throwOnCall was set on entry. OnPaint and OnUser call Note
 * themselves, because their own action has to run between the recording and the throw. Of and
 * Count then read the calls back by slot, in the order they came.
 */
#include "support/RecordingVntZ.h"

#include <stdexcept>

// The flag pointer is null for an object made without one; otherwise the bool must outlive this
// object.
RecordingVntZ::~RecordingVntZ() {
  if (deleted_) *deleted_ = true;
}

// The actions may delete this object (a window closed from its own callback): they run on
// copies, and nothing of the object is touched after them.
void RecordingVntZ::Note(int slot, intptr_t a, intptr_t b, intptr_t c) {
  VntCall call{slot, a, b, c};
  // The entry goes in before onAny runs, so an action that asks Count for this slot already finds
  // the current call.
  calls.push_back(call);
  if (onAny) {
    auto f = onAny;
    // The action gets the local call, since an element of calls would dangle once a nested
    // callback grows the vector or the action calls Clear.
    f(call);
  }
}

void RecordingVntZ::Record(int slot, intptr_t a, intptr_t b, intptr_t c) {
  // Read before Note, because onAny may change the flag or delete the object; a change made by the
  // action counts from the next callback on.
  bool fail = throwOnCall;
  Note(slot, a, b, c);
  if (fail) throw std::runtime_error("callback failed");
}

std::vector<VntCall> RecordingVntZ::Of(int slot) const {
  std::vector<VntCall> out;
  for (const VntCall& c : calls)
    if (c.slot == slot) out.push_back(c);
  return out;
}

int RecordingVntZ::Count(int slot) const {
  int n = 0;
  // A match adds 1 and a mismatch 0: slots 2, 3, 2 give Count(2) == 2.
  for (const VntCall& c : calls) n += c.slot == slot;
  return n;
}

// Adds no entry and does not throw, even with throwOnCall set; Reserved28 behaves the same way.
int RecordingVntZ::GetKind() { return kind; }

int RecordingVntZ::OnPaint(DevCon* dc, int left, int top, int right, int bottom) {
  // Copied before Note, since onAny runs first and may already delete the object.
  auto paint = onPaint;
  bool fail = throwOnCall;
  Note(kOnPaint, left, top, right);  // the bottom edge is onPaint's to see
  if (paint) paint(dc, left, top, right, bottom);
  if (fail) throw std::runtime_error("callback failed");
  return 0;
}

int RecordingVntZ::OnChar(int ch, int repeat, ZLParam lParam) { Record(kOnChar, ch, repeat, lParam); return 0; }
int RecordingVntZ::OnSetFocus(unsigned msg, ZWParam, ZLParam) { Record(kOnSetFocus, msg); return 0; }
int RecordingVntZ::OnKillFocus(unsigned msg, ZWParam, ZLParam) { Record(kOnKillFocus, msg); return 0; }
int RecordingVntZ::OnVkDown(int vk, int repeat, ZLParam lParam) { Record(kOnVkDown, vk, repeat, lParam); return 0; }
int RecordingVntZ::OnVkUp(int vk, int repeat, ZLParam lParam) { Record(kOnVkUp, vk, repeat, lParam); return 0; }

int RecordingVntZ::OnSysVkDown(int vk, int repeat, ZLParam lParam) {
  Record(kOnSysVkDown, vk, repeat, lParam);
  return sysKeyResult;
}

int RecordingVntZ::OnSysVkUp(int vk, int repeat, ZLParam lParam) {
  Record(kOnSysVkUp, vk, repeat, lParam);
  return sysKeyResult;
}

int RecordingVntZ::OnLButtonDown(int x, int y) { Record(kOnLButtonDown, x, y); return 1; }
int RecordingVntZ::OnLButtonUp(int x, int y) { Record(kOnLButtonUp, x, y); return 1; }
int RecordingVntZ::OnLButtonDblClk(int x, int y) { Record(kOnLButtonDblClk, x, y); return 1; }
int RecordingVntZ::OnRButtonDown(int x, int y) { Record(kOnRButtonDown, x, y); return 1; }
int RecordingVntZ::OnRButtonUp(int x, int y) { Record(kOnRButtonUp, x, y); return 1; }
int RecordingVntZ::OnMouseMove(int x, int y) { Record(kOnMouseMove, x, y); return 0; }
int RecordingVntZ::OnMouseWheel(int keyFlags, int delta) { Record(kOnMouseWheel, keyFlags, delta); return 0; }
int RecordingVntZ::OnNcButtonDown(int hitTest, int x, ZLParam) { Record(kOnNcButtonDown, hitTest, x); return 0; }
int RecordingVntZ::OnScroll(int bar, int code, int pos) { Record(kOnScroll, bar, code, pos); return 0; }
int RecordingVntZ::OnSize(unsigned msg, ZWParam wParam, ZLParam lParam) { Record(kOnSize, msg, wParam, lParam); return 0; }
int RecordingVntZ::OnMove(int x, int y, ZLParam) { Record(kOnMove, x, y); return 1; }
int RecordingVntZ::OnTimer(int id, int, ZLParam) { Record(kOnTimer, id); return 0; }

int RecordingVntZ::OnInitMenuPopup(HMENU menu, ZWParam, ZLParam) {
  Record(kOnInitMenuPopup, reinterpret_cast<intptr_t>(menu));
  return 0;
}

int RecordingVntZ::OnMenuSelect(int item, HMENU menu, ZLParam) {
  Record(kOnMenuSelect, item, reinterpret_cast<intptr_t>(menu));
  return 0;
}

int RecordingVntZ::OnCommand(int id, ZWParam wParam, ZLParam lParam) { Record(kOnCommand, id, wParam, lParam); return 0; }
int RecordingVntZ::SetMenuLock() { Record(kSetMenuLock); return 0; }
int RecordingVntZ::ClrMenuLock() { Record(kClrMenuLock); return 0; }
int RecordingVntZ::FocusOnKey(int key) { Record(kFocusOnKey, key); return 0; }
int RecordingVntZ::Reserved28() { return 0; }

int RecordingVntZ::OnUser(int* result, ZWParam wParam, ZLParam lParam) {
  auto user = onUser;
  bool fail = throwOnCall;
  // Takes the value *result has before any action runs: 7 is recorded as 7 even if onUser then
  // stores 3. A null pointer is recorded as -1, the same as a stored -1.
  Note(kOnUser, result ? *result : -1, static_cast<intptr_t>(wParam), lParam);
  if (user) user(result);
  if (fail) throw std::runtime_error("callback failed");
  return 0;
}

int RecordingVntZ::OnDestroy(unsigned msg, ZWParam, ZLParam) { Record(kOnDestroy, msg); return 0; }

int RecordingVntZ::OnClose(unsigned msg, ZWParam, ZLParam) {
  Record(kOnClose, msg);
  return closeResult;
}
