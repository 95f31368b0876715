// Entry points bound by name across libraries: the platform's and the framework's.
#pragma once

#include "ZDefs.h"

class MnjWin;
struct ApiTbl;
struct CncTbl;

// The host query callback the platform hands to the framework: a fixed answer per code.
using HostQryFn = int (*)(int code);

// Zapi.so "Principal": called by the launcher; its result is the process exit code.
// baseFolder is kept (not copied): the caller keeps it alive for the process's life.
using ZapiPrincipalFn = int (*)(void* instance, void* previous, int startFlag,
                                const zchar* baseFolder);

// Zfrn.so "Param": keeps the start flag; called once, before the framework's Principal.
using FrnParamFn = int (*)(int startFlag);

// Zfrn.so "Principal": runs the program's whole life (message loop included) and returns
// the exit code when the main frame has closed. The tables stay valid until it returns.
using FrnPrincipalFn = int (*)(HostQryFn hostQuery, MnjWin* windowManager, ApiTbl* api,
                               CncTbl* cnc);
