// The recording bridge's XML document slots on the document model (kept apart from the
// tree helpers: the document model has an Elm class of its own).
#include "BridgeDocs.h"

#include <cstdint>
#include <vector>

#include "api/ApiTbl.h"
#include "support/RecordingMnjFrnScr.h"
#include "zfrn/xml/XmlDct.h"

void UseDocModel(RecordingMnjFrnScr& bridge, ApiTbl* api) {
  bridge.readXmlFile = [api](const zchar* path, EXml* elm) {
    const int n = api->TxtGetLen(path);
    std::vector<zchar> text(n > 0 ? static_cast<size_t>(n) : 1, 0);
    uint32_t crc = 0;
    if (n > 0) api->TxtLoad(path, text.data(), text.size(), &crc);
    ParseTxtExml(text.data(), elm);
    return text[0] ? 1 : 0;
  };
  bridge.writeXmlFile = [api](const zchar* path, EXml* elm) {
    XmlDct doc;
    const zchar* text = doc.GetExmlTxt(elm, 0);
    return text ? api->TxtSave(path, text, 1) : 0;
  };
  bridge.parseXmlTxt = [](const zchar* text, EXml* elm) { ParseTxtExml(text, elm); };
  bridge.nvoXmlDct = [] { return new XmlDct(); };
  bridge.getXmlTxt = [](XmlDct* doc, EXml* elm, int keepLayout) { return doc->GetExmlTxt(elm, keepLayout); };
  bridge.delXmlDct = [](XmlDct* doc) { delete doc; };
}
