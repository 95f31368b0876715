// Zdbs: a page-and-file session, through which the framework fetches and stores pages,
// files and requests on the server or in a local folder.
#pragma once

#include "ZDefs.h"

class EXml;

// Locations: "//host:port/path" (or with backslashes) names the server; any other text is
// a local "folder\path". A session serves one thread at a time and opens a connection of
// its own for each server operation. Texts and bytes handed out stay valid until the same
// operation runs again or DelBufs; every out pointer may be null. Nothing throws: failures
// give null or 0.
//
// ORDER Zdbs: the slots below are a cross-library vtable; never reorder them.
class ZIFACE Zdbs {
public:
  virtual ~Zdbs() {}                                                                // 0
  // Copies of the four login texts (null keeps the empty text).
  virtual void SetLogin(const zchar* user, const zchar* password, const zchar* role,
                        const zchar* language) = 0;                                 // 1
  // The page text, or null. The global-access text is a new[] copy the caller frees with
  // delete[]; the file-name, role and company texts live until the next fetch; the role
  // list gets one child per role; the session tree keeps the server data by host, port and
  // language.
  virtual const zchar* GetPag(const zchar* location, int crc, int* length, int* empty,
                              int* modifiable, zchar** globalAccess, const zchar* defaultExt,
                              const zchar** fileName, const zchar** role, EXml* roleList,
                              const zchar** company, const zchar* cssFolder,
                              const zchar* cssName, int cssCrc, EXml* sessionTree,
                              int srvDataOnly) = 0;                                 // 2
  virtual const zchar* GetPagDft(const zchar* location, const zchar* defaultExt) = 0;  // 3
  // The bytes followed by a zero byte, or null.
  virtual const char* GetFile(const zchar* location, int crc, int* length, int* empty,
                              int* flag) = 0;                                       // 4
  // count -1: the whole text and its terminator. keep: an existing file is left alone.
  virtual int PutFile(const zchar* location, const zchar* text, int count,
                      const zchar* defaultExt, int keep, int* kept) = 0;             // 5
  virtual int PutBytes(const zchar* location, const void* bytes, int count, int keep,
                       int* kept) = 0;                                              // 6
  virtual void DelBufs() = 0;                                                       // 7
  virtual void ExecTreeReq(EXml* request, EXml* reply, const zchar* location) = 0;  // 8
  virtual int OpenSes(const zchar* startPage, EXml* reply) = 0;                     // 9 0, nothing sent
  virtual int ExecNamedReq(const zchar* name, const zchar* location, EXml* request,
                           EXml* reply) = 0;                                        // 10
};
inline constexpr int kZdbsSlots = 11;
