// Document wizard tests: definitions from short XML texts, the wizard run on a recording
// window, and the generated page read back as a parsed tree and checked by the schema.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shared/ztext.h"
#include "support/FrnRestore.h"
#include "support/RecordingVnt2.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"
#include "zfrn/wizards/Wizards.h"
#include "zfrn/xml/XmlDct.h"

class DocTest : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = Frn();
    Frn().xml = &LinkedXml();
  }
  void TearDown() override { RestoreFrn(saved_); }

  // A definition element from the text of its children.
  EXml* Def(const std::u16string& children) {
    XmlPtr holder(LinkedXml().NvoElm());
    ParseTxtExml((u"<def>" + children + u"</def>").c_str(), holder.get());
    EXPECT_EQ(holder->GetChildCount(nullptr), 1u) << "bad test definition";
    defs_.push_back(std::move(holder));
    return defs_.back()->GetChildAt(0);
  }
  // Runs the wizard on the definition (as the command's explicit one); the page text.
  std::u16string Gen(EXml* def) {
    XmlPtr out(LinkedXml().NvoElm());
    result = WzrdDoc(&wnd, out.get(), nullptr, def);
    fmt.clear();
    if (EXml* f = out->GetChild(u"Fmt", 0, 0, 0)) fmt = f->GetVal();
    return out->GetVal();
  }
  std::u16string Gen(const std::u16string& children) { return Gen(Def(children)); }

  // Parses and validates a page: the empty text when both pass, else why not.
  static std::string Check(const std::u16string& text) {
    XmlDct doc;
    if (!doc.Parse(text.c_str(), 1))
      return "parse error " + std::to_string(doc.GetErrCode()) + " at " + Around(text, doc.GetErrPos());
    if (!XmlDct::Validate(&doc))
      return "schema error " + std::to_string(doc.GetErrCode()) + " at " + Around(text, doc.GetErrPos());
    return "";
  }
  static std::string Around(const std::u16string& t, size_t pos) {
    const size_t from = pos > 80 ? pos - 80 : 0;
    return std::to_string(pos) + ": ..." + ToUtf8(t.substr(from, pos - from)) + " <<HERE>> " +
           ToUtf8(t.substr(pos, 80));
  }

  // The page as a tree: the root pag.
  EXml* Tree(const std::u16string& text) {
    XmlPtr holder(LinkedXml().NvoElm());
    ParseTxtExml(text.c_str(), holder.get());
    defs_.push_back(std::move(holder));
    EXml* h = defs_.back().get();
    for (size_t i = 0; i < h->GetChildCount(nullptr); ++i)
      if (std::u16string(h->GetChildAt(i)->GetName()) == u"pag") return h->GetChildAt(i);
    return nullptr;
  }
  // The first element (depth first) whose attribute `att` is `val`, or null.
  static EXml* Find(EXml* e, const std::u16string& val, const zchar* att = u"id") {
    if (!e) return nullptr;
    for (size_t i = 0; i < e->GetChildCount(nullptr); ++i) {
      EXml* k = e->GetChildAt(i);
      const zchar* v = k->GetAttValOrNull(att);
      if (v && val == v) return k;
      if (EXml* deep = Find(k, val, att)) return deep;
    }
    return nullptr;
  }
  // Every element in document order for which the test holds.
  static void Each(EXml* e, const std::function<void(EXml*)>& fn) {
    for (size_t i = 0; e && i < e->GetChildCount(nullptr); ++i) {
      fn(e->GetChildAt(i));
      Each(e->GetChildAt(i), fn);
    }
  }
  // "name=value" of every attribute in order, joined by " ".
  static std::u16string Atts(EXml* e) {
    std::u16string s;
    for (size_t i = 0; e && i < e->GetAttCount(); ++i) {
      if (i) s += u" ";
      s += std::u16string(e->GetAttName(i)) + u"=" + e->GetAttValAt(i);
    }
    return s;
  }
  // The ids of every element with an id, in document order.
  static std::vector<std::u16string> Ids(EXml* root) {
    std::vector<std::u16string> ids;
    Each(root, [&](EXml* k) {
      if (const zchar* v = k->GetAttValOrNull(u"id")) ids.push_back(v);
    });
    return ids;
  }

  RecordingVnt2 wnd;
  int result = -1;
  std::u16string fmt;

private:
  FrnCtx saved_;
  std::vector<XmlPtr> defs_;
};
