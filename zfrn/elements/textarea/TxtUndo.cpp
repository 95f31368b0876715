// The undo stack of the plain-text editors: adding with the redo history dropped, merging
// typed runs, clearing.
#include "zfrn/elements/textarea/TxtUndo.h"

#include "shared/ztext.h"

namespace {

// count characters of text; 0 (or less) counts up to the terminator.
size_t CountOf(const zchar* text, int count) {
  if (!text) return 0;
  return count > 0 ? static_cast<size_t>(count) : TxtLen(text);
}

}  // namespace

void TxtUndo::Add(int kind, int64_t pos, const zchar* text, int count, zchar replaced) {
  if (Pos >= Capacity()) recs_.resize(static_cast<size_t>(Pos) + kGrowBy);
  for (size_t i = static_cast<size_t>(Pos); i < recs_.size(); ++i) recs_[i].reset();
  if (Pos > 0 && Merge(recs_[Pos - 1].get(), kind, pos, text, count, replaced)) return;
  auto r = std::make_unique<TxtUndoRec>();
  r->Kind = kind;
  r->Overwrite = replaced != 0;
  if (replaced) r->Replaced.assign(1, replaced);
  r->Pos = pos;
  r->Text.assign(text ? text : u"", CountOf(text, count));
  recs_[Pos++] = std::move(r);
}

void TxtUndo::Clear() {
  for (auto& r : recs_) r.reset();
  Pos = 0;
}

int TxtUndo::Merge(TxtUndoRec* r, int kind, int64_t pos, const zchar* text, int count,
                   zchar replaced) {
  // Deletions never merge: a character deleted next to an earlier deletion is not where
  // that deletion's text continues, so a merged record would restore a wrong text.
  if (!r || kind != TxtUndo::kInsert || r->Kind != kind || CountOf(text, count) != 1) return 0;
  if (pos != r->Pos + static_cast<int64_t>(r->Text.size())) return 0;
  if ((replaced != 0) != (r->Overwrite != 0)) return 0;
  r->Text.push_back(text[0]);
  if (replaced) r->Replaced.push_back(replaced);
  return 1;
}
