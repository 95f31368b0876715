// Running other programs and playing sounds, never through a shell.
#pragma once

#include <string>
#include <vector>

#include "ZDefs.h"

namespace zapi {

// Splits an argument text into an argument vector: blanks and tabs separate arguments;
// double quotes group (and are dropped); a backslash before a double quote gives the quote
// itself; every other backslash is kept, so Windows-style paths pass unchanged.
std::vector<std::string> SplitArgs(const zchar* arguments);

// With wait: starts the program (found on PATH when it has no folder) with the split
// arguments, in the folder when one is given, and waits until it ends. Without wait: an
// executable program starts the same way without waiting; anything else (a document, an
// address) is opened by xdg-open with the program text as its one argument. The show mode
// has no meaning here and is ignored. A program with a drive-letter prefix is refused.
void ProcRun(const zchar* program, const zchar* arguments, const zchar* folder, int wait, int show);

// Plays a sound file through an installed player; 0 when the file or a player is missing
// (or, when waiting, the player failed). Null stops the last asynchronous sound.
int SndPlay(const zchar* soundFile, int async);

// Starts argv[0] with the arguments in folder (empty: the current one); the child's pid, or
// -1. Reaped by a background waiter when wait is 0; else waited for, and the result is the
// exit status (or -1).
int Spawn(const std::vector<std::string>& argv, const std::string& folder, bool wait);

}  // namespace zapi
