// ObjDb8 and ObjDb8Edt: the objects of the class "ZDB9": method dispatch, connect, the data
// methods, the page and file methods, and the edit-table cursor.
#pragma once

#include <string>
#include <vector>

#include "ZDefs.h"
#include "common/ObjDbBase.h"

class ObjDb8 : public zdb::ObjDbBase {
public:
  ObjDb8(ScrPage owner, ClsExtern* cls);
  ~ObjDb8() override;  // closes the connection first

  // ORDER ObjExtern (slots 0-6 in ObjDbBase)
  int Invoke(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* debug,
             const zchar* srvAddr, EXml* result) override;
  const zchar* GetTxt() override { return nullptr; }
  void RunTick() override { Hello(false); }
  // 11: zdb.edittable.
  virtual void ExecEdtTbl() = 0;

protected:
  void* grid_ = nullptr;  // the bound table control (owned by its page)

private:
  void Dispatch(int mode, int* ok, EXml* result);
  zdb::DbTarget Resolve(const std::u16string& srv, const std::u16string& prt) const;
  void Connect();
  void Read();
  void Save();
  void File();
};

class ObjDb8Edt : public ObjDb8 {
public:
  ObjDb8Edt(ScrPage owner, ClsExtern* cls);
  ~ObjDb8Edt() override;

  void ExecEdtTbl() override;
  // The row provider bound to the table: a cursor request to the server and its answer
  // in the table's form. 0 when nothing was sent.
  int Rows(EXml* request, EXml* answer);
  static int Provider(void* user, EXml* request, EXml* answer);

private:
  enum Mode : int { kIni = 0, kEnd = 1, kSrch = 2 };
  void Fill(int code, EXml* reply, EXml* answer);
  EXml* Col();
  EXml* Lim();
  EXml* Key();

  int mode_ = kIni;
  void Unbind() { UnbindGrid(&grid_, gridName_); }

  std::u16string gridName_;
  EXml* cursor_ = nullptr;  // value: server table; "ord", "n", "search"; children col, lim, key
};

// The search-index names of a cursor page by the cursor's own column names: each name
// becomes the first column name (a child value of cols) equal to it without regard to
// case, or stays as it is; the order stays. Linear in both counts. The texts point into
// cols and names, valid while both stay as they are.
std::vector<const zchar*> ByColumnNames(EXml* cols, const std::vector<std::u16string>& names);
