// BMP decoding with every field checked, and 24-bit encoding.
#include "zapi/draw/BmpFile.h"

#include <cstring>

namespace {

// Turns the bytes of a BMP file into top-down rows of 0xRRGGBB pixels, and writes such pixels back
// as an uncompressed 24-bit file. DecodeBmp checks the headers first, then settles where colours
// come from (channel masks or a colour table) and where the pixels start, and only then sizes the
// output. Run-length data passes through DecodeRle into palette indexes, while other data is
// converted row by row. Failures carry the byte offset they relate to. Numbers are read and
// written byte by byte, low byte first, so neither alignment nor the machine's byte order matters.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  // Each byte is widened to unsigned before its shift; a plain int could overflow when the top
  // byte moves up by 24.
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

BmpResult Fail(BmpStatus s, size_t offset) { return BmpResult{s, offset}; }

// One channel of a bit-field mask scaled to 8 bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  uint32_t Get(uint32_t v) const {
    if (!mask) return 0;
    // Only the contiguous run of the mask counts; bits above a gap are ignored.
    uint32_t c = (v & mask) >> shift;
    // The guard is needed because shifting a 32-bit value by 32 is undefined.
    if (bits < 32) c &= (1u << bits) - 1;
    // Wide channels drop their low bits, and narrow ones are stretched so that the largest value
    // gives 255. For 5 bits, 31 becomes 255 and 16 becomes 16 * 255 / 31 = 131.
    if (bits >= 8) return c >> (bits - 8);
    uint32_t maxv = (1u << bits) - 1;
    return c * 255 / maxv;
  }
};

// Finds the lowest set bit and the length of the run that starts there: 0x03E0 gives shift 5 and
// bits 5. A zero mask returns early, as the search for a set bit would not end; any other mask has
// at least one bit, so Get never divides by zero.
Channel ChannelOf(uint32_t mask) {
  Channel c;
  c.mask = mask;
  if (!mask) return c;
  while (!((mask >> c.shift) & 1)) ++c.shift;
  while (c.shift + c.bits < 32 && ((mask >> (c.shift + c.bits)) & 1)) ++c.bits;
  return c;
}

// Run-length data (4 or 8 bits per index) into palette indexes, rows from the bottom.
// Pixels the stream skips keep index 0.
BmpResult DecodeRle(const uint8_t* p, size_t n, size_t base, int bits, int w, int h,
                    std::vector<uint8_t>* idx) {
  idx->assign(size_t(w) * size_t(h), 0);
  // The position may run outside the picture, since runs and deltas are not limited by it. put
  // then skips the store but still advances x, and the 64-bit counters leave room for that.
  long long x = 0, y = 0;  // y counts rows from the bottom
  size_t at = 0;
  auto put = [&](uint8_t v) {
    if (x < w && y < h) (*idx)[size_t(y) * size_t(w) + size_t(x)] = v;
    ++x;
  };
  while (at < n) {
    if (at + 2 > n) return Fail(BmpStatus::kShort, base + at);
    uint8_t count = p[at], value = p[at + 1];
    at += 2;
    if (count > 0) {
      // In 4-bit data the two halves of the byte alternate, high half first: count 5 with value
      // 0x12 gives 1, 2, 1, 2, 1.
      for (int i = 0; i < count; ++i)
        put(bits == 8 ? value : (i & 1) ? (value & 0x0F) : (value >> 4));
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return BmpResult{};
    } else if (value == 2) {  // delta
      if (at + 2 > n) return Fail(BmpStatus::kShort, base + at);
      x += p[at];
      y += p[at + 1];
      at += 2;
    } else {  // absolute run of `value` indexes, padded to 16 bits
      // Two 4-bit indexes share a byte, rounded up. A run of 5 takes 3 bytes, and the padding
      // below moves the position on by 4.
      size_t bytes = bits == 8 ? value : (size_t(value) + 1) / 2;
      if (at + bytes > n) return Fail(BmpStatus::kShort, base + at);
      for (int i = 0; i < value; ++i) {
        uint8_t b = p[at + (bits == 8 ? size_t(i) : size_t(i) / 2)];
        put(bits == 8 ? b : (i & 1) ? (b & 0x0F) : (b >> 4));
      }
      at += bytes + (bytes & 1);
    }
    if (y >= h) return BmpResult{};  // past the last row nothing more can be drawn
  }
  // A stream without its end marker keeps what it drew.
  return BmpResult{};
}

}  // namespace

BmpResult DecodeBmp(const uint8_t* d, size_t size, BmpPixels* out) {
  if (!d || size < kFileHeader) return Fail(BmpStatus::kShort, size);
  // 19778 is 0x4D42, the letters B and M read low byte first; EncodeBmp24 writes the same pair.
  if (U16(d) != 19778) return Fail(BmpStatus::kNotBmp, 0);
  uint32_t bitsOffset = U32(d + 10);
  if (size < kFileHeader + 4) return Fail(BmpStatus::kShort, size);
  const uint8_t* ih = d + kFileHeader;
  uint32_t hdrSize = U32(ih);
  // This size is tested before the length check for a full header, so a short file of this kind
  // still gets its own status.
  if (hdrSize == 12) return Fail(BmpStatus::kCoreHeader, kFileHeader);
  if (hdrSize < kInfoHeader) return Fail(BmpStatus::kBadHeader, kFileHeader);
  if (size < kFileHeader + kInfoHeader || hdrSize > size - kFileHeader)
    return Fail(BmpStatus::kShort, size);
  int32_t width = int32_t(U32(ih + 4));
  int32_t rawHeight = int32_t(U32(ih + 8));
  uint16_t planes = U16(ih + 12);
  uint16_t bits = U16(ih + 14);
  uint32_t compression = U32(ih + 16);
  uint32_t sizeImage = U32(ih + 20);
  uint32_t clrUsed = U32(ih + 32);

  // INT32_MIN is refused because its negation does not fit in an int.
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || planes != 1)
    return Fail(BmpStatus::kBadHeader, kFileHeader + 4);
  bool topDown = rawHeight < 0;
  int height = topDown ? -rawHeight : rawHeight;
  if (size_t(width) * size_t(height) > kBmpMaxPixels)
    return Fail(BmpStatus::kTooLarge, kFileHeader + 4);
  bool known = (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32);
  bool rle = compression == kRle8 || compression == kRle4;
  if (!known || (compression == kRle8 && bits != 8) || (compression == kRle4 && bits != 4) ||
      (compression == kBitFields && bits != 16 && bits != 32) || compression > kBitFields)
    return Fail(BmpStatus::kUnsupported, kFileHeader + 14);
  if (rle && topDown) return Fail(BmpStatus::kBadHeader, kFileHeader + 8);

  // Bit-field masks follow a 40-byte header, or sit inside a longer one.
  size_t tableAt = kFileHeader + hdrSize;
  // The defaults for files without masks: 5 bits a channel in 16-bit pixels, 8 bits a channel in
  // 32-bit ones.
  Channel red = ChannelOf(0x7C00), green = ChannelOf(0x03E0), blue = ChannelOf(0x001F);
  if (bits == 32) red = ChannelOf(0xFF0000), green = ChannelOf(0xFF00), blue = ChannelOf(0xFF);
  if (compression == kBitFields) {
    size_t masksAt = kFileHeader + kInfoHeader;
    if (masksAt + 12 > size) return Fail(BmpStatus::kShort, size);
    red = ChannelOf(U32(d + masksAt));
    green = ChannelOf(U32(d + masksAt + 4));
    blue = ChannelOf(U32(d + masksAt + 8));
    // After a 40-byte header the three masks push whatever follows from offset 54 to 66. In a
    // longer header they are already counted in hdrSize.
    if (hdrSize == kInfoHeader) tableAt += 12;
  }

  // Only bit counts of 8 or fewer index a colour table; a larger table is refused.
  std::vector<uint32_t> table;
  size_t tableBytes = 0;
  if (bits <= 8) {
    uint32_t maxColours = 1u << bits;
    uint32_t colours = clrUsed == 0 ? maxColours : clrUsed;
    if (colours > maxColours) return Fail(BmpStatus::kBadHeader, kFileHeader + 32);
    tableBytes = size_t(colours) * 4;
    // Comparing against the remaining bytes avoids a sum that could wrap, and the first test keeps
    // the subtraction from going below zero.
    if (tableAt > size || tableBytes > size - tableAt) return Fail(BmpStatus::kShort, size);
    table.resize(colours);
    for (uint32_t i = 0; i < colours; ++i) {
      const uint8_t* q = d + tableAt + size_t(i) * 4;
      table[i] = (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0];
    }
  } else if (clrUsed != 0) {
    // An optional palette of a true-colour file: skipped, never read or allocated.
    if (clrUsed > (size - std::min(size, tableAt)) / 4) return Fail(BmpStatus::kShort, size);
    tableBytes = size_t(clrUsed) * 4;
  }

  // A stated offset wins; zero means that the pixels directly follow the header and tables.
  size_t pixelsAt = bitsOffset != 0 ? bitsOffset : tableAt + tableBytes;
  if (pixelsAt > size) return Fail(BmpStatus::kShort, size);
  size_t avail = size - pixelsAt;
  // Rows are padded to 4 bytes. At 24 bits and width 5, 120 bits round up to 4 words, or 16 bytes.
  size_t rowBytes = ((size_t(bits) * size_t(width) + 31) / 32) * 4;

  out->width = width;
  out->height = height;
  // A failure after this point returns with the size set and the pixels black, so callers must go
  // by the result and not by the output.
  out->rgb.assign(size_t(width) * size_t(height), 0);
  auto rowOut = [&](int fileRow) -> uint32_t* {
    // Files normally store the bottom row first: with height 10, file row 0 lands in output row 9.
    int y = topDown ? fileRow : height - 1 - fileRow;
    return out->rgb.data() + size_t(y) * size_t(width);
  };
  // Pixel data may hold indexes beyond a short colour table; those come out black.
  auto colourOf = [&](uint32_t i) { return i < table.size() ? table[i] : 0u; };

  if (rle) {
    // The header's image size can only shorten the data. Zero or a size beyond the file falls back
    // to the bytes present.
    size_t n = sizeImage != 0 && sizeImage < avail ? sizeImage : avail;
    std::vector<uint8_t> idx;
    BmpResult r = DecodeRle(d + pixelsAt, n, pixelsAt, bits, width, height, &idx);
    if (!r.ok()) return r;
    for (int fy = 0; fy < height; ++fy) {
      uint32_t* o = rowOut(fy);
      for (int x = 0; x < width; ++x) o[x] = colourOf(idx[size_t(fy) * size_t(width) + size_t(x)]);
    }
    return BmpResult{};
  }

  // Uncompressed rows: the computed size is what must be there, whatever the header says.
  if (rowBytes != 0 && avail / rowBytes < size_t(height))
    return Fail(BmpStatus::kShort, pixelsAt + avail);
  for (int fy = 0; fy < height; ++fy) {
    const uint8_t* in = d + pixelsAt + size_t(fy) * rowBytes;
    uint32_t* o = rowOut(fy);
    for (int x = 0; x < width; ++x) {
      switch (bits) {
        // The leftmost pixel sits in the highest bit. For x = 10 this reads byte 1 and shifts by
        // 5.
        case 1: o[x] = colourOf((in[x >> 3] >> (7 - (x & 7))) & 1); break;
        case 4: o[x] = colourOf((x & 1) ? (in[x >> 1] & 0x0F) : (in[x >> 1] >> 4)); break;
        case 8: o[x] = colourOf(in[x]); break;
        case 16: {
          uint32_t v = U16(in + size_t(x) * 2);
          o[x] = (red.Get(v) << 16) | (green.Get(v) << 8) | blue.Get(v);
          break;
        }
        case 24: {
          const uint8_t* q = in + size_t(x) * 3;
          o[x] = (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0];
          break;
        }
        default: {
          uint32_t v = U32(in + size_t(x) * 4);
          o[x] = (red.Get(v) << 16) | (green.Get(v) << 8) | blue.Get(v);
          break;
        }
      }
    }
  }
  return BmpResult{};
}

// Expects px.rgb to hold width * height pixels, top row first. A 2 by 2 image has 8-byte rows, so
// 16 bytes of pixels and a file of 14 + 40 + 16 = 70 bytes.
std::vector<uint8_t> EncodeBmp24(const BmpPixels& px) {
  size_t rowBytes = ((24 * size_t(px.width) + 31) / 32) * 4;
  size_t image = rowBytes * size_t(px.height);
  std::vector<uint8_t> v;
  v.reserve(kFileHeader + kInfoHeader + image);
  v.push_back('B');
  v.push_back('M');
  Put32(v, uint32_t(kFileHeader + kInfoHeader + image));
  Put16(v, 0);
  Put16(v, 0);
  Put32(v, uint32_t(kFileHeader + kInfoHeader));
  Put32(v, uint32_t(kInfoHeader));
  Put32(v, uint32_t(px.width));
  // A positive height declares bottom-up rows, which is why the loop below starts from the last
  // one.
  Put32(v, uint32_t(px.height));
  Put16(v, 1);
  Put16(v, 24);
  Put32(v, kRgb);
  Put32(v, uint32_t(image));
  Put32(v, 3780);  // 96 pixels per inch
  Put32(v, 3780);
  Put32(v, 0);
  Put32(v, 0);
  for (int y = px.height - 1; y >= 0; --y) {
    const uint32_t* row = px.rgb.data() + size_t(y) * size_t(px.width);
    size_t start = v.size();
    for (int x = 0; x < px.width; ++x) {
      // Blue goes first, then green and red, matching the order in which DecodeBmp reads 24-bit
      // pixels. Zero bytes then fill the row up to rowBytes.
      v.push_back(uint8_t(row[x]));
      v.push_back(uint8_t(row[x] >> 8));
      v.push_back(uint8_t(row[x] >> 16));
    }
    while (v.size() - start < rowBytes) v.push_back(0);
  }
  return v;
}
