// The data of the script self-tests: formatter checks and node checks. The built-in
// suite and the unit tests read the same rows.
#pragma once

#include "ZDefs.h"

// Formatter checks: the automatic number text of FmtDbl.
struct FmtRow {
  int num;
  double value;
  const zchar* text;
};
extern const FmtRow kFmtRows[];
extern const int kFmtRowCount;

// The node kinds the node checks construct.
enum PrbNode : int {
  kPnNone, kPnValorVar, kPnParentesis, kPnNegacion, kPnPorEntre, kPnMasMenos, kPnAgrString,
  kPnIgualStr, kPnRelacional, kPnIgualdad, kPnLogicoAND, kPnLogicoOR, kPnCondicional, kPnRValue,
  kPnSnt, kPnGrpSnt, kPnFuncion, kPnClass,
};

// Where the evaluated value goes.
enum PrbDest : int {
  kDestCell,     // a separate cell with the empty name
  kDestHarness,  // the harness's result cell
  kDestA3,       // the test variable a3
};

// An expected value: of the destination (var null) or of a test variable; a text when txt
// is set, else the number, compared exactly.
struct PrbVal {
  const zchar* var;
  double num;
  const zchar* txt;
};

struct NodeRow {
  int num;
  const zchar* text;     // null: a row of set-up steps only
  PrbNode node;
  bool copy;             // evaluate a copy of the parsed node
  int tokCount;          // -1: not checked
  const zchar* toks[5];  // the leading tokens expected (up to the first null)
  int index;             // token index after the parse; -1: not checked
  PrbDest dest;
  bool destZero;         // the destination is set to 0 first
  PrbVal expect[2];      // up to the first with neither var nor text nor number set
  int nexpect;
};
extern const NodeRow kNodeRows[];
extern const int kNodeRowCount;
