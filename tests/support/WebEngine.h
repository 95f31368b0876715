// WebEngine: the tests' stand-in for the web engine that serves generated web pages. It
// takes the script out of a generated page file, compiles it with the real script engine
// (Zscr.so, loaded by name from the program's folder, which loads Zdb8.so for the page's
// ZDB8 driver) and runs the page's web functions (webPage, Page, Server, ini, ...) with the
// posted form fields as eForm and the request headers as eHeader, in the backslash form in
// which every outside text enters a script. A page's zdb.connect() without arguments goes
// to 127.0.0.1 at the port given with SetServer (a SrvPeer in the tests).
//
// Use:
//   SrvPeer srv;  srv.onTree = ...;
//   WebEngine web;
//   web.SetServer(srv.Port());
//   ASSERT_TRUE(web.Load(pageText)) << web.Error();
//   std::u16string html = web.Call(u"webPage", {{u"data", u"{}"}});
//
// The engine and its host record live as long as the process (the libraries keep the first
// record they are given); one WebEngine at a time.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ZDefs.h"

class Objeto;

class WebEngine {
public:
  using Fields = std::vector<std::pair<std::u16string, std::u16string>>;

  WebEngine();
  ~WebEngine();
  WebEngine(const WebEngine&) = delete;
  WebEngine& operator=(const WebEngine&) = delete;

  // Where the page's zdb.connect() goes: 127.0.0.1 and this port.
  void SetServer(int port);
  // The script of a page file (its CDATA sections joined), compiled, and Main constructed.
  // False with Error() set when the page has no script or it does not compile.
  bool Load(const std::u16string& pageText);
  // Compiles a bare script text instead.
  bool LoadScript(const std::u16string& script);
  // Runs fun(eForm,eHeader) to its end, resuming it each time it waits for the server;
  // the text of its result, or "<not done>" when it did not end within the bounds.
  std::u16string Call(const zchar* fun, const Fields& form = {}, const Fields& header = {});
  // The script's compile error or the bridge's error reports (ShowErr), joined.
  std::u16string Error() const { return error_; }

  // The engine's factory table (over the real TCP connections). A test program that runs
  // the engine makes its trees with it, never with another table of its own: the XML
  // library keeps the connection table of the last one filled.
  static struct XmlTbl& Xml();
  // The engine's script manager (null when Zscr.so did not load), for the page checks that
  // compile scripts through the framework's hook.
  static class MnjScr* Mgr();

  // The script text of a page file (CDATA joined, "]]]]><![CDATA[>" undone); "" when none.
  static std::u16string ScriptOf(const std::u16string& pageText);

private:
  void Unload();
  Objeto* obj_ = nullptr;
  std::u16string error_;
};
