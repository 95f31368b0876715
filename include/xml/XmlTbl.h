// XmlTbl: the factory table of the XML tree library, and its one export OpenXmlH.
#pragma once

#include <cstddef>

#include "ZDefs.h"
#include "xml/AXml.h"
#include "xml/EXml.h"

struct ApiTbl;
struct CncTbl;
class zstring;

// Every library makes, copies and deletes trees only through this table, so that every
// tree is made by Zxml. Objects made here belong to the caller: an element (with its whole
// subtree) is deleted with DelElm or its virtual destructor, an attribute or a builder
// through its virtual destructor.
//
// Token stream: each token is one counted text (CncTbl::SendTxt / RecvTxt). A tree is its
// name, its value, then "att" name value for each attribute, "elm" <tree> for each child,
// then "end". Unset names and values travel as empty texts.
//
// ORDER XmlTbl: slot numbers are part of the cross-library contract; never reorder.
struct XmlTbl {
  EXml* (*NvoElm)();                                             // 0 empty element, no data block
  EXml* (*NvoElmCopy)(EXml* src);                                // 1 deep copy; null: empty element
  void (*DelElm)(EXml* elm);                                     // 2 whole subtree; null: nothing
  void* Rsv3[4];                                                 // 3-6 not written by OpenXmlH
  void (*SendTree)(EXml* tree, void* cnc);                       // 7 null connection: nothing
  // Reads one token stream into the tree (merge 0 clears it first); 1 when the closing
  // token arrived. A stream it refuses (too deep) also marks the connection failed.
  int (*RecvTree)(EXml* tree, void* cnc, int merge);             // 8
  int (*GetEscLen)(const zchar* text);                           // 9 length + characters to escape
  void (*EscTxt)(const zchar* src, zchar* dst, int size);        // 10 backslash form, size with terminator
  void (*UnescTxt)(zchar* text);                                 // 11 in place
  // Loads a file of a signed 16-bit little-endian byte count and that many 8-bit (ANSI)
  // bytes as children r0, r1 ... one per LF-ended line; 0 for a missing file or a count <= 0.
  int (*LoadRows)(EXml* elm, const zchar* path);                 // 12
  AXml** (*NvoAtt)(AXml** out, const zchar* name, const zchar* val);  // 13 copies non-null texts
  EXml** (*NvoElmOut)(EXml** out);                               // 14 as NvoElm, through out
  zstring** (*NvoZstring)(zstring** out);                        // 15 a new empty zstring2
};
inline constexpr int kXmlTblSlots = 16;
static_assert(sizeof(XmlTbl) == kXmlTblSlots * sizeof(void*), "XmlTbl is 16 cells");
static_assert(offsetof(XmlTbl, SendTree) == 7 * sizeof(void*));
static_assert(offsetof(XmlTbl, GetEscLen) == 9 * sizeof(void*));
static_assert(offsetof(XmlTbl, NvoZstring) == 15 * sizeof(void*));

// Zxml.so "OpenXmlH": keeps the two platform tables for the token stream and the row
// loader, writes slots 0-2 and 7-15 of the caller's table (3-6 keep the caller's values)
// and returns the address of the NvoZstring slot's function. Calling it again writes the
// same values again.
using OpenXmlHFn = void* (*)(XmlTbl* xml, CncTbl* cnc, ApiTbl* api);
ZEXPORT void* OpenXmlH(XmlTbl* xml, CncTbl* cnc, ApiTbl* api);
