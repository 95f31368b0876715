// VntRep: the report viewer: a captioned window of its opener that shows one page of a
// report at a time, keeps its placement in "configRep.zpl" and runs the report commands
// scripts address to it.
#pragma once

#include "zfrn/windows/dialogs/VntSmall.h"

class EXml;
class GrpR;
class GrpVntRep;

// The placement of a viewer without a stored one: sized to the report page's content
// (w x h) and centred on the screen, at least 20 from its top left and 40 from its right and
// bottom edges.
void FitRepVnt(int w, int h, int screenW, int screenH, int* x, int* y, int* width, int* height);

// The viewer's services are those of the drop-down list (the opener's connections,
// configuration values, sessions and translation), with its own placement file.
class VntRep : public VntSmall {
public:
  // Opens the viewer of the report at (x, y): placed from "configRep.zpl", else sized to
  // the first page; shown.
  VntRep(int x, int y, GrpR* rep, Vnt2* owner);
  // The root group goes (and with it the report's pages); the opener is told.
  ~VntRep() override;

  // ORDER VntZ
  int GetKind() override { return 3; }                                         // 1
  int OnPaint(DevCon* dc, int left, int top, int right, int bottom) override;  // 2
  int OnSetFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override;       // 4
  int OnKillFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override;      // 5
  int OnSize(unsigned msg, ZWParam wParam, ZLParam lParam) override;
  int OnTimer(int id, int ignored, ZLParam lParam) override;
  int OnDestroy(unsigned msg, ZWParam wParam, ZLParam lParam) override;

  // ORDER Vnt2
  Base* GetRootGrp() override;
  const zchar* GetRootAtt(const zchar* name, int inherited) override;
  int OnKeyEvnt(VnEvntK* e) override;
  int OnMouseEvnt(VnEvntM* e) override;
  int OnFileEvnt(VnEvntI* e) override;
  void SetCapture(Base* elm) override;
  void RelCapture() override;
  int Close(int apply, int level) override;
  Zwnd* NvoWndDlg(int mode, const zchar* caption, int x, int y, int width, int height,
                  VntZ* sink) override;
  void ClosePopups(int accept) override;
  const zchar* GetPagAtt(const zchar* name) override;
  void SetPagAtt(const zchar* name, const zchar* value) override;
  void SetCmdName(const zchar* name) override;
  void AddCmdArg(EXml* arg) override;
  int ExecFrnCmd(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* dbg,
                 EXml* result) override;
  int ExecFrnCmdLst(const zchar* cmd, EXml* args, EXml* result) override;
  int ExecMenuCmd(int cmd, int op, const zchar* text) override;
  const zchar* GetToolDim() override;

  GrpVntRep* GetRoot() const { return root_; }
  // Writes the platform window's placement into config/win and saves "configRep.zpl",
  // once.
  void SavePlace();
  // The opener is about to delete the viewer itself: its placement is saved now and its
  // Close asks the opener for nothing.
  void Leave() {
    SavePlace();
    leaving_ = 1;
  }

private:
  GrpVntRep* root_ = nullptr;  // owned
  EXml* cmd_ = nullptr;        // owned through the factory table: child 0 the name, then the arguments
  int building_ = 1;           // until the first focus has laid the content out
  int placeSaved_ = 0;         // the placement is written once, by Close or OnDestroy
  int leaving_ = 0;            // deleted by its opener without a close request
  Base* capture_ = nullptr;    // not owned: the element that holds the mouse
};
