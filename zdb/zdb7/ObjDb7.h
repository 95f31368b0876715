// ObjDb7 and ObjDb7Edt: the objects of the class "ZDB7": dispatch, connect, the data
// methods, the page and file methods, and the edit-table cursor of the older generation.
#pragma once

#include <string>

#include "ZDefs.h"
#include "common/ObjDbBase.h"

class ObjDb7 : public zdb::ObjDbBase {
public:
  ObjDb7(ScrPage owner, ClsExtern* cls);
  ~ObjDb7() override;  // closes the connection first

  // ORDER ObjExtern (slots 0-6 in ObjDbBase; GetTxt stays pure)
  int Invoke(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* debug,
             const zchar* srvAddr, EXml* result) override;
  void RunTick() override { Hello(true); }
  // 11: zdb.edittable.
  virtual void ExecEdtTbl() = 0;
  // 12: the row provider of the bound table.
  virtual int ReadGridRows(EXml* request, EXml* answer) = 0;

protected:
  void* grid_ = nullptr;  // the bound table control (owned by its page)

private:
  void Dispatch(int mode, int* ok, EXml* result);
  zdb::DbTarget Resolve(const std::u16string& srv, const std::u16string& prt) const;
  void Connect();
  void ReadPage();
  void Load();
  void Save();
  void Erase();
  void File();
  // A request tree of the older form: its name, unnamed children, and the page CRCs when
  // crcOf is given.
  EXml* NewReq(const zchar* name, std::initializer_list<std::u16string> kids, const zchar* crcOf);
};

class ObjDb7Edt : public ObjDb7 {
public:
  ObjDb7Edt(ScrPage owner, ClsExtern* cls);
  ~ObjDb7Edt() override;

  const zchar* GetTxt() override { return nullptr; }
  void ExecEdtTbl() override;
  int ReadGridRows(EXml* request, EXml* answer) override;
  static int Provider(void* user, EXml* request, EXml* answer);

private:
  void Fill(int code, EXml* reply, EXml* answer);

  std::u16string cursor_;    // the cursor text the server knows the table by
  int kind_ = 0;             // 2: the first load answers the index list
  void Unbind() { UnbindGrid(&grid_, gridName_); }

  std::u16string gridName_;
  std::u16string headings_;  // column captions, trailing blanks removed
  EXml* edtReq_ = nullptr;   // the cursor request, reused
};
