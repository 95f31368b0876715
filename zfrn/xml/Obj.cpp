// The slot store and the decoding of document text.
#include "zfrn/xml/Obj.h"

#include <algorithm>
#include <new>

#include "shared/Escape.h"
#include "shared/ztext.h"
#include "zfrn/xml/SlotPool.h"

namespace {

constexpr zchar kCdataOpen[] = u"<![CDATA[";
constexpr zchar kCdataClose[] = u"]]>";
// Nine characters of opening plus three of closing, so the two cannot overlap: "<![CDATA[]]>" is
// the shortest block accepted.
constexpr size_t kCdataMin = 12;

bool IsCdataBlockN(const zchar* text, size_t len) {
  return text && len >= kCdataMin && TxtCmpN(text, kCdataOpen, 9) == 0 &&
         TxtCmpN(text + len - 3, kCdataClose, 3) == 0;
}

// Characters that a document may hold; references to anything else stay as written.
bool IsXmlChar(uint32_t c) {
  // Surrogate code units are left out, so two references cannot be combined into a pair; "&#0;" is
  // also refused.
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

int HexDigit(zchar c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// A character reference at text[0] ("&#...;" or "&#x...;") within len characters: its
// code point and length, or 0 when there is none.
size_t CharRef(const zchar* text, size_t len, uint32_t* code) {
  // The shortest reference has four characters, such as "&#9;".
  if (len < 4 || text[0] != u'&' || text[1] != u'#') return 0;
  size_t i = 2;
  int base = 10;
  // Only a small x selects hexadecimal. "&#X41;" goes on as decimal, finds no digit and is
  // refused.
  if (text[2] == u'x') {
    base = 16;
    i = 3;
  }
  size_t first = i;
  uint32_t v = 0;
  while (i < len) {
    int d = base == 16 ? HexDigit(text[i]) : (ChrIsDigit(text[i]) ? text[i] - u'0' : -1);
    if (d < 0) break;
    v = v * base + static_cast<uint32_t>(d);
    // Checking after each digit keeps the next multiplication within 32 bits, however many digits
    // follow.
    if (v > 0x10FFFF) return 0;
    ++i;
  }
  // Refuses a reference without digits, without its semicolon or to a character not allowed. For
  // "&#x41;" the digits start at 3, v becomes 4 and then 65, i stops at 5 and the length returned
  // is 6.
  if (i == first || i >= len || text[i] != u';' || !IsXmlChar(v)) return 0;
  *code = v;
  return i + 1;
}

}  // namespace

bool IsCdataBlock(const zchar* text) { return IsCdataBlockN(text, TxtLen(text)); }

// One pass from left to right; decoded output is not scanned again, so "&#38;#65;" gives "&#65;"
// and not "A". No terminator is written, so callers that need one add it.
size_t DecodeXmlTextTo(const zchar* text, size_t len, zchar* out) {
  size_t w = 0;
  size_t i = 0;
  while (i < len) {
    zchar c = text[i];
    if (c != u'&') {
      out[w++] = c;
      ++i;
      continue;
    }
    // The table's texts are at most six characters; look them up in a bounded copy so that
    // a slice of a larger text is never read past its end.
    zchar probe[9] = {};
    // At most eight of the nine units are filled, which leaves the probe terminated by a zero.
    size_t n = std::min<size_t>(len - i, 8);
    std::copy(text + i, text + i + n, probe);
    if (const SpaceSecObj* e = FindEntity(probe)) {
      out[w++] = e->chr;
      i += static_cast<size_t>(e->len);
      continue;
    }
    uint32_t code = 0;
    if (size_t refLen = CharRef(text + i, len - i, &code)) {
      // Code points above 0xFFFF become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, giving
      // 0xD83D and 0xDE00. The shortest such reference, "&#65536;", has eight characters, so two
      // units still fit.
      if (code >= 0x10000) {
        code -= 0x10000;
        out[w++] = static_cast<zchar>(0xD800 + (code >> 10));
        out[w++] = static_cast<zchar>(0xDC00 + (code & 0x3FF));
      } else {
        out[w++] = static_cast<zchar>(code);
      }
      i += refLen;
      continue;
    }
    out[w++] = c;
    ++i;
  }
  return w;
}

void DecodeXmlText(const zchar* text, size_t len, std::u16string& out) {
  size_t at = out.size();
  // Makes room for the longest possible result, then cuts back to the decoded length. As this may
  // move the buffer, text must not point into out.
  out.resize(at + len);
  out.resize(at + DecodeXmlTextTo(text, len, out.data() + at));
}

// ---- Slot arrays -------------------------------------------------------------------------

namespace {

zchar* HeapText(const zchar* text, size_t len) {
  zchar* copy = new (std::nothrow) zchar[len + 1];
  if (!copy) return nullptr;
  std::copy(text, text + len, copy);
  copy[len] = 0;
  return copy;
}

// Keeps the slot count clear of the top bit, which marks a pooled array in the capacity fields.
constexpr size_t kMaxSlots = 0x7FFFFFF0u;

}  // namespace

// ---- Node storage ------------------------------------------------------------------------

namespace {

thread_local SlotPool* t_nodePool = nullptr;

// Every node is preceded by the pool it was cut from, or null for a heap node.
constexpr size_t kNodeHeader = sizeof(void*);

}  // namespace

// Scopes may nest: each restores the pool it found, so they must end in reverse order.
NodePoolScope::NodePoolScope(SlotPool* pool) : saved_(t_nodePool) { t_nodePool = pool; }

NodePoolScope::~NodePoolScope() { t_nodePool = saved_; }

void* Obj::operator new(size_t size) {
  SlotPool* pool = t_nodePool;
  void* block = pool ? pool->Alloc(kNodeHeader + size, alignof(void*)) : nullptr;
  if (block) {
    // Each pooled node holds its own reference, so the pool outlives the parse for as long as such
    // a node exists.
    pool->AddRef();
  } else {
    // The header must say heap when the pool had no room, or delete would release a pool that gave
    // nothing.
    pool = nullptr;
    block = ::operator new(kNodeHeader + size);
  }
  *static_cast<SlotPool**>(block) = pool;
  return static_cast<unsigned char*>(block) + kNodeHeader;
}

// The header decides, not the thread's current pool, since a node may be deleted long after its
// scope ended. A pooled node gives up its reference only; its bytes stay with the pool.
void Obj::operator delete(void* p, size_t) {
  if (!p) return;
  void* block = static_cast<unsigned char*>(p) - kNodeHeader;
  if (SlotPool* pool = *static_cast<SlotPool**>(block)) pool->Release();
  else ::operator delete(block);
}

// Clear drops the reference held for slots, while the one held for the node's own memory goes
// later, in operator delete. The object therefore stays valid while its destructor runs, even if
// it lies in that pool.
Obj::~Obj() { Clear(); }

bool Obj::GrowStrs(size_t i) {
  if (i < strCnt_) return true;
  if (i >= kMaxSlots) return false;
  uint32_t cap = strCap_ & ~kPooledArray;
  if (i >= cap) {
    // Capacity at least doubles: with 4 slots, index 4 gives 8, while index 20 gives 21.
    size_t want = std::max<size_t>(i + 1, 2 * static_cast<size_t>(cap));
    auto* arr = new (std::nothrow) uintptr_t[want];
    if (!arr) return false;
    std::copy(strs_, strs_ + strCnt_, arr);
    // A pooled array is simply left behind. The new capacity is stored without the flag, so the
    // replacement is later freed as a heap array. The slot values move with their tags, so pooled
    // texts stay recognisable.
    if (!(strCap_ & kPooledArray)) delete[] strs_;
    strs_ = arr;
    strCap_ = static_cast<uint32_t>(want);
  }
  // Neither new nor pooled arrays are relied on to hold zeros, so slots are cleared as they come
  // into use. With a count of 2, setting slot 5 clears slots 2 to 5 and makes the count 6.
  std::fill(strs_ + strCnt_, strs_ + i + 1, uintptr_t{0});
  strCnt_ = static_cast<uint32_t>(i + 1);
  return true;
}

// Works as GrowStrs does, and likewise leaves the node unchanged on failure.
bool Obj::GrowInts(size_t i) {
  if (i < intCnt_) return true;
  if (i >= kMaxSlots) return false;
  uint32_t cap = intCap_ & ~kPooledArray;
  if (i >= cap) {
    size_t want = std::max<size_t>(i + 1, 2 * static_cast<size_t>(cap));
    auto* arr = new (std::nothrow) int64_t[want];
    if (!arr) return false;
    std::copy(ints_, ints_ + intCnt_, arr);
    if (!(intCap_ & kPooledArray)) delete[] ints_;
    ints_ = arr;
    intCap_ = static_cast<uint32_t>(want);
  }
  std::fill(ints_ + intCnt_, ints_ + i + 1, int64_t{0});
  intCnt_ = static_cast<uint32_t>(i + 1);
  return true;
}

void Obj::FreeSlot(size_t i) {
  uintptr_t s = strs_[i];
  if (s && !(s & kPooledText)) delete[] reinterpret_cast<zchar*>(s);
  strs_[i] = 0;
}

const zchar* Obj::SetStr(size_t i, const zchar* text, size_t len) {
  if (!GrowStrs(i)) return nullptr;
  // The copy is made before the old text goes, so a text may be set from itself.
  zchar* copy = text ? HeapText(text, len) : nullptr;
  FreeSlot(i);
  strs_[i] = reinterpret_cast<uintptr_t>(copy);
  return copy;
}

const zchar* Obj::SetStr(size_t i, const zchar* text) { return SetStr(i, text, TxtLen(text)); }

void Obj::SetInt(size_t i, int64_t value) {
  // The value is dropped silently when the array cannot grow.
  if (GrowInts(i)) ints_[i] = value;
}

void Obj::Copy(const Obj* src) {
  Clear();
  if (!src || src == this) return;
  if (src->intCnt_ && GrowInts(src->intCnt_ - 1)) {
    std::copy(src->ints_, src->ints_ + src->intCnt_, ints_);
  }
  if (src->strCnt_ && GrowStrs(src->strCnt_ - 1)) {
    for (size_t i = 0; i < src->strCnt_; ++i) {
      // Copies go to the heap even when the source text is pooled, so the new node needs no
      // reference on the source's pool.
      if (const zchar* t = src->GetStr(i)) strs_[i] = reinterpret_cast<uintptr_t>(HeapText(t, TxtLen(t)));
    }
  }
}

void Obj::Clear() {
  for (size_t i = 0; i < strCnt_; ++i) FreeSlot(i);
  if (!(strCap_ & kPooledArray)) delete[] strs_;
  if (!(intCap_ & kPooledArray)) delete[] ints_;
  strs_ = nullptr;
  ints_ = nullptr;
  strCnt_ = strCap_ = intCnt_ = intCap_ = 0;
  // The release comes after the slots and array flags have been dealt with, because strs_ may lie
  // in the pool and this may be its last reference.
  if (pool_) pool_->Release();
  pool_ = nullptr;
  delete[] scratch_;
  scratch_ = nullptr;
}

// ---- Filling from a parse ----------------------------------------------------------------

bool Obj::TakePool(SlotPool* pool, uint32_t strs, uint32_t ints) {
  if (!pool || pool_ || strCap_ || intCap_) return false;
  auto* s = static_cast<uintptr_t*>(pool->Alloc(strs * sizeof(uintptr_t), alignof(uintptr_t)));
  auto* n = static_cast<int64_t*>(pool->Alloc(ints * sizeof(int64_t), alignof(int64_t)));
  // Nothing in the node has changed yet, so it can go on with heap arrays.
  if ((strs && !s) || (ints && !n)) return false;
  pool->AddRef();
  pool_ = pool;
  if (strs) {
    strs_ = s;
    strCap_ = strs | kPooledArray;
  }
  if (ints) {
    ints_ = n;
    intCap_ = ints | kPooledArray;
  }
  return true;
}

const zchar* Obj::SetStrPooled(SlotPool* pool, size_t i, const zchar* text, size_t len,
                              bool decode) {
  bool raw = !decode || IsCdataBlockN(text, len) || std::find(text, text + len, u'&') == text + len;
  // A pooled text is valid only while the node holds a reference on its pool, so a node without
  // this pool gets a heap copy.
  if (!pool || pool != pool_) {
    if (raw) return SetStr(i, text, len);
    std::u16string out;
    DecodeXmlText(text, len, out);
    return SetStr(i, out.data(), out.size());
  }
  if (!GrowStrs(i)) return nullptr;
  zchar* copy = pool_->NewText(len);
  if (!copy) return nullptr;
  size_t n = len;
  if (raw) {
    std::copy(text, text + len, copy);
  } else {
    n = DecodeXmlTextTo(text, len, copy);
    // Space was reserved for the undecoded length; for "&#65;" six units shrink to two, terminator
    // included.
    pool_->Trim(copy, (len + 1) * sizeof(zchar), (n + 1) * sizeof(zchar));
  }
  copy[n] = 0;
  // The old text is dropped only once the new one is complete, so a failure above keeps it.
  FreeSlot(i);
  strs_[i] = reinterpret_cast<uintptr_t>(copy) | kPooledText;
  return copy;
}

// ---- Texts -------------------------------------------------------------------------------

const zchar* Obj::GetTxt(int escape) {
  if (strCnt_ < 2) return nullptr;
  const zchar* text = GetStr(kSlotText);
  if (!escape || !text || IsCdataBlock(text)) return text;
  int len = static_cast<int>(TxtLen(text));
  int cap = 2 * len + 100;
  zchar* buf = new (std::nothrow) zchar[static_cast<size_t>(cap) + len];
  if (!buf) return nullptr;
  buf[0] = 0;
  // The call gets the addresses of both the buffer and its capacity, so buf is read again
  // afterwards for scratch_.
  EscXml(text, &buf, &cap);
  delete[] scratch_;
  scratch_ = buf;
  return scratch_;
}

const zchar* Obj::SetTxt(int decode, const zchar* text, size_t len) {
  if (!decode) return SetStr(kSlotText, text, len);
  if (!text) return nullptr;
  if (IsCdataBlockN(text, len) || std::find(text, text + len, u'&') == text + len) {
    return SetStr(kSlotText, text, len);
  }
  zchar* out = new (std::nothrow) zchar[len + 1];
  if (!out) return nullptr;
  // Decoding goes into a fresh buffer before the slot is freed, so text may be the node's current
  // text.
  size_t n = DecodeXmlTextTo(text, len, out);
  out[n] = 0;
  if (!GrowStrs(kSlotText)) {
    // The slot does not own the buffer yet, so it must be freed here.
    delete[] out;
    return nullptr;
  }
  FreeSlot(kSlotText);
  strs_[kSlotText] = reinterpret_cast<uintptr_t>(out);
  return out;
}
