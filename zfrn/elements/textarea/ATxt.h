// ATxt: the text area, a multi-line plain-text editor with word wrap, caret, selection,
// overwrite mode, clipboard and undo, companion of a plug-in host.
#pragma once

#include <cstdint>
#include <string>

#include "zfrn/elements/textarea/TxtUndo.h"
#include "zfrn/elements/textarea/TxtWrap.h"
#include "zfrn/elements/textarea/VirtTxt.h"

// Index
//   1. Element slots the area answers itself
//   2. The text-editing operations (TxtEdt order)
//   3. The editing engine: measuring, caret, hit test, moves, keys, edits, undo, clipboard
//   4. State
//
// The area belongs to its host (the parent): it reads the host's attributes ("fnt", "nc",
// "type") and font, repaints the host and shows its caret through it. Line breaks are CR
// characters. Every layout query wraps the text again from its start in a measuring
// context that holds the host's font; only the line height, the widest line and the
// content height of the last measuring are kept. Positions are window coordinates.
class ATxt : public VirtTxt {
public:
  // The element base with the host's edit-event list and window and the host as parent;
  // a vertical scroll bar that works in lines.
  ATxt(EvntLst* lst, Vnt2* wnd, Base* host);
  ~ATxt() override;

  // ==== 1. Element slots ====================================================================
  int GetElmType() override { return kKindGroup; }                            // 2
  // The host's attribute: the area has none of its own.
  const zchar* GetAtt(const zchar* name) override;                             // 3
  const zchar* GetFnt(int* size, int* bold, int* underline, int* italic, int* j) override;  // 4
  int GetCols() override { return 0; }                                         // 5
  int GetCaretState() override { return Editing; }                             // 9
  // Only the scroll bars are fitted again (and the text measured when that moved the bar).
  void Layout(DevCon* dc) override;                                            // 15
  void PlaceInFlow(int*, int*, int*, int, int, int, int, DevCon*) override {}  // 16
  int SetFocus(int state, int key, int flag) override;                         // 19
  int HandleMouseMove(VnEvntM* m) override;                                    // 30 drag selection
  void Paint(int, int, DevCon*, int, int, int, int) override {}                // 44
  int SetCaretPos(int pos) override;                                           // 58
  int GetCaretExitPt(int key, int kind, int* x, int* y) override;              // 62
  int GetCaretLnCol(int* col, int* line) override;                             // 64

  void SetId(const zchar*) override {}                                         // 93
  int GetBrdr() override { return 0; }                                         // 94
  int GetRows() override { return 0; }                                         // 95
  void SetRows(int) override {}                                                // 96
  void SetCols(int) override {}                                                // 97
  int GetTxtHeight(DevCon* dc) override;                                       // 98
  int MeasureTxt(DevCon* dc) override;                                         // 99
  int GetCellW() override { return 0; }                                        // 100
  int GetCellH() override { return 0; }                                        // 101
  int IsFocusChild(Base*, int, int) override { return 0; }                     // 102
  void SetFocusChild(Base*, int, Base*) override {}                            // 103
  void KillFocusChild(Base*, int, Base*) override {}                           // 104
  void NotifyAll(Base*, int, int) override {}                                  // 105
  void ClrBarHilite() override {}                                              // 106
  int OpenPag(const zchar*, const zchar*, Elm*, int) override { return 0; }    // 107
  int ExecOnExit() override { return 0; }                                      // 108
  void SyncBookPart(int) override {}                                           // 109
  void GetDefFnt(const zchar** face, int* size, int* bold, int* italic,
                 int* underline) override;                                     // 110
  int IsPwdInput() override { return 0; }                                      // 111
  void SetFntItem(int, int, const zchar*) override {}                          // 112
  int MeasureCols(int, int, int*, int*, int) override { return 0; }            // 115
  int MeasureRows(int first, int count, int* above, int* baseline, int* below, int* spacing,
                  int avail) override;                                         // 116
  void AddCellExtent(int, int, int, int, int, int) override {}                 // 117
  int PaintBkgnd(int, int, int, int, int, DevCon*, int, int, int, int) override { return 0; }  // 118
  int NvoEvntCVal(int, int, int, Base*) override { return 0; }                 // 119
  int NvoEvntCStr(int, const zchar*, const zchar*, Base*) override { return 0; }  // 120
  int GetColsWidth(int, int) override { return 0; }                            // 121
  int GetRowsHeight(int first, int count, int* extra) override;                // 122

  // From outside: a different text also drops the undo records, which no longer fit it;
  // the text is measured again, as after every change.
  void SetTxt(const zchar* text) override;                                     // 123
  int CopySel() override;                                                      // 124
  int PasteClip() override;                                                    // 125

  // ==== 2. The text-editing operations ======================================================
  const zchar* EdtGetTxt() override { return Text.c_str(); }
  // As slot 123.
  void EdtSetTxt(const zchar* text) override;
  int EdtGetCaretState() override { return Editing; }
  int EdtEndEdt() override;
  int EdtIsOverwrite() override { return 0; }
  int EdtGetTxtLen() override { return 0; }
  int EdtSetCaretPos(int code) override;
  int EdtSetCaretState(int state) override;
  void EdtClear() override {}
  int EdtHandleKey(VnEvntK* key, int state, Base** out) override;
  int EdtMouseLDown(VnEvntM* m) override;
  int EdtMouseLUp(VnEvntM* m) override;
  int EdtMouseMove(VnEvntM*) override { return 0; }
  int EdtMouseWheel(VnEvntM* m) override;
  int EdtMouseDblClk(VnEvntM* m) override;
  int EdtSetFocus(int, int, int) override { return 0; }
  void EdtLayout() override {}
  int EdtGetSelAnchor() override { return 0; }
  void EdtGetRect(int* x, int* y, int* width, int* height) override;
  void EdtPlace(int a, int b, int x, int y, int width, int height, int v1, int v2, int v3,
                int v4, int v5, DevCon* dc) override;
  void EdtSetCellH(int) override {}
  void EdtSetAtt(const zchar*, const zchar*) override {}
  int EdtIsOnScrollBar(int x, int y) override;
  void EdtPaintElm(int, int, DevCon*, int, int, int, int) override {}
  void EdtPaintArea(int left, int top, int right, int bottom, color* txtClr, color* bkClr,
                    DevCon* dc, int clipLeft, int clipTop, int clipRight,
                    int clipBottom) override;

  // ==== 3. The editing engine ===============================================================
  // Movement codes of MoveCaretTo; values of 1 and more are positions.
  enum Move : int {
    kLineStart = -1, kLineEnd = -2, kLineUp = -3, kWordLeft = -4, kLineDown = -5,
    kWordRight = -6, kDelWordRight = -7, kPageUp = -8, kPageDown = -9,
  };

  // Wraps the text again: line height, widest line, line count and content size; the
  // content height is the result.
  int Measure();
  void MoveCaretTo(int64_t value);
  // Runs one key; 0 when the area is not being edited or the key is a modifier alone.
  int OnKey(int key, int kind, int shift, int ctrl, int alt);
  // Deletes the selection, or the character at the caret, with an undo record.
  void DelAtCaret();
  void Undo();
  void Redo();

  // ==== 4. State ============================================================================
  int PlacedX = 0;      // position of the last Place; kept only
  int PlacedY = 0;
  int OriginX = 0;      // window position of the text's top-left corner, from the last paint
  int OriginY = 0;
  int ExtraLines = 0;   // line breaks found by the last measuring
  int LineH = 0;        // from the last measuring; Ctrl+wheel steps it
  int FocusState = 0;   // what slot 19 was last given
  int Editing = 0;      // the area owns the caret
  int ColMemory = 0;    // caret x kept across a run of Up and Down; 0 none
  int Overwrite = 0;
  int Dragging = 0;     // between a press inside the text and the release
  int LastWheel = 0;
  int64_t Caret = 0;
  int64_t SelStart = -1;  // [SelStart, SelEnd), start below end; -1 both when none
  int64_t SelEnd = -1;
  int64_t SelAnchor = -1; // the fixed end of a mouse selection
  std::u16string Text;
  TxtUndo Undos;

private:
  class Measuring;  // the measuring context with the host's font

  int64_t Len() const { return static_cast<int64_t>(Text.size()); }
  bool HasSel() const { return SelStart >= 0 && SelEnd > SelStart; }
  void ClrSel() { SelStart = SelEnd = SelAnchor = -1; }
  // Keeps caret and selection inside the text.
  void ClampToTxt();
  // The internal store: no undo record, nothing else touched.
  void StoreTxt(std::u16string text);
  int WrapWidth() const;
  int LineHeight(DevCon* dc) const;
  Base* Host() const { return Parent ? Parent : const_cast<ATxt*>(this); }

  // Caret line N, its start and the caret's x and y.
  void LocateCaret(DevCon* dc, int* line, int64_t* lineStart, int* x, int* y);
  // The wrapped line that holds the position.
  TxtLine LineOf(DevCon* dc, int64_t pos);
  // The caret rectangle; 0 and all zero when not editing.
  int GetCaretBox(DevCon* dc, int* x, int* y, int* w, int* h);
  // Computes the caret rectangle, scrolls it into view when asked and stores it in the
  // element for the caret.
  void PlaceCaretBox(int scroll);
  int64_t HitTest(DevCon* dc, int x, int y);
  void MoveWordLeft();
  void MoveWordRight();
  void DelWordRight();
  void InsertChar(zchar c);
  void KeySelection(int64_t oldCaret, int shift);
  void EndSteps(int key, int kind, int shift, int64_t oldCaret);
  int InContent(int x, int y) const;
  // Draws one line from x, the selected part in selection colours; the x reached.
  int PaintLine(DevCon* dc, const TxtWrap& wrap, const TxtLine& line, int x, int y,
                int clipLeft, int clipTop, int clipRight, int clipBottom, color* txtClr,
                color* bkClr, HBRUSH bkBrush);
};
