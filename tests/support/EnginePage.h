// EnginePage: one page on a recording window, loaded from its text with the real bridge in
// the framework's context, so that a script in it makes the engine (Zscr.so) load by name.
// The end deletes the page, frees the engine and empties the context again.
// Header only: the programs that use it link the page libraries; the doubles do not.
#pragma once

#include <memory>
#include <string>

#include "HostCtx.h"
#include "scr/MnjScr.h"
#include "support/ApiTblDouble.h"
#include "support/RecordingMnjWin.h"
#include "support/RecordingVnt2.h"
#include "support/XmlTree.h"
#include "zfrn/pages/bridge/MnjFrnScr2.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

struct EnginePage {
  ApiTblDouble api;
  RecordingMnjWin win;
  RecordingVnt2 wnd;
  HostCtx host{};
  MnjFrnScr2 bridge;
  std::unique_ptr<PagZ> pag;

  explicit EnginePage(const zchar* text) {
    FrnCtx& f = Frn();
    f.api = api.Tbl();
    f.win = &win;
    f.xml = &LinkedXml();
    host.Api = api.Tbl();
    host.Xml = &LinkedXml();
    f.host = &host;
    f.bridge = &bridge;
    XmlDct doc;
    doc.Parse(text, 1);
    pag = std::make_unique<PagZ>(0, nullptr, &wnd, nullptr);
    pag->LoadXml(doc.GetChild(0), 0);
    wnd.root = pag.get();
  }
  ~EnginePage() {
    pag.reset();
    FrnCtx& f = Frn();
    if (f.scr && f.delMnjScr) f.delMnjScr(f.scr);
    if (f.scrLib) api.tbl.LibFree(f.scrLib);
    f = FrnCtx{};
  }
  EnginePage(const EnginePage&) = delete;
  EnginePage& operator=(const EnginePage&) = delete;
};

// A page whose script installs the database driver and makes a database object, so that
// the database class library loads beside the engine.
inline constexpr const zchar* kZdbEnginePage =
    u"<pag><script>InstallDriver(\"ZDB8\"); class Main { var zdb; fun Main { zdb=new ZDB; } }</script></pag>";

// The script text of a generated page: what stands in its CDATA section, or nothing.
inline std::u16string PageScript(const std::u16string& page) {
  const size_t from = page.find(u"<![CDATA[") + 9, to = page.rfind(u"]]>");
  return from < to && to != std::u16string::npos ? page.substr(from, to - from) : std::u16string();
}
