// The openers of the secondary windows a window keeps as its child: the source editor and
// debugger, the reference window; and their part in the page window's exit.
#include <string>

#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/editor/FileCmds.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/windows/secondary/VntEdXml.h"
#include "zfrn/windows/secondary/VntRef.h"

namespace {

constexpr int kBeepRefused = 1000;
constexpr int kSecondaryKind = 4;  // the source editor and the reference window

// The opener's root colours, copied: the root's texts may change while the window is built.
struct RootClr {
  explicit RootClr(Vnt2* w) {
    const zchar* c = w->GetRootAtt(u"clr", 0);
    const zchar* b = w->GetRootAtt(u"bclr", 0);
    clr = c ? c : u"";
    bclr = b ? b : u"";
  }
  std::u16string clr, bclr;
};

// A failure while the window is built leaves no child.
template <class Make>
Vnt2* Build(Make make) {
  try {
    return make();
  } catch (...) {
    return nullptr;
  }
}

// The new child takes the focus and the opener repaints at once.
void Shown(Vnt2* opener, Vnt2* child) {
  if (Zwnd* z = child ? child->GetZwnd() : nullptr) z->SetFocus();
  if (Zwnd* z = opener->GetZwnd()) z->PaintNow();
}

}  // namespace

int Vnt2::CanEdtWnd() { return PagEdtAllowed(GetPag(1), this); }

int Vnt2::OpenEdt(int mode, const zchar* id, ScrDebug* dbg) {
  if (child_) return 1;
  if (!CanEdtWnd()) {
    if (MnjWin* win = Frn().win) win->PlayBeep(kBeepRefused);
    return 1;
  }
  const RootClr c(this);
  child_ = Build([&] {
    return new VntEdXml(mode, nullptr, id, c.clr.c_str(), c.bclr.c_str(), dbg, this);
  });
  Shown(this, child_);
  return 1;
}

int Vnt2::OpenRef() {
  if (child_) return 1;
  const int editable = CanEdtWnd();
  const RootClr c(this);
  child_ = Build([&] { return new VntRef(editable, c.clr.c_str(), c.bclr.c_str(), this); });
  Shown(this, child_);
  return 1;
}

void Vnt2::DestroySecondary() {
  // Destroyed, not closed: an editor text that fails its check must not keep the run going.
  for (Vnt2** slot : {&child_, &rep_}) {
    Vnt2* w = *slot;
    // The child slot also holds dialogs; the viewer's slot holds nothing else.
    if (!w || (slot == &child_ && w->GetKind() != kSecondaryKind)) continue;
    if (Zwnd* z = w->GetZwnd()) z->CloseHnd();
    if (*slot != w) continue;  // the platform deleted it after its destroy callback
    *slot = nullptr;
    w->OnDestroy(0, 0, 0);
    delete w;
  }
}
