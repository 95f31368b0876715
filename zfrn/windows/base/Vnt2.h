// Vnt2: the framework window that every page element belongs to, as far as elements use it.
#pragma once

#include <cstdint>

#include "ZDefs.h"
#include "win/VntZ.h"

class Base;
class EXml;
class VnEvntGrp;
class Zdbs;
class Zwnd;

// A framework window owns one platform window and receives its callbacks (the 32 slots of
// VntZ); after them come its services, in slot order. Only the services that page elements
// call are declared here, each with its slot number; the window classes fill in the rest
// at their places. Every service runs on the user-interface thread.
class Vnt2 : public VntZ {
public:
  ~Vnt2() override = default;

  // ORDER Vnt2 (services after the 32 callbacks of VntZ)
  // The window's root content group; a drop-down window's list group.
  virtual Base* GetRootGrp() = 0;                                            // 34
  // The page at a level: 0 innermost, 1 being edited, 2 sub-page, 3 whose script runs.
  virtual Base* GetPag(int level) = 0;                                       // 35
  // The element receives the window's mouse until RelCapture.
  virtual void SetCapture(Base* elm) = 0;                                    // 52
  virtual void RelCapture() = 0;                                             // 53
  // Mouse-pointer shape of the platform window: 0 normal, 10 split.
  virtual void SetCursor(int shape) = 0;                                     // 54
  // A button (55) or a key (56) is held on a control; 0 clears both marks.
  virtual void SetMouseHold(int on) = 0;                                     // 55
  virtual void SetMouseOff(int on) = 0;                                      // 56
  // what 0 the page name, 1 the title the address tool shows, 2 the server pages base.
  virtual const zchar* GetPagName(int what, int level) = 0;                  // 58
  virtual void ToggleSplit() = 0;                                            // 68
  virtual int SetEdtMode(int mode, int level, int flag) = 0;                 // 69
  virtual void SetMsgBar(int code, const zchar* text) = 0;                   // 70
  // Base address of the server pages.
  virtual const zchar* GetSrvPag() = 0;                                      // 77
  // A configuration or session value; null when the section or key is absent.
  virtual const zchar* GetCfg(const zchar* section, const zchar* key, int raw) = 0;  // 79
  // Command-line information: 0 the program folder.
  virtual const zchar* GetCmdArg(int what) = 0;                              // 95
  // A numbered menu command; other numbers than the history ones reach element slot 41.
  virtual int ExecMenuCmd(int cmd, int op, const zchar* text) = 0;           // 109
  // Asks the server for a file; the bytes reach the elements' slot 43 later.
  virtual int ReadSrvFile(const zchar* name, uint32_t crc, int wait, Base* elm) = 0;  // 110
  virtual const zchar* GetEmpName() = 0;                                     // 112
  virtual void SetEmpName(const zchar* name) = 0;                            // 113
  // A new logged-in page-and-file session, or null; DelCnc releases it.
  virtual Zdbs* NvoCnc() = 0;                                                // 115
  virtual void DelCnc(Zdbs* cnc) = 0;                                        // 116
  virtual const zchar* Translate(const zchar* text) = 0;                     // 119

  // ---- Not slots ----
  // The platform window's caret: the old one goes; with a positive size a new one is made,
  // shown and moved there.
  void ShowCaret(int x, int y, int w, int h);

  Zwnd* GetZwnd() const { return zwnd_; }
  Vnt2* GetOwner() const { return owner_; }
  VnEvntGrp* GetEvnts() const { return evnts_; }
  EXml* GetMainXml() const { return mainXml_; }
  int IsOverwrite() const { return overwrite_; }
  void SetOverwrite(int on) { overwrite_ = on; }
  int HasFocus() const { return focus_; }
  // The remembered page focus; the address tool resets both to -1.
  int GetPagFocus(int i) const { return pagFocus_[i & 1]; }
  void SetPagFocus(int a, int b) {
    pagFocus_[0] = a;
    pagFocus_[1] = b;
  }
  // Kind of the last path resolved for the window (GetPagPath).
  int GetPathKind() const { return pathKind_; }
  void SetPathKind(int kind) { pathKind_ = kind; }

protected:
  Zwnd* zwnd_ = nullptr;        // the platform window; owned by the window classes
  Vnt2* owner_ = nullptr;       // not owned: the window that opened this one
  VnEvntGrp* evnts_ = nullptr;  // the event queue; owned by the window classes
  EXml* mainXml_ = nullptr;     // the role list of the top window
  int overwrite_ = 0;           // Insert toggled it in a text: a one-cell caret
  int focus_ = 0;               // set while the window has the keyboard focus
  int pagFocus_[2] = {0, 0};
  int pathKind_ = 0;
};

// Path kinds of GetPagPath.
enum PagPathKind : int {
  kPathServer = 0,  // the server pages base
  kPathLocal = 1,   // the local page folder
  kPathProgram = 2,
  kPathTemp = 3,    // the program's "temp" folder
  kPathImg = 5,     // the "img" folder of the pages' folder
};
inline constexpr int kPagPathMax = 300;

// Turns a page or file name into a location through the window's folders; out holds
// kPagPathMax characters. 0 when the result would not fit (out untouched), else 1.
int GetPagPath(Vnt2* wnd, const zchar* name, int kind, zchar* out);
