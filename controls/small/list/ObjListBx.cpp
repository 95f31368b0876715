// ObjListBx: the list box's values, item list, keys, mouse, focus, links and records.
//
// Sections: construction and values | item list | choosing and keys | mouse and focus |
// positioning | records and form values
#include "controls/small/list/ObjListBx.h"

#include <algorithm>
#include <string>

#include "controls/common/CtlLib.h"
#include "ctl/ObjBs.h"
#include "shared/ztext.h"
#include "win/VnEvnt.h"
#include "xml/AXml.h"
#include "xml/EXml.h"

namespace {

// Runs a list with two positions, a cursor that keys and clicks move and an active row whose first
// cell is the box's value. A key goes through OnKey, which tries the hot key, the type-ahead,
// choosing and navigation in that order and stops at the first that handles it. Choosing runs the
// element's scripts and then lets the active row catch up with the cursor. Links and records
// refill, search or edit the same item list, while form output reads its active row.
enum : int {
  kChBack = 8, kChEnter = 13, kChEsc = 27, kChSpace = 32,
  kVkShift = 16, kVkCtrl = 17, kVkAlt = 18,
  kVkPgUp = 33, kVkPgDn = 34, kVkEnd = 35, kVkHome = 36, kVkUp = 38, kVkDown = 40,
};

const CtlAttDefault kDefaults[] = {
    {u"brdr", u"2,1"},        {u"clr", u"10,40,100"}, {u"bclr", u"255,255,255"},
    {u"clrBrdr", u"210,210,210"}, {u"fnt", u"Arial,15"},
};

bool Set(const zchar* v) { return v && *v; }
// Folds a-z alone, so 'b' (98) becomes 'B' (66) while accented letters stay as typed and match
// only their own case.
zchar Upper(zchar c) { return c >= 'a' && c <= 'z' ? static_cast<zchar>(c - 32) : c; }

// The text of child i of a record; null when there is none.
EXml* Child(EXml* rec, size_t i) {
  return rec && i < rec->GetChildCount(nullptr) ? rec->GetChildAt(i) : nullptr;
}
// Null tells the caller that the parameter was left out, and WriteValRec then falls back to row -1
// and column 0.
const zchar* ChildVal(EXml* rec, size_t i) {
  EXml* c = Child(rec, i);
  return c ? c->GetVal() : nullptr;
}

void RunAtt(ObjBs* host, const zchar* name) {
  const zchar* s = host->GetAtt(name, 0, 0);
  if (!Set(s)) return;
  const std::u16string text = s;  // the script may change the attribute it runs from
  host->RunScr(text.c_str());
}

}  // namespace

// ---- Construction and values --------------------------------------------------------------------

ObjListBx::ObjListBx(ObjBs* host) : CtlBase(host, u"list", kDefaults, std::size(kDefaults)) {
  if (!Host) return;
  Host->SetAtt(u"id", u"list");
  Host->SetAtt(u"dim", u"10,5");
  Host->AddScrollBars(2, 0);
}

void ObjListBx::ApplyAtts() {
  if (!Host) return;
  // The load gives the starting cursor. Unless ctl::IsActive holds, that row is not chosen yet and
  // ActiveIdx keeps its earlier value, -1 at first.
  CursorIdx = Host->LoadElmnLst(u"elmn");
  if (ctl::IsActive(Host)) ActiveIdx = CursorIdx;
}

void ObjListBx::ExecStart() { ctl::NotifyIfActive(Host); }

const zchar* ObjListBx::GetVal(int, int, int) {
  const zchar* v = items_.Cell(ActiveIdx, 0);
  return v ? v : u"";
}

void ObjListBx::SetValEx(const zchar* text, int, int) { SetVal(text); }

void ObjListBx::SetVal(const zchar* text) {
  if (ActiveIdx < 0) return;
  items_.SetCell(ActiveIdx, 0, text);
}

// ---- Item list ------------------------------------------------------------------------------------

const zchar* ObjListBx::GetItemTxt(int row, const zchar* text, int column) {
  if (!text) return items_.Cell(row, column);
  if (!items_.SetCell(row, column, text)) return nullptr;
  // Reads the cell back, so the caller gets the list's own text and not the pointer it passed in.
  return items_.Cell(row, column);
}

void ObjListBx::SetItems(EXml* rowset) { items_.CopyFrom(rowset); }

// Follows the cursor, not the active row, because Choose notifies the links before ActiveIdx has
// moved.
EXml* ObjListBx::GetCurItem() { return items_.Row(std::max(0, CursorIdx)); }

void ObjListBx::SelItem(int row, int column, const zchar* text, int makeCurrent) {
  // A refused write leaves both positions alone, so neither can end up on a row the list would not
  // take.
  if (!items_.SetCell(row, column, text)) return;
  if (makeCurrent) CursorIdx = ActiveIdx = row;
}

int ObjListBx::RecvLinkData(int, int, int, int, int, EXml* item, const zchar*) {
  if (!Host) return 0;
  Host->DelItems();
  EXml* list = items_.Make();
  if (!list) return 0;
  list->DelChildren();
  for (size_t n = 0; item && n < item->GetChildCount(nullptr); ++n) {
    EXml* child = item->GetChildAt(n);
    if (!child) continue;
    EXml* row = list->AddChild(child->GetName(), child->GetValOrNull());
    if (!row) continue;
    // Columns go by attribute position and the source names are dropped: a="1" b="2" becomes
    // c0="1" c1="2". A null value is stored as "" so that later columns keep their places.
    for (size_t j = 0; j < child->GetAttCount(); ++j) {
      const zchar* v = child->GetAttValAt(j);
      row->SetAttEx(u"c", 1, v ? v : u"", 0, static_cast<int>(j));
    }
    row->CopyChildren(child);
  }
  // The rows keep their values but are named for their place, so that they read as items.
  items_.Renumber();
  CursorIdx = 0;
  return 1;
}

// ---- Choosing and keys ----------------------------------------------------------------------------

void ObjListBx::Choose(bool byKey) {
  if (byKey) Host->NotifyLinks(0, 0, 0, 0, 0);
  // Both scripts run while ActiveIdx still names the old row, so GetVal gives them the previous
  // value. The cursor is read only afterwards, so a script that moves it decides which row becomes
  // active.
  RunAtt(Host, u"OnEnter");
  RunAtt(Host, u"OnChange");
  ActiveIdx = CursorIdx;
}

int ObjListBx::ScrollToCursor() {
  int x = 0, y = 0, w = 0, h = 0;
  Host->GetPaintDim(nullptr, nullptr, &x, &y, &w, &h, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
  int barW = 0, hOff = 0, hPos = 0, hasH = 0, hShown = 0, vOff = 0, vPos = 0, hasV = 0, vShown = 0;
  Host->GetScrollState(&barW, &hOff, &hPos, &hasH, &hShown, &vOff, &vPos, &hasV, &vShown);
  int rx = x + MarginL - hOff;
  // The row's top on the page, less what is scrolled away. With y 100, cursor 3, LineH 20, MarginT
  // 2 and vOff 40 it is 100 + 60 + 2 - 40 = 122.
  int ry = y + CursorIdx * LineH + MarginT - vOff;
  return Host->ScrollIntoView(&rx, &ry, w - MarginR - (vShown ? barW : 0) - MarginL, LineH);
}

void ObjListBx::ShowCurItem() {
  if (Host) ScrollToCursor();
}

// Step 3: typed characters gather into SearchTxt; the first item starting with them becomes
// cursor and active item, without scripts or links.
int ObjListBx::TypeAhead(VnEvntK* e, int code) {
  // Backspace shortens the search, and Enter and Esc are not added to it. In each case the
  // remaining text is searched again, so a match uses up that key too. Once kSearchMax characters
  // are held, further ones are dropped.
  if (code == kChBack) {
    if (SearchLen > 0) --SearchLen;
  } else if (SearchLen < kSearchMax && code != kChEnter && code != kChEsc) {
    SearchTxt[SearchLen++] = Upper(static_cast<zchar>(code));
  }
  if (SearchLen <= 0) return 0;
  for (int i = 0; i < items_.Count(); ++i) {
    const zchar* t = items_.Cell(i, 0);
    if (!t) continue;
    int j = 0;
    while (j < SearchLen && t[j] && Upper(t[j]) == SearchTxt[j]) ++j;
    // The comparison also stops at the end of the item, so an item shorter than the search cannot
    // match. For "AB", "Axe" stops at 1 and is passed over, while "abc" reaches 2 and is taken.
    if (j < SearchLen) continue;
    CursorIdx = ActiveIdx = i;
    Host->Redraw(0);
    ScrollToCursor();
    ctl::Consume(e);
    return 1;
  }
  return 0;
}

// Step 5: PgUp and PgDn move by the rows in view, the others by one or to an end.
int ObjListBx::Navigate(VnEvntK* e, int code) {
  const int before = CursorIdx;
  // This is -1 for an empty list. The comparisons below then keep the cursor at 0 for End and
  // Down.
  const int last = Last();
  if (code == kVkEnd) {
    if (CursorIdx < last) CursorIdx = last;
  } else if (code == kVkHome) {
    if (CursorIdx > 0) CursorIdx = 0;
  } else if (code == kVkUp) {
    if (CursorIdx > 0) --CursorIdx;
  } else if (code == kVkDown) {
    if (CursorIdx < last) ++CursorIdx;
  } else {
    int h = 0;
    Host->GetPaintDim(nullptr, nullptr, nullptr, nullptr, nullptr, &h, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr, nullptr, nullptr);
    int barW = 0, hOff = 0, hPos = 0, hasH = 0, hShown = 0, vOff = 0, vPos = 0, hasV = 0, vShown = 0;
    Host->GetScrollState(&barW, &hOff, &hPos, &hasH, &hShown, &vOff, &vPos, &hasV, &vShown);
    // RowH falls back to 20 while LineH is still 0, which keeps these divisions from dividing by
    // zero. With vOff 40, h 104, margins of 2, no horizontal bar and 20-pixel rows, first is 2,
    // visible 5 and lastVisible 6.
    const int first = vOff / RowH();
    const int visible = (h - barW * (hasH ? 1 : 0) - MarginB - MarginT) / RowH();
    const int lastVisible = first + visible - 1;
    if (code == kVkPgUp) {
      // The first press goes to the top row in view, the next one a page back less one row: with 5
      // visible rows and first 10, the cursor goes from 12 to 10, then to 6.
      CursorIdx = CursorIdx == first ? std::max(0, CursorIdx - visible + 1) : first;
    } else {
      // Mirrors PgUp: from lastVisible 6 with 5 visible rows and 20 items, it goes to min(11, 20)
      // - 1 = 10, so the old bottom row stays as overlap.
      CursorIdx = CursorIdx == lastVisible ? std::min(CursorIdx + visible, items_.Count()) - 1
                                           : lastVisible;
    }
    // A short list has fewer items than visible rows: with 3 items and lastVisible 4, the cursor
    // is brought back to 2. An empty list gives 0.
    CursorIdx = std::clamp(CursorIdx, 0, std::max(0, last));
  }
  if (ctl::IsActive(Host)) Choose(true);
  // Navigation ends the typed search, so the next character starts a new one.
  SearchLen = 0;
  // When the cursor stayed put the key is not consumed, which leaves it for the caller to use.
  if (CursorIdx == before) return 0;
  ScrollToCursor();
  Host->Redraw(0);
  ctl::Consume(e);
  return 1;
}

int ObjListBx::OnKey(VnEvntK* e, int flag, Base**) {
  if (!e || !Host) return 0;
  try {
    int code = 0, kind = 0, shift = 0, ctrl = 0, alt = 0;
    e->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
    if ((kind == kKeyDown && (code == kVkShift || code == kVkCtrl)) ||
        (kind == kKeySysDown && code == kVkAlt))
      return 0;
    const bool caret = Host->GetCaretState() != 0;
    const zchar* hk = Host->GetAtt(u"hk", 0, 0);
    // Upper-cased to compare with the key code, so an "hk" of "l" answers to code 76.
    const zchar hot = Set(hk) ? Upper(hk[0]) : 0;
    if (!caret && hot && code == hot && kind == kKeySysDown && alt && !shift && !ctrl &&
        Host->GetPageFocus() && FocusState == 0) {
      Host->SetFocus();
      FocusState = 1;
      Host->Redraw(0);
      ctl::Consume(e);
      return 1;
    }
    // Type-ahead, choosing and navigation all need this. The hot key above does not, since its
    // purpose is to bring focus to a box that lacks it.
    const bool ready = flag == 0 && !caret && FocusState == 1;
    // Comes before choosing because a space may belong to the search: after "NEW", it continues
    // towards "New York". Only when nothing matches does the space go on to choose the cursor row.
    if (kind == kKeyChar && ready && TypeAhead(e, code)) return 1;
    const bool choosing = kind == kKeyChar && (code == kChSpace || (code == kChEnter && !ctrl));
    // Requiring the cursor to differ from the active row keeps a repeated Enter or Space from
    // running the scripts again.
    if (choosing && ready && ActiveIdx != CursorIdx && Host->IsModifiable()) {
      Choose(true);
      Host->Redraw(0);
      ScrollToCursor();
      ctl::Consume(e);
      return 1;
    }
    if (kind != kKeyDown || !ready) return 0;
    switch (code) {
      case kVkPgUp: case kVkPgDn: case kVkEnd: case kVkHome: case kVkUp: case kVkDown:
        return Navigate(e, code);
      default: return 0;
    }
  } catch (...) {
    return 0;
  }
}

// ---- Mouse and focus --------------------------------------------------------------------------------

int ObjListBx::OnMouseDown(VnEvntM* m) {
  if (!m || !Host) return 0;
  // Consumed before any test, so a click on an unavailable box counts as handled as well.
  ctl::Consume(m);
  if (!Host->IsAvailable() || !CanFocus()) return 1;
  // A box that may not be modified still takes focus, but its cursor and active row stay as they
  // are.
  if (!Host->IsModifiable()) {
    Host->SetFocus();
    SetFocusState(1, 0, 0);
    return 1;
  }
  int kind = 0, mx = 0, my = 0;
  m->GetMouse(&kind, &mx, &my);
  int y = 0;
  Host->GetPaintDim(nullptr, nullptr, nullptr, &y, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, nullptr, nullptr);
  int barW = 0, hOff = 0, hPos = 0, hasH = 0, hShown = 0, vOff = 0, vPos = 0, hasV = 0, vShown = 0;
  Host->GetScrollState(&barW, &hOff, &hPos, &hasH, &hShown, &vOff, &vPos, &hasV, &vShown);
  const int rows = ctl::DimRows(Host);
  if (my >= y + MarginT && my < y + MarginT + LineH * rows) {
    // Turns the click into a row of the whole scrolled list: with y 100, MarginT 2, vOff 40, LineH
    // 20 and my 145, it is 83 / 20 = 4.
    CursorIdx = (vOff - MarginT - y + my) / RowH();
    // A click in the blank room under the last item picks that last item.
    CursorIdx = std::clamp(CursorIdx, 0, std::max(0, Last()));
  }
  // Focus is set before Choose, so the scripts run with the box already focused.
  Host->SetFocus();
  SetFocusState(1, 0, 0);
  Choose(false);
  Host->Redraw(0);
  return 1;
}

int ObjListBx::SetFocusState(int state, int, int) {
  if (!Host) return 1;
  if (state == 0) {
    // "OnLeave" runs before FocusState is cleared, so the script still finds the box focused.
    // States other than 1 are cleared without it.
    if (FocusState == 1) RunAtt(Host, u"OnLeave");
    if (FocusState != 0) {
      FocusState = 0;
      Host->Redraw(0);
    }
  } else if (state > 0 && FocusState == 0) {
    FocusState = state;
    Host->Redraw(0);
  }
  return 1;
}

// ---- Positioning ------------------------------------------------------------------------------------

int ObjListBx::SetCurPos(const zchar* row, const zchar* column, int, const zchar* search) {
  if (!Host) return 1;
  if (!search) {
    if (row) {
      const int i = TxtToInt(row);
      CursorIdx = i < 0 || i >= items_.Count() ? 0 : i;
    }
    // With a null row the cursor stays and simply becomes the active row. No scripts or links run
    // on this path.
    ActiveIdx = CursorIdx;
    Host->Redraw(0);
    return 1;
  }
  const int col = std::max(0, column ? TxtToInt(column) : 0);
  for (int i = 0; i < items_.Count(); ++i) {
    // The first match wins, and without a match both positions stay where they were.
    const zchar* cell = items_.Cell(i, col);
    if (cell && TxtCmp(cell, search) == 0) {
      CursorIdx = ActiveIdx = i;
      Host->Redraw(0);
      break;
    }
  }
  return 1;
}

// ---- Records and form values --------------------------------------------------------------------

void ObjListBx::RebuildFrom(EXml* rowset) {
  EXml* list = items_.Make();
  if (!list) return;
  list->DelChildren();
  for (size_t i = 0; rowset && i < rowset->GetChildCount(nullptr); ++i) {
    EXml* src = rowset->GetChildAt(i);
    for (size_t j = 0; src && j < src->GetAttCount(); ++j)
      items_.SetCell(static_cast<int>(i), static_cast<int>(j), src->GetAttValAt(j));
    // A row without attributes gets no cell from the loop above, so it is made here to keep its
    // place among the rows.
    if (src && src->GetAttCount() == 0) items_.MakeRow(static_cast<int>(i));
  }
}

int ObjListBx::WriteValRec(EXml* out, const zchar*, int, int mode, EXml* params) {
  if (!out) return 0;
  if (mode == 1) {
    out->SetValInt(items_.Count());
    return 1;
  }
  const zchar* rowTxt = ChildVal(params, 1);
  int row = rowTxt ? TxtToInt(rowTxt) : -1;
  // A missing or -1 row means the active one; when none is active either, the next line turns -1
  // into row 0.
  if (row == -1) row = ActiveIdx;
  row = std::max(0, row);
  const zchar* colTxt = ChildVal(params, 2);
  const int col = std::max(0, colTxt ? TxtToInt(colTxt) : 0);
  const zchar* cell = items_.Cell(row, col);
  out->SetVal(cell ? cell : u"");
  return 1;
}

int ObjListBx::ReadValRec(int, int, int, int, int, EXml* rec, int, int, int mode, EXml*, int,
                          int) {
  if (!Host) return 0;
  switch (mode) {
    case 1: case 5: {
      EXml* key = Child(rec, 1);
      // A second child that has children of its own is a new rowset; otherwise its text is looked
      // up in the first column.
      if (key && key->GetChildCount(nullptr) > 0) {
        RebuildFrom(key);
      } else {
        const std::u16string want = key ? key->GetVal() : u"";
        for (int i = 0; i < items_.Count(); ++i) {
          const zchar* cell = items_.Cell(i, 0);
          // The loop goes on after a match, so the last of several equal rows becomes current,
          // unlike in SetCurPos, where the first does.
          if (want == (cell ? cell : u"")) CursorIdx = ActiveIdx = i;
        }
      }
      Host->Redraw(0);
      return 1;
    }
    case 3: case 7: {
      const size_t n = rec ? rec->GetChildCount(nullptr) : 0;
      // Exactly two children mean a whole rowset in the first. Otherwise the children are value,
      // one not read here, row and column: "Red", x, "2", "1" writes "Red" to row 2, column 1.
      if (n == 2) {
        RebuildFrom(Child(rec, 0));
      } else {
        const zchar* value = ChildVal(rec, 0);
        const zchar* rowTxt = ChildVal(rec, 2);
        const zchar* colTxt = n == 3 ? nullptr : ChildVal(rec, 3);
        items_.SetCell(rowTxt ? TxtToInt(rowTxt) : 0, colTxt ? TxtToInt(colTxt) : 0,
                       value ? value : u"");
      }
      Host->Redraw(0);
      return 1;
    }
    case 8: return 0;
    case 9:
      if (items_.List()) items_.List()->Clear();
      Host->Redraw(0);
      return 1;
    default: return 1;
  }
}

void ObjListBx::AddFormVal(EXml* form, int, int) {
  if (!form || !Host) return;
  const zchar* id = Host->GetAtt(u"id", 0, 0);
  const zchar* v = items_.Cell(ActiveIdx, 0);
  // An element without an id, or an empty or missing value, adds nothing to the form.
  if (!Set(id) || !Set(v)) return;
  const std::u16string value = v;
  EXml* child = form->AddChild(id, value.c_str());
  for (int col = 0; child; ++col) {
    const zchar* cell = items_.Cell(ActiveIdx, col);
    // The first empty cell ends the record: "7", "Red", "", "x" sends only "7" and "Red". Past the
    // last column the missing cell ends the loop.
    if (!Set(cell)) break;
    if (EXml* c = child->GetOrAddChildAt(static_cast<size_t>(col))) c->SetVal(cell);
  }
}
