// The page's lookups by id (slots 81-84): the index asks the elements the group's walk
// would ask, in its order; whatever the index cannot vouch for goes the walk's way.
#include "shared/ztext.h"
#include "zfrn/pages/page/PagZ.h"

namespace {

using Found = IdIndex::Found;
using Slots = IdIndex::Slots;

bool OwnId(Base* e, const zchar* id) {
  const zchar* own = e->GetId();
  return own && *own && id && *id && TxtCmp(own, id) == 0;
}

}  // namespace

int PagZ::WriteValRec(ValRecArgs* args) {
  // Mode 12 asks for the focused element, whatever its id.
  if (args && args->mode != 12) {
    int r = 0;
    const Found f = ids_.Each(this, args->id, Slots::kValue,
                              [args](BaseE* e) { return e->WriteValRec(args); }, &r);
    if (f != Found::kUnsure) return r;
  }
  return Grupo::WriteValRec(args);
}

int PagZ::ReadValRec(ValRecArgs* args) {
  if (args) {
    int r = 0;
    const Found f = ids_.Each(this, args->id, Slots::kValue,
                              [args](BaseE* e) { return e->ReadValRec(args); }, &r);
    if (f != Found::kUnsure) return r;
  }
  return Grupo::ReadValRec(args);
}

int PagZ::GetAttById(const zchar* id, const zchar* name, EXml* result, const zchar* col,
                     const zchar* row) {
  // The page's own id answers before its children.
  if (!OwnId(this, id)) {
    int r = 0;
    const Found f = ids_.Each(
        this, id, Slots::kAtt,
        [&](BaseE* e) { return e->GetAttById(id, name, result, col, row); }, &r);
    if (f != Found::kUnsure) return r;
  }
  return Grupo::GetAttById(id, name, result, col, row);
}

int PagZ::SetAttById(const zchar* id, const zchar* name, const zchar* value, EXml* result,
                     const zchar* col, const zchar* row) {
  if (!OwnId(this, id)) {
    int r = 0;
    const Found f = ids_.Each(
        this, id, Slots::kAtt,
        [&](BaseE* e) { return e->SetAttById(id, name, value, result, col, row); }, &r);
    if (f != Found::kUnsure) return r;
  }
  return Grupo::SetAttById(id, name, value, result, col, row);
}
