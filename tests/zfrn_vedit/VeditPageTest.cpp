// The example page of the editor: it passes the page schema, and after typing, undo and redo
// in design mode the page text it writes is well formed and passes the schema again.
#include <fstream>
#include <sstream>

#include "VeditFixture.h"
#include "zfrn/xml/TxtBuf.h"

namespace {

std::u16string ReadExample(const char* name) {
  std::ifstream in(std::string(ZELV_EXAMPLES_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return FromUtf8(s.str());
}

int Valid(const std::u16string& text, std::string* why) {
  XmlDct doc;
  if (!doc.Parse(text.c_str(), 1)) {
    *why = "not well formed";
    return 0;
  }
  const int ok = XmlDct::Validate(&doc);
  if (!ok) *why = "code " + std::to_string(doc.GetErrCode()) + " at " + std::to_string(doc.GetErrPos());
  return ok;
}

using VeditPageTest = VeditTest;

TEST_F(VeditPageTest, TheExamplePageSurvivesAnEditAsValidPageText) {
  const std::u16string text = ReadExample("edit.zpl");
  ASSERT_FALSE(text.empty());
  std::string why;
  ASSERT_EQ(Valid(text, &why), 1) << why;

  auto page = ZPage(text);
  page->EdtRootFlag = 1;
  auto* order = dynamic_cast<Grupo*>(Base::FindElmById(page.get(), u"order"));
  ASSERT_NE(order, nullptr);
  CaretAt(order, 0, -1);
  for (zchar c : std::u16string(u"ed")) {
    TestKeyEvnt k(c, kKeyChar);
    page->HandleKey(&k, 1, nullptr);
  }
  TestKeyEvnt enter(13, kKeyChar);
  page->HandleKey(&enter, 1, nullptr);
  page->UndoEdt();
  page->RedoEdt();
  TxtBuf buf;
  Elm::WriteXml(page.get(), 0, &buf);
  const std::u16string written = U16(buf.GetTxt());
  EXPECT_NE(written.find(u"Ordered"), std::u16string::npos);
  EXPECT_EQ(Valid(written, &why), 1) << why << "\n" << ToUtf8(written);
}

}  // namespace
