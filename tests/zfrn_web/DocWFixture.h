// The web document page under test: definitions from name/value lists, the page written
// by WzrdDocW, checked by the framework's parser, schema and script compiler, and its
// webPage run in the engine against SrvPeer with a page request's data sets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DocWData.h"
#include "support/SrvPeer.h"
#include "support/WebEngine.h"

class EXml;

namespace webtest {

class DocW : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // A definition holder: children "r" and "r2", r2 holding the given children.
  EXml* Holder(const Kids& def);
  // WzrdDocW of the holder; its result in result, the page text returned.
  std::u16string Page(const Kids& def, const zchar* code = u"FAC");
  // "" when the page parses, validates and its script compiles; else why not.
  static std::string Check(const std::u16string& page);
  // webPage of the page run in the engine with the data field of the request.
  std::u16string Html(const std::u16string& page, const std::u16string& data = u"{}");
  // The requests of the page's batch after its session check, as their names and first
  // argument.
  std::vector<std::u16string> Batch();

  int result = -1;
  DocData data;
  SrvPeer srv;
  WebEngine web;
  std::vector<EXml*> holders_;
};

}  // namespace webtest
