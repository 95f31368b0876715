// ObjInp: the value records, the linked item, the form value and the web and report output.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/common/EntryHelp.h"
#include "controls/common/FmtEntry.h"
#include "controls/textentry/ObjInp.h"
#include "ctl/ObjBs.h"
#include "ctl/TxtEdt.h"
#include "shared/ztext.h"
#include "xml/AXml.h"
#include "xml/EXml.h"

namespace {

bool Set(const zchar* v) { return v && *v; }
std::u16string Str(const zchar* s) { return s ? std::u16string(s) : std::u16string(); }
std::u16string Num(long long v) { return FromUtf8(std::to_string(v)); }

bool AllDigits(const zchar* s) {
  // Null and empty text count as no digits, so neither is taken for a position.
  if (!Set(s)) return false;
  for (; *s; ++s)
    if (*s < '0' || *s > '9') return false;
  return true;
}

}  // namespace

// ---- Number text of the output ------------------------------------------------------------------

void FmtNumCode(zchar* out, int, const zchar* text, int decimals, int code) {
  if (!out) return;
  // ORDER separator codes "0" to "4": thousands, decimal; 5 has none.
  static constexpr zchar kSeps[5][2] = {{',', '.'}, {'.', ','}, {' ', ','}, {'\'', '.'}, {'\'', ','}};
  // NumFmtCode can return 6 to 9; these act as 5, and negative codes as 0.
  const int c = std::clamp(code, 0, 5);
  const zchar thou = c == 5 ? 0 : kSeps[std::min(c, 4)][0];
  const zchar dec = c == 5 ? 0 : kSeps[std::min(c, 4)][1];
  std::u16string r;
  bool point = false, nonZeroFraction = false;
  int fraction = 0;
  const std::u16string in = Str(text);
  for (size_t i = 0; i < in.size(); ++i) {
    const zchar ch = in[i];
    if (ch >= '0' && ch <= '9') {
      if (!point) {
        r.push_back(ch);
      } else if (decimals < 0 || fraction < decimals) {
        // Decimals beyond the limit are dropped, not rounded: "1.239" with two decimals gives
        // "1.23".
        r.push_back(ch);
        ++fraction;
        nonZeroFraction = nonZeroFraction || ch != '0';
      }
    } else if (ch == '.' && !point) {
      if (c == 5) break;  // the integer part alone
      // Supplies the missing integer digit: ".5" becomes "0.5" and "-.5" becomes "-0.5", before
      // the separator is swapped in.
      if (r.empty() || r == u"-") r.push_back('0');
      r.push_back(dec);
      point = true;
    } else if (ch == '-' && i == 0) {
      // A minus counts only as the very first character; elsewhere it is skipped like other
      // foreign characters.
      r.push_back(ch);
    }
  }
  // Text without digits, null included, comes out as "0".
  if (r.empty() || r == u"-") r += u"0";
  size_t at = point ? r.find(dec, r[0] == '-' ? 1 : 0) : std::u16string::npos;
  if (c != 5) {
    if (decimals > 0) {
      if (at == std::u16string::npos) {
        at = r.size();
        r.push_back(dec);
      }
      // Pads to the wanted length: "7" with two decimals becomes "7.00" when the decimal separator
      // is a point.
      if (fraction < decimals) r.append(static_cast<size_t>(decimals - fraction), u'0');
    } else if (at != std::u16string::npos && !nonZeroFraction) {
      // Without a fixed count, a fraction of zeros goes along with its separator: "5.00" becomes
      // "5" while "5.25" stays. With decimals 0 no fraction digit was kept, so "5.75" also ends as
      // "5".
      r.resize(at);
      at = std::u16string::npos;
    }
    const size_t first = r[0] == '-' ? 1 : 0;
    // Works from the right so that the positions still to visit don't shift: "1234567" gets a
    // separator at 4, then at 1. The bound first + 3 keeps the unsigned index from wrapping and
    // puts no separator right after a minus.
    for (size_t i = at == std::u16string::npos ? r.size() : at; i > first + 3; i -= 3)
      r.insert(r.begin() + static_cast<std::ptrdiff_t>(i - 3), thou);
  }
  // A negative zero is written as zero, whatever its separators.
  if (r[0] == '-' && r.find_first_not_of(std::u16string(u"-.0") + (dec ? dec : u'0') +
                                         (thou ? thou : u'0')) == std::u16string::npos)
    r.erase(0, 1);
  TxtCpyN(out, r.c_str(), kNumCodeSize);
}

int NumFmtCode(const zchar* fmt) {
  if (!Set(fmt)) return 0;
  // A single digit is taken as the code itself and never as a sample.
  if (fmt[1] == 0 && fmt[0] >= '0' && fmt[0] <= '9') return fmt[0] - '0';
  zchar dec = 0, thou = 0;
  ctl::GetNumSeps(&dec, &thou, fmt);
  // A sample that shows no decimal separator asks for the integer part alone.
  if (!dec) return 5;
  if (dec == '.') return thou == '\'' ? 3 : 0;
  // From here the decimal separator is not a point, so the thousands separator decides: "1.000,00"
  // gives 1. Combinations without a code of their own also end as 1.
  if (thou == '.') return 1;
  if (thou == ' ') return 2;
  if (thou == '\'') return 4;
  return 1;
}

// ---- Records ---------------------------------------------------------------------------------------

int ObjInp::WriteValRec(EXml* rec, const zchar* line, int, int kind, EXml*) {
  if (!rec) return 0;
  const std::u16string val = Str(GetVal(0, 0, 0));
  switch (kind) {
    case 1:
      // Lines are separated by carriage returns, so one return means two lines, and an empty value
      // still counts as one.
      rec->SetValInt(1 + static_cast<int>(std::count(val.begin(), val.end(), u'\r')));
      break;
    // The value from before the latest change, as ReadValRec and RecvLinkData set it before they
    // store a new one.
    case 3: rec->SetVal(editStartVal.Get()); break;
    case 5: {
      const std::vector<std::u16string> lines = ctl::SplitCr(val);
      const long n = TxtToLong(line ? line : u"");
      // Lines count from 0: line "1" of "a", return, "b" is "b". A number out of range gives the
      // empty text.
      rec->SetVal(n >= 0 && static_cast<size_t>(n) < lines.size() ? lines[static_cast<size_t>(n)].c_str()
                                                                  : u"");
      break;
    }
    default: rec->SetVal(val.c_str()); break;
  }
  return 1;
}

int ObjInp::ReadValRec(int, int, int, int, int, EXml* value, int, int, int, EXml*, int, int mode) {
  if (!Host) return 0;
  TxtEdt* ed = Edt();
  // A running edit is stored and closed first, without FireChange; otherwise the value read below,
  // to which a line may be appended, would lack what the user typed.
  if (ed && ed->GetCaretState()) {
    CommitTxt();
    ed->SetCaretState(0);
    KeepVal();
    Host->ClearTxtUndo();
  }
  std::u16string text = value ? Str(value->GetVal()) : std::u16string();
  const zchar* ndAtt = Own(u"nd");
  const int nd = TxtToInt(ndAtt);
  // The same rounding rule as in PasteTxt, but the text is not filtered to number characters
  // first.
  if (TypeIs(u"number") && Set(ndAtt) && nd >= 0) {
    const size_t point = text.find(u'.');
    if (point != std::u16string::npos && text.size() - point - 1 > static_cast<size_t>(nd)) {
      std::u16string buf = text;
      buf.append(2, u'\0');
      ctl::RoundNumTxt(static_cast<int>(point) + nd, buf.data());
      text = buf.c_str();
      if (!text.empty() && text.back() == '.') text.pop_back();  // nd 0: no point left
    }
  }
  const int nc = TxtToInt(Own(u"nc"));
  if (TypeIs(u"folio") && nc != 0) text = FolioTxt(text.c_str(), nc);
  const zchar* cur = GetVal(0, 0, 0);
  const std::u16string stored = Str(cur);
  // Taken after the commit above and before SetVal below, so it holds the value being replaced;
  // null stays null.
  editStartVal.Set(cur ? stored.c_str() : nullptr);
  // The field records are kept for one-line fields; with several lines, mode -1 goes on below and
  // replaces the value like mode 0.
  if (mode == -1 && GetTxtLines() == 1) {
    if (nc > 0 && static_cast<size_t>(nc) < text.size()) text.resize(static_cast<size_t>(nc));
    SetVal(text.c_str());
    if (xmlData) {
      // Cleared even when the record brings no fields, so those of the previous record don't
      // linger.
      xmlData->Clear();
      EXml* first = value ? value->GetChildAt(0) : nullptr;
      for (size_t i = 0; first && i < first->GetChildCount(nullptr); ++i) {
        EXml* f = first->GetChildAt(i);
        const zchar* t = f ? f->GetVal() : nullptr;
        // The first empty field ends the list: of "A", "" and "C" only "A" is kept.
        if (!Set(t)) break;
        const zchar* name = f->GetName();
        // A named field is added under its name, an unnamed one goes to the slot of its own
        // position.
        if (Set(name)) xmlData->AddChild(name, t);
        else if (EXml* slot = xmlData->GetOrAddChildAt(i)) slot->SetVal(t);
      }
    }
    Host->Redraw(0);
    return 1;
  }
  std::u16string v = text;
  if (mode > 0) {
    v = stored;
    // The separator goes in only between two non-empty texts: "a" and "b" become two lines, but a
    // first line gets no blank one above it.
    if (!v.empty() && !text.empty()) v += u"\r";
    v += text;
  }
  std::u16string r;
  for (size_t i = 0; i < v.size(); ++i) {
    // A backslash followed by n or r, written as two characters, becomes one carriage return, and
    // so does a line feed; this keeps to the separator by which WriteValRec and WriteHtml split
    // lines. When appending, the stored part passes through here too.
    if (v[i] == '\\' && i + 1 < v.size() && (v[i + 1] == 'n' || v[i + 1] == 'r')) {
      r.push_back('\r');
      ++i;
    } else {
      r.push_back(v[i] == '\n' ? u'\r' : v[i]);
    }
  }
  SetVal(r.c_str());
  Host->Redraw(0);
  return 1;
}

void ObjInp::AddFormVal(EXml* form, int, int) {
  if (!form || !Host) return;
  const zchar* id = Host->GetAtt(u"id", 0, 0);
  // Without an id there is no name to file the value under, so the form gets no entry.
  if (!Set(id)) return;
  const zchar* v = GetVal(0, 0, 0);
  EXml* child = form->AddChild(id, v ? v : u"");
  // The extra fields kept by ReadValRec travel as children of the value.
  if (child && xmlData) child->CopyChildren(xmlData);
}

void ObjInp::XchgValXml(EXml* node, int read) {
  if (!node) return;
  if (read) {
    SetVal(node->GetVal());
    return;
  }
  const zchar* v = GetVal(0, 0, 0);
  node->SetVal(v ? v : u"");
}

int ObjInp::RecvLinkData(int, int, int, int, int, EXml* item, const zchar* column) {
  const zchar* cur = GetVal(0, 0, 0);
  const std::u16string stored = Str(cur);
  // Noted before either path below stores the new value, as in ReadValRec.
  editStartVal.Set(cur ? stored.c_str() : nullptr);
  if (Set(column)) {
    AXml* att = nullptr;
    if (item) {
      // A column of digits is a position, such as "2" for index 2; any other text is an attribute
      // name.
      att = AllDigits(column) ? item->GetAttAt(static_cast<size_t>(TxtToLong(column)))
                              : item->FindAtt(column);
    }
    // A missing item or attribute empties the field instead of leaving the old value.
    const std::u16string v = att ? Str(att->GetVal()) : std::u16string();
    SetVal(v.c_str());
    return 1;
  }
  // Without a column the row itself is handed over, with SetVal as the way to store the value it
  // yields.
  ctl::TakeLinkRow(item, xmlData, true, [this](const zchar* v) { SetVal(v); });
  return 1;
}

// ---- Web and report output -------------------------------------------------------------------------

int ObjInp::WriteHtml(int mode, int, EXml* parent) {
  if (!Host || !parent) return 0;
  const zchar* vis = Host->GetAtt(u"visible", 0, 0);
  // A hidden field writes nothing but still reports success.
  if (vis && (vis[0] == 'N' || vis[0] == 'n' || vis[0] == '0')) return 1;
  const bool disabled = !Host->IsModifiable() || !Host->IsAvailable();
  const std::u16string clr = GetAtt(u"clr"), bclr = GetAtt(u"bclr");
  const ctl::HtmlFnt fnt(Host->GetAtt(u"fnt", 1, 0));
  TxtEdt* ed = Edt();
  std::u16string text = ed ? Str(ed->GetTxt()) : std::u16string();
  const bool pwd = TypeIs(u"password");
  const bool number = TypeIs(u"number");
  if (pwd) {
    // The stars show the length of the text up to 300 and none of its characters.
    text.assign(std::min<size_t>(text.size(), 300), u'*');
  } else if (number) {
    // From the stored value, whose point the output's separators replace.
    const std::u16string plain = Str(GetVal(0, 0, 0));
    zchar buf[kNumCodeSize];
    const zchar* ndAtt = Own(u"nd");
    // Without "nd" the -1 keeps every decimal of the stored value.
    FmtNumCode(buf, 0, plain.c_str(), Set(ndAtt) ? TxtToInt(ndAtt) : -1, NumFmtCode(Own(u"fmt")));
    text = buf;
  }
  zchar css[ctl::kCssSize];
  css[0] = 0;
  ctl::WriteCssStyle(clr.c_str(), bclr.c_str(), fnt.face.c_str(), fnt.size, fnt.bold, fnt.italic, 0, css);
  int x = 0, y = 0, w = 0, h = 0;
  Host->GetPaintDim(nullptr, nullptr, &x, &y, &w, &h, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, nullptr);
  const int lines = GetTxtLines();
  auto box = [&](EXml* e, int top) { ctl::SetHtmlBox(e, x, top, w, h); };
  EXml* child = nullptr;
  if (mode == 1) {
    child = parent->AddChild(pwd ? u"password" : u"input", nullptr);
    if (!child) return 0;
    child->SetAttVal(u"style", css);
    child->SetAttVal(u"value", text.c_str());
    if (lines > 1) child->SetAttVal(u"rows", Num(lines).c_str());
    else child->SetAttVal(u"type", u"text");
    if (disabled) child->SetAttVal(u"disabled", u"disabled");
  } else {
    child = parent->AddChild(lines > 1 ? u"div" : u"font", lines > 1 ? nullptr : text.c_str());
    if (!child) return 0;
    child->SetAttVal(u"style", css);
    if (lines > 1) {
      const std::vector<std::u16string> pieces = ctl::SplitCr(text);
      // TxtHeight comes from CalcLayout, so the layout must be done before the output. The
      // division drops the remainder: 52 over three lines gives steps of 17.
      const int step = TxtHeight / lines;
      int n = 0;
      for (; n < static_cast<int>(pieces.size()); ++n) {
        const std::u16string& p = pieces[static_cast<size_t>(n)];
        // An empty line writes no font element, just the break that holds its place.
        if (!p.empty()) {
          EXml* f = child->AddChild(u"font", p.c_str());
          f->SetAttVal(u"style", css);
          box(f, y + n * step);
        }
        box(child->AddChild(u"br", nullptr), y + n * step);
      }
      // Fills up to the field's rows: two lines of text in a field of five add three breaks; text
      // with more lines than rows adds none.
      for (; n < lines; ++n) box(child->AddChild(u"br", nullptr), y + n * step);
    }
    // A colour starting with "#" is written as it is; any other is taken as the numbers inside
    // rgb().
    const std::u16string bk = bclr[0] == '#' ? u"background-color:" + bclr + u"; "
                                             : u"background-color:rgb(" + bclr + u"); ";
    child->SetAttVal(u"_style", bk.c_str());
    if (number) child->SetAttVal(u"_align", u"right");
  }
  box(child, y);
  return 1;
}
