// VntSmall: the base of the small windows (sub-menu popup, drop-down list, message box,
// tool tip, dialog): every window service, those that belong to the whole run asked of the
// window that opened it, the rest answering 0, null or nothing.
#pragma once

#include "zfrn/windows/base/Vnt2.h"

// Which column of the forwarding table a window follows.
enum class SmallKind : int { kSubMenu, kDropDown, kMsgBox, kToolTip, kDialog };

// A small window belongs to its opener (the parent window, never null while it lives). It
// keeps the opener's connections, configuration, sessions, translation and exit; its own
// platform window is made by the class that derives from it. Forwarded services answer 0,
// null or nothing when there is no parent.
class VntSmall : public Vnt2 {
public:
  VntSmall(SmallKind kind, Vnt2* parent);
  ~VntSmall() override = default;

  SmallKind GetSmallKind() const { return kind_; }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // ORDER VntZ (the callbacks Vnt2 leaves to each class; the window classes give theirs)
  int OnPaint(DevCon* dc, int left, int top, int right, int bottom) override { return 0; }
  int OnSetFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override { return 0; }
  int OnKillFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override { return 0; }
  int OnSize(unsigned msg, ZWParam wParam, ZLParam lParam) override { return 0; }
  int OnTimer(int id, int ignored, ZLParam lParam) override { return 0; }
  int SetMenuLock() override { return 0; }
  int ClrMenuLock() override { return 0; }
  int FocusOnKey(int key) override { return 0; }
  int Reserved28() override { return 0; }
  int OnDestroy(unsigned msg, ZWParam wParam, ZLParam lParam) override { return 0; }
  int OnClose(unsigned msg, ZWParam wParam, ZLParam lParam) override { return 0; }

  // ORDER Vnt2
  int RunDebug(int mode, ScrDebug* dbg, int flag) override { return 0; }
  int IsModal() override { return 0; }
  Base* GetRootGrp() override { return nullptr; }
  Base* GetPag(int level) override { return nullptr; }
  const zchar* GetRootAtt(const zchar* name, int inherited) override { return nullptr; }
  // Events no class of its own takes are marked done, so that they leave the queue.
  int OnKeyEvnt(VnEvntK* e) override;
  int OnMouseEvnt(VnEvntM* e) override;
  int OnFileEvnt(VnEvntI* e) override { return 0; }
  int OpenMacroDlg(const zchar* text) override { return 0; }
  int StorePag(int level, const zchar* msg) override { return 0; }
  int Undo() override { return 0; }
  int Redo() override { return 0; }
  int Copy() override { return 0; }
  int Paste() override { return 0; }
  int CutSel() override { return 0; }
  int Del() override { return 0; }
  int FindNext() override { return 0; }
  int ToggleFntJ() override { return 0; }
  int IsMenuLock() override { return 0; }
  void Relayout() override {}
  void SetCapture(Base* elm) override {}
  void RelCapture() override {}
  // The shape on the window's own platform window; the dialog leaves it.
  void SetCursor(int shape) override;
  void SetMouseHold(int on) override {}
  void SetMouseOff(int on) override {}
  void SetProgress(int state) override {}
  const zchar* GetPagName(int what, int level) override { return nullptr; }
  const zchar* GetXmlTxt(int what, int level) override { return nullptr; }
  int* GetBreaks(int level, int* count) override;
  int NewPag() override { return 0; }
  int SavePagAs(const zchar* name, int mode, int existCheck, int* exists) override { return 0; }
  int SelFromTo(int from, int to) override { return 0; }
  int MoveToLine(int line) override { return 0; }
  const zchar* GetSrchOpt(int i) override { return nullptr; }
  const zchar* Search(int mode, const zchar* text, const zchar* a, const zchar* b,
                      const zchar* c, const zchar* d) override { return nullptr; }
  int OpenFile(const zchar* name) override { return 0; }
  void ToggleSplit() override {}
  int SetEdtMode(int mode, int level, int flag) override { return 0; }
  void SetMsgBar(int code, const zchar* text) override {}
  void GetClientDim(int* width, int* height) override;
  void SetTitle(const zchar* text) override {}
  void SetFocus(Base* elm, int on) override {}
  int Close(int apply, int level) override { return 0; }
  // The sub-menu asks its parent for its platform windows.
  Zwnd* NvoWndPopup(const zchar* title, int x, int y, int width, int height,
                    VntZ* sink) override;
  Zwnd* NvoWndDlg(int mode, const zchar* caption, int x, int y, int width, int height,
                  VntZ* sink) override;
  const zchar* GetSrvPag() override;
  void SetSrvPag(const zchar* text, int n) override;
  const zchar* GetCfg(const zchar* section, const zchar* key, int raw) override { return nullptr; }
  int SetCfg(const zchar* section, const zchar* key, const zchar* value) override { return 0; }
  void ClosePopups(int accept) override {}
  int InsElm(const zchar* tag) override { return 0; }
  int OpenHome(int mode) override { return 0; }
  int OpenPag(const zchar* name, int mode, int second, int indexFlag, const zchar* a7,
              const zchar* a8, const zchar* a9, const zchar* a10, const zchar* a11,
              const zchar* a12) override { return 0; }
  void Exit() override;
  const zchar* GetSelEdtPag() override { return nullptr; }
  int RebuildBars() override { return 0; }
  GrpR* GetRepGrp(int level) override { return nullptr; }
  int SetPagCaret(int pos) override { return 0; }
  int SetPagTxt(const zchar* path, const zchar* name, const zchar* text, const int* breaks,
                int count, int activate, int mode, int flag) override { return 0; }
  const zchar* GetPagTit() override { return nullptr; }
  void SetPagTit(const zchar* text) override {}
  const zchar* GetPagAtt(const zchar* name) override { return nullptr; }
  void SetPagAtt(const zchar* name, const zchar* value) override {}
  const zchar* GetCmdArg(int what) override { return nullptr; }
  int GetObjProp(const zchar* prop, const zchar* part, zchar* buf, int size, EXml* result,
                 int* flag) override { return 0; }
  int SetObjProp(const zchar* prop, const zchar* part, const zchar* value,
                 EXml* result) override { return 0; }
  int GetGrpProp(const zchar* prop, const zchar* part, zchar* buf, int size) override { return 0; }
  int SetGrpProp(const zchar* prop, const zchar* part, const zchar* value) override { return 0; }
  int WriteValRec(ValRecArgs* args) override { return 0; }
  int ReadValRec(ValRecArgs* args) override { return 0; }
  int LoadXmlVals(EXml* record) override { return 0; }
  void SetCmdName(const zchar* name) override {}
  void AddCmdArg(EXml* arg) override {}
  int ExecFrnCmd(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* dbg,
                 EXml* result) override { return 0; }
  int ExecFrnCmdLst(const zchar* cmd, EXml* args, EXml* result) override { return 0; }
  int GetPagPrm(EXml* result, EXml* path) override { return 0; }
  // The sub-menu posts to its parent, the others to their own queue.
  int PostAction(int code, int num, const zchar* t1, const zchar* t2,
                 const zchar* t3) override;
  int ExecMenuCmd(int cmd, int op, const zchar* text) override { return 0; }
  int ReadSrvFile(const zchar* name, uint32_t crc, int wait, Base* elm) override { return 0; }
  void OnSrvFile(const zchar* name, int size, const void* bytes) override {}
  const zchar* GetEmpName() override { return nullptr; }
  void SetEmpName(const zchar* name) override {}
  void RelayoutMain() override {}
  Zdbs* NvoCnc() override;
  void DelCnc(Zdbs* cnc) override;
  EXml* GetSession() override;
  void ClrSession() override;
  const zchar* Translate(const zchar* text) override;
  int GetDocType(const zchar* code, EXml* out) override;
  const zchar* GetToolDim() override { return nullptr; }
#pragma GCC diagnostic pop

protected:
  // The opener of the window, or null.
  Vnt2* Parent() const { return owner_; }
  // The root group of a window's content over the whole client area (a negative size taken
  // as 0), laid out and painted within the update rectangle.
  void PaintRoot(Base* root, DevCon* dc, int left, int top, int right, int bottom);
  // Queues the action on the window's own queue and wakes its platform window; 1.
  int PostOwn(int code, int num, const zchar* t1, const zchar* t2, const zchar* t3);

private:
  SmallKind kind_;
};
