// EdtX: the page element that edits page source text in the source editor window: keys,
// mouse and wheel on its document, painting through the document, the caret, the clipboard,
// search, the help of the word at the caret, and the page commands (open, new, check,
// save, save as).
#pragma once

#include <memory>
#include <string>

#include "zfrn/windows/editor/ScrLeaf.h"

class Doc;
class EXml;
class ScrDebug;
class doc2;

// Index
//   1. Element slots
//   2. Editor services (clipboard, search, help, caret)
//   3. Page commands (EdtXPag.cpp)
//   4. State
//
// The text area is the box less frame, margins and shown bars; the text starts kGutter
// pixels right of its left edge. Columns and lines count from 0; a point maps to column
// (x - left - kGutter + scroll x) / character width, line (y - top + scroll y) / line height.
// The editor's window is the source editor window; the window that opened it is the
// window's owner.
class EdtX : public ScrLeaf {
public:
  static constexpr int kGutter = 20;
  static constexpr int kFntMin = 13;
  static constexpr int kFntMax = 29;

  // mode 1 shows the debugger's stopped script read-only. Without a page name the text,
  // breakpoints, name and path come from the owner of the window; with an element id the
  // first id="<id>" of the text is selected.
  EdtX(int mode, ScrDebug* dbg, const zchar* pagName, const zchar* id, EvntLst* lst, Vnt2* wnd,
       Base* parent);
  ~EdtX() override;

  // ==== 1. Element slots ====================================================================
  int GetElmType() override { return kKindEdtX; }                              // 2
  // Code 1, and code 3 while the element holds the caret, first clip the kept rectangle to
  // the visible text.
  int SetCaretState(int code) override;                                        // 10
  void ResumeFocus(int design) override;                                       // 11
  void SuspendFocus(int design) override;                                      // 12
  // Measures the font, lays the document out and fits the bars; without a context one is
  // made for the call.
  void Layout(DevCon* dc) override;                                            // 15
  // The rest of the row, whose height takes what the other rows leave.
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll, int wrap,
                   DevCon* dc) override;                                       // 16
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  int HandleMouseLDown(VnEvntM* m) override;                                   // 25
  int HandleMouseLUp(VnEvntM* m) override;                                     // 26
  int HandleMouseDblClk(VnEvntM* m) override;                                  // 27
  int HandleMouseMove(VnEvntM* m) override;                                    // 30
  // Ctrl: the font size by 2 within kFntMin..kFntMax; Shift: three columns; else three
  // lines.
  int HandleMouseWheel(VnEvntM* m) override;                                   // 31
  void ShowCaret(int scroll) override;                                         // 32
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
  // In debug mode the stop line gets the current-line marker and the caret, scrolled into
  // view with a margin of 100 pixels above and below.
  void ApplyAtts() override;                                                   // 47
  void GetCaretRect(int* x, int* y, int* w, int* h) override;                  // 56
  int GetCaretPos(int raw) override;                                           // 57
  int GetCellW() override { return charW_; }                                   // 100
  int GetCellH() override { return lineH_; }                                   // 101
  int GetColsWidth(int first, int count) override;                             // 121
  int GetRowsHeight(int first, int count, int* extra) override;                // 122

  // ==== 2. Editor services ==================================================================
  // The selection to the clipboard with CR LF line ends; 0 without selected text.
  int CopySel();
  // The clipboard text without LF replaces the selection (outside debug mode); 1.
  int PasteClip();
  // Mode 2 replaces the selection and finds the next; other modes store and find, or find
  // the next without a text. The document's answer.
  int Search(int mode, const zchar* text, const zchar* wholeWord, const zchar* matchCase,
             const zchar* replace, const zchar* replacement);
  // The help of the word at the caret: with copy every entry of its name to the clipboard,
  // else the next one on the message bar. 0 when the caret is on no word.
  int ShowHelp(int copy);
  void ShowHelpNext(const zchar* word);
  // The caret goes to the visible row nearest to it.
  void KeepCaretInView();
  // The help entries (children named after words, a text in "tx2" and one as the value);
  // not owned, may be null.
  void SetHelp(EXml* help) { help_ = help; }

  // ==== 3. Page commands (EdtXPag.cpp) ======================================================
  // 1 when the text parses, validates against the page schema and its scripts compile; else
  // the caret goes to the first error recorded.
  int CheckPag(const zchar* text);
  // Shows the page by that name in its writer's layout; nothing in debug mode. 1.
  int OpenPag(const zchar* name);
  using BaseP::OpenPag;  // the element slot that opens a page in a holder
  // The new-page template as "NewPage" beside the current page.
  void NewPag();
  // Stores the checked, normalised text at the page path through a session of the window's
  // engine, logged in with the window's user. With keep an existing file stays and *exists
  // becomes 1. 1 when stored.
  int SavePag(int keep, int* exists);
  int SavePagAs(const zchar* name, int keep, int* exists);
  // A named page's text (the built-in error page when none came), its path and resolved
  // name: the first step of loading the page, taken by a page made for it under parent.
  static void LoadPagSrc(Base* parent, const zchar* name, std::u16string* text,
                         std::u16string* path, std::u16string* resolved);

  // ==== 4. State ============================================================================
  Doc* GetDoc();
  doc2* GetDoc2() { return doc_.get(); }
  int IsDebug() const { return debug_; }
  int GetStopLine() const { return stopLine_; }
  void SetStopLine(int line) { stopLine_ = line; }
  void SetScrollMargin(int px) { scrollMargin_ = px; }
  int GetFntSize() const { return fntSize_; }
  int IsOverwrite() const { return overwrite_; }
  const std::u16string& GetPagName() const { return pagName_; }
  const std::u16string& GetPagPath() const { return pagPath_; }

private:
  // Point to column and line of the text.
  void PointToColLine(int x, int y, int* col, int* line);
  // Layout, repaint and the caret after a change.
  void Refresh(int layout, int scroll);
  // The owner's page (or its active sub-page) takes the name.
  void SetOwnerPagName(const std::u16string& name);
  void SetWndTitle(const zchar* text);
  // A configuration value of section edtxml, or the default.
  std::u16string Cfg(const zchar* key, const zchar* dflt);

  int debug_ = 0;         // the debugger's stopped script: editing is off
  int stopLine_ = 0;      // the debugger's stop line
  int scrollMargin_ = 0;  // 100 while the stop line is scrolled into view
  int charW_ = 0;         // measured from the font
  int lineH_ = 0;
  int overwrite_ = 0;
  int dragging_ = 0;      // a left press on the text until its release
  int helpCtr_ = 0;       // the next help entry of the current word
  int fntSize_ = 17;
  std::u16string pagName_, pagPath_, lastHelp_;
  std::unique_ptr<doc2> doc_;
  EXml* help_ = nullptr;  // not owned: the window's help entries
};

// The first "<variable> = new <Class>" of the text: the class name into cls (300
// characters). 1 when found.
int FindVarClass(zchar* cls, const zchar* var, const zchar* text);

// The caret position text of the editor's status bar: "Ln", the line right-aligned in four
// characters after a blank, ", Col", the column the same way. A number of five or more
// digits widens the text instead of overrunning what follows it.
std::u16string LnColTxt(int line, int col);
