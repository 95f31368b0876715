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

// The whole-script tests: sources joined from numbered lines by single carriage returns.
struct PrbLine {
  int lead;          // leading tabs
  const zchar* text;
  int trail;         // trailing tabs
};
extern const PrbLine kPrbLines[];  // kPrbLines[n - 1] is line Ln
extern const int kPrbLineCount;

enum PrbWKind : int {
  kWRun,     // compiles, then Main runs (and a function is called when one is named)
  kWErr,     // fails to compile with the error given
  kWErrRun,  // fails to compile with the error given, and Main still runs
};

enum PrbScope : int {
  kScMember,   // a member of the instance of Main
  kScParam,    // a parameter of the called function, after the call
  kScResult,   // the value the called function returned
  kScUnset,    // a member that has no text or reads "0"
};

struct PrbWVal {
  PrbScope scope;
  const zchar* name;
  double num;
  const zchar* txt;  // compared as text when set, else num as a double
};

struct PrbWTest {
  int num;
  int lines[25];  // up to the first 0
  PrbWKind kind;
  int site, code, pos;  // the first compile error of kWErr and kWErrRun
  const zchar* fun;     // called after Main, or null
  const zchar* arg;     // its one text argument, or null for none
  PrbWVal vals[4];
  int nvals;
  bool needsRep;        // uses the report object
};
extern const PrbWTest kPrbWTests[];
extern const int kPrbWTestCount;
