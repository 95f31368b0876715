// The framework's contributions to the self-test battery.
#include "zfrn/windows/frame/FrnSelfTests.h"

#include "scr/MnjScr.h"
#include "zfrn/pages/bridge/MnjFrnScr2.h"
#include "zfrn/windows/debug/ScrDebug2.h"
#include "zfrn/windows/editor/SrcDoc.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/windows/frame/FrnEntry.h"
#include "zfrn/xml/SelfTest.h"

namespace {

// The battery decides how a failure ends the process, so the checks only report.
int EditorDocTest() { return TestDocChecks(0) == 0 ? 1 : 0; }

// The engine's own suite, run on the framework's bridge, which it makes when no page has.
int ScriptSuite() {
  FrnCtx& f = Frn();
  if (!f.bridge) f.bridge = new MnjFrnScr2;
  MnjScr* mgr = GetMnjScr();
  if (!mgr) return 0;
  ScrDebug2 dbg;
  return mgr->RunTest(&dbg);
}

}  // namespace

void InstallSelfTests() {
  SetEditorSelfTest(EditorDocTest);
  SetScriptSelfTest(ScriptSuite);
}
