// Key and mouse events for element and control tests: fixed data, and a count of SetDone
// calls with the state the event had at the first of them.
#pragma once

#include "win/VnEvnt.h"

class TestKeyEvnt : public VnEvntK {
public:
  // The scratch area of the page's key events; a test sets FlagCap 0 for an event without.
  TestKeyEvnt(int key, int kind, int shift = 0, int ctrl = 0, int alt = 0)
      : key_(key), kind_(kind), shift_(shift), ctrl_(ctrl), alt_(alt) {
    FlagCap = kFlagSlots;
  }

  int dones = 0;
  int stateAtDone = -1;  // the state when SetDone was first called
  int keeps = 0;         // SetKeep calls
  int delCopies = 0;     // DelCopy calls

  // ORDER VnEvnt
  int GetType() override { return 1; }
  int GetPrio() override { return 5; }
  void DelCopy() override { ++delCopies; }
  void SetKeep() override { ++keeps; }
  void ClrKeep() override {}
  void SetDone() override {
    if (!dones++) stateAtDone = State;
  }
  // ORDER VnEvntK
  int GetKey(int* kind) override {
    if (kind) *kind = kind_;
    return key_;
  }
  void GetKeyAll(int* key, int* kind, int* shift, int* ctrl, int* alt) override {
    *key = key_;
    *kind = kind_;
    *shift = shift_;
    *ctrl = ctrl_;
    *alt = alt_;
  }
  // As the page's key events: a-z and the Latin-1 small letters 224-254 but 247.
  void UpcaseKey() override {
    if ((key_ >= 'a' && key_ <= 'z') || (key_ >= 224 && key_ <= 254 && key_ != 247)) key_ -= 32;
  }
  // A kept key comes back: the keep mark is cleared before each delivery, as the host does.
  void Redeliver() { Keep = 0; }
  VnEvntK* GetCopy() override { return this; }
  void SetDfltReq() override { DfltReq = 1; }

private:
  int key_, kind_, shift_, ctrl_, alt_;
};

class TestMouseEvnt : public VnEvntM {
public:
  TestMouseEvnt(int kind, int x, int y) : kind_(kind), x_(x), y_(y) {}

  int dones = 0;
  int stateAtDone = -1;  // the state when SetDone was first called
  int keeps = 0;         // SetKeep calls
  int delCopies = 0;     // DelCopy calls

  // ORDER VnEvnt
  int GetType() override { return 2; }
  int GetPrio() override { return 5; }
  void DelCopy() override { ++delCopies; }
  void SetKeep() override { ++keeps; }
  void ClrKeep() override {}
  void SetDone() override {
    if (!dones++) stateAtDone = State;
  }
  // ORDER VnEvntM
  void GetMouse(int* kind, int* x, int* y) override {
    *kind = kind_;
    *x = x_;
    *y = y_;
  }
  void GetMouseAll(int* kind, int* x, int* y, int* shift, int* ctrl, int* alt) override {
    GetMouse(kind, x, y);
    *shift = *ctrl = *alt = 0;
  }

private:
  int kind_, x_, y_;
};
