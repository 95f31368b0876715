// Trees over a connection as a token stream, and text files loaded as rows.
#pragma once

#include "ZDefs.h"
#include "api/ApiTbl.h"
#include "api/CncTbl.h"
#include "xml/EXml.h"

// The deepest nesting RecvTree accepts (the root is level 1); a deeper stream is refused.
inline constexpr size_t kMaxTreeDepth = 512;

// Writes the tree as tokens; a null connection sends nothing. Stops quietly when the
// connection fails.
void SendTreeOn(const CncTbl& cnc, EXml* tree, void* conn);
// Reads one token stream into the tree; 1 when the closing token arrived. Whatever was
// read before a failure stays in the tree, and a stream it refuses (a missing, unknown or
// too deeply nested token) marks the connection failed, since callers test the connection.
int RecvTreeOn(const CncTbl& cnc, EXml* tree, void* conn, int merge);
// Loads a length-prefixed 8-bit (ANSI) text file as children r0, r1 ..., one per LF-ended
// line; 0 for a missing file, a failed length read or a length <= 0.
int LoadRowsWith(const ApiTbl& api, EXml* elm, const zchar* path);
