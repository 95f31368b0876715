// The source document's keys, word moves, word selection and search.
#include <algorithm>

#include "shared/ztext.h"
#include "zfrn/windows/editor/SrcDoc.h"

namespace {

// In text offsets one kCr stands between two lines, so a line starts at the start of the line
// before plus that line's length plus 1.
constexpr zchar kCr = 13, kTab = 9;

// The numbers depend on the kind: 46 is Delete as a key-down but a full stop as a character, and
// 37 to 40 are printable characters too. The handlers therefore test kind together with the key.
enum Key : int {
  kKeyBack = 8, kKeyTab = 9, kKeyEnter = 13, kKeyShift = 16, kKeyCtrl = 17, kKeyAlt = 18,
  kKeyEsc = 27, kKeySpace = 32, kKeyPgUp = 33, kKeyPgDn = 34, kKeyEnd = 35, kKeyHome = 36,
  kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40, kKeyDel = 46,
};
enum KeyKind : int { kChar = 0, kDown = 1 };

bool IsWordChr(zchar c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' ||
         c == '_' || c == '@';
}
bool IsBlank(zchar c) { return c == ' ' || c == kTab; }
// Whatever is left over counts as punctuation, including CR and letters outside a-z and A-Z; the
// word moves rely on this to get across a line break.
bool IsPunct(zchar c) { return !IsWordChr(c) && !IsBlank(c); }

// Classes of Ctrl with Delete.
bool IsDelWordChr(zchar c) { return c == '/' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// CR counts as a blank here, unlike in IsBlank, so Ctrl with Delete can remove line breaks.
bool IsDelBlank(zchar c) { return c == kTab || c == kCr || c == ' '; }

zchar Upper(zchar c) { return c >= 'a' && c <= 'z' ? static_cast<zchar>(c - 32) : c; }

// The first letter alone decides: "Yes" and "s" are on, while null, an empty string and "No" are
// off.
bool OptionOn(const zchar* t) { return t && (*t == 'S' || *t == 's' || *t == 'Y' || *t == 'y'); }

// One search setting for the whole process, shared by every document.
struct SearchSettings {
  int wholeWord = 0;
  int matchCase = 0;
  int replace = 0;
  std::u16string replacement;
  std::u16string text;     // as entered
  std::u16string pattern;  // upper-cased for a-z when match case is off
  std::u16string offered;  // the text last offered by GetSrchOpt
};

// Built on the first call and kept for the life of the process, so a pointer GetSrchOpt returns
// into it outlives the document, but a later call can change its text.
SearchSettings& Search() {
  static SearchSettings s;
  return s;
}

}  // namespace

// ---- Caret keys -------------------------------------------------------------------------------

int doc::NavKey(int key, int kind, int shift, int ctrl, int* changed) {
  if (kind == kChar && key == kKeyEsc && !shift) {
    if (anchor_ < 0) return 0;
    anchor_ = -1;
    if (changed) *changed = 1;
    return 1;
  }
  if (kind != kDown) return 0;
  // A Shift move that starts a selection anchors it here, where the caret stood before the move.
  const int old = caret_;
  const bool sel = anchor_ >= 0;
  int start = 0;
  switch (key) {
    case kKeyHome: {
      if (ctrl) {
        caret_ = 0;
      } else {
        const int li = LineOfOffset(caret_, &start);
        // Home alternates between the first non-blank and the line start. For a line at offset 10
        // holding two spaces and "ab", a caret at 14 goes to 12, then to 10, then to 12 again.
        int p = start;
        if (li >= 0)
          while (p < start + lines_[static_cast<size_t>(li)]->Len() && IsBlank(GetChrAt(p))) ++p;
        caret_ = caret_ == p ? start : p;
      }
      UpdCaretPos();
      break;
    }
    case kKeyEnd: {
      if (ctrl) {
        caret_ = len_;
      } else {
        const int li = LineOfOffset(caret_, &start);
        caret_ = li >= 0 ? start + lines_[static_cast<size_t>(li)]->Len() : 0;
      }
      UpdCaretPos();
      break;
    }
    case kKeyLeft:
    case kKeyRight: {
      const bool left = key == kKeyLeft;
      // Without Shift an arrow first collapses the selection to its edge instead of moving, even
      // with Ctrl: anchor 3 and caret 8 give 3 for Left and 8 for Right.
      if (!shift && sel) caret_ = left ? std::min(anchor_, caret_) : std::max(anchor_, caret_);
      else if (!ctrl) SetCaret(ClampCaret() + (left ? -1 : 1));
      else if (left) WordLeft();
      else WordRight();
      UpdCaretPos();
      break;
    }
    case kKeyUp:
    case kKeyDown: {
      const bool up = key == kKeyUp;
      if (!shift && sel) caret_ = up ? std::min(anchor_, caret_) : std::max(anchor_, caret_);
      if (ctrl) return 0;  // the element scrolls instead
      int line = 0;
      PosToCol(caret_, nullptr, &line);
      const int target = up ? line - 1 : line + 1;
      // The column comes from goal_, not from the caret, so passing through a short line does not
      // lose it. On the first or last line the caret stays, but the selection is still handled
      // below.
      if (target >= 0 && target < LineCount()) caret_ = ColToPos(goal_, target);
      break;
    }
    default:
      return 0;
  }
  // Shift handling: without Shift drop the selection, with Shift start one at the old caret.
  if (!shift) {
    // A plain caret move returns 1 with changed untouched; changed is set when a selection was
    // dropped, started or extended.
    if (anchor_ < 0) return 1;
    anchor_ = -1;
  } else if (anchor_ < 0) {
    anchor_ = old;
  }
  if (changed) *changed = 1;
  return 1;
}

int doc::PageKey(int key, int kind, int shift, int* scrollY, int visibleHeight, int lineHeight,
                 int* changed) {
  if (kind != kDown || (key != kKeyPgUp && key != kKeyPgDn)) return 0;
  const int old = caret_;
  // The scroll position is only read: it gives the top visible line, from which the caret's target
  // is reckoned.
  const int first = lineHeight > 0 && scrollY ? *scrollY / lineHeight : 0;
  const int visible = lineHeight > 0 ? visibleHeight / lineHeight : 0;
  int line = 0;
  PosToCol(caret_, nullptr, &line);
  int target;
  if (key == kKeyPgUp) {
    target = first;
    if (line == first) target = std::max(first - visible + 1, 0);
  } else {
    target = first + visible - 1;
    // The mirror case: with first 20 and 10 visible lines the caret goes to 29, then to 38, the
    // last line of a page that starts at 29.
    if (line == target) target = std::min(first + 2 * visible - 2, LineCount() - 1);
  }
  caret_ = ColToPos(goal_, std::max(target, 0));
  if (!shift) {
    if (anchor_ < 0) return 1;
    anchor_ = -1;
  } else if (anchor_ < 0) {
    anchor_ = old;
  }
  if (changed) *changed = 1;
  return 1;
}

// ---- Typing and deleting ------------------------------------------------------------------

int doc::EditKey(int key, int kind, int shift, int ctrl, int alt, int overwrite) {
  if (kind == kDown && (key == kKeyShift || key == kKeyCtrl || key == kKeyAlt)) return 0;
  if (caret_ < 0) caret_ = 0;
  const zchar ch = static_cast<zchar>(key);
  bool inserts = false;
  // Control codes and Shift+Space insert only without Ctrl and only as delimiters, which admits
  // TAB and CR but not Backspace or Esc. Other characters also pass with Ctrl and Alt together,
  // which is how Windows reports AltGr; Alt alone passes delimiters only.
  if (kind == kChar) {
    if (key == 3 || key == kKeyBack || key == kKeyTab || key == kKeyEnter || key == kKeyEsc ||
        (shift && key == kKeySpace))
      inserts = !ctrl && IsDocDelim(ch);
    else
      inserts = (!ctrl && !alt) || (ctrl && alt) || (alt && !ctrl && IsDocDelim(ch));
  }
  const bool sel = anchor_ >= 0;
  bool done = false;
  if (kind == kChar && key == kKeyBack && !sel && !ctrl && !shift && caret_ > 0) {
    // Read before DelAt, because the undo event needs the character that is about to go.
    const zchar gone = GetChrAt(caret_ - 1);
    DelAt(caret_ - 1, 1);
    undo_.Add(1, caret_ - 1, 0, gone);
    --caret_;
    done = true;
  } else if (kind == kDown && key == kKeyDel && !sel && !ctrl && !shift) {
    const zchar gone = caret_ < len_ ? GetChrAt(caret_) : 0;
    if (caret_ < len_) DelAt(caret_, 1);
    undo_.Add(1, caret_, 0, gone);
    done = true;
  } else if (kind == kDown && key == kKeyDel && ctrl && !shift && !sel) {
    DelWordRight();
    done = true;
  } else if (sel && ((kind == kChar && key == kKeyBack) || (kind == kDown && key == kKeyDel && !shift) ||
                     (kind == kDown && key == kKeyDel && shift && !ctrl))) {
    DelSel();
    done = true;
  }
  if (!done) {
    // Leaves before the selection is touched, so a key that inserts nothing cannot delete it.
    if (!inserts) return 0;
    if (anchor_ >= 0) DelSel();
    // Read after DelSel, which may have brought another character to the caret.
    const zchar here = GetChrAt(caret_);
    // Overwriting stops at a CR and at the end of the text; there the character is inserted, so
    // typing does not join two lines.
    if (overwrite && caret_ < len_ && here != kCr) {
      SetChrAt(caret_, ch);
      undo_.Add(0, caret_, ch, here);
    } else {
      int line = 0;
      // The line number is taken before the insertion. After a CR went in, this line holds only
      // the part left of the caret, so only blanks from that part are copied as indentation.
      PosToCol(caret_, nullptr, &line);
      InsChrAt(caret_, ch);
      undo_.Add(0, caret_, ch, 0);
      if (ch == kCr && line < LineCount()) {
        // The new line starts with the indentation of the line it was split from.
        std::u16string indent;
        const ren& l = *lines_[static_cast<size_t>(line)];
        for (int i = 0; i < l.Len() && IsBlank(l.GetChrAt(i)); ++i) indent += l.GetChrAt(i);
        if (!indent.empty()) {
          InsTxtAt(caret_ + 1, indent.c_str());
          undo_.Push(0, caret_ + 1, indent, std::u16string());
          // Counts the indentation; the typed CR is added below. A caret at 5 with two blanks of
          // indentation ends at 8.
          caret_ += static_cast<int>(indent.size());
        }
      }
    }
    ++caret_;
    int* marks = nullptr;
    int count = 0;
    // CompactTabs works in place, so it gets a copy of the text. SetText then rebuilds the lines
    // from it and needs the marks to keep the breakpoints; the marks array is released here.
    const zchar* t = GetTextBreaks(&marks, &count);
    std::u16string copy = t ? t : u"";
    if (t && CompactTabs(copy.data(), 1)) SetText(copy.c_str(), marks, count);
    delete[] marks;
  }
  UpdCaretPos();
  anchor_ = -1;
  return 1;
}

// ---- Word moves ---------------------------------------------------------------------------

void doc::WordLeft() {
  // The line whose end + 1 reaches the caret, so that from a line start the move goes on
  // into the line before.
  int s = 0, li = -1;
  for (int i = 0; i < LineCount(); ++i) {
    const int len = lines_[static_cast<size_t>(i)]->Len();
    // With lines "ab" and "cd" a caret at 3, the start of the second, still matches the first,
    // since 0 + 2 + 1 reaches 3.
    if (s + len + 1 >= caret_) {
      li = i;
      break;
    }
    s += len + 1;
  }
  if (li < 0) return;
  // An empty line has no characters to pass, so the caret only steps back over the CR: in "a", an
  // empty line and "b" it goes from 3 to 2.
  if (lines_[static_cast<size_t>(li)]->Len() == 0) {
    if (li > 0 && caret_ > 0) --caret_;
    return;
  }
  int p = std::min(caret_, len_);
  while (p > s && IsBlank(GetChrAt(p - 1))) --p;
  // The character before the caret picks the class to pass. A CR is punctuation here, so from the
  // start of "cd" after "ab" the caret goes to the end of "ab".
  if (p > s && IsWordChr(GetChrAt(p - 1)))
    while (p > s && IsWordChr(GetChrAt(p - 1))) --p;
  else
    while (p > s && IsPunct(GetChrAt(p - 1))) --p;
  caret_ = p;
}

namespace {

// Moves right from p up to end: over word characters, or over punctuation; then over blanks.
template <class Chr>
int SkipWordRight(int p, int end, Chr chr) {
  // On a blank neither of the first two loops moves and only the blanks are passed: in "ab  cd"
  // both 0 and 2 lead to 4.
  if (p < end && IsWordChr(chr(p)))
    while (p < end && IsWordChr(chr(p))) ++p;
  else
    while (p < end && IsPunct(chr(p))) ++p;
  while (p < end && IsBlank(chr(p))) ++p;
  return p;
}

}  // namespace

void doc::WordRight() {
  int s = 0, li = -1;
  for (int i = 0; i < LineCount(); ++i) {
    const int len = lines_[static_cast<size_t>(i)]->Len();
    // The comparison is strict, so a caret at a line's end picks the next line. Its CR is then
    // passed as punctuation: in "ab" and "cd" the caret goes from 2 to 3.
    if (s + len > caret_) {
      li = i;
      break;
    }
    s += len + 1;
  }
  if (li < 0) {
    if (caret_ < len_) ++caret_;
    return;
  }
  const int end = s + lines_[static_cast<size_t>(li)]->Len();
  caret_ = SkipWordRight(caret_, end, [this](int p) { return GetChrAt(p); });
}

void doc::DelWordRight() {
  if (caret_ >= len_) return;
  // The joined text lets a run of blanks extend over several lines. Unlike WordRight, only the
  // class of the first character goes: at the start of "foo  bar" this removes "foo" and leaves
  // the spaces.
  const std::u16string t = Joined();
  size_t p = static_cast<size_t>(caret_);
  const zchar first = t[p];
  if (IsDelWordChr(first))
    while (p < t.size() && IsDelWordChr(t[p])) ++p;
  else if (IsDelBlank(first))
    while (p < t.size() && IsDelBlank(t[p])) ++p;
  else
    while (p < t.size() && !IsDelWordChr(t[p]) && !IsDelBlank(t[p])) ++p;
  const std::u16string run = t.substr(static_cast<size_t>(caret_), p - static_cast<size_t>(caret_));
  DelAt(caret_, static_cast<int>(run.size()));
  undo_.Push(1, caret_, std::u16string(), run);
  UpdCaretPos();
}

void doc::SelWord() {
  // Standing on the first character of a word, the word is this one, not the one before.
  const bool atWordStart = IsWordChr(GetChrAt(caret_)) && (caret_ == 0 || !IsWordChr(GetChrAt(caret_ - 1)));
  if (!atWordStart) WordLeft();
  anchor_ = caret_;
  int s = 0, li = -1;
  for (int i = 0; i < LineCount(); ++i) {
    const int len = lines_[static_cast<size_t>(i)]->Len();
    // Here a caret at the line's end keeps its own line, unlike in WordRight, so the selection
    // does not run over the CR.
    if (s + len >= caret_) {
      li = i;
      break;
    }
    s += len + 1;
  }
  if (li < 0) return;
  const int len = lines_[static_cast<size_t>(li)]->Len();
  if (len == 0) {
    // On an empty line the selection takes the CR instead, unless it is the last line.
    if (li + 1 < LineCount()) ++caret_;
    return;
  }
  caret_ = SkipWordRight(caret_, s + len, [this](int p) { return GetChrAt(p); });
}

const zchar* doc::GetWordAt(int column, int line) {
  if (line < 0 || line >= LineCount()) return nullptr;
  const ren& l = *lines_[static_cast<size_t>(line)];
  int col = 0;
  bool prevBlank = false;
  for (const elm& r : l.runs) {
    const int span = r.Span(col);
    // A run ending in a blank lends the column after it to the next run.
    if (col + span + (prevBlank ? 1 : 0) > column && column >= col - (prevBlank ? 1 : 0)) {
      // A column lent by the blank before lies left of this run, so it is raised to the run's
      // start; the offset is also capped at the run's length.
      const int off = std::min(r.ColToPos(col, std::max(column, col)), r.Len());
      // The full stop does not break a word here, so a dotted name within one run comes back
      // whole.
      auto delim = [](zchar c) { return c != '.' && IsDocDelim(c); };
      int a = off, b = off;
      while (a > 0 && !delim(r.txt[static_cast<size_t>(a - 1)])) --a;
      while (b < r.Len() && !delim(r.txt[static_cast<size_t>(b)])) ++b;
      // The result lives in wordBuf_ until the next word is found. A delimiter with no word beside
      // it gives an empty string; null means there is no such line or no run at the column.
      wordBuf_ = r.txt.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
      return wordBuf_.c_str();
    }
    prevBlank = r.Len() > 0 && IsBlank(r.txt.back());
    col += span;
  }
  return nullptr;
}

// ---- Search -----------------------------------------------------------------------------------

const zchar* doc::GetSrchOpt(int which) {
  SearchSettings& s = Search();
  switch (which) {
    case 1: return s.wholeWord ? u"1" : u"0";
    case 2: return s.matchCase ? u"1" : u"0";
    case 3: return s.replace ? u"1" : u"0";
    case 4: s.offered = s.replace ? s.replacement : std::u16string(); return s.offered.c_str();
    default: break;
  }
  s.offered.clear();
  if (anchor_ >= 0) {
    // The selection may run either way, so the lower end is the start: anchor 9 and caret 4 take 5
    // characters from 4. Clamping keeps substr from throwing.
    const int a = std::clamp(anchor_, 0, len_), b = std::clamp(caret_, 0, len_);
    s.offered = Joined().substr(static_cast<size_t>(std::min(a, b)), static_cast<size_t>(std::abs(a - b)));
  } else {
    const std::u16string t = Joined();
    int a = std::clamp(caret_, 0, len_), b = a;
    while (a > 0 && !IsDocDelim(t[static_cast<size_t>(a - 1)])) --a;
    while (b < static_cast<int>(t.size()) && !IsDocDelim(t[static_cast<size_t>(b)])) ++b;
    s.offered = t.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
  }
  // With neither a selection nor a word at the caret, the last search text is offered again.
  if (s.offered.empty()) s.offered = s.text;
  return s.offered.c_str();
}

int doc::SetSrchOpt(int mode, const zchar* text, const zchar* wholeWord, const zchar* matchCase,
                    const zchar* replace, const zchar* replacement) {
  SearchSettings& s = Search();
  // An empty text leaves the settings as they are; mode 2 then replaces the selection with the
  // replacement kept from before.
  if (!text || !*text) {
    if (mode == 2) return ReplaceSel(s.replacement.c_str(), 1);
    return 1;
  }
  s.text = text;
  s.wholeWord = OptionOn(wholeWord);
  s.matchCase = OptionOn(matchCase);
  s.replace = OptionOn(replace);
  s.replacement = replacement ? replacement : u"";
  // The pattern is folded once here and MatchAt folds only the document's side, while text stays
  // as entered for the next offer.
  s.pattern = s.text;
  if (!s.matchCase)
    for (zchar& c : s.pattern) c = Upper(c);
  if (mode == 2) return ReplaceSel(s.replacement.c_str(), 1);
  return FindNext(0);
}

bool doc::MatchAt(int offset, const std::u16string& t) const {
  const SearchSettings& s = Search();
  const size_t n = s.pattern.size();
  // An empty pattern matches nowhere, so a search before any text was set finds nothing.
  if (n == 0 || offset < 0 || static_cast<size_t>(offset) + n > t.size()) return false;
  for (size_t i = 0; i < n; ++i) {
    zchar c = t[static_cast<size_t>(offset) + i];
    if (!s.matchCase) c = Upper(c);
    if (c != s.pattern[i]) return false;
  }
  if (s.wholeWord) {
    if (offset > 0 && !IsDocDelim(t[static_cast<size_t>(offset) - 1])) return false;
    const size_t after = static_cast<size_t>(offset) + n;
    if (after < t.size() && !IsDocDelim(t[after])) return false;
  }
  return true;
}

int doc::FindNext(int backward) {
  const std::u16string t = Joined();
  const int n = static_cast<int>(Search().pattern.size());
  const int L = static_cast<int>(t.size());
  int start = caret_;
  // The search starts from the lower end of the selection. After a match at 10 of length 3 the
  // forward search goes on at 11 and the backward one at 9, so overlapping matches are found too.
  if (anchor_ >= 0 && anchor_ < caret_) start = anchor_;
  int found = -1;
  if (!backward) {
    for (int o = start + (anchor_ >= 0 ? 1 : 0); found < 0 && o >= 0 && o + n < L; ++o)
      if (MatchAt(o, t)) found = o;
  } else {
    for (int o = std::min(start - 1, L - 1); found < 0 && o >= 0; --o)
      if (MatchAt(o, t)) found = o;
  }
  if (found < 0) {
    // Sounds before the wrapped pass, so it is heard whether or not that pass finds a match.
    Beep();
    if (!backward) {
      for (int o = 0; found < 0 && o + n < L && o < start; ++o)
        if (MatchAt(o, t)) found = o;
    } else {
      for (int o = L - n - 1; found < 0 && o >= start - 1 && o >= 0; --o)
        if (MatchAt(o, t)) found = o;
    }
  }
  if (found >= 0) {
    anchor_ = found;
    caret_ = found + n;
    UpdCaretPos();
  } else {
    // Without a match the selection goes and the caret stays. The result is 1 either way, so the
    // selection is what shows a hit.
    anchor_ = -1;
  }
  return 1;
}
