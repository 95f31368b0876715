// XML values turned into text for the outside world, or reordered: the HTML writer
// (getXmlHtml), catXml, the CSV text of csvXml, and the sort spec of sortXml.
#pragma once

#include <string>

#include "ZDefs.h"

class EXml;
class zstring;
struct XmlTbl;

// Depth below which the HTML writer descends; deeper elements are left out.
inline constexpr int kHtmlMaxDepth = 1000;

// The element as indented HTML at level (two blanks per level, CR LF line ends).
// Attribute values have "&" and the double quote as entities; element text is written as
// it stands.
void HtmlWrite(int level, EXml* elm, zstring* out);

// catXml (data, separator, r1 ... r8): the children's values joined by the separator,
// each cleaned of the removal texts; r1 a single blank collapses blanks, and the separator
// "_z_compact" joins script lines without their comments and indentation.
std::u16string CatXml(EXml* data, const zchar* separator, const zchar* const* removals, int count);

// The CSV text of csvXml: rows separated by CR, cells by the first character of delimiter
// (tab when empty), each cell between the first character of quote (inner ones doubled)
// when quote is not empty.
std::u16string CsvText(EXml* data, const zchar* delimiter, const zchar* quote);

// sortXml (data, key, descending, type, date format, rename, depth, s1 ... s6), the texts
// of the arguments after data; spec elements are made and deleted through xml.
void SortXml(const XmlTbl& xml, EXml* data, const zchar* const* args, int count);
