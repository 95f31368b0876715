// The JSON mapping of XML values: the generic and the compact writers, and the reader.
#pragma once

#include "ZDefs.h"

class EXml;
class zstring;

// Nesting that the reader accepts and the writers descend; deeper input is refused.
inline constexpr int kJsonMaxDepth = 256;

// Reader errors.
enum JsonErr : int { kJsonOk = 0, kJsonSyntax = 1, kJsonTooDeep = 2 };

// The generic form: {"n":name,"v":value,"a":[{"n":..,"v":..}],"arr":"1","c":[...]}, with
// no white space. Names and values are written without their backslash escapes.
void JsonWrite(EXml* elm, zstring* out);
// The compact form whose shape ("{" object, "[" array, per level) the caller gives; where
// the shape runs out an element is written as its value, so the text stays JSON.
void JsonShapeWrite(int level, EXml* elm, const zchar* shape, zstring* out);
// Reads one JSON value at *pos into elm: objects become named children (a repeated key
// merges into the first child of that name), arrays children r0, r1 ... and scalars the
// value. Stops at the first error with *pos where it stopped; *err is one of JsonErr.
void JsonRead(int* pos, const zchar* text, EXml* elm, int* err);

// getXmlJson: the tree as JSON in the generic form (empty shape), nothing for "dataset",
// else the compact form. The caller's tree is not changed.
void GetXmlJson(EXml* data, const zchar* shape, zstring* out);
// setXmlJson: 1 when the whole text was read without error.
int SetXmlJson(EXml* data, const zchar* json);
