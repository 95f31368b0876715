// VntCnc: the sessions a window hands out: a session of the session manager wrapped with
// the login rule that keeps the stored password to the configured server.
#pragma once

#include <string>

#include "ZDefs.h"
#include "db/Zdbs.h"

// The login a window's session starts with, copied on the user-interface thread so that a
// worker never reads the configuration: the configured user, password (the stored one,
// read raw), role and language, the configured server pages text, the start page and the
// engine number.
struct CncLogin {
  std::u16string user, password, role, language;
  std::u16string server;     // server/pages as configured ("127.0.0.1" when empty)
  std::u16string startPage;  // start/page, handed to Zdbs::OpenSes
  int engine = 0;            // server/eng
  // Overwrites the password before it goes.
  void Wipe();
};

// 1 when the location is local (no "//host") or names the server of the configured text
// (host compared without letter case, a missing port read as 1801).
int IsCfgServer(const zchar* location, const std::u16string& server);

// A session made from a login. Every operation that names a location first gives the inner
// session the password that location may have: a password given through SetLogin goes
// everywhere (it came with the load that names its server); otherwise the stored password
// goes only to a local location or to the configured server, and any other server gets an
// empty one. Texts given to SetLogin replace the configured ones when they are not empty.
class VntCnc final : public Zdbs {
public:
  // Opens a session of the process's session manager for the login; null when the manager
  // gives none. Safe on any thread: the manager is guarded.
  static VntCnc* Open(const CncLogin& login);
  // Releases a session made by Open (any thread); null is ignored.
  static void Close(Zdbs* cnc);
  // How many sessions made by Open are still open.
  static int OpenCount();

  // ORDER Zdbs
  void SetLogin(const zchar* user, const zchar* password, const zchar* role,
                const zchar* language) override;
  const zchar* GetPag(const zchar* location, int crc, int* length, int* empty, int* modifiable,
                      zchar** globalAccess, const zchar* defaultExt, const zchar** fileName,
                      const zchar** role, EXml* roleList, const zchar** company,
                      const zchar* cssFolder, const zchar* cssName, int cssCrc,
                      EXml* sessionTree, int srvDataOnly) override;
  const zchar* GetPagDft(const zchar* location, const zchar* defaultExt) override;
  const char* GetFile(const zchar* location, int crc, int* length, int* empty,
                      int* flag) override;
  int PutFile(const zchar* location, const zchar* text, int count, const zchar* defaultExt,
              int keep, int* kept) override;
  int PutBytes(const zchar* location, const void* bytes, int count, int keep,
               int* kept) override;
  void DelBufs() override;
  void ExecTreeReq(EXml* request, EXml* reply, const zchar* location) override;
  int OpenSes(const zchar* startPage, EXml* reply) override;
  int ExecNamedReq(const zchar* name, const zchar* location, EXml* request,
                   EXml* reply) override;

private:
  VntCnc(Zdbs* inner, const CncLogin& login);
  ~VntCnc() override;
  // Gives the inner session the login for the location, when it differs from the last one.
  void LoginFor(const zchar* location);

  Zdbs* inner_;              // owned: released through the manager
  CncLogin login_;
  std::u16string given_[4];  // the SetLogin texts: user, password, role, language
  int sent_ = -1;            // the inner session's password: -1 none yet, 0 empty, 1 stored, 2 given
};
