// Real-world documents: what the serializer writes is well-formed for an independent parser
// (xmllint) and parses back to the same tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "XmlFixture.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary mode, so line ends reach the parser unchanged. A byte order mark is cut off, as
// it would otherwise stand as a character before the first tag. A file that cannot be opened gives
// an empty text, not an error.
std::u16string ReadUtf8File(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string bytes = ss.str();
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  return FromUtf8(bytes);
}

std::vector<fs::path> Documents() {
  std::vector<fs::path> out;
  const char* data = std::getenv("ZELV_TEST_DATA");
  if (data) {
    for (const auto& e : fs::directory_iterator(fs::path(data) / "zfrn_xml" / "docs")) {
      out.push_back(e.path());
    }
  }
  // Files of installed packages, where present.
  for (const char* p : {"/etc/fonts/fonts.conf", "/usr/share/xml/iso-codes/iso_4217.xml",
                        "/usr/share/xml/dbus-1/catalog.xml"}) {
    if (fs::exists(p)) out.emplace_back(p);
  }
  // The directory iterator promises no order; sorting makes runs comparable.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(XmlRealWorld, WrittenTextIsWellFormedAndParsesBackEqual) {
  std::vector<fs::path> docs = Documents();
  // At most three documents come from installed packages, so nine cannot be reached without the
  // data directory.
  ASSERT_GE(docs.size(), 9u) << "ZELV_TEST_DATA must point at tests/data";
  // The process id keeps simultaneous runs from sharing the file.
  fs::path out = fs::temp_directory_path() / ("zfrn_xml_rw_" + std::to_string(getpid()) + ".xml");
  for (const fs::path& doc : docs) {
    SCOPED_TRACE(doc.string());
    Parsed first = ParseXml(ReadUtf8File(doc));
    ASSERT_EQ(first.ok, 1) << "error " << first.doc->GetErrCode() << " at " << first.doc->GetErrPos();
    std::u16string written = WriteXml(*first.doc);
    {
      // The inner block closes the stream, so the text is written out before xmllint opens the
      // file.
      std::ofstream f(out, std::ios::binary);
      f << ToUtf8(written);
    }
    std::string cmd = "xmllint --noout '" + out.string() + "'";
    // The status is also nonzero when xmllint cannot be started.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << ToUtf8(written);
    Parsed second = ParseXml(written);
    ASSERT_EQ(second.ok, 1);
    EXPECT_EQ(Picture(second.doc.get()), Picture(first.doc.get()));
    // Picture leaves out blanks and quote style, so the written texts are compared too.
    EXPECT_EQ(WriteXml(*second.doc), written) << "writing is stable";
  }
  fs::remove(out);
}

}  // namespace
