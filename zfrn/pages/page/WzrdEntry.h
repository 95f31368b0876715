// WzrdEntry: the entry points of the page wizards (document, web, report, table and
// catalogue pages) as the page calls them. Until a wizard is built its entry writes
// nothing, so a generated page comes out empty; each wizard fills its own slot.
#pragma once

#include "ZDefs.h"

class EXml;
class Vnt2;
class Zdbs;

struct WzrdFns {
  // Transaction-document page: the root document when it has children, else the
  // definition's second child; the page text into out's value. 1/0.
  int (*Doc)(Vnt2* wnd, EXml* out, EXml* def, EXml* rootDoc);
  // Web version of a document page for a document type, into out's value.
  void (*DocW)(const zchar* docType, EXml* out, EXml* def);
  // Web portal index page for the definition in argument 1. 1/0.
  int (*IndexW)(EXml* result, EXml* args, Zdbs* cnc, const zchar* path);
  // Table maintenance page with its SQL statements, and its web version.
  void (*Table)(EXml* result, EXml* args);
  void (*TableW)(EXml* result, EXml* args, Zdbs* cnc, const zchar* path);
  // A stored table page read back into a table definition.
  void (*DefTable)(EXml* result, EXml* page);
  // Report page and report columns; 0 without argument 1.
  int (*Rep)(EXml* result, EXml* args, Zdbs* cnc, const zchar* path);
  int (*RstRepCols)(EXml* result, EXml* args, Zdbs* cnc, const zchar* path);
  // Catalogue: the model made from a view definition (its three elements go with it), the
  // page written from it, and the model deleted.
  void* (*ViewLoad)(EXml* def, const zchar* extra);
  void (*View)(void* model, EXml* result);
  void (*ViewDel)(void* model);
  void (*ViewW)(EXml* result, EXml* args, Zdbs* cnc, const zchar* path);
};

// The process's wizard entries; tests and the wizards replace slots.
WzrdFns& Wzrds();
