// Sorting an element's children by keys that a spec element describes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "shared/Dates.h"
#include "shared/ztext.h"
#include "zxml/EXml2.h"
#include "zxml/NoThrow.h"

namespace {

enum class KeyType { Text, Number, Date };

enum class KeySource {
  Attribute,  // the row's attribute named by the key's "cmp"
  Child,      // the value of the row's first child named by "cmp"
  Name,       // the row's own name
};

struct KeySpec {
  std::u16string cmp;
  KeyType type;
  bool desc;
};

// One extracted key; which member holds the key follows its KeySpec's type.
struct Key {
  size_t txtAt = 0;   // text: offset into the pool
  size_t txtLen = 0;  // text: length
  double num = 0;     // number
  int day = 0;        // date: day number
  int ms = 0;         // date: milliseconds of the day (universal time)
};

class Sorter {
public:
  explicit Sorter(EXml* spec) {
    fmt_ = spec->GetAttInt(u"fmt");
    if (*spec->GetAttVal(u"name") == u'Y')
      source_ = KeySource::Name;
    else if (*spec->GetAttVal(u"hijo") == u'Y')
      source_ = KeySource::Child;
    rename_ = spec->GetAttInt(u"bRename") != 0;
    bool desc = spec->GetAttInt(u"des") != 0;
    for (size_t i = 0; i < spec->GetChildCount(nullptr); ++i) {
      EXml* k = spec->GetChildAt(i);
      const zchar* kdes = k->GetAttValOrNull(u"des");
      int type = k->GetAttInt(u"type");
      keys_.push_back({k->GetAttVal(u"cmp"),
                       type == 1   ? KeyType::Number
                       : type == 2 ? KeyType::Date
                                   : KeyType::Text,
                       kdes && *kdes ? TxtToInt(kdes) != 0 : desc});
    }
  }

  bool Rename() const { return rename_; }

  // Extracts every row's keys once; the comparison then reads only these.
  void Extract(EXml2* elm) {
    const size_t rows = elm->KidCount(), nk = keys_.size();
    vals_.resize(rows * nk);
    for (size_t r = 0; r < rows; ++r) {
      EXml2* row = elm->KidAt(r);
      for (size_t k = 0; k < nk; ++k) {
        const zchar* txt = KeyText(row, keys_[k]);
        Key& key = vals_[r * nk + k];
        switch (keys_[k].type) {
          case KeyType::Number:
            key.num = TxtToDbl(txt);
            break;
          case KeyType::Date: {
            DateVal d;
            DateVal::Parse(&d, txt, fmt_);
            key.day = d.DayNumber();
            key.ms = d.TimeMs();
            break;
          }
          case KeyType::Text:
            key.txtAt = pool_.size();
            key.txtLen = TxtLen(txt);
            pool_.append(txt, key.txtLen);
            break;
        }
      }
    }
  }

  // Strict ordering of rows a and b: true when a goes first.
  bool Before(size_t a, size_t b) const {
    const size_t nk = keys_.size();
    for (size_t k = 0; k < nk; ++k) {
      int c = Compare(keys_[k].type, vals_[a * nk + k], vals_[b * nk + k]);
      if (c) return keys_[k].desc ? c > 0 : c < 0;
    }
    return false;
  }

  bool HasKeys() const { return !keys_.empty(); }

private:
  const zchar* KeyText(EXml2* row, const KeySpec& k) const {
    switch (source_) {
      case KeySource::Name:
        return row->GetName();
      case KeySource::Child: {
        EXml* c = row->GetChild(k.cmp.c_str(), 0, 0, 0);
        return c ? c->GetVal() : kNoTxt;
      }
      case KeySource::Attribute:
        break;
    }
    return row->GetAttVal(k.cmp.c_str());
  }

  int Compare(KeyType type, const Key& a, const Key& b) const {
    switch (type) {
      case KeyType::Number:
        // Text that reads as NaN sorts before every number, so that the order stays
        // consistent (the sort's result is undefined for an inconsistent comparison).
        if (std::isnan(a.num) || std::isnan(b.num)) return std::isnan(b.num) - std::isnan(a.num);
        return a.num < b.num ? -1 : a.num > b.num ? 1 : 0;
      case KeyType::Date:
        if (a.day != b.day) return a.day < b.day ? -1 : 1;
        return a.ms < b.ms ? -1 : a.ms > b.ms ? 1 : 0;
      case KeyType::Text:
        break;
    }
    View x(pool_.data() + a.txtAt, a.txtLen), y(pool_.data() + b.txtAt, b.txtLen);
    int c = x.compare(y);  // char16_t compares as unsigned 16-bit units
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }

  using View = std::u16string_view;

  std::vector<KeySpec> keys_;
  KeySource source_ = KeySource::Attribute;
  int fmt_ = 0;             // the date-order code for date keys
  bool rename_ = false;     // rows become r0, r1 ... in their new order
  std::vector<Key> vals_;   // rows x keys, row-major
  std::u16string pool_;     // the text keys, back to back
};

}  // namespace

void EXml2::SortChildren(EXml* spec) {
  if (!spec || !KidCount()) return;
  NoThrow([&] {
    Sorter sorter(spec);
    const size_t rows = KidCount();
    std::vector<size_t> order(rows);
    for (size_t i = 0; i < rows; ++i) order[i] = i;
    if (sorter.HasKeys()) {
      sorter.Extract(this);
      std::sort(order.begin(), order.end(),
                [&](size_t a, size_t b) { return sorter.Before(a, b); });
    }
    std::vector<EXml2*> sorted(rows);
    for (size_t i = 0; i < rows; ++i) sorted[i] = KidAt(order[i]);
    ReindexKids(std::move(sorted), sorter.Rename());
  });
}
