// The source document: lines (ren) of token runs (elm), reserved words, undo history, and
// the document classes doc (text model) and doc2 (layout and painting).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ZDefs.h"
#include "zfrn/windows/editor/Doc.h"

class MnjWin;

// Run kinds and colour states.
enum RunKind : int {
  kRunText = 0,
  kRunTag = 1,
  kRunScriptOpen = 2,
  kRunScriptClose = 3,
  kRunWord = 4,
  kRunLineComment = 5,
  kRunString = 6,
  kRunTabs = 9,
};
enum ColourState : int { kClrText = 0, kClrTag = 1, kClrComment = 2, kClrString = 4 };

// One reserved word of the script language.
class RsrvWrd {
public:
  explicit RsrvWrd(const zchar* t) : txt(t), len(static_cast<int>(txt.size())) {}
  virtual ~RsrvWrd() = default;
  std::u16string txt;
  int len;
};
using RsrvWrdTbl = std::vector<RsrvWrd>;

// Breaks between tokens: NUL, TAB, CR, space and the punctuation the language uses.
bool IsDocDelim(zchar c);

// A token run of a line.
class elm {
public:
  explicit elm(const RsrvWrdTbl* words = nullptr) : words_(words) {}
  virtual ~elm() = default;

  // Cuts one run from text at *pos (which moves past it); end bounds the look-ahead.
  void Cut(int* pos, int end, const zchar* text);
  void SetTxt(const zchar* t);
  void SetChrAt(int offset, zchar c);
  void InsChrsAt(int offset, zchar c, int count);
  void InsTxtAt(int offset, const zchar* t);
  // Removes up to count characters from offset (never past the run); returns how many.
  int DelAt(int offset, int count);
  // Character offset in the run of a visual column, the run starting at column start.
  int ColToPos(int start, int column) const;
  // Visual columns the run covers when it starts at column start.
  int Span(int start) const;

  int Len() const { return static_cast<int>(txt.size()); }

  int width = 0;         // visual columns, set by the layout
  int kind = kRunText;
  int clr = kClrText;    // colour state
  std::u16string txt;
  std::u16string tabExp;  // TAB runs: as many spaces as the width, built by the layout

private:
  void PadTo(int offset);  // spaces fill up to an offset past the end
  const RsrvWrdTbl* words_;  // the document's reserved words; not owned
};

// A line of runs.
class ren {
public:
  explicit ren(const RsrvWrdTbl* words = nullptr) : words_(words) {}
  virtual ~ren() = default;

  void SetTxt(const zchar* t);
  void InsChrAt(int offset, zchar c);
  void SetChrAt(int offset, zchar c);
  void InsChrsAt(int offset, zchar c, int count);
  void InsTxtAt(int offset, const zchar* t);
  void DelAt(int offset, int count);  // count -1: to the end of the line
  zchar GetChrAt(int offset) const;
  const zchar* GetTxt();  // null for a line without characters; kept in the line
  void AddRuns(int count);
  void Clear();
  void AddRun(elm run);  // appends a run cut elsewhere
  void Recount();        // length from the runs

  int RunCount() const { return static_cast<int>(runs.size()); }
  int Len() const { return len_; }
  std::u16string Joined() const;

  int mark = 0;   // breakpoint mark
  int exec = 0;   // current-line marker
  std::vector<elm> runs;

private:
  int RunAt(int offset, int* runStart) const;  // the run that holds an offset
  int len_ = 0;
  std::u16string cache_;
  const RsrvWrdTbl* words_;  // not owned
};

// One edit event; owns the older events behind it.
class EvnXml {
public:
  EvnXml(int kind, int offset, std::u16string inserted, std::u16string removed, EvnXml* next);
  EvnXml(const EvnXml& from, EvnXml* next);  // copies kind, offset and texts
  virtual ~EvnXml();  // deletes the chain behind it, iteratively
  EvnXml(const EvnXml&) = delete;
  EvnXml& operator=(const EvnXml&) = delete;

  int kind;  // 0 insertion or replacement, 1 deletion
  int offset;
  std::u16string inserted;
  std::u16string removed;
  EvnXml* next;
};

// Undo and redo chains, newest first.
class LstEvnXml {
public:
  ~LstEvnXml() { Clear(); }
  // One character each (0: none); empties the redo chain.
  void Add(int kind, int offset, zchar inserted, zchar removed);
  void Push(int kind, int offset, std::u16string inserted, std::u16string removed);
  void Clear();
  void ClearRedo();
  int UndoCount() const;
  int RedoCount() const;

  EvnXml* undo = nullptr;
  EvnXml* redo = nullptr;
};

// The text model: everything of Doc except the layout and painting.
class doc : public Doc {
public:
  doc();
  ~doc() override = default;

  // ORDER Doc
  void ClrUndo() override;
  const zchar* GetText() override;
  const zchar* GetTextBreaks(int** marks, int* count) override;
  void SetText(const zchar* text, const int* marks, int count) override;
  void GetCaretPos(int* column, int* line) override;
  int ClampCaret() override;
  int NavKey(int key, int kind, int shift, int ctrl, int* changed) override;
  int PageKey(int key, int kind, int shift, int* scrollY, int visibleHeight, int lineHeight,
              int* changed) override;
  int EditKey(int key, int kind, int shift, int ctrl, int alt, int overwrite) override;
  int ToggleBreak() override;
  void SetExecLine(int line, int value) override;
  int Undo() override;
  int Redo() override;
  const zchar* GetSelText() override;
  int ReplaceSel(const zchar* text, int onlyWhenSelected) override;
  int DelSel() override;
  int InsText(const zchar* text) override;
  int Select(int from, int to) override;
  int MoveToLine(int line) override;
  const zchar* GetSrchOpt(int which) override;
  int SetSrchOpt(int mode, const zchar* text, const zchar* wholeWord, const zchar* matchCase,
                 const zchar* replace, const zchar* replacement) override;
  int FindNext(int backward) override;
  void SetCaret(int offset) override;
  void SetCaretXY(int column, int line, int* changed, int setAnchor) override;
  void UpdCaretPos() override;
  int HasSel() override { return anchor_ >= 0 ? 1 : 0; }
  void ClrSel(int onlyWhenEmpty) override;
  void SelWord() override;
  void NewPagTxt() override;
  const zchar* GetWordAt(int column, int line) override;
  void SetFntSize(int size) override { fntSize_ = size; }

  // Editing primitives; none records undo events.
  void InsChrAt(int offset, zchar c);
  void InsTxtAt(int offset, const zchar* t);
  void DelAt(int offset, int count);
  void SetChrAt(int offset, zchar c);
  zchar GetChrAt(int offset) const;
  void AddLines(int count);
  int ColToPos(int column, int line) const;
  void PosToCol(int offset, int* column, int* line) const;
  // Turns runs of spaces before a TAB into TABs, in place; 1 when an event was recorded.
  int CompactTabs(zchar* text, int record);
  // The tab compaction self-check; ends the process with exit code 1 when it fails.
  void CheckTabs();
  void WordLeft();
  void WordRight();
  void DelWordRight();

  // The beep of a search that wraps goes to the window manager; not owned.
  void SetWinMgr(MnjWin* win) { win_ = win; }

  int LineCount() const { return static_cast<int>(lines_.size()); }
  int TextLen() const { return len_; }
  int Caret() const { return caret_; }
  int Anchor() const { return anchor_; }
  int GoalCol() const { return goal_; }
  int FntSize() const { return fntSize_; }
  ren& Line(int i) { return *lines_[static_cast<size_t>(i)]; }
  void Recount();  // text length from the lines
  LstEvnXml& History() { return undo_; }
  const RsrvWrdTbl& Words() const { return words_; }

protected:
  int LineStart(int line) const;
  int LineOfOffset(int offset, int* start) const;  // first line whose end is at or after it
  std::u16string Joined() const;
  std::vector<int> Marks() const;
  void Rebuild(const std::u16string& text, const std::vector<int>& marks);
  void Beep();
  bool MatchAt(int offset, const std::u16string& text) const;

  int len_ = 0;         // (lines - 1) + sum of the line lengths
  int caret_ = 0;       // text offset
  int anchor_ = -1;     // selection anchor, -1 without a selection
  int goal_ = 0;        // visual column of vertical moves
  int fntSize_ = 17;
  std::u16string textCache_;
  std::u16string wordBuf_;
  std::vector<std::unique_ptr<ren>> lines_;
  RsrvWrdTbl words_;
  LstEvnXml undo_;
  MnjWin* win_ = nullptr;
};

// The document the system creates: the text model plus layout and painting.
class doc2 : public doc {
public:
  void LayTokens(int* widest, int* lineCount) override;
  void Paint(int x, int y, int width, int height, int scrollX, int scrollY, DevCon* dc,
             const zchar* background, const zchar* text, const zchar* colour1, const zchar* colour2,
             const zchar* colour4) override;
};

// The editing primitives' self-test: 1, or the process ends with exit code 1. failStep
// makes that one check fail, so that the failure path itself can be tested.
int TestDoc(int failStep = 0);
// The number of failed checks, without ending the process.
int TestDocChecks(int failStep);

// The new-page template as one text: its lines with their leading tabs, each followed by a
// carriage return (what a page made new starts from).
std::u16string NewPagTemplateTxt();
