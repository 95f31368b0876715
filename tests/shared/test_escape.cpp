// The entity table and the XML, backslash and JSON notations.
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "shared/Escape.h"
#include "shared/zstring2.h"
#include "support/TempDir.h"
#include "support/TestText.h"

namespace {

// Checks the XML, backslash and JSON notations against literal texts, random round trips and an
// outside parser. The helpers turn functions that write to buffers, work in place or feed a
// callback into plain string functions, so an escape and its reverse can be chained. Each helper
// works on its own copy or buffer, and the tests share no changing state.
std::u16string Xml(const std::u16string& t, int startCap = -1) {
  const int len = static_cast<int>(t.size());
  int cap = startCap >= 0 ? startCap : 2 * len + 100;
  zchar* buf = new zchar[static_cast<size_t>(cap) + len + 1];
  // Buffer and capacity go by address because EscXml may replace the array with a larger one. It
  // must therefore come from new[], and buf is read and deleted only after the call.
  EscXml(t.c_str(), &buf, &cap);
  std::u16string out = buf;
  delete[] buf;
  return out;
}

std::u16string Unxml(std::u16string t) {
  // Decodes inside the by-value copy; going through c_str() then drops what remains after the new
  // terminator.
  UnescXml(t.data());
  return t.c_str();
}

std::u16string Esc(const std::u16string& t) {
  // GetEscLen leaves out the terminator, hence the extra unit.
  std::u16string out(static_cast<size_t>(GetEscLen(t.c_str())) + 1, u'\0');
  EscTxt(t.c_str(), out.data(), static_cast<int>(out.size()));
  return out.c_str();
}

std::u16string Unesc(std::u16string t) {
  UnescTxt(t.data());
  return t.c_str();
}

std::u16string Json(const std::u16string& t) {
  std::u16string out;
  EscJson(t.c_str(), [&](zchar c) { out += c; });
  return out;
}

std::u16string Unjson(std::u16string t) {
  // Uses the returned length rather than the terminator to find the end of the decoded text.
  size_t n = UnescJson(t.data());
  return t.substr(0, n);
}

}  // namespace

TEST(EntityTable, FiveNamedThenLatin1InOrder) {
  const SpaceSecMat& t = EntityTable();
  ASSERT_EQ(t.count, 42);
  EXPECT_EQ(U16(t.items[0].txt), u"&amp;");
  EXPECT_EQ(U16(t.items[4].txt), u"&apos;");
  EXPECT_EQ(t.items[5].chr, 241);
  EXPECT_EQ(t.items[41].chr, 252);
  for (int i = 0; i < t.count; ++i) {
    EXPECT_EQ(static_cast<size_t>(t.items[i].len), TxtLen(t.items[i].txt));
    if (i >= 5) {
      // For instance, 241 must be spelled "&#241;" with a stored length of 6.
      EXPECT_EQ(U16(t.items[i].txt), u"&#" + FromUtf8(std::to_string(t.items[i].chr)) + u";");
    }
  }
}

TEST(EscXml, ReplacesOnlyTheFiveCharacters) {
  EXPECT_EQ(Xml(u"a<b & \"c\""), u"a&lt;b &amp; &quot;c&quot;");
  // Code 241 is in the entity table, but escaping leaves it as it is.
  EXPECT_EQ(Xml(u"\xF1'>"), u"\xF1&apos;&gt;");
  EXPECT_EQ(Xml(u""), u"");
}

TEST(EscXml, GrowsTheBufferWithoutLosingCharacters) {
  // The result needs 1200 units, while the default capacity is 2 * 200 + 100 = 500, so even the
  // first call has to grow.
  std::u16string quotes(200, u'"'), want;
  for (int i = 0; i < 200; ++i) want += u"&quot;";
  EXPECT_EQ(Xml(quotes), want);
  EXPECT_EQ(Xml(quotes, 0), want);  // the smallest start, many growths
}

TEST(UnescXml, DecodesNamedEntitiesOnce) {
  // One pass only: the "&lt;" that comes out of "&amp;lt;" is not decoded again. Numeric entities
  // and a name without its semicolon stay as text.
  struct Row { const char16_t* in; const char16_t* out; } rows[] = {
      {u"&apos;&quot;", u"'\""},
      {u"&amp;lt;", u"&lt;"},
      {u"&#241; & x", u"&#241; & x"},
      {u"&amp", u"&amp"},
      {u"a&gt;b&lt;", u"a>b<"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(ToUtf8(r.in));
    EXPECT_EQ(Unxml(r.in), r.out);
  }
}

TEST(FindEntity, DocumentTextLookupUsesTheWholeTable) {
  // The entity only has to start the text; "rest" is ignored. Unlike UnescXml, this lookup also
  // knows the numeric entries.
  const SpaceSecObj* e = FindEntity(u"&#241;rest");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->chr, 241);
  ASSERT_NE(FindEntity(u"&amp;"), nullptr);
  EXPECT_EQ(FindEntity(u"&amp;")->chr, u'&');
  EXPECT_EQ(FindEntity(u"&#999;"), nullptr);
  EXPECT_EQ(FindEntity(u"x"), nullptr);
}

TEST(Backslash, EscapeUnescapeAndLength) {
  EXPECT_EQ(Esc(u"a\"b"), u"a\\\"b");
  // The backslash goes before the line break itself, which is not turned into a letter.
  EXPECT_EQ(Esc(u"\r\n"), u"\\\r\\\n");
  EXPECT_EQ(GetEscLen(u"a\"b"), 4);
  EXPECT_EQ(GetEscLen(nullptr), 0);
  EXPECT_EQ(Unesc(u"a\\\"b"), u"a\"b");
  EXPECT_EQ(Unesc(u"\\x"), u"\\x");
  EXPECT_EQ(Unesc(u"a\\"), u"a\\");
  // Pairs are read from the left: two backslashes give one, then backslash and apostrophe give the
  // apostrophe.
  EXPECT_EQ(Unesc(u"\\\\\\'"), u"\\'");
}

TEST(Backslash, EscapeNeverWritesPastTheDestination) {
  zchar dst[5];
  // The filler makes a write to dst[4], just past the stated room, visible.
  for (zchar& c : dst) c = u'#';
  EscTxt(u"\"\"\"\"", dst, 4);  // room for one pair and the terminator
  EXPECT_EQ(U16(dst), u"\\\"");
  EXPECT_EQ(dst[4], u'#');
}

TEST(Json, EscapeAndUnescape) {
  EXPECT_EQ(Json(u"a/b\"c"), u"a\\/b\\\"c");
  EXPECT_EQ(Json(u"\t\x01"), u"\\t\\u0001");
  // An unknown escape and a backslash at the end are kept as they stand.
  EXPECT_EQ(Unjson(u"\\u00e9\\b\\f\\q\\"), u"\xE9\b\f\\q\\");
  EXPECT_EQ(Unjson(u"\\u12"), u"\\u12");
  EXPECT_EQ(Unjson(u"\\ud800x"), u"\xD800x");  // a lone surrogate passes as a code unit
}

TEST(Escapes, RandomTextsRoundTrip) {
  // A fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  const std::u16string alphabet = u"ab\\\"'\r\n\t/&<>;#\xF1\x01 ";
  for (int n = 0; n < 300; ++n) {
    std::u16string t;
    for (int i = static_cast<int>(rng() % 30); i > 0; --i) t += alphabet[rng() % alphabet.size()];
    SCOPED_TRACE(ToUtf8(t));
    EXPECT_EQ(Unxml(Xml(t)), t);
    EXPECT_EQ(Unesc(Esc(t)), t);
    EXPECT_EQ(Unjson(Json(t)), t);
  }
}

// A standard JSON parser reads every escaped code unit 0-0x9F back to itself.
TEST(Json, OutputIsValidForAStandardParser) {
  std::u16string all;
  // Starts at 1 because a zero unit would end the text passed to AddEscJson.
  for (int c = 1; c <= 0x9F; ++c) all += static_cast<zchar>(c);
  zstring2 s;
  s.AddChr(u'"');
  s.AddEscJson(all.c_str());
  s.AddChr(u'"');
  TempDir dir;
  const std::string in = dir.Sys("in.json"), out = dir.Sys("out.txt");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // python3 opens it.
  std::ofstream(in, std::ios::binary) << ToUtf8(s.GetTxt());
  // newline='' stops Python from changing the line breaks it writes, which would spoil the
  // comparison.
  const std::string cmd = "python3 -c \"import json,sys; v=json.load(open(sys.argv[1],encoding='utf-8'));"
                          " open(sys.argv[2],'w',encoding='utf-8',newline='').write(v)\" " + in + " " + out;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "python3 refused the JSON";
  std::ifstream f(out, std::ios::binary);
  std::string back((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(FromUtf8(back), all);
  std::remove(in.c_str());
  std::remove(out.c_str());
}
