// Threads, events, sleeping, local time and process exit of the service table.
#pragma once

#include "api/ApiTbl.h"

namespace zapi {

void* ThrStart(ZThrProc routine, void* param);
int ThrClose(void* handle);  // any handle; null: 0

void* EvntNvo();  // auto-reset, not signalled
int EvntSet(void* event);
int EvntReset(void* event);
int EvntWait(void* handle);  // kWaitSignalled, or kWaitFailed for null or a handle that cannot wait
int EvntDel(void* handle);

void ThrSleep(int ms);
int TimeGet(int* year, int* month, int* day, int* dayOfWeek, int* hour, int* minute, int* second,
            int* millisecond);

[[noreturn]] void ProcExit();
void Nop();

}  // namespace zapi
