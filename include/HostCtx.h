// HostCtx: the host context record that the framework hands to every library it loads.
#pragma once

#include <cstdint>

#include "ZDefs.h"

class EXml;
struct ApiTbl;
struct CncTbl;
struct XmlTbl;

// The web-serving host's request access: selector 0 headers, 1 form data (into the
// element), 2 reply headers, 3 reply text (from the element's children).
using WebReqFn = int (*)(void* request, int selector, EXml* elm);
// An in-process server connection: opened for a host text, closed by its handle.
using NvoCncLocalFn = void* (*)(const zchar* host);
using DelCncLocalFn = void (*)(void* cnc);

// ORDER HostCtx: field order is part of the cross-library contract. The framework makes
// the record zero-filled; libraries read it and never change it (only the framework writes
// ExitCode). Fields this client does not set stay zero.
struct HostCtx {
  uint32_t SrvMode = 0;               // run-mode flag: server-mode library variants when set
  uint32_t ExitCode = 0;              // exit code stored when the main frame closes
  ApiTbl* Api = nullptr;              // platform service table
  CncTbl* Cnc = nullptr;              // connection table
  XmlTbl* Xml = nullptr;              // the 16-slot XML factory table, filled by OpenXmlH
  WebReqFn WebReq = nullptr;          // never set by the desktop framework
  NvoCncLocalFn NvoCncLocal = nullptr;  // never set by the desktop framework
  DelCncLocalFn DelCncLocal = nullptr;  // never set by the desktop framework
};
static_assert(sizeof(HostCtx) == 8 + 6 * sizeof(void*), "HostCtx is two words and six pointers");
