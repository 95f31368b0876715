// SrvPeer: a page and database server of the tests' own on 127.0.0.1 and a free port. It
// speaks the client protocol from the wire up, with plain sockets and liblzo2 only (none of
// the client's connection code): compressed frames, ints, counted UTF-16LE texts, raw
// bytes and trees in token-stream form; the greetings "Servicio80", "Servicio7" and
// "Servicio8"; every opcode of both generations. It records what each connection sent
// and answers from the hooks below.
//
// Use:
//   SrvPeer srv;
//   srv.onTree = [](const PeerSession&, const PeerReq& r) { PeerTree t; t.Add(u"d", u"1"); return t; };
//   ... a client connects to 127.0.0.1:srv.Port() ...
//   ASSERT_TRUE(srv.WaitFor([&] { return srv.ReqCount(0) == 3; }));
//   PeerSession s = srv.Session(0);
//
// Hooks run on the peer's connection threads; set them before clients connect. Every read
// of the peer waits at most a few seconds, so a client that stops talking fails a test
// rather than hanging it.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// A tree as it travels: name, value, attributes in order, children.
struct PeerTree {
  std::u16string name, value;
  std::vector<std::pair<std::u16string, std::u16string>> atts;
  std::vector<PeerTree> kids;

  const std::u16string* Att(std::u16string_view n) const;  // null when absent
  std::u16string AttOr(std::u16string_view n, std::u16string_view dflt = u"") const;
  const PeerTree* Kid(std::u16string_view n) const;         // the first of that name
  PeerTree& Add(std::u16string kidName, std::u16string kidValue = u"");  // a new child
  PeerTree& Set(std::u16string att, std::u16string val);    // sets or adds; returns *this
  // "name=value" for every attribute, joined by ";" (tests compare whole logins this way).
  std::u16string AttList() const;
};

// One request as the peer read it.
struct PeerReq {
  int op = 0;
  int frame = 0;                       // the client's frame the opcode came in (0: the first)
  std::vector<int> ints;               // ints after the opcode, in order
  std::vector<std::u16string> texts;   // texts and character blocks, in order
  std::string bytes;                   // the byte block
  PeerTree tree;                       // the request tree, for requests that carry one
};

// What one connection sent.
struct PeerSession {
  std::u16string service;                 // the greeting
  PeerTree login;                         // after "Servicio80" and "Servicio7"
  std::vector<std::u16string> loginTexts; // after "Servicio8": user, password, role, language
  std::vector<PeerReq> reqs;             // every request, unless the peer only counts them
  size_t reqCount = 0;                    // requests read so far
  int frames = 0;                         // frames received so far
  bool ended = false;                     // the client closed, or the peer gave up on it
  std::u16string fault;                   // why the peer stopped reading, when it was not a close
};

class SrvPeer {
public:
  SrvPeer();
  ~SrvPeer();  // closes every connection and waits for its threads
  SrvPeer(const SrvPeer&) = delete;
  SrvPeer& operator=(const SrvPeer&) = delete;

  int Port() const { return port_; }

  // ---- Answers ------------------------------------------------------------------------------
  // The reply tree of an exec (8888 or 7777 named "exec"), a hello (9), a cursor request
  // (6, 6666) and a tree request (7, 8). Default: an empty tree.
  std::function<PeerTree(const PeerSession&, const PeerReq&)> onTree;
  // When set, an exec request is answered by this hook instead of onTree, with the requests
  // the session sent since its previous exec (the batch: "stmt", "sp" ... trees in order).
  std::function<PeerTree(const std::vector<PeerTree>& batch)> onExec;
  // A page (1): its text and the answer tree. Default: empty text, empty tree.
  std::function<std::pair<std::u16string, PeerTree>(const PeerSession&, const PeerReq&)> onPage;
  // A file (2): its bytes and the answer tree.
  std::function<std::pair<std::string, PeerTree>(const PeerSession&, const PeerReq&)> onFile;
  // A stored text or byte block (4, 5): the result and the kept flag. Default: 1, 0.
  std::function<std::pair<int, int>(const PeerSession&, const PeerReq&)> onPut;
  // A copy to the client (3 with direction 3): the bytes. Default: none.
  std::function<std::string(const PeerSession&, const PeerReq&)> onCopyFrom;
  // When set, a page or file answer (1, 2) announces this count instead and sends no
  // characters or bytes; its answer tree still follows.
  std::optional<int> badCount;

  // The named request "SrvReference" while onTree is not set: the peer keeps reference trees
  // by page name. A request whose tree has a child "save" stores that child's tree under the
  // request's "pag" and answers an empty tree; any other answers a tree whose first child is
  // the tree kept for its "pag" (nothing when none is kept).
  void SetReference(const std::u16string& pag, PeerTree tree);
  std::optional<PeerTree> Reference(const std::u16string& pag);
  size_t ReferenceSaves();

  // False: requests are counted but not kept (long benchmark runs); with onExec set, the
  // requests since the last exec still are, for its batch. Set before clients connect.
  bool keepReqs = true;
  // True: a server that accepts and reads but never answers anything. Set before clients
  // connect; its connections still end when a client stays quiet for the read limit.
  bool silent = false;
  // True: a server that accepts and never reads at all, so that a client's large send finds
  // no room; its connections end only with the peer. Set before clients connect.
  bool deaf = false;
  // Above 0: every answer goes out one byte at a time, a byte every trickleMs, until the
  // client goes away. Set before clients connect.
  int trickleMs = 0;

  // While held, answers wait (a bounded time) until Release.
  void Hold();
  void Release();
  // Ends every open connection from the peer's side, as a server that goes away.
  void DropAll();

  // ---- What arrived -------------------------------------------------------------------------
  std::vector<PeerSession> Sessions();
  PeerSession Session(size_t i);      // an empty session when there is none
  size_t SessionCount();
  size_t ReqCount(size_t session);
  // Waits until the condition holds (checked whenever anything arrives); false on time-out.
  bool WaitFor(const std::function<bool()>& cond, int ms = 5000);

private:
  struct Conn;
  void AcceptLoop();
  void Serve(Conn* c, size_t index);
  void Changed();
  void WaitHeld();

  int listenFd_ = -1;
  int port_ = 0;
  bool stop_ = false;
  bool held_ = false;
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<PeerSession> sessions_;
  std::map<std::u16string, PeerTree> references_;  // under m_
  size_t referenceSaves_ = 0;
  std::vector<std::unique_ptr<Conn>> conns_;
  std::thread acceptor_;
};
