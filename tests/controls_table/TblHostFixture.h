// The table through the real host: pages built by the element factory whose "tbl"
// elements get their controls from ZOtbl.so in the test program folder, with the library
// loads and the DelObjDLL calls counted.
#pragma once

#include <dlfcn.h>

#include <string>
#include <vector>

#include "HostCtx.h"
#include "support/XmlTree.h"
#include "zfrn/elements/host/ObjetoX.h"
#include "zfrn_elements/ElmFixture.h"

class TblHostTest : public ElmTest {
protected:
  void SetUp() override {
    ElmTest::SetUp();
    Frn().xml = &LinkedXml();
    ctx.Xml = &LinkedXml();
    Frn().host = &ctx;
    loads().clear();
    realLoad() = api.tbl.LibLoad;
    realProc() = api.tbl.LibGetProc;
    api.tbl.LibLoad = RecordingLoad;
    api.tbl.LibGetProc = CountingProc;
  }

  // The first plug-in host among the page's elements, depth first; null when none.
  static ObjetoX* FirstHost(Base* e) {
    if (!e) return nullptr;
    if (ObjetoX* h = ObjetoX::From(e)) return h;
    for (size_t i = 0; i < e->GetChildCnt(); ++i)
      if (ObjetoX* h = FirstHost(e->GetChildAt(static_cast<int>(i)))) return h;
    return nullptr;
  }
  static std::vector<std::u16string>& loads() {
    static std::vector<std::u16string> v;
    return v;
  }
  static int& dels() {
    static int n = 0;
    return n;
  }

  HostCtx ctx;

private:
  using LoadFn = void* (*)(const zchar*, int);
  using ProcFn = void* (*)(void*, const char*);
  static LoadFn& realLoad() {
    static LoadFn f = nullptr;
    return f;
  }
  static ProcFn& realProc() {
    static ProcFn f = nullptr;
    return f;
  }
  static DelObjDLLFn& realDel() {
    static DelObjDLLFn f = nullptr;
    return f;
  }
  static void* RecordingLoad(const zchar* name, int fatal) {
    loads().push_back(name ? name : u"(null)");
    return realLoad()(name, fatal);
  }
  static void CountingDel(BotonVrt* c) {
    ++dels();
    realDel()(c);
  }
  // Only ZOtbl.so's DelObjDLL is counted; other plug-ins keep their own.
  static void* CountingProc(void* module, const char* name) {
    void* p = realProc()(module, name);
    Dl_info info{};
    if (p && std::string(name) == kDelObjDLLName && dladdr(p, &info) && info.dli_fname &&
        std::string(info.dli_fname).find("/ZOtbl.so") != std::string::npos) {
      realDel() = reinterpret_cast<DelObjDLLFn>(p);
      return reinterpret_cast<void*>(&CountingDel);
    }
    return p;
  }
};
