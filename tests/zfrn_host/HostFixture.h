// Host element tests: pages of real groups whose controls come from the test plug-ins
// ZOzt.so (any tag) and ZOlist.so ("list") in the test program folder, with every library
// load recorded.
#pragma once

#include <dlfcn.h>

#include <string>
#include <vector>

#include "support/TestPlugins.h"
#include "support/XmlTree.h"
#include "zfrn/elements/host/ObjetoX.h"
#include "zfrn_elements/ElmFixture.h"
#include "zfrn_windows/WndFixture.h"

class HostTest : public ElmTest {
protected:
  static std::string PluginDir() { return TestPluginDir(); }
  void SetUp() override {
    ElmTest::SetUp();
    Frn().xml = &LinkedXml();
    UseTestPlugins(api);
    loads().clear();
    realLoad() = api.tbl.LibLoad;
    api.tbl.LibLoad = RecordingLoad;
  }
  // A host for the tag inside the parent, appended as the factory would; null without a
  // control.
  ObjetoX* Host(Grupo* parent, const zchar* tag, const zchar* dll = u"ZOzt") {
    return static_cast<ObjetoX*>(parent->NvoCtl(-1, tag, dll));
  }
  // The counts a test plug-in keeps: made and deleted controls, and its third count
  // (ZOzt's paints, ZOlist's shown current rows); -1 while it is not loaded.
  static void Counts(const char* lib, int* made, int* deleted, int* third = nullptr) {
    *made = *deleted = -1;
    if (third) *third = -1;
    void* m = dlopen((PluginDir() + "/" + lib + ".so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!m) return;
    const std::string fn = std::string(lib) + "Counts";
    auto counts = reinterpret_cast<void (*)(int*, int*, int*)>(dlsym(m, fn.c_str()));
    if (counts) counts(made, deleted, third);
    dlclose(m);
  }
  static void PaintCount(int* paints) {
    int made, deleted;
    Counts("ZOzt", &made, &deleted, paints);
  }
  // The library names loaded since the test began.
  static std::vector<std::u16string>& loads() {
    static std::vector<std::u16string> v;
    return v;
  }

private:
  using LoadFn = void* (*)(const zchar*, int);
  static LoadFn& realLoad() {
    static LoadFn f = nullptr;
    return f;
  }
  static void* RecordingLoad(const zchar* name, int fatal) {
    loads().push_back(name ? name : u"(null)");
    return realLoad()(name, fatal);
  }
};
