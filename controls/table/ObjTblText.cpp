// ObjTbl: comma-separated UTF-16 text files, written by "saveTable" and read by "loadTable".
//
// Sections: export | import
#include <algorithm>
#include <string>
#include <vector>

#include "HostCtx.h"
#include "api/ApiTbl.h"
#include "controls/common/CtlLib.h"
#include "controls/table/ObjTbl.h"
#include "controls/table/TblTypes.h"
#include "ctl/ObjBs.h"
#include "shared/Dates.h"
#include "shared/ztext.h"
#include "xml/EXml.h"

namespace {

bool Starts(const std::u16string& s, std::u16string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

ApiTbl* Api() {
  HostCtx* ctx = CtlCtx();
  return ctx ? ctx->Api : nullptr;
}

// Quotes a value: every double quote doubled, the whole between double quotes.
std::u16string Quoted(const std::u16string& v) {
  std::u16string out = u"\"";
  for (zchar c : v) {
    if (c == u'"') out += u'"';
    out += c;
  }
  return out + u"\"";
}

}  // namespace

// ==== Export =======================================================================================

// The file's text is made whole in memory and replaces the file at once, so that a file
// that cannot be written keeps what it held.
int ObjTbl::ExportTxt(EXml* args) {
  // The text is built in the order title, head lines, rows, then fixed records, and BinSave gets
  // it in one call. Without a path, a host or the save function the result is 0 and nothing is
  // written.
  ApiTbl* api = Api();
  const std::u16string path = Arg(args, 1);
  if (!api || !api->BinSave || path.empty() || !Host) return 0;
  std::u16string dateMask, title, eol = u"\r";
  int head = 0;
  bool quote = false, fixed = false;
  const size_t n = args ? args->GetChildCount(nullptr) : 0;
  for (size_t i = 2; i < n; ++i) {
    const std::u16string o = Arg(args, i);
    // Options may come in any order and a repeated one replaces the earlier. A bare "date:" or
    // "head:" matches no branch and leaves the default.
    if (Starts(o, u"date:") && o.size() > 5) dateMask = o.substr(5);
    else if (Starts(o, u"head:") && o.size() > 5) head = TxtToInt(o.c_str() + 5);
    else if (o == u"EOF:13_10") eol = u"\r\n";
    else if (o == u"EOF:10_13") eol = u"\n\r";
    else if (o == u"EOF:10") eol = u"\n";
    else if (o == u"EOF:13") eol = u"\r";
    else if (o == u"quot:Y") quote = true;
    else if (o == u"fixedRec:Y") fixed = true;
    else if (Starts(o, u"title:")) title = o.substr(6);
  }
  auto hidden = [&](const zchar* id) {
    return id && *id && ctl::IsOff(Host->FindChildAtt(std::u16string(id).c_str(), u"visible"));
  };
  // Without a ColCount the limit comes from ColLimit(), and neither may pass kMaxDisplayPos.
  // Titles and cells both walk the list built here, so a hidden column drops out of both and they
  // stay lined up.
  const int cols = std::min(ColCount > 0 ? ColCount : ColLimit(), tbl::kMaxDisplayPos);
  std::vector<int> shown;
  for (int c = 0; c < cols; ++c)
    if (!hidden(ColId(c))) shown.push_back(c);

  std::u16string out;
  if (!title.empty()) out += (quote ? u"\"" + title + u"\"" : title) + eol;
  for (int i = 0; i < head; ++i) {
    // Only the last head line carries the titles. With "head:3" two empty lines come first, then
    // the titles, which makes three lines for an import with the same "head:3" to skip.
    if (i == head - 1) {
      for (size_t k = 0; k < shown.size(); ++k) {
        if (k) out += u',';
        const std::u16string t = GetColTitle(shown[k]);
        out += quote ? u"\"" + t + u"\"" : t;
      }
    }
    out += eol;
  }
  // Two layouts are needed: cells are read as "CCYY-MM-DD" and written in the requested mask.
  // Without a mask, date cells go out as they are stored.
  int order = 0, yearForm = 0, storedOrder = 0, storedForm = 0;
  zchar sep = 0, storedSep = 0;
  if (!dateMask.empty()) {
    ParseDateMask(dateMask.c_str(), &order, &sep, &yearForm);
    ParseDateMask(u"CCYY-MM-DD", &storedOrder, &storedSep, &storedForm);
  }
  // The appendable row at the end is not data and is left out.
  const int plain = std::max(0, RowCount - AutoAppend);
  const int total = plain + (fixed ? FixedRecCount : 0);
  bool gap = false;  // the empty line before the first fixed record written
  for (int i = 0; i < total; ++i) {
    // Fixed records have row positions that start one past RowCount. With RowCount 5 and
    // AutoAppend 1, i runs 0 to 3 for the plain rows, and i = 4 gives position 6, the first fixed
    // record.
    const int r = i < plain ? i : RowCount + 1 + (i - plain);
    const std::u16string key = GetRowKey(r);
    // Hidden rows are skipped before the gap test, so the empty line appears only if at least one
    // fixed record is really written.
    if (!key.empty() && hidden(key.c_str())) continue;
    if (i >= plain && !gap) {
      out += eol;
      gap = true;
    }
    for (size_t k = 0; k < shown.size(); ++k) {
      if (k) out += u',';
      const zchar* id = ColId(shown[k]);
      std::u16string v = id ? GetCellTxt(key.c_str(), std::u16string(id).c_str(), 0) : u"";
      if (!dateMask.empty() && GetLineCellInt(Lines, shown[k], kColType) == tbl::kDate) {
        int y, m, d;
        ParseDateTxtNow(v.c_str(), &y, &m, &d, storedOrder);
        // Room for ten characters, as in "2024-03-05", and the closing zero.
        zchar buf[11];
        FmtDateTxt(buf, y, m, d, order, sep, yearForm);
        v = buf;
      }
      out += quote ? Quoted(v) : v;
    }
    out += eol;
  }
  // Little-endian UTF-16 without a byte-order mark.
  std::string bytes;
  bytes.reserve(out.size() * 2);
  for (zchar c : out) {
    // The low byte goes first: "A", 0x0041, becomes 41 00. The bytes are therefore full of zeros,
    // and BinSave must be given the length.
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return api->BinSave(path.c_str(), bytes.data(), bytes.size()) ? 1 : 0;
}

// ==== Import =======================================================================================

namespace {

// A date layout of the import: the kinds of its first three parts and its one separator.
struct DateLayout {
  enum Kind : int { kNone, kDay, kMonth, kYear };
  int kinds[3] = {kNone, kNone, kNone};
  zchar sep = 0;
  bool usable = false;  // one separator, not mixed

  // Only the first letter of each part counts. "DD/MM/CCYY" gives day, month, year and the
  // separator "/". A mask without a separator, such as "DDMMCCYY", or with two different ones is
  // not usable, and AsDate then returns its fields unchanged.
  explicit DateLayout(const std::u16string& t) {
    int part = 0;
    bool start = true;
    bool mixed = false;
    for (zchar c : t) {
      if (c == u'-' || c == u'.' || c == u'/' || c == u',') {
        // A comma ends a part but is not recorded as the separator.
        if (c != u',') {
          if (sep && sep != c) mixed = true;
          sep = c;
        }
        ++part;
        start = true;
        continue;
      }
      if (start && part < 3) {
        switch (c) {
          case u'D': case u'd': kinds[part] = kDay; break;
          case u'M': case u'm': kinds[part] = kMonth; break;
          case u'A': case u'a': case u'C': case u'c': case u'Y': case u'y': kinds[part] = kYear; break;
          default: break;
        }
      }
      start = false;
    }
    usable = sep != 0 && !mixed;
  }
};

int MonthOfName(const zchar* p) {
  // Spanish and English abbreviations share the table. Only three characters are compared, so a
  // full name such as "Marzo" is found by its "Mar".
  static const struct {
    const char16_t* name;
    int month;
  } kNames[] = {{u"Ene", 1}, {u"Eno", 1}, {u"Jan", 1}, {u"Feb", 2},  {u"Mzo", 3},  {u"Mar", 3},
                {u"Abr", 4}, {u"Apr", 4}, {u"May", 5}, {u"Jun", 6},  {u"Jul", 7},  {u"Ago", 8},
                {u"Aug", 8}, {u"Sep", 9}, {u"Oct", 10}, {u"Nov", 11}, {u"Dic", 12}, {u"Dec", 12}};
  for (const auto& n : kNames)
    if (TxtCmpN(p, n.name, 3) == 0) return n.month;
  // 0 means no such name; AsDate then keeps the number it read from the part.
  return 0;
}

// The field as "CCYY/MM/DD" when it reads as a date in the layout, else unchanged.
std::u16string AsDate(const std::u16string& f, const DateLayout& l) {
  // With the layout "DD/MM/CCYY", "05/Mar/2024" gives day 5, month 3 by name and year 2024, and
  // comes back as "2024/03/05". Fewer than three parts, a value out of range or a stray character
  // return the field as it came.
  if (!l.usable) return f;
  int day = 0, month = 0, year = 0, part = 0;
  size_t start = 0;
  for (size_t i = 0; i <= f.size(); ++i) {
    // The end of the field counts as a separator, so that the last part is evaluated too.
    const bool end = i == f.size() || f[i] == l.sep;
    if (end) {
      if (part > 2) return f;
      const std::u16string p = f.substr(start, i - start);
      const int v = TxtToInt(p.c_str());
      switch (l.kinds[part]) {
        case DateLayout::kDay: day = v; break;
        case DateLayout::kYear: year = v; break;
        case DateLayout::kMonth:
          month = v;
          if (p.size() >= 3)
            if (int byName = MonthOfName(p.c_str())) month = byName;
          break;
        default: break;
      }
      ++part;
      start = i + 1;
      // The third part decides the result; anything behind a further separator is not looked at.
      if (part == 3) {
        if (day < 1 || day > 31 || month < 1 || month > 12 || year < 0) return f;
        zchar out[11];
        FmtDateTxt(out, year, month, day, 2, u'/', 1);
        return out;
      }
      if (i == f.size()) return f;
      continue;
    }
    if (ChrIsDigit(f[i])) continue;
    // Letters are accepted only in the month's part; "05/03/2024 10:00" stops at the blank and
    // stays text.
    if (part < 3 && l.kinds[part] == DateLayout::kMonth) continue;
    return f;
  }
  return f;
}

}  // namespace

// The table is not emptied first: what the file does not reach keeps its values. A last
// line without a line end is stored too.
int ObjTbl::ImportTxt(EXml* args) {
  ApiTbl* api = Api();
  std::u16string path = Arg(args, 1);
  // One leading underscore is not part of the path and is dropped.
  if (!path.empty() && path[0] == u'_') path.erase(0, 1);
  std::u16string dateTxt;
  int head = 0;
  const size_t n = args ? args->GetChildCount(nullptr) : 0;
  for (size_t i = 2; i < n; ++i) {
    const std::u16string o = Arg(args, i);
    // A bare "date:" or "head:" has no value and is ignored.
    if (o.size() <= 5) continue;
    if (Starts(o, u"date:")) dateTxt = o.substr(5);
    else if (Starts(o, u"head:")) head = TxtToInt(o.c_str() + 5);
  }
  const DateLayout layout(dateTxt);
  std::u16string text;
  if (api && api->TxtGetLenRaw && api->TxtLoadRaw && !path.empty()) {
    const int len = api->TxtGetLenRaw(path.c_str());
    if (len > 0) {
      text.assign(static_cast<size_t>(len), 0);
      // A failed load leaves the text empty. The loop below then stores nothing, yet the cursor is
      // still reset and the result is still 1.
      if (!api->TxtLoadRaw(path.c_str(), text.data(), text.size(), nullptr)) text.clear();
      // The text ends at its first zero character, even if the reported length was greater.
      text.resize(TxtLen(text.c_str()));
    }
  }
  const std::u16string noDate;
  int line = 0, field = 0;
  size_t start = 0;
  enum { kNone, kOpened, kClosed } quote = kNone;
  bool escaped = false;
  // Takes the field from start up to end. For "a""b" in quotes, b and e drop the outer quotes,
  // leaving a""b, and the escaped pass reduces the doubled quote to give a"b.
  auto store = [&](size_t end) {
    size_t b = start, e = end;
    // The opening quote is cut even when no closing one was found.
    if (quote != kNone) ++b;
    if (quote == kClosed && e > b) --e;
    std::u16string f = b < e ? text.substr(b, e - b) : std::u16string();
    if (escaped) {
      std::u16string u;
      for (size_t k = 0; k < f.size(); ++k) {
        u += f[k];
        if (f[k] == u'"' && k + 1 < f.size() && f[k + 1] == u'"') ++k;
      }
      f = u;
    }
    // The date layout is tried on each field, whatever its column's type; a field that does not
    // fit it is stored as read.
    if (!dateTxt.empty()) f = AsDate(f, layout);
    if (line >= head && line - head <= tbl::kMaxRowIndex && field < tbl::kMaxDisplayPos) {
      const std::u16string key = GetRowKey(line - head);
      if (const zchar* id = ColId(field); id && !key.empty()) {
        const std::u16string col = id;
        SetCellTxt(key.c_str(), col.c_str(), f.c_str(), 0, 1, nullptr);
      }
    }
  };
  // Runs one step past the last character, so that the end of the text can close the last field.
  for (size_t i = 0; i <= text.size(); ++i) {
    const zchar c = i < text.size() ? text[i] : 0;
    if (c == u'"' && i < text.size()) {
      if (i == start && quote == kNone) {
        quote = kOpened;
      } else if (i + 1 < text.size() && text[i + 1] == u'"') {
        escaped = true;
        // Skips the second quote of the pair, which would otherwise be taken for the closing one.
        ++i;
      } else {
        quote = kClosed;
      }
      continue;
    }
    const bool lineEnd = c == u'\r' || c == u'\n';
    const bool atEnd = i == text.size();
    // A last line without its line end still holds a row; an empty one holds nothing.
    if (atEnd && start == i && field == 0) break;
    // Between quotes a comma belongs to the value, but a line end still ends the field and the
    // row.
    if (!(lineEnd || atEnd || (c == u',' && quote != kOpened))) continue;
    store(i);
    if (atEnd) break;
    // CR LF and LF CR count as one line end. Two equal characters in a row are two, with an empty
    // line between them.
    if (lineEnd && i + 1 < text.size() && ((c == u'\r' && text[i + 1] == u'\n') || (c == u'\n' && text[i + 1] == u'\r')))
      ++i;
    start = i + 1;
    ++field;
    if (lineEnd) {
      ++line;
      field = 0;
    }
    quote = kNone;
    escaped = false;
  }
  (void)noDate;
  // The cursor goes back to the first usable column of the first row, whether or not anything was
  // stored.
  CurCol = FirstUsableCol();
  CurRow = 0;
  Relayout(true);
  return 1;
}
