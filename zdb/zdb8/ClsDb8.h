// ClsDb8: the database script class "ZDB9" of the current protocol generation, and its
// driver factory MnjDrvZdb.
#pragma once

#include "ZDefs.h"
#include "db/MnjDrv.h"
#include "scr/ClsExtern.h"

class ClsDb8 : public ClsExtern {
public:
  // ORDER ClsExtern
  const zchar* GetName() override { return u"ZDB9"; }
  int SetObjCls(Script*) override { return 0; }
  int IsExt() override { return 1; }
  ObjExtern* NvoObj(ScrPage page) override;  // a new ObjDb8Edt, on the host's tick list
  void DelObj(ObjExtern* obj) override;
  int IsMethod(const zchar* name) override;
};

class MnjDrvZdb : public MnjDrv {
public:
  // ORDER MnjDrv
  ClsExtern* NvoCls(int kind) override;
  void DelCls(ClsExtern* cls) override;
};
