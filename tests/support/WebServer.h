// WebServer: the tests' stand-in web engine over HTTP, for generated web pages in a real
// browser. It listens on 127.0.0.1 at a free port and serves each connection on a thread of
// its own, one request a connection and one engine call at a time:
//   "/" + page + "/" + function   the function of the page's script, run by WebEngine with
//                                 the query and form-urlencoded fields as eForm and the
//                                 request headers as eHeader (both in the backslash form);
//                                 a result that starts with "{" or "[" goes as JSON, any
//                                 other as HTML; a call that does not end answers 500
//   a fixed file                  its bytes ("/assets/*" matches every path below /assets/)
//   a handler's path              what the test's handler answers for the fields
// and 404 for anything else. A page's zdb.connect() goes to the port of SetServer.
//
// Use:
//   SrvPeer srv;  srv.onExec = ...;
//   WebServer web;
//   web.SetServer(srv.Port());
//   ASSERT_TRUE(web.AddPage(u"docFACW.zpl", pageText)) << web.Error();
//   ... a browser opens web.Url("/docFACW.zpl/webPage") ...
//   WebReply r = WebFetch(web.Port(), "POST", "/docFACW.zpl/Server", "mode=code&data=%7B%7D");
//
// The engine is WebEngine's: one WebServer at a time, and no WebEngine calls of the test
// while a browser may be asking.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class WebEngine;

// One answer as it came back over HTTP.
struct WebReply {
  int status = 0;     // 0 when there was no answer
  std::string type;   // the Content-Type
  std::string body;   // the bytes
};

// One request as the server read it.
struct WebHit {
  std::string method, path;  // the path without the query
  int status = 0;
};

class WebServer {
public:
  WebServer();
  ~WebServer();  // stops listening and waits for the request in hand
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path) const;
  void SetServer(int port);

  // A generated page file served under its name; false with Error() set when its script
  // does not load.
  bool AddPage(const std::u16string& name, const std::u16string& pageText);
  // A fixed file; a path ending in "*" stands for every path that starts with the rest.
  void AddFile(const std::string& path, const std::string& type, std::string body);
  // A path answered by code of the test, with the query and form-urlencoded fields (the
  // web engine's own pages, which no generated page script stands for).
  using Form = std::vector<std::pair<std::u16string, std::u16string>>;
  void AddHandler(const std::string& path, std::function<WebReply(const Form& form)> handler);
  // A one-pixel grey PNG, for the pages' images.
  static std::string Pixel();

  // The requests served so far, and the engine's error reports of their calls, joined.
  std::vector<WebHit> Hits();
  std::u16string Error();

private:
  void Loop();
  void Serve(int fd);
  WebReply Answer(const std::string& method, const std::string& target,
                  const std::vector<std::pair<std::string, std::string>>& headers, const std::string& body);

  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex run_;  // the engine: one call at a time
  std::mutex m_;    // files, hits and errors
  std::map<std::u16string, std::unique_ptr<WebEngine>> pages_;
  std::vector<std::pair<std::string, std::pair<std::string, std::string>>> files_;
  std::map<std::string, std::function<WebReply(const Form&)>> handlers_;
  std::vector<WebHit> hits_;
  std::u16string errors_;
  std::thread thread_;
  using Conn = std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>;  // the thread, whether it ended
  std::vector<Conn> conns_;         // one a connection, touched by the accepting thread only
  std::vector<int> open_;           // the connections being served, under m_
};

// One HTTP/1.1 request to 127.0.0.1:port and its answer (a read limit of a few seconds).
WebReply WebFetch(int port, const std::string& method, const std::string& target, const std::string& body = "",
                  const std::vector<std::pair<std::string, std::string>>& headers = {});

// The form-urlencoded form of a text ("%XX" for every byte of its UTF-8 but letters, digits
// and "-_.~").
std::string WebUrlEnc(const std::u16string& text);
