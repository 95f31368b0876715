// ErrBridge: the framework's real script bridge, keeping the texts of the script errors it
// is shown. Header only: a test that includes it links the framework's pages library.
#pragma once

#include <string>
#include <vector>

#include "zfrn/pages/bridge/MnjFrnScr2.h"

class ErrBridge : public MnjFrnScr2 {
public:
  std::vector<std::u16string> errors;
  int ShowErr(ScrPage page, const zchar* text, int pos) override {
    errors.push_back(text ? text : u"");
    return MnjFrnScr2::ShowErr(page, text, pos);
  }
};
