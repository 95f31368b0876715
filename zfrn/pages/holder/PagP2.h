// PagP2: the embedded page holder: an element that owns one page, fills itself with it and
// answers for it through the page-holder interface.
#pragma once

#include "zfrn/pages/holder/BasePag.h"

class PagZ;
class VirtGrp;

// Made by the element factory for "Page" and "page", by the page root, dialogs and books.
// The held page is also the holder's only child, so that the tree walks reach it; the
// holder deletes it first when it goes.
class PagP2 : public BasePag {
public:
  // rightPag is the held page's construction value: 1 for a book's page part, else 0.
  PagP2(int rightPag, EvntLst* lst, Vnt2* wnd, Base* parent);
  ~PagP2() override;

  using BasePag::GetPag;

  // ---- Element interface (slot order) ----
  int GetElmType() override { return kKindPagHolder; }                        // 2
  int GetCols() override { return 1; }                                         // 5
  int GetLineCols() override { return 1; }                                     // 8
  int GetCaretState() override;                                                // 9
  int SetCaretState(int code) override;                                        // 10
  // Forwarded in design when asked or while the page holds the design caret.
  void ResumeFocus(int design) override;                                       // 11
  void SuspendFocus(int design) override;                                      // 12
  int IsDsgnElm() override { return 1; }                                       // 13
  // The page's answer for a point inside it (the page itself when it has none); else null.
  Base* GetElmAt(int x, int y) override;                                       // 14
  // The page fills the holder's box.
  void Layout(DevCon* dc) override;                                            // 15
  // Placed in the parent's grid by its own "dim", as a group is.
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll,
                   int wrap, DevCon* dc) override;                             // 16
  int GetFocus() override;                                                     // 18
  int SetFocus(int state, int key, int flag) override;                         // 19
  int CanFocus(int flag) override;                                             // 20
  void RecvNotify(Base* sender) override;                                      // 21
  int ExecById(const zchar*, const zchar*, const zchar*, int, const zchar*) override {
    return 1;
  }                                                                            // 22
  Base* GetFocusElm(int deep) override;                                        // 23
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  // Presses and double clicks reach the page only inside it; releases never do.
  int HandleMouseLDown(VnEvntM* m) override;                                   // 25
  int HandleMouseLUp(VnEvntM*) override { return 0; }                          // 26
  int HandleMouseDblClk(VnEvntM* m) override;                                  // 27
  int HandleMouseRDown(VnEvntM* m) override;                                   // 28
  int HandleMouseRUp(VnEvntM*) override { return 0; }                          // 29
  int HandleMouseMove(VnEvntM* m) override;                                    // 30
  // The page scrolls first, then its child groups.
  int HandleMouseWheel(VnEvntM* m) override;                                   // 31
  const zchar* GetId() override { return u""; }                                // 33
  const zchar* GetVal(int, int, int) override { return u""; }                  // 34
  void CloseDropDown(int accept) override;                                     // 37
  // The held page's active page, always asked with flag 1.
  Base* GetActivePag(int flag) override;                                       // 38
  int OpenHome() override { return 0; }                                       // 39
  // Only the holder's own text and attributes; the held page stays as it is.
  void LoadXml(Elm* src, int valFlag) override;                                // 40
  int ExecCmd(int code, int arg, const zchar* text) override;                  // 41
  const zchar* GetToolTip(int*, int*) override { return nullptr; }             // 42
  int SetImgData(const zchar* name, int size, const void* bytes) override;     // 43
  // The page paints with its own caret state as the design flag.
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
  const zchar* GetEdtPagName() override;                                       // 45
  int SetCaretPos(int) override { return 1; }                                  // 58
  int SetCaretAt(int, int, int, int) override { return 1; }                    // 61
  int GetCaretLnCol(int* col, int* line) override;                             // 64
  void ToggleSplit() override;                                                 // 66
  int ApplyEvnt(int, Evento*) override { return 1; }                           // 71
  void OpenEditor(Base** page, Base** elm, Base** overlay) override;           // 80
  int WriteValRec(ValRecArgs* args) override;                                  // 81
  int ReadValRec(ValRecArgs* args) override;                                   // 82
  int ExecDefault(int flag) override;                                          // 86
  int WriteHtml(HtmlArgs*) override { return 1; }                              // 91
  void SetId(const zchar*) override {}                                         // 93
  int GetBrdr() override { return 0; }                                         // 94
  int GetRows() override { return 1; }                                         // 95
  void SetRows(int) override {}                                                // 96
  void SetCols(int) override {}                                                // 97
  int GetTxtHeight(DevCon*) override { return 0; }                             // 98
  int MeasureTxt(DevCon*) override { return 0; }                               // 99
  int GetCellW() override { return 10; }                                       // 100
  int GetCellH() override { return 10; }                                       // 101
  // The focus parts go up with the holder in place of the page.
  int IsFocusChild(Base* child, int a, int b) override;                        // 102
  void SetFocusChild(Base* child, int on, Base* via) override;                 // 103
  void KillFocusChild(Base* child, int all, Base* via) override;               // 104
  void NotifyAll(Base* sender, int a, int b) override;                         // 105
  void ClrBarHilite() override;                                                // 106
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
  int MeasureCols(int, int, int*, int*, int) override { return 0; }            // 115
  int MeasureRows(int, int, int*, int*, int*, int*, int) override { return 0; }  // 116
  void AddCellExtent(int, int, int, int, int, int) override {}                 // 117
  int PaintBkgnd(int, int, int, int, int, DevCon*, int, int, int, int) override { return 0; }  // 118
  int NvoEvntCVal(int, int, int, Base*) override { return 0; }                 // 119
  int NvoEvntCStr(int, const zchar*, const zchar*, Base*) override { return 0; }  // 120

  // ---- Page holder (slot order) ----
  PagZ* GetPag() override { return pag_; }                                     // 121
  void SetBtnOff(int) override {}                                              // 122
  const zchar* GetPagXml(int a, int level) override;                           // 123
  const zchar* GetPagName(int what, int level) override;                       // 124
  int ReloadPag(int a, int level, int c) override;                             // 125
  int SavePagAs(const zchar* name, int level, int noOverwrite, int* exists) override;  // 126
  int SavePag(int level, int noOverwrite, int* exists) override;               // 127
  int NewPag() override;                                                       // 128
  int OpenHome(int a, int b, int c) override;                                  // 129
  void OpenIdxPag(const zchar*, int, Base**) override {}                       // 130
  int OpenPag(const zchar* name, const zchar* second, int a3, int useSecond, int repaint,
              Base** out, int level, const zchar* host, const zchar* port, const zchar* user,
              const zchar* password, const zchar* role, const zchar* language,
              int keepPrm) override;                                           // 131
  void SetDsgnMode(int on, int level, int keepTxt) override;                   // 132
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
  int* GetScrObj(int* count, int level, int b) override;                       // 143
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
  void LoadPagByName(const zchar* name) override;                              // 157
  void BeginSplitDrag(int) override {}                                         // 158
  void DragSplit(int) override {}                                              // 159
  void EndSplitDrag() override {}                                              // 160

private:
  // The active embedded page (GetActivePag 1) when there is one, else the held page.
  PagZ* ActivePag();
  // The page the script-property services act on: the active page when it is not the held
  // page and holds the design caret, else the held page.
  PagZ* PropPag();
  // A container command on the active page. 1.
  int EdtCmd(int (VirtGrp::*cmd)());

  PagZ* pag_ = nullptr;  // owned (as the only child): the held page
};

// The holder as the factory, the page root, dialogs and books make it.
PagP2* NvoPagP2(int rightPag, EvntLst* lst, Vnt2* wnd, Base* parent);
