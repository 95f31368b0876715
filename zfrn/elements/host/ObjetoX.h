// ObjetoX: the page element that hosts a control plug-in and answers it as its host (ObjBs).
#pragma once

#include <cstdint>
#include <string>

#include "ctl/BotonVrt.h"
#include "ctl/ObjBs.h"
#include "zfrn/elements/BaseScr.h"

class ATxt;
class CtlLib;
class Grupo;
class VntCmb;

// Index
//   1. Construction, the class check and the control
//   2. Element slots the host answers itself (ObjetoX.cpp, ObjetoXInput.cpp)
//   3. The host interface, in slot order (ObjetoXHost.cpp, ObjetoXFiles.cpp,
//      ObjetoXDrop.cpp)
//   4. State
//
// Every tag without an element class of its own becomes an ObjetoX: the library of the tag
// makes the control, and most element slots go to it. The element is a property container:
// its children (the text-entry group, the text-area companion, kept items) take missing
// attributes and fonts from it. The control lives exactly as long as the element and goes
// back to the library record that made it. Coordinates are window pixels; clip rectangles
// are left, top, right, bottom, inclusive. Nothing here throws.
class ObjetoX : public BaseScr, public ObjBs {
public:
  // ==== 1. Construction ======================================================================
  // The element for the tag: the "atxt" companion, then the control from the tag's library
  // record (dll counts only on the record's first load). Without a control the maker
  // deletes the element again.
  ObjetoX(const zchar* tag, const zchar* dll, EvntLst* lst, Vnt2* wnd, Base* parent);
  // The control goes to the library that made it; then the drop-down window, the
  // text-entry group and the companion.
  ~ObjetoX() override;

  // The plug-in host behind an element, or null: kind 32 is shared with the debugger's watch
  // panel, so the class decides.
  static ObjetoX* From(Base* e);
  BotonVrt* GetCtl() const { return ctl_; }
  CtlLib* GetLib() const { return lib_; }
  Grupo* GetTxtGrp() const { return txtGrp_; }
  ATxt* GetArea() const { return area_; }
  VntCmb* GetDrop() const { return drop_; }

  using Base::IsAvailable;
  using Base::IsModifiable;
  using Base::IsVisible;
  using Base::SetFocus;
  using BaseP::PaintStdBox;
  using ObjBase::GetAtt;
  using ObjBase::GetFnt;
  using ObjBase::ParseFnt;
  using BaseScr::AddScrollBars;
  using BaseScr::PaintScrollBars;
  using Elm::DelAtt;

  // ==== 2. Element slots =====================================================================
  int GetElmType() override { return kKindCtl; }                               // 2
  // The control's reading: own value, style sheet, the control's default.
  const zchar* GetAtt(const zchar* name) override;                             // 3
  int GetCols() override;                                                      // 5 first "dim" number
  void ExecStart() override;                                                   // 6
  void Reload() override;                                                      // 7
  int GetCaretState() override { return CaretState; }                          // 9 and host 8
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
  int ExecById(const zchar* id, const zchar* row, const zchar* col, int internal,
               const zchar* val) override;                                     // 22
  Base* GetFocusElm(int deep) override;                                        // 23
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  int HandleMouseLDown(VnEvntM* m) override;                                   // 25
  int HandleMouseLUp(VnEvntM* m) override;                                     // 26
  int HandleMouseDblClk(VnEvntM* m) override;                                  // 27
  int HandleMouseRDown(VnEvntM* m) override;                                   // 28
  int HandleMouseRUp(VnEvntM* m) override;                                     // 29
  int HandleMouseMove(VnEvntM* m) override;                                    // 30
  int HandleMouseWheel(VnEvntM* m) override;                                   // 31
  void ShowCaret(int scroll) override;                                         // 32
  // "id", else "var", else null.
  const zchar* GetId() override;                                               // 33
  const zchar* GetVal(int flag, int b, int c) override;                        // 34
  void SetValXml(EXml* node) override;                                         // 35
  void SetVal(const zchar* text) override;                                     // 36
  // Takes the drop-down list's choice and closes it (nothing while it is being shown).
  void CloseDropDown(int accept) override;                                     // 37
  // The page's text slots and attributes over the control's defaults; the children are
  // kept as items only when the control asks for them.
  void LoadXml(Elm* src, int valFlag) override;                                // 40
  int ExecCmd(int code, int arg, const zchar* text) override;                  // 41
  const zchar* GetToolTip(int* x, int* y) override;                            // 42
  int SetImgData(const zchar* name, int size, const void* bytes) override;     // 43
  // A hidden element ("visible" off) fills its area with the surrounding background unless
  // hidden elements are shown; otherwise the control paints.
  void Paint(int focused, int showHidden, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
  const zchar* GetEdtPagName() override;                                       // 45
  void SetAttsFrom(Elm* src, int mode) override;                               // 46
  void ApplyAtts() override;                                                   // 47
  int DelTxt(int record, int pos, int count) override;                         // 51
  int DelSel(int all) override;                                                // 52
  int CopyXml(Elm* list, int selOnly) override;                                // 53
  int IsEmpty() override;                                                      // 54
  int GetLen() override;                                                       // 55 2
  int GetCaretPos(int raw) override;                                           // 57
  int SetCaretPos(int pos) override;                                           // 58 and host 47
  int MoveCaret(int key, int kind, int shift, int ctrl, int alt) override;     // 60
  int SetCaretAt(int key, int kind, int x, int y) override;                    // 61
  int GetCaretExitPt(int key, int kind, int* x, int* y) override;              // 62
  int GetScrProp(const zchar* name, const zchar* part, zchar* buf, int size, EXml* out,
                 int* outFlag) override;                                       // 68
  void SetScrProp(const zchar* name, const zchar* part, const zchar* value,
                  EXml* elm) override;                                         // 69
  int ApplyEvnt(int undo, Evento* ev) override;                                // 71
  int ApplyAttEvnt(int redo, Evento* ev) override;                             // 72
  int ExecUndo() override;                                                     // 73
  int ExecRedo() override;                                                     // 74
  int ExecCopy() override;                                                     // 75
  int ExecPaste() override;                                                    // 76
  int ExecCut() override;                                                      // 77
  int ExecDel() override;                                                      // 78
  int WriteValRec(ValRecArgs* args) override;                                  // 81
  int ReadValRec(ValRecArgs* args) override;                                   // 82
  // With a child id (and no child attribute) the child item's attribute.
  int GetAttById(const zchar* id, const zchar* name, EXml* result, const zchar* childId,
                 const zchar* childAtt) override;                              // 83
  int SetAttById(const zchar* id, const zchar* name, const zchar* value, EXml* result,
                 const zchar* childId, const zchar* childAtt) override;        // 84
  int RecvLinkData(int upward, int a, int b, int c, int d, int e, const zchar* srcId,
                   EXml* item) override;                                       // 85
  int ExecDefault(int flag) override;                                          // 86
  int GetBtnFocus() override;                                                  // 87
  void CopyValFrom(Base* other) override;                                      // 88
  void AddFormVal(EXml* req, int a, int b) override;                           // 89
  void XchgValXml(EXml* node, int read) override;                              // 90
  int WriteHtml(HtmlArgs* args) override;                                      // 91
  int SortRows(const zchar* id, const zchar* cmd, const zchar* arg, EXml* params) override;  // 92
  void SetId(const zchar* id) override;                                        // 93
  int GetBrdr() override;                                                      // 94
  int GetRows() override;                                                      // 95
  // Only the first two "dim" numbers change; further ones stay.
  void SetRows(int rows) override;                                             // 96
  void SetCols(int cols) override;                                             // 97
  int GetTxtHeight(DevCon* dc) override;                                       // 98
  int MeasureTxt(DevCon* dc) override;                                         // 99
  int GetCellW() override { return kCell; }                                    // 100
  int GetCellH() override { return kCell; }                                    // 101
  int IsFocusChild(Base*, int, int) override { return 0; }                     // 102
  void SetFocusChild(Base*, int, Base*) override {}                            // 103
  void KillFocusChild(Base*, int, Base*) override {}                           // 104
  // 105-107 and 109 go up to the parent, as from any leaf.
  void NotifyAll(Base* sender, int a, int b) override;                         // 105
  void ClrBarHilite() override;                                                // 106
  int OpenPag(const zchar* pag, const zchar* param, Elm* doc, int show) override;  // 107
  int ExecOnExit() override { return 0; }                                      // 108
  void SyncBookPart(int showIdx) override;                                     // 109
  // The parent's font with the resolved "fnt" over it.
  void GetDefFnt(const zchar** face, int* size, int* bold, int* italic,
                 int* underline) override;                                     // 110
  // "type" is exactly "password"; asked once.
  int IsPwdInput() override;                                                   // 111
  void SetFntItem(int part, int value, const zchar* face) override;            // 112
  void SetCaret(int x, int y, int w, int h) override;                          // 113
  int ScrollIntoView(int* x, int* y, int w, int h) override;                   // 114 and host 57
  int MeasureCols(int first, int count, int* before, int* after, int avail) override;  // 115
  int MeasureRows(int first, int count, int* above, int* baseline, int* below, int* spacing,
                  int avail) override;                                         // 116
  void AddCellExtent(int, int, int, int, int, int) override {}                 // 117
  // The parent's background (also host slot 74).
  int PaintBkgnd(int x, int y, int w, int h, int foreground, DevCon* dc, int clipLeft,
                 int clipTop, int clipRight, int clipBottom) override;         // 118
  int NvoEvntCVal(int, int, int, Base*) override { return 0; }                 // 119
  int NvoEvntCStr(int, const zchar*, const zchar*, Base*) override { return 0; }  // 120
  int GetColsWidth(int first, int count) override;                             // 121
  int GetRowsHeight(int first, int count, int* extra) override;                // 122

  // ==== 3. The host interface ================================================================
  // ORDER ObjBs
  Zwnd* GetZwnd() override;                                                    // 0
  void ExecDropDown(EXml* rowset) override;                                    // 1
  int ExecEditSearch() override;                                               // 2
  int IsDropOpen() override;                                                   // 3
  int SetPrnHdr(DevCon* dc) override;                                          // 4
  int NotifyLinks(int a, int b, int c, int d, int e) override;                 // 5
  void DelItems() override;                                                    // 6
  int LoadElmnLst(const zchar* name) override;                                 // 7
  // 8 GetCaretState: element slot 9 above.
  void Redraw(int target) override;                                            // 9
  const zchar* GetStyleAtt(const zchar* name, const zchar* tag) override;      // 10
  const zchar* GetFnt(const zchar* tag, int* size, int* bold, int* underline, int* italic,
                      int* j) override;                                        // 11
  const zchar* GetAtt(const zchar* name, int inherit, int fmtKind) override;   // 12
  void SetAtt(const zchar* name, const zchar* value) override;                 // 13
  void DelAtt(const zchar* name) override;                                     // 14
  const zchar* GetParentAtt(const zchar* name) override;                       // 15
  void SetParentAtt(const zchar* name, const zchar* value) override;           // 16
  void DelParentAtt(const zchar* name) override;                               // 17
  const zchar* GetParentAttInh(const zchar* name) override;                    // 18
  int IsModifiable() override;                                                 // 19
  int IsAvailable() override;                                                  // 20
  int IsVisible() override;                                                    // 21
  const zchar* GetTag() override;                                              // 22
  int GetChildCount() override;                                                // 23
  const zchar* GetChildAtt(int index, const zchar* name) override;             // 24
  const zchar* FindChildAtt(const zchar* id, const zchar* name) override;      // 25
  void AddChild(const zchar* id) override;                                     // 26
  void SetChildAtt(const zchar* id, const zchar* name, const zchar* value) override;  // 27
  const zchar* GetChildTxt(int index) override;                                // 28
  const zchar* GetChildTag(int index) override;                                // 29
  void DelChildren() override;                                                 // 30
  void AddChildElm(const zchar* tag, const zchar* text, const zchar* name1, const zchar* value1,
                   const zchar* name2, const zchar* value2) override;          // 31
  int GetParentView(int* x, int* y, int* w, int* h, int* cellW, int* cellH) override;  // 32
  int GetPageFocus() override;                                                 // 33
  void GetElmFnt(const zchar** face, int* size, int* bold, int* italic,
                 int* underline) override;                                     // 34
  void ParseFnt(const zchar* text, const zchar** face, int* size, int* bold, int* italic,
                int* underline) override;                                      // 35
  int IsFocused() override;                                                    // 36
  int ShowFocus() override;                                                    // 37
  void SetFocus() override;                                                    // 38
  int NotifyAll() override;                                                    // 39
  void ClearTxtUndo() override;                                                // 40
  int NvoEvntCVal(int code, int newValue, int oldValue) override;              // 41
  int NvoEvntCStr(int code, const zchar* newText, const zchar* oldText) override;  // 42
  int NvoEvntElm(int a, int b, int c, int d) override;                         // 43
  int GetSelAnchor() override;                                                 // 44
  void SetSelAnchor(int index) override;                                       // 45
  int GetCaretPos() override;                                                  // 46
  // 47 SetCaretPos: element slot 58 above.
  void GetPaintDim(int* col, int* row, int* x, int* y, int* w, int* h, int* extra, int* cellX,
                   int* cellW, int* rowY, int* rowH, int* rowSpacing, int* vbarW,
                   int* hbarH) override;                                       // 48
  BotonVrt* FindNextSameTag(int restart) override;                             // 49
  TxtEdt* GetTxtEdt(int maxChars) override;                                    // 50
  // Queued for the page's window, never run here.
  void RunScr(const zchar* text) override;                                     // 51
  int MeasureRows(int first, int count, int* above, int* baseline, int* below,
                  int avail) override;                                         // 52
  int ResetScroll() override;                                                  // 53
  void GetScrollState(int* barW, int* hOff, int* hPos, int* hasH, int* hShown, int* vOff,
                      int* vPos, int* hasV, int* vShown) override;             // 54
  int MoveScroll(int vertical, int op, int pos) override;                      // 55
  void SetScrollGrid(int fixCols, int fixRows, int fixLastCols, int fixLastRows, int cols,
                     int rows) override;                                       // 56
  // 57 ScrollIntoView: element slot 114 above.
  void AddScrollBars(int which, int hidden) override;                          // 58
  void AddTxtScrollBars(int which, int hidden) override;                       // 59
  void SetKeyHold(int on) override;                                            // 60
  void SetMouseHold(int on) override;                                          // 61
  int IsBtnFocused() override;                                                 // 62
  int IsPosByScr() override;                                                   // 63
  int LoadSrvFile(const zchar* name, int kind, int wait) override;             // 64
  HIMG LoadImgFile(const zchar* name, int temp, uint32_t* crc) override;       // 65
  int DelImg(HIMG image) override;                                             // 66
  // Deletes exactly the one named file, never a pattern or a folder.
  void DelFile(const zchar* name, int temp) override;                          // 67
  // Replaces the file in one piece; a failed write keeps the old one.
  void SaveFile(const zchar* name, const void* bytes, int length, int temp) override;  // 68
  const zchar* GetDateFmt(int time) override;                                  // 69
  const zchar* GetNumberFmt() override;                                        // 70
  void Remeasure(int a, int b) override;                                       // 71
  int SetContentDim(int width, int height, DevCon* dc) override;               // 72
  void DrawFrame3D(int x, int y, int w, int h, int thickness, int style, int kind,
                   const zchar* faceClr, const zchar* borderClr, DevCon* dc, int clipLeft,
                   int clipTop, int clipRight, int clipBottom) override;       // 73
  // 74 PaintBkgnd: element slot 118 above.
  void PaintStdBox(int flag, int noGapFill, const zchar* txtClr, const zchar* faceClr, DevCon* dc,
                   int clipLeft, int clipTop, int clipRight, int clipBottom) override;  // 75
  void PaintScrollBars(DevCon* dc, int clipLeft, int clipTop, int clipRight,
                       int clipBottom) override;                               // 76

  // ==== 4. State =============================================================================
  static constexpr int kCell = 10;  // pixels per grid column and per grid row

  int DropBusy = 0;     // set while the drop-down window is laid out and shown
  int LayoutKept = 0;   // the value the control's layout keeps for painting
  int LastWheel = 0;    // the wheel amount of the last wheel scroll that moved

private:
  // The control's answers with a null control.
  int HasCtl() const { return ctl_ != nullptr; }
  // The element's window rectangle and its client area (less the shown scroll bars).
  void ClientRect(int* x, int* y, int* w, int* h);
  int InClient(int x, int y);
  // The nearest edit root above the element: the parent when it is one, else from the
  // grandparent up; the parent when there is none.
  Base* EdtRootAbove();
  // The enclosing page: the parent when it is a page, else from the grandparent up.
  Base* PagAbove();
  // Runs the script in an own attribute when it is set and not empty.
  void RunAtt(const zchar* name);
  // The text editor that holds a caret: the text-entry group, else the companion; null.
  Base* CaretEditor();
  // The keys of design mode (step 6 of the key handling); 1 when consumed.
  int DsgnKey(VnEvntK* key, int code, int kind, int shift, int ctrl, int alt);
  // Replaces the items by Invisible copies of the source's children.
  void KeepItems(Elm* src);
  // Keeps only the source's text: a control that takes no child elements still finds the
  // element's own text as its first child (an input field's first value).
  void KeepText(Elm* src);
  // A font text read over the parent's font (Arial 16 without a parent); the face is kept
  // in buf.
  void FntOnParent(const zchar* text, std::u16string* buf, const zchar** face, int* size,
                   int* bold, int* italic, int* underline);
  // Writes "dim" with the two numbers, keeping a third and fourth.
  void SetDim2(int cols, int rows);
  // The clipboard text a paste hands the control: tabs as three blanks, line feeds dropped.
  static std::u16string PasteText(const zchar* clip);
  // Puts the element's value on the clipboard; 1.
  int CopyValue(int nonEmpty);
  void CloseDropWnd();

  BotonVrt* ctl_ = nullptr;  // destroyed through lib_
  CtlLib* lib_ = nullptr;    // not owned: the library record that made the control
  Grupo* txtGrp_ = nullptr;  // owned: the text-entry group, made on first use
  ATxt* area_ = nullptr;     // owned: the "atxt" companion
  VntCmb* drop_ = nullptr;   // owned: the open drop-down list window
  int pwdState_ = -1;        // -1 until asked, then the cached answer
  int linking_ = 0;          // passing a linked item on: a link back here stops
  int hasDateFmt_ = 0;       // the format caches fill once
  int hasNumberFmt_ = 0;
  std::u16string dateFmt_;
  std::u16string numberFmt_;
  std::u16string faceBuf_;   // GetFnt's face parsed from the own "fnt"
  std::u16string defFace_;   // GetDefFnt's face
  std::u16string nameBuf_;   // ParseFnt's face
};

template <>
struct LayerOf<ObjetoX> {
  static constexpr uint16_t kBit = Base::kLayerHost;
};
