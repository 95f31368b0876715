// The text-editing face of the plain-text editors: each TxtEdt slot handed to the editor's
// operation of the same place.
#include "zfrn/elements/textarea/VirtTxt.h"

// Forwards each call of the text-editing interface to the Edt operation of the same place on the
// editor behind t_. Those operations are virtual, so the concrete editor's version runs, and
// results and output pointers pass through unchanged. The face keeps no state besides t_, which it
// uses without a null check, so it must not be used after its editor is gone.
const zchar* VirtTxtEdt::GetTxt() { return t_->EdtGetTxt(); }
// Reaches EdtSetTxt, not the element's own SetTxt, which is a separate virtual operation.
void VirtTxtEdt::SetTxt(const zchar* text) { t_->EdtSetTxt(text); }
int VirtTxtEdt::GetCaretState() { return t_->EdtGetCaretState(); }
int VirtTxtEdt::EndEdt() { return t_->EdtEndEdt(); }
int VirtTxtEdt::IsOverwrite() { return t_->EdtIsOverwrite(); }
int VirtTxtEdt::GetTxtLen() { return t_->EdtGetTxtLen(); }
int VirtTxtEdt::SetCaretPos(int code) { return t_->EdtSetCaretPos(code); }
int VirtTxtEdt::SetCaretState(int state) { return t_->EdtSetCaretState(state); }
void VirtTxtEdt::Clear() { t_->EdtClear(); }
int VirtTxtEdt::HandleKey(VnEvntK* key, int state, Base** out) {
  return t_->EdtHandleKey(key, state, out);
}
int VirtTxtEdt::HandleMouseLDown(VnEvntM* m) { return t_->EdtMouseLDown(m); }
int VirtTxtEdt::HandleMouseLUp(VnEvntM* m) { return t_->EdtMouseLUp(m); }
// Goes to EdtMouseMove; calling the editor's HandleMouseMove here would run the element operation
// instead.
int VirtTxtEdt::HandleMouseMove(VnEvntM* m) { return t_->EdtMouseMove(m); }
int VirtTxtEdt::HandleMouseWheel(VnEvntM* m) { return t_->EdtMouseWheel(m); }
int VirtTxtEdt::HandleMouseDblClk(VnEvntM* m) { return t_->EdtMouseDblClk(m); }
int VirtTxtEdt::SetFocus(int state, int a, int b) { return t_->EdtSetFocus(state, a, b); }
void VirtTxtEdt::Layout() { t_->EdtLayout(); }
int VirtTxtEdt::GetSelAnchor() { return t_->EdtGetSelAnchor(); }
void VirtTxtEdt::GetRect(int* x, int* y, int* width, int* height) {
  t_->EdtGetRect(x, y, width, height);
}
// Eleven of the arguments are plain ints, so the compiler would accept two of them swapped; keep
// the order identical in both lists.
void VirtTxtEdt::Place(int a, int b, int x, int y, int width, int height, int v1, int v2, int v3,
                       int v4, int v5, DevCon* dc) {
  t_->EdtPlace(a, b, x, y, width, height, v1, v2, v3, v4, v5, dc);
}
void VirtTxtEdt::SetCellH(int height) { t_->EdtSetCellH(height); }
void VirtTxtEdt::SetAtt(const zchar* name, const zchar* value) { t_->EdtSetAtt(name, value); }
int VirtTxtEdt::IsOnScrollBar(int x, int y) { return t_->EdtIsOnScrollBar(x, y); }
void VirtTxtEdt::PaintElm(int focused, int state, DevCon* dc, int clipLeft, int clipTop,
                          int clipRight, int clipBottom) {
  t_->EdtPaintElm(focused, state, dc, clipLeft, clipTop, clipRight, clipBottom);
}
// The area comes before the colours and the clip after the context, both as left, top, right,
// bottom edges rather than sizes.
void VirtTxtEdt::PaintArea(int left, int top, int right, int bottom, color* txtClr, color* bkClr,
                           DevCon* dc, int clipLeft, int clipTop, int clipRight,
                           int clipBottom) {
  t_->EdtPaintArea(left, top, right, bottom, txtClr, bkClr, dc, clipLeft, clipTop, clipRight,
                   clipBottom);
}
