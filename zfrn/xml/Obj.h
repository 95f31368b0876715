// Obj, the slot store of every document node, and Att, an attribute.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ZDefs.h"

// Text slots used by the document model (other subsystems add theirs above these).
enum XmlTxtSlot : size_t {
  kSlotName = 0,      // qualified name; comments keep "!--" ... "--" here
  kSlotText = 1,      // element's own text, attribute value, text node text
  kSlotPrefix = 2,    // element: name prefix; attribute: reference-value prefix or "xml"
  kSlotQName = 3,     // attribute: the prefixed name again
  kSlotWsStart = 4,   // element: white space before the start tag
  kSlotWsEnd = 5,     // element: before the end tag; attribute: before the attribute
  kSlotWsName = 6,    // attribute: between the name and "="
  kSlotWsEq = 7,      // attribute: between "=" and the opening quote
};

// Integer slots used by the document model.
enum XmlIntSlot : size_t {
  kIntPos = 0,        // source position of the name (or of a text run)
  kIntValPos = 1,     // attribute: source position of the value
  kIntPrefixPos = 2,  // attribute: position of the "xml" prefix
  kIntQNamePos = 3,   // attribute: position of a prefixed name
  kIntApos = 10,      // attribute: 1 when the value is written between apostrophes
  kIntKind = 11,      // element copy: its kind plus one
  kIntPI = 12,        // element: 1 for a processing instruction
};

// A text of at least 12 characters that begins "<![CDATA[" and ends "]]>".
bool IsCdataBlock(const zchar* text);

// The node's data lives in two growable arrays of slots (owned texts and 64-bit integers),
// so that parser, serializer, validator and page elements attach data without new fields.
class Obj {
public:
  Obj() = default;
  virtual ~Obj();
  Obj(const Obj&) = delete;
  Obj& operator=(const Obj&) = delete;

  // Slot i becomes an owned copy of the first len characters of text (null: the slot
  // becomes null). Returns the stored text, or null when it could not be allocated.
  const zchar* SetStr(size_t i, const zchar* text, size_t len);
  void SetInt(size_t i, int64_t value);
  // Integer slot 0, or 0 without integer slots.
  int64_t GetPos() const { return ints_.empty() ? 0 : ints_[0]; }
  // Clear, then every slot of the source in index order.
  void Copy(const Obj* src);
  // Frees every slot and the scratch text.
  void Clear();
  // Text slot 1; with escape, an escaped copy (kept until the next call) unless the text
  // is a CDATA block. Null when the node has fewer than two text slots.
  const zchar* GetTxt(int escape);
  // Sets text slot 1; with decode, entities and character references are decoded (a
  // CDATA block is stored as it is; a null text then changes nothing).
  const zchar* SetTxt(int decode, const zchar* text, size_t len);

  // Readers: null or 0 beyond the arrays.
  const zchar* GetStr(size_t i) const { return i < strs_.size() ? strs_[i] : nullptr; }
  int64_t GetInt(size_t i) const { return i < ints_.size() ? ints_[i] : 0; }
  size_t StrCnt() const { return strs_.size(); }
  size_t IntCnt() const { return ints_.size(); }
  // Text slot 0 (the name), null when unset.
  const zchar* GetName() const { return GetStr(kSlotName); }
  // Convenience for whole NUL-terminated texts.
  const zchar* SetStr(size_t i, const zchar* text);

private:
  std::vector<zchar*> strs_;   // owned, each may be null
  std::vector<int64_t> ints_;
  zchar* scratch_ = nullptr;   // escaped copy last returned by GetTxt
};

// An attribute: text slot 0 is its name, text slot 1 its value.
class Att : public Obj {};

// Decodes the entities of the table and every decimal or hexadecimal character reference
// in text[0, len) into out (appended). An "&" that starts nothing known stays.
void DecodeXmlText(const zchar* text, size_t len, std::u16string& out);
