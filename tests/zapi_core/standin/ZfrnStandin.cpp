// A stand-in for the framework library: exports Param and Principal and records what the
// platform handed over, so the entry can be tested without the real framework.
#include <cstring>
#include <string>

#include "ZfrnStandin.h"
#include "api/ApiTbl.h"
#include "api/CncTbl.h"
#include "api/Entry.h"

namespace {

// Plays the framework's side of the start-up and keeps the findings in one static report. A test
// calls StandinSetup first, which clears the report and sets the result and scratch file; the
// platform then calls Param and Principal, and StandinGet hands out the report. Principal inspects
// both tables before it uses their slots.
StandinReport report;
int result = 1;
std::u16string scratch;  // a file the stand-in may write

bool Reserved(int slot) { return (slot >= 3 && slot <= 7) || slot == 9 || (slot >= 94 && slot <= 96); }
bool Data(int slot) { return slot <= 2 || slot == 8; }

// Reads each table as an array of pointer-sized cells, so it holds only while every slot is one
// pointer wide. Data slots are left out of the count, since zero can be a proper value there.
void Inspect(ApiTbl* api, CncTbl* cnc) {
  void* const* cells = reinterpret_cast<void* const*>(api);
  report.apiNullSlots = report.apiReservedSet = 0;
  for (int i = 0; i < kApiTblSlots; ++i) {
    if (Reserved(i)) report.apiReservedSet += cells[i] != nullptr;
    else if (!Data(i)) report.apiNullSlots += cells[i] == nullptr;
  }
  void* const* cc = reinterpret_cast<void* const*>(cnc);
  report.cncNullSlots = 0;
  for (int i = 0; i < kCncTblSlots; ++i) report.cncNullSlots += cc[i] == nullptr;
  report.startFlag = api->StartFlag;
  report.altDirFlag = api->AltDirFlag;
  report.srvLibFlag = api->SrvLibFlag;
  report.srvPort = api->SrvPort;
  report.baseDir = api->BaseDir;
}

// The real connection and compression slots, not their fail-safe defaults, are in the tables.
void ExerciseNet(ApiTbl* api, CncTbl* cnc) {
  const char plain[] = "net net net net net net net net";
  unsigned char packed[128], back[64];
  // The size goes in as the room of 64 bytes and must come back as 32, the 31 characters and their
  // zero.
  size_t c = 0, u = sizeof back;
  bool lzo = api->LzoCompress(plain, sizeof plain, packed, &c) == 0 &&
             api->LzoDecompress(packed, c, back, &u) == 0 && u == sizeof plain &&
             std::memcmp(back, plain, u) == 0;
  void* listener = cnc->OpenSrv(nullptr, 0);
  report.netSlots = lzo && listener && cnc->IsOpen(listener) && cnc->GetPort(listener) > 0;
  cnc->Close(listener);
}

void Exercise(ApiTbl* api) {
  if (scratch.empty()) return;
  const zchar text[] = u"through the table";
  if (!api->TxtSave(scratch.c_str(), text, 1)) return;
  zchar buf[64] = {};
  uint32_t crc = 0;
  report.roundTrip = api->TxtLoad(scratch.c_str(), buf, 64, &crc) && std::u16string(buf) == text;
  // The array takes 36 bytes, so 36 / 2 - 1 gives the 17 characters without the terminator.
  report.crcMatches = crc == api->CrcCalcWide(text, sizeof text / 2 - 1);
}

}  // namespace

ZEXPORT int Param(int startFlag) {
  // The shared counter records order as well as number: Param before Principal gives 1 and 2.
  report.paramAt = ++report.calls;
  report.paramFlag = startFlag;
  return 1;
}

ZEXPORT int Principal(HostQryFn hostQuery, MnjWin*, ApiTbl* api, CncTbl* cnc) {
  report.principalAt = ++report.calls;
  report.hostAnswers[0] = hostQuery(1);
  report.hostAnswers[1] = hostQuery(0);
  Inspect(api, cnc);
  Exercise(api);
  ExerciseNet(api, cnc);
  return result;
}

ZEXPORT StandinReport* StandinGet() { return &report; }

ZEXPORT void StandinSetup(int r, const char* scratchFile) {
  report = StandinReport{};
  result = r;
  scratch.clear();
  // Widens byte by byte, which suits ASCII paths. A null path leaves the name empty, and Exercise
  // then skips the file round trip.
  for (const char* p = scratchFile; p && *p; ++p) scratch += static_cast<zchar>(*p);
}
