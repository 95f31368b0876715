// Files for the document benchmarks: UTF-8 reading and writing, the page schema as plain
// XML Schema for an outside validator, and the files every comparison runs on.
#pragma once

#include <cstddef>
#include <string>

#include "ZDefs.h"

// UTF-8 bytes to UTF-16 (a byte-order mark dropped; a malformed sequence becomes U+FFFD)
// and back.
std::u16string FromUtf8(const std::string& bytes);
std::string ToUtf8(const zchar* text, size_t len);

// The whole file, or false when it cannot be read.
bool ReadFile(const std::string& path, std::string* bytes);
bool WriteFile(const std::string& path, const std::string& bytes);
// Text written as UTF-8, a piece at a time.
bool WriteUtf8File(const std::string& path, const zchar* text, size_t len);

// A page text as the file both tools read: UTF-8, its declaration saying so.
std::string PageFile(const std::u16string& page);

// The built-in page schema rewritten as a plain XML Schema document: keywords and built-in
// types under the "xs" prefix, the page namespace as its target, no occurrence bounds on
// global declarations, and undeclared attribute types (accepted as anything here) as
// strings.
std::string PageSchemaXsd();
