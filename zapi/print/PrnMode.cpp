// Printer settings blocks: page settings in and out, packing and checking.
#include "zapi/print/PrnMode.h"

#include <cstring>
#include <utility>

#include "zapi/print/Paper.h"

namespace zapi {

void WritePrnMode(ZDevMode* mode, int landscape, int paperCode, int paperWidth,
                  int paperLength, int /*ignored*/, int monochrome, int collate, int copies) {
  // Print quality is left alone, and neither mask written here includes its bit.
  if (!mode) return;
  // Code 0 without a length is not custom and goes through the paper table like any other code.
  if (paperCode == 0 && paperLength != 0) {
    mode->paperLength = paperLength;
    mode->paperWidth = paperWidth;
    mode->paperSize = 0;
    mode->fields = kDmCustomMask;
  } else {
    // The old length and width stay in the block, but the new mask no longer names them.
    mode->paperSize = PaperSizeOfCode(paperCode);
    mode->fields = kDmStdMask;
  }
  // Only exactly 1 means landscape; any other number gives portrait.
  mode->orientation = landscape == 1 ? kOrientLandscape : kOrientPortrait;
  mode->color = monochrome ? kColorMono : kColorColor;
  mode->collate = collate;
  mode->copies = copies ? copies : 1;
}

void ReadPrnMode(const ZDevMode* mode, int* landscape, int* paperCode, int* paperWidth,
                 int* paperLength, int* qualityClass, int* monochrome, int* collate,
                 int* copies) {
  // The values are read whether or not the mask names them.
  if (!mode) return;
  if (landscape) *landscape = mode->orientation == kOrientLandscape;
  if (paperCode) *paperCode = PaperCodeOfSize(mode->paperSize);
  if (paperWidth) *paperWidth = mode->paperWidth;
  if (paperLength) *paperLength = mode->paperLength;
  if (qualityClass) {
    switch (mode->printQuality) {
      case kResDraft: *qualityClass = 0; break;
      case kResLow: *qualityClass = 1; break;
      case kResMedium: *qualityClass = 2; break;
      // Positive resolutions land here too, so 600 dots per inch reads as class 3.
      default: *qualityClass = 3; break;
    }
  }
  if (monochrome) *monochrome = mode->color == kColorMono;
  if (collate) *collate = mode->collate;
  if (copies) *copies = mode->copies;
}

std::vector<unsigned char> PrnMode::Pack() const {
  // Works on a copy of the head, with the counts taken from the strings as they are now, so stale
  // counts in head do no harm. With a 56-byte head, a 5-unit name and texts of 100 and 40 bytes,
  // the block is 56 + 10 + 100 + 40 = 206 bytes.
  ZDevMode h = head;
  h.magic = kDevModeMagic;
  h.nameUnits = uint32_t(device.size());
  h.settingsBytes = uint32_t(settings.size());
  h.setupBytes = uint32_t(setup.size());
  size_t total = sizeof h + device.size() * sizeof(zchar) + settings.size() + setup.size();
  h.size = uint32_t(total);
  std::vector<unsigned char> out(total);
  unsigned char* p = out.data();
  std::memcpy(p, &h, sizeof h);
  p += sizeof h;
  if (!device.empty()) std::memcpy(p, device.data(), device.size() * sizeof(zchar));
  p += device.size() * sizeof(zchar);
  if (!settings.empty()) std::memcpy(p, settings.data(), settings.size());
  p += settings.size();
  if (!setup.empty()) std::memcpy(p, setup.data(), setup.size());
  return out;
}

bool PrnMode::Unpack(const void* bytes, int size, PrnMode* out) {
  if (!bytes || size < int(sizeof(ZDevMode)) || !out) return false;
  ZDevMode h;
  std::memcpy(&h, bytes, sizeof h);
  // Summed in 64 bits so that huge counts cannot wrap round to a matching size. The total must
  // equal the size given exactly; trailing bytes are refused as well.
  uint64_t want = uint64_t(sizeof h) + uint64_t(h.nameUnits) * sizeof(zchar) +
                  h.settingsBytes + h.setupBytes;
  if (h.magic != kDevModeMagic || h.size != uint32_t(size) || want != uint64_t(size))
    return false;
  // Everything has been checked by now, so out changes only for a valid block. The parts are read
  // in the order Pack wrote them.
  const auto* p = static_cast<const unsigned char*>(bytes) + sizeof h;
  out->head = h;
  out->device.resize(h.nameUnits);
  if (h.nameUnits) std::memcpy(out->device.data(), p, h.nameUnits * sizeof(zchar));
  p += h.nameUnits * sizeof(zchar);
  out->settings.assign(reinterpret_cast<const char*>(p), h.settingsBytes);
  p += h.settingsBytes;
  out->setup.assign(reinterpret_cast<const char*>(p), h.setupBytes);
  return true;
}

bool PrnMode::PagePaper(int* width, int* length) const {
  int w = 0, l = 0;
  // The size number comes first; the custom dimensions serve only when it gives no paper, and both
  // must be named in the mask and positive.
  bool found = (head.fields & kDmPaperSize) && PaperDims(head.paperSize, &w, &l);
  if (!found && (head.fields & kDmPaperLength) && (head.fields & kDmPaperWidth) &&
      head.paperWidth > 0 && head.paperLength > 0) {
    w = head.paperWidth;
    l = head.paperLength;
    found = true;
  }
  if (!found) return false;
  // Stored dimensions are upright, so 2100 x 2970 in landscape is returned as 2970 x 2100. The
  // outputs are written only on success and must not be null.
  if (Landscape()) std::swap(w, l);
  *width = w;
  *length = l;
  return true;
}

PrnMode DefaultPrnMode(const std::u16string& device, int paperWidth, int paperLength,
                       bool mono) {
  PrnMode m;
  m.device = device;
  ZDevMode& h = m.head;
  h.magic = kDevModeMagic;
  h.orientation = kOrientPortrait;
  h.copies = 1;
  h.printQuality = 600;
  h.color = mono ? kColorMono : kColorColor;
  h.collate = 0;
  h.fields = kDmStdMask | kDmPrintQuality;
  // One missing dimension is enough to fall back to A4, whose size then replaces both arguments.
  if (paperWidth <= 0 || paperLength <= 0) {
    h.paperSize = 9;  // A4
    PaperDims(9, &paperWidth, &paperLength);
  } else {
    h.paperSize = PaperSizeOfDims(paperWidth, paperLength);
    // Dimensions that match no standard paper keep the number 0, and these bits let PagePaper use
    // the stored length and width.
    if (!h.paperSize) h.fields |= kDmPaperLength | kDmPaperWidth;
  }
  h.paperWidth = paperWidth;
  h.paperLength = paperLength;
  return m;
}

}  // namespace zapi
