// KeptEngine: what a test program whose pages run for real keeps from test to test: one
// host record whose trees travel over the platform's real connections, and one script
// engine, taken into the framework's context as a test starts and kept again as it ends,
// so that the engine and the database class library it loads are made once a program.
// Header only: a program that uses it links zapi_net and the page libraries.
#pragma once

#include "HostCtx.h"
#include "scr/MnjScr.h"
#include "support/NetCnc.h"
#include "support/XmlTree.h"
#include "xml/XmlTbl.h"
#include "zfrn/windows/frame/FrnCtx.h"

// The host record of the pages that talk to the tests' servers: the linked platform double
// and an XML table of its own over NetCnc.
inline HostCtx* NetHost() {
  static HostCtx* process = [] {
    auto* h = new HostCtx{};
    static XmlTbl xml{};  // trees sent over real connections
    OpenXmlH(&xml, &NetCnc(), LinkedApi().Tbl());
    h->Api = LinkedApi().Tbl();
    h->Xml = &xml;
    h->Cnc = &NetCnc();
    return h;
  }();
  return process;
}

class KeptEngine {
public:
  // The kept engine, when there is one, into the framework's context.
  static void Take() {
    Engine& e = Kept();
    if (!e.scr) return;
    FrnCtx& f = Frn();
    f.scr = e.scr;
    f.scrLib = e.lib;
    f.nvoMnjScr = e.nvo;
    f.delMnjScr = e.del;
  }
  // The context's engine kept for the next test; the context then holds none, so that the
  // test's own end frees nothing.
  static void Keep() {
    FrnCtx& f = Frn();
    if (f.scr) Kept() = Engine{f.scr, f.scrLib, f.nvoMnjScr, f.delMnjScr};
    f.scr = nullptr;
    f.scrLib = nullptr;
  }

private:
  struct Engine {
    MnjScr* scr = nullptr;
    void* lib = nullptr;
    NvoMnjScrFn nvo = nullptr;
    DelMnjScrFn del = nullptr;
  };
  static Engine& Kept() {
    static Engine e;
    return e;
  }
};
