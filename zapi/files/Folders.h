// Files and folders of the service table: delete, move, create, copy and delete by pattern.
#pragma once

#include <string>

#include "ZDefs.h"

namespace zapi {

int FileDel(const zchar* path);
// Moves or renames a file or folder; an existing target is never replaced.
int FileMove(const zchar* existing, const zchar* target);
// The current folder's length when it fits with its terminator (copied), else the room
// it needs.
int DirGetCur(zchar* buffer, int bufferChars);
int FileExists(const zchar* pathOrPattern);
// Creates every missing level; 1 when at least one folder was made and the path exists.
int DirMake(const zchar* path);
int DirDel(const zchar* path);  // an empty folder only
// Copies the plain files of the source folder (not those starting with '.') into the
// target, which is created when missing and never emptied; each file is replaced
// atomically. 0 when anything failed.
int DirCopy(const zchar* source, const zchar* target);
// Deletes what the pattern matches: files, and folders with their contents. With ageDays
// above 0 only entries last written before today - ageDays (calendar days) go. Symbolic
// links are removed, never followed. Counts only what was really removed.
int FileDelMask(const zchar* pattern, int ageDays);

// The calendar day number of a time stamp in local time (the foundation's DayNum).
int LocalDayNum(long long unixSeconds);

}  // namespace zapi
