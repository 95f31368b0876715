// Helpers for the XML tree tests: elements made through the factory table, and compact
// text forms of a tree to compare against.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/TestText.h"
#include "support/XmlTree.h"

// The factory table of the library under test (linked in).
inline XmlTbl& Xml() { return LinkedXml(); }
using Elm = XmlPtr;

Elm NewElm(const char16_t* name = nullptr, const char16_t* val = nullptr);

// "a=1 b=2": the attributes in order (an unset name or value shows as "~").
std::string Atts(EXml* e);
// "a=1 b c=": the children's names and values in order ("=" only when a value is set).
std::string Kids(EXml* e);
// The whole subtree as one line: name=value[atts]{child child}.
std::string Tree(EXml* e);
// Appends children with these names (and no value).
void AddKids(EXml* e, std::initializer_list<const char16_t*> names);
