// VnEvnt, VnEvntK and VnEvntM: the queued input events as elements and controls see them.
#pragma once

#include <cstdint>

#include "ZDefs.h"

class Base;

// The state an event gets once a handler has taken it; the window then removes it.
inline constexpr int kEvntDone = 9999999;

// Key kinds of a key event.
enum KeyKind : int {
  kKeyChar = 0,     // the code is the character
  kKeyDown = 1,     // the code is a virtual key
  kKeyUp = 2,
  kKeySysDown = 3,
  kKeySysUp = 4,
};

// Mouse kinds of a mouse event.
enum MouseKind : int {
  kMouseLDown = 0, kMouseLUp = 1, kMouseDblClk = 2, kMouseRDown = 3, kMouseRUp = 4,
  kMouseMove = 5, kMouseNcDown = 6, kMouseWheel = 7,
};

// One queued event. The caller's pattern is: set the field (the keep mark or the done
// state), then call the matching propagation slot, so that a key copy handed to elements
// reaches its source event. The window classes implement the kinds.
class ZIFACE VnEvnt {
public:
  // ORDER VnEvnt
  virtual ~VnEvnt() {}           // 0
  virtual int GetType() = 0;     // 1 1 key, 2 mouse, 3 script call, 4 action, 5 close-dialog, 6 close-report, 7 file data
  virtual int GetPrio() = 0;     // 2 queue order, ascending
  virtual void DelCopy() = 0;    // 3 key events delete their linked copy
  virtual void SetKeep() = 0;    // 4 propagates a set keep mark
  virtual void ClrKeep() = 0;    // 5 propagates a cleared keep mark
  virtual void SetDone() = 0;    // 6 propagates the done state

  int State = 0;       // 0 when made, kEvntDone once handled, else a stage of the handler
  int Progress = 0;    // next child a group offers a kept event to
  int Keep = 0;        // offer the event again at the next step
  int Replayed = 0;    // produced by the keyboard-macro player
  int Consumed = 0;    // key events: the elements marked it done themselves
  int Recorded = 0;    // already stored by the macro recorder
  int DfltReq = 0;     // key events: an element asked for the default button
};
inline constexpr int kVnEvntSlots = 7;

// A key event: code, kind and the Shift, Ctrl and Alt states (0/1 each). It carries a
// scratch area of small flags that a handler writes and reads back when the same event is
// delivered again (a kept key comes back with them as it left them); an event without the
// area has a capacity of 0.
class ZIFACE VnEvntK : public VnEvnt {
public:
  static constexpr int kFlagSlots = 10;

  // ORDER VnEvntK (after the slots of VnEvnt)
  virtual int GetKey(int* kind) = 0;                                            // 7
  virtual void GetKeyAll(int* key, int* kind, int* shift, int* ctrl, int* alt) = 0;  // 8
  virtual void UpcaseKey() = 0;                                                 // 9
  virtual VnEvntK* GetCopy() = 0;                                               // 10
  virtual void SetDfltReq() = 0;                                                // 11

  int FlagCap = 0;                    // entries of Flags in use: kFlagSlots for the page's keys
  int16_t Flags[kFlagSlots] = {};     // the scratch area, 0 when the event is made
};

// A mouse event in window coordinates; for the wheel kind y carries the wheel amount.
class ZIFACE VnEvntM : public VnEvnt {
public:
  // ORDER VnEvntM (after the slots of VnEvnt)
  virtual void GetMouse(int* kind, int* x, int* y) = 0;                                  // 7
  virtual void GetMouseAll(int* kind, int* x, int* y, int* shift, int* ctrl, int* alt) = 0;  // 8

  Base* Target = nullptr;  // not owned: the element that took the press; null when made
};

// Marks an event handled: the done state, then its propagation.
inline void MarkDone(VnEvnt* e) {
  if (!e) return;
  e->State = kEvntDone;
  e->SetDone();
}

// Marks a mouse event handled and records the handler when no element has yet.
inline void MarkDone(VnEvntM* e, Base* handler) {
  if (!e) return;
  if (!e->Target) e->Target = handler;
  MarkDone(static_cast<VnEvnt*>(e));
}
