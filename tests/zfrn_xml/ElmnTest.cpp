// Element copies and the binary snapshot "ver1.0".
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "XmlFixture.h"
#include "zfrn/xml/Elmn.h"

namespace {

// Checks the binary form of an element list: WriteBin turns a list into a block of bytes and
// ReadBin rebuilds a list from one. The expected bytes are laid out by hand, with Le for four-byte
// little-endian integers and AppendTxt for text, so writer and reader are held to a fixed layout
// and not just to each other. FillExample and ExampleBlock describe the same element, once as
// objects and once as bytes, and have to change together. The damage test patches that block at
// byte offsets, which move when a field before them changes length.
std::vector<unsigned char> Le(std::initializer_list<int32_t> ints) {
  std::vector<unsigned char> out;
  for (int32_t v : ints) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
  }
  return out;
}

void Append(std::vector<unsigned char>& out, const std::vector<unsigned char>& more) {
  out.insert(out.end(), more.begin(), more.end());
}

// Two bytes per character, low byte first. The end test comes after the push, so the NUL is
// written too: u"id" takes 6 bytes and an empty text takes 2.
void AppendTxt(std::vector<unsigned char>& out, const char16_t* t) {
  for (const char16_t* p = t;; ++p) {
    out.push_back(static_cast<unsigned char>(*p & 0xFF));
    out.push_back(static_cast<unsigned char>(*p >> 8));
    if (!*p) break;
  }
}

// The copy of the reference example: kind 5, "txt" with text "hi" and id="a1" whose
// integer slot 0 is 7.
void FillExample(ElmnLst& lst) {
  Elmn* e = new Elmn(5, nullptr, &lst);
  lst.AddElm(e);
  e->SetStr(kSlotName, u"txt");
  e->SetStr(kSlotText, u"hi");
  Att* id = e->InsAtt(0, new Att);
  id->SetStr(kSlotName, u"id");
  id->SetStr(kSlotText, u"a1");
  id->SetInt(kIntPos, 7);
}

// Layout: length, version text, kind, attribute count; for the attribute its name, integer slots
// as index and value up to -1, then string slots as index and text up to -2; then the element's
// own integer slots up to -3, its string slots up to -4, the child count, -5, and the closing
// 999999 and 999.
std::vector<unsigned char> ExampleBlock() {
  // The length counts itself and the whole block. The 4 bytes here, 14 of version text and 8 for
  // kind and attribute count put the attribute's name at offset 26.
  std::vector<unsigned char> b = Le({122});
  AppendTxt(b, u"ver1.0");
  Append(b, Le({5, 1}));
  AppendTxt(b, u"id");
  // Integer slot 0 holds 7 and -1 ends the integers; the last 0 is already the index of the string
  // slot whose text follows.
  Append(b, Le({0, 7, -1, 0}));
  AppendTxt(b, u"id");
  Append(b, Le({1}));
  AppendTxt(b, u"a1");
  // After -2 closes the attribute come the element's integers: slot 11 with value 6, which
  // FillExample does not set itself. The final 0 is the name slot's index.
  Append(b, Le({-2, 11, 6, -3, 0}));
  AppendTxt(b, u"txt");
  Append(b, Le({1}));
  AppendTxt(b, u"hi");
  Append(b, Le({-4, 0, -5, 999999, 999}));
  return b;
}

TEST(Snapshot, WritesTheReferenceBlockByteForByteAndReadsItBack) {
  ElmnLst lst;
  FillExample(lst);
  size_t len = 0;
  const unsigned char* block = lst.WriteBin(&len);
  std::vector<unsigned char> expected = ExampleBlock();
  ASSERT_EQ(expected.size(), 122u);
  ASSERT_EQ(len, 122u);
  EXPECT_EQ(std::vector<unsigned char>(block, block + len), expected);

  ElmnLst back;
  ASSERT_EQ(back.ReadBin(expected.data(), expected.size()), 1);
  ASSERT_EQ(back.GetChildCnt(), 1u);
  Elm* e = back.GetChild(0);
  EXPECT_EQ(Elmn::KindOf(e), 5);
  EXPECT_EQ(Picture(e), u"txt id=a1\"hi\"");
  EXPECT_EQ(e->GetAtt(0)->GetInt(kIntPos), 7);
  // A list that was read is both the parent and the document of its top elements.
  EXPECT_EQ(e->GetParent(), &back);
  EXPECT_EQ(e->GetDoc(), &back);
  size_t again = 0;
  // Writing the list again shows that reading lost nothing the block can hold.
  const unsigned char* rewritten = back.WriteBin(&again);
  EXPECT_EQ(std::vector<unsigned char>(rewritten, rewritten + again), expected);
}

TEST(Snapshot, NestedCopiesGroupsAndWideSlots) {
  Parsed p = ParseXml(u"<g a='1'><x b='2'><y/></x>t</g>");
  Elm* g = p.doc->GetChild(0);
  g->SetInt(20, int64_t{1} << 32);  // low 32 bits are 0: not stored
  g->SetInt(21, -3);
  ElmnLst lst;
  lst.AddElm(new Elmn(7, g, &lst));
  lst.AddElm(new Elmn(kElmnKindGroup, g, &lst));
  lst.AddElm(new Elmn(kElmnKindClose, nullptr, &lst));
  EXPECT_EQ(lst.GetChild(0)->GetChildCnt(), 2u);
  EXPECT_EQ(lst.GetChild(1)->GetChildCnt(), 0u) << "groups are copied without children";
  EXPECT_EQ(Elmn::KindOf(lst.GetChild(0)->GetChild(0)), -1) << "children keep their own kind";

  size_t len = 0;
  const unsigned char* block = lst.WriteBin(&len);
  std::vector<unsigned char> copy(block, block + len);
  ElmnLst back;
  ASSERT_EQ(back.ReadBin(copy.data(), copy.size()), 1);
  ASSERT_EQ(back.GetChildCnt(), 3u);
  EXPECT_EQ(Picture(back.GetChild(0)), Picture(lst.GetChild(0)));
  // Comparing the two pictures would miss a fault common to both lists, so the text is fixed here
  // as well: attributes as name=value, children in brackets, text in quotes.
  EXPECT_EQ(Picture(back.GetChild(0)), u"g a=1[x b=2[y],\"t\"]");
  EXPECT_EQ(back.GetChild(0)->GetInt(20), 0);
  EXPECT_EQ(back.GetChild(0)->GetInt(21), -3);
  EXPECT_EQ(Elmn::KindOf(back.GetChild(1)), 0);
  EXPECT_EQ(Elmn::KindOf(back.GetChild(2)), kElmnKindClose);
}

TEST(Snapshot, ReadBinReplacesSameNamedAttributes) {
  // The length is a placeholder until the block is complete; the memcpy below puts the real size
  // over it.
  std::vector<unsigned char> b = Le({0});
  AppendTxt(b, u"ver1.0");
  Append(b, Le({1, 2}));
  AppendTxt(b, u"k");
  Append(b, Le({-1, 0}));
  AppendTxt(b, u"k");
  Append(b, Le({1}));
  AppendTxt(b, u"first");
  Append(b, Le({-2}));
  AppendTxt(b, u"k");
  Append(b, Le({-7, 99, -1, 0}));  // a negative index is skipped with its value
  AppendTxt(b, u"k");
  Append(b, Le({1}));
  AppendTxt(b, u"second");
  Append(b, Le({-2, -3, -4, 0, -5, 999999, 999}));
  uint32_t n = static_cast<uint32_t>(b.size());
  std::memcpy(b.data(), &n, 4);
  ElmnLst lst;
  ASSERT_EQ(lst.ReadBin(b.data(), b.size()), 1);
  Elm* e = lst.GetChild(0);
  ASSERT_EQ(e->GetAttCnt(), 1u);
  EXPECT_EQ(U16(e->GetAtt(0)->GetStr(kSlotText)), u"second");
}

TEST(Snapshot, DamagedBlocksAreRefusedWithoutReadingPastThem) {
  std::vector<unsigned char> good = ExampleBlock();
  // Returns a copy with one integer replaced. The offsets used below are 0 length, 22 attribute
  // count, 68 slot index, 106 child count, 110 children marker, 114 separator and 118 end marker.
  auto withInt = [&](size_t offset, int32_t v) {
    std::vector<unsigned char> b = good;
    std::memcpy(b.data() + offset, &v, 4);
    return b;
  };
  struct Case {
    std::vector<unsigned char> block;
    size_t size;
    const char* note;
  } cases[] = {
      {good, 121, "real size below the length field"},
      {withInt(0, 200), good.size(), "length field beyond the block"},
      {withInt(0, 3), good.size(), "length field too small"},
      {withInt(0, 60), good.size(), "length field cuts a record"},
      {good, 3, "no room for the length"},
      {withInt(22, 1 << 30), good.size(), "attribute count beyond the block"},
      {withInt(22, -1), good.size(), "negative attribute count"},
      {withInt(68, 5000), good.size(), "slot index beyond any slot"},
      {withInt(106, 1), good.size(), "child count without children"},
      {withInt(110, -6), good.size(), "wrong children marker"},
      {withInt(114, 7), good.size(), "wrong separator"},
      {withInt(118, 998), good.size(), "no end marker"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Exactly the bytes the reader may see, so that an over-read shows under the sanitizer.
    std::vector<unsigned char> exact(c.block.begin(), c.block.begin() + std::min(c.size, c.block.size()));
    ElmnLst lst;
    // The list starts filled, so the zero count below proves that a refused read also drops the
    // earlier content.
    FillExample(lst);
    EXPECT_EQ(lst.ReadBin(exact.data(), exact.size()), 0);
    EXPECT_EQ(lst.GetChildCnt(), 0u);
  }
  std::vector<unsigned char> other = good;
  other[4 + 2 * 5] = '1';  // "ver1.1"
  ElmnLst lst;
  EXPECT_EQ(lst.ReadBin(other.data(), other.size()), 0) << "another version";
  // The attribute's name starts at 26 and needs 6 bytes. Cutting at 30 keeps both letters and
  // loses the NUL, while the length field agrees with the cut.
  std::vector<unsigned char> unterminated(good.begin(), good.begin() + 30);
  uint32_t n = 30;
  std::memcpy(unterminated.data(), &n, 4);
  EXPECT_EQ(lst.ReadBin(unterminated.data(), unterminated.size()), 0) << "text without NUL";
  EXPECT_EQ(lst.ReadBin(nullptr, 100), 0);
}

TEST(Snapshot, ExtraBytesAfterTheBlockAreIgnored) {
  std::vector<unsigned char> b = ExampleBlock();
  b.resize(b.size() + 50, 0xEE);  // a clipboard may hand over more than the block
  ElmnLst lst;
  // The size passed is 172 but the length field says 122, so the field decides where the block
  // ends.
  EXPECT_EQ(lst.ReadBin(b.data(), b.size()), 1);
  EXPECT_EQ(lst.GetChildCnt(), 1u);
}

}  // namespace
