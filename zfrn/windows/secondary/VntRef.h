// VntRef: the reference window: the reference tree of its owner's page, read-only unless
// editing is allowed.
#pragma once

#include "zfrn/windows/secondary/VntSec.h"

class GrpVntRef;

// Kind 4; its placement lives in "configRef.zpl". Menu command 51 closes it.
class VntRef : public VntSec {
public:
  static constexpr const zchar* kCfgFile = u"configRef.zpl";
  static constexpr int kCmdClose = 51;

  VntRef(int editable, const zchar* clr, const zchar* bclr, Vnt2* owner);
  ~VntRef() override;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // ORDER Vnt2 (what differs from the secondary windows' code)
  // The root's edit commands, which the tree takes, in both editing states.
  int Undo() override;
  int Redo() override;
  int Paste() override;
  int CutSel() override;
  int Del() override;
  int Copy() override;
  // The caption becomes the editor's name alone; the tree stays.
  int NewPag() override;
  // The caption from the name unless an existing file was kept; 0.
  int SavePagAs(const zchar* name, int mode, int existCheck, int* exists) override;
  // The window's children close; null.
  const zchar* Search(int mode, const zchar* text, const zchar* a, const zchar* b,
                      const zchar* c, const zchar* d) override;
  // The caption from the name, the children closed; 0.
  int OpenFile(const zchar* name) override;
  // 51 closes the window; other codes go to the tree.
  int ExecMenuCmd(int cmd, int op, const zchar* text) override;
#pragma GCC diagnostic pop

  GrpVntRef* GetRefRoot() const;
};
