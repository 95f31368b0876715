// The readers of a stored table page's statements (they rebuild a table definition).
#pragma once

#include <string>

class EXml;

// Adds the columns of a CREATE TABLE statement to def's child cols (made when missing):
// per column col, type, nc, nd and def, and pk from the key constraint. Quoted defaults
// come back unescaped.
void ParseCreateTable(std::u16string& stmt, EXml* def);
// Adds one row of an INSERT INTO statement to def's child data (made when missing), its
// values unescaped.
void ParseInsert(std::u16string& stmt, EXml* def);
