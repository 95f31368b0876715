#include "zapi/win/WinCtx.h"

#include <cstdlib>

#include "api/ApiTbl.h"
#include "zapi/win/MsgBox.h"
#include "zapi/win/Zwnd2.h"

WinCtx& Ctx() {
  static WinCtx* ctx = new WinCtx;  // lives until exit: windows may outlive every owner
  return *ctx;
}

int StartFlag() {
  WinCtx& c = Ctx();
  return c.api ? c.api->StartFlag : c.startFlag;
}

const char* ClsName(WndCls cls) {
  switch (cls) {
    case WndCls::Main: return "WX73!";
    case WndCls::Bare: return "WX73D!";
    case WndCls::Lite: return "WX73A!";
    case WndCls::Frame: return "WX73B!";
    case WndCls::MdiChild: return "WX73C!";
    case WndCls::Control: return "";
  }
  return "";
}

void RegVntCls(void* instance) {
  struct Row {
    WndCls cls;
    const char16_t* error;
  };
  // ORDER RegVntCls: registration order and the text shown when one fails.
  static const Row kRows[] = {
      {WndCls::Main, u"Error Main 001"},  {WndCls::Bare, u"Error Main 002"},
      {WndCls::Lite, u"Error Main 002"},  {WndCls::Frame, u"Error Main 003"},
      {WndCls::MdiChild, u"Error Main 004"},
  };
  WinCtx& c = Ctx();
  c.instance = instance;
  for (int i = 0; i < 5; ++i) {
    if (c.failClass == i) {
      ShowMsgBox(nullptr, kRows[i].error, nullptr, 0);
      std::exit(0);
    }
    c.classes.insert(ClsName(kRows[i].cls));
  }
}

namespace {

// The screen's monitors changed: every top-level window hears of it, as the native system
// tells them.
void OnMonitorsChanged(GdkScreen*, gpointer) {
  for (Zwnd2* z : std::vector<Zwnd2*>(Ctx().windows))
    if (z->OwnTop()) z->SendMsg(kWmDisplayChange, 0, 0);
}

}  // namespace

bool WinInit() {
  static int state = 0;  // 0 not tried, 1 open, -1 no display
  if (state == 0) {
    gdk_set_allowed_backends("x11");
    state = gtk_init_check(nullptr, nullptr) ? 1 : -1;
    if (state == 1)
      g_signal_connect(gdk_screen_get_default(), "monitors-changed", G_CALLBACK(OnMonitorsChanged), nullptr);
  }
  return state == 1;
}

bool ScreenSize(int* width, int* height) {
  if (!WinInit()) return false;
  GdkWindow* root = gdk_get_default_root_window();
  *width = gdk_window_get_width(root);
  *height = gdk_window_get_height(root);
  return true;
}
