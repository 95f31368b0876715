// The source document's text model: token runs, lines, undo history and the document.
//
// Sections: delimiters | elm (token runs) | ren (lines) | undo history | doc: text,
//           offsets and columns, editing primitives, undo and selection, tab compaction
#include "zfrn/windows/editor/SrcDoc.h"

#include <algorithm>
#include <cstdlib>

#include "shared/ztext.h"

namespace {

constexpr zchar kCr = 13, kLf = 10, kTab = 9;

// Both characters end a line on input, but Joined writes CR alone between lines.
bool IsBreak(zchar c) { return c == kCr || c == kLf; }

// The script language's reserved words and built-in names; the first match wins.
const zchar* const kReservedWords[] = {
    u"class", u"if", u"else", u"return", u"break", u"continue", u"for", u"do", u"while", u"fun",
    u"var", u"switch", u"case", u"floor", u"InstallDriver", u"mid", u"trim", u"strlen",
    u"strcpy", u"strcat", u"strcmp", u"memcmp", u"fnDate", u"insScpScn", u"insScpSqn",
    u"delScpScn", u"delScpSqn", u"nameXml", u"nameXmlAtt", u"rstXml", u"getXml", u"getXml2",
    u"childXml", u"childXmlN", u"addXml", u"setXml", u"procXml", u"sortXml", u"nXml",
    u"nXmlAtt", u"getXmlAtt", u"setXmlAtt", u"getXmlX", u"loadXml", u"saveXml", u"getXmlStr",
    u"setXmlStr", u"getXmlHtml", u"getXmlJson", u"setXmlJson", u"catXml", u"csvXml",
    u"strFormat", u"strSplit", u"math", u"webHtmlEnc", u"webUrlEnc", u"wizard",
};
// The number must be changed together with the table, or the build stops here.
static_assert(sizeof kReservedWords / sizeof kReservedWords[0] == 58, "reserved words");

// Number of line breaks in a text (CR LF and LF CR count once).
int CountBreaks(const std::u16string& t) {
  // Two equal breaks are two lines, two different ones a single line end: CR LF CR gives 2, CR CR
  // also gives 2.
  int n = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (!IsBreak(t[i])) continue;
    ++n;
    if (i + 1 < t.size() && IsBreak(t[i + 1]) && t[i + 1] != t[i]) ++i;
  }
  return n;
}

// In text from doc::Joined each line break is one CR, so the count up to an offset is the index of
// the line holding it. The mark helpers get their line number this way.
int CountCr(const std::u16string& t, size_t from, size_t to) {
  return static_cast<int>(std::count(t.begin() + static_cast<long>(from), t.begin() + static_cast<long>(to), kCr));
}

// Marks after i lines appear at line j: the first j unchanged, i zeros, then the rest.
void MarksInsert(std::vector<int>& m, int j, int i) {
  // Example: marks 1,0,1 with j = 1 and i = 2 become 1,0,0,0,1. A j past the end appends.
  if (j > static_cast<int>(m.size())) j = static_cast<int>(m.size());
  m.insert(m.begin() + j, static_cast<size_t>(i), 0);
}

// Marks after i line breaks vanish from line j on: entry j on takes the entry i later.
void MarksDelete(std::vector<int>& m, int j, int i) {
  // Example: marks 1,0,1,1 with j = 1 and i = 2 become 1,1: entry 0 stays and entry 1 takes the
  // old entry 3. The result is shorter by i, as the text has lost i lines.
  std::vector<int> n;
  n.reserve(m.size());
  for (int k = 0; k < static_cast<int>(m.size()); ++k) {
    if (k < j) n.push_back(m[static_cast<size_t>(k)]);
    else if (k + i < static_cast<int>(m.size())) n.push_back(m[static_cast<size_t>(k + i)]);
  }
  m.swap(n);
}

}  // namespace

// ---- Delimiters --------------------------------------------------------------------------

bool IsDocDelim(zchar c) {
  // The terminating 0 counts as a delimiter too.
  switch (c) {
    case 0: case 9: case 13: case ' ': case '"': case '\'': case '(': case ')': case '*':
    case '+': case ',': case '-': case '.': case '/': case ':': case ';': case '<': case '=':
    case '>': case '?': case '[': case ']': case '{': case '}':
      return true;
    default:
      return false;
  }
}

// ---- elm: token runs ---------------------------------------------------------------------

namespace {

// Length of the reserved word standing at text[p], followed by a delimiter and at least
// one more character before end; 0 when none does.
int WordAt(const RsrvWrdTbl* words, const zchar* text, int p, int end) {
  if (!words) return 0;
  // A short word listed before a longer one does no harm: at "getXmlAtt" the entry "getXml" fails
  // because "A" is no delimiter, and the search goes on to the full name.
  for (const RsrvWrd& w : *words) {
    if (p + w.len + 1 >= end || text[p] != w.txt[0]) continue;
    if (TxtCmpN(text + p, w.txt.c_str(), static_cast<size_t>(w.len)) == 0 && IsDocDelim(text[p + w.len]))
      return w.len;
  }
  return 0;
}

bool StopsTag(zchar c) {
  return c == kTab || c == kLf || c == kCr || c == ' ' || c == '"' || c == '/' || c == '=' ||
         c == '>' || c == '?';
}

bool PairAt(const zchar* t, int p, int end, zchar a, zchar b) { return p + 1 < end && t[p] == a && t[p + 1] == b; }

bool CommentMarkAt(const zchar* t, int p, int end) {
  return PairAt(t, p, end, '/', '*') || PairAt(t, p, end, '*', '/') || PairAt(t, p, end, '/', '/');
}

}  // namespace

// Cuts one run from *pos and moves *pos past it. While text is left, at least one character is
// taken, which is what lets the loops in ren::SetTxt and doc::SetText end. Example: <a b="c">
// gives the runs <a, then b= with its leading space, then "c" with its quotes, then >.
void elm::Cut(int* pos, int end, const zchar* text) {
  int p = *pos;
  const int start = p;
  kind = kRunText;
  clr = kClrText;
  width = 0;
  tabExp.clear();
  if (p >= end) {
    txt.clear();
    return;
  }
  int wl = 0;
  if (text[p] == kTab) {
    // tabs -> TAB {TAB}
    while (p < end && text[p] == kTab) ++p;
    kind = kRunTabs;
  } else if (text[p] == '<') {
    // tag -> "<" ["/" | "?"] {character that does not end a name}
    ++p;
    if (p < end && (text[p] == '/' || text[p] == '?')) ++p;
    while (p < end && !StopsTag(text[p])) ++p;
    kind = kRunTag;
    // Only the exact name of seven characters opens a script. The search for ">" looks ahead
    // without consuming anything; a tag closed by "/>" or never closed stays an ordinary tag.
    if (p - start == 7 && TxtCmpN(text + start, u"<script", 7) == 0) {
      int q = p;
      while (q < end && text[q] != '>') ++q;
      if (q < end && text[q - 1] != '/') kind = kRunScriptOpen;
    }
  } else if (text[p] == '"') {
    // string -> '"' {character} ['"'], ended by a line end or TAB
    ++p;
    // After the step p - 2 is the character before the quote, so a backslash there keeps the
    // string open. Stopping at a line end keeps an unclosed quote from colouring the following
    // lines.
    while (p < end) {
      const zchar c = text[p];
      if (c == kTab || IsBreak(c)) break;
      ++p;
      if (c == '"' && text[p - 2] != '\\') break;
    }
    kind = kRunString;
    clr = kClrString;
  } else if (PairAt(text, p, end, '/', '*') || PairAt(text, p, end, '*', '/')) {
    // Only the two mark characters form this run, and it stays plain text; what stands between the
    // marks is cut into runs of its own.
    p += 2;
  } else if ((wl = WordAt(words_, text, p, end)) > 0) {
    p += wl;
    kind = kRunWord;
  } else if (PairAt(text, p, end, '/', '/')) {
    while (p < end && text[p] != kTab && !IsBreak(text[p])) ++p;
    kind = kRunLineComment;
    clr = kClrComment;
  } else {
    // The first character is taken unseen, since no other branch wanted it. After that the run
    // ends just before anything that would begin another kind of run. A reserved word ends it only
    // behind a delimiter, so the "if" inside "xif (" is not split off.
    ++p;
    while (p < end) {
      const zchar c = text[p];
      if (c == kTab || IsBreak(c) || c == '<') break;
      if (c == '"' && text[p - 1] != '\\') break;
      if (CommentMarkAt(text, p, end)) break;
      if (IsDocDelim(text[p - 1]) && WordAt(words_, text, p, end)) break;
      ++p;
    }
  }
  txt.assign(text + start, static_cast<size_t>(p - start));
  // The closing tag was cut by the tag branch above; only its kind is changed here.
  if (txt == u"</script") kind = kRunScriptClose;
  *pos = p;
}

void elm::SetTxt(const zchar* t) { txt = t ? t : u""; }

// Offsets past the end are legal for the editing methods: the gap is filled with spaces first.
// Without this the string's insert would throw.
void elm::PadTo(int offset) {
  if (offset > Len()) txt.append(static_cast<size_t>(offset - Len()), u' ');
}

// Setting "c" at offset 4 of "ab" gives "ab", two spaces and "c".
void elm::SetChrAt(int offset, zchar c) {
  if (offset < 0) return;
  if (offset < Len()) {
    txt[static_cast<size_t>(offset)] = c;
  } else {
    PadTo(offset);
    txt += c;
  }
}

void elm::InsChrsAt(int offset, zchar c, int count) {
  if (offset < 0 || count <= 0) return;
  PadTo(offset);
  txt.insert(static_cast<size_t>(offset), static_cast<size_t>(count), c);
}

void elm::InsTxtAt(int offset, const zchar* t) {
  if (offset < 0 || !t) return;
  PadTo(offset);
  txt.insert(static_cast<size_t>(offset), t);
}

// Returns how many characters really went, so that ren::DelAt can carry the rest over to the next
// run.
int elm::DelAt(int offset, int count) {
  if (offset < 0 || offset >= Len() || count <= 0) return 0;
  const int n = std::min(count, Len() - offset);
  txt.erase(static_cast<size_t>(offset), static_cast<size_t>(n));
  return n;
}

// Tab stops lie every 3 columns. The first tab only fills up to the next stop, the others are 3
// wide. Two tabs from column 4 span 6 - 1 = 5 and end at column 9.
int elm::Span(int start) const {
  if (kind != kRunTabs || txt.empty()) return Len();
  return 3 * Len() - start % 3;
}

// Turns a column into an offset within the run, start being the column where the run begins. A
// column inside a tab gives the offset before that tab: two tabs from column 4 end at 6 and 9, so
// column 7 gives 1.
int elm::ColToPos(int start, int column) const {
  if (column <= start) return 0;
  if (kind != kRunTabs) return std::min(column - start, Len());
  int col = start, n = 0;
  for (int i = 0; i < Len(); ++i) {
    col += i == 0 ? 3 - start % 3 : 3;
    if (col > column) break;
    ++n;
  }
  return n;
}

// ---- ren: lines --------------------------------------------------------------------------

void ren::Recount() {
  // Must run after every change to the runs, because offsets in the document are added up from
  // len_.
  len_ = 0;
  for (const elm& r : runs) len_ += r.Len();
}

std::u16string ren::Joined() const {
  std::u16string t;
  t.reserve(static_cast<size_t>(len_));
  for (const elm& r : runs) t += r.txt;
  return t;
}

// Cuts the line afresh and takes the text only up to its first line break. Breaks therefore have
// to be handled by doc, which splits the text into lines.
void ren::SetTxt(const zchar* t) {
  Clear();
  if (t) {
    const int end = static_cast<int>(TxtLen(t));
    int p = 0;
    while (p < end && !IsBreak(t[p])) {
      elm r(words_);
      r.Cut(&p, end, t);
      runs.push_back(std::move(r));
    }
  }
  Recount();
}

// One character can change the kinds of the runs around it, for instance a quote that opens a
// string, so the whole line is cut again. SetChrAt, InsChrsAt and InsTxtAt below change one run in
// place and keep its kind.
void ren::InsChrAt(int offset, zchar c) {
  if (offset < 0) return;
  std::u16string t = Joined();
  if (offset > static_cast<int>(t.size())) t.append(static_cast<size_t>(offset) - t.size(), u' ');
  t.insert(t.begin() + offset, c);
  SetTxt(t.c_str());
}

// An offset on the border of two runs belongs to the later one; an offset past the end goes to the
// last run. With runs of 3 and 2 characters, offsets 3 and 9 both give run 1 with start 3. The
// answer is -1 only for a line without runs.
int ren::RunAt(int offset, int* runStart) const {
  int start = 0;
  for (int i = 0; i < RunCount(); ++i) {
    const int end = start + runs[static_cast<size_t>(i)].Len();
    if (end > offset) {
      *runStart = start;
      return i;
    }
    if (i + 1 == RunCount()) {
      *runStart = start;
      return i;
    }
    start = end;
  }
  *runStart = 0;
  return -1;
}

void ren::SetChrAt(int offset, zchar c) {
  if (offset < 0) return;
  // An empty run gives RunAt something to find; otherwise its -1 would be used as an index.
  if (runs.empty()) AddRuns(1);
  int start = 0;
  const int i = RunAt(offset, &start);
  runs[static_cast<size_t>(i)].SetChrAt(offset - start, c);
  Recount();
}

void ren::InsChrsAt(int offset, zchar c, int count) {
  if (offset < 0) return;
  if (runs.empty()) AddRuns(1);
  int start = 0;
  const int i = RunAt(offset, &start);
  runs[static_cast<size_t>(i)].InsChrsAt(offset - start, c, count);
  Recount();
}

void ren::InsTxtAt(int offset, const zchar* t) {
  if (offset < 0 || !t) return;
  if (runs.empty()) AddRuns(1);
  int start = 0;
  const int i = RunAt(offset, &start);
  runs[static_cast<size_t>(i)].InsTxtAt(offset - start, t);
  Recount();
}

void ren::DelAt(int offset, int count) {
  if (offset < 0 || offset > len_ || runs.empty()) return;
  // A negative count deletes to the end of the line.
  int left = count < 0 ? len_ - offset : count;
  int start = 0;
  size_t i = static_cast<size_t>(RunAt(offset, &start));
  int off = offset - start;
  // Example: runs "abc", "de", "fg", offset 1, count 5. The first run keeps "a" and 3 are left;
  // "de" goes whole and its run is erased, so i already names the next one; "fg" loses "f". The
  // line is now "ag".
  while (left > 0 && i < runs.size()) {
    elm& r = runs[i];
    const int had = r.Len();
    const int gone = r.DelAt(off, left);
    left -= gone;
    if (off == 0 && gone == had) {
      runs.erase(runs.begin() + static_cast<long>(i));  // emptied from its first character
    } else {
      ++i;
    }
    // Past the first run, deletion continues from the beginning of each run.
    off = 0;
  }
  Recount();
}

zchar ren::GetChrAt(int offset) const {
  if (offset < 0) return 0;
  for (const elm& r : runs) {
    if (offset < r.Len()) return r.txt[static_cast<size_t>(offset)];
    offset -= r.Len();
  }
  return 0;
}

const zchar* ren::GetTxt() {
  // An empty line gives null, not an empty string. Otherwise the pointer leads into cache_ and
  // holds until the next call refills it.
  if (len_ == 0) return nullptr;
  cache_ = Joined();
  return cache_.c_str();
}

void ren::AddRuns(int count) {
  for (int i = 0; i < count; ++i) runs.emplace_back(words_);
}

void ren::Clear() {
  runs.clear();
  len_ = 0;
}

void ren::AddRun(elm run) {
  runs.push_back(std::move(run));
  Recount();
}

// ---- Undo history ------------------------------------------------------------------------

EvnXml::EvnXml(int k, int off, std::u16string ins, std::u16string rem, EvnXml* nx)
    : kind(k), offset(off), inserted(std::move(ins)), removed(std::move(rem)), next(nx) {}

// Copies the content of an event but not its place in a chain; the caller names the follower.
EvnXml::EvnXml(const EvnXml& from, EvnXml* nx)
    : kind(from.kind), offset(from.offset), inserted(from.inserted), removed(from.removed), next(nx) {}

// Deleting an event frees all events behind it too. To keep the rest of a chain, set next to null
// first, as doc::Undo does.
EvnXml::~EvnXml() {
  // A long history must not recurse once per event.
  EvnXml* p = next;
  while (p) {
    EvnXml* n = p->next;
    // Cut off first, so that the nested destructor finds no chain to walk.
    p->next = nullptr;
    delete p;
    p = n;
  }
}

// The new event becomes the head and owns the older ones. Undone events are dropped, since their
// offsets refer to a text that this edit has changed.
void LstEvnXml::Push(int kind, int offset, std::u16string inserted, std::u16string removed) {
  undo = new EvnXml(kind, offset, std::move(inserted), std::move(removed), undo);
  ClearRedo();
}

// A character of 0 means that nothing was inserted or removed.
void LstEvnXml::Add(int kind, int offset, zchar inserted, zchar removed) {
  Push(kind, offset, inserted ? std::u16string(1, inserted) : std::u16string(),
       removed ? std::u16string(1, removed) : std::u16string());
}

void LstEvnXml::ClearRedo() {
  delete redo;
  redo = nullptr;
}

void LstEvnXml::Clear() {
  delete undo;
  undo = nullptr;
  ClearRedo();
}

int LstEvnXml::UndoCount() const {
  int n = 0;
  for (EvnXml* e = undo; e; e = e->next) ++n;
  return n;
}

int LstEvnXml::RedoCount() const {
  int n = 0;
  for (EvnXml* e = redo; e; e = e->next) ++n;
  return n;
}

// ---- doc: construction and text ------------------------------------------------------------

doc::doc() {
  // Lines and runs keep a pointer to words_, so the table is filled here before any text is cut.
  words_.reserve(sizeof kReservedWords / sizeof kReservedWords[0]);
  for (const zchar* w : kReservedWords) words_.emplace_back(w);
  CheckTabs();
}

void doc::ClrUndo() { undo_.Clear(); }

// The break between two lines counts as one character: lines "ab" and "c" give 1 + 3 = 4.
void doc::Recount() {
  len_ = lines_.empty() ? 0 : static_cast<int>(lines_.size()) - 1;
  for (const auto& l : lines_) len_ += l->Len();
}

// Whatever breaks the text came with, they come out as single CRs. Caret, anchor and undo offsets
// all count in this form.
std::u16string doc::Joined() const {
  std::u16string t;
  t.reserve(static_cast<size_t>(len_));
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i) t += kCr;
    t += lines_[i]->Joined();
  }
  return t;
}

std::vector<int> doc::Marks() const {
  std::vector<int> m;
  m.reserve(lines_.size());
  for (const auto& l : lines_) m.push_back(l->mark);
  return m;
}

// The lines are created anew, so the marks are the only line state carried across an edit.
void doc::Rebuild(const std::u16string& text, const std::vector<int>& marks) {
  SetText(text.c_str(), marks.data(), static_cast<int>(marks.size()));
}

// GetSelText uses the same cache, so a pointer from either method holds only until the next call
// of one of them.
const zchar* doc::GetText() {
  if (lines_.empty()) return nullptr;
  textCache_ = Joined();
  return textCache_.c_str();
}

// The caller owns the array and frees it with delete[]. It has at least one element even when
// there are no lines; count tells how many are meant.
const zchar* doc::GetTextBreaks(int** marks, int* count) {
  const zchar* t = GetText();
  const int n = LineCount();
  if (count) *count = n;
  if (marks) {
    *marks = new int[static_cast<size_t>(n > 0 ? n : 1)];
    bool script = false;
    for (int i = 0; i < n; ++i) {
      const std::u16string l = lines_[static_cast<size_t>(i)]->Joined();
      // The line is read to its end before its mark is judged, so the last script tag on it
      // decides. A mark on the line with the opening tag counts, one on the line with the closing
      // tag does not.
      for (size_t k = 0; k < l.size(); ++k) {
        if (l.compare(k, 8, u"</script") == 0) script = false;
        else if (l.compare(k, 7, u"<script") == 0) script = true;
      }
      (*marks)[i] = lines_[static_cast<size_t>(i)]->mark && script ? 1 : 0;
    }
  }
  return t;
}

void doc::SetText(const zchar* text, const int* marks, int count) {
  // Empty text leaves no lines at all, a state the other methods have to allow for.
  lines_.clear();
  const int end = static_cast<int>(TxtLen(text));
  if (end > 0) {
    lines_.push_back(std::make_unique<ren>(&words_));
    int p = 0;
    while (p < end) {
      const zchar c = text[p];
      if (IsBreak(c)) {
        ++p;
        if (p < end && IsBreak(text[p]) && text[p] != c) ++p;  // CR LF or LF CR: one break
        lines_.push_back(std::make_unique<ren>(&words_));
        continue;
      }
      elm r(&words_);
      r.Cut(&p, end, text);
      lines_.back()->runs.push_back(std::move(r));
    }
    // The runs were added directly, so the lengths must be counted before the next line asks for
    // one.
    for (auto& l : lines_) l->Recount();
    // Text that does not end in a break gets an empty last line: "ab" becomes "ab" and "", and
    // Joined then gives "ab" and a CR.
    if (lines_.back()->Len() > 0) lines_.push_back(std::make_unique<ren>(&words_));
  }
  Recount();
  for (int i = 0; marks && i < count && i < LineCount(); ++i) lines_[static_cast<size_t>(i)]->mark = marks[i];
}

// ---- doc: offsets and columns ----------------------------------------------------------------

int doc::LineStart(int line) const {
  // A line past the last gives len_ + 1 in a text with lines, which is why MoveToLine does not ask
  // for one.
  int s = 0;
  for (int i = 0; i < line && i < LineCount(); ++i) s += lines_[static_cast<size_t>(i)]->Len() + 1;
  return s;
}

int doc::LineOfOffset(int offset, int* start) const {
  int s = 0;
  for (int i = 0; i < LineCount(); ++i) {
    const int len = lines_[static_cast<size_t>(i)]->Len();
    if (s + len >= offset || i + 1 == LineCount()) {
      if (start) *start = s;
      return i;
    }
    s += len + 1;
  }
  if (start) *start = 0;
  return -1;
}

zchar doc::GetChrAt(int offset) const {
  if (offset < 0) return 0;
  int s = 0;
  for (int i = 0; i < LineCount(); ++i) {
    const ren& l = *lines_[static_cast<size_t>(i)];
    if (offset < s + l.Len()) return l.GetChrAt(offset - s);
    // The place between two lines reads as CR, the end of the last line as 0.
    if (offset == s + l.Len()) return i + 1 < LineCount() ? kCr : 0;
    s += l.Len() + 1;
  }
  return 0;
}

// Line and column are brought into range: a line too far down means the last one, a column past
// the text means the line's end. Without lines the caret's offset is returned unchanged.
int doc::ColToPos(int column, int line) const {
  if (lines_.empty()) return caret_;
  if (line >= LineCount()) line = LineCount() - 1;
  if (line < 0) line = 0;
  const ren& l = *lines_[static_cast<size_t>(line)];
  const int start = LineStart(line);
  int col = 0, off = 0;
  for (const elm& r : l.runs) {
    const int span = r.Span(col);
    if (col + span >= column) return start + off + r.ColToPos(col, column);
    col += span;
    off += r.Len();
  }
  return start + l.Len();
}

// The reverse of ColToPos. Runs before the offset add their full span, the one holding it adds a
// part.
void doc::PosToCol(int offset, int* column, int* line) const {
  int start = 0;
  const int li = LineOfOffset(offset < 0 ? 0 : offset, &start);
  int col = 0;
  if (li >= 0) {
    int rel = std::max(offset, 0) - start;
    for (const elm& r : lines_[static_cast<size_t>(li)]->runs) {
      if (rel <= r.Len()) {
        // The same tab rule as elm::Span, for the first rel tabs only: from column 4, 2 tabs add 6
        // - 1 = 5.
        if (r.kind == kRunTabs) col += rel > 0 ? 3 * rel - col % 3 : 0;
        else col += rel;
        rel = -1;
        break;
      }
      col += r.Span(col);
      rel -= r.Len();
    }
  }
  if (column) *column = col;
  if (line) *line = li < 0 ? 0 : li;
}

void doc::GetCaretPos(int* column, int* line) { PosToCol(caret_, column, line); }

int doc::ClampCaret() {
  if (caret_ > len_) caret_ = len_;
  return caret_;
}

// Leaves goal_ alone; UpdCaretPos is the call that stores the caret's column there.
void doc::SetCaret(int offset) { caret_ = std::clamp(offset, 0, len_); }

void doc::UpdCaretPos() { PosToCol(caret_, &goal_, nullptr); }

// goal_ receives the column really reached, which can be smaller than the one asked for when the
// line is short. Setting the anchor as well starts an empty selection at the caret.
void doc::SetCaretXY(int column, int line, int* changed, int setAnchor) {
  if (changed) *changed = 1;
  caret_ = ColToPos(std::max(column, 0), std::max(line, 0));
  if (setAnchor) anchor_ = caret_;
  UpdCaretPos();
}

// ---- doc: editing primitives -------------------------------------------------------------------

void doc::InsChrAt(int offset, zchar c) {
  if (offset < 0) offset = 0;
  // A line break (LF as well as CR, so nothing after it is lost) rebuilds the text.
  if (IsBreak(c) || lines_.empty()) {
    std::u16string t = Joined();
    if (static_cast<size_t>(offset) > t.size()) t.append(static_cast<size_t>(offset) - t.size(), u' ');
    std::vector<int> m = Marks();
    // Marks are shifted while t is still the old text, because the line index is counted from it.
    if (IsBreak(c)) MarksInsert(m, CountCr(t, 0, static_cast<size_t>(offset)), 1);
    t.insert(t.begin() + offset, c);
    Rebuild(t, m);
    return;
  }
  // An ordinary character leaves the line structure as it is, so cutting this one line again is
  // enough and marks stay in place.
  int start = 0;
  const int li = LineOfOffset(offset, &start);
  if (li < 0 || offset > start + lines_[static_cast<size_t>(li)]->Len()) return;
  lines_[static_cast<size_t>(li)]->InsChrAt(offset - start, c);
  Recount();
}

// Like the other editing primitives, this records no undo event and leaves the caret alone. Undo
// and Redo depend on that when they replay events through it.
void doc::InsTxtAt(int offset, const zchar* text) {
  if (!text) return;
  if (offset < 0) offset = 0;
  std::u16string t = Joined();
  if (static_cast<size_t>(offset) > t.size()) t.append(static_cast<size_t>(offset) - t.size(), u' ');
  std::vector<int> m = Marks();
  const std::u16string ins = text;
  MarksInsert(m, CountCr(t, 0, static_cast<size_t>(offset)), CountBreaks(ins));
  t.insert(static_cast<size_t>(offset), ins);
  Rebuild(t, m);
}

void doc::DelAt(int offset, int count) {
  if (count < 1 || offset >= len_) return;
  if (offset < 0) offset = 0;
  std::u16string t = Joined();
  // The sum is formed in size_t, so a huge count cannot overflow and simply means up to the end.
  const size_t end = std::min(t.size(), static_cast<size_t>(offset) + static_cast<size_t>(count));
  std::vector<int> m = Marks();
  // As many marks go as there are breaks in the deleted range, counted before the text is erased.
  MarksDelete(m, CountCr(t, 0, static_cast<size_t>(offset)), CountCr(t, static_cast<size_t>(offset), end));
  t.erase(static_cast<size_t>(offset), end - static_cast<size_t>(offset));
  Rebuild(t, m);
}

void doc::SetChrAt(int offset, zchar c) {
  if (offset < 0) return;
  std::u16string t = Joined();
  std::vector<int> m = Marks();
  if (static_cast<size_t>(offset) < t.size()) {
    // Overwriting a break joins two lines, writing one splits a line. Both can happen in one call,
    // so the old mark is removed before a new one is added.
    const int before = CountCr(t, 0, static_cast<size_t>(offset));
    if (t[static_cast<size_t>(offset)] == kCr) MarksDelete(m, before, 1);
    if (IsBreak(c)) MarksInsert(m, before, 1);
    t[static_cast<size_t>(offset)] = c;
  } else {
    t.append(static_cast<size_t>(offset) - t.size(), u' ');
    if (IsBreak(c)) MarksInsert(m, CountCr(t, 0, t.size()), 1);
    t += c;
  }
  Rebuild(t, m);
}

void doc::AddLines(int count) {
  for (int i = 0; i < count; ++i) lines_.push_back(std::make_unique<ren>(&words_));
  Recount();
}

// ---- doc: undo, selection, breakpoints ------------------------------------------------------------

int doc::Undo() {
  EvnXml* e = undo_.undo;
  if (!e) return 0;
  // The inserted text goes first and the removed text then returns to the same offset. If "ab" at
  // 5 was replaced by "xyz", offsets 5 to 7 are deleted, "ab" is put back and the caret lands on
  // 7.
  if (!e->inserted.empty()) {
    DelAt(e->offset, static_cast<int>(e->inserted.size()));
    caret_ = e->offset;
  }
  if (!e->removed.empty()) {
    InsTxtAt(e->offset, e->removed.c_str());
    caret_ = e->offset + static_cast<int>(e->removed.size());
  }
  anchor_ = -1;
  UpdCaretPos();
  // The redo chain gets a copy. The original is then unlinked before it is deleted, or its
  // destructor would free the remaining undo history.
  undo_.redo = new EvnXml(*e, undo_.redo);
  undo_.undo = e->next;
  e->next = nullptr;
  delete e;
  return 1;
}

int doc::Redo() {
  EvnXml* e = undo_.redo;
  if (!e) return 0;
  caret_ = e->offset;
  // Mirror image of Undo: what was removed goes out again, then what was inserted comes in.
  if (!e->removed.empty()) DelAt(e->offset, static_cast<int>(e->removed.size()));
  if (!e->inserted.empty()) {
    InsTxtAt(e->offset, e->inserted.c_str());
    caret_ = e->offset + static_cast<int>(e->inserted.size());
  }
  anchor_ = -1;
  UpdCaretPos();
  // The event itself moves over to the undo chain. Push would not do here, as it clears the redo
  // events still waiting.
  undo_.redo = e->next;
  e->next = undo_.undo;
  undo_.undo = e;
  return 1;
}

const zchar* doc::GetSelText() {
  // A negative anchor means no selection. The anchor may lie before or behind the caret, and both
  // are clamped because edits can have shortened the text since.
  if (anchor_ < 0 || lines_.empty()) return nullptr;
  const int a = std::clamp(anchor_, 0, len_), b = std::clamp(caret_, 0, len_);
  if (a == b) return nullptr;
  textCache_ = Joined().substr(static_cast<size_t>(std::min(a, b)), static_cast<size_t>(std::abs(a - b)));
  return textCache_.c_str();
}

int doc::DelSel() {
  // Returns 1 when there is no anchor or text was deleted, and 0 when anchor and caret coincide;
  // in that case the anchor stays.
  if (anchor_ < 0) return 1;
  const int a = std::clamp(anchor_, 0, len_), b = std::clamp(caret_, 0, len_);
  if (a == b) return 0;
  const int lo = std::min(a, b);
  const std::u16string removed = Joined().substr(static_cast<size_t>(lo), static_cast<size_t>(std::abs(a - b)));
  DelAt(lo, static_cast<int>(removed.size()));
  undo_.Push(1, lo, std::u16string(), removed);
  caret_ = lo;
  anchor_ = -1;
  return 1;
}

// Deletion and insertion are recorded as one event, so a single Undo brings the selected text
// back.
int doc::ReplaceSel(const zchar* text, int onlyWhenSelected) {
  if (!text || (anchor_ < 0 && onlyWhenSelected)) return 0;
  std::u16string removed;
  if (anchor_ >= 0) {
    const int a = std::clamp(anchor_, 0, len_), b = std::clamp(caret_, 0, len_);
    const int lo = std::min(a, b);
    removed = Joined().substr(static_cast<size_t>(lo), static_cast<size_t>(std::abs(a - b)));
    if (!removed.empty()) DelAt(lo, static_cast<int>(removed.size()));
    caret_ = lo;
  }
  InsTxtAt(caret_, text);
  // Recorded before the caret moves on, since the event needs the offset where the text begins.
  undo_.Push(0, caret_, text, removed);
  caret_ += static_cast<int>(TxtLen(text));
  UpdCaretPos();
  anchor_ = -1;
  return 1;
}

int doc::InsText(const zchar* text) {
  // Neither moves the caret nor records an event, unlike ReplaceSel.
  InsTxtAt(caret_, text);
  return 1;
}

int doc::Select(int from, int to) {
  // A negative end selects to the end of the text. Values past the end are accepted here and
  // clamped when the selection is read.
  anchor_ = std::max(from, 0);
  caret_ = to < 0 ? len_ : to;
  UpdCaretPos();
  return 1;
}

int doc::MoveToLine(int line) {
  caret_ = line < LineCount() ? LineStart(std::max(line, 0)) : len_;
  if (caret_ > len_) caret_ = len_;
  anchor_ = -1;
  UpdCaretPos();
  return 1;
}

void doc::ClrSel(int onlyWhenEmpty) {
  // With onlyWhenEmpty set, a selection that spans text survives.
  if (!onlyWhenEmpty || anchor_ == caret_) anchor_ = -1;
}

int doc::ToggleBreak() {
  const int li = LineOfOffset(caret_, nullptr);
  // Flips the lowest bit; Marks carries the value through later edits.
  if (li >= 0) lines_[static_cast<size_t>(li)]->mark ^= 1;
  return 1;
}

void doc::SetExecLine(int line, int value) {
  // Clearing first leaves at most one line set, and a line out of range, such as -1, just clears.
  for (auto& l : lines_) l->exec = 0;
  if (line >= 0 && line < LineCount()) lines_[static_cast<size_t>(line)]->exec = value;
}

// ---- doc: tab compaction --------------------------------------------------------------------------

int doc::CompactTabs(zchar* text, int record) {
  if (!text) return 0;
  // Works in place. A run of spaces before a tab never becomes more characters than it had, so the
  // write position w cannot overtake r.
  int result = 0;
  int col = 0;           // visual column at the write position
  int runStart = -1;     // write position of the open run of spaces, -1 when none
  int runCol = 0;        // column before that run
  int w = 0;
  // The new caret is kept apart, because the loop still compares against the old one.
  int caret = caret_;
  for (int r = 0; text[r]; ++r) {
    const zchar c = text[r];
    if (c == ' ') {
      if (runStart < 0) runStart = w, runCol = col;
      text[w++] = c;
      ++col;
    } else if (c == kTab && runStart >= 0) {
      // f is how far the run starts past a tab stop, g how many stops its spaces reach. "mesa", 2
      // spaces and a tab: column 4, f = 1, s = 2, g = 1, so 2 tabs are written and the column is 4
      // - 1 + 6 = 9, the same as before.
      const int s = w - runStart, f = runCol % 3, g = (s + f) / 3;
      w = runStart;
      for (int k = 0; k < g; ++k) text[w++] = kTab;
      text[w++] = kTab;
      col = runCol - f + 3 * (g + 1);
      // The event leaves out the final tab, which stands in both versions. Its offset counts the
      // text already compacted before it, which fits because Undo takes the latest event first.
      if (record && g < s) {
        undo_.Push(0, runStart, std::u16string(static_cast<size_t>(g), kTab), std::u16string(static_cast<size_t>(s), u' '));
        result = 1;
      }
      runStart = -1;
    } else {
      // A tab moves to the next stop, a CR starts again at column 0.
      if (c == kTab) col += 3 - col % 3;
      else col = c == kCr ? 0 : col + 1;
      runStart = -1;
      text[w++] = c;
    }
    // The caret follows the character it stood after, wherever the text shrank before it.
    if (caret_ == r + 1) caret = w;
  }
  text[w] = 0;
  caret_ = caret;
  return result;
}

void doc::CheckTabs() {
  struct Row { const char16_t* in; const char16_t* out; };
  static const Row rows[] = {
      {u"mesa \t", u"mesa\t"},
      {u"mesa  \t", u"mesa\t\t"},
      {u"mes \t", u"mes\t"},
      {u"mes  \t", u"mes\t"},
      {u"mes   \t", u"mes\t\t"},
      {u"mes    \t", u"mes\t\t"},
      {u"mesa   \t", u"mesa\t\t"},
      {u"mesa   \t\t", u"mesa\t\t\t"},
      {u"\rmesa   \t\t", u"\rmesa\t\t\t"},
  };
  // CompactTabs sets caret_ even when it records nothing, so the test puts it back afterwards.
  const int keep = caret_;
  bool ok = true;
  for (const Row& r : rows) {
    // A writable copy is needed for the change in place. The string keeps its old size, so the
    // comparison goes by the terminating 0.
    std::u16string t = r.in;
    CompactTabs(t.data(), 0);
    if (TxtCmp(t.c_str(), r.out) != 0) ok = false;
  }
  caret_ = keep;
  // This test runs for every doc constructed, and one wrong row ends the whole program. A change
  // to the tab width has to change these rows as well.
  if (!ok) std::exit(1);
}
