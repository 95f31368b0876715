// TxtBuf: the growable block of a document, holding its text or a binary snapshot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ZDefs.h"

// One owned block that holds either NUL-terminated UTF-16 text (written with Add...) or a
// little-endian binary snapshot (written with Put..., read with Get...). The block grows
// geometrically, at least doubling, and every growth leaves at least kStep characters of
// room beyond the need, so that appending is linear however long the text grows.
class TxtBuf {
public:
  static constexpr size_t kStep = 600;

  TxtBuf() = default;
  ~TxtBuf();
  TxtBuf(const TxtBuf&) = delete;
  TxtBuf& operator=(const TxtBuf&) = delete;

  // ---- Text ----
  // Appends min(length, max) characters, keeping a NUL after them; returns the text length
  // in bytes. Null or empty appends nothing.
  size_t Add(const zchar* text, size_t max);
  void AddTxt(const zchar* text);
  // Appends exactly n characters (which may hold no NUL).
  void AddN(const zchar* text, size_t n);
  void AddInt(int64_t value);
  void AddChr(zchar c);
  // The text, or null when no text was written.
  const zchar* GetTxt() const;
  size_t TxtChars() const { return txtLen_ / 2; }

  // Drops text and bytes; the block is kept for reuse.
  void Empty();

  // ---- Binary ----
  // Makes room for a total of bytes bytes of binary data.
  void Reserve(size_t bytes);
  // Append at the write position (little-endian 32-bit integers, UTF-16LE texts with NUL).
  void PutInt(int32_t value);
  void PutTxt(const zchar* text);
  // Overwrites 4 bytes at an offset already written.
  void PatchInt(size_t offset, int32_t value);
  const unsigned char* GetBin() const { return buf_; }
  size_t BinLen() const { return binLen_; }

  // The buffer becomes a copy of a snapshot block of size bytes whose first 32-bit integer
  // is its own length; reading starts at offset 4. A block whose length field is below 4 or
  // beyond size is refused (0) and the buffer is left empty.
  int SetBin(const void* block, size_t size);
  // Reads at the read position; 0 (nothing consumed) when the block ends first. A text
  // must end with its NUL inside the block.
  int GetInt(int32_t* value);
  int GetTxt(std::u16string* text);
  size_t ReadPos() const { return binLen_; }
  size_t BinEnd() const { return binEnd_; }

private:
  void Grow(size_t cap, size_t keep);  // new block of cap + 2 bytes keeping keep bytes
  // Makes bytes (and the NUL after them) fit, keeping keep bytes of the old block.
  void Fit(size_t bytes, size_t keep);

  unsigned char* buf_ = nullptr;
  size_t txtLen_ = 0;  // text length in bytes, NUL not counted
  size_t cap_ = 0;     // usable bytes of the block (two more are allocated for the NUL)
  size_t binLen_ = 0;  // bytes written, or while reading the read position
  size_t binEnd_ = 0;  // while reading: the length of the block being read
};
