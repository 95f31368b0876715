// The text of keyboard-macro pages and the rules for the names scripts give them.
#pragma once

#include "ZDefs.h"

class Elm;

// Appends one element with its descendants to a growing text: depth + 1 tabs, the start
// tag with its attributes (values escaped, "name" never written, "shift", "ctrl" and "alt"
// only when they are neither empty nor "0"), then either "/>" or ">", the children one
// level deeper and the end tag at the start of a line; every line ends with a CR. The text
// (new[], *cap characters) grows to 1,000 characters beyond what it needs; *len counts the
// characters written, without the terminator, which always follows them.
void WriteMacroXml(int depth, int* len, int* cap, zchar** text, Elm* element);

// A macro name that stays a plain file of the program folder: relative, no "." or ".."
// component, no drive letter or wildcard, and not one of the client's own files there
// (a library "*.so", "config*.zpl", "history", or the program itself, programName when
// given), judged by the file it would be stored in (".zpl" added when it has no dot).
int IsMacroNameSafe(const zchar* name, const zchar* programName);
