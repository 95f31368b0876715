// The one clipboard writer and reader behind ApiTbl, MnjWin and Zwnd: Unicode text,
// "HTML Format" (offered as text/html) and the private format, a target of its own name.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "ZDefs.h"

// The private format's name, also the name of its clipboard target.
inline constexpr const char* kPrivateFormat = "&%$ORVATH95&%$";

// format 0: Unicode text (length in characters, -1 the whole text); 1: private data
// (length in bytes, the block starts with its int32 total length); 2: private data with
// the clipboard left open; 3: text added to the clipboard left open, which closes it;
// 4: the text alone as "HTML Format". Other codes close a clipboard left open and put
// nothing. -> 0 when nothing could be put.
int ClipWrite(const void* data, int length, int format);

// Puts the text as "HTML Format"; 0 for a null or empty text.
int ClipWriteHtml(const zchar* text);

// The "HTML Format" document of a fragment: the header with its byte offsets, then the
// fragment in UTF-8 inside an html body (without a terminating zero).
std::string BuildHtmlClip(const zchar* text);

// The private block of the bytes that arrived under the private target: a new buffer of
// 2 x (n + 1) bytes holding the block's first n bytes and zeros after them, n being the
// block's own int32 length; null when n does not fit within what arrived or is shorter
// than the length field itself.
std::unique_ptr<zchar[]> PrivBlockOf(const void* bytes, size_t length);

// privateFormat: the private block (2 x (n + 1) bytes holding its n bytes, n the block's
// own length, refused when n does not fit the data received); else the Unicode text.
// Always a new text the caller owns; null when the clipboard holds no such data; an empty
// text when there is no clipboard at all.
std::unique_ptr<zchar[]> ClipRead(bool privateFormat);
