// The edit-table cursor of "ZDB9": binding a table, its row provider and the write-back.
#include <cstdint>
#include <string>
#include <vector>

#include "ObjDb8.h"
#include "common/DbArgs.h"
#include "common/DbAnswer.h"
#include "common/DbEnv.h"
#include "common/DbProto.h"
#include "db/DataSrc.h"
#include "shared/ztext.h"
#include "xml/EXml.h"

using namespace zdb;

namespace {

// The table's column types from the server's: 1 number, 2 timestamp, else text.
int ColType(int server) { return server == 1 ? 2 : server == 2 ? 6 : 1; }

// A hash of a name as the case-blind comparison folds it (FNV-1a over the folded units).
uint64_t FoldedHash(const zchar* s) {
  uint64_t h = 14695981039346656037ull;
  for (; s && *s; ++s) h = (h ^ ChrLower(*s)) * 1099511628211ull;
  return h;
}

}  // namespace

std::vector<const zchar*> ByColumnNames(EXml* cols, const std::vector<std::u16string>& names) {
  // An open-addressed table of the columns by folded name, each name's first column only:
  // one pass over the columns, one look-up per name.
  struct Slot {
    uint64_t hash = 0;
    const zchar* text = nullptr;  // the column's name (in cols); null: free
  };
  const size_t n = cols ? cols->GetChildCount(nullptr) : 0;
  size_t room = 16;
  while (room < 2 * n) room *= 2;
  std::vector<Slot> slots(room);
  auto find = [&](const zchar* name, uint64_t h) -> Slot& {
    for (size_t at = h & (room - 1);; at = (at + 1) & (room - 1)) {
      Slot& s = slots[at];
      if (!s.text || (s.hash == h && !TxtCmpNoCase(s.text, name))) return s;
    }
  };
  for (size_t i = 0; i < n; ++i) {
    const zchar* col = KidVal(cols, i);
    const uint64_t h = FoldedHash(col);
    Slot& s = find(col, h);
    if (s.text) continue;  // an earlier column of the same name wins
    s.hash = h;
    s.text = col;
  }
  std::vector<const zchar*> out;
  out.reserve(names.size());
  for (const std::u16string& name : names) {
    const Slot& s = find(name.c_str(), FoldedHash(name.c_str()));
    out.push_back(s.text ? s.text : name.c_str());
  }
  return out;
}

ObjDb8Edt::ObjDb8Edt(ScrPage owner, ClsExtern* cls) : ObjDb8(owner, cls), cursor_(NvoElm()) {
  if (!cursor_) return;
  cursor_->AddChild(u"col", nullptr);
  cursor_->AddChild(u"lim", nullptr);
  cursor_->AddChild(u"key", nullptr);
}

// A bound table is told by name that its provider goes; the kept handle may already point
// at a table that is gone (a page built again deletes its elements before its scripts).
ObjDb8Edt::~ObjDb8Edt() {
  Unbind();
  DelElm(cursor_);
}

EXml* ObjDb8Edt::Col() { return cursor_->GetChild(u"col", 0, 1, 0); }
EXml* ObjDb8Edt::Lim() { return cursor_->GetChild(u"lim", 0, 1, 0); }
EXml* ObjDb8Edt::Key() { return cursor_->GetChild(u"key", 0, 1, 0); }

// edittable(mode word, grid name, table:, columns:, limits:, order:, n:, search:)
void ObjDb8Edt::ExecEdtTbl() {
  if (!cursor_) return;
  const std::u16string word = Arg(0);
  if (word == u"update" || word == u"delete") {
    WriteRowBack(grid_, word == u"update" ? 1 : 2, [this](EXml* row, EXml* scratch) { Rows(row, scratch); });
    return;
  }
  const int mode = word == u"end" ? kEnd : word == u"srch" ? kSrch : kIni;
  mode_ = mode;
  if (word == u"ini" || word == u"end" || word == u"srch") {
    auto param = [this](const zchar* name) {
      const zchar* v = req_->GetParam(name, nullptr);
      return std::u16string(v ? v : u"");
    };
    cursor_->SetVal(param(u"table").c_str());
    Col()->SetVal(param(u"columns").c_str());
    Lim()->SetVal(param(u"limits").c_str());
    cursor_->SetAttVal(u"ord", param(u"order").c_str());
    cursor_->SetAttVal(u"n", param(u"n").c_str());
    cursor_->SetAttVal(u"search", param(u"search").c_str());
  }
  // Without a grid name there is nothing to bind.
  if (ArgCount() < 2) return;
  // A table bound under another name forgets this object first.
  if (gridName_ != Arg(1)) Unbind();
  gridName_ = Arg(1);
  if (MnjScrDrv* d = Drv())
    d->SetTblDataSrc(owner_, gridName_.c_str(), nullptr, static_cast<ObjDb8Edt*>(this),
                     reinterpret_cast<void*>(&ObjDb8Edt::Provider), &grid_);
}

int ObjDb8Edt::Provider(void* user, EXml* request, EXml* answer) {
  return RowProvider<ObjDb8Edt, &ObjDb8Edt::Rows>(user, request, answer);
}

int ObjDb8Edt::Rows(EXml* req, EXml* answer) {
  // The cursor speaks over a socket only, and never while an exec's reader owns it.
  if (!Connected() || cnc_->IsLocal() || IsPending() || !req || !answer || !cursor_) return 0;
  const int code = req->GetChildCount(nullptr) ? KidInt(req, 0) : 0;
  if (code < kTblReqLoad || code > kTblReqSearch2) return 0;
  ElmPtr out = MakeElm(), reply = MakeElm();
  if (!out || !reply) return 0;
  out->SetAttVal(u"key", cursor_->GetAttVal(u"search"));
  static const zchar* const kModes[] = {u"ini", u"end", u"srch"};
  switch (code) {
    case kTblReqLoad: out->SetAttVal(u"modo", kModes[mode_]); break;
    case kTblReqNext: out->SetAttVal(u"modo", u"nxt"); break;
    case kTblReqPrev: out->SetAttVal(u"modo", u"prv"); break;
    case kTblReqFirst: out->SetAttVal(u"modo", u"ini"); break;
    case kTblReqLast: out->SetAttVal(u"modo", u"end"); break;
    case kTblReqSearch: out->SetAttVal(u"modo", u"srch"); break;
    case kTblReqUpdate: {
      out->SetAttVal(u"modo", u"update");
      const int b = KidInt(req, 2);
      const bool inRange = b >= 0;
      out->SetAttVal(u"col2", inRange ? KidVal(Col(), static_cast<size_t>(b)) : u"");
      out->SetAttVal(u"val", inRange ? KidVal(req, static_cast<size_t>(b) + 4) : u"");
      out->SetAttVal(u"prv", KidVal(req, 3));
      for (size_t i = 4; i < req->GetChildCount(nullptr); ++i)
        out->AddChildByCode(u'r', static_cast<int>(i - 4), KidVal(req, i));
      break;
    }
    case kTblReqDelete:
      out->SetAttVal(u"modo", u"delete");
      for (size_t i = 2; i < req->GetChildCount(nullptr); ++i)
        out->AddChildByCode(u'r', static_cast<int>(i - 2), KidVal(req, i));
      break;
    default: break;  // the second search form names no mode
  }
  out->SetAttVal(u"tbl", cursor_->GetVal());
  out->SetAttVal(u"col", Col()->GetVal());
  out->SetAttVal(u"lim", Lim()->GetVal());
  out->SetAttVal(u"num", cursor_->GetAttVal(u"n"));
  out->SetAttVal(u"ord", cursor_->GetAttVal(u"ord"));
  Exchange(kOpEdtTbl, out.get(), reply.get());
  if (code != kTblReqUpdate && code != kTblReqDelete) Fill(code, reply.get(), answer);
  return 1;
}

void ObjDb8Edt::Fill(int code, EXml* reply, EXml* answer) {
  const std::vector<std::u16string> names = SplitCommas(reply->GetAttVal(u"z_ColName"));
  EXml* col = Col();
  if (!names.empty()) col->DelChildren();
  for (size_t i = 0; i < names.size(); ++i) {
    SetAnswer(answer, 0, 0, i, names[i].c_str());
    col->AddChildByCode(u'r', static_cast<int>(i), names[i].c_str());
  }
  const std::vector<std::u16string> types = SplitCommas(reply->GetAttVal(u"z_ColType"));
  for (size_t i = 0; i < types.size(); ++i) SetAnswerInt(answer, 0, 1, i, ColType(TxtToInt(types[i].c_str())));
  const std::vector<std::u16string> decimals = SplitCommas(reply->GetAttVal(u"z_ColNd"));
  for (size_t i = 0; i < decimals.size(); ++i) SetAnswerInt(answer, 0, 3, i, TxtToInt(decimals[i].c_str()));

  // Previous rows arrive nearest first: the answer holds them in table order.
  const size_t n = reply->GetChildCount(nullptr);
  size_t lastCells = 0;
  for (size_t m = 0; m < n; ++m) {
    EXml* src = reply->GetChildAt(code == kTblReqPrev ? n - 1 - m : m);
    if (!src) continue;
    lastCells = src->GetAttCount();
    for (size_t l = 0; l < lastCells; ++l) SetAnswer(answer, 0, m + 4, l, src->GetAttValAt(l));
  }
  const int rows = static_cast<int>(n);
  SetAnswerInt(answer, 1, 0, 1, rows + 4);
  SetAnswerInt(answer, 1, 0, 2, n ? static_cast<int>(lastCells) : 0);
  const bool atLast = code == kTblReqLast || (code == kTblReqLoad && mode_ == kEnd);
  SetAnswerInt(answer, 1, 0, 3, atLast ? rows + 3 : reply->GetAttInt(u"pos") + 4);
  SetAnswerInt(answer, 1, 0, 4, reply->GetAttInt(u"topeI"));
  SetAnswerInt(answer, 1, 0, 5, reply->GetAttInt(u"topeF"));

  const std::vector<std::u16string> idx = SplitCommas(reply->GetAttVal(u"z_index"));
  const std::vector<std::u16string> idxLists[3] = {SplitCommas(reply->GetAttVal(u"z_indexTy")),
                                                   SplitCommas(reply->GetAttVal(u"z_indexNc")),
                                                   SplitCommas(reply->GetAttVal(u"z_indexNd"))};
  SetAnswerInt(answer, 1, 1, 1, 0);
  for (size_t j = 0; j < idx.size(); ++j) {
    SetAnswer(answer, 1, 1, j + 2, idx[j].c_str());
    for (size_t k = 0; k < 3; ++k)
      if (j < idxLists[k].size()) SetAnswer(answer, 1, k + 2, j + 2, idxLists[k][j].c_str());
  }
  SetAnswerInt(answer, 1, 1, 1, static_cast<int>(idx.size()));

  // A plain load remembers its search indexes by the cursor's own column names.
  if (code == kTblReqLoad && mode_ != kSrch) {
    EXml* key = Key();
    key->Clear();
    const std::vector<const zchar*> keys = ByColumnNames(col, idx);
    for (size_t j = 0; j < keys.size(); ++j) key->SetAttValByCode(u'r', static_cast<int>(j), keys[j]);
  }
}
