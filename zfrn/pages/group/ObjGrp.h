// ObjGrp: the editing layer between the container operations and GrupoEdit.
#pragma once

#include "zfrn/pages/group/VirtGrp.h"

// Adds nothing of its own; the group chain is Grupo > GrupoEdit > ObjGrp > VirtGrp so that
// code holding any layer of it reaches the container slots in the same places.
class ObjGrp : public VirtGrp {
public:
  using VirtGrp::VirtGrp;
  ~ObjGrp() override = default;
};
