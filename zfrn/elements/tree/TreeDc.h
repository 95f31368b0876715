// TreeDc: the measuring context of a tree call: the one given, else a display context
// borrowed from the window manager for the call and given back after it.
#pragma once

#include "draw/DevCon.h"
#include "win/MnjWin.h"
#include "zfrn/windows/frame/FrnCtx.h"

class TreeDc {
public:
  explicit TreeDc(DevCon* given = nullptr) : dc_(given) {
    if (!dc_ && Frn().win) dc_ = own_ = Frn().win->NvoDevCon(nullptr);
  }
  ~TreeDc() {
    if (own_ && Frn().win) Frn().win->DelDevCon(own_);
  }
  TreeDc(const TreeDc&) = delete;
  TreeDc& operator=(const TreeDc&) = delete;
  // Null without a window manager.
  DevCon* get() const { return dc_; }

private:
  DevCon* dc_ = nullptr;
  DevCon* own_ = nullptr;  // borrowed here, given back by the destructor
};
