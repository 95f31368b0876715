// The one process-wide handle of the image library Zimg2, shared with the window manager.
#pragma once

#include <string>

#include "ZDefs.h"

// Loads "<program folder>/Zimg2.so" on first use; null when missing (tried again on the
// next call). Both the drawing context and the window manager's image slots use it.
void* Zimg2Lib();
// The export of that name, looked up at every call; null when the library or it is missing.
void* Zimg2Proc(const char* name);
// Unloads the library (the window manager's destructor).
void Zimg2Unload();
// Where the library is looked for; empty restores "<program folder>/Zimg2.so". Tests use
// it to show what happens without the library.
void Zimg2SetPath(const std::string& path);

// The folder of the running program (from /proc/self/exe), without a trailing "/".
std::string ProgramFolder();
// UTF-16 to the ANSI code page (1252); characters it lacks become '?'.
std::string ToAnsi(const zchar* text);
