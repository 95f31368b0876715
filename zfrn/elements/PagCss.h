// PagCss: the style-sheet lookups of a page, which attribute and font resolution ask when
// their climb reaches a page; and the rule matching over a page's list of rules.
#pragma once

#include "ZDefs.h"

class EXml;

// Implemented by the page element (PagZ) beside the element interface. Modes: 1 the first
// rule whose "id" is the style (or, without a style, whose "obj" is the tag); 2 the first
// child rule with "obj" the tag inside the first rule whose "id" is the style; other modes
// give nothing.
class PagCss {
public:
  // The rule's value of the attribute, or null.
  virtual const zchar* GetCssAtt(const zchar* name, const zchar* tag, const zchar* style,
                                 int mode) = 0;
  // Reads the rule's "fnt", filling the face only while face (200 characters) is empty and
  // each part only while it is -1.
  virtual void GetCssFnt(zchar* face, int* size, int* bold, int* underline, int* italic,
                         int* j, const zchar* tag, const zchar* style, int mode) = 0;

protected:
  ~PagCss() = default;
};

// The matching over a list of rules (the children of rules), for pages to answer with.
// Values are read only from attributes present with a value.
EXml* CssFindRule(EXml* rules, const zchar* tag, const zchar* style, int mode);
const zchar* CssRuleAtt(EXml* rules, const zchar* name, const zchar* tag, const zchar* style,
                        int mode);
void CssRuleFnt(EXml* rules, zchar* face, int* size, int* bold, int* underline, int* italic,
                int* j, const zchar* tag, const zchar* style, int mode);
