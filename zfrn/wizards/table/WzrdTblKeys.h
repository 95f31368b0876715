// WzrdTblKeys: the first key column and the first index column of the table behind a field
// of a generated web page, read from the table's stored page beside the calling page.
#pragma once

#include "ZDefs.h"

class EXml;
class Zdbs;

// Loads "zd_" + tbl + ".zpl" from the folder part of path (up to and including its last
// "\" or "/"; none without a separator) through cnc, reads it back as a table definition
// and appends to result the entry r<n> (n: result's child count before the call) with the
// attributes col, llave1 (the first pk-1 column), llave2 (the first index column), bot,
// tbl, tblPg and pk; llave1 and llave2 go on colElm too when it is given. Nothing is
// written, and nothing read, for a table name that fails the name check or without a
// session; nothing is written for a page that cannot be read or whose definition lacks
// cols or index.
void WzrdTblKeys(const zchar* col, const zchar* bot, const zchar* tbl, const zchar* tblPg, int pk, EXml* result,
                 Zdbs* cnc, const zchar* path, EXml* colElm);
