// The web table page under test: table definitions from a short column table, the page
// written by WzrdTableW, and its functions run in the engine against SrvPeer, which answers
// the portal's session check and, when a test gives one, runs the statements on MariaDB.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DocWFixture.h"
#include "support/SqlPeer.h"

class EXml;

namespace webtest {

struct TblColIn {
  std::u16string col;
  int type = 0, pk = 0;
  std::u16string dscr, dscr2, nc, tbl;
};

struct TblIn {
  std::u16string tbl = u"item", dscr = u"Items & <parts>";
  std::vector<TblColIn> cols;
  std::vector<std::vector<std::u16string>> index;  // entries of column names
  bool hasIndex = true;
};

// item: code (text, key 1, help), line (number, key 2), name (index column, help with
// quotes), grp (refers to itemGroup), qty (number), price (floating), since (date).
TblIn ItemTable();

class TableW : public DocW {
protected:
  void SetUp() override;
  void TearDown() override;

  // The holder of the wizard's arguments: "r", then the definition.
  EXml* Args(const TblIn& t);
  // WzrdTableW's result (its value) and return in result.
  std::u16string Gen(const TblIn& t);
  // Server of the loaded page with mode and the data; its answer.
  std::u16string Post(const std::u16string& mode, const std::u16string& json);
  // The statements the last Post sent (after the session check).
  std::vector<std::u16string> Stmts();

  bool valid = true;                   // the session check's answer
  SqlPeer* sql = nullptr;              // runs the statements when set
  PeerTree zdata;                      // webPage's z_data row when no sql
  std::vector<std::vector<PeerTree>> batches;
  std::vector<PeerTree> sessions;      // the session checks' requests
  std::vector<PeerTree> templates;     // the site template's requests
  XmlTbl* savedXml_ = nullptr;
};

}  // namespace webtest
