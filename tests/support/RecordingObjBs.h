// RecordingObjBs: a control host that keeps an element's attributes and records each call.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ctl/BotonVrt.h"
#include "ctl/ObjBs.h"
#include "ctl/TxtEdt.h"
#include "win/VnEvnt.h"
#include "xml/XmlTbl.h"

// The element side of a control under test. Attributes of the element, its parent and
// its child elements live in plain maps that a test fills; the slots read and write them as
// the host element does (own values only, a null or empty value removes). Every slot
// appends one text to calls: its name and arguments joined by "|" (null texts as
// "(null)"); reading slots that only answer from the maps (GetAtt, GetStyleAtt,
// GetParentAtt, FindChildAtt, GetChildAtt, GetChildCount, GetTag, GetTxtEdt, GetFnt,
// GetDateFmt, GetNumberFmt) are not recorded, so that the calls show what a control
// changed. Other slots answer their neutral value unless a field below says otherwise.
class RecordingObjBs : public ObjBs {
public:
  using Atts = std::map<std::u16string, std::u16string>;
  struct Child {
    std::u16string tag;
    std::u16string text;
    Atts atts;
  };

  std::vector<std::u16string> calls;
  Atts atts;         // the element's own attributes
  Atts styles;       // what the style sheet gives for the control's tag, by name
  Atts grpStyles;    // what it gives for the tag "grp"
  Atts parentAtts;   // the parent element's own attributes
  std::vector<Child> children;
  std::u16string tag = u"ctl";
  std::u16string winDateFmt;    // GetAtt("fmt", 0, 2) when the element has no "fmt"
  std::u16string winNumberFmt;  // GetAtt("fmt", 0, 1) likewise
  // GetFnt's answer (the element's "fnt" is not parsed here).
  std::u16string fontFace = u"Arial";
  int fontSize = 16, fontBold = 0, fontUnderline = 0, fontItalic = 0, fontJ = 0;
  std::u16string dateFmt = u"CCYY-MM-DD";
  std::u16string numberFmt = u"1,000.00";
  TxtEdt* txtEdt = nullptr;     // GetTxtEdt
  int dropOpen = 0;             // IsDropOpen
  // The siblings whose "link" names this element, each with the column part of its link:
  // NotifyLinks hands each the control's current item (RecvLinkData), redraws it and lets
  // it pass its own item on, as the host element does; a link back to an element that is
  // passing its item on stops.
  struct Link {
    RecordingObjBs* host;
    std::u16string column;
  };
  std::vector<Link> linked;
  int vbarW = 0, hbarH = 0;      // GetPaintDim's scroll-bar sizes
  // The control on this host and the XML table: with both set, LoadElmnLst("elmn") hands
  // the control a rowset of the child elements (SetItems) and NotifyLinks asks it for its
  // current item, as the host element does.
  BotonVrt* control = nullptr;
  XmlTbl* xml = nullptr;
  int caretState = 0, caretPos = 0, selAnchor = -1;
  // GetPaintDim's grid column and row, box and kept layout value; MeasureRows's three
  // values (the second is the row's below-baseline value).
  struct PaintDim {
    int col = 0, row = 0, x = 0, y = 0, w = 0, h = 0, extra = 0;
  } paintDim;
  int rowAbove = 0, rowBelowBase = 0, rowBelow = 0;
  // GetParentView's visible box of the parent and its cell size.
  struct ParentView {
    int x = 0, y = 0, w = 0, h = 0, cellW = 10, cellH = 10;
  } parentView;
  int btnFocused = 0;  // IsBtnFocused: a button-like control of the group holds the focus
  // Pictures of the local folders (name and folder flag, 1 "temp") and their CRC-32:
  // LoadImgFile answers each with a handle of its own, any other name with none.
  std::map<std::pair<std::u16string, int>, uint32_t> localImgs;
  int liveImgs = 0;    // handles LoadImgFile gave and DelImg has not taken back
  int focused = 0, modifiable = 1, available = 1, visible = 1;
  int findChildAttCalls = 0;  // FindChildAtt reads, which the calls list leaves out
  // GetScrollState's answer: the bar size, then offset, first position, bar there and
  // shown, horizontally and vertically.
  struct ScrollState {
    int barW = 0, hOff = 0, hPos = 0, hasH = 0, hShown = 0, vOff = 0, vPos = 0, hasV = 0, vShown = 0;
  } scroll;
  int posByScr = 0;   // IsPosByScr
  int pageFocus = 0;  // GetPageFocus

  // Calls whose name (the text before the first "|") is name.
  int Count(const std::u16string& name) const;
  const zchar* Att(const std::u16string& name) const;  // own attribute or null

  // ORDER ObjBs
  Zwnd* GetZwnd() override;
  void ExecDropDown(EXml* rowset) override;
  int ExecEditSearch() override;
  int IsDropOpen() override;
  int SetPrnHdr(DevCon* dc) override;
  int NotifyLinks(int a, int b, int c, int d, int e) override;
  void DelItems() override;
  int LoadElmnLst(const zchar* name) override;
  int GetCaretState() override;
  void Redraw(int target) override;
  const zchar* GetStyleAtt(const zchar* name, const zchar* tag) override;
  const zchar* GetFnt(const zchar* tag, int* size, int* bold, int* underline, int* italic,
                      int* j) override;
  const zchar* GetAtt(const zchar* name, int inherit, int fmtKind) override;
  void SetAtt(const zchar* name, const zchar* value) override;
  void DelAtt(const zchar* name) override;
  const zchar* GetParentAtt(const zchar* name) override;
  void SetParentAtt(const zchar* name, const zchar* value) override;
  void DelParentAtt(const zchar* name) override;
  const zchar* GetParentAttInh(const zchar* name) override;
  int IsModifiable() override;
  int IsAvailable() override;
  int IsVisible() override;
  const zchar* GetTag() override;
  int GetChildCount() override;
  const zchar* GetChildAtt(int index, const zchar* name) override;
  const zchar* FindChildAtt(const zchar* id, const zchar* name) override;
  void AddChild(const zchar* id) override;
  void SetChildAtt(const zchar* id, const zchar* name, const zchar* value) override;
  const zchar* GetChildTxt(int index) override;
  const zchar* GetChildTag(int index) override;
  void DelChildren() override;
  void AddChildElm(const zchar* tag, const zchar* text, const zchar* name1, const zchar* value1,
                   const zchar* name2, const zchar* value2) override;
  int GetParentView(int* x, int* y, int* w, int* h, int* cellW, int* cellH) override;
  int GetPageFocus() override;
  void GetElmFnt(const zchar** face, int* size, int* bold, int* italic, int* underline) override;
  void ParseFnt(const zchar* text, const zchar** face, int* size, int* bold, int* italic,
                int* underline) override;
  int IsFocused() override;
  int ShowFocus() override;
  void SetFocus() override;
  int NotifyAll() override;
  void ClearTxtUndo() override;
  int NvoEvntCVal(int code, int newValue, int oldValue) override;
  int NvoEvntCStr(int code, const zchar* newText, const zchar* oldText) override;
  int NvoEvntElm(int a, int b, int c, int d) override;
  int GetSelAnchor() override;
  void SetSelAnchor(int index) override;
  int GetCaretPos() override;
  int SetCaretPos(int code) override;
  void GetPaintDim(int* col, int* row, int* x, int* y, int* w, int* h, int* extra, int* cellX,
                   int* cellW, int* rowY, int* rowH, int* rowSpacing, int* vbarW,
                   int* hbarH) override;
  BotonVrt* FindNextSameTag(int restart) override;
  TxtEdt* GetTxtEdt(int maxChars) override;
  void RunScr(const zchar* text) override;
  int MeasureRows(int first, int count, int* above, int* baseline, int* below, int avail) override;
  int ResetScroll() override;
  void GetScrollState(int* barW, int* hOff, int* hPos, int* hasH, int* hShown, int* vOff,
                      int* vPos, int* hasV, int* vShown) override;
  int MoveScroll(int vertical, int op, int pos) override;
  void SetScrollGrid(int fixCols, int fixRows, int fixLastCols, int fixLastRows, int cols,
                     int rows) override;
  int ScrollIntoView(int* x, int* y, int w, int h) override;
  void AddScrollBars(int which, int hidden) override;
  void AddTxtScrollBars(int which, int hidden) override;
  void SetKeyHold(int on) override;
  void SetMouseHold(int on) override;
  int IsBtnFocused() override;
  int IsPosByScr() override;
  int LoadSrvFile(const zchar* name, int kind, int wait) override;
  HIMG LoadImgFile(const zchar* name, int temp, uint32_t* crc) override;
  int DelImg(HIMG image) override;
  void DelFile(const zchar* name, int temp) override;
  void SaveFile(const zchar* name, const void* bytes, int length, int temp) override;
  const zchar* GetDateFmt(int time) override;
  const zchar* GetNumberFmt() override;
  void Remeasure(int a, int b) override;
  int SetContentDim(int width, int height, DevCon* dc) override;
  void DrawFrame3D(int x, int y, int w, int h, int thickness, int style, int kind,
                   const zchar* faceClr, const zchar* borderClr, DevCon* dc, int clipLeft,
                   int clipTop, int clipRight, int clipBottom) override;
  int PaintBkgnd(int x, int y, int w, int h, int foreground, DevCon* dc, int clipLeft,
                 int clipTop, int clipRight, int clipBottom) override;
  void PaintStdBox(int flag, int noGapFill, const zchar* txtClr, const zchar* faceClr, DevCon* dc,
                   int clipLeft, int clipTop, int clipRight, int clipBottom) override;
  void PaintScrollBars(DevCon* dc, int clipLeft, int clipTop, int clipRight,
                       int clipBottom) override;

private:
  void Rec(std::initializer_list<std::u16string> fields);
  int linking_ = 0;             // passing the current item on
  std::u16string dateFmtTime_;  // GetDateFmt(1)'s text
};

// A text editor that holds its text, caret offset and selection anchor in fields and
// records the calls that change it ("SetTxt|text", "SetCaretState|1", "SetCaretPos|-1",
// "HandleKey|code|state", "Place|x|y|width|height", "SetCellH|h", "SetAtt|name|value",
// "PaintElm|focused|state", "MouseLDown", "MouseLUp"). While editing, its HandleKey types
// a character (code 32 and above) at the caret and deletes the one before it on Backspace,
// and consumes those; every other key is left.
class TxtEdtDouble : public TxtEdt {
public:
  std::vector<std::u16string> calls;
  std::u16string text;
  int editing = 0;     // GetCaretState
  int caret = 0;       // GetTxtLen
  int overwrite = 0;   // IsOverwrite
  int selAnchor = -1;  // GetSelAnchor
  int rect[4] = {};    // GetRect: x, y, width, height
  int onBar = 0;       // IsOnScrollBar
  int Count(const std::u16string& name) const;

  // ORDER TxtEdt
  const zchar* GetTxt() override { return text.c_str(); }
  void SetTxt(const zchar* t) override;
  int GetCaretState() override { return editing; }
  int EndEdt() override;
  int IsOverwrite() override { return overwrite; }
  int GetTxtLen() override { return caret; }
  int SetCaretPos(int code) override;
  int SetCaretState(int state) override;
  void Clear() override;
  int HandleKey(VnEvntK* key, int state, Base** out) override;
  int HandleMouseLDown(VnEvntM*) override {
    calls.push_back(u"MouseLDown");
    return 0;
  }
  int HandleMouseLUp(VnEvntM*) override {
    calls.push_back(u"MouseLUp");
    return 0;
  }
  int HandleMouseMove(VnEvntM*) override { return 0; }
  int HandleMouseWheel(VnEvntM*) override { return 0; }
  int HandleMouseDblClk(VnEvntM*) override { return 0; }
  int SetFocus(int, int, int) override { return 0; }
  void Layout() override {}
  int GetSelAnchor() override { return selAnchor; }
  void GetRect(int* x, int* y, int* w, int* h) override;
  void Place(int a, int b, int x, int y, int w, int h, int, int, int, int, int, DevCon*) override;
  void SetCellH(int h) override;
  void SetAtt(const zchar* name, const zchar* value) override;
  int IsOnScrollBar(int, int) override { return onBar; }
  void PaintElm(int focused, int state, DevCon*, int, int, int, int) override;
  void PaintArea(int, int, int, int, color*, color*, DevCon*, int, int, int, int) override {}
};
