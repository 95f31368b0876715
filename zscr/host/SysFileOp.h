// SysFileOp: the line-oriented text file and folder listing behind the system object's
// "file" method. Files are UTF-16LE without byte-order mark.
#pragma once

#include <cstdint>
#include <string>

#include "ZDefs.h"

struct ApiTbl;

// Characters of the system object's answer buffer.
inline constexpr int kSysAnswerChars = 300;

// The file state one system object keeps across calls.
struct SysFileSt {
  int append = 0;           // 1 after "open" with "append" or "1"
  uint64_t txtLen = 0;      // characters of txt
  uint64_t writeOff = 0;    // byte offset of the next "write"
  uint64_t readPos = 0;     // character index of the next "read"
  zchar* txt = nullptr;     // content read at "open", CR and LF made terminators; owned
  void* find = nullptr;     // the folder listing in progress
  void* file = nullptr;     // the open file
  zchar* answer = nullptr;  // the object's answer buffer of kSysAnswerChars (not owned)
  std::u16string name;      // the open file's name
  bool cutPending = false;  // overwrite mode: the first "write" empties the file first
  std::u16string out;       // the line or name handed back, in backslash form
};

// Runs one mode ("open", "write", "close", "read", "rename", "delete", "listIni",
// "listNext", "listEnd", "createDir") with the method's texts, escapes already removed
// (null when absent). Returns the answer text: the empty text for modes without one, a
// read line or listed name in backslash form, "_EOF_" when a listing has nothing more;
// null only when memory for the file text runs out.
const zchar* SysFileOp(ApiTbl* api, const zchar* mode, const zchar* text, const zchar* option,
                       SysFileSt* st);
// Closes the file and ends the listing, as the object's destruction does.
void SysFileEnd(ApiTbl* api, SysFileSt* st);
