// VirtTxt: the plain-text editor element behind the text-editing interface, and the
// position every boxed element reports as its caret exit point.
#pragma once

#include "ctl/TxtEdt.h"
#include "zfrn/elements/BaseScr.h"

class VirtTxt;

// The text-editing face of a text editor, which the text-area control reaches through its
// host (ObjBs::GetTxtEdt). A separate object, so that its slots do not override the element
// operations of the same names (caret position, caret state, keys, mouse, focus), which
// behave differently.
class VirtTxtEdt final : public TxtEdt {
public:
  explicit VirtTxtEdt(VirtTxt* t) : t_(t) {}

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
  VirtTxt* t_;  // not owned: the editor this face belongs to
};

// A scrollable element that edits a plain text. Slots 123-125 follow the element
// interface; the text-editing operations come after them under names of their own (Edt...),
// in TxtEdt slot order, and the face hands each TxtEdt slot to its operation.
class VirtTxt : public BaseScr {
public:
  VirtTxt(EvntLst* lst, Vnt2* wnd, Base* parent) : BaseScr(lst, wnd, parent) {}
  ~VirtTxt() override = default;

  // ORDER Element: slots 123-125, after the element interface.
  // Keeps a copy of the text (the empty text for null).
  virtual void SetTxt(const zchar* text) = 0;                                  // 123
  // Puts the selected characters on the clipboard; 1 also when nothing is selected, 0 for
  // an empty text.
  virtual int CopySel() = 0;                                                   // 124
  // Inserts the clipboard text at the caret, replacing the selection; 1.
  virtual int PasteClip() = 0;                                                 // 125

  // ORDER TxtEdt: the operations behind the face.
  virtual const zchar* EdtGetTxt() = 0;
  virtual void EdtSetTxt(const zchar* text) = 0;
  virtual int EdtGetCaretState() = 0;
  virtual int EdtEndEdt() = 0;
  virtual int EdtIsOverwrite() = 0;
  virtual int EdtGetTxtLen() = 0;
  virtual int EdtSetCaretPos(int code) = 0;
  virtual int EdtSetCaretState(int state) = 0;
  virtual void EdtClear() = 0;
  virtual int EdtHandleKey(VnEvntK* key, int state, Base** out) = 0;
  virtual int EdtMouseLDown(VnEvntM* m) = 0;
  virtual int EdtMouseLUp(VnEvntM* m) = 0;
  virtual int EdtMouseMove(VnEvntM* m) = 0;
  virtual int EdtMouseWheel(VnEvntM* m) = 0;
  virtual int EdtMouseDblClk(VnEvntM* m) = 0;
  virtual int EdtSetFocus(int state, int a, int b) = 0;
  virtual void EdtLayout() = 0;
  virtual int EdtGetSelAnchor() = 0;
  virtual void EdtGetRect(int* x, int* y, int* width, int* height) = 0;
  virtual void EdtPlace(int a, int b, int x, int y, int width, int height, int v1, int v2,
                        int v3, int v4, int v5, DevCon* dc) = 0;
  virtual void EdtSetCellH(int height) = 0;
  virtual void EdtSetAtt(const zchar* name, const zchar* value) = 0;
  virtual int EdtIsOnScrollBar(int x, int y) = 0;
  virtual void EdtPaintElm(int focused, int state, DevCon* dc, int clipLeft, int clipTop,
                           int clipRight, int clipBottom) = 0;
  virtual void EdtPaintArea(int left, int top, int right, int bottom, color* txtClr,
                            color* bkClr, DevCon* dc, int clipLeft, int clipTop,
                            int clipRight, int clipBottom) = 0;

  // The text-editing interface of this editor; it lives as long as the editor.
  TxtEdt* GetTxtEdt() { return &edt_; }

private:
  VirtTxtEdt edt_{this};
};

// The caret exit point of elements that are one box (text areas, tool buttons, menu-bar and
// status-bar items, books, embedded pages, the reference tree): 1, and the window position
// of the box: the parent's content origin plus the element's x and y less the parent's net
// scroll, whether or not the element is fixed; without a parent the element's own x and y.
int BoxExitPt(Base* e, int* x, int* y);
