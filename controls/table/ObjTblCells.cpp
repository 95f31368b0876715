// ObjTbl: reading a cell with its display formatting, and writing one with its conversions
// and limits.
#include <algorithm>
#include <string>

#include "controls/common/CtlDates.h"
#include "controls/common/CtlLib.h"
#include "controls/common/FmtEntry.h"
#include "controls/table/ObjTbl.h"
#include "controls/table/TblTypes.h"
#include "ctl/ObjBs.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "xml/EXml.h"

namespace {

bool Empty(const zchar* s) { return !s || !*s; }
bool Is(const zchar* a, const zchar* b) { return a && TxtCmp(a, b) == 0; }

bool AllDigits(const zchar* s) {
  // An empty key must not pass as a number, or it could be taken for a row.
  if (Empty(s)) return false;
  for (; *s; ++s)
    if (!ChrIsDigit(*s)) return false;
  return true;
}

void TrimRight(std::u16string& s) {
  while (!s.empty() && s.back() == u' ') s.pop_back();
}

// Upper case for display and for the old value of a capital column: the Latin-1 letters
// 224-254 but the division sign, then the whole text.
void Capitalise(std::u16string& s) {
  for (zchar& c : s) {
    // Capitals lie 32 lower, so 233 becomes 201. 247 is left out because it would turn into the
    // multiplication sign 215, and 255 because it would turn into the sharp s 223.
    if (c >= 224 && c <= 254 && c != 247) c = static_cast<zchar>(c - 32);
    c = ChrUpper(c);
  }
}

void Beep() {
  if (MnjWin* w = CtlWin()) w->PlayBeep(0);
}

constexpr int kDateTxtSize = 100;

}  // namespace

// ==== Reading =================================================================================

const zchar* ObjTbl::GetCellTxt(const zchar* rowKey, const zchar* colId, int display) {
  if (Empty(rowKey)) return u"";
  // The answer points into NumBuf, DateBuf or CellTxtBuf, or to a constant, and holds only until a
  // later call fills the same buffer. Copying key and id here lets a caller pass text that sits in
  // one of them.
  std::u16string key = Is(rowKey, u"-1") ? GetRowKey(CurRow) : rowKey;
  const zchar* id = Is(colId, u"-1") ? ColId(CurCol) : colId;
  const std::u16string col = id ? id : u"";
  const bool numeric = AllDigits(key.c_str());
  // Reading does not create the row; a missing one leaves the value empty.
  EXml* row = RowElm(key.c_str(), false);
  const int c = ColIndex(col.c_str());
  const zchar* value = u"";
  if (row && !col.empty()) {
    if (c >= 0) {
      value = row->GetAttVal(col.c_str());
    } else if (EXml* kid = row->GetChild(col.c_str(), 0, 0, 0)) {
      value = kid->GetVal();
    }
  }
  const int type = c >= 0 ? GetLineCellInt(Lines, c, kColType) : tbl::kText;
  // Numbers and dates are formatted only in numbered rows. Cells of record rows fall through to
  // the stored text, even when display is set.
  if (display && PlainRows && numeric && Host) {
    switch (type) {
      case tbl::kNumber: {
        const zchar* nd = ColDefAtt(c, u"nd");
        const zchar* fmt = ColDefAtt(c, u"fmt");
        if (Empty(fmt)) fmt = Host->GetNumberFmt();
        // An empty cell asks for a blank zero whatever "WhiteZero" says.
        const bool blankZero = Is(GetAtt(u"WhiteZero"), u"1") || Empty(value);
        zchar out[ctl::kNumTxtMax + 1];
        ctl::FmtNumTxt(out, ctl::kNumTxtMax + 1, value, nd ? TxtToInt(nd) : -1, fmt, 0, blankZero);
        NumBuf = out;
        return NumBuf.c_str();
      }
      case tbl::kDate: {
        const zchar* fmt = GetLineCell(Lines, c, kColFmt);
        if (Empty(fmt)) fmt = Host->GetDateFmt(1);
        const std::u16string mask = fmt ? fmt : u"";
        zchar out[kDateTxtSize];
        // The target mask comes first and the source mask second; SetCellTxt passes the same two
        // the other way round to get back to the stored form.
        ctl::ConvDateTxt(out, mask.c_str(), ctl::kDateMaskStored, value);
        DateBuf = out;
        return DateBuf.c_str();
      }
      case tbl::kTimestamp: {
        const zchar* fmt = GetLineCell(Lines, c, kColFmt);
        if (Empty(fmt)) fmt = Host->GetDateFmt(1);
        const std::u16string mask = fmt ? fmt : u"";
        zchar out[kDateTxtSize];
        ctl::ConvDateTimeTxt(out, kDateTxtSize, mask.c_str(), ctl::kDateTimeMask, value, 2);
        DateBuf = out;
        return DateBuf.c_str();
      }
      default: break;
    }
  }
  if (Empty(value)) return u"";
  CellTxtBuf = value;
  // Does not depend on display: a capital column keeps the case as written, and the upper case is
  // made at each read.
  if (type == tbl::kCapital && PlainRows && numeric) Capitalise(CellTxtBuf);
  TrimRight(CellTxtBuf);
  return CellTxtBuf.c_str();
}

// ==== Writing =================================================================================

void ObjTbl::SetCellTxt(const zchar* rowKey, const zchar* colId, const zchar* text, int fromDisplay,
                        int, EXml* sub) {
  if (Empty(rowKey) || Empty(colId) || !Rows) return;
  const std::u16string key = Is(rowKey, u"-1") ? GetRowKey(CurRow) : rowKey;
  const zchar* idp = Is(colId, u"-1") ? ColId(CurCol) : colId;
  if (Empty(idp) || key.empty()) return;
  const std::u16string col = idp;
  const bool numeric = AllDigits(key.c_str());
  // Keys past the limits (and negative numbers) store nothing and make nothing.
  if (numeric && TxtToLong(key.c_str()) > tbl::kMaxRowIndex) return;
  // "-1" has already been replaced by the current row's key, so "-2", the last row elsewhere, is
  // dropped here like any other negative number.
  if (key[0] == u'-' && AllDigits(key.c_str() + 1)) return;

  std::u16string t = text ? text : u"";
  // Null and empty text differ only for a name that is no column: null lets the sub-element supply
  // the value, while empty text is stored as such.
  const bool hadText = text != nullptr;
  const int a = ColIndex(col.c_str());
  MaxColUsed = std::max(MaxColUsed, a);
  const int type = a >= 0 ? GetLineCellInt(Lines, a, kColType) : tbl::kText;
  const int decimals = a >= 0 ? GetLineCellInt(Lines, a, kColNd) : -1;
  const bool plain = PlainRows && numeric;

  // A display text is unformatted first: KeepNumChars reads "." as the point and drops
  // ",", which would turn "1.234,56" of a point-comma format into 1.23456.
  if (type == tbl::kNumber && fromDisplay && plain) {
    const zchar* nd = ColDefAtt(a, u"nd");
    const zchar* fmt = ColDefAtt(a, u"fmt");
    if (Empty(fmt) && Host) fmt = Host->GetNumberFmt();
    zchar out[ctl::kNumTxtMax + 1];
    ctl::UnfmtNumTxt(out, t.c_str(), nd ? TxtToInt(nd) : -1, fmt);
    t = out;
  }
  if (type == tbl::kNumber) {
    zchar buf[ctl::kNumTxtMax + 2];
    TxtCpyN(buf, t.c_str(), ctl::kNumTxtMax + 1);
    ctl::KeepNumChars(buf);
    t = buf;
  }

  // Row bookkeeping, then the column's limits.
  if (plain) {
    const int n = static_cast<int>(TxtToLong(key.c_str()));
    // EnsureRow captions only the last row it adds, so with appending allowed the written row
    // would stay without a caption if this were left out.
    DefaultCaption(n);
    EnsureRow(n);
    const zchar* lo = ColDefAtt(a, u"min");
    const zchar* hi = ColDefAtt(a, u"max");
    // Limits hold for numbered rows only and compare as numbers whatever the column type. Empty
    // text passes, so a cell can be cleared; with a minimum of 5 an entry of 3 is stored as 5.
    if (!Empty(lo) && !t.empty() && TxtToDbl(t.c_str()) < TxtToDbl(lo)) {
      t = lo;
      Beep();
    } else if (!Empty(hi) && !t.empty() && TxtToDbl(t.c_str()) > TxtToDbl(hi)) {
      t = hi;
      Beep();
    }
  } else if (!numeric) {
    // An unknown key is not registered: it gets no line or caption, though RowElm further down
    // still makes its row element.
    const int r = FindRowByKey(key.c_str(), false);
    if (r >= 0) {
      DefaultCaption(r);
      EnsureRow(r);
    }
  }

  if (type == tbl::kNumber) {
    // A lone minus sign is an unfinished number and is stored as an empty cell.
    if (t == u"-") t.clear();
    const size_t point = t.find(u'.');
    // The position passed for rounding is that of the last digit to keep: 3.14159 with 2 decimals
    // has its point at 1 and passes 3, the place of the 4. Decimals of -1 leave the number as it
    // is.
    if (decimals >= 0 && point != std::u16string::npos && t.size() - point - 1 > static_cast<size_t>(decimals)) {
      zchar buf[ctl::kNumTxtMax + 3];
      TxtCpyN(buf, t.c_str(), ctl::kNumTxtMax + 2);
      ctl::RoundNumTxt(static_cast<int>(point) + decimals, buf);
      t = buf;
      if (!t.empty() && t.back() == u'.') t.pop_back();  // rounded to a whole number
    }
  } else if (fromDisplay && plain && (type == tbl::kTimestamp || type == tbl::kDate) && Host) {
    const zchar* fmt = GetLineCell(Lines, a, kColFmt);
    if (Empty(fmt)) fmt = Host->GetDateFmt(1);
    const std::u16string mask = fmt ? fmt : u"";
    zchar out[kDateTxtSize];
    if (type == tbl::kTimestamp)
      ctl::ConvDateTimeTxt(out, kDateTxtSize, ctl::kDateTimeMask, mask.c_str(), t.c_str(), 0);
    else
      ctl::ConvDateTxt(out, ctl::kDateMaskStored, mask.c_str(), t.c_str());
    t = out;
  }

  // "nc": a folio is written to that width, any other text cut to it with a beep.
  if (const zchar* nc = ColDefAtt(a, u"nc"); !Empty(nc) && TxtToInt(nc) > 0) {
    // The cap also bounds the folio buffer, whose size comes straight from the attribute.
    const int width = std::min(TxtToInt(nc), 1000);
    if (plain && Is(ColDefAtt(a, u"type"), u"folio")) {
      size_t end = 0;
      // Finds the end of the prefix, one past the last letter or hyphen; the rest is read as the
      // number. "AB-12" gives 3 and 12, and "A1B22" gives 4 and 22.
      for (size_t i = 0; i < t.size(); ++i)
        if (ChrIsAlpha(t[i]) || t[i] == u'-') end = i + 1;
      std::u16string out(static_cast<size_t>(width) + 1, 0);
      ctl::FmtFolio(t.c_str(), static_cast<int>(end), TxtToLong(t.c_str() + end), width, out.data());
      // Goes through c_str so that the text ends at the first zero and the unused part of the
      // buffer is not kept.
      t = out.c_str();
    } else if (t.size() > static_cast<size_t>(width)) {
      t.resize(static_cast<size_t>(width));
      Beep();
    }
  }

  EXml* row = RowElm(key.c_str(), true);
  if (!row) return;
  LastSetRow = key;
  LastSetCol = col;
  // The old value has to be read before the write below replaces it, from the attribute for a
  // column and from the child for any other name.
  const zchar* old = a >= 0 ? row->GetAttVal(col.c_str()) : nullptr;
  if (a < 0)
    if (EXml* kid = row->GetChild(col.c_str(), 0, 0, 0)) old = kid->GetVal();
  LastSetOld = old ? old : u"";
  if (type == tbl::kCapital && plain)
    for (zchar& ch : LastSetOld)
      if (ch >= u'a' && ch <= u'z') ch = static_cast<zchar>(ch - 32);

  // Text of blanks only finds no other character; the min then erases it whole.
  if (type == tbl::kCapital) t.erase(0, std::min(t.size(), t.find_first_not_of(u' ')));
  TrimRight(t);

  if (a >= 0) {
    row->SetAttEx(col.c_str(), 1, t.c_str(), 0, -1);
    // Keeps the widest row known without walking all rows, for ColLimit while no columns are
    // defined.
    rowAttMax_ = std::max(rowAttMax_, static_cast<int>(row->GetAttCount()));
  } else {
    EXml* kid = row->GetChild(col.c_str(), 0, 1, 0);
    if (!kid) return;
    // When both are given the text wins over the sub-element's own value, but the sub-element's
    // children are copied all the same.
    if (hadText) kid->SetVal(t.c_str());
    else if (sub) kid->SetVal(sub->GetVal());
    if (sub) kid->CopyChildren(sub);
  }
}
