// The library loader of the service table and the fatal message path.
#pragma once

#include <string>

#include "ZDefs.h"

namespace zapi {

// Loads "<folder>/<name>.so". The base folder is tried first when it applies (start flag 0,
// or the alternative-folder flag with one of the names that honour it), then the program's
// folder. Only plain library names (letters, digits, "_") are loaded; anything else counts
// as missing. A missing library with fatal != 0 shows "<name> not found" and ends the
// process with exit code 1; with fatal 0 gives null.
void* LibLoad(const zchar* name, int fatal);
int LibFree(void* module);  // null: 1
// Null module: null quietly. A loaded module without the export shows
// "Procedure <name> not found" and ends the process with exit code 1.
void* LibGetProc(void* module, const char* exportName);

// The files LibLoad tries for a name, in order (empty for a name it refuses).
std::string LibPathInBase(const std::u16string& name);
std::string LibPathInProgram(const std::u16string& name);

// A fatal message: printed on standard error, then (once the window manager exists) shown
// in a message box without owner or caption; then the process ends with exit code 1.
[[noreturn]] void FatalExit(const std::u16string& text);

}  // namespace zapi
