// GoneMark: a line break put into an element to learn whether that element was deleted.
// Comparing the address of a deleted element with one built after it says nothing: the
// allocator may hand the same memory out again.
#pragma once

#include <memory>

#include "zfrn/elements/Flow.h"

class GoneMark : public CR_LF {
public:
  // Puts a mark as the last child of parent, which owns it from then on; the flag turns true
  // when the mark is deleted with it. The flag is shared, so a mark that outlives the test
  // writes into no freed memory.
  static std::shared_ptr<bool> In(BaseE* parent) {
    auto gone = std::make_shared<bool>(false);
    parent->InsChild(parent->GetChildCnt(), new GoneMark(parent, gone));
    return gone;
  }
  ~GoneMark() override { *gone_ = true; }

private:
  GoneMark(BaseE* parent, std::shared_ptr<bool> gone)
      : CR_LF(parent->Evnts, parent->Wnd, parent), gone_(std::move(gone)) {}
  std::shared_ptr<bool> gone_;
};
