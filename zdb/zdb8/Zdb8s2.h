// Zdb8s2 and MnjZdb8s2: the framework's page-and-file sessions and their manager.
#pragma once

#include <string>
#include <vector>

#include "SesLoc.h"
#include "ZDefs.h"
#include "db/MnjZdbs.h"
#include "db/Zdbs.h"

namespace zdb {
class DbCnc;
}

class Zdb8s2 : public Zdbs {
public:
  explicit Zdb8s2(int engine) : engine_(engine) {}
  ~Zdb8s2() override;

  // ORDER Zdbs
  void SetLogin(const zchar* user, const zchar* password, const zchar* role,
                const zchar* language) override;
  const zchar* GetPag(const zchar* location, int crc, int* length, int* empty, int* modifiable,
                      zchar** globalAccess, const zchar* defaultExt, const zchar** fileName,
                      const zchar** role, EXml* roleList, const zchar** company,
                      const zchar* cssFolder, const zchar* cssName, int cssCrc,
                      EXml* sessionTree, int srvDataOnly) override;
  const zchar* GetPagDft(const zchar* location, const zchar* defaultExt) override;
  const char* GetFile(const zchar* location, int crc, int* length, int* empty, int* flag) override;
  int PutFile(const zchar* location, const zchar* text, int count, const zchar* defaultExt,
              int keep, int* kept) override;
  int PutBytes(const zchar* location, const void* bytes, int count, int keep, int* kept) override;
  void DelBufs() override;
  void ExecTreeReq(EXml* request, EXml* reply, const zchar* location) override;
  int OpenSes(const zchar* startPage, EXml* reply) override;
  int ExecNamedReq(const zchar* name, const zchar* location, EXml* request, EXml* reply) override;

  int Engine() const { return engine_; }

private:
  struct PagArgs;
  const zchar* FetchPag(const PagArgs& a);
  // A session connection to the location's host with the greeting and the login, unflushed.
  bool Connect(const SesLoc& loc, zdb::DbCnc* cnc);
  void ReadPagAnswer(EXml* answer, const PagArgs& a);
  bool TreeExchange(int op, const zchar* name, const zchar* location, EXml* request, EXml* reply);
  int Put(const zchar* location, const void* data, int count, const zchar* defaultExt, int keep,
          int* kept, bool text);

  int engine_;
  std::u16string user_, password_, role_, language_;
  std::u16string page_;       // the last page text handed out
  bool hasPage_ = false;
  std::vector<char> file_;    // the last file handed out, with a zero byte after it
  bool hasFile_ = false;
  std::u16string fileName_, roleTxt_, company_;  // texts of the last page answer
  SesLoc last_;               // the last location parsed
};

class MnjZdb8s2 : public MnjZdbs {
public:
  // ORDER MnjZdbs
  Zdbs* NvoZdbs(int engine) override;
  void DelZdbs(Zdbs* session) override;
};
