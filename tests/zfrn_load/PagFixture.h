// Page tests: the loading fixture with a page on a window whose local page folder is
// <dir>/pages, page texts, and the script engine loaded on demand.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "LoadFixture.h"
#include "scr/MnjScr.h"
#include "zfrn/pages/bridge/MnjFrnScr2.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/page/WzrdEntry.h"
#include "zfrn/windows/frame/FrnEntry.h"
#include "zfrn/xml/XmlDct.h"

inline std::u16string Pag(const std::u16string& body, const std::u16string& atts = u"") {
  return u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r<pag xmlns=\"" + kPageNs + u"\"" + atts +
         u">\r" + body + u"\r</pag>\r";
}

class PagLoadTest : public LoadTest {
protected:
  void SetUp() override {
    LoadTest::SetUp();
    std::filesystem::create_directories(dir.Sys("pages"));
    saveWzrd_ = Wzrds();
  }
  void TearDown() override {
    pag.reset();
    Wzrds() = saveWzrd_;
    FrnCtx& f = Frn();
    if (f.scr && f.delMnjScr) f.delMnjScr(f.scr);
    f.scr = nullptr;
    if (f.scrLib) api.tbl.LibFree(f.scrLib);
    f.scrLib = nullptr;
    delete f.bridge;
    f.bridge = nullptr;
    LoadTest::TearDown();
  }
  // A window whose local page folder is <dir>/pages, with a page on it.
  PagZ& Page(const std::u16string& cfgExtra = u"", const std::u16string& pages = u"127.0.0.1",
             int rightPag = 0) {
    Wnd(LoadCfgText(pages, u"pw", cfgExtra));
    wnd->SetCfg(u"server", u"local", FromUtf8(dir.Sys("pages")).c_str());
    pag = std::make_unique<PagZ>(rightPag, nullptr, wnd.get(), nullptr);
    wnd->root = pag.get();
    return *pag;
  }
  void Put(const std::string& name, const std::u16string& text) {
    std::filesystem::create_directories(std::filesystem::path(dir.Sys(name)).parent_path());
    api.tbl.TxtSave(dir.Wide(name).c_str(), text.c_str(), 0);
  }
  // A local page "_<name>" with a title.
  void PutTitled(const std::string& name) {
    Put("pages/" + name + ".zpl", Pag(u"<grp dim=\"1,1,10,20\"><txt>x</txt></grp>",
                                      u" tit=\"" + FromUtf8(name) + u"\""));
  }
  static std::u16string Tit(PagZ& p) {
    const Att* a = p.FindAtt(u"tit");
    return a && a->GetStr(kSlotText) ? a->GetStr(kSlotText) : u"<none>";
  }
  static int Load(PagZ& p, const zchar* name, int histOp = 0, int async = 0) {
    PagLoadArgs a;
    a.name = name;
    a.histOp = histOp;
    a.async = async;
    return p.LoadPag(a);
  }
  // The page written back as text.
  static std::u16string Written(PagZ& p) {
    XmlDct doc;
    Elm::WriteXml(&p, 0, doc.GetBuf());
    const zchar* t = doc.GetBuf()->GetTxt();
    return t ? t : u"";
  }
  static bool Shows(PagZ& p, const std::u16string& text) {
    return Written(p).find(text) != std::u16string::npos;
  }

  // The real script engine and bridge, for pages whose scripts must compile.
  void UseScripts() {
    api.libDir.clear();  // Zscr.so beside the test program
    if (!Frn().bridge) Frn().bridge = new MnjFrnScr2;
    host.Api = api.Tbl();
  }

  std::unique_ptr<PagZ> pag;

private:
  WzrdFns saveWzrd_{};
};
