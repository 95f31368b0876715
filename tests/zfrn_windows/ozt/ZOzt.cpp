// ZOzt.so: a control plug-in for tests that serves any tag and counts what it is asked.
#include <string>

#include "ZDefs.h"
#include "controls/common/CtlBase.h"
#include "controls/common/CtlLib.h"

namespace {

struct Counts {
  int made = 0;     // NvoObjDLL calls that gave a control
  int deleted = 0;  // DelObjDLL calls with a control
  int paints = 0;
  int dataSrcs = 0;  // SetDataSrc calls
};
Counts counts;

// The tag outlives the control's base, which keeps a pointer to it. A tag beginning
// "alias_" reports the rest as its type name, as a control whose type name is not the tag
// it was loaded for.
struct TagHold {
  explicit TagHold(const zchar* t) : tag(t ? t : u"") {
    if (tag.rfind(u"alias_", 0) == 0) tag.erase(0, 6);
  }
  std::u16string tag;
};

class ZtCtl final : private TagHold, public CtlBase {
public:
  ZtCtl(ObjBs* host, const zchar* tag)
      : TagHold(tag), CtlBase(host, TagHold::tag.c_str(), nullptr, 0) {}

  void CalcLayout(int*, int*, int*, int*, int*, int*, int*, DevCon*) override {}
  int WriteValRec(EXml*, const zchar*, int, int, EXml*) override { return 0; }
  int ReadValRec(int, int, int, int, int, EXml*, int, int, int, EXml*, int, int) override {
    return 0;
  }
  void AddFormVal(EXml*, int, int) override {}
  int WriteHtml(int, int, EXml*) override { return 0; }
  void Paint(int, int, DevCon*, int, int, int, int) override { ++counts.paints; }
  int SetDataSrc(const zchar*, void*, TblRowFn, BotonVrt**) override {
    ++counts.dataSrcs;
    return 1;
  }
};

}  // namespace

ZEXPORT BotonVrt* NvoObjDLL(const zchar* type, ObjBs* host, MnjWin* win, HostCtx* ctx) {
  CtlSetGlobals(win, ctx);
  try {
    BotonVrt* c = new ZtCtl(host, type);
    ++counts.made;
    return c;
  } catch (...) {
    return nullptr;
  }
}

ZEXPORT void DelObjDLL(BotonVrt* ctl) {
  if (!ctl) return;
  ++counts.deleted;
  delete static_cast<ZtCtl*>(ctl);
}

// For the tests: made, deleted and painted controls so far.
ZEXPORT void ZOztCounts(int* made, int* deleted, int* paints) {
  if (made) *made = counts.made;
  if (deleted) *deleted = counts.deleted;
  if (paints) *paints = counts.paints;
}

// For the tests: data sources offered to its controls.
ZEXPORT int ZOztDataSrcs() { return counts.dataSrcs; }
