// TreeV2: the menu tree of the tag "tree": the navigation tree through which users reach the
// pages, with its role filter, search boxes, keys, mouse, tree editor and pictures.
#pragma once

#include <cstdint>
#include <string>

#include "zfrn/elements/BaseScr.h"
#include "zfrn/elements/tree/TreeImgs.h"
#include "zfrn/elements/tree/arbol2.h"

class EvntLst;
class Grupo;

// Index
//   1. Element slots (slot order)
//   2. Tree operations: pictures, walks, editor operations
//   3. State
//
// The element's one child is the root node, never shown; its children are the top-level
// nodes. Kind 8 is shared with the reference tree: callers tell the two apart by class.
// "Active" means the focus state is 1 and the parent reports the tree as the part that holds
// the window's input. Coordinates are window pixels.
class TreeV2 : public BaseScr {
public:
  // The base with the list, window and parent; tag "tree"; no current node, no pictures;
  // both scroll bars. The maker then loads it with slot 40.
  TreeV2(EvntLst* lst, Vnt2* wnd, Base* parent);
  // The pictures and the scroll bars, then the node tree.
  ~TreeV2() override;

  // ==== 1. Element slots ====================================================================
  int GetElmType() override { return kKindTree; }                              // 2
  int GetCols() override;                                                      // 5
  int SetCaretState(int code) override;                                        // 10
  void ResumeFocus(int design) override;                                       // 11
  void SuspendFocus(int design) override;                                      // 12
  void Layout(DevCon* dc) override;                                            // 15
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll, int wrap,
                   DevCon* dc) override;                                       // 16
  int GetFocus() override { return FocusSt; }                                  // 18
  int SetFocus(int state, int key, int flag) override;                         // 19
  int CanFocus(int) override { return 1; }                                     // 20
  Base* GetFocusElm(int deep) override;                                        // 23
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  int HandleMouseLDown(VnEvntM* m) override;                                   // 25
  int HandleMouseDblClk(VnEvntM* m) override;                                  // 27
  int HandleMouseWheel(VnEvntM* m) override;                                   // 31
  // Builds the tree from the page XML; a failure keeps what was built.
  void LoadXml(Elm* src, int valFlag) override;                                // 40
  // 35 and 36 walk and open; 38 runs the tree editor operation: the number and text come
  // from the window's command record (Vnt2::GetCmdIo) and the answer goes back there.
  int ExecCmd(int code, int arg, const zchar* text) override;                  // 41
  const zchar* GetToolTip(int* x, int* y) override;                            // 42
  // Hands the file to the nodes and answers 0, so that other elements still see it.
  int SetImgData(const zchar* name, int size, const void* bytes) override;     // 43
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
  void SetAttsFrom(Elm* src, int mode) override;                               // 46
  void GetCaretRect(int* x, int* y, int* w, int* h) override;                  // 56
  int ExecCopy() override;                                                     // 75
  int ExecFind() override;                                                     // 79

  void SetId(const zchar* id) override;                                        // 93
  int GetBrdr() override;                                                      // 94
  int GetRows() override;                                                      // 95
  void SetRows(int rows) override;                                             // 96
  void SetCols(int cols) override;                                             // 97
  int GetTxtHeight(DevCon*) override { return RowH; }                          // 98
  int MeasureTxt(DevCon* dc) override;                                         // 99
  int GetCellW() override { return 6; }                                        // 100
  int GetCellH() override { return RowH; }                                     // 101
  int IsFocusChild(Base*, int, int) override { return 0; }                     // 102
  void SetFocusChild(Base*, int, Base*) override {}                            // 103
  void KillFocusChild(Base*, int, Base*) override {}                           // 104
  void NotifyAll(Base* sender, int a, int b) override;                         // 105
  void ClrBarHilite() override;                                                // 106
  // Passed to the parent, unless the page is "_z_search".
  int OpenPag(const zchar* pag, const zchar* param, Elm* doc, int show) override;  // 107
  int ExecOnExit() override { return 0; }                                      // 108
  void SyncBookPart(int showIdx) override;                                     // 109
  void GetDefFnt(const zchar** face, int* size, int* bold, int* italic,
                 int* underline) override;                                     // 110
  int IsPwdInput() override { return 0; }                                      // 111
  void SetFntItem(int, int, const zchar*) override {}                          // 112
  int MeasureCols(int first, int count, int* before, int* after, int avail) override;  // 115
  int MeasureRows(int first, int count, int* above, int* baseline, int* below, int* spacing,
                  int avail) override;                                         // 116
  void AddCellExtent(int, int, int, int, int, int) override {}                 // 117
  int PaintBkgnd(int, int, int, int, int, DevCon*, int, int, int, int) override { return 0; }  // 118
  int NvoEvntCVal(int code, int newValue, int oldValue, Base* elm) override;   // 119
  int NvoEvntCStr(int code, const zchar* newText, const zchar* oldText, Base* elm) override;  // 120
  int GetColsWidth(int, int count) override { return count * 6; }              // 121
  int GetRowsHeight(int, int count, int*) override { return count * RowH; }    // 122

  // ==== 2. Tree operations ==================================================================
  // The root node; null before the first load.
  arbol2* Root() const;
  // A picture by name (see TreeImgs::LoadIco), kept for the element's life.
  HIMG LoadIco(const zchar* name);
  // The editor of a search box, made at the box's first layout: a text-entry group (an edit
  // root) in black on white, in the font of "fnt2", else "fnt", else "Arial,16", empty and
  // not editing. The node owns it.
  virtual Grupo* NvoSearchEdt();
  // Tree editor operation op on the current node: reading operations leave the value in
  // *p (null when absent), setting ones take *p; 3, 4 and 20 answer in *pos. 0 without a
  // current node.
  int EdtOp(int op, int* pos, const zchar** p);
  // The walks of Alt+Down and Alt+Up: they open branches on the way.
  void WalkNext(TreePagReq* req);
  void WalkPrev(TreePagReq* req);
  // 1 when the focus state is set and the parent reports the tree as holding the input.
  int IsActive();
  // 1 while the current node is a search box that is being edited.
  int IsEditing();
  // Lays out and repaints this element (0) or the nearest edit root above it (1).
  void LayoutKind(int page);
  // Selects the node a search result stands for: its branches open, the rest closed.
  void SelectHit(arbol2* result);
  // Asks the container to open the page of a request: nothing without "pag" and "doc". The
  // document goes as an element named "doc" whose text is the node's "doc".
  void OpenReq(const TreePagReq& req, int show);
  // The window x of the element's right limit and of the branch separators.
  int RightLimit();
  // Reads "dimImg" into the metrics; 1 when its third and fourth numbers allow pictures.
  int ReadMetrics();
  // The two label fonts for the context: nested and top level, plain or underlined.
  void GetFonts(DevCon* dc, int underline, HFONT* nested, HFONT* top);

  // ==== 3. State ============================================================================
  int FocusSt = 0;            // focus state 0 or 1 (slot 19)
  arbol2* CurNode = nullptr;  // not owned: the current node
  TreeImgs Pics;              // ImgMap, Imgs and ImgCap
  HIMG IcoFolderO = nullptr;  // not owned: loaded only when "dimImg" allows
  HIMG IcoFolderC = nullptr;
  HIMG IcoBranch = nullptr;
  int TopIcoW = 28;
  int TopRowH = 28;
  int Indent = 19;
  int RowH = 16;
  int LastWheel = 0;          // the last wheel value that moved the view
};

// The element factory's maker for the tag "tree", the book's index part and the editor's
// re-creation of a removed tree.
TreeV2* NvoTreeV2(EvntLst* lst, Vnt2* wnd, Base* parent);
