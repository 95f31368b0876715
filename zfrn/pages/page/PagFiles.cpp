// Whole text files, the style-sheet name of a page text and the clean-up of old local copies.
#include "zfrn/pages/page/PagFiles.h"

#include <vector>

#include "api/ApiTbl.h"
#include "shared/ztext.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

// Reads a text file through the platform table, takes one attribute out of a page text, and
// deletes old page copies in a folder. The three functions call none of each other and share only
// the tables that Frn() holds. ReadPagFile empties its outputs before the first test, so a failed
// read leaves an empty text and CRC 0.
int ReadPagFile(const std::u16string& path, std::u16string* text, uint32_t* crc) {
  text->clear();
  if (crc) *crc = 0;
  ApiTbl* api = Frn().api;
  if (path.empty() || !api || !api->TxtGetLen || !api->TxtLoad) return 0;
  const int len = api->TxtGetLen(path.c_str());
  if (len <= 0) return 0;
  std::u16string buf(static_cast<size_t>(len) + 1, u'\0');
  uint32_t c = 0;
  if (!api->TxtLoad(path.c_str(), buf.data(), buf.size(), &c)) return 0;
  // Drops the spare zero at the end, which would otherwise count in the string's size.
  buf.resize(TxtLen(buf.c_str()));
  *text = std::move(buf);
  if (crc) *crc = c;
  return 1;
}

std::u16string PagCssName(const std::u16string& text) {
  XmlTbl* xml = Frn().xml;
  if (text.empty() || !xml || !xml->NvoElm) return u"";
  EXml* doc = xml->NvoElm();
  if (!doc) return u"";
  ParseTxtExml(text.c_str(), doc);
  // The parsed element may itself be the "pag" root or hold it as a child.
  EXml* pag = TxtCmp(doc->GetName(), u"pag") == 0 ? doc : doc->GetChild(u"pag", 0, 0, 0);
  EXml* css = pag ? pag->GetChild(u"css", 0, 0, 0) : nullptr;
  const zchar* name = css ? css->GetAttValOrNull(u"pag") : nullptr;
  std::u16string out = name ? name : u"";
  // Deleted only after out took its copy, since name may point into this tree.
  xml->DelElm(doc);
  return out;
}

void CleanOldCopies(const std::u16string& tempDir) {
  ApiTbl* api = Frn().api;
  if (!api || !api->FindFirstInfo || !api->FindNextInfo || !api->FindEnd || !api->FileDelMask) {
    return;
  }
  // Each copy is removed by its own exact name: a name holding a wildcard is skipped.
  auto back = [](std::u16string s) {
    for (zchar& c : s) {
      if (c == u'/') c = u'\\';
    }
    return s;
  };
  const std::u16string pattern = back(tempDir + u"/*.zpl");
  // Paths are gathered first and deleted after FindEnd, so no deletion disturbs the running
  // search.
  std::vector<std::u16string> old;
  zchar name[kPagPathMax];
  int isFolder = 0;
  size_t size = 0;
  void* find = api->FindFirstInfo(pattern.c_str(), name, kPagPathMax, &isFolder, &size);
  for (int more = find ? 1 : 0; more;
       more = api->FindNextInfo(find, name, kPagPathMax, &isFolder, &size)) {
    bool plain = !isFolder;
    for (const zchar* c = name; *c && plain; ++c) plain = *c != u'*' && *c != u'?' && *c != u'[';
    if (plain) old.push_back(back(tempDir + u"/" + name));
  }
  if (find) api->FindEnd(find);
  for (const std::u16string& path : old) api->FileDelMask(path.c_str(), 60);
}
