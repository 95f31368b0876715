/*
 * Sets up the surroundings in which the editor and reference windows are tested, and gives the
 * tests ways to look at the results. SetUp points the shared frame context at the test doubles and
 * then makes an owner over a temporary folder; the windows this owner opens get platform windows
 * that remember their placement. The outcome is read back from the owner's event queue and from
 * the configuration files in that folder. TearDown removes the owner before it restores the
 * context.
 */
#include "SecFixture.h"

#include <string>

#include "api/ApiTbl.h"
#include "shared/ztext.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// Global, since the captureless function given to SetGetMnjScr has no other way to reach the
// fixture's object.
RecordingMnjScr* g_scr = nullptr;

}  // namespace

SecOwner::SecOwner() {
  pag = std::make_unique<PagZ>(0, nullptr, this, nullptr);
  src = SamplePage();
  path = u"sales/order.zpl";
}

SecOwner::~SecOwner() {
  // The child window goes before the page it shows, as the page window's own order has it.
  Vnt2* c = child_;
  // Cleared first, so that the owner no longer points at the window while its destructor runs.
  child_ = nullptr;
  delete c;
  pag.reset();
}

Zwnd* SecOwner::NvoWndDlg(int mode, const zchar* caption, int x, int y, int width, int height,
                          VntZ* sink) {
  RecordingVnt2::NvoWndDlg(mode, caption, x, y, width, height, sink);
  auto* z = new PlaceZwnd;
  z->sink = sink;
  z->SetPlace(0, x, y, x + width, y + height);
  made.push_back(z);
  return z;
}

int SecOwner::RunDebug(int mode, ScrDebug* dbg, int) {
  runs.push_back(mode);
  if (stopAt >= 0 && dbg) {
    dbg->SetStopped(1);
    dbg->SetStopLine(stopAt);
    dbg->AddVarVal(u"n", u"7");
  }
  return 1;
}

std::vector<int> SecOwner::TakeActions() {
  std::vector<int> codes;
  while (VnEvnt* e = GetEvnts()->GetFirst()) {
    // Events other than actions add no code but are deleted too, so the loop ends with an empty
    // queue.
    if (auto* a = dynamic_cast<VnEvntA*>(e)) codes.push_back(a->GetCode());
    GetEvnts()->DelEvnt(e);
  }
  return codes;
}

void SecTest::SetUp() {
  saved_ = Frn();
  Frn().api = api.Tbl();
  Frn().win = &win;
  Frn().xml = xml_;
  g_scr = &scr;
  SetGetMnjScr([]() -> MnjScr* { return g_scr; });
  owner = std::make_unique<SecOwner>();
  owner->progDir = FromUtf8(dir.Path());
}

void SecTest::TearDown() {
  // The owner and its window go while the context still points at the doubles; after the restore
  // their calls would go elsewhere.
  owner.reset();
  SetGetMnjScr(nullptr);
  g_scr = nullptr;
  Frn() = saved_;
}

void SecTest::WriteFile(const std::string& name, const std::u16string& text) {
  ApiTbl* a = api.Tbl();
  const std::u16string path = dir.Wide(name);
  ASSERT_EQ(a->TxtSave(path.c_str(), text.c_str(), 1), 1);
}

std::u16string SecTest::ReadCfg(const std::string& name) {
  ApiTbl* a = api.Tbl();
  const std::u16string path = dir.Wide(name);
  const int len = a->TxtGetLen(path.c_str());
  if (len <= 0) return u"";
  // One place more than the length leaves room for the terminator; the resize below cuts the text
  // off there.
  std::u16string buf(static_cast<size_t>(len) + 1, u'\0');
  if (!a->TxtLoad(path.c_str(), buf.data(), buf.size(), nullptr)) return u"";
  buf.resize(TxtLen(buf.c_str()));
  return buf;
}

void SecTest::WriteFramePages() {
  const std::u16string body =
      u"<menu><menu name=\"File\" hk=\"F\"><menu name=\"Close\" macro=\"21\"/></menu>"
      u"<menu name=\"Debug\"><menu name=\"Breakpoint\" macro=\"38\"/></menu></menu>"
      u"<tools><tool name=\"save\" macro=\"4\" tooltip=\"Save\"/><tool name=\"undo\" "
      u"macro=\"5\"/></tools>"
      u"<statusBar><sttMnsj/><sttNote id=\"coord\" txt=\"\"/></statusBar>"
      u"<paramInfo><p id=\"sum\" txt=\"sum(a, b)\" txt2=\"a: first\" txt3=\"\"/></paramInfo>";
  WriteFile("zs_edtxml.zpl", u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\">" + body + u"</pag>");
  WriteFile("zs_edtrefer.zpl", u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\">" + body + u"</pag>");
}

std::u16string SamplePage() {
  return u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r"
         u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\" tit=\"Order\">\r"
         u"<grp id=\"total\" dim=\"1,1,10,20\"/>\r"
         u"<script>\r"
         u"function sum(a, b) {\r"
         u"  return a + b;\r"
         u"}\r"
         u"</script>\r"
         u"</pag>";
}
