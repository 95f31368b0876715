// VntDlg: a page shown in a captioned popup of its own over the window that opened it, with
// the page's menu bar, tool bar and status bar around it.
#pragma once

#include "zfrn/windows/dialogs/VntSmall.h"

class GrpVntDlg;
class PagZ;

// The child window of its opener. It runs its page as the page window does (keys, mouse,
// scripts, file data through its root group) and asks the opener for what belongs to the
// whole run. It closes through the opener's close-dialog event; its close box first runs
// the page's "OnExit".
class VntDlg : public VntSmall {
public:
  // The dialog centred on the point (never starting left of or above the screen's origin),
  // sized to its page and its bars, moved into the work area and shown.
  VntDlg(int cx, int cy, const zchar* name, const zchar* target, const zchar* txtClr,
         const zchar* bkClr, EXml* arg, Vnt2* opener);
  // Deletes the root group, tells the opener, deletes the platform window object.
  ~VntDlg() override;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // ORDER VntZ
  int GetKind() override { return 1; }                                         // 1
  int OnPaint(DevCon* dc, int left, int top, int right, int bottom) override;  // 2
  int OnSetFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override;       // 4
  int OnKillFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override;      // 5
  int OnSize(unsigned msg, ZWParam wParam, ZLParam lParam) override;           // 19
  int OnTimer(int id, int ignored, ZLParam lParam) override;                   // 21
  // Non-zero keeps the dialog: the page's "OnExit" decides.
  int OnClose(unsigned msg, ZWParam wParam, ZLParam lParam) override;          // 31

  // ORDER Vnt2
  int IsModal() override;                                                      // 33
  Base* GetRootGrp() override;                                                 // 34
  Base* GetPag(int level) override;                                            // 35
  const zchar* GetRootAtt(const zchar* name, int inherited) override;          // 36
  int OnKeyEvnt(VnEvntK* e) override;                                          // 37
  int OnMouseEvnt(VnEvntM* e) override;                                        // 38
  int OnFileEvnt(VnEvntI* e) override;                                         // 39
  int Copy() override;                                                         // 44
  int Paste() override;                                                        // 45
  int CutSel() override;                                                       // 46
  void SetCapture(Base* elm) override;                                         // 52
  void RelCapture() override;                                                  // 53
  const zchar* GetPagName(int what, int level) override;                       // 58
  // The opener's answer: a failed save is not reported as done.
  int SavePagAs(const zchar* name, int mode, int existCheck, int* exists) override;  // 62
  void SetTitle(const zchar* text) override;                                   // 72
  void SetFocus(Base* elm, int on) override;                                   // 73
  Zwnd* NvoWndPopup(const zchar* title, int x, int y, int width, int height,
                    VntZ* sink) override;                                      // 75
  Zwnd* NvoWndDlg(int mode, const zchar* caption, int x, int y, int width, int height,
                  VntZ* sink) override;                                        // 76
  const zchar* GetCfg(const zchar* section, const zchar* key, int raw) override;  // 79
  int SetCfg(const zchar* section, const zchar* key, const zchar* value) override;  // 80
  void ClosePopups(int accept) override;                                       // 81
  int InsElm(const zchar* tag) override;                                       // 82
  // Only the logout name: the opener logs out.
  int OpenPag(const zchar* name, int mode, int second, int indexFlag, const zchar* a7,
              const zchar* a8, const zchar* a9, const zchar* a10, const zchar* a11,
              const zchar* a12) override;                                      // 84
  // The page holder's.
  GrpR* GetRepGrp(int level) override;                                         // 88
  const zchar* GetPagAtt(const zchar* name) override;                          // 93
  void SetPagAtt(const zchar* name, const zchar* value) override;              // 94
  const zchar* GetCmdArg(int what) override;                                   // 95
  int WriteValRec(ValRecArgs* args) override;                                  // 100
  int ReadValRec(ValRecArgs* args) override;                                   // 101
  int LoadXmlVals(EXml* record) override;                                      // 102
  // Frame commands of scripts that address this window (FRNTP of a window it owns) run on
  // its page; without one the result is the empty text. 1.
  void SetCmdName(const zchar* name) override;                                 // 103
  void AddCmdArg(EXml* arg) override;                                          // 104
  int ExecFrnCmd(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* dbg,
                 EXml* result) override;                                       // 105
  // The page's parameters and variables through the holder.
  int GetPagPrm(EXml* result, EXml* path) override;                            // 107
  int ReadSrvFile(const zchar* name, uint32_t crc, int wait, Base* elm) override;  // 110
  void OnSrvFile(const zchar* name, int size, const void* bytes) override;     // 111
  const zchar* GetEmpName() override;                                          // 112
  const zchar* GetToolDim() override;                                          // 121
#pragma GCC diagnostic pop

  GrpVntDlg* GetRoot() const { return root_; }
  // The extra height of the bars and the size the page asked for.
  int GetBarsH() const { return barsH_; }

private:
  // The page whose script runs, which the frame commands addressed to the dialog act on.
  PagZ* CmdPag();
  // The client area's place inside the platform window, from the frame the platform gives
  // it: where menus and tips open in screen coordinates.
  void SyncClientOffset();

  GrpVntDlg* root_ = nullptr;  // owned
  int barsH_ = 0;
};
