// The example charts page passes the built-in page schema.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "shared/ztext.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// A missing or unreadable file leaves the text empty and stops the test at the first assertion, so
// it is not mistaken for a page that fails to parse or breaks the schema.
TEST(GrfExample, TheChartsPagePassesThePageSchema) {
  std::ifstream in(std::string(ZELV_EXAMPLES_DIR) + "/zs_chart.zpl", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::u16string text = FromUtf8(bytes.str());
  ASSERT_FALSE(text.empty());
  XmlDct doc;
  ASSERT_EQ(doc.Parse(text.c_str(), 1), 1);
  EXPECT_EQ(XmlDct::Validate(&doc), 1) << "code " << doc.GetErrCode() << " at " << doc.GetErrPos();
}

}  // namespace
