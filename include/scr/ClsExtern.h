// ClsExtern: an external (native) script class, such as FRNT or the database class ZDB.
#pragma once

#include "ZDefs.h"
#include "scr/Script.h"

class ObjExtern;

// ORDER ClsExtern: slots 0-3 are Script's (the name is the script class name); the native
// class libraries implement the same order.
class ZIFACE ClsExtern : public ScriptExt {
public:
  virtual ObjExtern* NvoObj(ScrPage page) = 0;  // 4 a new object for `new`
  virtual void DelObj(ObjExtern* obj) = 0;      // 5 deletes it (virtual delete); null ignored
  virtual int IsMethod(const zchar* name) = 0;  // 6 1 when the objects have that method
};
inline constexpr int kClsExternSlots = 7;
