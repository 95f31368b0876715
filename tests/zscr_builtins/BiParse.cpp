// Fixture trees parsed by the document model (kept apart: its Elm is another class).
#include "support/XmlTree.h"
#include "zfrn/xml/XmlDct.h"

XmlPtr Parse(const char16_t* text, const char16_t* name) {
  XmlPtr e(LinkedXml().NvoElm());
  if (name) e->SetName(name);
  ParseTxtExml(text, e.get());
  return e;
}
