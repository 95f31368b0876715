// The data-source link between a table control and the database object that feeds it.
#pragma once

class EXml;

// Called by the table, synchronously on the user-interface thread, with the user data it
// was bound with, a request element and an empty answer element; both elements belong to
// the table and are freed after the call. The table does not use the result; the database
// objects give 1 after a server exchange and 0 when nothing was sent.
using TblRowProviderFn = int (*)(void* userData, EXml* request, EXml* answer);

// Request codes in child 0 of a request.
// ORDER TblReq
enum TblReqCode : int {
  kTblReqLoad = 1,      // the first page, by the cursor's own mode
  kTblReqNext = 2,      // rows after the last loaded one (child 1: its key text)
  kTblReqPrev = 3,      // rows before the first loaded one (child 1: its key text)
  kTblReqFirst = 4,     // the first page
  kTblReqLast = 5,      // the last page
  kTblReqSearch = 6,    // a search (child 1: the search text)
  kTblReqUpdate = 7,    // the current row after an edit
  kTblReqDelete = 8,    // the current row, to delete
  kTblReqSearch2 = 9,   // a search, second form
};
