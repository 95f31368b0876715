// The simple flow elements: blank, line break, tab stop, separator and invisible elements.
#pragma once

#include "zfrn/elements/BaseE.h"

// Builds an element from a page element: clears it, copies the source's text slots and
// attributes, and keeps each source child as an Invisible copy.
void LoadKeepInvisible(BaseE* e, Elm* src);

// Blanks and tab stops: a count "n" of cells or tabs (absent 1, empty 0) with caret
// positions 0..n, edited, selected, copied and split in the visual page editor.
class CellElm : public BaseE {
public:
  CellElm(EvntLst* lst, Vnt2* wnd, Base* parent);
  ~CellElm() override;

  // The count "n": absent 1, without a value 0, else its decimal value (at least 0).
  int GetN();
  // Writes "n"; 1 removes the attribute.
  void SetN(int n);

  int GetCols() override { return GetN(); }                                    // 5
  int IsDsgnElm() override { return 1; }                                       // 13
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  int HandleMouseLDown(VnEvntM* m) override;                                   // 25
  int HandleMouseLUp(VnEvntM* m) override;                                     // 26
  int HandleMouseMove(VnEvntM* m) override;                                    // 30
  void LoadXml(Elm* src, int valFlag) override;                                // 40
  void WriteTxt(TxtBuf* buf, int selOnly) override;                            // 48
  void WriteHtmlCell(TxtBuf* buf) override;                                    // 49
  int DelTxt(int record, int pos, int count) override;                         // 51
  int DelSel(int all) override;                                                // 52
  int CopyXml(Elm* list, int selOnly) override;                                // 53
  int IsEmpty() override { return GetN() == 0; }                               // 54
  int GetLen() override { return GetN(); }                                     // 55
  int GetCaretPos(int raw) override;                                           // 57
  int SetCaretPos(int pos) override;                                           // 58
  int GetCaretDist(int key, int kind, int x, int y, int* dx, int* dy) override;  // 59
  int MoveCaret(int key, int kind, int shift, int ctrl, int alt) override;     // 60
  int GetCaretExitPt(int key, int kind, int* x, int* y) override;              // 62
  int GetIndent(int* count) override;                                          // 65
  int SplitAtCaret(int index, int shift) override;                             // 67
  int CanMerge() override { return 1; }                                        // 70
  int ApplyEvnt(int undo, Evento* ev) override;                                // 71

protected:
  // Grid columns from the element's column to caret position i.
  virtual int CaretCols(int i) = 0;
  // A new element of the same class, for splitting.
  virtual CellElm* NvoSame() = 0;
  // The range [*a, *b) of the selection, or of everything; 0 when empty.
  int SelRange(int all, int* a, int* b);
  // The design caret at caret position i in window coordinates.
  void CaretRectAt(int i, int* x, int* y, int* w, int* h);
  // Shared by ShowCaret of blanks and tabs.
  void ShowCellCaret(int scroll);
  // Removes cells [pos, pos + count), recording it when asked.
  void RemoveCells(int record, int pos, int count);
};

template <>
struct LayerOf<CellElm> {
  static constexpr uint16_t kBit = Base::kLayerCell;
};

class Blanco : public CellElm {
public:
  // A blank of n cells (tag "sp").
  Blanco(EvntLst* lst, Vnt2* wnd, Base* parent, int n);

  int GetElmType() override { return kKindBlanco; }                           // 2
  int GetLineCols() override { return GetN(); }                                // 8
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll,
                   int wrap, DevCon* dc) override;                             // 16
  void ShowCaret(int scroll) override;                                         // 32
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
  void SetAttsFrom(Elm* src, int mode) override;                               // 46
  void WriteTxtIdx(TxtBuf* buf) override;                                      // 50
  int SetCaretAt(int key, int kind, int x, int y) override;                    // 61
  int GetCaretLnCol(int* col, int* line) override;                             // 64

protected:
  int CaretCols(int i) override { return i; }
  CellElm* NvoSame() override;
};

Blanco* NvoBlanco(EvntLst* lst, Vnt2* wnd, Base* parent, int n);

class Tab : public CellElm {
public:
  static constexpr int kStep = 3;

  // A tab stop of n tabs (tag "tab"; 0 is taken as 1).
  Tab(EvntLst* lst, Vnt2* wnd, Base* parent, int n);

  int GetElmType() override { return kKindTab; }                              // 2
  int GetLineCols() override { return Span; }                                  // 8
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll,
                   int wrap, DevCon* dc) override;                             // 16
  void ShowCaret(int scroll) override;                                         // 32
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
  void SetAttsFrom(Elm* src, int mode) override;                               // 46
  void WriteTxtIdx(TxtBuf* buf) override;                                      // 50
  int SetCaretAt(int key, int kind, int x, int y) override;                    // 61
  int GetCaretLnCol(int* col, int* line) override;                             // 64

  int Span = 0;       // columns taken, computed at placement
  int TabStep = kStep;

protected:
  int CaretCols(int i) override;
  CellElm* NvoSame() override;
};

class CR_LF : public BaseE {
public:
  // A line break (tag "br").
  CR_LF(EvntLst* lst, Vnt2* wnd, Base* parent);

  int GetElmType() override { return kKindCrLf; }                             // 2
  int GetCols() override { return 1; }                                         // 5
  int GetLineCols() override { return 1; }                                     // 8
  int IsDsgnElm() override { return 1; }                                       // 13
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll,
                   int wrap, DevCon* dc) override;                             // 16
  void PlaceRow(int* bottom, int origin, int avail, int scroll, DevCon* dc) override;  // 17
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  int HandleMouseLDown(VnEvntM* m) override;                                   // 25
  int HandleMouseLUp(VnEvntM* m) override;                                     // 26
  int HandleMouseMove(VnEvntM* m) override;                                    // 30
  void ShowCaret(int scroll) override;                                         // 32
  void LoadXml(Elm* src, int valFlag) override;                                // 40
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
  void WriteTxt(TxtBuf* buf, int selOnly) override;                            // 48
  void WriteHtmlCell(TxtBuf* buf) override;                                    // 49
  void WriteTxtIdx(TxtBuf* buf) override;                                      // 50
  int DelTxt(int record, int pos, int count) override;                         // 51
  int DelSel(int all) override;                                                // 52
  int CopyXml(Elm* list, int selOnly) override;                                // 53
  int IsEmpty() override { return Deleted; }                                   // 54
  int GetLen() override { return 1; }                                          // 55
  int GetCaretPos(int raw) override;                                           // 57
  int SetCaretPos(int pos) override;                                           // 58
  int GetCaretDist(int key, int kind, int x, int y, int* dx, int* dy) override;  // 59
  int MoveCaret(int key, int kind, int shift, int ctrl, int alt) override;     // 60
  int SetCaretAt(int key, int kind, int x, int y) override;                    // 61
  int GetCaretExitPt(int key, int kind, int* x, int* y) override;              // 62
  int GetCaretLnCol(int* col, int* line) override;                             // 64
  int GetScrProp(const zchar* name, const zchar* part, zchar* buf, int size, EXml* out,
                 int* outFlag) override;                                       // 68
  void SetScrProp(const zchar* name, const zchar* part, const zchar* value,
                  EXml* elm) override;                                         // 69
  int ApplyEvnt(int undo, Evento* ev) override;                                // 71
  int WriteHtml(HtmlArgs* args) override;                                      // 91

  int Deleted = 0;  // removed in the editor; the group takes it out later

private:
  void CaretRect(int* x, int* y, int* w, int* h);
};

CR_LF* NvoCR_LF(EvntLst* lst, Vnt2* wnd, Base* parent);

// Splits a book into two panes; dragging it moves the split.
class Separad : public BaseE {
public:
  Separad(EvntLst* lst, Vnt2* wnd, Base* parent, int width);

  int GetElmType() override { return kKindSeparad; }                          // 2
  int GetCols() override { return Width; }                                     // 5
  int GetLineCols() override { return Width; }                                 // 8
  int IsDsgnElm() override { return 0; }                                       // 13
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll,
                   int wrap, DevCon* dc) override;                             // 16
  int CanFocus(int flag) override { return flag ? 1 : 0; }                     // 20
  int HandleMouseLDown(VnEvntM* m) override;                                   // 25
  int HandleMouseLUp(VnEvntM* m) override;                                     // 26
  int HandleMouseMove(VnEvntM* m) override;                                    // 30
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
  int SetCaretPos(int) override { return 1; }                                  // 58

  int Width = 0;
  int Hover = 0;
};

// Keeps an XML element the page needs but does not draw (menus, comments, unknown tags),
// with its attributes and whole subtree; takes no space and no input.
class Invisible : public BaseE {
public:
  // Copies the source's text slots and attributes and keeps each child as an Invisible.
  Invisible(Elm* src, EvntLst* lst, Vnt2* wnd, Base* parent);

  int GetElmType() override { return kKindInvisible; }                        // 2
  int GetCols() override { return 0; }                                         // 5
  int IsDsgnElm() override { return 0; }                                       // 13
  void PlaceInFlow(int*, int*, int*, int, int, int, int, DevCon*) override {}  // 16
  void PlaceRow(int*, int, int, int, DevCon*) override {}                      // 17
  int ExecById(const zchar*, const zchar*, const zchar*, int, const zchar*) override { return 1; }  // 22
  void Paint(int, int, DevCon*, int, int, int, int) override {}                // 44
  int GetLen() override { return 0; }                                          // 55
  int GetIndent(int* count) override;                                          // 65
  int WriteHtml(HtmlArgs*) override { return 1; }                              // 91

private:
  void CopyFrom(Elm* src, int depth);
};

class Zscript : public Invisible {
public:
  using Invisible::Invisible;
};

class Zcss : public Invisible {
public:
  using Invisible::Invisible;
};
