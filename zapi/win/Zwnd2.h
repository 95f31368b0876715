// Zwnd2: the platform window over one GTK native window (a ZBox client area, inside its
// own toplevel GtkWindow or inside its parent's client area).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "win/Zwnd.h"
#include "zapi/win/Wake.h"
#include "zapi/win/WinCtx.h"

class Menu;
class Menu2;
class VntZ;

// How a window is made: its class, its kind code and the native styles that matter here.
struct WndStyle {
  WndCls cls = WndCls::Main;
  int kind = 0;
  bool child = false;       // inside the parent's client area
  bool popupType = false;   // override-redirect popup: exact placement, no frame
  bool decorated = true;
  bool resizable = true;
  bool toolWindow = false;
  bool topmost = false;
  bool noClose = false;
  bool mdiChild = false;    // inside the MDI client area, maximized
  bool show = true;         // Show(1) after creation
};

class Zwnd2 final : public Zwnd {
public:
  // Creation steps shared by every creating slot. A window whose native creation fails
  // (unregistered class, child without parent, no display) comes back without one.
  static Zwnd2* Create(const WndStyle& style, const zchar* title, int x, int y, int width,
                       int height, VntZ* sink, Zwnd2* parent, Menu* menu = nullptr);
  // The object kept in a native window (null when detached); FromHnd also takes a
  // native control.
  static Zwnd2* FromHnd(HWND hnd);
  static Zwnd2* FromWidget(GtkWidget* w);

  ~Zwnd2() override;

  // ORDER Zwnd
  HWND GetHnd() override { return reinterpret_cast<HWND>(hnd_); }
  int CloseHnd() override;
  DevCon* NvoPrnDevCon(const zchar* printer, int showSetup, int landscape, int paperCode,
                       int paperWidth, int paperLength, int ignored, int monochrome,
                       int collate, int copies, int lastPage, int* ok) override;
  DevCon* NvoPrnDlgDevCon(const zchar* ignored1, int ignored2, int ignored3, int paperWidth,
                          int paperLength, int ignored4, int ignored5, int ignored6,
                          int copies, int* ok) override;
  int Wake(int delayMs) override;
  int SetTxt(const zchar* text) override;
  int BringToTop() override;
  void SetCursorShape(int shape) override;
  int MoveCursor(int x, int y) override;
  int CaptureMouse() override;
  int ReleaseMouse() override;
  int NvoCaret(int width, int height) override;
  int ShowCaret() override;
  int HideCaret() override;
  int DelCaret() override;
  int MoveCaret(int x, int y) override;
  int GetCaretXY(int* x, int* y) override;
  int StartTimer(int id, int ms) override;
  int StopTimer(int id) override;
  int CloseHnd2() override { return CloseHnd(); }
  HWND SetFocus() override;
  int GetAnyFocus() override;
  int IsKeyDown(int key) override;
  int ShowMsg(const zchar* text, const zchar* caption, int type, int language) override;
  void Nop25() override {}
  int SetDim(int x, int y, int width, int height) override;
  int ShowSaveDlg(zchar* path, int pathChars, const zchar* filter, const zchar* folder,
                  const zchar* title) override;
  int ShowOpenDlg(zchar* path, int pathChars, int mustExist, const zchar* filter,
                  const zchar* folder, const zchar* title) override;
  int InitCom() override;
  void EndCom() override;
  VntZ* GetParentSink() override;
  void Nop32() override {}
  void Nop33() override {}
  ZLParam SendMsg(unsigned msg, ZWParam wParam, ZLParam lParam) override;
  void GetNone(int, int* out) override {
    if (out) *out = -1;
  }
  void PaintNow() override;
  void Invalidate(int x, int y, int width, int height) override;
  int GetClientDim(int* width, int* height) override;
  int GetSize(int* width, int* height) override;
  int SetScroll(int bar, int min, int max, int page, int pos) override;
  int ScrollArea(int dx, int dy, int left, int top, int right, int bottom) override;
  int Show(int mode) override;
  int GetKeyCode(int vk) override;
  int GetTxt(zchar* buffer, int maxChars) override;
  int NvoMdiArea() override;
  Zwnd* NvoVntMdi(const zchar* title, int x, int y, int width, int height, VntZ* sink) override;
  Zwnd* NvoChildLite(int x, int y, int width, int height, VntZ* sink) override;
  Zwnd* NvoChild(int x, int y, int width, int height, VntZ* sink) override;
  Zwnd* NvoChildPopup(int x, int y, int width, int height, int ignored, VntZ* sink) override;
  Zwnd* NvoEdt(const zchar* text, int kind, int x, int y, int width, int height, int ignored,
               VntZ* sink) override;
  Zwnd* NvoStsBar(VntZ* sink) override;
  int SetStsParts(int count) override;
  int SetStsTxt(int part) override;
  Zwnd* NvoScrollBar(int vertical, int x, int y, int width, int height, VntZ* sink) override;
  Zwnd* NvoToolBar(VntZ* sink) override;
  int AddToolBtn(int withBitmap) override;
  int AddToolTxt() override;
  Zwnd* NvoHdr(VntZ* sink) override;
  int AddHdrItem(int index, int ignored, const zchar* text) override;
  int StartTimer2(int id, int ms) override;
  int StopTimer2(int id) override { return StopTimer(id); }
  Zwnd* NvoUpDown(int x, int y, int width, int height, VntZ* sink) override;
  Zwnd* NvoBtn(int kind, const zchar* title, int x, int y, int width, int height,
               VntZ* sink) override;
  int GetBtnCheck() override;
  int SetBtnCheck() override;
  int GetBtnState() override;
  int SetBtnState() override;
  int SetDimEx(int x, int y, int width, int height, int hide, int noActivate,
               int topmost) override;
  int GetWorkArea(int* x, int* y, int* width, int* height) override;
  int FitWorkArea() override;
  int IsMax() override { return maximized_ ? 1 : 0; }
  int GetPlace(int* maximized, int* left, int* top, int* right, int* bottom) override;
  int SetPlace(int maximized, int left, int top, int right, int bottom) override;
  int GetDim(int* x, int* y, int* width, int* height) override;
  Zwnd* NvoTree(int x, int y, int width, int height, VntZ* sink) override;
  void* AddTreeItem(const zchar* text, int image, void* insertAfter, void* parent) override;
  void* LoadTreeDemo() override;
  int AddImgRsc(void* imageList, int bitmapId) override;
  int SetTreeImgs(void* imageList, int minCount) override;
  int SetTreeItemImg(HWND tree, void* item, int image) override;
  void Nop81() override {}
  int SetClipTxt(const void* data, int length, int format) override;
  const zchar* GetClipTxt(int privateFormat) override;

  // ---- Used by the window manager, the procedures and the menus ------------------------
  int Kind() const { return kind_; }
  WndCls Cls() const { return style_.cls; }
  VntZ* Sink() const { return sink_; }
  Zwnd2* Parent() const { return parent_; }
  GtkWidget* Widget() const { return hnd_; }
  // The GtkWindow this window is the client of, null for children.
  GtkWindow* OwnTop() const { return top_; }
  // The GtkWindow that holds this window, its own or an ancestor's.
  GtkWindow* TopWindow() const;
  // The box that holds this window's children, and where its client area lies in it.
  GtkWidget* ContainerFor(int* dx, int* dy) const;
  // The top-level ancestor object (printing keeps its settings there).
  Zwnd2* TopLevel();
  std::vector<unsigned char>& PrnSettings() { return prnSet_; }

  // The procedure: the class dispatcher of this window's native messages.
  ZLParam Dispatch(unsigned msg, ZWParam wParam, ZLParam lParam, bool* defaulted);
  // Detaches the object from its native window: messages then go to default processing.
  void Detach();
  // Stops the wake-ups: no OnUser reaches this window afterwards.
  void StopWake();
  // Destroys the native window (the procedure reports it first).
  void DestroyNative();
  // Attaches a menu bar (or removes it with null) to this top-level window.
  void SetMenuBar(GtkWidget* bar);
  // The window's rectangle (whole) or its client area's, in screen coordinates.
  bool ScreenRect(bool whole, int* x, int* y, int* width, int* height) const;
  // Runs one wake-up on the user-interface thread.
  void DeliverWake();
  // Maximizes or restores inside the parent (MDI children) or on the screen.
  void SetMaximized(bool on);
  // The MDI commands of the window manager, on the MDI client area.
  static void MdiCommand(int cmd);
  // The MDI client area changed size: maximized children fill it.
  static void MdiAreaResized(int width, int height);

  // ---- Painting (WndPaint.cpp) ---------------------------------------------------------
  // Has the owner paint the pending invalid area into the off-screen buffer.
  void PaintPending();
  // Forgets the pending invalid area without painting it.
  void Validate();
  // Puts the cursor shape set last on the native window.
  void ApplyCursor();
  // The buffer the owner painted last; null before the first paint.
  cairo_surface_t* Buffer() const { return buffer_; }
  // Copies the buffer to the screen and draws the caret over it.
  void Blit(cairo_t* cr);

private:
  friend class WndInput;
  friend struct WndSignals;

  Zwnd2(const WndStyle& style, VntZ* sink, Zwnd2* parent);
  bool MakeNative(const zchar* title, int x, int y, int width, int height, Menu* menu);
  void MakeControl(GtkWidget* control, int x, int y, int width, int height);
  Zwnd2* NewControl(int kind, VntZ* sink, GtkWidget* control, int x, int y, int width,
                    int height, bool show);
  // The native window was destroyed: forget it and whatever hangs on it.
  void NativeGone();
  static void OnMenuBarGone(GtkWidget* bar, gpointer self);
  // Geometry model: outer rectangle in screen coordinates (top levels) or in the parent's
  // client coordinates (children), kept in step with GTK.
  void ApplyGeometry();
  void MoveTo(int x, int y, int width, int height, bool notify);
  void ClientSize(int* width, int* height) const;
  void ClientOrigin(int* x, int* y) const;  // screen coordinates
  void OnClientResized();                   // children that follow the client size
  void ConfigureFromGtk(int cx, int cy, int cw, int ch);
  void StateFromGtk(bool maximized);
  bool WmManagesMaximize() const;
  void FitVntWorkArea();
  void FitVntScreen();
  void KillTimers();
  void ShowBuiltinBar(int bar);
  int Notify(unsigned msg, ZWParam wParam, ZLParam lParam);  // to the parent's procedure

  WndStyle style_;
  int kind_ = 0;
  int caret_ = -1;                       // -1 none, 0 created and hidden, 1 shown
  std::vector<unsigned char> prnSet_;    // kept printer settings (top levels)
  std::unique_ptr<zchar[]> clipTxt_;     // last clipboard text read
  std::shared_ptr<WakeCell> wake_;       // set at creation; stopped, never reset
  VntZ* sink_ = nullptr;                 // the owner's callbacks; deleted on destruction
  Zwnd2* parent_ = nullptr;              // not owned
  GtkWidget* hnd_ = nullptr;             // the native window (client area), null when none
  GtkWindow* top_ = nullptr;             // own toplevel, null for children
  GtkWidget* vbox_ = nullptr;            // toplevel content: menu bar over the client
  GtkWidget* menuBar_ = nullptr;         // not owned (the menu owns it)
  GtkWidget* control_ = nullptr;         // the GTK control of a control window
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int dispatching_ = 0;                  // procedure calls on the stack

  int x_ = 0, y_ = 0, w_ = 0, h_ = 0;    // outer rectangle
  int decoL_ = 0, decoT_ = 0, decoR_ = 0, decoB_ = 0;  // window-manager frame
  int menuH_ = 0;                        // menu bar height
  bool maximized_ = false;
  int rx_ = 0, ry_ = 0, rw_ = 0, rh_ = 0;  // restored rectangle
  gint64 geomGuardUntil_ = 0;            // configure events before this may be stale
  std::u16string title_;

  cairo_surface_t* buffer_ = nullptr;    // off-screen copy of the client area
  cairo_region_t* invalid_ = nullptr;    // area the owner has yet to paint
  std::map<int, guint> timers_;          // timer id -> GLib source
  GdkCursor* cursor_ = nullptr;

  struct BarState {
    int min = 0, max = 0, page = 0, pos = 0;
    GtkWidget* widget = nullptr;         // built-in bar shown over the client edge
  };
  BarState bars_[2];                     // built-in horizontal and vertical bars
  BarState ctlBar_;                      // this window as a scroll-bar control
  int stsParts_ = 1;
  std::vector<GtkWidget*> stsLabels_;
  int dock_ = 0;                         // -1 docked at the top, 1 at the bottom
  int btnKind_ = 0;
  int toolTxts_ = 0;                     // strings added to a toolbar
  int btnState_ = 0;                     // highlight state of a button
};
