// RecordingVnt2: a framework window for element tests, with a recording platform window,
// settable configuration values and folders, and a record of the services elements call.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/RecordingZwnd.h"
#include "zfrn/windows/base/Vnt2.h"

class RecordingVnt2 : public Vnt2 {
public:
  RecordingVnt2() { zwnd_ = &zwnd; }
  ~RecordingVnt2() override = default;

  RecordingZwnd zwnd;
  // GetCfg answers from here: key "section/key"; a missing entry gives null.
  std::map<std::u16string, std::u16string> cfg;
  std::u16string srvPag = u"127.0.0.1";
  std::u16string progDir;  // GetCmdArg(0)
  std::map<std::u16string, std::u16string> translations;

  // What the services received.
  Base* captured = nullptr;
  int captures = 0;
  int releases = 0;
  std::vector<int> cursors;
  struct FileRead {
    std::u16string name;
    uint32_t crc;
    int wait;
    Base* elm;
  };
  std::vector<FileRead> fileReads;
  std::vector<std::u16string> msgBar;

  void SetFocusMark(int on) { focus_ = on; }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // ORDER VntZ
  int GetKind() override { return 0; }
  int OnPaint(DevCon* dc, int left, int top, int right, int bottom) override { return 0; }
  int OnChar(int ch, int repeat, ZLParam lParam) override { return 0; }
  int OnSetFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override { return 0; }
  int OnKillFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override { return 0; }
  int OnVkDown(int vk, int repeat, ZLParam lParam) override { return 0; }
  int OnVkUp(int vk, int repeat, ZLParam lParam) override { return 0; }
  int OnSysVkDown(int vk, int repeat, ZLParam lParam) override { return 0; }
  int OnSysVkUp(int vk, int repeat, ZLParam lParam) override { return 0; }
  int OnLButtonDown(int x, int y) override { return 0; }
  int OnLButtonUp(int x, int y) override { return 0; }
  int OnLButtonDblClk(int x, int y) override { return 0; }
  int OnRButtonDown(int x, int y) override { return 0; }
  int OnRButtonUp(int x, int y) override { return 0; }
  int OnMouseMove(int x, int y) override { return 0; }
  int OnMouseWheel(int keyFlags, int delta) override { return 0; }
  int OnNcButtonDown(int hitTest, int x, ZLParam lParam) override { return 0; }
  int OnScroll(int bar, int code, int pos) override { return 0; }
  int OnSize(unsigned msg, ZWParam wParam, ZLParam lParam) override { return 0; }
  int OnMove(int x, int y, ZLParam lParam) override { return 1; }
  int OnTimer(int id, int ignored, ZLParam lParam) override { return 0; }
  int OnInitMenuPopup(HMENU menu, ZWParam wParam, ZLParam lParam) override { return 0; }
  int OnMenuSelect(int item, HMENU menu, ZLParam lParam) override { return 0; }
  int OnCommand(int id, ZWParam wParam, ZLParam lParam) override { return 0; }
  int SetMenuLock() override { return 0; }
  int ClrMenuLock() override { return 0; }
  int FocusOnKey(int key) override { return 0; }
  int Reserved28() override { return 0; }
  int OnUser(int* result, ZWParam wParam, ZLParam lParam) override { return 0; }
  int OnDestroy(unsigned msg, ZWParam wParam, ZLParam lParam) override { return 0; }
  int OnClose(unsigned msg, ZWParam wParam, ZLParam lParam) override { return 0; }

  // ORDER Vnt2
  Base* GetRootGrp() override { return root; }
  Base* GetPag(int level) override { return root; }
  void SetCapture(Base* elm) override { captured = elm; ++captures; }
  void RelCapture() override { captured = nullptr; ++releases; }
  void SetCursor(int shape) override { cursors.push_back(shape); }
  void SetMouseHold(int on) override { mouseHold = on; }
  void SetMouseOff(int on) override { mouseOff = on; }
  const zchar* GetPagName(int what, int level) override { return u""; }
  void ToggleSplit() override {}
  int SetEdtMode(int mode, int level, int flag) override { return 0; }
  void SetMsgBar(int code, const zchar* text) override { msgBar.push_back(text ? text : u""); }
  const zchar* GetSrvPag() override { return srvPag.c_str(); }
  const zchar* GetCfg(const zchar* section, const zchar* key, int raw) override;
  const zchar* GetCmdArg(int what) override { return what == 0 ? progDir.c_str() : nullptr; }
  int ExecMenuCmd(int cmd, int op, const zchar* text) override { return 0; }
  int ReadSrvFile(const zchar* name, uint32_t crc, int wait, Base* elm) override;
  const zchar* GetEmpName() override { return u""; }
  void SetEmpName(const zchar* name) override {}
  Zdbs* NvoCnc() override { return nullptr; }
  void DelCnc(Zdbs* cnc) override {}
  const zchar* Translate(const zchar* text) override;
#pragma GCC diagnostic pop

  Base* root = nullptr;  // not owned
  int mouseHold = 0;
  int mouseOff = 0;
};
