// ObjTbl: the table (grid) control, its stores of lines, rows, extra data and cell sizes.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "ZDefs.h"
#include "controls/common/CtlBase.h"

class EXml;
class TxtEdt;

// The table's model and the slots that depend on it; the data-source slots are left to
// ObjTblEdtFile, the class the library makes. The host is never owned; the three stores are
// owned and freed through the context's XML table; the measured cell sizes are a plain cache.
//
// Lines: child i describes display column i and display row i at once, its cells are its
// children by position (see Cell). Rows: one child per row, named by the row's key; a cell
// of a defined column is an attribute named by the column id, any other name a child.
//
// Row keys: numbered rows ("0", "1", ...) while the element defines no "rec" rows, else
// the records' ids (U+0003 and the index for a record without one), then the fixed
// records. "-1" as a row key or column id means the current one.
class ObjTbl : public CtlBase {
public:
  // ORDER Cell: the cells of a line of Lines.
  enum Cell : int {
    kWidth = 0,        // width of display column i
    kHeight = 1,       // height of display row i
    kColCaption = 2,   // caption of column i
    kRowCaption = 3,   // caption (name) of row i
    kColType = 4,      // type code of column i (tbl::TypeCode)
    kColNd = 5,        // decimals of column i, -1 when not given
    kColFmt = 6,       // format of column i
    kColId = 7,        // id of column i
    kRowKey = 8,       // key of row i
    kFixCaption = 9,   // caption of fixed record i
    kFixKey = 10,      // key of fixed record i
    kComment = 11,     // 1 for a comment row
    kJustify = 12,     // 1 "U...", -1 "D...", else 0
    kSub = 13,         // 1 when "sub" begins with "Y"
    kSubWidth = 14,    // width of sub-column i
    kRowType = 15,     // type code of row i + 1 (0: none)
    kRowNd = 16,       // decimals of row i
    kRowFmt = 17,      // format of row i
  };
  static constexpr int kCellCount = 18;

  explicit ObjTbl(ObjBs* host);

  // ---- Slots, in slot order -------------------------------------------------------------
  void ApplyAtts() override;                                              // 2
  void ExecStart() override {}                                            // 3
  void Reload() override {}                                               // 4
  const zchar* GetVal(int display, int b, int spare) override;            // 7
  void SetValXml(EXml* node) override;                                    // 9
  void OnChildAtt(const zchar* childId, const zchar* name, const zchar* value) override;  // 11
  void CopyValFrom(BotonVrt* other) override;                             // 12
  // The keyboard in stages of a key copy's state value; see ObjTblInput.cpp.
  int OnKey(VnEvntK* key, int flag, Base** out) override;                 // 14
  int OnMouseDown(VnEvntM* m) override;                                   // 15
  int OnMouseUp(VnEvntM* m) override;                                     // 16
  int OnDblClick(VnEvntM* m) override;                                    // 17
  int OnRMouseDown(VnEvntM* m) override;                                  // 18
  int OnRMouseUp(VnEvntM* m) override { return CtlBase::OnMouseUp(m); }   // 19 consumes
  int OnMouseWheel(VnEvntM* m) override { return CtlBase::OnMouseUp(m); } // 21 consumes
  int SetFocusState(int state, int a, int b) override;                    // 23
  int CanFocus() override;                                                // 24
  int GetCurIndex() override { return 1; }                                // 25
  int SetCurPos(const zchar* row, const zchar* col, int spare, const zchar* values) override;  // 26
  int GetMaxChars() override;                                             // 28
  int GetColsWidth(int first, int count) override;                        // 29
  int GetRowsHeight(int first, int count) override;                       // 30
  // The common names, and "elem" under "ObjPrm": the column definitions.
  int GetScrProp(const zchar* name, const zchar* sub, zchar* buf, int capacity, EXml* out,
                 int* outFlag) override;                                  // 36
  void SetScrProp(const zchar* name, const zchar* sub, const zchar* value, EXml* elm) override;  // 37
  int SelectFnt(int emphasis, DevCon* dc, const zchar* fnt) override;     // 38
  const zchar* GetEdtPagName() override { return u"_zs_edttbl"; }         // 39
  void MeasureContent(int* width, int* height, DevCon* dc, int remeasure) override;  // 40
  void CalcLayout(int* left, int* top, int* right, int* bottom, int* columns, int* height,
                  int* kept, DevCon* dc) override;                        // 41
  int PasteTxt(const zchar* text) override;                               // 42
  // Record reads by kind into the record; 0 when a failure was caught.
  int WriteValRec(EXml* rec, const zchar* extra, int b, int kind, EXml* args) override;  // 48
  int ReadValRec(int a, int b, int c, int d, int e, EXml* value, int spare1, int spare2,
                 int kind, EXml* args, int idxA, int idxB) override;      // 49
  void AddFormVal(EXml* form, int a, int b) override;                     // 51
  void XchgValXml(EXml* node, int read) override;                         // 52
  int WriteHtml(int, int, EXml* parent) override;                         // 53
  int SortRows(const zchar* id, const zchar* cmd, const zchar* arg, EXml* params) override;  // 54
  int SetDataSrc(const zchar* headings, void* user, TblRowFn provider,
                 BotonVrt** out) override = 0;                            // 62
  int WriteRowsXml(EXml* mode, EXml* out) override = 0;                   // 63
  int HasChildElms() override { return 1; }                               // 64
  int PrintTbl(EXml* arg) override = 0;                                   // 65
  void Paint(int focused, int state, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                    // 66

  // ---- After the interface's slots, called only inside this library ----------------------
  virtual ~ObjTbl();
  // Rows before the first (row < 0) or past the last loaded one from the data source.
  virtual int FetchRange(int row) = 0;
  // -1 the whole load, 0 the first page, 1 the last page; 0 without a source.
  virtual int ReqPage(int page) = 0;
  virtual const zchar* GetSrcCellTxt(int index, int kind) = 0;
  virtual int SaveSrcRow(int index, const zchar* text) = 0;

  // ---- The model ------------------------------------------------------------------------
  // Cell c of line i of a store shaped like Lines; null (0) when either is missing.
  static const zchar* GetLineCell(EXml* store, int line, int cell);
  static int GetLineCellInt(EXml* store, int line, int cell);
  // Creates the missing lines and cells first.
  static void SetLineCell(EXml* store, int line, int cell, const zchar* text);
  static void SetLineCellInt(EXml* store, int line, int cell, int value);

  // RowCount, or LastRow + 1 while RowCount is 0.
  int GetRowTotal() const { return RowCount ? RowCount : LastRow + 1; }
  // The cell's stored text, or with display its text as shown; "" for a missing cell.
  const zchar* GetCellTxt(const zchar* rowKey, const zchar* colId, int display);
  // Stores a cell: converted from its display form with fromDisplay, limited by the
  // column's "min", "max" and "nc". A name that is no column id keeps the text (or the
  // sub-element's) and the sub-element's children in a child of the row.
  void SetCellTxt(const zchar* rowKey, const zchar* colId, const zchar* text, int fromDisplay,
                  int spare, EXml* sub);
  void LoadData(EXml* data);
  // LoadData, then the scroll position reset, the content measured again and redrawn.
  void ReloadData(EXml* data);
  // Row -1 is the current row, -2 the last; by position attribute i goes to column i.
  void LoadRow(int row, EXml* rowElm, int byPosition);
  void WriteRows(EXml* out);
  void WriteRow(int row, EXml* out);
  // Stores the cell editor's text into the current cell; the editor shows the cell.
  void CommitCellEdit();
  void LoadCellEditor();

  int IsColUsable(int col);
  // The key of a row, made and kept for a record row without one; "" beyond the limit.
  const zchar* GetRowKey(int row);
  // Extends the rows to cover the row (and the appendable one after it); RowsGrown.
  int EnsureRow(int row);
  // The column's caption, or for a column without one its letters: A ... Z, BA, BB ...
  const zchar* GetColTitle(int col);

  // ---- Row operations and text files ------------------------------------------------------
  // Numbered rows exchange or shift their elements so that keys stay their positions.
  int SwapRowUp(int row);
  int SwapRowDown(int row);
  int DelRow(int row);
  int InsRow(int row);
  // The last row from the arguments, child 1 on in column order.
  int AppendRow(EXml* args);
  // Comma-separated UTF-16 text: child 1 the file, children 2 on the options. The export
  // answers 0 when no file was written.
  int ExportTxt(EXml* args);
  int ImportTxt(EXml* args);

  // ---- Sorting and printing -------------------------------------------------------------
  // Order 0 toggles, 1 ascending, 2 descending; 0 when col is no column.
  int SortByCol(int col, int order);
  // Column id and order pairs from child 2 of the parameters on.
  int SortByKeys(EXml* params);
  // The print document (rowset layout with its heading and settings rows) on the host's
  // window; 0 when no printer context can be made or there is no host.
  int PrintDoc(EXml* doc, ObjBs* host);

protected:
  // ---- Helpers of every table part ------------------------------------------------------
  // Columns a loop walks: ColCount, or while it is 0 (unbounded) the highest column
  // present (definitions, MaxColUsed, the cells of the rows) + 1, at least 1.
  int ColLimit() const;
  // The index of the column with that id (-1 current), -1 when none.
  int ColIndex(const zchar* id);
  const zchar* ColId(int col);  // null when the column has no id
  // An attribute of a column's definition element: by its position among the element's
  // children when ApplyAtts saw it, else by the column id; null when absent.
  const zchar* ColDefAtt(int col, const zchar* name);
  int FirstUsableCol();
  // The first row caption rule: an empty caption of row i becomes i + 1.
  void DefaultCaption(int row);
  // "nren" (or "nrec") neither "fijo" nor "fixed", or both absent.
  int AppendAllowed();
  // The row whose key is the text: a numbered row, or the line whose key cell holds it;
  // -1 when none. register enters an unknown key in the first line without one.
  int FindRowByKey(const zchar* key, bool registerKey);
  // The row element of a key, created with create; null for a key beyond the limits.
  EXml* RowElm(const zchar* key, bool create);
  // The line whose key cell holds the text, -1 when none.
  int LineOfKey(const zchar* key);
  void ClearRows();  // Rows emptied, with what the columns' bound kept of them
  TxtEdt* CellEditor();
  // The print job of a "print" command, built from the visible columns and the options.
  int PrintJob(EXml* args);
  // The current cell in window coordinates (the scroll offsets taken off).
  void CellRect(int* x, int* y, int* w, int* h);
  // The current cell brought into view; with caret the editor places its caret anew when
  // the view moved; with redraw the element is redrawn.
  void ScrollToCell(bool caret, bool redraw);
  // ---- Keyboard and mouse (ObjTblInput.cpp) ----------------------------------------------
  // The first script found: the column's OnEnter (was editing), its OnChange (changed),
  // the table's OnEnter (was editing), then OnChange when changed, else OnChangeEdt.
  int FireCellExit(int wasEditing, int changed, int col);
  int NextRow();
  int GoEnd();
  int PageDown(int vOff, int barW, int hasH, int hShown, int visibleH);
  void SearchKey(zchar c);
  // The end-of-edit script: the first of the column's and the table's change scripts.
  int RunEndEditScript();
  // The editor's text differs from the current cell's display text.
  int EditChanged(TxtEdt* ed);
  // The current column's definition attribute by id; null when absent.
  const zchar* CurColAtt(const zchar* name);
  // The hit test of a point: display column and row - 1 each, -1 outside.
  void HitTest(int px, int py, bool headerBand, int* col, int* row);
  // Sets the height of display row i; the cumulative heights are rebuilt when next read.
  void SetRowHeight(int row, int height);

  // The first row found for the key, registered when unknown ("get" and "setX" rows).
  int RegisterRow(const zchar* key);
  // The text of the argument list's child, "" when missing.
  static std::u16string Arg(EXml* args, size_t i);
  // Measures again on a display context and tells the host the content's size.
  void Relayout(bool resetScroll);
  // The first of the scripts that is set, run through the host; 1 when one ran.
  int RunFirstScript(std::initializer_list<const zchar*> scripts);

  // ---- State ----------------------------------------------------------------------------
  EXml* Lines = nullptr;        // line i: column i and row i at once, cells by position
  EXml* Rows = nullptr;         // one child per row, named by its key
  EXml* ExtraData = nullptr;    // values kept under keys that name no row

  int EditMode = 0;       // the current cell is being edited
  int PosSet = 0;         // the position was set from outside; the next paint shows it
  int CurCol = 0, CurRow = 0;
  int MaxColUsed = 0;     // highest column written since the last data load
  int LastRow = 0;        // the last data row while RowCount is 0
  int AutoAppend = 0;     // the user may append rows
  int ColCount = 0;       // 0: unbounded
  int RowCount = 0;       // 0: LastRow + 1
  int FixedRecCount = 0;
  int FixedCols = 0;      // the element's "fixed"
  int PlainRows = 0;      // rows are numbered: the element defines no "rec" rows
  int RowsGrown = 0;      // rows were added since the last measuring
  int SearchLen = 0;      // characters of SearchTxt typed so far; 0: no search
  int SkipClick = 0;      // set by SetCurPos: a click that waited for an exit script is dropped
  int LastSortCol = 0;    // column + 1 of the last ascending one-column sort, else 0
  // The data source's paging, kept by ObjTblEdtFile's loads and fetches.
  int SrcPaged = 1;       // every table of the library pages its rows
  int SrcAtFirst = 0, SrcAtLast = 0;  // the first / last row of the data is loaded

  // Layout: the frame's margins as the drawing context reports them, the font's line.
  int FrameLeft = 0, FrameTop = 0, FrameRight = 0, FrameBottom = 0;
  int LineH = 0;

  // Measured cell sizes, per display column and display row.
  struct CellSize {
    int measured = 0;
    int w = 0, h = 0;
  };
  std::vector<std::vector<CellSize>> CellMetrics;

  std::u16string PrevCellTxt;  // the current cell's display text before the last commit
  std::u16string CellTxtBuf;   // GetCellTxt's plain answers
  std::u16string LastSetRow, LastSetCol, LastSetOld;  // the last cell SetCellTxt wrote
  std::u16string ColNameBuf;   // GetColTitle's answer
  std::u16string DateBuf;      // formatted dates
  std::u16string NumBuf;       // formatted numbers
  std::u16string KeyBuf;       // GetRowKey's answer for a numbered row
  static constexpr int kSearchMax = 100;
  zchar SearchTxt[kSearchMax + 1] = {};  // the incremental search of a read-only table

private:
  struct PaintState;
  // ---- Layout and painting (ObjTblPaint.cpp) ---------------------------------------------
  int FrameKind(int* width);
  struct MeasureRun;
  void MeasureAll(int* width, int* height, int remeasure, DevCon* dc);
  void MeasureCol(MeasureRun& run, int c, int shown, int* colW);
  void StoreCellSize(MeasureRun& run, int c, int r, int w, int h, int* colW);
  std::u16string GetMeasureTxt(int c, int r, int edited);
  void PrepareColors(PaintState& ps, DevCon* dc);
  void UseFont(PaintState& ps, DevCon* dc, int header, int bold);
  void PaintHeadCell(PaintState& ps, int c, int r, int cw, int rh, int x, int y);
  void PaintHeadCellFocus(PaintState& ps, int c, int r, int cw, int rh, int x, int y);
  void PaintCurCell(PaintState& ps, int c, int r, int cw, int rh, int x, int y);
  void PaintCell(PaintState& ps, int c, int r, int cw, int rh, int x, int y, int greyed,
                 int alternate);
  void DrawCellTxt(PaintState& ps, int c, int r, int x, int y, int w, int h);
  int IsSubCell(int c, int r);
  int ColHidden(int col, bool byIndex);  // its "visible" starts with N or n (or 0 by id)
  // The paint geometry and the bar sizes the host gives.
  void PaintGeometry(int* x0, int* y0, int* w, int* h, int* vbar, int* hbar, int* hOff, int* vOff);
  // ---- Sorting (ObjTblSort.cpp) ----------------------------------------------------------
  struct SortKey;
  int SortRowsBy(const std::vector<SortKey>& keys);

  std::vector<int> colChild_;  // column -> position of its "col" child, from ApplyAtts
  // rowTops_[i]: the heights of display rows 0 to i - 1, over the lines of Lines; rebuilt
  // after a height changed, so that row sums cost nothing per key or paint.
  std::vector<long long> rowTops_;
  bool rowTopsOk_ = false;
  void RowTops();
  int rowAttMax_ = 0;          // most cells any row element has held since Rows was emptied
};
