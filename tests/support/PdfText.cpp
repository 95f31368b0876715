/*
 * Runs poppler's command line tools on a PDF and picks page sizes and word boxes out of their
 * printed text. Both readers collect the whole output through Run and search it for fixed marks,
 * so a tool that fails shows up as missing marks, not as an error. FindWord then searches the
 * words already read.
 */
#include "support/PdfText.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// The command goes through the shell, and the readers put the path in single quotes, so a path
// must not contain one.
std::string Run(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

double Attr(const std::string& tag, const char* name) {
  size_t at = tag.find(std::string(name) + "=\"");
  // Skips the name, the equals sign and the quote; atof stops at the closing quote. A missing
  // attribute gives 0.
  return at == std::string::npos ? 0 : std::atof(tag.c_str() + at + std::string(name).size() + 2);
}

}  // namespace

PdfInfo ReadPdfInfo(const std::string& path) {
  PdfInfo info;
  std::string out = Run("pdfinfo '" + path + "' 2>/dev/null");
  size_t pages = out.find("Pages:");
  size_t size = out.find("Page size:");
  if (pages == std::string::npos || size == std::string::npos) return info;
  info.read = true;
  std::istringstream(out.substr(pages + 6)) >> info.pages;
  std::string x;
  // For "595 x 842 pts" the string x takes up the letter between the numbers.
  std::istringstream(out.substr(size + 10)) >> info.width >> x >> info.height;
  return info;
}

std::vector<PdfWord> ReadPdfWords(const std::string& path) {
  std::vector<PdfWord> words;
  std::string out = Run("pdftotext -bbox '" + path + "' - 2>/dev/null");
  int page = 0;
  size_t at = 0;
  while ((at = out.find('<', at)) != std::string::npos) {
    size_t end = out.find('>', at);
    if (end == std::string::npos) break;
    std::string tag = out.substr(at, end - at + 1);
    if (tag.rfind("<page ", 0) == 0) {
      // Words carry the number of the page tag last seen, so the first page is 1.
      ++page;
    } else if (tag.rfind("<word ", 0) == 0) {
      size_t close = out.find("</word>", end);
      if (close == std::string::npos) break;
      PdfWord w;
      w.page = page;
      w.text = out.substr(end + 1, close - end - 1);
      w.xMin = Attr(tag, "xMin");
      w.yMin = Attr(tag, "yMin");
      w.xMax = Attr(tag, "xMax");
      w.yMax = Attr(tag, "yMax");
      words.push_back(w);
      end = close;
    }
    at = end + 1;
  }
  return words;
}

const PdfWord* FindWord(const std::vector<PdfWord>& words, int page, const std::string& text) {
  for (const PdfWord& w : words)
    if (w.page == page && w.text == text) return &w;
  return nullptr;
}
