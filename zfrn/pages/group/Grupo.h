// Grupo: the container element of every page and window: its children, grid layout,
// painting, background picture, default font and its text-editing face.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ZHandles.h"
#include "ctl/TxtEdt.h"
#include "zfrn/pages/group/GrupoEdit.h"

class Grupo;
class color;
class Objeto;

// The text-editing face of a group, which controls and tools reach through their host
// (ObjBs::GetTxtEdt). A separate object, so that its slots do not hide the element
// operations of the same names.
class GrupoTxtEdt final : public TxtEdt {
public:
  explicit GrupoTxtEdt(Grupo* g) : g_(g) {}

  // ORDER TxtEdt
  const zchar* GetTxt() override;
  void SetTxt(const zchar* text) override;
  int GetCaretState() override;
  int EndEdt() override;
  int IsOverwrite() override;
  int GetTxtLen() override;
  int SetCaretPos(int code) override;
  int SetCaretState(int state) override;
  void Clear() override;
  int HandleKey(VnEvntK* key, int state, Base** out) override;
  int HandleMouseLDown(VnEvntM* m) override;
  int HandleMouseLUp(VnEvntM* m) override;
  int HandleMouseMove(VnEvntM* m) override;
  int HandleMouseWheel(VnEvntM* m) override;
  int HandleMouseDblClk(VnEvntM* m) override;
  int SetFocus(int state, int a, int b) override;
  void Layout() override;
  int GetSelAnchor() override;
  void GetRect(int* x, int* y, int* width, int* height) override;
  void Place(int a, int b, int x, int y, int width, int height, int v1, int v2, int v3, int v4,
             int v5, DevCon* dc) override;
  void SetCellH(int height) override;
  void SetAtt(const zchar* name, const zchar* value) override;
  int IsOnScrollBar(int x, int y) override;
  void PaintElm(int focused, int state, DevCon* dc, int clipLeft, int clipTop, int clipRight,
                int clipBottom) override;
  void PaintArea(int left, int top, int right, int bottom, color* txtClr, color* bkClr,
                 DevCon* dc, int clipLeft, int clipTop, int clipRight, int clipBottom) override;

private:
  Grupo* g_;  // not owned: the group that carries this face
};

// Holds a group's "dim" and row spacing read once for as long as it lives.
class GrpMeasureScope {
public:
  explicit GrpMeasureScope(Grupo* g);
  ~GrpMeasureScope();
  GrpMeasureScope(const GrpMeasureScope&) = delete;
  GrpMeasureScope& operator=(const GrpMeasureScope&) = delete;

private:
  Grupo* g_;  // not owned
};

// The flow placement of a group or a page holder by its own "dim": columns taken, rows of
// cell height (-1 rows grow to the content), -1 columns fill the row.
void PlaceByDim(BaseE* e, int* col, int* row, int* right, int avail, int scroll, int wrap);

// Coordinates are window pixels. cellW and cellH of -1 make one column (one row) that takes
// the whole width (height) with a cell size of 10; pages and plain groups pass 0, 0 and take
// their "dim" from the page.
class Grupo : public GrupoEdit, public GrpCells {
public:
  Grupo(EvntLst* lst, Vnt2* wnd, Base* parent, int cellW, int cellH);
  // Releases the paint colours, deletes the children, frees the picture; the edit layer
  // then deletes the list it owns.
  ~Grupo() override;

  // ---- Element interface (slot order) ----
  int GetElmType() override { return kKindGroup; }                             // 2
  int GetCols() override;                                                      // 5
  void ExecStart() override;                                                   // 6
  void Reload() override;                                                      // 7
  int IsDsgnElm() override { return 1; }                                       // 13
  Base* GetElmAt(int x, int y) override;                                       // 14
  void Layout(DevCon* dc) override;                                            // 15
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll,
                   int wrap, DevCon* dc) override;                             // 16
  int GetFocus() override;                                                     // 18
  int CanFocus(int flag) override;                                             // 20
  void RecvNotify(Base* sender) override;                                      // 21
  Base* GetFocusElm(int deep) override;                                        // 23
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  int HandleMouseLDown(VnEvntM* m) override;                                   // 25
  int HandleMouseLUp(VnEvntM* m) override;                                     // 26
  int HandleMouseDblClk(VnEvntM* m) override;                                  // 27
  int HandleMouseRDown(VnEvntM* m) override;                                   // 28
  int HandleMouseRUp(VnEvntM*) override { return 0; }                          // 29
  int HandleMouseMove(VnEvntM* m) override;                                    // 30
  int HandleMouseWheel(VnEvntM* m) override;                                   // 31
  const zchar* GetId() override;                                               // 33
  const zchar* GetVal(int, int, int) override { return u""; }                  // 34
  void SetValXml(EXml*) override {}                                            // 35
  void SetVal(const zchar*) override {}                                        // 36
  void CloseDropDown(int accept) override;                                     // 37
  Base* GetActivePag(int flag) override;                                       // 38
  int OpenHome() override;                                                     // 39
  // Builds the group from a page element: its slots and attributes, an element for each
  // child (the children of a "TXT" wrapper in its place), then the background picture.
  void LoadXml(Elm* src, int valFlag) override;                                // 40
  int ExecCmd(int code, int arg, const zchar* text) override;                  // 41
  const zchar* GetToolTip(int*, int*) override { return nullptr; }             // 42
  // The file the group's background picture waits for: stored, reloaded, repainted; else
  // the first child that takes it. 0 when the store failed.
  int SetImgData(const zchar* name, int size, const void* bytes) override;     // 43
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
  const zchar* GetEdtPagName() override;                                       // 45
  // "dim" 1,-1,0,0; with a source its slots and attributes replace everything.
  void SetAttsFrom(Elm* src, int mode) override;                               // 46
  // Loads the background picture that "img" names.
  void ApplyAtts() override;                                                   // 47
  // The children's text; with selOnly only those between the caret child and the anchor.
  void WriteTxt(TxtBuf* buf, int selOnly) override;                            // 48
  void WriteHtmlCell(TxtBuf*) override {}                                      // 49
  void WriteTxtIdx(TxtBuf* buf) override;                                      // 50
  int DelTxt(int, int, int) override { return 0; }                             // 51
  int IsEmpty() override;                                                      // 54
  int GetLen() override { return 1; }                                          // 55
  int GetCaretPos(int raw) override;                                           // 57
  // -3 re-places the caret child's caret, -8 goes to the child at the anchor, other
  // negative codes to the last child, 0 or more to the first child that takes it; an empty
  // group takes the caret itself. 1.
  int SetCaretPos(int pos) override;                                           // 58
  int GetCaretLnCol(int* col, int* line) override;                             // 64
  void ToggleSplit() override;                                                 // 66
  int SplitAtCaret(int, int) override { return 0; }                            // 67
  int CanMerge() override { return 0; }                                        // 70
  int ExecUndo() override;                                                     // 73
  int ExecRedo() override;                                                     // 74
  int ExecCopy() override;                                                     // 75
  int ExecPaste() override;                                                    // 76
  int ExecCut() override;                                                      // 77
  int ExecDel() override;                                                      // 78
  int ExecFind() override;                                                     // 79
  void OpenEditor(Base** page, Base** elm, Base** overlay) override;           // 80
  int WriteValRec(ValRecArgs* args) override;                                  // 81
  int ReadValRec(ValRecArgs* args) override;                                   // 82
  int GetAttById(const zchar* id, const zchar* name, EXml* result, const zchar* col,
                 const zchar* row) override;                                   // 83
  int SetAttById(const zchar* id, const zchar* name, const zchar* value, EXml* result,
                 const zchar* col, const zchar* row) override;                 // 84
  int RecvLinkData(int upward, int a, int b, int c, int d, int e, const zchar* srcId,
                   EXml* item) override;                                       // 85
  int GetBtnFocus() override;                                                  // 87
  void CopyValFrom(Base*) override {}                                          // 88
  void AddFormVal(EXml* req, int a, int b) override;                           // 89
  // Record child i goes with the i-th child that is not a "TXT" wrapper.
  void XchgValXml(EXml* node, int read) override;                              // 90
  // A "table" element with the box, its border and colour, holding the children's output.
  int WriteHtml(HtmlArgs* args) override;                                      // 91
  int SortRows(const zchar* id, const zchar* cmd, const zchar* arg, EXml* params) override;  // 92
  void SetId(const zchar*) override {}                                         // 93
  int GetBrdr() override;                                                      // 94
  int GetRows() override { return 0; }                                         // 95
  void SetRows(int) override {}                                                // 96
  void SetCols(int cols) override;                                             // 97
  int GetTxtHeight(DevCon*) override { return 0; }                             // 98
  int MeasureTxt(DevCon*) override { return 0; }                               // 99
  int GetCellW() override;                                                     // 100
  int GetCellH() override;                                                     // 101
  int IsFocusChild(Base* child, int a, int b) override;                        // 102
  void SetFocusChild(Base* child, int on, Base* via) override;                 // 103
  void KillFocusChild(Base* child, int all, Base* via) override;               // 104
  void NotifyAll(Base* sender, int a, int b) override;                         // 105
  void ClrBarHilite() override;                                                // 106
  int OpenPag(const zchar* pag, const zchar* param, Elm* doc, int show) override;  // 107
  int ExecOnExit() override;                                                   // 108
  void SyncBookPart(int showIdx) override;                                     // 109
  // The font the children inherit: face, size, bold, italic, underline.
  void GetDefFnt(const zchar** face, int* size, int* bold, int* italic,
                 int* underline) override;                                     // 110
  int IsPwdInput() override;                                                   // 111
  // part 0 face, 1 size, 2 bold, 3 italic, 4 underline.
  void SetFntItem(int part, int value, const zchar* face) override;            // 112
  int MeasureCols(int first, int count, int* before, int* after, int avail) override;  // 115
  int MeasureRows(int first, int count, int* above, int* baseline, int* below, int* spacing,
                  int avail) override;                                         // 116
  void AddCellExtent(int row, int height, int above, int ascent, int below,
                     int extra) override;                                      // 117
  int PaintBkgnd(int x, int y, int w, int h, int foreground, DevCon* dc, int clipLeft,
                 int clipTop, int clipRight, int clipBottom) override;         // 118
  int GetColsWidth(int first, int count) override;                             // 121
  int GetRowsHeight(int first, int count, int* extra) override;                // 122

  // ---- Container operations (slot order) ----
  void SetTxt(const zchar* text) override;                                     // 124
  Base* FindNextByTag(const zchar* tag, int restart) override;                 // 125
  int CopyEdt() override;                                                      // 128
  int PasteEdt() override;                                                     // 129
  int CutEdt() override;                                                       // 130
  int DelEdt() override;                                                       // 131
  int FindEdt() override;                                                      // 132
  int GetPgUpDnPos(int key, int kind, int* x, int* y) override;                // 133

  // ---- Cell painting (GrpCells) ----
  void PaintCells(int col, int row, int cols, int rows, int grid, int rowEnd, int kind,
                  DevCon* dc, int clipLeft, int clipTop, int clipRight, int clipBottom) override;
  // Draws the pending fill and the recorded grid marks; with release the colours go.
  void FlushCells(int release, DevCon* dc, int clipLeft, int clipTop, int clipRight,
                  int clipBottom);
  // Starts a cell pass: new colours from "clr" and "bclr" (swapped when inverse).
  void ResetPaintCache(int inverse);
  void PaintRuler(DevCon* dc);

  // ---- Design keys ----
  // A key in design mode: the keyboard undo and redo, the children, deletion at the caret
  // and typing; the tidy step after every key. 1 when taken.
  int HandleKeyDsgn(VnEvntK* key, int design, Base** out);

  // ---- The element factory ----
  // Makes the element for a page element by its tag and appends it; null for a source
  // without a tag. The caller loads it (slot 40) and applies its attributes (slot 47).
  Base* NvoChildByTag(Elm* src);
  // The plug-in host of a control for the tag, inserted at the index (-1 appends); null,
  // with nothing inserted, when no library makes a control for it.
  Base* NvoCtl(int index, const zchar* tag, const zchar* dll);
  // Compiles a "script" element into the page's script object (the last one wins).
  void CompileScript(Elm* src);

  // ---- Group services ----
  // Clears the report-copy index of the group and of every "grp" below it.
  void ClrCopyMark();
  // Slot 87 of the first edit root from the element up; 0 when there is none.
  static int GetUpCtlState(Base* e);
  // Asks for the background picture: loads it and asks the server for a newer copy. 0 for
  // a null name.
  int LoadBkImg(const zchar* name);
  // 22 when the parent has its own non-zero "scale", else 0.
  int RulerSize();
  // The text-editing face.
  TxtEdt* GetTxtEdt() { return &txtEdt_; }

  // ---- Run-mode input and focus (GrupoInput.cpp) ----
  // Element slots, in slot order.
  void ResumeFocus(int design) override;                                       // 11
  void SuspendFocus(int design) override;                                      // 12
  int SetFocus(int state, int key, int flag) override;                         // 19
  int ExecById(const zchar* id, const zchar* row, const zchar* col, int internal,
               const zchar* val) override;                                     // 22
  int ExecDefault(int flag) override;                                          // 86
  // A run-mode key: the children first (resumable through the event's state and progress),
  // then the group's key script, focus moves and page scrolling. 1 when done.
  int HandleKeyRun(VnEvntK* key, int design, Base** out);
  // The key of the text-editing face: the group's keys, then the selection follows them.
  int HandleTxtKey(VnEvntK* key, int design, Base** out);
  // Focus moves among the children; each returns the child that took the focus, or null.
  Base* FocusFirst();
  Base* FocusLast();
  Base* FocusNext(int wrap, int takeFirst);
  Base* FocusPrev(int wrap, int takeLast);
  Base* FocusUp(int wrap, int noFirst);
  Base* FocusDown(int wrap, int noFirst);
  // Moves the focus on from an element that can no longer take it; 1.
  int CheckFocus();
  // Scrolls every focused descendant's caret rectangle into view; 1.
  int ShowFocus();
  // The wheel, outer element first: e scrolls itself, then its child groups in order.
  static void WheelScroll(Base* e, VnEvntM* m);
  // Queues a script call of the page through its window's event queue, never running it
  // here; then the page's focus is checked and the page repainted. 1; nothing is queued for
  // a page without a script.
  static int CallScr(Base* pag, const zchar* call);
  // Queues one call of that script object with its breakpoints on the page's window and
  // wakes it (nothing without a script object); then the focus check and the repaint. 1.
  static int QueueScr(Base* pag, Objeto* scr, const zchar* call, int bpCount, const int* bps);
  // Hands a copy of the key to an element: 1 when it took the key (the key is done), -1 when
  // it kept it for the next step (the marks passed on), 0 when the key goes on.
  static int OfferKey(Base* to, VnEvntK* key, int design, Base** out);
  // The focus check after a queued call: moves the focus on when the page's focused element
  // can no longer take it.
  static void CheckPagFocus(Base* pag);

  int PosByScr = 0;     // a page: a frame command put the focus; navigation waits a key
  int LastWheel = 0;    // the wheel amount of the last wheel scroll that moved

  // ---- State ----
  struct PendingFill {
    int kind = 0;  // 0 marks only, 1 the fill colour, other kinds the background colour
    int x = 0, y = 0, w = 0, h = 0;
  };
  using Point = std::pair<int, int>;

  int CenterX2 = 0;     // centring offsets after the content (CenterX/CenterY before it)
  int CenterY2 = 0;
  int FramePic = 0;     // the picture name began with "_": a frame picture
  zchar* ImgName = nullptr;  // owned: the stored picture name
  HIMG Img = nullptr;   // owned: released through the window manager
  int FixedSize = 0;    // the layout takes FixedW x FixedH as its content size
  int FixedW = 0;
  int FixedH = 0;
  int CopyIdx = 0;      // report-copy index
  PendingFill Pending;  // the cell fill being gathered during a paint
  int SelKind = -1;     // kind whose brush is selected; -1 none
  double RulerScale[2] = {0, 0};  // pixels per ruler unit, read at the first ruler paint
  std::vector<Point> Corners;     // cell corners of the design grid
  std::vector<Point> RowEnds;     // row-end marks of the design grid
  color* FillClr = nullptr;       // owned: the paint colours
  color* BkClr = nullptr;
  color* GridClr = nullptr;
  int OwnFocus = 0;     // the group itself holds the input focus
  int ArrowLock = 0;    // Left and Right never move the focus between children
  std::vector<int32_t> Breaks;  // one per source line: 1 where a breakpoint sits
  int PaintX = 0;       // content origin and size of the last paint
  int PaintY = 0;
  int PaintW = 0;
  int PaintH = 0;
  int TagCursor = -1;   // FindNextByTag's last hit

protected:
  // The two passes over the children once the insets are known: each child placed in the
  // flow (after BeforePlace), the rows, the children's own layout, the scroll bars and the
  // centring of a page's main group. fixedSize lets FixedW x FixedH stand for the content.
  void FlowPasses(DevCon* dc, int wx, int wy, bool fixedSize);
  // Before a child is placed in a layout pass; a group changes nothing.
  virtual void BeforePlace(size_t) {}

private:
  friend class GrupoTxtEdt;
  friend class GrpMeasureScope;

  // While a layout or a paint runs, "dim" and the row spacing are read once: the children
  // measure the grid for every cell they place or fill.
  int measuring_ = 0;
  int mDim_[4] = {0, 0, 0, 0};
  int mSpacing_ = 0;
  // What the last layout ran in: the whole-page layout (0 for one of its own) and the box
  // it was given (window x, y, width, height, visible width and height, both scrolls).
  unsigned laidGen_ = 0;
  int laidBox_[8] = {0, 0, 0, 0, 0, 0, 0, 0};

  // Raw width of one column (cell width beyond the table, -1 the rest of avail).
  int ColWidth(int col, int avail, int cellW, long long* used);
  // The title font of the frame: the default font with "fntBrdr" over it.
  void FrameFnt(std::u16string* face, int* size);
  // Notes the box of this layout; 1 when a resize alone left it as the layout before had
  // it, so everything the group placed inside it stands.
  bool KeepsLayout(int wx, int wy);
  int NoScrHrz();
  void ReleaseColours();
  void FillBox(const zchar* clr, int x, int y, int w, int h, DevCon* dc, int clipLeft,
               int clipTop, int clipRight, int clipBottom);

  GrupoTxtEdt txtEdt_{this};
};

template <>
struct LayerOf<Grupo> {
  static constexpr uint16_t kBit = Base::kLayerGrupo;
};
