// The current document script: it compiles for every switch, and its functions stand in
// the order the page needs them.
#include "DocScrFixture.h"

namespace {

using Str = std::u16string;

Str M1(const Str& gender, const Str& pg, const Str& code = u"", const Str& inv = u"", const Str& prt = u"") {
  return u"<gender>" + gender + u"</gender><type>Invoice</type><group>Sales</group><typeCode>FAC</typeCode>"
         u"<grand>V</grand><z_pg>" + pg + u"</z_pg><z_pgcode>" + code + u"</z_pgcode><z_pginv>" + inv +
         u"</z_pginv><z_pgprt>" + prt + u"</z_pgprt>";
}

TEST_F(DocScrTest, EveryPageOfTheMatrixCompiles) {
  const Str defs[] = {
      M1(u"N", u""),
      M1(u"S", u"111111111111111", u"1111131", u"11131", u"1"),
      M1(u"P", u"111111111111111", u"1111131", u"11131", u"1"),
      M1(u"S", u"", u"", u"1"),
      M1(u"P", u"", u"", u"", u"1"),
  };
  for (const Str& d : defs) {
    const Str text = Gen(d);
    EXPECT_EQ(Compile(text), "") << ToUtf8(text.substr(text.find(u"<script>")));
  }
}

}  // namespace
