// Doc: the text document interface of the page source editor.
#pragma once

#include "ZDefs.h"

class DevCon;

// Offsets, columns and lines count from 0; tab stops lie every 3 columns. Texts returned
// stay owned by the document (see each operation).
// ORDER Doc
class Doc {
public:
  virtual ~Doc() {}
  virtual void ClrUndo() = 0;
  // Lines joined with CR; null without lines. Valid until the next GetText, GetTextBreaks
  // or GetSelText.
  virtual const zchar* GetText() = 0;
  // As GetText, plus a new[] array (caller frees) of one entry per line: 1 where the line
  // carries a breakpoint inside a script region.
  virtual const zchar* GetTextBreaks(int** marks, int* count) = 0;
  virtual void SetText(const zchar* text, const int* marks, int count) = 0;
  virtual void GetCaretPos(int* column, int* line) = 0;
  virtual int ClampCaret() = 0;
  virtual int NavKey(int key, int kind, int shift, int ctrl, int* changed) = 0;
  virtual int PageKey(int key, int kind, int shift, int* scrollY, int visibleHeight, int lineHeight,
                      int* changed) = 0;
  virtual int EditKey(int key, int kind, int shift, int ctrl, int alt, int overwrite) = 0;
  virtual int ToggleBreak() = 0;
  virtual void SetExecLine(int line, int value) = 0;
  virtual int Undo() = 0;
  virtual int Redo() = 0;
  virtual const zchar* GetSelText() = 0;
  virtual int ReplaceSel(const zchar* text, int onlyWhenSelected) = 0;
  virtual int DelSel() = 0;
  virtual int InsText(const zchar* text) = 0;
  virtual int Select(int from, int to) = 0;
  virtual int MoveToLine(int line) = 0;
  virtual const zchar* GetSrchOpt(int which) = 0;
  // Options are on when their text begins with S, s, Y or y.
  virtual int SetSrchOpt(int mode, const zchar* text, const zchar* wholeWord, const zchar* matchCase,
                         const zchar* replace, const zchar* replacement) = 0;
  virtual int FindNext(int backward) = 0;
  virtual void SetCaret(int offset) = 0;
  virtual void SetCaretXY(int column, int line, int* changed, int setAnchor) = 0;
  virtual void UpdCaretPos() = 0;
  virtual int HasSel() = 0;
  virtual void ClrSel(int onlyWhenEmpty) = 0;
  virtual void SelWord() = 0;
  virtual void NewPagTxt() = 0;
  // The word at a visual column of a line, kept in the document's word buffer; or null.
  virtual const zchar* GetWordAt(int column, int line) = 0;
  virtual void LayTokens(int* widest, int* lineCount) = 0;
  virtual void SetFntSize(int size) = 0;
  // The colours are texts of three comma-separated decimal components.
  virtual void Paint(int x, int y, int width, int height, int scrollX, int scrollY, DevCon* dc,
                     const zchar* background, const zchar* text, const zchar* colour1,
                     const zchar* colour2, const zchar* colour4) = 0;
};
