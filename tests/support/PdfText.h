// What poppler's tools (pdfinfo, pdftotext) read back from a PDF: page sizes and word
// boxes, in points.
#pragma once

#include <string>
#include <vector>

struct PdfWord {
  int page = 0;  // from 1
  std::string text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct PdfInfo {
  bool read = false;  // pdfinfo could read the file
  int pages = 0;
  double width = 0, height = 0;  // the first page
};

PdfInfo ReadPdfInfo(const std::string& path);
std::vector<PdfWord> ReadPdfWords(const std::string& path);
// The first word of that text on the page, or null.
const PdfWord* FindWord(const std::vector<PdfWord>& words, int page, const std::string& text);
