// FrnCtx: the services the platform layer hands the framework, one set per process.
#pragma once

struct ApiTbl;
struct CncTbl;
struct XmlTbl;
class MnjWin;

// Filled once by the framework's entry before any window exists and cleared when it
// returns; deep code (exports, editors) reaches the platform through it. None is owned.
struct FrnCtx {
  ApiTbl* api = nullptr;
  CncTbl* cnc = nullptr;
  MnjWin* win = nullptr;
  XmlTbl* xml = nullptr;
};

FrnCtx& Frn();
