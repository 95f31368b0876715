// The word wrap of the text area: word ends, soft and hard breaks, words cut where they
// stop fitting, and widths measured in pieces.
#include "zfrn/elements/textarea/TxtWrap.h"

#include <algorithm>
#include <climits>

#include "draw/DevCon.h"

namespace {

constexpr zchar kCr = 13;
constexpr zchar kSpace = 32;
// Texts longer than this are measured from their start in growing pieces first.
constexpr int64_t kPiece = 256;

}  // namespace

int TxtWrap::Width(int64_t from, int64_t to) const {
  if (!dc_ || to <= from) return 0;
  const int64_t n = std::min<int64_t>(to - from, INT_MAX);
  int w = 0, h = 0;
  dc_->GetTxtDim(&w, &h, t_.data() + from, static_cast<int>(n));
  return w;
}

bool TxtWrap::Fits(int64_t from, int64_t to) const {
  // A prefix that is already too wide settles it without measuring the rest.
  for (int64_t n = kPiece; from + n < to; n *= 2) {
    if (Width(from, from + n) > wrap_) return false;
  }
  return Width(from, to) <= wrap_;
}

int64_t TxtWrap::FitEnd(int64_t from, int64_t lo, int64_t hi, int limit) const {
  if (hi <= lo || Width(from, lo) > limit) return lo;
  // Galloping from lo keeps every measured piece within about twice what fits.
  int64_t good = lo, bad = -1;
  for (int64_t step = 1; good < hi; step *= 2) {
    const int64_t probe = std::min(hi, good + step);
    if (Width(from, probe) > limit) {
      bad = probe;
      break;
    }
    good = probe;
  }
  if (bad < 0) return good;
  while (bad - good > 1) {
    const int64_t mid = good + (bad - good) / 2;
    if (Width(from, mid) <= limit) good = mid;
    else bad = mid;
  }
  return good;
}

bool TxtWrap::Next(TxtLine* line) {
  if (done_ || !line) return false;
  const int64_t start = start_;
  auto emit = [&](int64_t end, int64_t next) {
    line->Start = start;
    line->End = end;
    line->Next = next;
    line->Index = index_++;
    start_ = next;
    done_ = end == len_ && next == len_;
    line->Last = done_;
    return true;
  };
  // After a CR that ends the text comes one more, empty line.
  if (start >= len_) return emit(len_, len_);

  int64_t pos = start;     // where the scan for the next word begins
  bool hasWords = false;   // the line already holds words that fit
  for (;;) {
    // The next word ends at a space, a CR or the end; spaces before it belong to it, and
    // a CR right after them is a word of its own that ends there.
    int64_t e = pos;
    while (e < len_ && t_[e] == kSpace) ++e;
    if (e < len_ && t_[e] != kCr) {
      while (e < len_ && t_[e] != kSpace && t_[e] != kCr) ++e;
    }
    const bool atCr = e < len_ && t_[e] == kCr;
    const bool fits = Fits(start, e);
    if (fits && !atCr) {
      if (e == len_) return emit(len_, len_);
      hasWords = true;
      pos = e;
      continue;
    }
    // A soft break drops the space after the last word that fitted.
    if (hasWords) return fits ? emit(e, e + 1) : emit(pos, pos + 1);
    if (fits) return emit(e, e + 1);
    // The first word does not fit alone: spaces, then other characters, while they fit.
    int64_t spaces = start;
    while (spaces < len_ && t_[spaces] == kSpace) ++spaces;
    int64_t cut = FitEnd(start, start, spaces, wrap_);
    if (cut == spaces) {
      int64_t other = spaces;
      while (other < len_ && t_[other] != kSpace && t_[other] != kCr) ++other;
      cut = FitEnd(start, spaces, other, wrap_);
    }
    if (cut == start) {
      if (t_[start] == kCr) return emit(start, start + 1);
      cut = start + 1;  // narrower than one character: one per line
    }
    return emit(cut, cut);
  }
}
