// The navigation history: the page names opened through the address tool, most recent
// first, kept for the run and in the file "history" of the current folder.
#pragma once

#include <string>
#include <vector>

#include "ZDefs.h"

// The file holds UTF-16LE code units without a byte-order mark, each entry followed by one
// CR, most recent first, at most kHistFileMax entries. It is replaced whole through the
// platform's file save, which never replaces anything but a regular file: a folder or
// device named "history" stays as it is.
inline constexpr int kHistFileMax = 20;
inline constexpr const zchar* kHistFile = u"history";

// The process-wide list; the running list may hold more entries than the file.
struct HistList {
  std::vector<std::u16string> Items;
};

// Null until first used (HistAdd, or the address tool's drop-down through HistLoad); the main
// frame frees it with HistFree. Used on the user-interface thread only.
extern HistList* HistLst;
// Set by the address tool just before it opens a typed or chosen page; the tool rebuilt
// with the page shown records that page when it is set. Cleared when the open fails.
extern int HistRecNext;

// A copy of the first len characters of text (all for -1) at the front, or at the end with
// append; empty and null texts are ignored. Then the first later entry equal to the first
// entry is removed. Makes an empty list when there is none.
void HistInsert(const zchar* text, int len, int append);
// Appends the file's entries in file order; a missing file is created empty, one that
// cannot be opened counts as empty.
void HistLoad();
// Makes and loads the list when there is none, puts a non-empty text at the front (its
// older copy goes) and rewrites the file with the first kHistFileMax entries; the file is
// rewritten also for an empty text.
void HistAdd(const zchar* text);
// The list made and loaded when there is none yet.
HistList* HistGet();
// Frees the list with its texts.
void HistFree();

// The file content of the first kHistFileMax entries (UTF-16LE, CR after each entry), and
// the entries of a file content; exposed for the history's own checks.
std::string HistBytes(const HistList& list);
std::vector<std::u16string> HistEntries(const std::u16string& content);
