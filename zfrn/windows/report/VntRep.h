// VntRep: the report viewer: a captioned window of its opener that shows one page of a
// report at a time, keeps its placement in "configRep.zpl" and runs the report commands
// scripts address to it.
#pragma once

#include "zfrn/windows/secondary/VntSec.h"

class GrpR;
class GrpVntRep;

// The placement of a viewer without a stored one: sized to the report page's content
// (w x h) and centred on the screen, at least 20 from its top left and 40 from its right and
// bottom edges.
void FitRepVnt(int w, int h, int screenW, int screenH, int* x, int* y, int* width, int* height);

// Kind 3 on the secondary windows' code, with its own placement rule; only fresh keys reach
// its root, its captioned popups hang on the opener's platform window and it hands nothing
// back when it goes.
class VntRep : public VntSec {
public:
  static constexpr const zchar* kCfgFile = u"configRep.zpl";

  // Opens the viewer of the report at (x, y): placed from "configRep.zpl", else sized to
  // the first page; shown.
  VntRep(int x, int y, GrpR* rep, Vnt2* owner);
  // The root group goes (and with it the report's pages) while the window is still a
  // viewer; then the secondary windows' code tells the opener.
  ~VntRep() override;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // ORDER VntZ (what differs from the secondary windows' code)
  // As the secondary windows, then the whole platform window is painted again.
  int OnSetFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override;       // 4

  // ORDER Vnt2 (what differs from the secondary windows' code)
  // Picture data for the viewed page.
  int OnFileEvnt(VnEvntI* e) override;
  // The placement saved; action 9 to the opener unless the opener deletes the viewer itself.
  int Close(int apply, int level) override;
  // The report commands with the pending command or one given by the caller (child 0 the
  // name, then the arguments).
  int ExecFrnCmd(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* dbg,
                 EXml* result) override;
  int ExecFrnCmdLst(const zchar* cmd, EXml* args, EXml* result) override;
#pragma GCC diagnostic pop

  GrpVntRep* GetRoot() const;
  // The opener is about to delete the viewer itself: its placement is saved now and its
  // Close asks the opener for nothing.
  void Leave() {
    SaveWinPlace();
    leaving_ = 1;
  }

protected:
  // The opener closes its report viewer and child window.
  void OnEscape() override;
  // The previous page below 1, else the next.
  void OnWheelLeft(int value) override;

private:
  int leaving_ = 0;  // deleted by its opener without a close request
};
