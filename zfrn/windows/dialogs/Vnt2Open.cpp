// The openers of the windows a window keeps over itself as its child: the message box.
#include "win/Zwnd.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/dialogs/VntMnsj.h"

int Vnt2::OpenMsgBox(const zchar* t1, const zchar* t2, const zchar* t3, const zchar* t4,
                     const zchar* t5) {
  if (child_) return 0;
  try {
    child_ = new VntMnsj(t1, t2, t3, t4, t5, nullptr, nullptr, this);
  } catch (...) {
    // Nothing opened; the action is done all the same.
    child_ = nullptr;
    return 1;
  }
  if (Zwnd* z = child_->GetZwnd()) z->SetFocus();
  if (zwnd_) zwnd_->PaintNow();
  RelCapture();
  return 1;
}
