// RunSelfTest: the built-in self-test battery of the frame command "test".
#pragma once

#include <vector>

#include "ZDefs.h"

// Mode 1: the XML Schema tests, the editor-document test, the date check, the script suite.
// Mode 4: the same without the script suite. Mode 5: the script suite alone. Any other mode
// runs nothing and gives 1. A failure ends the process with exit code 1 at once (through
// the exit function); an exception escaping a test gives 0 without exit.
int RunSelfTest(int mode);
// As RunSelfTest; broken != 0 feeds XML Schema test number `broken` a document that must
// fail, so that the failure path of the battery itself can be checked.
int RunSelfTestEx(int mode, int broken);

// ---- Registration points, filled by the subsystems that provide the tests ----
// A test: 1 when it passed.
using SelfTestFn = int (*)();
// The source editor's document test (modes 1 and 4).
void SetEditorSelfTest(SelfTestFn fn);
// The script suite: the framework makes its bridge and script manager when needed, runs
// MnjScr::RunTest with a fresh debugger state and answers its result (modes 1 and 5).
void SetScriptSelfTest(SelfTestFn fn);
// How a failing battery ends the process (std::exit by default); null restores it.
using SelfTestExitFn = void (*)(int code);
void SetSelfTestExit(SelfTestExitFn fn);

// ---- The XML Schema tests ----
inline constexpr int kXmlSchemaTestCount = 18;
// One test (1-18): 1 when every parse and every validation of it succeeded.
int RunXmlSchemaTest(int n, int broken = 0);

// The documents of one test: the first document's lines, the lines of schema A (attached
// to the first document) and of schema B (attached to A); metaFirst: the meta-schema is
// attached to the first document and validated before its own text is parsed.
struct XmlSchemaTestData {
  std::vector<const zchar*> doc;
  std::vector<const zchar*> schemaA;
  std::vector<const zchar*> schemaB;
  bool metaFirst = false;
};
const XmlSchemaTestData& GetXmlSchemaTest(int n);
