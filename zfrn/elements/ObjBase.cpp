// Attribute access, the font text and the font-name cache of every element.
#include "zfrn/elements/ObjBase.h"

#include <string>

#include "ctl/ObjBs.h"
#include "shared/ztext.h"
#include "zfrn/elements/Base.h"

// Reads and writes an element's attributes and converts its "fnt" text to and from a face, a size
// and flags. Parsing leaves the face in one owned buffer per element, and the pointers handed out
// refer to that buffer, so a later parse or cache change can end their life. The free functions do
// the same parsing and formatting on the caller's storage, leaving the buffer alone. In the parts,
// -1 means unset, which lets FillFnt merge several texts with the first value winning.
ObjBase::~ObjBase() { ClrFntCache(); }

const zchar* ObjBase::GetAtt(const zchar* name) { return OwnAtt(name); }

// Goes through the virtual GetAtt, so a class that overrides the lookup changes the font as well.
const zchar* ObjBase::GetFnt(int* size, int* bold, int* underline, int* italic, int* j) {
  return ParseFnt(GetAtt(u"fnt"), size, bold, underline, italic, j);
}

const zchar* ObjBase::OwnAtt(const zchar* name) const {
  const Att* a = FindAtt(name);
  return a ? a->GetStr(kSlotText) : nullptr;
}

Base* ObjBase::GetChildAt(size_t index) const {
  Elm* c = GetChild(index);
  // The kind test has to come before the static_cast, which checks nothing at run time.
  return c && c->IsPagElm() ? static_cast<Base*>(c) : nullptr;
}

void ObjBase::SetFntCache(const zchar* face) {
  // Texts set the face they resolved at every font lookup: the same one is kept, not copied.
  if (face && fntName_ && TxtCmp(fntName_, face) == 0) {
    cacheMark_ = 0;
    return;
  }
  // Frees the old buffer before the new face is read, so face must not point into the middle of
  // the cache; the cache's own pointer was caught above.
  ClrFntCache();
  if (!face) return;
  const size_t n = TxtLen(face);
  fntName_ = new zchar[n + 1];
  TxtCpy(fntName_, face);
}

void ObjBase::ClrFntCache() {
  delete[] fntName_;
  fntName_ = nullptr;
  cacheMark_ = 0;
}

namespace {

void Put(int* p, int v) {
  if (p) *p = v;
}

}  // namespace

// "Arial,12bi" gives size 12, bold and italic 1, the rest 0. Without a comma there is no face and
// the parts stay 0.
int ParseFntText(const zchar* text, std::u16string* face, int* size, int* bold, int* underline,
                 int* italic, int* j) {
  if (face) face->clear();
  if (!text || !*text) {
    for (int* p : {size, bold, underline, italic, j}) Put(p, -1);
    return 0;
  }
  for (int* p : {size, bold, underline, italic, j}) Put(p, 0);
  const zchar* comma = TxtChr(text, u',');
  if (!comma) return 0;
  const int n = TxtToInt(comma + 1);
  Put(size, n > 0 ? n : -1);
  for (const zchar* p = comma + 1; *p; ++p) {
    switch (*p) {
      case u'b': Put(bold, 1); break;
      case u'i': Put(italic, 1); break;
      case u's': Put(underline, 1); break;
      case u'j': Put(j, 1); break;
      case u'c': Put(j, 0); break;
      default: break;
    }
  }
  // Tested after the flags are read, so "-1,12b" still delivers its size and bold. A text such as
  // ",12" returns 1 with an empty face.
  if (comma - text >= 2 && text[0] == u'-' && text[1] == u'1') return 0;
  if (face) face->assign(text, static_cast<size_t>(comma - text));
  return 1;
}

// Call it with the text of highest priority first: parts no longer -1 are left alone. The face
// buffer must start out terminated, because its first character is tested.
void FillFnt(const zchar* text, zchar* face, int* size, int* bold, int* underline, int* italic,
             int* j) {
  if (!text || !*text) return;
  std::u16string f;
  int v[5];
  const int hasFace = ParseFntText(text, &f, &v[0], &v[1], &v[2], &v[3], &v[4]);
  if (face && !face[0] && hasFace && !f.empty()) {
    if (f.size() >= static_cast<size_t>(kFntFaceMax)) f.resize(kFntFaceMax - 1);
    TxtCpy(face, f.c_str());
  }
  int* out[5] = {size, bold, underline, italic, j};
  for (int i = 0; i < 5; ++i) {
    if (out[i] && *out[i] == -1) *out[i] = v[i];
  }
}

int FntComplete(const zchar* face, const int* size, const int* bold, const int* underline,
                const int* italic, const int* j) {
  if (!face || !face[0]) return 0;
  // A null pointer stands for a part the caller does not need and does not hold up completion.
  for (const int* p : {size, bold, underline, italic, j}) {
    if (p && *p == -1) return 0;
  }
  return 1;
}

const zchar* ObjBase::ParseFnt(const zchar* text, int* size, int* bold, int* underline,
                               int* italic, int* j) {
  if (!text || !*text) {
    for (int* p : {size, bold, underline, italic, j}) Put(p, -1);
    return nullptr;
  }
  std::u16string face;
  const int hasFace = ParseFntText(text, &face, size, bold, underline, italic, j);
  // The face is already copied to a local string, so the text may itself lie in the cache being
  // freed.
  ClrFntCache();
  if (!hasFace) return nullptr;
  SetFntCache(face.c_str());
  return fntName_;
}

void FmtFntSpec(zchar* buf, const zchar* face, int size, int bold, int underline, int italic,
                int j) {
  if (!buf) return;
  std::u16string s;
  if (face) s = face;
  s += u',';
  s += FromUtf8(std::to_string(size > 0 ? size : 0));
  if (bold == 1) s += u'b';
  if (italic == 1) s += u'i';
  if (underline == 1) s += u's';
  if (j == 1) s += u'j';
  // Leaves room for the terminator in a buffer of kFntSpecMax characters.
  if (s.size() >= static_cast<size_t>(kFntSpecMax)) s.resize(kFntSpecMax - 1);
  TxtCpy(buf, s.c_str());
}

// Unlike FmtFntSpec, leaves an unset size out: "Arial,b" parses back to -1. Flags of 0 count as
// set, so they keep the attribute.
void ObjBase::SetFnt(const zchar* face, int size, int bold, int underline, int italic, int j) {
  const bool anySet = (face && *face) || size >= 0 || bold >= 0 || underline >= 0 ||
                      italic >= 0 || j >= 0;
  if (!anySet) {
    SetAtt(u"fnt", nullptr);
    return;
  }
  std::u16string s;
  if (face) s = face;
  s += u',';
  if (size >= 0) s += FromUtf8(std::to_string(size));
  if (bold == 1) s += u'b';
  if (italic == 1) s += u'i';
  if (underline == 1) s += u's';
  if (j == 1) s += u'j';
  if (s.size() >= static_cast<size_t>(kFntSpecMax)) s.resize(kFntSpecMax - 1);
  SetAtt(u"fnt", s.c_str());
}

void ObjBase::SetFntName(const zchar* face) {
  int size, bold, underline, italic, j;
  // The parse below replaces the cache that GetAtt may return, so work on a copy.
  const zchar* spec = GetAtt(u"fnt");
  const std::u16string text = spec ? spec : u"";
  // The face may also be the cached pointer, which the parse would free.
  const std::u16string faceCopy = face ? face : u"";
  ParseFnt(text.c_str(), &size, &bold, &underline, &italic, &j);
  SetFnt(face ? faceCopy.c_str() : nullptr, size, bold, underline, italic, j);
}
