// Fuzz entry: the texts that built-ins read from outside (JSON from web clients, CREATE
// TABLE statements from the server, delimited text, dates) fed hostile input.
//
// Input: UTF-8 text (malformed bytes become U+FFFD). It is read as JSON into a tree, and
// the tree written back must read again without a syntax error; then it is split, parsed as a
// statement and read as a date.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shared/zstring2.h"
#include "shared/ztext.h"
#include "support/XmlTree.h"
#include "zscr/builtins/DateFns.h"
#include "zscr/builtins/JsonMap.h"
#include "zscr/builtins/StrSplit.h"
#include "zscr/builtins/Wizard.h"
#include "zscr/builtins/XmlText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  const std::u16string text = FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  const char16_t* t = text.c_str();

  XmlPtr tree(LinkedXml().NvoElm());
  SetXmlJson(tree.get(), t);
  for (const char16_t* shape : {u"", u"{", u"[{", u"[[{"}) {
    zstring2 out;
    GetXmlJson(tree.get(), shape, &out);
    XmlPtr back(LinkedXml().NvoElm());
    // What the writers produce is always JSON: the reader may find it too deep (the
    // generic form nests two levels per element), never malformed.
    int pos = 0, err = kJsonOk;
    JsonRead(&pos, out.GetTxt(), back.get(), &err);
    if (err == kJsonSyntax) std::abort();
  }
  zstring2 html;
  HtmlWrite(0, tree.get(), &html);
  CsvText(tree.get(), u";", u"\"");

  StrSplit(t, u",", u"apos:Y", u"");
  StrSplit(t, u"", u"-1", u"apos:Y");
  ParseCreateCols(t);
  XmlPtr out(LinkedXml().NvoElm());
  ParseCreateTable(t, out.get());
  for (const char16_t* cmd : {u"add", u"addC", u"difc", u"fmt", u"YYMM", u"x"}) FnDate(cmd, t, t);
  return 0;
}
