// The table definition as the table wizards read it: the table fields, the named columns
// with their key positions, and the key in key order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ZDefs.h"

class EXml;

struct TblCol {
  std::u16string col, label, nc, nd, def, dscr, dscr2, id, z7, tbl;
  int type = 0;
  int pk = 0;
  int z7Val = 0;
  // The lookup page of a column with a lookup table: "zd_" + tbl, or tbl when it already
  // begins with "zd_" and is longer than three characters.
  std::u16string LookupPage() const;
};

struct TblDef {
  std::u16string tbl, dscr, date, z7, sysTable, changeLog;
  int per = 0;
  int unique = 0;
  bool sys = false;          // sysTable is exactly "Y"
  EXml* index = nullptr;     // may be null
  EXml* data = nullptr;      // may be null
  size_t colCount = 0;       // children of cols, named or not
  std::vector<TblCol> cols;  // the named columns, in column order
  std::vector<size_t> key;   // positions in cols, in key order
  bool lastIsNamed = false;  // the last child of cols is a named column

  // Reads the definition; false (a refusal) for a missing or empty cols, an empty tbl, a
  // name that fails the name check, a type-1 or type-2 default or a size that is not a
  // number, or no key column.
  bool Read(EXml* def);
  // "tbl" or, on a period table, the script expression of tbl + "_" + the period.
  std::u16string ColList() const;  // the named columns joined by ","
  std::u16string KeyText() const;  // the key columns joined by ","
};

// At generation time: the whole text (blanks around it trimmed) is a decimal number: an
// optional sign, digits with at most one point (at least one digit), an optional exponent.
// Only such a text is written bare into SQL; the trimmed text in *out when given.
bool TblIsNumber(std::u16string_view text, std::u16string* out = nullptr);
// The decimal text of a number.
std::u16string TblDec(long long v);

// The table maintenance page (definition read and accepted) into out.
void WriteTablePage(const TblDef& d, std::u16string& out, int labelCells);
// The script block of the table page.
void WriteTableScript(const TblDef& d, std::u16string& out);
