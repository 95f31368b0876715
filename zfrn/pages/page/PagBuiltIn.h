// PagBuiltIn: the page texts shown when a load gives nothing: page not found, the
// tree-not-allowed page of a book's right part, and the two framed error pages with their
// button back home.
#pragma once

#include "ZDefs.h"

enum class BuiltInPag : int {
  kNotFound,     // "Page not found"
  kTreeRefused,  // a right-hand book page holds a tree
  kFrameErr,     // a frame page (name beginning '_') that was not found
  kSrvErr,       // any other name that was not found
};

// The whole page text, a UTF-16 document with its XML declaration; lives for the process.
const zchar* GetBuiltInPag(BuiltInPag which);
