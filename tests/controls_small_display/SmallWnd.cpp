// The page window of the small controls' window tests.
#include "tests/controls_small_display/SmallWnd.h"

#include "support/FrnRestore.h"
#include "support/ScreenPixel.h"
#include "support/TestText.h"
#include "zfrn/elements/Base.h"
#include "zfrn/xml/XmlDct.h"

// Points the shared frame context at test doubles, opens a real popup window and puts a page
// parsed from text in it. SetUp saves the old context first, Show builds the page and lends it to
// the window as a raw pointer, and TearDown clears that pointer before it frees the page, then
// restores the context last.
void SmallWndTest::SetUp() {
  WinTest::SetUp();
  if (IsSkipped()) return;
  saved_ = Frn();
  Frn().api = api_.Tbl();
  Frn().win = mgr_.get();
  Frn().xml = &LinkedXml();
  host_.Api = api_.Tbl();
  host_.Xml = &LinkedXml();
  Frn().host = &host_;
  wnd_ = new LivePagWnd;
  wnd_->Attach(mgr_->NvoVntPopup(u"page", 60, 60, 500, 300, wnd_, nullptr));
}

void SmallWndTest::TearDown() {
  // A skipped SetUp never filled saved_, so it must not be restored.
  if (IsSkipped()) {
    WinTest::TearDown();
    return;
  }
  // The page goes before its window, which the platform deletes with its platform window.
  if (wnd_) wnd_->root = nullptr;
  pag_.reset();
  WinTest::TearDown();
  RestoreFrn(saved_);
}

PagZ* SmallWndTest::Show(const std::u16string& xml) {
  XmlDct doc;
  if (!doc.Parse(xml.c_str(), 1)) return nullptr;
  pag_ = std::make_unique<PagZ>(0, nullptr, wnd_, nullptr);
  for (size_t i = 0; i < doc.GetChildCnt(); ++i) {
    Elm* root = doc.GetChild(i);
    // A text without a pag root still returns a page, with nothing loaded into it.
    if (U16(root->GetName()) == u"pag") pag_->LoadXml(root, 0);
  }
  wnd_->root = pag_.get();
  return pag_.get();
}

guint32 SmallWndTest::PixelAt(int x, int y) {
  return WindowPixel(gtk_widget_get_window(static_cast<Zwnd2*>(wnd_->GetZwnd())->Widget()), x, y);
}

void SmallWndTest::BoxOf(const zchar* id, int* x, int* y, int* w, int* h) {
  *x = *y = *w = *h = 0;
  if (Base* e = pag_ ? Base::FindElmById(pag_.get(), id) : nullptr) Base::GetWndBox(e, x, y, w, h);
}
