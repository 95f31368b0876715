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

#include <array>
#include <map>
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
  // Waits (at most ms) until every routine started through ThrStart has returned, and joins
  // the threads that closed their own handle; 0 on time-out.
  static int WaitThreads(int ms = 10000);
  // The double constructed last and still alive, or null.
  static ApiTblDouble* Current();

  ApiTbl tbl{};

  // ---- Settings the defaults read ---------------------------------------------------------
  struct Time {
    int year, month, day, dayOfWeek, hour, minute, second, ms;
  };
  std::optional<Time> fixedTime;  // TimeGet reports this instead of the clock
  int msgAnswer = 1;              // what MsgShow returns
  int msgKind = -1;               // the kind of the last MsgShow
  std::string libDir;             // where LibLoad looks
  // Line devices and raw ports: every port opens (indexes 0-6) unless refused here, and a
  // device opens unless devFails is set; DevGetLine hands out devLine once.
  bool devFails = false;
  bool portFails = false;
  std::u16string devLine;
  // Printers: the names the list gives; the settings dialog answers prnAnswer and, when
  // prnChosen is set, writes those eight settings back (landscape, paper, width, length,
  // quality, monochrome, collate, copies).
  std::vector<std::u16string> printerNames;
  int prnAnswer = 1;
  std::optional<std::array<int, 8>> prnChosen;

  // ---- What the defaults recorded ----------------------------------------------------------
  // Recorded from any thread; read them after the threads are done.
  std::vector<std::u16string> messages;  // MsgShow texts, loader messages
  std::vector<std::u16string> runs;      // ProcRun: program, a blank, arguments
  std::vector<std::u16string> sounds;    // SndPlay files
  std::vector<std::u16string> services;  // SvcCtl: command, a blank, service name
  int exits = 0;                         // ProcExit calls and fatal loader misses
  // Every call of the program, service, sound, port, device and printer-dialog slots, one
  // text each: the slot's name and its arguments joined by "|" (see the slots for the order).
  std::vector<std::u16string> calls;
  void* devContext = nullptr;  // the notify context and object of the last DevOpen
  void* devNotify = nullptr;
  std::u16string clipboard;
  bool hasClipboard = false;
  // BinSave: every call as "path|length" ("|null" added for a null pointer); with
  // binSaveFails set it refuses without touching the file.
  std::vector<std::u16string> binSaves;
  bool binSaveFails = false;
  // Measuring: a text listed in msrTexts has that width; any other is the sum of its
  // characters' widths (msrChars, else msrCharWidth); the height is msrHeight. msrLog
  // records "open", "close" and "font:" + the font text given ("font:(null)" for null).
  std::map<std::u16string, int> msrTexts;
  std::map<char16_t, int> msrChars;
  int msrCharWidth = 8;
  int msrHeight = 16;
  std::vector<std::u16string> msrLog;

  void Record(std::vector<std::u16string>& list, std::u16string text);

private:
  std::mutex mutex_;  // guards the records
  ApiTblDouble* previous_ = nullptr;
};

// A POSIX path for a path written either way ("\" or "/"), as UTF-8.
std::string TestPath(const zchar* path);
