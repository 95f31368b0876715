// The document's text and snapshot block.
#include "zfrn/xml/TxtBuf.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "shared/ztext.h"

TxtBuf::~TxtBuf() { delete[] buf_; }

// The new block is allocated before the old one is freed, so a failing new leaves the buffer as it
// was. keep must not exceed the old block.
void TxtBuf::Grow(size_t cap, size_t keep) {
  unsigned char* block = new unsigned char[cap + 2];
  if (buf_ && keep) std::memcpy(block, buf_, std::min(keep, cap + 2));
  delete[] buf_;
  buf_ = block;
  cap_ = cap;
}

// A first text of 20 bytes gives cap_ 1220; when the need reaches 1220, the larger of 2420 and
// 2440 is taken.
void TxtBuf::Fit(size_t bytes, size_t keep) {
  if (buf_ && bytes < cap_) return;
  // Doubling keeps the copies of a long text linear in its length; the room beyond the
  // need is never below the step.
  Grow(std::max(bytes + kStep * sizeof(zchar), cap_ * 2), keep);
}

size_t TxtBuf::Add(const zchar* text, size_t max) {
  if (!text || !*text || !max) return txtLen_;
  // Tests n before reading, so a text without a NUL is fine if it has at least max characters.
  size_t n = 0;
  while (n < max && text[n]) ++n;
  AddN(text, n);
  return txtLen_;
}

void TxtBuf::AddN(const zchar* text, size_t n) {
  if (!text || !n) return;
  size_t bytes = n * 2;
  // Keeps the NUL as well. Growing frees the old block, so text must not point into this buffer.
  Fit(txtLen_ + bytes, txtLen_ + 2);
  std::memcpy(buf_ + txtLen_, text, bytes);
  txtLen_ += bytes;
  buf_[txtLen_] = 0;
  buf_[txtLen_ + 1] = 0;
}

void TxtBuf::AddTxt(const zchar* text) { Add(text, static_cast<size_t>(-1)); }

void TxtBuf::AddChr(zchar c) {
  if (!c) return;
  AddN(&c, 1);
}

void TxtBuf::AddInt(int64_t value) {
  // Filled from the end; the longest value needs 20 characters and the NUL.
  zchar digits[24];
  size_t i = sizeof digits / sizeof digits[0];
  digits[--i] = 0;
  // Negating as unsigned also gives the right magnitude for the smallest int64_t, which has no
  // positive counterpart.
  uint64_t v = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits[--i] = static_cast<zchar>(u'0' + v % 10);
    v /= 10;
  } while (v);
  if (value < 0) digits[--i] = u'-';
  AddTxt(digits + i);
}

const zchar* TxtBuf::GetTxt() const {
  return buf_ && txtLen_ ? reinterpret_cast<const zchar*>(buf_) : nullptr;
}

void TxtBuf::Empty() {
  txtLen_ = 0;
  binLen_ = 0;
  binEnd_ = 0;
  if (buf_) buf_[0] = buf_[1] = 0;
}

void TxtBuf::Reserve(size_t bytes) { Fit(bytes, binLen_); }

void TxtBuf::PutInt(int32_t value) {
  Reserve(binLen_ + 4);
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) buf_[binLen_++] = static_cast<unsigned char>(v >> (8 * i));
}

void TxtBuf::PutTxt(const zchar* text) {
  size_t n = TxtLen(text);
  Reserve(binLen_ + 2 * (n + 1));
  // Runs to n inclusive, so the NUL that GetTxt looks for is written too.
  for (size_t i = 0; i <= n; ++i) {
    zchar c = i < n ? text[i] : 0;
    buf_[binLen_++] = static_cast<unsigned char>(c & 0xFF);
    buf_[binLen_++] = static_cast<unsigned char>(c >> 8);
  }
}

// Lets a writer put a placeholder first and fill in the block length that SetBin expects once it
// is known.
void TxtBuf::PatchInt(size_t offset, int32_t value) {
  if (!buf_ || offset + 4 > binLen_) return;
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) buf_[offset + i] = static_cast<unsigned char>(v >> (8 * i));
}

int TxtBuf::SetBin(const void* block, size_t size) {
  Empty();
  if (!block || size < 4) return 0;
  const unsigned char* b = static_cast<const unsigned char*>(block);
  uint32_t len = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
  // The length counts its own four bytes: with length 12 in a block of 20, 12 bytes are copied and
  // offsets 4 to 11 are readable.
  if (len < 4 || len > size) return 0;
  Reserve(len);
  std::memcpy(buf_, b, len);
  binEnd_ = len;
  binLen_ = 4;
  return 1;
}

int TxtBuf::GetInt(int32_t* value) {
  // binEnd_ is set only by SetBin, so bytes that were merely written with Put cannot be read back
  // here.
  if (!buf_ || binLen_ + 4 > binEnd_) return 0;
  const unsigned char* p = buf_ + binLen_;
  *value = static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
  binLen_ += 4;
  return 1;
}

int TxtBuf::GetTxt(std::u16string* text) {
  if (!buf_) return 0;
  // Works on a copy of the position, so a text without its NUL consumes nothing.
  size_t p = binLen_;
  text->clear();
  while (p + 2 <= binEnd_) {
    zchar c = static_cast<zchar>(buf_[p] | buf_[p + 1] << 8);
    p += 2;
    if (!c) {
      binLen_ = p;
      return 1;
    }
    text->push_back(c);
  }
  text->clear();
  return 0;
}
