// ObjTbl: loading and writing rows, the value operations, focus and the cell editor, and
// the measures and font every other part reads.
//
// Sections: loading | writing | values | focus | measures
#include <algorithm>
#include <string>

#include "controls/common/CtlLib.h"
#include "controls/table/ObjTbl.h"
#include "controls/table/TblTypes.h"
#include "ctl/ObjBs.h"
#include "ctl/TxtEdt.h"
#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "xml/EXml.h"

namespace {

bool Empty(const zchar* s) { return !s || !*s; }
bool Is(const zchar* a, const zchar* b) { return a && TxtCmp(a, b) == 0; }

// Tells numbered rows from rows stored under keys. An empty or null name counts as a key.
bool AllDigits(const zchar* s) {
  if (Empty(s)) return false;
  for (; *s; ++s)
    if (!ChrIsDigit(*s)) return false;
  return true;
}

std::u16string Num(long long v) { return FromUtf8(std::to_string(v)); }

}  // namespace

// ==== Loading =================================================================================

// The data element's attributes steer the load: "z_setHeader" and "z_setSubCol" name the
// children holding the column list and the sub-column widths, "z_typeCol" and "z_typeNd"
// type every listed column, "z_setData" "byRenName" loads rows by their keys (other
// children are kept in ExtraData), "z_ByPosition" loads attributes by position.
void ObjTbl::LoadData(EXml* data) {
  if (!Rows) return;
  // The old content goes first, so loading null leaves an emptied table with one row and the first
  // usable column current.
  ClearRows();
  CellMetrics.clear();
  RowCount = 1;
  MaxColUsed = 0;
  LastRow = 0;
  CurCol = FirstUsableCol();
  CurRow = 0;
  if (!data) return;
  const std::u16string header = data->GetAttVal(u"z_setHeader");
  const std::u16string subCol = data->GetAttVal(u"z_setSubCol");
  if (EXml* h = header.empty() ? nullptr : data->GetChild(header.c_str(), 0, 0, 0)) {
    // Caps the list at the display limit; an empty list keeps the columns already defined.
    const int n = static_cast<int>(std::min<size_t>(h->GetChildCount(nullptr), tbl::kMaxDisplayPos));
    if (n > 0) {
      ColCount = n;
      colChild_.clear();  // the listed columns have no definition elements
      const zchar* typeCol = data->GetAttValOrNull(u"z_typeCol");
      const zchar* typeNd = data->GetAttValOrNull(u"z_typeNd");
      for (int j = 0; j < n; ++j) {
        EXml* k = h->GetChildAt(static_cast<size_t>(j));
        SetLineCell(Lines, j, kColCaption, k->GetVal());
        SetLineCell(Lines, j, kColId, k->GetName());
        // The one type given applies to all listed columns, and any word other than "number" makes
        // them text.
        if (!Empty(typeCol)) SetLineCellInt(Lines, j, kColType, Is(typeCol, u"number") ? tbl::kNumber : tbl::kText);
        if (!Empty(typeNd)) SetLineCellInt(Lines, j, kColNd, TxtToInt(typeNd));
      }
      // The columns have just changed, so the current column chosen above may no longer be usable.
      CurCol = FirstUsableCol();
    }
  }
  if (EXml* s = subCol.empty() ? nullptr : data->GetChild(subCol.c_str(), 0, 0, 0)) {
    const size_t n = std::min<size_t>(s->GetChildCount(nullptr), tbl::kMaxDisplayPos);
    for (size_t j = 0; j < n; ++j)
      SetLineCellInt(Lines, static_cast<int>(j), kSubWidth, s->GetChildAt(j)->GetValInt());
  }
  const size_t n = data->GetChildCount(nullptr);
  if (Is(data->GetAttVal(u"z_setData"), u"byRenName")) {
    for (size_t j = 0; j < n; ++j) {
      EXml* k = data->GetChildAt(j);
      const std::u16string name = k->GetName();
      // Rows are looked up by key and not created by number: a child whose key has no line is kept
      // in ExtraData, from where the "get" command can still read it.
      const int r = LineOfKey(name.c_str());
      if (r >= 0) {
        LoadRow(r, k, 0);
      } else if (!name.empty() && ExtraData) {
        if (EXml* keep = ExtraData->GetChild(name.c_str(), 0, 1, 0)) keep->Copy(k);
      }
    }
    return;
  }
  const int byPosition = data->GetAttInt(u"z_ByPosition");
  // The column list and the sub-column widths are no rows.
  int row = 0;
  // The row number advances only for real rows: with the column list as child 0, child 1 becomes
  // row 0. Children past the highest row index are not loaded.
  for (size_t j = 0; j < n && row <= tbl::kMaxRowIndex; ++j) {
    EXml* k = data->GetChildAt(j);
    const zchar* name = k->GetName();
    if ((!header.empty() && Is(name, header.c_str())) || (!subCol.empty() && Is(name, subCol.c_str())))
      continue;
    LoadRow(row++, k, byPosition);
  }
}

// Loads and then brings scroll position, content size and picture up to date. The load also takes
// place without a host; only the display steps are skipped.
void ObjTbl::ReloadData(EXml* data) {
  LoadData(data);
  if (!Host) return;
  Host->ResetScroll();
  MnjWin* win = CtlWin();
  DevCon* dc = win ? win->NvoDevCon(nullptr) : nullptr;
  int w = 0, h = 0;
  MeasureContent(&w, &h, dc, 0);
  Host->SetContentDim(w, h, dc);
  // The device exists only if there was a window, and it must be released after measuring.
  if (dc) win->DelDevCon(dc);
  Host->Redraw(0);
}

void ObjTbl::LoadRow(int row, EXml* rowElm, int byPosition) {
  // -1 stands for the current row and -2 for the last; any other negative number, or one above the
  // limit, is ignored.
  if (row == -1) row = CurRow;
  else if (row == -2) row = GetRowTotal() - 1;
  if (row < 0 || row > tbl::kMaxRowIndex || !rowElm) return;
  // Caption and row are set up before the key is read, because the cells below are written through
  // that key.
  DefaultCaption(row);
  EnsureRow(row);
  const std::u16string key = GetRowKey(row);
  if (!RowElm(key.c_str(), true)) return;
  const size_t atts = rowElm->GetAttCount();
  if (byPosition) {
    // Attribute i goes to column i whatever its name is. Child elements are not read in this mode.
    for (size_t i = 0; i < atts && i < static_cast<size_t>(tbl::kMaxDisplayPos); ++i) {
      const zchar* id = ColId(static_cast<int>(i));
      if (!id) continue;
      const std::u16string col = id;
      SetCellTxt(key.c_str(), col.c_str(), rowElm->GetAttValAt(i), 0, 0, nullptr);
    }
    return;
  }
  for (size_t i = 0; i < atts; ++i) {
    const zchar* name = rowElm->GetAttName(i);
    // An attribute that names no column is dropped, whereas a child element of that kind is kept
    // below.
    if (ColIndex(name) >= 0) SetCellTxt(key.c_str(), name, rowElm->GetAttValAt(i), 0, 0, nullptr);
  }
  EXml* target = RowElm(key.c_str(), true);
  const size_t kids = rowElm->GetChildCount(nullptr);
  for (size_t i = 0; i < kids; ++i) {
    EXml* k = rowElm->GetChildAt(i);
    const zchar* name = k->GetName();
    if (Empty(name)) continue;
    // A cell may arrive as a child element as well as an attribute. WriteRows puts out cells as
    // children, so this branch is what lets its output be loaded again.
    if (ColIndex(name) >= 0) {
      SetCellTxt(key.c_str(), name, k->GetVal(), 0, 0, nullptr);
    } else if (target) {
      // A child that is no column stays under the row with its structure. Its old children are
      // removed first, so loading the same row twice does not double them.
      EXml* kept = target->GetChild(name, 0, 1, 0);
      if (kept) {
        kept->SetVal(k->GetValOrNull());
        kept->DelChildren();
        kept->CopyChildren(k);
      }
    }
  }
}

// ==== Writing =================================================================================

void ObjTbl::WriteRows(EXml* out) {
  if (!out || !Rows || !Host) return;
  const zchar* id = Host->GetAtt(u"id", 0, 0);
  out->SetName(id ? id : u"");
  // The empty row offered for appending is not data and is left out; the result never falls below
  // 0.
  const int count = std::max(0, GetRowTotal() - (AppendAllowed() ? 1 : 0));
  const size_t stored = Rows->GetChildCount(nullptr);
  bool numbered = true;
  // One name that is not a number is enough to treat the whole store as keyed. An empty store
  // counts as numbered.
  for (size_t i = 0; i < stored && numbered; ++i) numbered = AllDigits(Rows->GetChildName(i));
  if (numbered) {
    // Numbered rows are written by number, whatever their order in the store. The output element
    // is made before the lookup, so a row without stored cells still appears, empty, and later
    // rows keep their numbers.
    for (int i = 0; i < count; ++i) {
      EXml* r = out->AddChildByCode(u'r', i, nullptr);
      EXml* src = Rows->GetChild(Num(i).c_str(), 0, 0, 0);
      if (!r || !src) continue;
      for (size_t a = 0; a < src->GetAttCount(); ++a) r->AddChild(src->GetAttName(a), src->GetAttValAt(a));
      for (size_t k = 0; k < src->GetChildCount(nullptr); ++k) r->AddChildCopy(src->GetChildAt(k), 0);
    }
    return;
  }
  // Keyed rows have no numeric order, so they go out in stored order and under their own names, up
  // to the row count.
  for (size_t i = 0; i < stored && i < static_cast<size_t>(count); ++i) {
    EXml* src = Rows->GetChildAt(i);
    EXml* r = out->AddChild(src->GetName(), nullptr);
    if (!r) continue;
    for (size_t a = 0; a < src->GetAttCount(); ++a) r->AddChild(src->GetAttName(a), src->GetAttValAt(a));
    for (size_t k = 0; k < src->GetChildCount(nullptr); ++k) r->AddChildCopy(src->GetChildAt(k), 0);
  }
}

// Puts one row's cells straight into the given element, without a row element around them; a row
// that is not stored adds nothing.
void ObjTbl::WriteRow(int row, EXml* out) {
  if (!out) return;
  const std::u16string key = GetRowKey(row);
  EXml* src = RowElm(key.c_str(), false);
  if (!src) return;
  for (size_t a = 0; a < src->GetAttCount(); ++a) out->AddChild(src->GetAttName(a), src->GetAttValAt(a));
  for (size_t k = 0; k < src->GetChildCount(nullptr); ++k) out->AddChildCopy(src->GetChildAt(k), 0);
}

// A column changed by script: the host has stored the attribute in the definition already.
void ObjTbl::OnChildAtt(const zchar* childId, const zchar* name, const zchar* value) {
  if (!name || Empty(childId)) return;
  const int c = ColIndex(childId);
  // "-1" is the mark for the current column, not a column's own id, so it is turned away even if
  // the lookup accepts it.
  if (c < 0 || Is(childId, u"-1")) return;
  if (Is(name, u"name")) SetLineCell(Lines, c, kColCaption, value);
  else if (Is(name, u"type")) SetLineCellInt(Lines, c, kColType, tbl::TypeCodeOf(value));
  else if (Is(name, u"nd")) SetLineCellInt(Lines, c, kColNd, value ? TxtToInt(value) : -1);
  else if (Is(name, u"fmt")) SetLineCell(Lines, c, kColFmt, value);
}

// ==== Values ==================================================================================

const zchar* ObjTbl::GetVal(int display, int, int) {
  // A ColCount of 0 means the number of columns is not set, so only the lower bound is checked
  // then.
  if (CurCol < 0 || (ColCount > 0 && CurCol >= ColCount)) return u"";
  if (CurRow < 0 || CurRow >= GetRowTotal()) return u"";
  const std::u16string key = GetRowKey(CurRow);
  const zchar* id = ColId(CurCol);
  if (!id) return u"";
  const std::u16string col = id;
  return GetCellTxt(key.c_str(), col.c_str(), display);
}

// Only replaces the data; measuring and drawing are left to the caller, unlike in ReloadData.
void ObjTbl::SetValXml(EXml* node) { LoadData(node); }

// Copies by writing the other table into a temporary element and loading that. A source that is no
// ObjTbl, or is this table itself, changes nothing; the second case matters because LoadData
// clears the rows first.
void ObjTbl::CopyValFrom(BotonVrt* other) {
  ObjTbl* from = dynamic_cast<ObjTbl*>(other);
  if (!from || from == this) return;
  EXml* tmp = CtlNvoElm();
  if (!tmp) return;
  from->WriteRows(tmp);
  LoadData(tmp);
  // The temporary element belongs to this method and is released after the load.
  CtlDelElm(tmp);
}

// ==== Focus ===================================================================================

int ObjTbl::CanFocus() {
  if (!CtlBase::CanFocus()) return 0;
  const int n = ColLimit();
  for (int c = 0; c < n; ++c)
    if (IsColUsable(c)) return 1;
  return 0;
}

// Leaving the table finishes an edit: the editor's text is stored and the first change
// script found runs.
int ObjTbl::SetFocusState(int state, int, int) {
  if (!Host) return 1;
  TxtEdt* ed = CellEditor();
  if (state != 0) {
    if (state == FocusState) return 1;
    // On first entry the current column may be one that cannot be used, so the first usable one is
    // taken.
    if (state == 1 && FocusState == 0 && !IsColUsable(CurCol)) CurCol = FirstUsableCol();
    FocusState = state;
  } else {
    // OnLeave runs before the pending edit is stored, so its script still finds the old cell text.
    if (FocusState == 1) RunFirstScript({Host->GetAtt(u"OnLeave", 0, 0)});
    if (FocusState == 0) return 1;
    // There is an edit to store only when the caret is in the cell editor and not in the host.
    if (ed && ed->GetCaretState() && !Host->GetCaretState()) {
      CommitCellEdit();
      Host->ClearTxtUndo();
      const zchar* id = ColId(CurCol);
      const std::u16string col = id ? id : u"";
      // The column's own scripts stand before the table's, so a table script runs only when the
      // column has none.
      RunFirstScript({col.empty() ? nullptr : Host->FindChildAtt(col.c_str(), u"OnEnter"),
                      col.empty() ? nullptr : Host->FindChildAtt(col.c_str(), u"OnChange"),
                      Host->GetAtt(u"OnEnter", 0, 0), Host->GetAtt(u"OnChange", 0, 0),
                      Host->GetAtt(u"OnChangeEdt", 0, 0)});
      ed->SetCaretState(0);
      // Emptied only after the commit above has read the text; clearing it earlier would store an
      // empty cell.
      ed->SetTxt(u"");
    }
    SearchLen = 0;
    FocusState = 0;
    EditMode = 0;
    if (ed) ed->SetCaretState(0);
  }
  Host->Redraw(0);
  return 1;
}

void ObjTbl::CommitCellEdit() {
  TxtEdt* ed = CellEditor();
  if (!ed) return;
  // The old text has to be taken before SetCellTxt overwrites it.
  PrevCellTxt = GetCellTxt(u"-1", u"-1", 1);
  std::u16string t = ed->GetTxt() ? ed->GetTxt() : u"";
  // Text made only of blanks, tabs and line breaks is stored as empty; otherwise leading and
  // trailing blanks are kept.
  if (t.find_first_not_of(u" \t\r\n") == std::u16string::npos) t.clear();
  SetCellTxt(u"-1", u"-1", t.c_str(), 1, 0, nullptr);
}

void ObjTbl::LoadCellEditor() {
  if (TxtEdt* ed = CellEditor()) {
    const std::u16string t = GetCellTxt(u"-1", u"-1", 1);
    ed->SetTxt(t.c_str());
  }
}

// ==== Measures ================================================================================

int ObjTbl::GetColsWidth(int first, int count) {
  const int lines = Lines ? static_cast<int>(Lines->GetChildCount(nullptr)) : 0;
  int sum = 0;
  for (int i = std::max(0, first); i < lines && i < first + count; ++i) sum += GetLineCellInt(Lines, i, kWidth);
  return sum;
}

// Every change of height has to drop the cached sums, or GetRowsHeight would go on answering from
// the old ones.
void ObjTbl::SetRowHeight(int row, int height) {
  SetLineCellInt(Lines, row, kHeight, height);
  rowTopsOk_ = false;
}

// Builds running sums once, until the flag is cleared: heights 20, 30 and 25 give 0, 20, 50, 75.
// The extra entry at the end holds the full height.
void ObjTbl::RowTops() {
  if (rowTopsOk_) return;
  const size_t lines = Lines ? Lines->GetChildCount(nullptr) : 0;
  rowTops_.assign(lines + 1, 0);
  for (size_t i = 0; i < lines; ++i) rowTops_[i + 1] = rowTops_[i] + GetLineCellInt(Lines, static_cast<int>(i), kHeight);
  rowTopsOk_ = true;
}

// The height is the difference of two sums: with the tops 0, 20, 50, 75, first 1 and count 2 give
// 75 - 20 = 55. Both ends are clamped, so a range partly outside counts only its inner part; the
// wider type keeps first + count from overflowing.
int ObjTbl::GetRowsHeight(int first, int count) {
  if (count <= 0) return 0;
  RowTops();
  const long long lines = static_cast<long long>(rowTops_.size()) - 1;
  const long long a = std::clamp<long long>(first, 0, lines);
  const long long b = std::clamp<long long>(static_cast<long long>(first) + count, 0, lines);
  return b > a ? static_cast<int>(rowTops_[static_cast<size_t>(b)] - rowTops_[static_cast<size_t>(a)]) : 0;
}

int ObjTbl::GetMaxChars() {
  if (CurCol < 0) return 0;
  const zchar* nc = ColDefAtt(CurCol, u"nc");
  // 0 is the answer for no limit as well as for no current column.
  return nc ? TxtToInt(nc) : 0;
}

// With a font text that text, else the element's font; emphasis is bold. Without a
// device the font is selected into one made for the purpose.
int ObjTbl::SelectFnt(int emphasis, DevCon* dc, const zchar* fnt) {
  if (!Host) return 0;
  MnjWin* win = CtlWin();
  DevCon* own = nullptr;
  if (!dc) {
    own = win ? win->NvoDevCon(nullptr) : nullptr;
    // With neither a given device nor a window to make one, nothing can be selected and 0 is
    // returned.
    if (!own) return 0;
    dc = own;
  }
  const zchar* face = nullptr;
  int size = 0, bold = 0, italic = 0, underline = 0;
  if (fnt) Host->ParseFnt(fnt, &face, &size, &bold, &italic, &underline);
  else Host->GetElmFnt(&face, &size, &bold, &italic, &underline);
  // Emphasis can only add weight: a font that is bold by itself stays bold without it.
  HFONT f = dc->GetFnt(face, size, 0, bold || emphasis ? 700 : 0, italic, underline);
  const int r = dc->SelFnt(f);
  // Only a device made here is released; one passed in stays with the caller, with the font
  // selected.
  if (own) win->DelDevCon(own);
  return r;
}
