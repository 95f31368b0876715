// PrnMode: the block of printer settings kept per top-level window, and the helpers that
// write page settings into it and read them back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ZDefs.h"

namespace zapi {

// Fields a block's mask names, numbered as printer drivers number them.
enum : uint32_t {
  kDmOrientation = 0x0001,
  kDmPaperSize = 0x0002,
  kDmPaperLength = 0x0004,
  kDmPaperWidth = 0x0008,
  kDmCopies = 0x0100,
  kDmPrintQuality = 0x0400,
  kDmColor = 0x0800,
  kDmCollate = 0x8000,
};
// The masks of a standard and of a custom paper.
inline constexpr uint32_t kDmStdMask = 0x8903;
inline constexpr uint32_t kDmCustomMask = 0x890F;

enum : int {
  kOrientPortrait = 1,
  kOrientLandscape = 2,
  kColorMono = 1,
  kColorColor = 2,
  kResDraft = -1,
  kResLow = -2,
  kResMedium = -3,
  kResHigh = -4,
};

// The fixed head of a settings block. The device name (UTF-16, no terminator), the
// print dialog's settings and its page set-up (both key-file texts in UTF-8) follow it,
// in that order.
struct ZDevMode {
  uint32_t magic;          // kDevModeMagic
  uint32_t size;           // bytes of the whole block
  uint32_t fields;         // the fields set, kDm* bits
  int32_t orientation;     // kOrient*
  int32_t paperSize;       // paper-size number, 0 custom or none
  int32_t paperLength;     // tenths of a mm
  int32_t paperWidth;      // tenths of a mm
  int32_t copies;
  int32_t printQuality;    // kRes*, or dots per inch
  int32_t color;           // kColor*
  int32_t collate;         // 0 or 1
  uint32_t nameUnits;      // UTF-16 units of the device name
  uint32_t settingsBytes;  // bytes of the print settings text
  uint32_t setupBytes;     // bytes of the page set-up text
};
inline constexpr uint32_t kDevModeMagic = 0x314D445A;  // "ZDM1"

// Writes page settings into the block (nothing for null): a paper code 0 with a paper
// length is a custom paper of that length and width, any other code the table's paper.
// The mask is replaced, copies 0 writes 1.
void WritePrnMode(ZDevMode* mode, int landscape, int paperCode, int paperWidth,
                  int paperLength, int ignored, int monochrome, int collate, int copies);
// Reads them back; null outputs are skipped. qualityClass: 0 draft, 1 low, 2 medium,
// 3 anything else.
void ReadPrnMode(const ZDevMode* mode, int* landscape, int* paperCode, int* paperWidth,
                 int* paperLength, int* qualityClass, int* monochrome, int* collate,
                 int* copies);

// A block taken apart.
struct PrnMode {
  ZDevMode head{};
  std::u16string device;
  std::string settings;  // the print dialog's settings (key file), may be empty
  std::string setup;     // the page set-up (key file), may be empty

  std::vector<unsigned char> Pack() const;
  // False (and out untouched) for bytes that are not a whole, consistent block.
  static bool Unpack(const void* bytes, int size, PrnMode* out);
  // The paper of the block in tenths of a mm, in page orientation: its paper-size number
  // when the mask holds one from the table, else its custom length and width; false
  // when it names neither.
  bool PagePaper(int* width, int* length) const;
  bool Landscape() const {
    return (head.fields & kDmOrientation) && head.orientation == kOrientLandscape;
  }
};

// The settings a printer starts from when none are kept: its default paper (tenths of
// a mm; 0 x 0 for A4), one copy, colour unless mono, no collation.
PrnMode DefaultPrnMode(const std::u16string& device, int paperWidth, int paperLength,
                       bool mono);

}  // namespace zapi
