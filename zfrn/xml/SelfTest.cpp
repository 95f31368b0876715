// The self-test battery: the XML Schema tests, then the tests that other subsystems
// register (the editor document, the script suite), and the date check.
#include "zfrn/xml/SelfTest.h"

#include <cstdlib>
#include <memory>

#include "shared/Dates.h"
#include "zfrn/xml/SchemaText.h"
#include "zfrn/xml/XmlDct.h"

namespace {

SelfTestFn g_editor = nullptr;
SelfTestFn g_script = nullptr;
SelfTestExitFn g_exit = nullptr;

int Fail() {
  if (g_exit) g_exit(1);
  else std::exit(1);
  return 0;
}

// Writes the lines into the document's buffer (each followed by a CR), parses it with
// entity decoding and writes it back into the buffer.
int Load(XmlDct* doc, const std::vector<const zchar*>& lines, bool broken) {
  for (const zchar* line : lines) doc->AddLine(line);
  // An element that no schema declares: the document must then fail to validate.
  if (broken) doc->AddLine(u"<elementoSinDeclarar/>");
  int ok = doc->Parse(nullptr, 1);
  doc->WriteTxt();
  return ok;
}

}  // namespace

void SetEditorSelfTest(SelfTestFn fn) { g_editor = fn; }
void SetScriptSelfTest(SelfTestFn fn) { g_script = fn; }
void SetSelfTestExit(SelfTestExitFn fn) { g_exit = fn; }

int RunXmlSchemaTest(int n, int broken) {
  if (n < 1 || n > kXmlSchemaTestCount) return 0;
  const XmlSchemaTestData& t = GetXmlSchemaTest(n);
  auto doc = std::make_unique<XmlDct>(nullptr);
  int ok = 1;
  if (t.metaFirst) {
    XmlSchema* meta = doc->AddSchema(nullptr);
    ok = LoadMetaSchema(meta);
    meta->WriteTxt();
    ok = ok && XmlDct::Validate(meta);
  }
  ok = ok && Load(doc.get(), t.doc, broken != 0);
  if (ok && !t.schemaA.empty()) {
    XmlSchema* a = doc->AddSchema(nullptr);
    ok = Load(a, t.schemaA, false) && XmlDct::Validate(a);
    if (ok && !t.schemaB.empty()) {
      XmlSchema* b = a->AddSchema(nullptr);
      ok = Load(b, t.schemaB, false) && XmlDct::Validate(b);
    }
  }
  return ok && XmlDct::Validate(doc.get()) ? 1 : 0;
}

int RunSelfTest(int mode) { return RunSelfTestEx(mode, 0); }

int RunSelfTestEx(int mode, int broken) {
  bool xml = mode == 1 || mode == 4;
  bool scripts = mode == 1 || mode == 5;
  try {
    if (xml) {
      for (int n = 1; n <= kXmlSchemaTestCount; ++n) {
        if (!RunXmlSchemaTest(n, n == broken)) return Fail();
      }
      // The editor test ends the process itself when it fails; a missing one never passes.
      if (!g_editor || !g_editor()) return Fail();
      if (!TestDates()) return Fail();
    }
    if (scripts && (!g_script || !g_script())) return Fail();
  } catch (...) {
    return 0;
  }
  return 1;
}
