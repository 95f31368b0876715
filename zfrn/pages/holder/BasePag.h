// BasePag: the page-holder interface, as far as the elements inside a holder use it.
#pragma once

#include "zfrn/elements/BaseP.h"

// Books and embedded-page holders; the page subsystem declares its other operations, in
// slot order, before these three.
class BasePag : public BaseP {
public:
  using BaseP::BaseP;
  ~BasePag() override = default;

  // ORDER BasePag (the split drag of a book between its index and page parts)
  virtual void BeginSplitDrag(int x) = 0;                                      // 158
  virtual void DragSplit(int x) = 0;                                           // 159
  virtual void EndSplitDrag() = 0;                                             // 160
};
