// ClsDb7: the database script class "ZDB7" of the older protocol generation.
#pragma once

#include "ZDefs.h"
#include "scr/ClsExtern.h"

class ClsDb7 : public ClsExtern {
public:
  // ORDER ClsExtern
  const zchar* GetName() override { return u"ZDB7"; }
  int SetObjCls(Script*) override { return 0; }
  int IsExt() override { return 1; }
  ObjExtern* NvoObj(ScrPage page) override;  // a new ObjDb7Edt, on the host's tick list
  void DelObj(ObjExtern* obj) override;
  int IsMethod(const zchar* name) override;
};
