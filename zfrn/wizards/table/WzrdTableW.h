// WzrdTableW: the web maintenance page of one table, a page file whose script serves the
// page through the web engine and answers its record, update, delete and search requests.
#pragma once

#include "ZDefs.h"

class EXml;
class Zdbs;

// Writes the page of the table definition at args' child 1 and sets it as result's value:
// 1. 0, result untouched, when there is no child 1, no index, no named column, an empty
// or bad table name, a bad column name or size, or no column at key position 1. The
// session and the location are not read: the page is written from the definition alone.
int WzrdTableW(EXml* result, EXml* args, Zdbs* cnc, const zchar* path);
