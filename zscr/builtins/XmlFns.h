// The XML family of built-ins as plain functions over element trees: counting, reading,
// writing and deleting along paths of child names, getXmlX and pruning.
#pragma once

#include <string>

#include "ZDefs.h"

class EXml;

// One argument of a call as the built-in sees it.
struct XmlArg {
  const zchar* txt = u"";  // the cell's text form (an XML cell: the element's value)
  EXml* xml = nullptr;     // the element the cell holds, or null
  bool given = false;      // the script passed it (an empty text included)
};

// What a call gives back; the function object stores it into its result cell.
struct XmlResult {
  enum Kind {
    kNone,      // the result cell is not changed
    kInt,
    kTxt,
    kXml,       // a deep copy of src
    kXmlClear,  // the result holds no XML (and reads as the empty text)
  };
  Kind kind = kNone;
  int num = 0;
  std::u16string txt;
  EXml* src = nullptr;  // kXml: the element to copy (points into the data tree)
  bool unesc = false;   // kXml: remove the backslash escapes from the copy
  static XmlResult Int(int v) { XmlResult r; r.kind = kInt; r.num = v; return r; }
  static XmlResult Txt(std::u16string t) { XmlResult r; r.kind = kTxt; r.txt = std::move(t); return r; }
  static XmlResult Xml(EXml* e, bool unesc = false) {
    XmlResult r; r.kind = kXml; r.src = e; r.unesc = unesc; return r;
  }
  static XmlResult Clear() { XmlResult r; r.kind = kXmlClear; return r; }
};

// A path step "name" or "name[n]": the child of cur, created when create is set. Null
// when it is missing, when the occurrence is negative, or when the name is empty.
EXml* XmlStep(EXml* cur, const zchar* step, int create);

// Each takes the data element (never null) and the arguments after it, e[0] being the
// script's second argument; count is the number of declared parameters after data.
XmlResult NXml(EXml* data, const XmlArg* e, int count);
XmlResult NXmlAtt(EXml* data, const XmlArg* e, int count);
XmlResult GetXml(EXml* data, const XmlArg* e, int count);
void RstXml(EXml* data, const XmlArg* e, int count);
void AddXml(EXml* data, const XmlArg* e, int count);
void SetXml(EXml* data, const XmlArg* e, int count);
void SetXml2(EXml* data, const XmlArg* e, int count);
XmlResult GetXmlAtt(EXml* data, const XmlArg* e, int count);
void SetXmlAtt(EXml* data, const XmlArg* e, int count);
XmlResult GetXmlX(EXml* data, const XmlArg* e, int count);

// procXml: for each child of params whose attribute "mode" is "clean", prunes data.
void ProcXml(EXml* data, EXml* params);
// Drops attributes that are all empty and, from the leaves up, children that hold nothing.
void PruneXml(EXml* elm);
