// The records of the minidump file format that the crash reporter writes (little-endian,
// packed as the format lays them out).
#pragma once

#include <cstdint>

namespace launcher::md {

constexpr uint32_t kSignature = 0x504d444d;  // "MDMP"
constexpr uint32_t kVersion = 0xa793;
// The content the report asks for: data segments, handle data, unloaded modules, indirectly
// referenced memory, process and thread data, private read-write memory, full memory
// information, thread information, inaccessible memory ignored.
constexpr uint64_t kDumpType = 0x21B65;

// Stream types written
enum StreamType : uint32_t {
  kThreadList = 3,
  kModuleList = 4,
  kException = 6,
  kSystemInfo = 7,
  kMemory64List = 9,
  kMiscInfo = 15,
  kMemoryInfoList = 16,
  kLinuxProcStatus = 0x47670003,
  kLinuxMaps = 0x47670009,
};

#pragma pack(push, 4)

struct Header {
  uint32_t signature;
  uint32_t version;
  uint32_t streamCount;
  uint32_t streamDirRva;
  uint32_t checkSum;
  uint32_t timeDateStamp;
  uint64_t flags;
};
static_assert(sizeof(Header) == 32);

struct Location {
  uint32_t size;
  uint32_t rva;
};

struct Directory {
  uint32_t type;
  Location where;
};
static_assert(sizeof(Directory) == 12);

struct MemoryDescriptor {
  uint64_t start;
  Location memory;
};
static_assert(sizeof(MemoryDescriptor) == 16);

struct Thread {
  uint32_t threadId;
  uint32_t suspendCount;
  uint32_t priorityClass;
  uint32_t priority;
  uint64_t teb;
  MemoryDescriptor stack;
  Location context;
};
static_assert(sizeof(Thread) == 48);

struct FixedFileInfo {
  uint32_t words[13];
};

struct ModuleRec {
  uint64_t base;
  uint32_t size;
  uint32_t checkSum;
  uint32_t timeDateStamp;
  uint32_t nameRva;
  FixedFileInfo version;
  Location cvRecord;
  Location miscRecord;
  uint64_t reserved0;
  uint64_t reserved1;
};
static_assert(sizeof(ModuleRec) == 108);

constexpr uint32_t kCvElfBuildId = 0x4270454c;  // "BpEL": a GNU build id follows

struct ExceptionRec {
  uint32_t code;   // the signal number
  uint32_t flags;  // the signal's si_code
  uint64_t record;
  uint64_t address;
  uint32_t paramCount;
  uint32_t unused;
  uint64_t params[15];
};

struct ExceptionStream {
  uint32_t threadId;
  uint32_t alignment;
  ExceptionRec exception;
  Location context;
};
static_assert(sizeof(ExceptionStream) == 168);

struct SystemInfo {
  uint16_t arch;  // 9: AMD64
  uint16_t level;
  uint16_t revision;
  uint8_t cpuCount;
  uint8_t productType;
  uint32_t major, minor, build;
  uint32_t platform;  // 0x8201: Linux
  uint32_t csdVersionRva;
  uint16_t suiteMask;
  uint16_t reserved;
  uint32_t vendor[3];
  uint32_t versionInfo;
  uint32_t featureInfo;
  uint32_t amdExtended;
};
static_assert(sizeof(SystemInfo) == 56);

struct MiscInfo {
  uint32_t size;
  uint32_t flags;  // 1: the process id is set
  uint32_t processId;
  uint32_t createTime, userTime, kernelTime;
};
static_assert(sizeof(MiscInfo) == 24);

struct MemoryInfoListHeader {
  uint32_t headerSize;
  uint32_t entrySize;
  uint64_t count;
};

struct MemoryInfo {
  uint64_t base;
  uint64_t allocationBase;
  uint32_t allocationProtect;
  uint32_t alignment1;
  uint64_t regionSize;
  uint32_t state;
  uint32_t protect;
  uint32_t type;
  uint32_t alignment2;
};
static_assert(sizeof(MemoryInfo) == 48);

struct Memory64Header {
  uint64_t count;
  uint64_t baseRva;
};

struct Memory64Descriptor {
  uint64_t start;
  uint64_t size;
};

// The AMD64 thread context.
struct Context {
  uint64_t home[6];
  uint32_t flags;
  uint32_t mxCsr;
  uint16_t cs, ds, es, fs, gs, ss;
  uint32_t eflags;
  uint64_t dr0, dr1, dr2, dr3, dr6, dr7;
  uint64_t rax, rcx, rdx, rbx, rsp, rbp, rsi, rdi;
  uint64_t r8, r9, r10, r11, r12, r13, r14, r15;
  uint64_t rip;
  uint8_t fltSave[512];  // FXSAVE image
  uint8_t vector[26 * 16];
  uint64_t vectorControl;
  uint64_t debugControl;
  uint64_t lastBranchToRip, lastBranchFromRip, lastExceptionToRip, lastExceptionFromRip;
};
static_assert(sizeof(Context) == 1232);
static_assert(__builtin_offsetof(Context, rip) == 0xf8);

constexpr uint32_t kContextAmd64 = 0x00100000;
constexpr uint32_t kContextControl = kContextAmd64 | 0x1;
constexpr uint32_t kContextInteger = kContextAmd64 | 0x2;
constexpr uint32_t kContextSegments = kContextAmd64 | 0x4;
constexpr uint32_t kContextFloat = kContextAmd64 | 0x8;

#pragma pack(pop)

}  // namespace launcher::md
