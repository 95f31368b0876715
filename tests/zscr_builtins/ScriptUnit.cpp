// Whole scripts for the built-in tests.
#include "ScriptUnit.h"

#include "Class.h"
#include "Funcion.h"
#include "ScrCtx.h"
#include "Variable.h"
#include "support/TestText.h"
#include "support/XmlTree.h"
#include "zxml/XmlTest.h"

// Compiles a script, makes one instance of its Main class and runs its functions to their end. The
// constructor puts its own host record into the shared script context before compiling and the
// destructor puts the earlier one back, so units that overlap must end in reverse order. Without a
// compiled Main there is no instance, and Call and Show answer "missing".
ScriptUnit::ScriptUnit(const char16_t* source) : src_(source), xml_(&LinkedXml()) {
  host_.Xml = xml_;
  host_.Api = api_.Tbl();
  previous_ = GetScrCtx().host;
  GetScrCtx().host = &host_;
  int ok = 1;
  root_ = std::make_unique<Class>(1, src_.c_str(), &ok, nullptr, nullptr, 0);
  Class* main = ok ? root_->FindCls(u"Main") : nullptr;
  if (main) obj_ = std::make_unique<Objeto>(main);
}

ScriptUnit::~ScriptUnit() {
  // The instance goes before the class tree it was made from, and the host is restored only after
  // both are gone.
  obj_.reset();
  root_.reset();
  GetScrCtx().host = previous_;
}

std::string ScriptUnit::ShowCell(Variable* v) {
  if (!v) return "missing";
  if (EXml* e = v->GetXml(0)) return "xml " + Tree(e);
  return "txt " + ToUtf8(v->GetTxt());
}

std::string ScriptUnit::Call(const char16_t* fun, int mode) {
  Funcion* f = obj_ ? obj_->FindFun(fun) : nullptr;
  if (!f) return "missing";
  f->BeginCall(0, nullptr);
  Variable res;
  int restart = 1, wait = 0;
  // Only the first pass starts the function; later ones resume it. The cap ends a script that
  // never finishes.
  for (int pass = 0; pass < 100000; ++pass) {
    int done = 0, steps = 0;
    if (!f->Exec(mode, restart, &done, &wait, &steps, obj_.get(), nullptr, &res)) return "failed";
    if (done) return ShowCell(&res);
    restart = 0;
  }
  return "unfinished";
}

Variable* ScriptUnit::Var(const char16_t* var) { return obj_ ? obj_->FindVar(var, -1, 0, 0) : nullptr; }

std::string ScriptUnit::Show(const char16_t* var) { return ShowCell(Var(var)); }
