// The picture index of a tree element and the node pictures' loading and storing.
#include "zfrn/elements/tree/TreeImgs.h"

#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/elements/BaseP.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

// Keeps a tree's pictures in an array and finds them by name through an XML index whose entries
// hold array places. LoadIco looks in the index first, then decodes from disk, enters the result
// and may ask the server; StoreSrvFile saves the server's file, decodes the saved copy and enters
// it through the same Add.
int SameImgName(const zchar* a, const zchar* b) { return a && b && TxtCmpNoCase(a, b) == 0; }

TreeImgs::TreeImgs() {
  XmlTbl* xml = Frn().xml;
  if (xml && xml->NvoElm) ImgMap = xml->NvoElm();
}

TreeImgs::~TreeImgs() {
  if (MnjWin* win = Frn().win) {
    for (HIMG img : Imgs) {
      if (img) win->DelImg(img);
    }
  }
  Imgs.clear();
  XmlTbl* xml = Frn().xml;
  if (ImgMap && xml && xml->DelElm) xml->DelElm(ImgMap);
  ImgMap = nullptr;
}

HIMG TreeImgs::Find(const zchar* name) const {
  if (!ImgMap || !name || !*name) return nullptr;
  EXml* entry = ImgMap->GetChild(name, 0, 0, 0);
  return entry ? At(entry->GetAttInt(u"I")) : nullptr;
}

HIMG TreeImgs::Add(const zchar* name, HIMG img) {
  // A picture that failed to decode takes no place and no name, so the next LoadIco for it tries
  // the disk again.
  if (!img) return nullptr;
  const int place = count_++;
  if (ImgMap && name) {
    if (EXml* entry = ImgMap->AddChild(name, nullptr)) entry->SetAtt(u"I", place);
  }
  // With 1000 entries made, place 1000 equals the capacity, so the array grows to 2000 first.
  if (place >= GetCap()) Imgs.resize(Imgs.size() + kGrowBy, nullptr);
  Imgs[static_cast<size_t>(place)] = img;
  return img;
}

HIMG TreeImgs::LoadIco(BaseP* elm, const zchar* name) {
  if (!elm || !name || !*name) return nullptr;
  if (HIMG known = Find(name)) return known;
  const bool framework = name[0] == u'_';
  const zchar* file = framework ? name + 1 : name;
  uint32_t crc = 0;
  HIMG img = elm->LoadImg(file, framework ? 0 : 1, &crc);
  Add(name, img);
  if ((!framework || !img) && elm->Wnd) elm->Wnd->ReadSrvFile(file, img ? crc : 0, 0, nullptr);
  return img;
}

HIMG TreeImgs::StoreSrvFile(BaseP* elm, const zchar* name, int size, const void* bytes) {
  if (!elm || !name || !*name) return nullptr;
  const bool framework = name[0] == u'_';
  const zchar* file = framework ? name + 1 : name;
  const int temporary = framework ? 0 : 1;
  if (!elm->SaveImgFile(file, bytes, size, temporary)) return nullptr;
  uint32_t crc = 0;
  return Add(name, elm->LoadImg(file, temporary, &crc));
}
