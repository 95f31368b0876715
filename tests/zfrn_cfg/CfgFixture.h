// Configuration tests: a window whose program folder is a fresh temporary folder, the
// platform table over real files, and the in-memory password store where the loader
// looks for ZSecret.so.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/FakeSecretStore.h"
#include "support/RecordingVnt2.h"
#include "support/TempDir.h"
#include "support/TestText.h"
#include "zfrn/windows/frame/FrnCtx.h"

class CfgTest : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = Frn();
    Frn().api = api.Tbl();
    api.libDir = FakeSecretStore::Dir();
    ASSERT_TRUE(fake.Ok());
  }
  void TearDown() override { Frn() = saved_; }

  // A page window over the temporary program folder.
  std::unique_ptr<RecordingVnt2> Wnd() {
    auto w = std::make_unique<RecordingVnt2>();
    w->progDir = FromUtf8(dir.Path());
    return w;
  }
  // Writes a configuration file as the platform writes text files (UTF-16LE, BOM).
  void WriteCfg(const std::u16string& text, const char* name = "config.zpl") {
    api.tbl.TxtSave(dir.Wide(name).c_str(), text.c_str(), 0);
  }
  // The text of a file, or "<missing>".
  std::u16string ReadCfg(const char* name = "config.zpl") {
    const std::u16string path = dir.Wide(name);
    const int n = api.tbl.TxtGetLen(path.c_str());
    if (n <= 0) return u"<missing>";
    std::u16string t(static_cast<size_t>(n), u'\0');
    api.tbl.TxtLoad(path.c_str(), t.data(), t.size(), nullptr);
    return t.c_str();
  }
  // What xmllint finds at an XPath expression in a file; "<xmllint failed>" otherwise.
  std::string XPath(const std::string& expr, const char* name = "config.zpl") {
    const std::string cmd = "xmllint --xpath \"" + expr + "\" '" + dir.Sys(name) + "' 2>/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "<xmllint failed>";
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return pclose(p) == 0 ? out : "<xmllint failed>";
  }
  static std::u16string Val(RecordingVnt2& w, const zchar* section, const zchar* key,
                            int raw = 0) {
    const zchar* v = w.GetCfg(section, key, raw);
    return v ? v : u"<null>";
  }

  ApiTblDouble api;
  TempDir dir;
  FakeSecretStore fake;

private:
  FrnCtx saved_;
};

// A configuration file in the default layout with the given user and password.
inline std::u16string CfgText(const std::u16string& user, const std::u16string& password,
                              const std::u16string& extra = u"") {
  return u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r"
         u"<config xmlns=\"http://www.zelvarine.com/2003/ZSchema\">\r"
         u"\t<start frame=\"_zs_frame\" page=\"_zs_ini.zpl\"/>\r"
         u"\t<server pages=\"10.0.0.5\" local=\"\"/>\r"
         u"\t<user name=\"" + user + u"\" password=\"" + password +
         u"\" role=\"r1\" language=\"SPANISH\"/>\r" + extra +
         u"</config>\r";
}
