// Documents: parsing entry, the error mark and its texts, writing, and schema documents.
#include "zfrn/xml/XmlDct.h"

#include "shared/zstring2.h"
#include "shared/ztext.h"

namespace {

// One hook shared by all documents. While it is null, SetErr still records errors but shows
// nothing.
XmlErrShowFn g_errShow = nullptr;

// ORDER XmlErr: texts by code; codes without a text have the empty text.
constexpr const zchar* kErrTexts[kErrCodeCount] = {
    u"",                                    // 0
    u"Elemento no valido",                  // 1
    u"Tipo no encontrado",                  // 2
    u"",                                    // 3
    u"",                                    // 4
    u"Tipo invalido",                       // 5
    u"Name space invalido",                 // 6
    u"",                                    // 7
    u"Atributo no valido",                  // 8
    u"",                                    // 9
    u"",                                    // 10
    u"",                                    // 11
    u"dato fuera de lugar",                 // 12
    u"mising '='",                          // 13
    u"dato o elemento fuera de lugar",      // 14
    u"Le falta atributo",                   // 15
    u"mising '?'",                          // 16
    u"mising ' \" '",                       // 17
    u"mising '>' or '/>'",                  // 18
    u"mising 'No cumple con minimo'",       // 19
    u"Schema no found",                     // 20
    u"dato(s) fuera de lugar",              // 21
    u"dato o elemento(s) fuera de lugar",   // 22
};
static_assert(sizeof kErrTexts / sizeof kErrTexts[0] == kErrCodeCount);

}  // namespace

void SetXmlErrShow(XmlErrShowFn fn) { g_errShow = fn; }

XmlDct::XmlDct(XmlSch* owner) : owner_(owner) { SetDoc(this); }

XmlDct::~XmlDct() = default;

int XmlDct::Parse(const zchar* text, int decode) {
  // Clears the tree but leaves errCode_ set, so an error from an earlier parse still blocks
  // recording a new one.
  XmlSch::Clear();
  const zchar* src = text ? text : buf_.GetTxt();
  if (!src) return 0;
  size_t pos = 0, line = 0;
  int ok = 1;
  ParseContent(&pos, src, &ok, TxtLen(src), &line, decode);
  // A result of 1 does not mean error-free: an empty tag name records kErrMisplaced yet leaves ok
  // at 1, so check GetErrCode too.
  return ok;
}

// Climbs parent links to the root and drops the error if that is no XmlDct. The first code wins:
// plain text running to the end records 21, and the 12 that ParseContentAt then reports is
// ignored.
int XmlDct::SetErr(Elm* element, int code, size_t pos) {
  if (!element) return 1;
  Elm* root = element;
  while (root->GetParent()) root = root->GetParent();
  XmlDct* doc = dynamic_cast<XmlDct*>(root);
  if (!doc || doc->errCode_) return 1;
  doc->errPos_ = pos;
  // Must be set before the hook runs, because GetErrTxt reads it.
  doc->errCode_ = code;
  if (doc->owner_ && g_errShow) g_errShow(doc->owner_, doc->GetErrTxt());
  return 1;
}

const zchar* XmlDct::ErrTxt(int code) {
  // Codes 0 to 22 index the table; -1 or 23 gives the empty text, never null.
  return code >= 0 && code < kErrCodeCount ? kErrTexts[code] : u"";
}

void XmlDct::AddLine(const zchar* text) {
  buf_.AddTxt(text);
  buf_.AddChr(u'\r');
}

const zchar* XmlDct::WriteTxt() {
  // Also discards lines gathered by AddLine, so parse them first.
  buf_.Empty();
  Elm::WriteXml(this, 0, &buf_);
  return buf_.GetTxt();
}

// With no owner, SetErr records a schema's errors without showing them.
XmlSchema::XmlSchema(const zchar* key) : XmlDct(nullptr) {
  if (key) key_ = DupTxt(key, 0);
}

XmlSchema::~XmlSchema() { delete[] key_; }
