// BMP files: a checked decoder of every common form, and the 24-bit writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixels as 0x00RRGGBB, rows from the top.
struct BmpPixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;
};

enum class BmpStatus {
  kOk,
  kShort,        // the file ends before a part its headers promise
  kNotBmp,       // no "BM" signature
  kCoreHeader,   // the 12-byte header of the oldest form
  kBadHeader,    // a header field no reader can honour
  kUnsupported,  // a bit count or compression this reader does not know
  kTooLarge,     // dimensions beyond what the reader will allocate
};

// Where decoding stopped and why; offset is the byte of the file that failed it.
struct BmpResult {
  BmpStatus status = BmpStatus::kOk;
  size_t offset = 0;
  bool ok() const { return status == BmpStatus::kOk; }
};

// Every header field is checked against the file's size before anything is allocated;
// a colour table is read only for 8 bits or fewer. Reads 1, 4, 8, 16, 24 and 32 bits,
// uncompressed, run-length (4 and 8 bits) and bit-field forms, bottom-up and top-down.
BmpResult DecodeBmp(const uint8_t* data, size_t size, BmpPixels* out);

// A 24-bit uncompressed file: 14-byte file header, 40-byte info header, bottom-up rows.
std::vector<uint8_t> EncodeBmp24(const BmpPixels& pixels);

// Images beyond this many pixels are refused (a quarter of a gigabyte of memory).
inline constexpr size_t kBmpMaxPixels = size_t(1) << 26;
