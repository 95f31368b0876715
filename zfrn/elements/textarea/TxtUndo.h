// TxtUndo: the undo history of the plain-text editors, records of insertions and deletions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZDefs.h"

// One edit. Insertions made in overwrite mode keep the characters they replaced, one per
// merged character.
struct TxtUndoRec {
  int Kind = 0;           // 1 insertion, 0 deletion
  int Overwrite = 0;      // made with a replaced character
  int64_t Pos = 0;        // where in the text the edit happened
  std::u16string Text;    // the inserted or deleted characters
  std::u16string Replaced;
};

// A stack of records with a movable position: records below it are applied (undo takes
// them back from the top), records from it up to the first empty entry can be redone. A
// new edit drops everything from the position up. The stack only stores records; applying
// one to a text is the editor's work.
class TxtUndo {
public:
  static constexpr int kInsert = 1;
  static constexpr int kDelete = 0;
  static constexpr int kGrowBy = 100;

  TxtUndo() = default;
  ~TxtUndo() { Clear(); }
  TxtUndo(const TxtUndo&) = delete;
  TxtUndo& operator=(const TxtUndo&) = delete;

  // Records an edit of count characters of text at pos (count 0: the whole text); replaced
  // is the character an overwriting insertion replaced, 0 for none. Characters typed one
  // after the other merge into the record below the position.
  void Add(int kind, int64_t pos, const zchar* text, int count, zchar replaced);
  // Deletes every record; the position goes to 0, the capacity stays.
  void Clear();
  // 1 when the edit was appended to r: one inserted character right after r's inserted
  // text, made in the same overwrite state. Deletions never merge.
  static int Merge(TxtUndoRec* r, int kind, int64_t pos, const zchar* text, int count,
                   zchar replaced);

  // The record undo would take back (below the position) and the one redo would apply (at
  // the position); null when there is none.
  TxtUndoRec* Below() const { return Entry(Pos - 1); }
  TxtUndoRec* At() const { return Entry(Pos); }
  // The record of an entry; null beyond the array or where there is none.
  TxtUndoRec* Entry(int i) const { return i >= 0 && i < Capacity() ? recs_[i].get() : nullptr; }

  int Capacity() const { return static_cast<int>(recs_.size()); }

  int Pos = 0;  // records undo can still take back

private:
  std::vector<std::unique_ptr<TxtUndoRec>> recs_;  // entries without a record are null
};
