// The key conditions and the period table name that the scripts of the keyed record pages
// (the table maintenance page and the catalogue page) build alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A key column: its name and the script expression of the SQL literal of its current value.
struct WzrdScrKey {
  std::u16string name, lit;
};

// The texts of PKcols' plain modes, each a script expression or a bare list.
struct WzrdKeyConds {
  std::u16string match;  // "k1=" & lit1 & " AND k2=" & lit2
  std::u16string vals;   // lit1 & "," & lit2
  std::u16string desc;   // k1 DESC,k2 DESC
  std::u16string names;  // k1,k2
};
WzrdKeyConds WzrdKeyCondsOf(const std::vector<WzrdScrKey>& keys);

// One alternative of "nxt"/"prv" at key position j: the keys before j equal, key j beyond its
// value by op; a script expression opening with a quote.
std::u16string WzrdKeyAlt(const std::vector<WzrdScrKey>& keys, size_t j, std::u16string_view op);

// The script expression of the SQL literal of expr's value.
std::u16string WzrdSqlLit(std::u16string_view expr);

// The physical table: tbl, or tbl + "_" + the period on a period table; and the date mask
// of the period (1: years, else years and months).
std::u16string WzrdPerTable(int per);
std::u16string WzrdPerMask(int per);
