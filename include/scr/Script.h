// Script and ScriptExt: the base of everything a script can name, shared by the engine
// and the native class libraries that implement external classes.
#pragma once

#include "ZDefs.h"

// The owner page of a compile unit or an external object: opaque to the engine, which only
// hands it back to the framework's bridge (MnjFrnScr); null for units without a page.
using ScrPage = void*;

// ORDER Script: the slots below are a cross-library vtable; never reorder them.
class ZIFACE Script {
public:
  virtual ~Script() {}                       // 0
  virtual const zchar* GetName() = 0;        // 1 never null
  virtual int SetObjCls(Script* cls) = 0;    // 2 binds a class to a variable: 1, or 0 when refused
  virtual int IsExt() = 0;                   // 3 1 for native classes and objects, 0 for syntax nodes
};

// The common base of every native class and object; no slots of its own.
class ZIFACE ScriptExt : public Script {};
