// Texto: the styled text element: its runs in the page's flow, line pieces, caret,
// editing keys with undo, text and HTML output and painting.
#pragma once

#include <string>

#include "zfrn/elements/text/GrpElemTxt.h"

// Window coordinates of a text are its parent's content origin less the parent's net
// scroll plus its piece positions. The caret index and the anchor are BaseE's CaretIdx and
// Anchor; the caret rectangle is CaretX..CaretH.
class Texto : public GrpElemTxt {
public:
  // One run holding text with the given style (face null and parts -1 leave them out).
  Texto(EvntLst* lst, Vnt2* wnd, Base* parent, const zchar* text, const zchar* face, int size,
        int bold, int underline, int italic, int mode, const zchar* clr, const zchar* bclr);
  // An empty text (node "TXT", no runs), as the factory and the editor make it.
  Texto(EvntLst* lst, Vnt2* wnd, Base* parent);
  ~Texto() override;

  // ---- Element interface (slot order) ----
  int GetElmType() override { return kKindText; }                              // 2
  const zchar* GetAtt(const zchar* name) override;                             // 3
  // No font of its own: every part -1, null.
  const zchar* GetFnt(int* size, int* bold, int* underline, int* italic, int* j) override;  // 4
  int GetCols() override { return Cols; }                                      // 5
  int GetLineCols() override { return Cols; }                                  // 8
  int SetCaretState(int code) override;                                        // 10
  int IsDsgnElm() override { return 1; }                                       // 13
  Base* GetElmAt(int x, int y) override;                                       // 14
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll,
                   int wrap, DevCon* dc) override;                             // 16
  void PlaceRow(int* bottom, int origin, int avail, int scroll, DevCon* dc) override;  // 17
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  // In design mode a press places the caret at the point, a drag selects, as in every
  // editable leaf.
  int HandleMouseLDown(VnEvntM* m) override { return DsgnMouseDown(m); }       // 25
  int HandleMouseLUp(VnEvntM* m) override { return DsgnMouseUp(m); }           // 26
  int HandleMouseMove(VnEvntM* m) override { return DsgnMouseMove(m); }        // 30
  void ShowCaret(int scroll) override;                                         // 32
  const zchar* GetId() override;                                               // 33
  void LoadXml(Elm* src, int valFlag) override;                                // 40
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
  const zchar* GetEdtPagName() override;                                       // 45
  void WriteTxt(TxtBuf* buf, int selOnly) override;                            // 48
  void WriteTxtIdx(TxtBuf* buf) override;                                      // 50
  int DelTxt(int record, int pos, int count) override;                         // 51
  int DelSel(int all) override;                                                // 52
  int CopyXml(Elm* list, int selOnly) override;                                // 53
  int IsEmpty() override;                                                      // 54
  int GetLen() override;                                                       // 55
  void GetCaretRect(int* x, int* y, int* w, int* h) override;                  // 56
  int GetCaretPos(int raw) override;                                           // 57
  int SetCaretPos(int pos) override;                                           // 58
  int GetCaretDist(int key, int kind, int x, int y, int* dx, int* dy) override;  // 59
  int MoveCaret(int key, int kind, int shift, int ctrl, int alt) override;     // 60
  int SetCaretAt(int key, int kind, int x, int y) override;                    // 61
  int GetCaretExitPt(int key, int kind, int* x, int* y) override;              // 62
  int SetCaretAtOffset(int offset) override;                                   // 63
  int GetCaretLnCol(int* col, int* line) override;                             // 64
  int GetIndent(int* count) override;                                          // 65
  int SplitAtCaret(int index, int shift) override;                             // 67
  // Size, colours, font and attributes for scripts: those of the parent group while its
  // uniform font is on, else those of the runs at the caret or in the selection.
  int GetScrProp(const zchar* name, const zchar* part, zchar* buf, int size, EXml* out,
                 int* outFlag) override;                                       // 68
  void SetScrProp(const zchar* name, const zchar* part, const zchar* value,
                  EXml* elm) override;                                         // 69
  int CanMerge() override { return 1; }                                        // 70
  int ApplyEvnt(int undo, Evento* ev) override;                                // 71
  int ApplyAttEvnt(int redo, Evento* ev) override;                             // 72
  int GetAttById(const zchar* id, const zchar* name, EXml* result, const zchar* col,
                 const zchar* row) override;                                   // 83
  int SetAttById(const zchar* id, const zchar* name, const zchar* value, EXml* result,
                 const zchar* col, const zchar* row) override;                 // 84
  int WriteHtml(HtmlArgs* args) override;                                      // 91

  // ---- Text ----
  // The joined text of every run, kept until the next call; never null.
  const zchar* GetTxt();
  // Deletes count characters at pos across runs, recording each run part when asked.
  void DelRange(int record, int pos, int count);
  // Deletes between anchor and caret with recording; the anchor drops. 1.
  int DelSelRange(int* anchor, int* caret);
  // Appends the run parts of the selection (or of everything) to target; 1 when any.
  int CopyRangeXml(Elm* target, int selOnly, int* anchor, int* caret);
  // Totals of the run parts inside [from, to): count and width summed, the tallest height.
  void MeasureRange(int* count, int* w, int* h, DevCon* dc, int from, int to);
  const zchar* GetRunAtt(const zchar* name);
  void SetRunsAtt(const zchar* name, const zchar* value);
  // Drops empty runs and joins neighbours of one style.
  void Normalize() override;
  // Joins neighbours of one style, empty runs kept. 1.
  int MergeRuns();
  // Moves every run of next to the end of first (the caret follows); next is left empty.
  static int JoinTxt(Texto* first, Texto* next);
  // Recomputes the caret rectangle.
  void UpdateCaret();

  // ---- State ----
  int Cols = 0;          // grid columns taken by the last placement
  GrpElemTxtImp Pieces;  // the line pieces of the last placement
  int CellL = 0;         // cell insets: left and right of the columns; top, depth and
  int CellR = 0;         // bottom of the row
  int CellT = 0;
  int RowDepth = 0;
  int CellB = 0;
  int KeySel = 0;        // the selection was started from the keyboard on an empty page

private:
  // Parent's content origin less its net scroll, in window coordinates.
  void Origin(int* x, int* y);
  // The character index nearest to window x within a piece.
  int IndexAt(const ElemTxtImp* p, int x, int last);
  // The edit root that holds the text (the parent when it is one).
  Base* EdtRoot();

  std::u16string joined_;  // the last GetTxt
};

template <>
struct LayerOf<Texto> {
  static constexpr uint16_t kBit = Base::kLayerTexto;
};
