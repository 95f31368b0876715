// ScrEj: the harness node of the script self-tests; it owns a token table and the test
// variables that the nodes under test resolve their names against.
#pragma once

#include <vector>

#include "Valor.h"

class ScrEj : public Valor {
public:
  ScrEj();
  ~ScrEj() override;

  // Declares a test variable (the name cut to len when len >= 0); null when it exists.
  Variable* AddVar(const zchar* name, int len) override;
  // len -1: the exact name; len 1 or more (not above the name's length): a variable whose
  // name is exactly the first len characters; anything else finds nothing.
  Variable* FindVar(const zchar* name, int len, int create, int localOnly) override;
  VarRef FindRef(const zchar* name, int len, int create, int localOnly, const Code* code) override {
    return CellRef(name, len, create, localOnly, code);
  }
  VarRef AddRef(const zchar* name, const Code* code) override { return VarRef::Of(AddVar(name, -1), code); }
  // The first error reported by a node under test (the suite itself reads no errors).
  void SetErr(int id, int code, int pos) override;

  int Parse(int*) override { return 1; }
  int Eval(int, int, int* done, int*, int*, Script2*, ScrDebug*, Variable*) override {
    *done = 1;
    return 1;
  }
  int EvalIn(Frame&, const Pass&, int, int* done, Variable*) override {
    *done = 1;
    return 1;
  }
  int Calc(Frame&, const Pass&, Variable*) override { return 1; }
  Valor* Clone(Script2*, ScrPage) const override { return nullptr; }

  void SetOwnTokens() { OwnTokens(); }
  Variable* Result() { return &result_; }
  int ErrId() const { return errId_; }
  int ErrPos() const { return errPos_; }
  void ClrErr() override { errId_ = errPos_ = 0; }

private:
  std::vector<Variable*> vars_;  // owned, in declaration order
  Variable result_;              // the harness's result cell
  int errId_ = 0;
  int errPos_ = 0;
};
