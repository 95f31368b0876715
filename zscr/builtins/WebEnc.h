// Texts prepared for HTML and for URLs (webHtmlEnc, webUrlEnc).
#pragma once

#include <string>

#include "ZDefs.h"

// Backslash escapes removed, then the five XML characters as entities.
std::u16string WebHtmlEnc(const zchar* text);
// Backslash escapes removed, then the UTF-8 bytes URL-encoded: blank as "+", the reserved
// characters and every byte from 128 up as "%XX", everything else as it is.
std::u16string WebUrlEnc(const zchar* text);
