// ObjBase: the document node that every page element is, with its kind, attributes and font.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "zfrn/xml/XmlSch.h"

class Base;
class ObjBs;

// Element kinds (slot 2). Code that walks the tree treats kGroup as having element children
// and every other kind as a leaf.
enum ElmKind : int {
  kKindGroup = 0,       // the group family (pages included) and text areas
  kKindText = 4,        // styled texts and their runs
  kKindTree = 8,        // menu and reference trees
  kKindTab = 9,
  kKindSeparad = 10,
  kKindMenu = 11,
  kKindSubMenu = 12,
  kKindScroll = 15,
  kKindBook = 16,
  kKindPagRoot = 17,
  kKindBlanco = 18,
  kKindCrLf = 19,
  kKindPagHolder = 20,
  kKindButton = 21,
  kKindTool = 22,
  kKindStatus = 23,
  kKindVLine = 29,
  kKindHLine = 30,
  kKindEdtX = 31,
  kKindCtl = 32,        // plug-in hosts and the debugger panel: ask AsCtlHost, not the kind
  kKindInvisible = 99,  // invisible elements, scripts and style sheets
};

// Texts of the font parts: a face, a comma, a decimal size and flag letters; each number
// part is -1 while unset.
inline constexpr int kFntSpecMax = 300;
inline constexpr int kFntFaceMax = 200;

// The element interface begins here (slot 0 is the destructor of Obj, slot 1 XmlObj::NvoElm).
// The font-name cache holds the face of the last font parse.
class ObjBase : public XmlSch {
public:
  ObjBase() = default;
  ~ObjBase() override;

  using Elm::GetAtt;  // the attribute at an index

  // ORDER Element: slots 2-4 of the element interface.
  virtual int GetElmType() = 0;                                                // 2
  // The value of a named attribute; this default reads the own attribute only.
  virtual const zchar* GetAtt(const zchar* name);                              // 3
  // The element's font; this default parses the own "fnt" (unset parts stay -1, the face
  // may be null).
  virtual const zchar* GetFnt(int* size, int* bold, int* underline, int* italic, int* j);  // 4

  // The value of the own attribute when it is present with a value; else null.
  const zchar* OwnAtt(const zchar* name) const;
  // The child element at the index; null when the index is not below the child count or
  // the child is no element.
  Base* GetChildAt(size_t index) const;

  // Parses a font text: null or empty gives a null face and -1 everywhere and leaves the
  // cache alone. Otherwise the parts become 0 and, from the first comma, the face (before
  // it, kept in the cache; a face beginning "-1" is none), the size (0 or less: -1) and the
  // flag letters after it: b bold, i italic, s underline, j and c set and clear j.
  const zchar* ParseFnt(const zchar* text, int* size, int* bold, int* underline, int* italic,
                        int* j);
  // Writes "fnt" from the parts; with every part unset it removes "fnt".
  void SetFnt(const zchar* face, int size, int bold, int underline, int italic, int j);
  // Replaces the face of the resolved font (slot 3 "fnt") and writes it back.
  void SetFntName(const zchar* face);

  const zchar* GetFntCache() const { return fntName_; }
  // The cache becomes a copy of the face (null frees it).
  void SetFntCache(const zchar* face);
  // Drops the cache, as when the element's attributes are replaced.
  void ClrFntCache();

protected:
  zchar* fntName_ = nullptr;  // owned: the font-name cache
  int32_t cacheMark_ = 0;     // cleared with the cache
};

// Parses a font text without touching any cache (the rules of ObjBase::ParseFnt); *face
// gets the face (empty for none). 1 when the text gave a face.
int ParseFntText(const zchar* text, std::u16string* face, int* size, int* bold, int* underline,
                 int* italic, int* j);
// Fills the parts still unset (-1) from a font text, and face (kFntFaceMax characters)
// while it is empty.
void FillFnt(const zchar* text, zchar* face, int* size, int* bold, int* underline, int* italic,
             int* j);
// 1 when the face is non-empty and every part is set.
int FntComplete(const zchar* face, const int* size, const int* bold, const int* underline,
                const int* italic, const int* j);

// The font text of the parts into buf (kFntSpecMax characters): the face when non-empty,
// ",", the size (0 when not positive), then "b", "i", "s", "j" for the flags that are 1.
void FmtFntSpec(zchar* buf, const zchar* face, int size, int bold, int underline, int italic,
                int j);

// The plug-in host interface of an element; null for any other element, the debugger's
// watch panel (which shares kind 32 with the hosts) included.
ObjBs* AsCtlHost(Base* e);
