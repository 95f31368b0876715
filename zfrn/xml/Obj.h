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

class SlotPool;

// The node's data lives in two growable arrays of slots (owned texts and 64-bit integers),
// so that parser, serializer, validator and page elements attach data without new fields.
// Texts and arrays that a parse made live in the parse's SlotPool (the node holds a
// reference on it); everything set later is a heap copy of the node's own.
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
  int64_t GetPos() const { return intCnt_ ? ints_[0] : 0; }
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

  // Nodes made while a parse runs (NodePoolScope) are cut from its pool, everything else
  // comes from the heap; either way delete frees them.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

  // Readers: null or 0 beyond the arrays.
  const zchar* GetStr(size_t i) const { return i < strCnt_ ? Untag(strs_[i]) : nullptr; }
  int64_t GetInt(size_t i) const { return i < intCnt_ ? ints_[i] : 0; }
  size_t StrCnt() const { return strCnt_; }
  size_t IntCnt() const { return intCnt_; }
  // Text slot 0 (the name), null when unset.
  const zchar* GetName() const { return GetStr(kSlotName); }
  // Convenience for whole NUL-terminated texts.
  const zchar* SetStr(size_t i, const zchar* text);

private:
  friend class XmlObj;  // the parser fills fresh nodes from its pool

  // A text slot holds a text pointer whose lowest bit marks a text of the pool (never
  // freed on its own); an array's capacity has its top bit set when the array is the pool's.
  static constexpr uintptr_t kPooledText = 1;
  static constexpr uint32_t kPooledArray = 0x80000000u;
  static const zchar* Untag(uintptr_t slot) { return reinterpret_cast<const zchar*>(slot & ~kPooledText); }

  // Makes room for slot i (the count grows to i + 1, new slots null or 0); false when
  // memory runs out.
  bool GrowStrs(size_t i);
  bool GrowInts(size_t i);
  void FreeSlot(size_t i);

  // ---- Filling from a parse ----
  // The node takes a reference on pool and arrays of strs text and ints integer slots
  // from it (the counts stay 0). Only for a node without slots; false leaves it on the heap.
  bool TakePool(SlotPool* pool, uint32_t strs, uint32_t ints);
  // Slot i becomes text[0, len), decoded with decode as SetTxt decodes: copied into pool
  // when the node holds that pool, else onto the heap.
  const zchar* SetStrPooled(SlotPool* pool, size_t i, const zchar* text, size_t len,
                            bool decode = false);

  SlotPool* pool_ = nullptr;   // shared, one reference held; null without pooled slots
  uintptr_t* strs_ = nullptr;  // tagged text pointers, each may be null
  int64_t* ints_ = nullptr;
  zchar* scratch_ = nullptr;   // escaped copy last returned by GetTxt
  uint32_t strCnt_ = 0, strCap_ = 0;  // counts and capacities (with kPooledArray)
  uint32_t intCnt_ = 0, intCap_ = 0;
};

// While one lives, nodes made on this thread come from pool (the parser wraps each node it
// makes in one, so nothing else is drawn from the pool).
class NodePoolScope {
public:
  explicit NodePoolScope(SlotPool* pool);
  ~NodePoolScope();
  NodePoolScope(const NodePoolScope&) = delete;
  NodePoolScope& operator=(const NodePoolScope&) = delete;

private:
  SlotPool* saved_;
};

// An attribute: text slot 0 is its name, text slot 1 its value.
class Att : public Obj {};

// Decodes the entities of the table and every decimal or hexadecimal character reference
// in text[0, len) into out (appended). An "&" that starts nothing known stays.
void DecodeXmlText(const zchar* text, size_t len, std::u16string& out);
// The same into out, which has room for len characters (decoding never lengthens a
// text); the decoded length.
size_t DecodeXmlTextTo(const zchar* text, size_t len, zchar* out);
