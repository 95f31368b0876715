// TxtWrap: the word wrap of the text area, one line at a time, and text widths.
#pragma once

#include <cstdint>
#include <string>

#include "ZDefs.h"

class DevCon;

// One wrapped line: the characters [Start, End) are shown; the next line starts at Next,
// which skips the CR of a hard break or the one space dropped at a soft break.
struct TxtLine {
  int64_t Start = 0;
  int64_t End = 0;
  int64_t Next = 0;
  int Index = 0;  // line number from 0
  bool Last = false;
};

// Cuts a text into lines no wider than the wrap width, scanning words from the start:
// a word that fits stays on its line; one that does not moves to the next line, dropping
// the one space before it; the first word of a line that is too wide alone is cut where
// its characters stop fitting. A CR ends a line; text after the last CR is the last line,
// which may be empty. Every line takes at least one character (or the CR ending it), so a
// walk always ends, whatever the width.
//
// Widths are text extents of the drawing context with its selected font, taken from the
// line start; they are treated as growing with the text, which lets long words and long
// lines be measured in pieces rather than whole.
class TxtWrap {
public:
  TxtWrap(DevCon* dc, const std::u16string& text, int wrapWidth)
      : dc_(dc), t_(text), len_(static_cast<int64_t>(text.size())), wrap_(wrapWidth) {}

  // The next line; false once the last one has been given.
  bool Next(TxtLine* line);
  // The extent of text[from, to); 0 for an empty range or without a context.
  int Width(int64_t from, int64_t to) const;
  // The largest k in [lo, hi] with Width(from, k) <= limit, taking lo when even that does
  // not fit.
  int64_t FitEnd(int64_t from, int64_t lo, int64_t hi, int limit) const;

  int64_t Len() const { return len_; }

private:
  // 1 when text[from, to) fits the wrap width.
  bool Fits(int64_t from, int64_t to) const;

  DevCon* dc_;
  const std::u16string& t_;
  int64_t len_;
  int wrap_;
  int64_t start_ = 0;  // where the next line starts
  int index_ = 0;
  bool done_ = false;
};
