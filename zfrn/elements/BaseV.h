// BaseV: stands between BaseE and BaseP and adds nothing.
#pragma once

#include "zfrn/elements/BaseE.h"

class BaseV : public BaseE {
public:
  using BaseE::BaseE;
  ~BaseV() override = default;
};
