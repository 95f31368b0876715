// VntSrv: what a window keeps of its server sessions (the server pages override, the
// company name, the session element, the hold of its background reads), the background
// file read, and the page's side of the window hooks for loads and scripts.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "ZDefs.h"
#include "zfrn/windows/base/VntCnc.h"

class Base;
class EXml;
class Objeto;
class Vnt2;
struct XmlTbl;

// The company name shown when neither the server nor the configuration names one.
inline constexpr zchar kDefaultEmpName[] = u"Comercial Zelvarine";

// A window as its background workers reach it: cleared (under the lock) when the window
// goes, so that a late worker delivers nothing.
struct SrvLink {
  std::mutex m;
  Vnt2* wnd = nullptr;  // not owned
};

// A window's state for its server services (VntSrv.cpp works on it).
struct VntSrv {
  VntSrv();
  ~VntSrv();
  VntSrv(const VntSrv&) = delete;
  VntSrv& operator=(const VntSrv&) = delete;

  std::u16string srvPag;    // the server pages override; empty: none
  std::u16string empName;   // the company name override; empty: none
  EXml* session = nullptr;  // owned through xml: what the server told this run
  XmlTbl* xml = nullptr;    // not owned: the table that made the session element
  std::shared_ptr<SrvLink> link;  // shared with the background reads of the window
};

// A background file read: everything it needs, copied on the user-interface thread.
struct SrvFileJob {
  uint32_t crc = 0;                // of the caller's local copy, or 0
  int flag = 0;
  std::u16string name;             // as the element asked for it
  std::u16string path;             // the name resolved as a server page (kind 0)
  Zdbs* cnc = nullptr;             // owned: the session, opened for the job
  std::shared_ptr<SrvLink> link;   // the window that asked
  std::mutex m;                    // guards thr
  void* thr = nullptr;             // the worker's own handle, stored by the starter
};

// Thread routine of a background file read (ApiTbl::ThrStart): one at a time in the process
// under the worker mutex; it frees the job.
unsigned ThrdReadFile(void* job);
// The body of a background read: the file through the job's session, handed to the window
// as file data when it came; frees the job.
void RunReadFileJob(SrvFileJob* job);

// What the window hooks ask of a page element (implemented by the page, PagZ).
class PagLink {
public:
  // The text of a finished background load is applied on the user-interface thread.
  virtual void HandBack() = 0;
  // The page's script object and its breakpoints; null when the page has none.
  virtual Objeto* GetPagScr(int* bpCount, const int** bps) = 0;

  // A page's finished background load waits here for its hand-back (action 15, with the
  // page as the attached value); any thread.
  static void MarkLoaded(PagLink* pag);
  // 1 when the page's load was waiting, which it no longer does; the page is only compared,
  // so a value whose page went meanwhile is refused without being touched.
  static int TakeLoaded(const void* value);
  // The page goes: a hand-back still queued for it is refused.
  static void Forget(PagLink* pag);
  // Held while a worker decides whether its page is still there to hand back to.
  static std::mutex& LoadMtx();

protected:
  ~PagLink() = default;
};
