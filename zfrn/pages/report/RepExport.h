// Export of a page's or report's export tree as an XHTML table layout or as plain text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ZDefs.h"

class EXml;
class HtmlE;

// A layout cell: the box of an export-tree node.
class ELM {
public:
  explicit ELM(EXml* node);
  virtual ~ELM() = default;
  int x = 0, y = 0, w = 0, h = 0;
  EXml* node = nullptr;  // the node it was read from; not owned
};

// A cell that may hold rows of cells of its own (a nested table).
class TBL : public ELM {
public:
  explicit TBL(EXml* node, int depth = 0);
  ~TBL() override = default;

  void CollectEdges();  // column edges of this table and of every nested one
  void AssignCols();    // start column and span of every cell
  void WriteHtml(HtmlE* parent);
  // The element a cell's content goes into, inside its td; null when the cell's name is
  // no HTML tag.
  static HtmlE* WriteCellElm(TBL* cell, HtmlE* td);

  std::vector<std::vector<std::unique_ptr<TBL>>> rows;
  int col = 0;   // start column in the parent's grid
  int span = 0;  // columns covered
  std::vector<int> edges;  // sorted, distinct x positions

private:
  void WriteCell(TBL* cell, HtmlE* tr, int column, int span);
};

// Format 1: XHTML; 0: text with CR LF line ends; any other: text with CR. A null or empty
// path puts the result on the clipboard. 1 when the export was written, else 0.
int ExportRepTbl(const zchar* path, EXml* root, int format);
// The text form of a tree: values followed by a blank, "br" nodes as line ends.
void WriteTxtNodes(std::u16string& out, EXml* node, int format);
// Text and attribute values for XHTML: & < > in text, & " < in attribute values.
std::u16string HtmlEscape(const zchar* text, bool attribute);
// Whether a text is an XML name (an attribute name that may be copied into XHTML).
bool IsXmlName(const zchar* name);
