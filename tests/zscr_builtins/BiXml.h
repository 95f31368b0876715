// Trees for the XML built-in tests, written as XML text.
#pragma once

#include <string>
#include <vector>

#include "zxml/XmlTest.h"
#include "zscr/builtins/XmlFns.h"

// An element named name whose children are the top-level elements of text.
Elm Parse(const char16_t* text, const char16_t* name = u"x");

// Arguments of a call, each given: texts, or trees where an entry is a tree.
struct Args {
  std::vector<XmlArg> v;
  Args(std::initializer_list<const char16_t*> texts, int count);
  XmlArg* Data() { return v.data(); }
  int Count() const { return static_cast<int>(v.size()); }
};

// The result as "int 3", "txt abc", "xml <tree>", "clear" or "none".
std::string Show(const XmlResult& r);
