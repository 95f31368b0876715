// PagHst: a page's navigation history: names with their parameter texts and wizard kinds.
#pragma once

#include <string>
#include <vector>

#include "ZDefs.h"

class PagHst {
public:
  struct Entry {
    std::u16string name, params, kind;
  };

  // Nothing when the current entry has the same name (ASCII letters without case); else the
  // entries after the current one go, the new one is appended and becomes current. Null
  // parameters and kind are kept as empty texts.
  void Add(const zchar* name, const zchar* params, const zchar* kind);
  void Clear();
  // Moves the current index for history operations 1 forward, 2 back, 3 first, 4 last (any
  // other value back); 0 when it cannot move, and nothing changes.
  int Move(int op);
  // The current entry; null when empty.
  const Entry* Current() const;
  int Index() const { return index_; }
  int Count() const { return static_cast<int>(entries_.size()); }

private:
  std::vector<Entry> entries_;
  int index_ = -1;  // -1 when empty
};
