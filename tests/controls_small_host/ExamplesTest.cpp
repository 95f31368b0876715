// The example pages of the small controls pass the built-in page schema.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "shared/ztext.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// Reads each example page as UTF-8, parses it and runs the schema check on the tree, reporting the
// error code and position on failure.
TEST(SmallExamples, ThePagesPassThePageSchema) {
  for (const char* page : {"zs_chart.zpl", "zs_buttons.zpl"}) {
    SCOPED_TRACE(page);
    std::ifstream in(std::string(ZELV_EXAMPLES_DIR) + "/" + page, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::u16string text = FromUtf8(bytes.str());
    // A file that cannot be opened gives empty text and fails here.
    ASSERT_FALSE(text.empty());
    XmlDct doc;
    ASSERT_EQ(doc.Parse(text.c_str(), 1), 1);
    EXPECT_EQ(XmlDct::Validate(&doc), 1) << "code " << doc.GetErrCode() << " at " << doc.GetErrPos();
  }
}

}  // namespace
