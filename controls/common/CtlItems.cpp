// CtlItems: the item list of the list-like controls and their shared slot code.
#include "controls/common/CtlItems.h"

#include <algorithm>
#include <string>

#include "controls/common/CtlBase.h"
#include "controls/common/CtlLib.h"
#include "ctl/ObjBs.h"
#include "shared/ztext.h"
#include "xml/AXml.h"
#include "xml/EXml.h"

namespace {

// "r12", "c3": a prefix letter and the decimal index, built without the heap (lookups run
// once per item and cell).
struct Name {
  zchar text[16];
  Name(zchar prefix, long long i) {
    // The digits come out last one first, so 12 is held here as 2, 1 and copied back to front
    // below.
    zchar digits[20];
    int n = 0;
    // The magnitude is taken in unsigned arithmetic, because negating the smallest long long as a
    // signed value would overflow.
    unsigned long long v = i < 0 ? 0ULL - static_cast<unsigned long long>(i) : static_cast<unsigned long long>(i);
    do {
      digits[n++] = static_cast<zchar>('0' + v % 10);
      v /= 10;
    } while (v && n < 19);
    int k = 0;
    text[k++] = prefix;
    if (i < 0) text[k++] = '-';
    while (n > 0 && k < 15) text[k++] = digits[--n];
    text[k] = 0;
  }
  const zchar* c_str() const { return text; }
};

}  // namespace

// ---- Shared slot code ---------------------------------------------------------------------

namespace ctl {

bool IsActive(ObjBs* host) {
  const zchar* a = host ? host->GetAtt(u"active", 0, 0) : nullptr;
  return a && *a && a[0] != 'N';
}

void NotifyIfActive(ObjBs* host) {
  // IsActive is false for a null host, and that is what guards the call on host.
  if (IsActive(host)) host->NotifyLinks(0, 0, 0, 0, 0);
}

int DimRows(ObjBs* host) {
  const zchar* dim = host ? host->GetAtt(u"dim", 0, 0) : nullptr;
  return dim && TxtChr(dim, ',') ? PairNum(dim, 1) : 0;
}

FacePlace::FacePlace(ObjBs* host, int txtHeight) {
  if (!host) return;
  int col, cellX, cellW, rowY, rowH, spacing;
  host->GetPaintDim(&col, &row, &x, &y, &w, &h, &kept, &cellX, &cellW, &rowY, &rowH, &spacing,
                    &vbar, &hbar);
  int a = 0, r = 0, b = 0;
  host->MeasureRows(row, 1, &a, &r, &b, 0);
  free = std::max(0, h - txtHeight);
  // With h 40, txtHeight 16, r 6 and kept 2, free is 24, below 4 and above 20. A cell no taller
  // than the text gives 0 for all three.
  below = std::min(free, std::max(0, r - kept));
  above = free - below;
}

}  // namespace ctl

// ---- The item list ---------------------------------------------------------------------------

CtlItems::~CtlItems() { Del(); }

EXml* CtlItems::Make() {
  if (!list_) list_ = CtlNvoElm();
  return list_;
}

void CtlItems::Del() {
  CtlDelElm(list_);
  // Cleared so that neither the destructor nor a second Del frees it again, and the next Make
  // starts a new list.
  list_ = nullptr;
}

int CtlItems::Count() const {
  return list_ ? static_cast<int>(list_->GetChildCount(nullptr)) : 0;
}

EXml* CtlItems::Row(int i) const {
  if (!list_ || i < 0 || i > ctl::kItemRowMax) return nullptr;
  const Name name('r', i);
  // Rows usually stand in their order: the child at the index is tried before the lookup.
  EXml* at = list_->GetChildAt(static_cast<size_t>(i));
  // The position alone proves nothing, since rows may stand out of order: the name decides, and a
  // mismatch falls back to the search by name.
  if (at && TxtCmp(at->GetName(), name.c_str()) == 0) return at;
  return list_->GetChild(name.c_str(), 0, 0, 0);
}

const zchar* CtlItems::Cell(int row, int col) const {
  EXml* r = col >= 0 ? Row(row) : nullptr;
  AXml* a = r ? r->FindAtt(Name('c', col).c_str()) : nullptr;
  return a ? a->GetVal() : nullptr;
}

const zchar* CtlItems::CellByName(int row, const zchar* name) const {
  EXml* r = Row(row);
  if (!r) return nullptr;
  AXml* a = name ? r->FindAtt(name) : nullptr;
  return a ? a->GetVal() : u"";
}

EXml* CtlItems::MakeRow(int row) {
  if (row < 0 || row > ctl::kItemRowMax || !Make()) return nullptr;
  // Filling starts at the child count: with two rows in the list and row 5 asked for, r2, r3 and
  // r4 are added here and r5 by the GetChild below.
  for (int i = Count(); i < row; ++i) list_->AddChild(Name('r', i).c_str(), nullptr);
  return list_->GetChild(Name('r', row).c_str(), 0, 1, 0);
}

int CtlItems::SetCell(int row, int col, const zchar* text) {
  if (col < 0) return 0;
  EXml* r = MakeRow(row);
  if (!r) return 0;
  r->SetAttEx(u"c", 1, text ? text : u"", 0, col);
  return 1;
}

int CtlItems::SetNamed(int row, const zchar* name, const zchar* text) {
  if (!name) return 0;
  EXml* r = MakeRow(row);
  if (!r) return 0;
  r->SetAttVal(name, text ? text : u"");
  return 1;
}

void CtlItems::CopyFrom(EXml* rowset) {
  if (Make()) list_->Copy(rowset);
}

void CtlItems::Renumber() {
  // Without a list Count is 0, so list_ is not touched. Row goes by name, so the names must match
  // the positions again once rows have moved.
  for (int i = 0; i < Count(); ++i) list_->SetChildNameAt(static_cast<size_t>(i), Name('r', i).c_str());
}
