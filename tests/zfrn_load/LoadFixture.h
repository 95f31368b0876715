// Page-loading tests: a window over a fresh program folder with a written config.zpl, the
// platform table over real files and threads, the XML library over real connections, and
// the real page-and-file session manager, which reaches the tests' servers.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "HostCtx.h"
#include "Zdb8s2.h"
#include "common/DbEnv.h"
#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/FrnRestore.h"
#include "support/NetCnc.h"
#include "support/RecordingVnt2.h"
#include "support/SrvPeer.h"
#include "support/TempDir.h"
#include "support/TestText.h"
#include "xml/EXml.h"
#include "zfrn/windows/frame/FrnCtx.h"

// What a shell command prints, without its last line break.
inline std::string ShellOut(const std::string& cmd) {
  std::string out;
  if (FILE* f = popen(cmd.c_str(), "r")) {
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    pclose(f);
  }
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

inline const std::u16string kPageNs = u"http://www.zelvarine.com/2003/ZSchema";

// A configuration naming the server pages text and a login.
inline std::u16string LoadCfgText(const std::u16string& pages, const std::u16string& password,
                                  const std::u16string& extra = u"") {
  return u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r<config xmlns=\"" + kPageNs +
         u"\">\r<start frame=\"_zs_frame\" page=\"_zs_ini.zpl\"/>\r<server pages=\"" + pages +
         u"\" local=\"\"/>\r<user name=\"ana\" password=\"" + password +
         u"\" role=\"boss\" language=\"es\"/>\r" + extra + u"</config>\r";
}

class LoadTest : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = Frn();
    OpenXmlH(&xml, &NetCnc(), api.Tbl());
    host.Api = api.Tbl();
    host.Cnc = &NetCnc();
    host.Xml = &xml;
    zdb::Env().host = &host;
    Frn().api = api.Tbl();
    Frn().xml = &xml;
    Frn().host = &host;
    Frn().zdbs = &mgr;
    // No password store: the tests' passwords stand in the configuration file.
    api.libDir = dir.Sys("nolibs");
  }
  void TearDown() override {
    wnd.reset();
    // The workers end before the process-wide mutex they share goes.
    EXPECT_EQ(ApiTblDouble::WaitThreads(), 1);
    if (Frn().workerMtx) api.tbl.MtxDel(Frn().workerMtx);
    zdb::Env() = zdb::DbEnv{};
    RestoreFrn(saved_);
  }

  // The page window over the program folder, its configuration read from config.zpl.
  RecordingVnt2& Wnd(const std::u16string& cfgText) {
    api.tbl.TxtSave(dir.Wide("config.zpl").c_str(), cfgText.c_str(), 0);
    wnd = std::make_unique<RecordingVnt2>();
    wnd->realSrv = true;
    wnd->progDir = FromUtf8(dir.Path());
    EXPECT_EQ(wnd->LoadCfg(u"config.zpl"), 1);
    return *wnd;
  }
  static std::u16string Port(const SrvPeer& s) { return FromUtf8(std::to_string(s.Port())); }
  // "127.0.0.1:<port>", the way config.zpl names a server.
  static std::u16string Addr(const SrvPeer& s) { return u"127.0.0.1:" + Port(s); }
  // Waits until every connection of the peer has ended.
  static void Drain(SrvPeer& s) {
    s.WaitFor([&] {
      for (const PeerSession& p : s.Sessions())
        if (!p.ended) return false;
      return true;
    });
  }

  ApiTblDouble api;
  TempDir dir;
  XmlTbl xml{};
  HostCtx host{};
  MnjZdb8s2 mgr;
  std::unique_ptr<RecordingVnt2> wnd;

private:
  FrnCtx saved_;
};
