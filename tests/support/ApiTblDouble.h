// ApiTblDouble: a complete platform service table for tests. Every slot is filled with a
// safe default: real files, folders, locks, threads, conversions (iconv), CRC (zlib) and
// LZO, a settable clock, and recording stubs for everything that would show, play, print,
// run or exit. Any slot can be replaced: `api.tbl.FileOpen = MyFileOpen;`.
//
// Slots are plain function pointers, so a replacement reaches per-test state through
// ApiTblDouble::Current(), the double constructed last (one at a time per test).
//
// Paths accept "\" and "/" alike. Loader: LibLoad opens "<libDir>/<name>.so" for a plain
// name (letters, digits, "_"); libDir defaults to the test program's folder, where the
// deliverables are built. A fatal miss records "<name> not found" in messages and counts
// an exit instead of ending the test program.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ZDefs.h"
#include "api/ApiTbl.h"

class ApiTblDouble {
public:
  ApiTblDouble();
  ~ApiTblDouble();
  ApiTblDouble(const ApiTblDouble&) = delete;
  ApiTblDouble& operator=(const ApiTblDouble&) = delete;

  ApiTbl* Tbl() { return &tbl; }
  // The double constructed last and still alive, or null.
  static ApiTblDouble* Current();

  ApiTbl tbl{};

  // ---- Settings the defaults read ---------------------------------------------------------
  struct Time {
    int year, month, day, dayOfWeek, hour, minute, second, ms;
  };
  std::optional<Time> fixedTime;  // TimeGet reports this instead of the clock
  int msgAnswer = 1;              // what MsgShow returns
  std::string libDir;             // where LibLoad looks

  // ---- What the defaults recorded ----------------------------------------------------------
  // Recorded from any thread; read them after the threads are done.
  std::vector<std::u16string> messages;  // MsgShow texts, loader messages
  std::vector<std::u16string> runs;      // ProcRun: program, a blank, arguments
  std::vector<std::u16string> sounds;    // SndPlay files
  std::vector<std::u16string> services;  // SvcCtl: command, a blank, service name
  int exits = 0;                         // ProcExit calls and fatal loader misses
  std::u16string clipboard;
  bool hasClipboard = false;

  void Record(std::vector<std::u16string>& list, std::u16string text);

private:
  std::mutex mutex_;  // guards the records
  ApiTblDouble* previous_ = nullptr;
};

// A POSIX path for a path written either way ("\" or "/"), as UTF-8.
std::string TestPath(const zchar* path);
