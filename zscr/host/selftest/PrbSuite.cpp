// The runner of the script self-test suite: its steps in order, the first failure ending it.
#include <memory>

#include "PrbScr.h"
#include "ScrEj.h"

namespace {

bool Step(int ok, const std::string& name, const std::string& reason, std::string* why) {
  if (!ok && why) *why = name + ": " + reason;
  return ok != 0;
}

}  // namespace

int PrbCls(int num, ScrDebug* dbg, std::string* why) {
  for (int i = 0; i < kPrbWTestCount; ++i)
    if (kPrbWTests[i].num == num) return PrbWhole(kPrbWTests[i], dbg, why) ? 1 : 0;
  if (why) *why = "no such test";
  return 0;
}

int PrbScr(ScrDebug* dbg, std::string* why) {
  std::string w;
  if (!Step(PrbFmtDbl(&w), "formatter", w, why)) return 0;
  {
    auto harness = std::make_unique<ScrEj>();
    if (!Step(PrbValor(harness.get(), dbg, &w), "node checks", w, why)) return 0;
  }
  // W18 runs at its place among the others, as the suite always ran it.
  for (int num = 1; num <= 28; ++num) {
    w.clear();
    std::string name = "W";
    name += std::to_string(num);
    if (!Step(PrbCls(num, dbg, &w), name, w, why)) return 0;
  }
  return 1;
}
