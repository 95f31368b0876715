// Damaged input for the parser and the snapshot reader: every mutation must end in a clear
// result (an error code, a refusal) and never in a crash or a read past the input; the
// sanitizer build watches the reads.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "XmlFixture.h"
#include "zfrn/xml/Elmn.h"

namespace {

const char16_t* const kSeeds[] = {
    u"<?xml version='1.0' encoding='UTF-16'?>\r<pag xmlns='x' tit='a&amp;b'>\r\t<grp dim='1,2'>"
    u"<txt id='t'>hola &#241;</txt><!-- c --><br/></grp>\r\t<script><![CDATA[a<b]]></script></pag>",
    u"<!DOCTYPE d [<!ENTITY e 'x>y'>]><d a=\"1\" b='2'><e><![CDATA[x]]>tail</e><stmt>s</stmt></d>",
    u"<xsd:schema xmlns:xsd='u'><xsd:element name='a' type='xsd:string'/></xsd:schema>",
};

constexpr char16_t kSpecial[] = u"<>/?!='\"&;#x[]-: \t\r\nCDATAscript";

// Applies one to four random edits. The generator comes in by reference, so each call continues
// its sequence and a fixed seed repeats the whole run.
std::u16string Mutate(std::u16string s, std::mt19937& rng) {
  int edits = 1 + static_cast<int>(rng() % 4);
  // The loop stops once an edit has emptied the text, because rng() % 0 would be undefined.
  for (int i = 0; i < edits && !s.empty(); ++i) {
    size_t at = rng() % s.size();
    switch (rng() % 4) {
      case 0: s.erase(at, 1 + rng() % 8); break;
      // sizeof counts bytes: half of it, less one for the closing zero, is the number of
      // characters, here 64 / 2 - 1 = 31.
      case 1: s.insert(at, 1, kSpecial[rng() % (sizeof kSpecial / 2 - 1)]); break;
      case 2: s[at] = kSpecial[rng() % (sizeof kSpecial / 2 - 1)]; break;
      default: s.resize(at); break;
    }
  }
  return s;
}

TEST(XmlMutation, ParserEndsEveryDamagedTextCleanly) {
  std::mt19937 rng(20031);
  for (int round = 0; round < 3000; ++round) {
    // Seeds repeat every third round and the decode flag every second, so six rounds cover each
    // seed both ways.
    std::u16string text = Mutate(kSeeds[round % 3], rng);
    Parsed p = ParseXml(text, round & 1);
    // The reverse is not asserted: an empty tag name records an error and the parse still returns
    // 1.
    if (!p.ok) {
      EXPECT_NE(p.doc->GetErrCode(), 0) << ToUtf8(text);
    }
    // Equality is allowed, since a tag cut short reports the end of the text.
    EXPECT_LE(p.doc->GetErrPos(), text.size());
    std::u16string written = WriteXml(*p.doc);
    Parsed again = ParseXml(written);  // whatever was written must parse without harm
    (void)again;
  }
}

TEST(XmlMutation, SnapshotReaderRefusesOrReadsEveryDamagedBlock) {
  Parsed p = ParseXml(kSeeds[0]);
  ElmnLst lst;
  for (size_t i = 0; i < p.doc->GetChildCnt(); ++i) {
    lst.AddElm(new Elmn(3, p.doc->GetChild(i), &lst));
  }
  size_t len = 0;
  const unsigned char* b = lst.WriteBin(&len);
  // Each round damages a fresh copy of this intact block, so edits do not add up over the rounds.
  const std::vector<unsigned char> good(b, b + len);
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; ++round) {
    std::vector<unsigned char> block = good;
    int edits = 1 + static_cast<int>(rng() % 3);
    for (int i = 0; i < edits; ++i) {
      size_t at = rng() % block.size();
      if (rng() % 5 == 0) block.resize(at);
      else block[at] = static_cast<unsigned char>(rng());
      if (block.empty()) break;
    }
    ElmnLst back;
    int ok = back.ReadBin(block.data(), block.size());
    // Acceptance is no failure, as an edit may happen to write the byte that was already there. A
    // refusal must leave no half-read elements behind.
    if (!ok) {
      EXPECT_EQ(back.GetChildCnt(), 0u);
    }
  }
}

}  // namespace
