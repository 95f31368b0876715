// UMenuMedio: what a menu title or a popup item is to the popup window it opened.
#pragma once

#include "zfrn/elements/BaseE.h"

class VntSubMenu;

class UMenuMedio : public BaseE {
public:
  using BaseE::BaseE;
  ~UMenuMedio() override = default;

  // ORDER UMenuMedio (after the element interface)
  // The popup window is going: the item forgets it.
  virtual void DetachPopup() = 0;                                              // 93
};
