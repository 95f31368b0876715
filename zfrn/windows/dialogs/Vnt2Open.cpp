// The openers of the windows a window keeps over itself as its child: the message box and
// the dialog.
#include <string>

#include "win/Zwnd.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/dialogs/VntDlg.h"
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

int Vnt2::OpenDlg(const zchar* name, const zchar* caption, int maximise, EXml* arg) {
  if (child_) return 0;
  int x = 0, y = 0, w = 0, h = 0;
  if (zwnd_) zwnd_->GetDim(&x, &y, &w, &h);
  const zchar* clr = GetRootAtt(u"clr", 0);
  const zchar* bclr = GetRootAtt(u"bclr", 0);
  // Copies: the dialog's own page is built while they are read.
  const std::u16string fg = clr ? clr : u"", bg = bclr ? bclr : u"";
  try {
    child_ = new VntDlg(x + w / 2, y + h / 2, name, caption, clr ? fg.c_str() : nullptr,
                        bclr ? bg.c_str() : nullptr, arg, this);
  } catch (...) {
    child_ = nullptr;
    return 1;
  }
  if (Zwnd* z = child_->GetZwnd()) {
    if (maximise) z->Show(2);
    z->SetFocus();
  }
  if (zwnd_) zwnd_->PaintNow();
  return 1;
}

int Vnt2::OpenSelEdtDlg() {
  const zchar* name = GetSelEdtPag();
  if (!name) return 1;
  const std::u16string copy = name;
  OpenDlg(copy.c_str(), nullptr, 0, nullptr);
  return 1;
}
