// Ref2: the reference tree: the server's tree of references of the page shown in the window
// that opened the reference window, walked, edited in edit mode and saved back with Ctrl+S.
#pragma once

#include <cstdint>

#include "zfrn/elements/BaseScr.h"
#include "zfrn/elements/tree/RefTre.h"
#include "zfrn/elements/tree/TreeImgs.h"

class EvntLst;
struct TreePagReq;

// Index
//   1. Element slots (slot order)
//   2. Tree operations
//   3. State
//
// Made only by the reference window's root group. The element's one child is the root node,
// never shown. Kind 8 is shared with the menu tree: callers tell the two apart by class.
// Edit mode can be switched only when the window allowed editing at construction; the server
// still decides whether a save is taken. Coordinates are window pixels.
class Ref2 : public BaseScr {
public:
  static constexpr int kBaseZoom = 13;

  // Fetches the tree: a session from the window (released again on every path), the request
  // "SrvReference" for the page of the window that opened this one, the nodes from the
  // reply's first child; without a session or a reply the tree is empty and its root current.
  Ref2(int edit, EvntLst* lst, Vnt2* wnd, Base* parent);
  ~Ref2() override;

  // ==== 1. Element slots ====================================================================
  int GetElmType() override { return kKindTree; }                              // 2
  int GetCols() override { return 1; }                                         // 5
  void ExecStart() override {}                                                 // 6
  void Reload() override {}                                                    // 7
  int GetLineCols() override { return 1; }                                     // 8
  // As the base, with the caret rectangle of the current node inside the client area.
  int SetCaretState(int code) override;                                        // 10
  void ResumeFocus(int design) override;                                       // 11
  void SuspendFocus(int design) override;                                      // 12
  int IsDsgnElm() override { return 1; }                                       // 13
  void Layout(DevCon* dc) override;                                            // 15
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll, int wrap,
                   DevCon* dc) override;                                       // 16
  int GetFocus() override { return FocusSt; }                                  // 18
  int SetFocus(int state, int key, int flag) override;                         // 19
  int CanFocus(int) override { return 1; }                                     // 20
  void RecvNotify(Base*) override {}                                           // 21
  int ExecById(const zchar*, const zchar*, const zchar*, int, const zchar*) override { return 1; }  // 22
  Base* GetFocusElm(int deep) override;                                        // 23
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  int HandleMouseLDown(VnEvntM* m) override;                                   // 25
  int HandleMouseLUp(VnEvntM* m) override;                                     // 26
  int HandleMouseDblClk(VnEvntM* m) override;                                  // 27
  int HandleMouseRDown(VnEvntM*) override { return 0; }                        // 28
  int HandleMouseRUp(VnEvntM*) override { return 0; }                          // 29
  int HandleMouseMove(VnEvntM* m) override;                                    // 30
  int HandleMouseWheel(VnEvntM* m) override;                                   // 31
  void ShowCaret(int) override {}                                              // 32
  void SetValXml(EXml*) override {}                                            // 35
  void SetVal(const zchar*) override {}                                        // 36
  void CloseDropDown(int) override {}                                          // 37
  Base* GetActivePag(int) override { return nullptr; }                         // 38
  int OpenHome() override { return 0; }                                        // 39
  // Ignores the source: the tag, the look ("brdr" 2.1, "bclr" #FFFFFF, "close" N) and zoom 13.
  void LoadXml(Elm* src, int valFlag) override;                                // 40
  int ExecCmd(int code, int arg, const zchar* text) override;                  // 41
  const zchar* GetToolTip(int* x, int* y) override;                            // 42
  // Hands the file to the nodes and answers 0, so that other elements still see it.
  int SetImgData(const zchar* name, int size, const void* bytes) override;     // 43
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
  const zchar* GetEdtPagName() override { return nullptr; }                    // 45
  void SetAttsFrom(Elm* src, int mode) override;                               // 46
  void ApplyAtts() override { SetFocus(1, 0, 0); }                             // 47
  void WriteTxt(TxtBuf*, int) override {}                                      // 48
  void WriteHtmlCell(TxtBuf*) override {}                                      // 49
  void WriteTxtIdx(TxtBuf*) override {}                                        // 50
  int GetCaretPos(int) override { return 0; }                                  // 57
  int SetCaretPos(int) override { return 1; }                                  // 58
  int SetCaretAt(int, int, int, int) override { return 1; }                    // 61
  void ToggleSplit() override {}                                               // 66
  void SetScrProp(const zchar*, const zchar*, const zchar*, EXml*) override {}  // 69
  int ExecCopy() override;                                                     // 75
  int ExecFind() override { return 1; }                                       // 79
  void OpenEditor(Base**, Base**, Base**) override {}                          // 80
  void CopyValFrom(Base*) override {}                                          // 88
  void AddFormVal(EXml*, int, int) override {}                                 // 89
  void XchgValXml(EXml*, int) override {}                                      // 90
  int WriteHtml(HtmlArgs*) override { return 1; }                              // 91

  void SetId(const zchar*) override {}                                         // 93
  int GetBrdr() override { return 0; }                                         // 94
  int GetRows() override { return 0; }                                         // 95
  void SetRows(int) override {}                                                // 96
  void SetCols(int cols) override { Cols = cols; }                             // 97
  int GetTxtHeight(DevCon*) override { return 0; }                             // 98
  int MeasureTxt(DevCon*) override { return 0; }                               // 99
  int GetCellW() override { return 6; }                                        // 100
  int GetCellH() override { return RowH; }                                     // 101
  int IsFocusChild(Base*, int, int) override { return 0; }                     // 102
  void SetFocusChild(Base*, int, Base*) override {}                            // 103
  void KillFocusChild(Base*, int, Base*) override {}                           // 104
  void NotifyAll(Base* sender, int a, int b) override;                         // 105
  void ClrBarHilite() override;                                                // 106
  int OpenPag(const zchar* pag, const zchar* param, Elm* doc, int show) override;  // 107
  int ExecOnExit() override { return 0; }                                      // 108
  void SyncBookPart(int showIdx) override;                                     // 109
  void GetDefFnt(const zchar** face, int* size, int* bold, int* italic,
                 int* underline) override;                                     // 110
  int IsPwdInput() override { return 0; }                                      // 111
  void SetFntItem(int, int, const zchar*) override {}                          // 112
  int MeasureCols(int, int, int* before, int* after, int) override;            // 115
  int MeasureRows(int, int, int* above, int* baseline, int* below, int* spacing,
                  int) override;                                               // 116
  void AddCellExtent(int, int, int, int, int, int) override {}                 // 117
  int PaintBkgnd(int, int, int, int, int, DevCon*, int, int, int, int) override { return 0; }  // 118
  int NvoEvntCVal(int, int, int, Base*) override { return 0; }                 // 119
  int NvoEvntCStr(int, const zchar*, const zchar*, Base*) override { return 0; }  // 120
  int GetColsWidth(int, int count) override { return count * 6; }              // 121
  int GetRowsHeight(int, int count, int*) override { return count * RowH; }    // 122

  // ==== 2. Tree operations ==================================================================
  RefTre* Root() const;
  HIMG LoadIco(const zchar* name);
  void WalkNext(TreePagReq* req);
  void WalkPrev(TreePagReq* req);
  int IsActive();
  // Sends the whole tree back ("pag" "index", "save" the nodes); the message bar says "Save"
  // only when the exchange ran. 1 when it ran.
  int Save();
  // Zoom level and the four metrics that follow from it.
  void SetZoom(int level);
  // The right edge of the client area (window x).
  int ClientRight();
  // The current node's caret rectangle inside the client area (all 0 when none is left).
  void CaretRect(int* x, int* y, int* w, int* h);
  // Keeps the current node's caret rectangle and shows the caret there in label edit, else
  // hides it; nothing when neither changed.
  void UpdCaret();
  void LayoutKind(int page);
  void OpenReq(const TreePagReq& req, int show);
  // Sends the named request "SrvReference" through a session of the window and releases the
  // session; 1 when the exchange ran.
  int Exchange(EXml* request, EXml* reply);
  void GetFonts(DevCon* dc, int underline, HFONT* small, HFONT* large);

  // ==== 3. State ============================================================================
  int Cols = 1;
  int FocusSt = 0;
  int EdtOn = 0;            // edit mode
  int EdtAllowed = 0;       // the window allowed editing: only then code 123 switches it
  RefTre* CurNode = nullptr;  // not owned
  TreeImgs Pics;
  HIMG IcoFolderO = nullptr;  // not owned
  HIMG IcoFolderC = nullptr;
  HIMG IcoBranch = nullptr;
  int ZoomLvl = kBaseZoom;
  int Indent = 19;
  int RowH = 16;
  int TopIcoW = 28;
  int TopRowH = 28;
  int LastWheel = 0;
};
