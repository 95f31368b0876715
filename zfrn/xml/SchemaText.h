// The built-in schema texts: the meta-schema that checks schema documents and the page schema.
#pragma once

#include <string>
#include <vector>

#include "ZDefs.h"

class XmlDct;

// The namespaces that select them.
inline constexpr zchar kPageNamespace[] = u"http://www.zelvarine.com/2003/ZSchema";
inline constexpr zchar kXsdNamespace[] = u"http://www.w3.org/2001/XMLSchema";

// Appends the meta-schema's lines (each followed by a CR) to the document's buffer and
// parses it with entity decoding; the parse result.
int LoadMetaSchema(XmlDct* doc);

// The lines of each text, in order.
const std::vector<std::u16string>& MetaSchemaLines();
const std::vector<std::u16string>& PageSchemaLines();
