// ApiTbl: the platform's service table, one plain record of 115 pointer-sized cells.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ZDefs.h"

// Conventions of every slot:
// - Texts are NUL-terminated UTF-16 (zchar); a null text acts as the empty text unless a
//   slot says otherwise. Paths accept "\" and "/" alike.
// - Handles (modules, files, threads, events, locks, searches, devices, ports) are opaque.
// - Results are 1/non-zero for success and 0 or null for failure; nothing throws.
// - Texts a slot hands over as "new" (DevGetLine, ClipGetTxt, MemWideToBytes and
//   MemBytesToWide when they allocate) come from new[] and are freed by the caller with
//   delete[].

// A thread routine started by ThrStart; its result is the thread's exit code.
using ZThrProc = unsigned (*)(void* param);

// The packed date-time value as it lies in memory (the same layout as DateVal of the text
// foundation): only the low 22 bits of day, the low 27 bits of time and the low 7 bits of
// zone belong to the value; the other bits belong to its owner and are kept.
struct PackedDate {
  uint32_t day;
  uint32_t time;
  uint16_t zone;
};

// The plain form of a packed date-time.
struct PlainDate {
  int32_t day;   // day number
  int32_t ms;    // milliseconds of the day
  int8_t zone;   // zone offset in quarter hours
};

// EvntWait results.
inline constexpr int kWaitSignalled = 0;
inline constexpr int kWaitFailed = -1;

// Code-page selectors of CpToMb and CpToWide.
inline constexpr int kCpAnsi = 0;
inline constexpr int kCpOem = 1;
inline constexpr int kCpUtf8 = 2;

// ORDER ApiTbl: slot numbers are part of the cross-library contract; never reorder.
struct ApiTbl {
  // ---- Data cells ---------------------------------------------------------------------
  int32_t StartFlag;   // 0 low half: the start flag (1 before the entry runs)
  int32_t AltDirFlag;  // 0 high half: alternative-folder flag, always 0
  const zchar* BaseDir;  // 1 base folder text, owned by the caller of the entry
  int32_t SrvLibFlag;  // 2 low half: 0
  int32_t Rsv2High;    // 2 high half: unused
  void* Rsv3[5];       // 3-7 reserved, null
  int32_t SrvPort;     // 8 low half: 0 (the older database client then uses 1801)
  int32_t Rsv8High;    // 8 high half: unused
  void* Rsv9;          // 9 reserved, null

  // ---- Libraries and threads ----------------------------------------------------------
  // Loads "<program folder>/<name>.so" (the base folder first when the start flag is 0);
  // only plain names (letters, digits, "_") load. A missing library with fatal != 0 shows
  // "<name> not found" and ends the process with exit code 1; with fatal 0 gives null.
  void* (*LibLoad)(const zchar* name, int fatal);                                // 10
  int (*LibFree)(void* module);                                                  // 11 null: 1
  // Null module: null quietly. A loaded module without the export shows
  // "Procedure <name> not found" and ends the process with exit code 1.
  void* (*LibGetProc)(void* module, const char* exportName);                     // 12
  void* (*ThrStart)(ZThrProc routine, void* param);                              // 13 thread handle
  int (*ThrClose)(void* handle);                                                 // 14 any handle; null: 0

  // ---- Plain files --------------------------------------------------------------------
  // Offsets count from the start of the file; -1 means the current position.
  void* (*FileOpen)(const zchar* path, int share, int mustExist);                // 15 null path: scratch file
  int (*FileRead)(void* file, void* buffer, int bytes, int64_t offset);          // 16 1 when all were read
  int (*FileReadWide)(void* file, zchar* buffer, int chars);                     // 17
  int (*FileWrite)(void* file, const void* bytes, int count, int64_t offset);    // 18 1 when all were written
  int (*FileWriteWide)(void* file, const zchar* text, int64_t offset);           // 19 no terminator written
  int (*FileLock)(void* file, int offset, int length);                           // 20 locked length; -1 whole file
  void (*FileUnlock)(void* file, int offset, int length);                        // 21
  void (*FileClose)(void* handle);                                               // 22
  uint32_t (*FileGetSize)(void* file);                                           // 23 low 32 bits

  // ---- Cached text and byte files -----------------------------------------------------
  int (*TxtGetLen)(const zchar* path);                                           // 24 chars + 1, 0 on failure
  int (*TxtGetLenRaw)(const zchar* path);                                        // 25 never cached
  int (*TxtLoad)(const zchar* path, zchar* buffer, size_t bufferChars, uint32_t* crcOut);  // 26
  int (*TxtLoadRaw)(const zchar* path, zchar* buffer, size_t bufferChars, uint32_t* crcOut);  // 27
  int (*TxtSave)(const zchar* path, const zchar* text, int addToCache);          // 28 UTF-16LE with FF FE
  size_t (*BinGetSize)(const zchar* path);                                       // 29
  int (*BinLoad)(const zchar* path, void* buffer, size_t bufferSize, size_t* lengthOut,
                 int* crcOut);                                                   // 30
  int (*BinSave)(const zchar* path, const void* bytes, size_t length);           // 31
  void (*CacheClear)();                                                          // 32
  void (*CacheFree)();                                                           // 33

  // ---- Files and folders --------------------------------------------------------------
  int (*FileDel)(const zchar* path);                                             // 34
  int (*FileMove)(const zchar* existing, const zchar* target);                   // 35
  int (*DirGetCur)(zchar* buffer, int bufferChars);                              // 36 length
  int (*FileExists)(const zchar* pathOrPattern);                                 // 37
  int (*DirMake)(const zchar* path);                                             // 38 creates missing levels
  int (*DirDel)(const zchar* path);                                              // 39 empty folder only
  int (*DirCopy)(const zchar* source, const zchar* target);                      // 40 plain files
  int (*FileDelMask)(const zchar* pattern, int ageDays);                         // 41 count deleted
  int (*FileRename)(const zchar* existing, const zchar* target);                 // 42 same as 35

  // ---- Time, events and locks ---------------------------------------------------------
  void (*ThrSleep)(int ms);                                                      // 43
  // Local date and time (day of week 0 = Sunday); returns the millisecond.
  int (*TimeGet)(int* year, int* month, int* day, int* dayOfWeek, int* hour, int* minute,
                 int* second, int* millisecond);                                 // 44
  size_t (*BinSetLimit)(int megabytes);                                          // 45 new limit in bytes
  void* (*EvntNvo)();                                                            // 46 auto-reset, not signalled
  int (*EvntSet)(void* event);                                                   // 47
  int (*EvntReset)(void* event);                                                 // 48
  int (*EvntWait)(void* handle);                                                 // 49 kWaitSignalled / kWaitFailed
  int (*EvntDel)(void* handle);                                                  // 50
  void (*MtxNvo)(void** place, int guarded);                                     // 51 guarded: only when *place is null
  void (*MtxDel)(void* mutex);                                                   // 52
  void* (*MtxWait)(void* mutex);                                                 // 53 guard
  void (*MtxRelease)(void* guard);                                               // 54
  void (*RwlNvo)(void** place, int guarded);                                     // 55
  void (*RwlDel)(void* lock);                                                    // 56
  void (*RwlRead)(void* lock);                                                   // 57
  void (*RwlReadEnd)(void* lock);                                                // 58
  void (*RwlWrite)(void* lock);                                                  // 59 a waiting writer blocks new readers
  void (*RwlWriteEnd)(void* lock);                                               // 60

  // ---- Conversions and values ---------------------------------------------------------
  // chars / length (size_t)-1: the text with its terminator; outBytes / outChars 0 (or a
  // null out): the size needed.
  int (*CpToMb)(const zchar* text, char* out, size_t chars, int outBytes, int selector);  // 61
  int (*CpToWide)(const char* bytes, zchar* out, size_t length, int outChars, int selector);  // 62
  int (*CpOemToAnsi)(const char* source, char* target);                          // 63
  int (*CpAnsiToOem)(const char* source, char* target);                          // 64
  void (*MemWideToBytes)(const zchar* text, char** place, size_t chars, size_t* bytesOut);  // 65
  void (*MemBytesToWide)(const void* bytes, zchar** place, size_t length, size_t* charsOut);  // 66
  void (*ValSetI16)(int value, int16_t* out);                                    // 67
  int (*ValGetI16)(const uint16_t* p);                                           // 68
  void (*ValSetI32)(int value, int32_t* out);                                    // 69
  int (*ValGetI32)(const int32_t* p);                                            // 70
  double (*ValSetF64)(double value, double* out);                                // 71
  double (*ValGetF64)(const double* p);                                          // 72
  float (*ValSetF32)(float value, float* out);                                   // 73
  float (*ValGetF32)(const float* p);                                            // 74
  void (*DateUnpack)(const PackedDate* packed, PlainDate* out);                  // 75
  void (*DatePack)(const PlainDate* plain, PackedDate* out);                     // 76 keeps the owner's bits
  int (*LzoCompress)(const void* source, size_t length, void* target, size_t* lengthOut);  // 77 LZO1X-1
  int (*LzoDecompress)(const void* source, size_t length, void* target,
                       size_t* lengthInOut);                                     // 78 safe

  // ---- Text measuring, messages, programs ---------------------------------------------
  void (*MsrOpen)();                                                             // 79
  void (*MsrClose)();                                                            // 80
  void (*MsrSetFnt)(const zchar* spec);                                          // 81 "Face,size[b][i][s]"
  int (*MsrGetDim)(int* width, int* height, const zchar* text, int length);      // 82 length -1: whole text
  int (*MsgShow)(void* owner, const zchar* text, const zchar* caption, int kind);  // 83 0, 1 or 2
  void (*ProcExit)();                                                            // 84 exit code 1
  void (*ProcRun)(const zchar* program, const zchar* arguments, const zchar* folder, int wait,
                  int show);                                                     // 85
  void (*SvcCtl)(const zchar* command, const zchar* service, const zchar* displayName,
                 const zchar* programPath, zchar* outText);                      // 86

  // ---- Line devices -------------------------------------------------------------------
  // notifyObject is the framework's script bridge (MnjFrnScr).
  void* (*DevOpen)(int portNumber, int* openFailed, int bufferChars, int baud, int dataBits,
                   int parity, int stopBits, int strip, int simulate, int parallel,
                   void* notifyContext, void* notifyObject);                     // 87
  int (*DevClose)(void* device);                                                 // 88 1
  int (*DevWrite)(void* device, const zchar* text, int length, int end1, int end2);  // 89 bytes written
  int (*DevListen)(void* device, const zchar* handlerName, int terminator1, int terminator2);  // 90
  zchar* (*DevGetLine)(void* device);                                            // 91 new text
  int (*DevGetLineBuf)(void* device, zchar* buffer, int bufferChars);            // 92
  int (*DevGetLineLen)(void* device);                                            // 93
  void* Rsv94[3];                                                                // 94-96 reserved, null

  // ---- Sound, printers, searches, ports, CRC, clipboard -------------------------------
  int (*SndPlay)(const zchar* soundFile, int async);                             // 97
  void (*PrnEnumSize)(unsigned* bytesNeeded, unsigned* count);                   // 98
  int (*PrnEnum)(void* buffer, int bufferBytes, int count);                      // 99
  const zchar* (*PrnGetName)(int index, int count, const void* records);         // 100
  void* (*FindFirst)(const zchar* pattern, zchar* nameOut, size_t nameChars);    // 101
  void* (*FindFirstInfo)(const zchar* pattern, zchar* nameOut, size_t nameChars, int* isFolder,
                         size_t* size);                                          // 102 folder: 16
  int (*FindNext)(void* search, zchar* nameOut, size_t nameChars);               // 103
  int (*FindNextInfo)(void* search, zchar* nameOut, size_t nameChars, int* isFolder,
                      size_t* size);                                             // 104
  void (*FindEnd)(void* search);                                                 // 105
  void* (*PortOpen)(int index);                                                  // 106 0-2 LPT1-3, 3-6 COM1-4
  int (*PortWrite)(void* port, const zchar* data, int count);                    // 107 low 8 bits of each unit
  void (*PortClose)(void* port);                                                 // 108 same as 22
  // Eight settings in and out: landscape, paper code, paper width, paper length (tenths of
  // a millimetre), quality (0 draft, 1 low, 2 medium, 3 high), monochrome, collate, copies.
  int (*PrnShowSetup)(void* window, const zchar* printer, int* landscape, int* paper,
                      int* paperWidth, int* paperLength, int* quality, int* monochrome,
                      int* collate, int* copies);                                // 109
  uint32_t (*CrcCalc)(const void* bytes, int length);                            // 110 CRC-32
  uint32_t (*CrcCalcWide)(const zchar* text, size_t chars);                      // 111 of its UTF-16LE bytes
  int (*ClipSetTxt)(const zchar* text);                                          // 112
  zchar* (*ClipGetTxt)();                                                        // 113 new text, null: none
  void (*Nop)();                                                                 // 114
  // One attempt, never waiting: the locked length, 0 while another open file holds any of
  // the range; length -1 is the whole file. Released as FileLock's ranges are.
  int (*FileTryLock)(void* file, int offset, int length);                       // 115
};

inline constexpr int kApiTblSlots = 116;
static_assert(sizeof(ApiTbl) == kApiTblSlots * sizeof(void*), "ApiTbl is 116 cells");
static_assert(offsetof(ApiTbl, BaseDir) == 1 * sizeof(void*));
static_assert(offsetof(ApiTbl, SrvPort) == 8 * sizeof(void*));
static_assert(offsetof(ApiTbl, LibLoad) == 10 * sizeof(void*));
static_assert(offsetof(ApiTbl, FileOpen) == 15 * sizeof(void*));
static_assert(offsetof(ApiTbl, TxtGetLen) == 24 * sizeof(void*));
static_assert(offsetof(ApiTbl, FileDel) == 34 * sizeof(void*));
static_assert(offsetof(ApiTbl, ThrSleep) == 43 * sizeof(void*));
static_assert(offsetof(ApiTbl, CpToMb) == 61 * sizeof(void*));
static_assert(offsetof(ApiTbl, DateUnpack) == 75 * sizeof(void*));
static_assert(offsetof(ApiTbl, MsrOpen) == 79 * sizeof(void*));
static_assert(offsetof(ApiTbl, DevOpen) == 87 * sizeof(void*));
static_assert(offsetof(ApiTbl, SndPlay) == 97 * sizeof(void*));
static_assert(offsetof(ApiTbl, FindFirst) == 101 * sizeof(void*));
static_assert(offsetof(ApiTbl, PortOpen) == 106 * sizeof(void*));
static_assert(offsetof(ApiTbl, CrcCalc) == 110 * sizeof(void*));
static_assert(offsetof(ApiTbl, Nop) == 114 * sizeof(void*));
static_assert(offsetof(ApiTbl, FileTryLock) == 115 * sizeof(void*));
