// The edit-table cursor of "ZDB7": binding a table, its row provider and the write-back.
#include <algorithm>
#include <string>

#include "ObjDb7.h"
#include "common/DbAnswer.h"
#include "common/DbEnv.h"
#include "common/DbProto.h"
#include "db/DataSrc.h"
#include "shared/ztext.h"
#include "xml/EXml.h"

using namespace zdb;

namespace {

// The number the older server knows each table request by, by request code.
int OlderCode(int code, int kind) {
  switch (code) {
    case kTblReqLoad: return kind;
    case kTblReqNext: return 3;
    case kTblReqPrev: return 4;
    case kTblReqFirst: return 0;
    case kTblReqLast: return 1;
    case kTblReqSearch: return 5;
    case kTblReqUpdate: return 6;
    default: return 8;
  }
}

}  // namespace

ObjDb7Edt::ObjDb7Edt(ScrPage owner, ClsExtern* cls) : ObjDb7(owner, cls), edtReq_(NvoElm()) {}

// A bound table is told by name that its provider goes; the kept handle may already point
// at a table that is gone (a page built again deletes its elements before its scripts).
ObjDb7Edt::~ObjDb7Edt() {
  Unbind();
  DelElm(edtReq_);
}

// edittable(cursor text or "Update" / "Delete", kind, grid name, heading list)
void ObjDb7Edt::ExecEdtTbl() {
  const std::u16string first = Arg(0);
  if (first == u"Update" || first == u"Delete") {
    WriteRowBack(grid_, first == u"Update" ? 1 : 2, [this](EXml* row, EXml* scratch) { ReadGridRows(row, scratch); });
    return;
  }
  cursor_ = first;
  kind_ = TxtToInt(Arg(1));
  if (kind_ == 9 || ArgCount() < 3) return;
  // A table bound under another name forgets this object first.
  if (gridName_ != Arg(2)) Unbind();
  gridName_ = Arg(2);
  const bool hasHeadings = ArgCount() > 3;
  headings_ = Arg(3);
  while (!headings_.empty() && headings_.back() == u' ') headings_.pop_back();
  if (MnjScrDrv* d = Drv())
    d->SetTblDataSrc(owner_, gridName_.c_str(), hasHeadings ? const_cast<zchar*>(headings_.c_str()) : nullptr,
                     static_cast<ObjDb7Edt*>(this), reinterpret_cast<void*>(&ObjDb7Edt::Provider), &grid_);
}

int ObjDb7Edt::Provider(void* user, EXml* request, EXml* answer) {
  return RowProvider<ObjDb7Edt, &ObjDb7Edt::ReadGridRows>(user, request, answer);
}

int ObjDb7Edt::ReadGridRows(EXml* req, EXml* answer) {
  if (!Connected() || IsPending() || !req || !answer || !edtReq_) return 0;
  const int code = req->GetChildCount(nullptr) ? KidInt(req, 0) : 0;
  if (code < kTblReqLoad || code > kTblReqDelete) return 0;
  edtReq_->Clear();
  edtReq_->AddChild(nullptr, cursor_.c_str());
  edtReq_->AddChild(nullptr, Dec(OlderCode(code, kind_)).c_str());
  const bool keyed = code == kTblReqNext || code == kTblReqPrev || code == kTblReqSearch;
  edtReq_->AddChild(nullptr, keyed ? KidVal(req, 1) : u"");
  if (code == kTblReqUpdate || code == kTblReqDelete) {
    const int cols = std::max(0, KidInt(req, 1));
    const size_t last = static_cast<size_t>(cols) + (code == kTblReqUpdate ? 3 : 1);
    for (size_t i = 1; i <= last && i < req->GetChildCount(nullptr); ++i)
      edtReq_->AddChild(nullptr, KidVal(req, i));
  }
  ElmPtr reply = MakeElm();
  if (!reply) return 0;
  Exchange(kOpEdtTbl7, edtReq_, reply.get());
  if (code != kTblReqUpdate && code != kTblReqDelete) Fill(code, reply.get(), answer);
  return 1;
}

// The reply is a flat list of children read by position.
void ObjDb7Edt::Fill(int code, EXml* reply, EXml* answer) {
  const size_t have = reply->GetChildCount(nullptr);
  if (code == kTblReqLoad && kind_ == 2) {  // the index list: four numbers per index
    SetAnswerInt(answer, 1, 1, 0, 1);
    const size_t e = std::min(static_cast<size_t>(std::max(0, KidInt(reply, 0))), have ? (have - 1) / 4 : 0);
    SetAnswerInt(answer, 1, 1, 1, static_cast<int>(e));
    for (size_t x = 0; x < e; ++x)
      for (size_t k = 0; k < 4; ++k) SetAnswerInt(answer, 1, k + 1, x + 2, KidInt(reply, 1 + 4 * x + k));
    return;
  }
  // o rows of t cells, then the position and the two end marks. Counts beyond what
  // arrived are cut to it, so that the table never walks rows that do not exist.
  const size_t cells = have > 2 ? have - 2 : 0;
  size_t t = std::min(static_cast<size_t>(std::max(0, KidInt(reply, 1))), cells);
  size_t o = static_cast<size_t>(std::max(0, KidInt(reply, 0)));
  o = t ? std::min(o, cells / t) : 0;
  SetAnswerInt(answer, 1, 0, 1, static_cast<int>(o));
  SetAnswerInt(answer, 1, 0, 2, static_cast<int>(t));
  for (size_t j = 0; j < o; ++j)
    for (size_t col = 0; col < t; ++col)
      if (EXml* e = AnswerCell(answer, 0, j, col)) e->SetVal(KidVal(reply, 2 + j * t + col));
  const size_t after = 2 + o * t;
  for (size_t k = 0; k < 3; ++k) SetAnswerInt(answer, 1, 0, 3 + k, KidInt(reply, after + k));
}
