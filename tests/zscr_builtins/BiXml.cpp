// Trees for the XML built-in tests.
#include "BiXml.h"


// The list is sized by count, which must be at least the number of texts. Entries after the texts
// stay default-built, so a test can put trees there.
Args::Args(std::initializer_list<const char16_t*> texts, int count) : v(static_cast<size_t>(count)) {
  size_t i = 0;
  for (const char16_t* t : texts) {
    v[i].txt = t;
    v[i].given = true;
    ++i;
  }
}

std::string Show(const XmlResult& r) {
  switch (r.kind) {
    case XmlResult::kInt: return "int " + std::to_string(r.num);
    case XmlResult::kTxt: return "txt " + ToUtf8(r.txt);
    case XmlResult::kXml: return std::string("xml ") + (r.unesc ? "unesc " : "") + Tree(r.src);
    case XmlResult::kXmlClear: return "clear";
    default: return "none";
  }
}
