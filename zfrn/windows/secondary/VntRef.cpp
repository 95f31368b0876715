// The reference window: opening and the services that differ from the source editor's.
#include "zfrn/windows/secondary/VntRef.h"

#include "win/Zwnd.h"
#include "zfrn/windows/secondary/GrpVntRef.h"

namespace {

// Opens the reference window and wires it to its tree. The constructor runs in a fixed order:
// platform window, caption, root group, showing, end of building, focus. Edit commands then pass
// to the root and answer 0 without one, while the page services only change the caption or close
// children.
const VntSec::Kind kRefKind{4, VntRef::kCfgFile, true, true};

}  // namespace

VntRef::VntRef(int editable, const zchar* clr, const zchar* bclr, Vnt2* owner)
    : VntSec(kRefKind, owner) {
  const WinPlace p = OpeningPlace();
  MakeZwnd(p);
  SetTitle(owner ? owner->GetPagName(1, 3) : nullptr);
  auto* root = new GrpVntRef(this, editable, clr, bclr);
  SetRoot(root);
  if (Zwnd* z = GetZwnd()) {
    z->FitWorkArea();
    z->Show(p.max ? 2 : 1);
    int w = 0, h = 0;
    z->GetSize(&w, &h);
    // The size is read back after showing, so the fitted or maximised size is what gets set; a
    // maximised window is placed at 0, 0 instead of its stored corner.
    z->SetDimEx(p.max ? 0 : p.x, p.max ? 0 : p.y, w, h, 0, 0, 0);
  }
  EndBuilding();
  root->SetFocusChild(nullptr, 1, nullptr);
}

// Deleted here because once this body ends, virtual calls from the group would reach VntSec's
// versions.
VntRef::~VntRef() { DelRoot(); }

GrpVntRef* VntRef::GetRefRoot() const { return static_cast<GrpVntRef*>(GetRoot()); }

int VntRef::Undo() { return GetRefRoot() ? GetRefRoot()->UndoEdt() : 0; }
int VntRef::Redo() { return GetRefRoot() ? GetRefRoot()->RedoEdt() : 0; }
int VntRef::Paste() { return GetRefRoot() ? GetRefRoot()->PasteEdt() : 0; }
int VntRef::CutSel() { return GetRefRoot() ? GetRefRoot()->CutEdt() : 0; }
int VntRef::Del() { return GetRefRoot() ? GetRefRoot()->DelEdt() : 0; }
int VntRef::Copy() { return GetRefRoot() ? GetRefRoot()->CopyEdt() : 0; }

int VntRef::NewPag() {
  SetTitle(nullptr);
  return 1;
}

int VntRef::SavePagAs(const zchar* name, int, int existCheck, int* exists) {
  // The caption stays only when the check was asked for and reported 1.
  if (!(existCheck && exists && *exists == 1)) SetTitle(name);
  return 0;
}

const zchar* VntRef::Search(int, const zchar*, const zchar*, const zchar*, const zchar*,
                            const zchar*) {
  CloseChildren();
  return nullptr;
}

int VntRef::OpenFile(const zchar* name) {
  SetTitle(name);
  CloseChildren();
  return 0;
}

int VntRef::ExecMenuCmd(int cmd, int op, const zchar* text) {
  if (cmd == kCmdClose) {
    Close(1, 0);
    return 1;
  }
  return VntSec::ExecMenuCmd(cmd, op, text);
}
