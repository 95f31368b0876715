// The wizard built-in: a view definition turned into a table definition, and the reader of
// the CREATE TABLE statement behind it.
#pragma once

#include <string>
#include <vector>

#include "ZDefs.h"

class EXml;

// Column type codes of the table definition.
enum ColType : int { kColChar = 0, kColNumeric = 1, kColFloat = 2, kColDate = 3, kColKeyChar = 4 };

// One column of a CREATE TABLE statement.
struct CreateCol {
  std::u16string name;
  int type = kColChar;
  bool hasNc = false;   // a length was written in parentheses
  int nc = 0;
  bool hasNd = false;   // decimals after the length
  int nd = 0;
  bool hasDef = false;  // a DEFAULT value
  std::u16string def;
  int pk = 0;           // position in the primary key, 1 for the first; 0 none
};

// The columns of one CREATE TABLE statement, in statement order.
std::vector<CreateCol> ParseCreateCols(const zchar* stmt);
// Adds (or reuses) the "cols" child of out and gives it one child per column, named by the
// column, holding "col", "type", "nc", "nd", "def" and "pk" as far as the column has them.
void ParseCreateTable(const zchar* stmt, EXml* out);
// "viewImport": fills out (an empty element) with the table definition of the view
// definition def; group names the column group unless the definition has a title.
void ViewImport(EXml* def, const zchar* group, EXml* out);
