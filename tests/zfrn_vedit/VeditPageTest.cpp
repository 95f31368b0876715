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

// The page whose menu and tools stand in the bars while a page is in design mode.
TEST_F(VeditPageTest, TheDesignModeBarsPagePassesTheSchema) {
  const std::u16string text = ReadExample("zs_editor.zpl");
  ASSERT_FALSE(text.empty());
  std::string why;
  EXPECT_EQ(Valid(text, &why), 1) << why;
}

// Shift with a caret key starts the selection in a leaf that does not take the key itself
// (End at the start of a text goes to the group); the page recomputes the selection from the
// leaf's mark after every such key, so the copy holds the line up to the caret and no more.
TEST_F(VeditPageTest, ShiftEndFromThePageStartSelectsTheFirstLineOnly) {
  auto page = ZPage(ReadExample("edit.zpl"));
  page->EdtRootFlag = 1;
  // As design mode leaves it: the caret at the start of the editing area.
  page->SetCaretState(1);
  page->SetCaretPos(0);
  const struct {
    int key;
    const char16_t* copied;
  } kRows[] = {
      {35, u"Order  number 10-2207"},        // Shift+End
      {39, u"Order  number 10-2207\r\n"},  // Shift+Right over the line break
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.key);
    TestKeyEvnt k(row.key, kKeyDown, 1);
    page->HandleKey(&k, 1, nullptr);
    EXPECT_EQ(page->CopyEdt(), 1);
    EXPECT_EQ(wnd.zwnd.clip, row.copied);
  }
}

}  // namespace
