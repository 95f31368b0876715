// The JSON mapping: generic and compact writers checked by Python's parser, and the reader.
#include <sstream>

#include <gtest/gtest.h>

#include "BiXml.h"
#include "Outside.h"
#include "shared/Escape.h"
#include "shared/zstring2.h"
#include "zscr/builtins/JsonMap.h"

namespace {

// Drives the JSON writer and reader over small trees that each test builds for itself. Json runs
// GetXmlJson with a shape text, and the result is compared literally, or after Python's parser has
// read it through RunCheck, or both. Expect writes the listing that the parser run must reproduce.
// The reader tests start from an empty or partly filled element, call SetXmlJson or JsonRead, and
// compare the tree or the error and offset, so what remains after a failed read is fixed as well.
std::u16string Json(EXml* e, const zchar* shape) {
  zstring2 out;
  GetXmlJson(e, shape, &out);
  return out.GetTxt();
}

// The tree as check.py's jsontree lines, from the tree's own unescaped texts.
void Expect(EXml* e, int depth, std::string& out) {
  // UnescTxt works in place on the copy. The result is cut again at the first terminator, because
  // the string keeps its old length and any leftover tail would otherwise show up in the hex.
  auto plain = [](const zchar* t) {
    std::u16string s = t;
    UnescTxt(s.data());
    return std::u16string(s.c_str());
  };
  std::string line = std::to_string(depth) + " " + Hex(plain(e->GetName())) + " " + Hex(plain(e->GetVal()));
  const size_t n = e->GetChildCount(nullptr);
  bool rows = n > 0;
  // A node is a row list when every child name has at least two units, starts with the first
  // child's first letter and goes on with digits alone: r0, r1, r12 give 1, while r0, c1 give 0. A
  // node without children also gives 0.
  for (size_t i = 0; i < n && rows; ++i) {
    const std::u16string name = e->GetChildName(i);
    rows = name.size() >= 2 && name[0] == std::u16string(e->GetChildName(0))[0] &&
           name.find_first_not_of(u"0123456789", 1) == std::u16string::npos;
  }
  line += rows ? " 1" : " 0";
  for (size_t i = 0; i < e->GetAttCount(); ++i)
    line += " " + Hex(plain(e->GetAttName(i))) + "=" + Hex(plain(e->GetAttValAt(i)));
  out += line + "\n";
  // Children follow their parent's line depth first, so the comparison depends on order as well as
  // content.
  for (size_t i = 0; i < n; ++i) Expect(e->GetChildAt(i), depth + 1, out);
}

}  // namespace

TEST(JsonMap, GenericFormExample) {
  Elm x = Parse(u"<r0>a</r0><r1>b</r1>");
  x->SetVal(u"1");
  x->SetAttVal(u"id", u"7");
  // The leaves show that empty parts are left out: r0 has no attributes and no children, so only
  // "n" and "v" are written for it.
  EXPECT_EQ(ToUtf8(Json(x.get(), u"")),
            "{\"n\":\"x\",\"v\":\"1\",\"a\":[{\"n\":\"id\",\"v\":\"7\"}],\"arr\":\"1\","
            "\"c\":[{\"n\":\"r0\",\"v\":\"a\"},{\"n\":\"r1\",\"v\":\"b\"}]}");
}

TEST(JsonMap, RowListMarker) {
  struct Row { const char16_t* kids; bool arr; const char* note; } rows[] = {
      {u"<r0/><r1/><r12/>", true, "rows"},
      {u"<c0/><c1/>", true, "cells"},
      {u"<r0/><c1/>", false, "different first characters"},
      {u"<r/><r1/>", false, "a name without digits"},
      {u"<r0/><rx/>", false, "a letter after the first"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    Elm x = Parse(r.kids);
    // Searching the whole text is enough here, because the children are empty leaves and cannot
    // carry a marker of their own.
    EXPECT_EQ(ToUtf8(Json(x.get(), u"")).find("\"arr\":\"1\"") != std::string::npos, r.arr);
  }
}

// Python's parser reads every generic text back to the tree's names, values and attributes.
TEST(JsonMap, GenericFormParsesWithAStandardParser) {
  Elm x = Parse(u"<r0 q='say \"hi\"'>tab\there</r0><r1>a/b\\c</r1><grp><k>\u00F1 \u20AC \U0001F600</k><e/></grp>");
  x->SetName(u"");  // an element without a name writes an empty "n"
  // The control character is set on the element directly, since XML 1.0 text may not contain
  // U+0001.
  x->GetChild(u"r1", 0, 0, 0)->SetVal(u"line\none \x01 ctrl");
  x->SetAttVal(u"empty", u"");
  // The stored value holds a backslash before each quote. Expect unescapes it, so the parsed JSON
  // must give back the bare quotes.
  x->GetChild(u"grp", 0, 0, 0)->SetAttVal(u"esc", u"with \\\"backslash form\\\"");
  const std::u16string json = Json(x.get(), u"");
  int status = 0;
  const std::string got = RunCheck("jsontree", ToUtf8(json), &status);
  ASSERT_EQ(status, 0) << ToUtf8(json);
  std::string want;
  Expect(x.get(), 0, want);
  EXPECT_EQ(got, want);
}

TEST(JsonMap, GetXmlJsonLeavesTheCallersTreeAsItWas) {
  Elm x = Parse(u"<a>q</a>");
  x->GetChild(u"a", 0, 0, 0)->SetVal(u"say \\\"x\\\"");
  const std::string before = Tree(x.get());
  // The stored value has one backslash before each quote and so has the JSON. Escaping the stored
  // text as it stands would give three.
  EXPECT_EQ(ToUtf8(Json(x.get(), u"")), "{\"n\":\"x\",\"c\":[{\"n\":\"a\",\"v\":\"say \\\"x\\\"\"}]}");
  EXPECT_EQ(Tree(x.get()), before);
}

TEST(JsonMap, CompactForms) {
  // Each character of the shape serves one level of the tree: "[{" is an array whose items are
  // objects. A null text means that only the parsed form is compared, so the writer's exact blanks
  // are fixed just in the other rows.
  struct Row { const char16_t* xml; const zchar* shape; const char* text; const char* parsed; const char* note; } rows[] = {
      {u"<r0>a</r0><r1>b</r1>", u"[", " [ \"a\" , \"b\" ] ", "[\"a\",\"b\"]", "array of values"},
      {u"<a>1</a><b>t</b>", u"{", " {  \"a\" : \"1\" ,  \"b\" : \"t\" } ", "{\"a\":\"1\",\"b\":\"t\"}", "object"},
      {u"<r0><id>1</id></r0><r1><id>2</id></r1>", u"[{", nullptr, "[{\"id\":\"1\"},{\"id\":\"2\"}]", "rows of objects"},
      {u"<a><b>v</b></a>", u"{", nullptr, "{\"a\":\"\"}", "the shape runs out: the value as a string"},
      {u"", u"{", " {  } ", "{}", "no children"},
      {u"<k>\"q\"</k>", u"{", nullptr, "{\"k\":\"\\\"q\\\"\"}", "escaped"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    Elm x = Parse(r.xml);
    const std::u16string json = Json(x.get(), r.shape);
    if (r.text) {
      EXPECT_EQ(ToUtf8(json), r.text);
    }
    int status = 0;
    const std::string back = RunCheck("json", ToUtf8(json), &status);
    EXPECT_EQ(status, 0) << ToUtf8(json);
    EXPECT_EQ(back, std::string(r.parsed) + "\n");
  }
}

TEST(JsonMap, DatasetShapeWritesNothing) {
  Elm x = Parse(u"<a>1</a>");
  EXPECT_EQ(Json(x.get(), u"dataset"), u"");
}

TEST(JsonMap, ReadingObjectsArraysAndScalars) {
  // Array items become children named by position, so [[1],[]] gives r0 holding r0=1, then an
  // empty r1. Bare words such as true and null are kept as text.
  struct Row { const zchar* json; int ok; const char* tree; const char* note; } rows[] = {
      {u"{\"a\":1,\"b\":{\"c\":\"t\"},\"d\":[1,2]}", 1, "x{a=1 b{c=t} d{r0=1 r1=2}}", "nested"},
      {u" { \"a\" : true , \"n\" : null } ", 1, "x{a=true n=null}", "white space, bare words"},
      {u"{\"a\":1,\"a\":2}", 1, "x{a=2}", "a repeated key merges into one child"},
      {u"{\"s\":\"x\\ny\\u00f1\\\"\"}", 1, "x{s=x\ny\u00F1\"}", "escapes decoded"},
      {u"{\"k\\\"ey\":1}", 1, "x{k\"ey=1}", "escaped quote in a key"},
      {u"[[1],[]]", 1, "x{r0{r0=1} r1}", "arrays of arrays"},
      {u"{\"a\":1", 0, "x{a=1}", "object not closed: what was read stays"},
      {u"{\"a\" 1}", 0, "x", "missing colon: no child made"},
      {u"{a:1}", 0, "x", "key without quotes"},
      {u"{\"a\":\"open", 0, "x{a}", "string not closed"},
      {u"[1 2]", 0, "x{r0=1}", "missing comma"},
      {u"[1,", 0, "x{r0=1}", "array not closed"},
      {u"\"plain\"", 1, "x=plain", "a scalar at the top"},
      // The empty key once crashed the reader: no name lookup finds it.
      {u"{\"\":1,\"\":2,\"b\":{\"\":[]}}", 1, "x{=2 b{}}", "the empty key"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    Elm x = NewElm(u"x");
    EXPECT_EQ(SetXmlJson(x.get(), r.json), r.ok);
    // The tree is compared for failing rows too, because a failed read does not undo the children
    // made before the error.
    EXPECT_EQ(Tree(x.get()), r.tree);
  }
}

TEST(JsonMap, ReadingMergesIntoExistingChildren) {
  Elm x = Parse(u"<a>old</a><keep/>");
  EXPECT_EQ(SetXmlJson(x.get(), u"{\"a\":\"new\",\"b\":1}"), 1);
  // The child a is found by name and keeps its place with a new value, keep is untouched, and b
  // goes to the end.
  EXPECT_EQ(Tree(x.get()), "x{a=new keep b=1}");
}

TEST(JsonMap, ReadingRefusesNestingBeyondTheLimit) {
  // The first two depths sit on either side of the limit. The last is deep enough that a reader
  // recursing without a limit could exhaust the stack.
  for (int depth : {kJsonMaxDepth, kJsonMaxDepth + 1, 100000}) {
    SCOPED_TRACE(depth);
    std::u16string deep(static_cast<size_t>(depth), u'[');
    deep += std::u16string(static_cast<size_t>(depth), u']');
    Elm x = NewElm(u"x");
    // err starts at -1 so that success must be written by JsonRead and cannot be left over from
    // the caller.
    int pos = 0, err = -1;
    JsonRead(&pos, deep.c_str(), x.get(), &err);
    EXPECT_EQ(err, depth <= kJsonMaxDepth ? kJsonOk : kJsonTooDeep);
    if (err) {
      // Offsets count from 0, so the brackets at 0 to kJsonMaxDepth - 1 are accepted and the next
      // one stands at kJsonMaxDepth.
      EXPECT_EQ(pos, kJsonMaxDepth) << "stops at the bracket that is too deep";
    }
  }
}

TEST(JsonMap, ReadStopsAtTheOffsetOfTheError) {
  Elm x = NewElm(u"x");
  int pos = 0, err = 0;
  JsonRead(&pos, u"{\"a\":1 x}", x.get(), &err);
  EXPECT_EQ(err, kJsonSyntax);
  // The 1 is at offset 5 and the blank at 6; the blank is skipped before the error is found, which
  // leaves 7.
  EXPECT_EQ(pos, 7) << "at the x, where a separator was expected";
}
