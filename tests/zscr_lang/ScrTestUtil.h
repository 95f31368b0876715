// Helpers of the script engine tests: a harness with tokens, variables and an error record,
// and one-call evaluation of expressions and statements.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Funcion.h"
#include "scr/ClsExtern.h"
#include "scr/ObjExtern.h"
#include "ScrCtx.h"
#include "ScrEj.h"
#include "Snt.h"
#include "Valor.h"
#include "support/TestText.h"
#include "xml/EXml.h"

// Runs a resumable call to the end: first with restart, then resumed until done. In
// one-step mode every pass resets the step count, as the self-test runner does.
template <class Call>
int RunToEnd(Call call, int mode = kModeRun, int* passes = nullptr) {
  int restart = 1, ok = 1;
  for (int pass = 1; pass <= 100000; ++pass) {
    int done = 0, steps = 0;
    ok = call(mode, restart, &done, &steps);
    if (passes) *passes = pass;
    if (done || !ok) return ok;
    restart = 0;
  }
  return -1;
}

// A harness whose variables the expressions under test resolve.
struct ScrFixture {
  ScrEj h;
  ScrFixture() { h.SetOwnTokens(); }

  Variable* Set(const zchar* name, const zchar* text) {
    Variable* v = h.FindVar(name, -1, 0, 0);
    if (!v) v = h.AddVar(name, -1);
    v->SetTxt(text);
    return v;
  }
  Variable* SetNum(const zchar* name, double d) {
    Variable* v = h.FindVar(name, -1, 0, 0);
    if (!v) v = h.AddVar(name, -1);
    v->SetDbl(d);
    return v;
  }
  Variable* Get(const zchar* name) { return h.FindVar(name, -1, 0, 0); }

  // Parses text as one expression; null when it does not parse.
  std::unique_ptr<RValue> ParseExpr(const zchar* text, int* idx = nullptr) {
    h.ClrErr();
    if (!h.Tokenize(text, 0)) return nullptr;
    auto r = std::make_unique<RValue>(0, h.Toks(), &h, nullptr);
    int i = 0;
    const int ok = r->Parse(&i);
    if (idx) *idx = i;
    return ok ? std::move(r) : nullptr;
  }

  // Evaluates text into out; returns the node's ok, or -2 when it does not parse.
  int Eval(const zchar* text, Variable* out, int mode = kModeRun) {
    auto r = ParseExpr(text);
    if (!r) return -2;
    int wait = 0;
    return RunToEnd([&](int m, int restart, int* done, int* steps) {
      return r->Eval(m, restart, done, &wait, steps, &h, nullptr, out);
    }, mode);
  }

  // Parses and runs a block of statements; -2 when it does not parse.
  int Run(const zchar* text, Variable* out = nullptr, int mode = kModeRun) {
    h.ClrErr();
    if (!h.Tokenize(text, 0)) return -2;
    GrpSnt b(0, h.Toks(), &h, nullptr);
    int i = 0;
    if (!b.Parse(&i)) return -2;
    Variable res;
    int wait = 0;
    return RunToEnd([&](int m, int restart, int* done, int* steps) {
      int flow = 0;
      return b.Exec(m, restart, done, &wait, steps, &h, nullptr, &flow, out ? out : &res);
    }, mode);
  }
};

#include "Class.h"
#include "Run.h"

// A compile unit and an instance of its class Main. A '@' in the source marks where the
// expected error lies; it is removed before compiling and its offset kept in mark.
struct Unit {
  std::u16string src;
  int mark = -1;
  int ok = 1;
  int site = 0, pos = 0, code = 0;
  std::unique_ptr<Class> root;
  std::unique_ptr<Objeto> obj;

  explicit Unit(const zchar* text, ScrPage page = nullptr) {
    src = text;
    const size_t at = src.find(u'@');
    if (at != std::u16string::npos) {
      mark = static_cast<int>(at);
      src.erase(at, 1);
    }
    root = std::make_unique<Class>(0, src.c_str(), &ok, page, nullptr, 0);
    code = root->GetErr(&site, &pos);
    if (Class* m = root->FindCls(u"Main")) obj = std::make_unique<Objeto>(m);
  }
  ~Unit() { obj.reset(); }

  int RunMain(ScrDebug* dbg = nullptr) { return RunMainOf(obj.get(), dbg); }
  std::u16string Member(const zchar* name) {
    Variable* v = obj ? obj->FindVar(name, -1, 0, 0) : nullptr;
    return v ? U16(v->GetTxt()) : u"<none>";
  }
  // Calls a function of the instance with text arguments; out receives its value, passes
  // the number of passes the run took.
  int Call(const zchar* fun, std::vector<const zchar*> args, Variable* out, int mode = kModeRun,
           int* passes = nullptr) {
    Funcion* f = obj ? obj->FindFun(fun) : nullptr;
    if (!f) return -1;
    f->BeginCall(0, nullptr);
    for (const zchar* a : args) f->SetNextArgTxt(a);
    int wait = 0;
    return RunToEnd([&](int m, int restart, int* done, int* steps) {
      return f->Exec(m, restart, done, &wait, steps, obj.get(), nullptr, out);
    }, mode, passes);
  }
};

// An external class that accepts every method and completes every call at once, with the
// value answer (none while null) and success unless fails; its objects count themselves (live) and the calls made
// on them (calls).
template <const zchar* Name>
class StubCls : public ClsExtern {
public:
  class Obj : public ObjExtern {
  public:
    explicit Obj(ClsExtern* c) : cls_(c) { ++live; }
    ~Obj() override { --live; }
    const zchar* GetName() override { return Name; }
    int SetObjCls(Script*) override { return 0; }
    int IsExt() override { return 1; }
    ClsExtern* GetCls() override { return cls_; }
    void BeginCall(const zchar*) override { ++calls; }
    void AddArg(EXml*) override {}
    int Invoke(int, int, int* done, int*, int*, ScrDebug*, const zchar*, EXml* res) override {
      *done = 1;
      if (answer && res) res->SetVal(answer);
      return fails ? 0 : 1;
    }
    int ExecVntCmd(const zchar*, EXml*) override { return 1; }
    const zchar* GetTxt() override { return nullptr; }
    void RunTick() override {}

  private:
    ClsExtern* cls_;
  };
  const zchar* GetName() override { return Name; }
  int SetObjCls(Script*) override { return 0; }
  int IsExt() override { return 1; }
  ObjExtern* NvoObj(ScrPage) override { return new Obj(this); }
  void DelObj(ObjExtern* o) override { delete o; }
  int IsMethod(const zchar*) override { return 1; }
  static ClsExtern* Make(ScrPage) { return new StubCls(); }

  static inline int live = 0;
  static inline int calls = 0;
  static inline const zchar* answer = nullptr;
  static inline bool fails = false;  // every call answers, then reports failure
};
inline constexpr zchar kStubRep[] = u"REP";
inline constexpr zchar kStubSys[] = u"SYS";
