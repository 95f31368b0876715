// ZBook: the book element: an index tree on the left, a splitter, and a page part on the
// right that shows the pages chosen in the index.
#pragma once

#include <string>

#include "zfrn/pages/holder/BasePag.h"

class PagP2;
class PagZ;
class Separad;
class VirtGrp;

// The book answers the page-holder interface for its page part. It shows both parts side
// by side (the index as wide as the split), or, in single-part mode, one of them at full
// width; an empty page part hides itself. "Active" is the part that takes the book's input:
// Tab and Escape move between them, and it follows the focus and the pages opened.
class ZBook : public BasePag {
public:
  // The element name "vSplit"; split 275, no drag, one column, the index active. Loading
  // from a page replaces the name by the page's tag.
  ZBook(EvntLst* lst, Vnt2* wnd, Base* parent);
  ~ZBook() override;

  using BasePag::GetPag;

  // ---- Element interface (slot order) ----
  int GetElmType() override { return kKindBook; }                             // 2
  int GetCols() override { return Cols; }                                      // 5
  // Opens "rpage" in the page part (made when missing) and gives the book the focus.
  void ExecStart() override;                                                   // 6
  int GetLineCols() override { return Cols; }                                  // 8
  int SetCaretState(int code) override;                                        // 10
  void ResumeFocus(int design) override;                                       // 11
  void SuspendFocus(int design) override;                                      // 12
  Base* GetElmAt(int x, int y) override;                                       // 14
  void Layout(DevCon* dc) override;                                            // 15
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll,
                   int wrap, DevCon* dc) override;                             // 16
  int GetFocus() override;                                                     // 18
  int SetFocus(int state, int key, int flag) override;                         // 19
  int CanFocus(int flag) override;                                             // 20
  void RecvNotify(Base* sender) override;                                      // 21
  Base* GetFocusElm(int deep) override;                                        // 23
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  int HandleMouseLDown(VnEvntM* m) override;                                   // 25
  int HandleMouseDblClk(VnEvntM* m) override;                                  // 27
  int HandleMouseRDown(VnEvntM* m) override;                                   // 28
  int HandleMouseWheel(VnEvntM* m) override;                                   // 31
  void CloseDropDown(int accept) override;                                     // 37
  // Null while the index is active and flag is 1; else the page part's page.
  Base* GetActivePag(int flag) override;                                       // 38
  int OpenHome() override;                                                     // 39
  // The parts from the page's "tree", "vLine"/"vLineSplit" and "Page"/"page" children.
  void LoadXml(Elm* src, int valFlag) override;                                // 40
  int ExecCmd(int code, int arg, const zchar* text) override;                  // 41
  int SetImgData(const zchar* name, int size, const void* bytes) override;     // 43
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
  int GetCaretLnCol(int* col, int* line) override;                             // 64
  void ToggleSplit() override;                                                 // 66
  int ExecFind() override;                                                     // 79
  // The editor page over the page part's page while it is in design mode.
  void OpenEditor(Base** page, Base** elm, Base** overlay) override;           // 80
  int WriteValRec(ValRecArgs* args) override;                                  // 81
  int ReadValRec(ValRecArgs* args) override;                                   // 82
  int ExecDefault(int flag) override;                                          // 86
  void SetId(const zchar*) override {}                                         // 93
  int GetBrdr() override { return 0; }                                         // 94
  int GetRows() override { return 1; }                                         // 95
  void SetRows(int) override {}                                                // 96
  void SetCols(int cols) override { Cols = cols; }                             // 97
  int GetTxtHeight(DevCon*) override { return 0; }                             // 98
  int MeasureTxt(DevCon*) override { return 0; }                               // 99
  int GetCellW() override { return 10; }                                       // 100
  int GetCellH() override { return 10; }                                       // 101
  int IsFocusChild(Base* child, int a, int b) override;                        // 102
  void SetFocusChild(Base* child, int on, Base* via) override;                 // 103
  void KillFocusChild(Base* child, int all, Base* via) override;               // 104
  void NotifyAll(Base* sender, int a, int b) override;                         // 105
  void ClrBarHilite() override;                                                // 106
  // A page chosen in the index opens in the page part, in the background.
  int OpenPag(const zchar* pag, const zchar* param, Elm* doc, int show) override;  // 107
  int ExecOnExit() override;                                                   // 108
  void SyncBookPart(int showIdx) override;                                     // 109
  void GetDefFnt(const zchar** face, int* size, int* bold, int* italic,
                 int* underline) override;                                     // 110
  int IsPwdInput() override;                                                   // 111
  void SetFntItem(int, int, const zchar*) override {}                          // 112
  void SetCaret(int x, int y, int w, int h) override { BaseP::SetCaret(x, y, w, h); }  // 113
  int ScrollIntoView(int* x, int* y, int w, int h) override {
    return BaseP::ScrollIntoView(x, y, w, h);
  }                                                                            // 114
  int MeasureCols(int, int, int* before, int* after, int) override;            // 115
  int MeasureRows(int, int, int*, int*, int*, int*, int) override { return 0; }  // 116
  void AddCellExtent(int, int, int, int, int, int) override {}                 // 117
  int PaintBkgnd(int, int, int, int, int, DevCon*, int, int, int, int) override { return 0; }  // 118
  int NvoEvntCVal(int, int, int, Base*) override { return 0; }                 // 119
  int NvoEvntCStr(int, const zchar*, const zchar*, Base*) override { return 0; }  // 120

  // ---- Page holder (slot order) ----
  // The page part's page while the page part is active, else null.
  PagZ* GetPag() override;                                                     // 121
  void SetBtnOff(int) override {}                                              // 122
  const zchar* GetPagXml(int a, int level) override;                           // 123
  const zchar* GetPagName(int, int) override { return u""; }                   // 124
  // Reloads the book's page into the page part; the page part's focus state.
  int ReloadPag(int a, int level, int c) override;                             // 125
  int SavePagAs(const zchar* name, int mode, int noOverwrite, int* exists) override;  // 126
  int SavePag(int kind, int noOverwrite, int* exists) override;                // 127
  int NewPag() override;                                                       // 128
  // Empties the page part and opens "rpage" again with the index taking the focus.
  int OpenHome(int a, int b, int c) override;                                  // 129
  // Opens the page over the page part's page; out gets that page.
  void OpenIdxPag(const zchar* name, int flag, Base** out) override;           // 130
  int OpenPag(const zchar* name, const zchar* second, int a3, int useSecond, int repaint,
              Base** out, int level, const zchar* host, const zchar* port, const zchar* user,
              const zchar* password, const zchar* role, const zchar* language,
              int keepPrm) override;                                           // 131
  void SetDsgnMode(int on, int kind, int keepTxt) override;                    // 132
  void InsNewElm(const zchar* name, int a, int b) override;                    // 133
  GrpR* GetRepGrp(int level) override;                                         // 134
  int UndoEdt(int a, int b, int c) override;                                   // 135
  int RedoEdt(int a, int b, int c) override;                                   // 136
  int CopyEdt(int a, int b, int c) override;                                   // 137
  int PasteEdt(int a, int b, int c) override;                                  // 138
  int CutEdt(int a, int b, int c) override;                                    // 139
  int DelEdt(int a, int b, int c) override;                                    // 140
  int FindEdt(int a, int b, int c) override;                                   // 141
  int SetSelFnt(int unused, int a, int b) override;                            // 142
  int* GetScrObj(int* count, int a, int b) override;                           // 143
  int SetPagCaretPos(int pos) override;                                        // 144
  int SetPagData(const zchar* name, const zchar* text, const zchar* path, const int* bps,
                 int count, int activate, int design, int flag) override;      // 145
  const zchar* GetTit() override;                                              // 146
  void SetTit(const zchar* text) override;                                     // 147
  const zchar* GetPagAtt(const zchar* name, int a, int b) override;            // 148
  void SetPagAtt(const zchar* name, const zchar* value, int a) override;       // 149
  int GetObjProp(const zchar* prop, const zchar* part, zchar* buf, int size, EXml* result,
                 int* flag) override;                                          // 150
  int SetObjProp(const zchar* prop, const zchar* part, const zchar* value,
                 EXml* result) override;                                       // 151
  int GetGrpProp(const zchar* prop, const zchar* part, zchar* buf, int size) override;  // 152
  int SetGrpProp(const zchar* prop, const zchar* part, const zchar* value) override;    // 153
  int LoadXmlVals(EXml* record) override;                                      // 154
  int GetVar(int a, EXml* result, EXml* path) override;                        // 155
  int RunDebug(int mode, ScrDebug* dbg, int level) override;                   // 156
  // The page root's start page: the frame page is no page, so nothing ran the book's
  // start-up; it runs here (rpage), or the start page named opens when there is no rpage.
  void LoadPagByName(const zchar* name) override;                              // 157
  // The splitter's drag: the split follows the pointer within [0, W - 100].
  void BeginSplitDrag(int x) override;                                         // 158
  void DragSplit(int x) override;                                              // 159
  void EndSplitDrag() override;                                                // 160

  // ---- Book ----
  // The page shown in the page part; null without a page part.
  PagZ* PartPag() const;
  // 1 when the page part's page has content (see PagZ::IsEmptyPag).
  int PartHasContent() const;
  // The index (0) or the page part (1) becomes the active part.
  void SetPagActive(int on) { PagActive = on ? 1 : 0; }

  Base* Idx = nullptr;      // not owned (a child): the index tree
  Separad* Split = nullptr; // not owned (a child): the splitter
  PagP2* Part = nullptr;    // not owned (a child): the page part
  int SplitPos = 275;       // the index width in the split view
  int DragX = -1;           // the drag's start x and the split it started from
  int DragW = -1;
  int Cols = 1;
  int Single = 0;           // one part at full width
  int PagActive = 0;        // the page part takes the input (else the index)
  int FocusSt = 0;          // last focus seen by SyncBookPart: 0 none or index, 1 page, 2 both
  int AutoAct = 0;          // reloading activates the page part exactly when it has content
  std::u16string PagName;   // the book's main page ("rpage")
  std::u16string SecName;   // the name save-as keeps with mode 0

private:
  // The index becomes the active part, with the input when it had none.
  void ActivateIdx();
  // The first three children, in order (the parts as they stand in the book).
  Base* Part3(size_t i) const;
  // Which parts a layout shows: 0 the page part alone, 1 the index alone, 2 both.
  int ShowCase() const;
  // Loads a name into the page part's page with the book's usual arguments.
  int LoadPart(const zchar* name, int startFlag);
  // Queues the page part's exit script; 1 when it has one.
  int QueueOnExit();
  // Clicks go to each of the first three parts under the point until one takes them.
  int PressAt(VnEvntM* m, int (Base::*fn)(VnEvntM*));
  // The active page's container command (nothing while the index is active). 1.
  int EdtCmd(int (VirtGrp::*cmd)());
};

// The book as the element factory makes it.
ZBook* NvoZBook(EvntLst* lst, Vnt2* wnd, Base* parent);
