// The helpers shared by the engine's native objects.
#include "ObjExt2.h"

#include "ScrCtx.h"
#include "shared/Escape.h"
#include "shared/ztext.h"
#include "xml/XmlTbl.h"

// Gives native objects argument elements from the engine's XML factory, and converts script text
// to and from backslash form in copies that leave the caller's text untouched.
EXml* NvoArgList() {
  XmlTbl* xml = ScrXml();
  return xml ? xml->NvoElm() : nullptr;
}

void DelArgList(EXml* list) {
  if (XmlTbl* xml = ScrXml()) xml->DelElm(list);
  else delete list;
}

std::u16string UnescCopy(const zchar* text) {
  std::u16string s = text ? text : u"";
  UnescTxt(s.data());
  // Unescaping works in place and can shorten the text, so the length is measured again up to the
  // terminator.
  s.resize(TxtLen(s.c_str()));
  return s;
}

std::u16string EscCopy(const zchar* text) {
  int len = GetEscLen(text);
  std::u16string s(static_cast<size_t>(len) + 1, 0);
  EscTxt(text, s.data(), len + 1);
  s.resize(static_cast<size_t>(len));
  return s;
}
