// WzrdWebDocScr: the client script block of a generated web record page (the web table page
// and the web catalogue page): the controller Doc, the page's event functions, Server and
// the helpers, with the message-box, library and frame blocks inserted.
#pragma once

#include <string>

#include "ZDefs.h"

class EXml;

// Appends the block as addXml lines, from "  <script>" to "  </script>", right after the
// line that opens the body. fields: one child per input field in screen order, the value
// its id, attributes tbl2 (the table its search button searches) and tblPg (the table whose
// page its frame button opens); keys: one child per key field in key order. table names the
// page "<table>W.zpl" that answers the record requests; keyField may be empty; upper
// non-zero turns the key field to upper case on a change. The ids, the table and the key
// field go in unescaped: callers pass only names that passed the name check. Null lists
// are read as empty.
void WzrdWebDocScr(std::u16string& out, EXml* fields, EXml* keys, const zchar* table, const zchar* keyField,
                   int upper);
