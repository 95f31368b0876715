// The paper-code table and the physical sizes of the paper-size numbers.
#include "zapi/print/Paper.h"

#include <cups/cups.h>

#include <cstdlib>

namespace zapi {

namespace {

// ORDER PaperCode: paper codes 1-26 stand for these size numbers; 27-41 for themselves.
constexpr int kCodeToSize[] = {1,  5,  9,  24, 25, 26, 2,  3,  4,  6,  7,  8,  10,
                               11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
static_assert(sizeof(kCodeToSize) / sizeof(kCodeToSize[0]) == 26);
constexpr int kLastSize = 41;

struct Dims {
  int width, length;  // tenths of a mm
};

// ORDER PaperSize: the papers of size numbers 1-41.
constexpr Dims kDims[kLastSize] = {
    {2159, 2794},   // 1 letter, 8 1/2 x 11 in
    {2159, 2794},   // 2 letter small
    {2794, 4318},   // 3 tabloid, 11 x 17 in
    {4318, 2794},   // 4 ledger, 17 x 11 in
    {2159, 3556},   // 5 legal, 8 1/2 x 14 in
    {1397, 2159},   // 6 statement, 5 1/2 x 8 1/2 in
    {1842, 2667},   // 7 executive, 7 1/4 x 10 1/2 in
    {2970, 4200},   // 8 A3
    {2100, 2970},   // 9 A4
    {2100, 2970},   // 10 A4 small
    {1480, 2100},   // 11 A5
    {2570, 3640},   // 12 B4 (JIS)
    {1820, 2570},   // 13 B5 (JIS)
    {2159, 3302},   // 14 folio, 8 1/2 x 13 in
    {2150, 2750},   // 15 quarto
    {2540, 3556},   // 16 10 x 14 in
    {2794, 4318},   // 17 11 x 17 in
    {2159, 2794},   // 18 note
    {984, 2254},    // 19 envelope #9, 3 7/8 x 8 7/8 in
    {1048, 2413},   // 20 envelope #10, 4 1/8 x 9 1/2 in
    {1143, 2635},   // 21 envelope #11, 4 1/2 x 10 3/8 in
    {1207, 2794},   // 22 envelope #12, 4 3/4 x 11 in
    {1270, 2921},   // 23 envelope #14, 5 x 11 1/2 in
    {4318, 5588},   // 24 C sheet, 17 x 22 in
    {5588, 8636},   // 25 D sheet, 22 x 34 in
    {8636, 11176},  // 26 E sheet, 34 x 44 in
    {1100, 2200},   // 27 envelope DL
    {1620, 2290},   // 28 envelope C5
    {3240, 4580},   // 29 envelope C3
    {2290, 3240},   // 30 envelope C4
    {1140, 1620},   // 31 envelope C6
    {1140, 2290},   // 32 envelope C65
    {2500, 3530},   // 33 envelope B4
    {1760, 2500},   // 34 envelope B5
    {1760, 1250},   // 35 envelope B6
    {1100, 2300},   // 36 envelope Italy
    {984, 1905},    // 37 envelope Monarch, 3 7/8 x 7 1/2 in
    {921, 1651},    // 38 envelope 6 3/4, 3 5/8 x 6 1/2 in
    {3778, 2794},   // 39 US standard fanfold, 14 7/8 x 11 in
    {2159, 3048},   // 40 German standard fanfold, 8 1/2 x 12 in
    {2159, 3302},   // 41 German legal fanfold, 8 1/2 x 13 in
};

bool Near(int a, int b) { return std::abs(a - b) <= 10; }

}  // namespace

int PaperSizeOfCode(int code) {
  if (code >= 1 && code <= 26) return kCodeToSize[code - 1];
  if (code >= 27 && code <= kLastSize) return code;
  return 0;
}

int PaperCodeOfSize(int size) {
  for (int code = 1; code <= 26; ++code)
    if (kCodeToSize[code - 1] == size) return code;
  if (size >= 27 && size <= kLastSize) return size;
  return 0;
}

bool PaperDims(int size, int* width, int* length) {
  if (size < 1 || size > kLastSize) return false;
  if (width) *width = kDims[size - 1].width;
  if (length) *length = kDims[size - 1].length;
  return true;
}

int PaperSizeOfDims(int width, int length) {
  // The first listed paper wins, so a plain letter is letter rather than note.
  for (int size = 1; size <= kLastSize; ++size)
    if (Near(kDims[size - 1].width, width) && Near(kDims[size - 1].length, length)) return size;
  for (int size = 1; size <= kLastSize; ++size)
    if (Near(kDims[size - 1].width, length) && Near(kDims[size - 1].length, width)) return size;
  return 0;
}

std::string PaperMediaName(int width, int length) {
  // Media names give the short side first.
  int w = width < length ? width : length;
  int l = width < length ? length : width;
  if (pwg_media_t* m = pwgMediaForSize(w * 10, l * 10)) return m->pwg ? m->pwg : "";
  return {};
}

}  // namespace zapi
