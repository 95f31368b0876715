// The report viewer window: opening and its placement, what its keys, mouse and file data
// do beyond the secondary windows' code, the report commands and closing.
#include "zfrn/windows/report/VntRep.h"

#include <algorithm>

#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/windows/report/GrpVntRep.h"

namespace {

// Builds the report viewer's window around a root group made from the report, then passes wheel
// turns, picture data and script commands on to that root. The constructor makes the platform
// window, builds and measures the root, and only then settles the final place and shows it. On the
// way out, leaving_ decides whether Close runs the shared closing code or just saves the
// placement.
const VntSec::Kind kRepKind{3, VntRep::kCfgFile, false, false, true};

}  // namespace

void FitRepVnt(int w, int h, int sw, int sh, int* x, int* y, int* width, int* height) {
  *width = w + 50;
  *height = h + 56;
  *x = std::max((sw - *width) / 2, 20);
  *y = std::max((sh - *height) / 2, 20);
  // On a screen 1000 wide, content 1200 wide gives a width of 1250 and x = 20; 20 + 1250 passes
  // 960, so the width is cut to 940.
  if (*x + *width > sw - 40) *width = sw - *x - 40;
  if (*y + *height > sh - 40) *height = sh - *y - 40;
}

VntRep::VntRep(int x, int y, GrpR* rep, Vnt2* owner) : VntSec(kRepKind, owner) {
  // The size of 100 by 200 is provisional; ShowPlaced gets the final one.
  MakeZwnd(WinPlace{0, x, y, 100, 200});
  auto* root = new GrpVntRep(rep, this);
  SetRoot(root);
  const zchar* tit = root->View->OwnAtt(u"tit");
  if (zwnd_) zwnd_->SetTxt(tit ? tit : u"");
  WinPlace p = StoredPlace();
  int w = 0, h = 0;
  root->ContentSize(&w, &h);
  root->SizeView(w, h);
  // A stored place with either side below kMinPlaceDim counts as none, and all four values are
  // then computed afresh.
  if (p.w < kMinPlaceDim || p.h < kMinPlaceDim) {
    MnjWin* win = Frn().win;
    const int sw = win ? win->GetScreenDim(0) : 0, sh = win ? win->GetScreenDim(1) : 0;
    FitRepVnt(w, h, sw, sh, &p.x, &p.y, &p.w, &p.h);
  }
  ShowPlaced(p);
  EndBuilding();
}

VntRep::~VntRep() {
  // Windows the root's last calls close tell no one: the viewer itself is going.
  dying_ = 1;
  DelRoot();
}

GrpVntRep* VntRep::GetRoot() const { return static_cast<GrpVntRep*>(VntSec::GetRoot()); }

int VntRep::OnSetFocus(unsigned msg, ZWParam wParam, ZLParam lParam) {
  VntSec::OnSetFocus(msg, wParam, lParam);
  if (zwnd_) zwnd_->Invalidate(-1, -1, -1, -1);
  return 0;
}

void VntRep::OnEscape() {
  if (owner_) owner_->CloseChildren();
}

void VntRep::OnWheelLeft(int value) {
  if (GetRoot()) GetRoot()->WheelPage(value);
}

int VntRep::OnFileEvnt(VnEvntI* e) {
  if (!e || !GetRoot()) return 0;
  int size = 0;
  const zchar* name = nullptr;
  const unsigned char* bytes = nullptr;
  e->GetData(&size, &name, &bytes);
  return GetRoot()->SetImgData(name, size, bytes);
}

int VntRep::Close(int apply, int level) {
  if (!leaving_) return VntSec::Close(apply, level);
  SaveWinPlace();
  return 1;
}

int VntRep::ExecFrnCmd(int, int, int*, int*, int*, ScrDebug*, EXml* result) {
  // The pending command keeps its name apart from its arguments, hence the 0; ExecFrnCmdLst passes
  // 1 because its list opens with the name.
  return GetRoot() ? GetRoot()->ExecRepCmd(GetCmdName().c_str(), GetCmdLst(), 0, result) : 1;
}

int VntRep::ExecFrnCmdLst(const zchar*, EXml* args, EXml* result) {
  EXml* name = args && args->GetChildCount(nullptr) ? args->GetChildAt(0) : nullptr;
  return GetRoot() ? GetRoot()->ExecRepCmd(name ? name->GetVal() : nullptr, args, 1, result) : 1;
}
