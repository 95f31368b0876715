// What the stand-in framework saw of the platform's start-up, for the entry tests.
#pragma once

#include <cstdint>

#include "ZDefs.h"

struct StandinReport {
  int calls = 0;              // Param and Principal calls, counted together
  int paramAt = 0;            // the call number of Param (0: never)
  int principalAt = 0;        // the call number of Principal
  int paramFlag = -1;
  int hostAnswers[2] = {-1, -1};  // to codes 1 and 0
  int apiNullSlots = -1;      // function slots left null
  int apiReservedSet = -1;    // reserved slots not null
  int cncNullSlots = -1;
  int32_t startFlag = -1, altDirFlag = -1, srvLibFlag = -1, srvPort = -1;
  const zchar* baseDir = nullptr;
  int roundTrip = 0;          // a text saved and loaded back through the table
  int crcMatches = 0;         // TxtLoad's CRC equals CrcCalcWide's
  int netSlots = 0;           // LZO and a listening connection work through the tables
};

using StandinReportFn = StandinReport* (*)();
using StandinSetupFn = void (*)(int result, const char* scratchFile);
