// The text of a page file as the page-load road takes it: the XML declaration, and the root
// "pag" in the page schema.
#pragma once

#include <string>

inline std::u16string PagFileTxt(std::u16string xml) {
  if (xml.rfind(u"<pag", 0) == 0) xml.insert(4, u" xmlns='http://www.zelvarine.com/2003/ZSchema'");
  return u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r" + xml;
}
