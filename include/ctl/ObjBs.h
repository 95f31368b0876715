// ObjBs: the host interface that the plug-in host element hands every control, in slot order.
#pragma once

#include <cstdint>

#include "ZDefs.h"
#include "ZHandles.h"

// Carries the calls a control makes back into the page element that holds it, while the slots of
// BotonVrt run the other way. A control receives this pointer as the host argument of NvoObjDLL
// and gives it out again through GetHost. Through it the control reads and writes attributes and
// children, reports changes, works the scroll bars and draws its frame and background. The
// interface holds no data itself, so any state behind these calls lives in the class that
// implements it.
class BotonVrt;
class DevCon;
class EXml;
class TxtEdt;
class Zwnd;

// Controls reach the page only through this interface; the plug-in host element implements
// it as its second base. Texts it returns belong to the element (an attribute value, a
// cache) or to the window and stay valid until that attribute or cache changes; callers
// never free them. Results are 1 done / 0 not unless said otherwise. Every slot runs on the
// window's user-interface thread. Clip rectangles are left, top, right, bottom, inclusive.
// The interface has no destructor slot: controls never delete their host.
class ZIFACE ObjBs {
public:
  // Slots run from 0 to 76, so this must grow with each slot added. A virtual call compiles to a
  // table position: a slot inserted before GetAtt would move it from 12 to 13, and a control
  // library built earlier would then reach the wrong function.
  static constexpr int kSlots = 77;

  // ORDER ObjBs
  virtual Zwnd* GetZwnd() = 0;                                                  // 0
  virtual void ExecDropDown(EXml* rowset) = 0;                                  // 1
  virtual int ExecEditSearch() = 0;                                             // 2
  virtual int IsDropOpen() = 0;                                                 // 3
  virtual int SetPrnHdr(DevCon* dc) = 0;                                        // 4
  // The five values are those that BotonVrt::ReadValRec receives as a to e; a control passes them
  // on unchanged and in the same order.
  virtual int NotifyLinks(int a, int b, int c, int d, int e) = 0;               // 5
  virtual void DelItems() = 0;                                                  // 6
  // Departs from the 1 done / 0 not rule: 0 and -1 are results here, and a plain truth test would
  // take -1 for done.
  virtual int LoadElmnLst(const zchar* name) = 0;                               // 7 0, or -1 unless "elmn"
  virtual int GetCaretState() = 0;                                              // 8
  virtual void Redraw(int target) = 0;                                          // 9
  virtual const zchar* GetStyleAtt(const zchar* name, const zchar* tag) = 0;    // 10
  // Underline comes before italic here, but after it in GetElmFnt and ParseFnt. All of them are
  // int pointers, so arguments copied from one call to another compile and silently swap the two
  // styles.
  virtual const zchar* GetFnt(const zchar* tag, int* size, int* bold, int* underline,
                              int* italic, int* j) = 0;                         // 11
  // The text is borrowed from the element. A control that reads a value, changes the same
  // attribute and later wants the old value back must copy it before calling SetAtt or DelAtt.
  virtual const zchar* GetAtt(const zchar* name, int inherit, int fmtKind) = 0;  // 12
  virtual void SetAtt(const zchar* name, const zchar* value) = 0;               // 13
  virtual void DelAtt(const zchar* name) = 0;                                   // 14
  virtual const zchar* GetParentAtt(const zchar* name) = 0;                     // 15
  virtual void SetParentAtt(const zchar* name, const zchar* value) = 0;         // 16
  virtual void DelParentAtt(const zchar* name) = 0;                             // 17
  virtual const zchar* GetParentAttInh(const zchar* name) = 0;                  // 18
  virtual int IsModifiable() = 0;                                               // 19
  virtual int IsAvailable() = 0;                                                // 20
  virtual int IsVisible() = 0;                                                  // 21
  virtual const zchar* GetTag() = 0;                                            // 22
  virtual int GetChildCount() = 0;                                              // 23
  virtual const zchar* GetChildAtt(int index, const zchar* name) = 0;           // 24
  virtual const zchar* FindChildAtt(const zchar* id, const zchar* name) = 0;    // 25
  virtual void AddChild(const zchar* id) = 0;                                   // 26
  virtual void SetChildAtt(const zchar* id, const zchar* name, const zchar* value) = 0;  // 27
  virtual const zchar* GetChildTxt(int index) = 0;                              // 28
  virtual const zchar* GetChildTag(int index) = 0;                              // 29
  virtual void DelChildren() = 0;                                               // 30
  virtual void AddChildElm(const zchar* tag, const zchar* text, const zchar* name1,
                           const zchar* value1, const zchar* name2,
                           const zchar* value2) = 0;                            // 31
  virtual int GetParentView(int* x, int* y, int* w, int* h, int* cellW, int* cellH) = 0;  // 32
  virtual int GetPageFocus() = 0;                                               // 33
  virtual void GetElmFnt(const zchar** face, int* size, int* bold, int* italic,
                         int* underline) = 0;                                   // 34
  virtual void ParseFnt(const zchar* text, const zchar** face, int* size, int* bold,
                        int* italic, int* underline) = 0;                       // 35
  virtual int IsFocused() = 0;                                                  // 36
  virtual int ShowFocus() = 0;                                                  // 37
  virtual void SetFocus() = 0;                                                  // 38
  virtual int NotifyAll() = 0;                                                  // 39
  virtual void ClearTxtUndo() = 0;                                              // 40
  // The new value comes before the old one, here and in NvoEvntCStr; swapped arguments compile and
  // report the change backwards.
  virtual int NvoEvntCVal(int code, int newValue, int oldValue) = 0;            // 41
  virtual int NvoEvntCStr(int code, const zchar* newText, const zchar* oldText) = 0;  // 42
  virtual int NvoEvntElm(int a, int b, int c, int d) = 0;                       // 43
  virtual int GetSelAnchor() = 0;                                               // 44
  virtual void SetSelAnchor(int index) = 0;                                     // 45
  virtual int GetCaretPos() = 0;                                                // 46
  virtual int SetCaretPos(int code) = 0;                                        // 47
  virtual void GetPaintDim(int* col, int* row, int* x, int* y, int* w, int* h, int* extra,
                           int* cellX, int* cellW, int* rowY, int* rowH, int* rowSpacing,
                           int* vbarW, int* hbarH) = 0;                         // 48
  // Yields the other element's control, not its host; that element's attributes are reached
  // through the control's own GetHost.
  virtual BotonVrt* FindNextSameTag(int restart) = 0;                           // 49
  virtual TxtEdt* GetTxtEdt(int maxChars) = 0;                                  // 50
  virtual void RunScr(const zchar* text) = 0;                                   // 51
  virtual int MeasureRows(int first, int count, int* above, int* baseline, int* below,
                          int avail) = 0;                                       // 52
  // The result is 0 even though the call was carried out, so it must not be read as a failure.
  virtual int ResetScroll() = 0;                                                // 53 0
  // After barW come four horizontal outputs, then the same four for the vertical bar, all int
  // pointers that the compiler cannot tell apart.
  virtual void GetScrollState(int* barW, int* hOff, int* hPos, int* hasH, int* hShown,
                              int* vOff, int* vPos, int* hasV, int* vShown) = 0;  // 54
  virtual int MoveScroll(int vertical, int op, int pos) = 0;                    // 55
  // Column and row counts alternate, columns first, in all three pairs.
  virtual void SetScrollGrid(int fixCols, int fixRows, int fixLastCols, int fixLastRows,
                             int cols, int rows) = 0;                           // 56
  // The position goes in by pointer, so the call can change the caller's x and y; the size goes by
  // value and stays as it was.
  virtual int ScrollIntoView(int* x, int* y, int w, int h) = 0;                 // 57
  virtual void AddScrollBars(int which, int hidden) = 0;                        // 58
  virtual void AddTxtScrollBars(int which, int hidden) = 0;                     // 59
  virtual void SetKeyHold(int on) = 0;                                          // 60
  virtual void SetMouseHold(int on) = 0;                                        // 61
  virtual int IsBtnFocused() = 0;                                               // 62
  virtual int IsPosByScr() = 0;                                                 // 63
  virtual int LoadSrvFile(const zchar* name, int kind, int wait) = 0;           // 64
  virtual HIMG LoadImgFile(const zchar* name, int temp, uint32_t* crc) = 0;     // 65
  virtual int DelImg(HIMG image) = 0;                                           // 66
  virtual void DelFile(const zchar* name, int temp) = 0;                        // 67
  // The temp flag comes last here, after the length, but second in LoadImgFile.
  virtual void SaveFile(const zchar* name, const void* bytes, int length, int temp) = 0;  // 68
  virtual const zchar* GetDateFmt(int time) = 0;                                // 69
  virtual const zchar* GetNumberFmt() = 0;                                      // 70
  virtual void Remeasure(int a, int b) = 0;                                     // 71
  virtual int SetContentDim(int width, int height, DevCon* dc) = 0;             // 72
  virtual void DrawFrame3D(int x, int y, int w, int h, int thickness, int style, int kind,
                           const zchar* faceClr, const zchar* borderClr, DevCon* dc,
                           int clipLeft, int clipTop, int clipRight, int clipBottom) = 0;  // 73
  // The area is given by position and size, the clip by inclusive edges. An area with x 10 and w
  // 20 covers columns 10 to 29, so the matching clip has right 29, not 30.
  virtual int PaintBkgnd(int x, int y, int w, int h, int foreground, DevCon* dc,
                         int clipLeft, int clipTop, int clipRight, int clipBottom) = 0;  // 74
  // Text colour comes before face colour here, while DrawFrame3D takes the face colour first and
  // the border colour second.
  virtual void PaintStdBox(int flag, int noGapFill, const zchar* txtClr, const zchar* faceClr,
                           DevCon* dc, int clipLeft, int clipTop, int clipRight,
                           int clipBottom) = 0;                                 // 75
  // Takes the device and clip in the order in which BotonVrt::Paint receives them, so a control
  // can pass them straight on.
  virtual void PaintScrollBars(DevCon* dc, int clipLeft, int clipTop, int clipRight,
                               int clipBottom) = 0;                             // 76

protected:
  // Protected, so deleting through an ObjBs pointer does not compile, and not virtual, so it takes
  // no place in the slot table.
  ~ObjBs() = default;
};
