// TxtEdt: the text-editing interface that a control reaches through ObjBs::GetTxtEdt.
#pragma once

#include "ZDefs.h"

class Base;
class DevCon;
class VnEvntK;
class VnEvntM;
class color;

// Carried by the framework's edit groups and by the text area. Positions are window
// coordinates; clip rectangles are left, top, right, bottom, inclusive. Texts it returns
// belong to the editor and stay valid until its text changes. There is no destructor slot:
// the host element owns the editor.
class ZIFACE TxtEdt {
public:
  static constexpr int kSlots = 25;

  // ORDER TxtEdt
  virtual const zchar* GetTxt() = 0;                                              // 0 empty when none
  virtual void SetTxt(const zchar* text) = 0;                                     // 1
  virtual int GetCaretState() = 0;                                                // 2 nonzero while editing
  virtual int EndEdt() = 0;                                                       // 3
  virtual int IsOverwrite() = 0;                                                  // 4
  virtual int GetTxtLen() = 0;                                                    // 5 the caret's offset in the text
  virtual int SetCaretPos(int code) = 0;                                          // 6 -1 end, 0 start, -3 placed anew
  virtual int SetCaretState(int state) = 0;                                       // 7
  virtual void Clear() = 0;                                                       // 8
  virtual int HandleKey(VnEvntK* key, int state, Base** out) = 0;                 // 9
  virtual int HandleMouseLDown(VnEvntM* m) = 0;                                   // 10
  virtual int HandleMouseLUp(VnEvntM* m) = 0;                                     // 11
  virtual int HandleMouseMove(VnEvntM* m) = 0;                                    // 12
  virtual int HandleMouseWheel(VnEvntM* m) = 0;                                   // 13
  virtual int HandleMouseDblClk(VnEvntM* m) = 0;                                  // 14
  virtual int SetFocus(int state, int a, int b) = 0;                              // 15
  virtual void Layout() = 0;                                                      // 16
  virtual int GetSelAnchor() = 0;                                                 // 17 negative: no selection
  virtual void GetRect(int* x, int* y, int* width, int* height) = 0;              // 18
  virtual void Place(int a, int b, int x, int y, int width, int height, int v1, int v2,
                     int v3, int v4, int v5, DevCon* dc) = 0;                     // 19
  virtual void SetCellH(int height) = 0;                                          // 20
  virtual void SetAtt(const zchar* name, const zchar* value) = 0;                 // 21
  virtual int IsOnScrollBar(int x, int y) = 0;                                    // 22
  virtual void PaintElm(int focused, int state, DevCon* dc, int clipLeft, int clipTop,
                        int clipRight, int clipBottom) = 0;                       // 23
  virtual void PaintArea(int left, int top, int right, int bottom, color* txtClr,
                         color* bkClr, DevCon* dc, int clipLeft, int clipTop,
                         int clipRight, int clipBottom) = 0;                      // 24

protected:
  ~TxtEdt() = default;
};
