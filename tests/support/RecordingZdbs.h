// RecordingZdbs: a page-and-file session that records what it is asked to store and
// answers from fields; everything else answers null or 0.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "db/Zdbs.h"

class RecordingZdbs : public Zdbs {
public:
  struct Put {
    std::u16string location;
    std::u16string text;
    int count;
    int keep;
  };
  std::vector<Put> puts;
  int putAnswer = 1;  // what PutFile answers
  // GetPagDft records each location asked and answers the text of pages[location], null
  // when the location is not there.
  std::vector<std::u16string> pageAsks;
  std::map<std::u16string, std::u16string> pages;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // ORDER Zdbs
  void SetLogin(const zchar* user, const zchar* password, const zchar* role,
                const zchar* language) override {}
  const zchar* GetPag(const zchar* location, int crc, int* length, int* empty, int* modifiable,
                      zchar** globalAccess, const zchar* defaultExt, const zchar** fileName,
                      const zchar** role, EXml* roleList, const zchar** company,
                      const zchar* cssFolder, const zchar* cssName, int cssCrc,
                      EXml* sessionTree, int srvDataOnly) override {
    return nullptr;
  }
  const zchar* GetPagDft(const zchar* location, const zchar* defaultExt) override {
    pageAsks.push_back(location ? location : u"");
    auto it = pages.find(pageAsks.back());
    return it == pages.end() ? nullptr : it->second.c_str();
  }
  const char* GetFile(const zchar* location, int crc, int* length, int* empty,
                      int* flag) override {
    return nullptr;
  }
  int PutFile(const zchar* location, const zchar* text, int count, const zchar* defaultExt,
              int keep, int* kept) override {
    puts.push_back({location ? location : u"", text ? text : u"", count, keep});
    return putAnswer;
  }
  int PutBytes(const zchar* location, const void* bytes, int count, int keep,
               int* kept) override {
    return 0;
  }
  void DelBufs() override {}
  void ExecTreeReq(EXml* request, EXml* reply, const zchar* location) override {}
  int OpenSes(const zchar* startPage, EXml* reply) override { return 0; }
  int ExecNamedReq(const zchar* name, const zchar* location, EXml* request,
                   EXml* reply) override {
    return 0;
  }
#pragma GCC diagnostic pop
};
