// A page of small controls shown by a real window: the page built by the element factory from
// its text, its controls loaded by name from the test program folder, the window's pixels
// read back from the screen.
#pragma once

#include <memory>
#include <string>

#include <gtk/gtk.h>

#include "HostCtx.h"
#include "support/ApiTblDouble.h"
#include "support/LivePagWnd.h"
#include "support/XmlTree.h"
#include "zapi_win/WinTest.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/frame/FrnCtx.h"

class SmallWndTest : public WinTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // The page of a "pag" text, shown by the window; null when the text does not parse.
  PagZ* Show(const std::u16string& xml);
  // The screen colour at a point of the window's client area, as 0xRRGGBB.
  guint32 PixelAt(int x, int y);
  // The element's box in the window.
  void BoxOf(const zchar* id, int* x, int* y, int* w, int* h);

  XmlTbl* xml_ = &LinkedXml();  // its platform double first, so that api_ is the current one
  ApiTblDouble api_;
  FrnCtx saved_;
  HostCtx host_{};
  LivePagWnd* wnd_ = nullptr;  // deleted by the platform
  std::unique_ptr<PagZ> pag_;
};
