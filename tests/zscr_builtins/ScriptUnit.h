// Whole scripts for the built-in tests: a compile unit with class Main, one instance, and
// calls of its functions, with the engine's host record pointing at the linked XML library
// and a platform double.
#pragma once

#include <memory>
#include <string>

#include "HostCtx.h"
#include "support/ApiTblDouble.h"
#include "support/XmlTree.h"

class Class;
class EXml;
class Objeto;
class Variable;

class ScriptUnit {
public:
  // source: the whole unit, e.g. "class Main { var a; fun f() { ... } }".
  explicit ScriptUnit(const char16_t* source);
  ~ScriptUnit();

  bool Ok() const { return obj_ != nullptr; }
  // Calls fun without arguments: "txt <value>" or "xml <tree>" of its value, "failed"
  // when the run fails, "missing" when there is no such function. In the one-step mode
  // (888) every pass resets the step count, as the self-test runner does.
  std::string Call(const char16_t* fun, int mode = 0);
  // A member variable of the instance, shown as Call shows values; null-safe.
  std::string Show(const char16_t* var);
  Variable* Var(const char16_t* var);
  ApiTblDouble& Api() { return api_; }

  static std::string ShowCell(Variable* v);

private:
  std::u16string src_;
  // The linked library's table is made first: its own platform double must not be the one
  // constructed last, which is where the platform calls of the script are recorded.
  XmlTbl* xml_;
  ApiTblDouble api_;
  HostCtx host_{};
  HostCtx* previous_ = nullptr;
  std::unique_ptr<Class> root_;
  std::unique_ptr<Objeto> obj_;
};
