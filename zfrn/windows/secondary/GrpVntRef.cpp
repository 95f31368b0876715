// The reference window's root group.
#include "zfrn/windows/secondary/GrpVntRef.h"

#include "zfrn/elements/tree/Ref2.h"
#include "zfrn/pages/group/Grupo.h"

namespace {

// Builds the reference window's root from a tree supplied through a replaceable maker function,
// and sends keys through the shared routing and commands straight to that tree.
Base* NvoRef2(int editable, EvntLst* lst, Vnt2* wnd, Base* parent) {
  return new Ref2(editable, lst, wnd, parent);
}

RefTreeMaker g_refTree = NvoRef2;

}  // namespace

void SetRefTreeMaker(RefTreeMaker make) { g_refTree = make; }

GrpVntRef::GrpVntRef(Vnt2* wnd, int editable, const zchar* clr, const zchar* bclr)
    : GrpVntSec(wnd, clr, bclr), editable_(editable ? 1 : 0) {
  Base* tree = g_refTree ? g_refTree(editable_, Evnts, Wnd, this) : nullptr;
  if (!tree) {
    auto* empty = new Grupo(Evnts, Wnd, this, 10, 20);
    empty->SetStr(kSlotName, u"refTree");
    empty->SetAtt(u"dim", u"-1,-1,10,20");
    tree = empty;
  }
  // Tree or placeholder, something becomes the content here, so key routing and ExecCmd have a
  // target.
  AddContent(tree);
  AddStatusBar();
  // Comes last because it fills bars that must already exist.
  LoadFramePag(u"_zs_edtrefer");
}

GrpVntRef::~GrpVntRef() = default;

int GrpVntRef::HandleKey(VnEvntK* key, int, Base** out) { return RouteKey(key, out); }

int GrpVntRef::ExecCmd(int code, int, const zchar*) {
  return Content ? Content->ExecCmd(code, 0, nullptr) : 0;
}
