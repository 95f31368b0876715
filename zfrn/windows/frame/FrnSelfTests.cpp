// The framework's contributions to the self-test battery.
#include "zfrn/windows/frame/FrnSelfTests.h"

#include "zfrn/windows/editor/SrcDoc.h"
#include "zfrn/xml/SelfTest.h"

namespace {

// The battery decides how a failure ends the process, so the checks only report.
int EditorDocTest() { return TestDocChecks(0) == 0 ? 1 : 0; }

}  // namespace

void InstallSelfTests() { SetEditorSelfTest(EditorDocTest); }
