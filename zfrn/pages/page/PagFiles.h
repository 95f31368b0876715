// PagFiles: the page code's reads of whole text files and of the style sheet a page text
// names.
#pragma once

#include <cstdint>
#include <string>

#include "ZDefs.h"

// A whole text file through the platform's text cache, with its CRC-32; 0 (an empty text,
// CRC 0) when it cannot be read.
int ReadPagFile(const std::u16string& path, std::u16string* text, uint32_t* crc);
// The "pag" attribute of the "css" element of a page text's "pag" root; empty when none.
std::u16string PagCssName(const std::u16string& text);
// Deletes the local page copies in the folder that are older than 60 days: "*.zpl" entries
// directly in it that are no folders (a link goes, never what it points to).
void CleanOldCopies(const std::u16string& tempDir);
