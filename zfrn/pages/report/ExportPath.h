// Where a report export named by a script may write.
#pragma once

#include "ZDefs.h"

class Vnt2;

// Resolves a script's export target as a file of the program folder (backslash escapes
// removed first): out (300 characters) gets the path with backslashes. A relative name,
// also after a "_" or "__" prefix, must stay inside its folder (no "." or ".." component, no
// drive letter, no wildcard); an absolute name is the script's own file. Whatever the form,
// a target in the program folder is never one of the client's own files (a library, a
// configuration file, the history, the program). 0 with an empty out when refused.
int RepExportPath(Vnt2* wnd, const zchar* name, zchar* out);
