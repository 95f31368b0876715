// ObjCmbBx: the edit and combo box's values, item list, keys, mouse, focus and links.
//
// Sections: construction and values | item list | keys | mouse and focus | positioning
#include "controls/textentry/ObjCmbBx.h"

#include <algorithm>
#include <string>
#include <vector>

#include "controls/common/CtlLib.h"
#include "ctl/ObjBs.h"
#include "ctl/TxtEdt.h"
#include "shared/ztext.h"
#include "win/VnEvnt.h"
#include "xml/AXml.h"
#include "xml/EXml.h"

namespace {

enum : int {
  kChBack = 8, kChSpace = 32,
  // These key codes overlap with characters: 38 is also "&" and 40 is "(". OnKey therefore
  // compares them only after it has checked that the event is a key-down.
  kVkPgUp = 33, kVkPgDn = 34, kVkEnd = 35, kVkHome = 36, kVkUp = 38, kVkDown = 40,
};

bool Set(const zchar* v) { return v && *v; }
std::u16string Str(const zchar* s) { return s ? std::u16string(s) : std::u16string(); }
// Null equals nothing, not even another null, so a missing cell is never taken for a match.
bool Same(const zchar* a, const zchar* b) { return a && b && TxtCmp(a, b) == 0; }
std::u16string Num(long long v) { return FromUtf8(std::to_string(v)); }
// "r3", "c0": a prefix letter and an index.
std::u16string Named(zchar prefix, size_t i) {
  std::u16string s(1, prefix);
  s += Num(static_cast<long long>(i));
  return s;
}

// A column text that is not all digits names an attribute ("-1" too).
bool IsName(const zchar* col) {
  if (!col) return false;
  for (const zchar* p = col; *p; ++p)
    if (*p < '0' || *p > '9') return true;
  return false;
}

}  // namespace

// ---- Construction and values --------------------------------------------------------------------

ObjCmbBx::ObjCmbBx(ObjBs* host, int editMode)
    : ObjEdtTxt(host, editMode ? u"edt" : u"cmb"), editMode_(editMode ? 1 : 0) {
  // The script colours read -1 until "ObjColor" has read them.
  std::fill(std::begin(ClrCache), std::end(ClrCache), -1);
  if (Host) {
    Host->SetAtt(u"id", editMode_ ? u"edt" : u"cmb");
    Host->SetAtt(u"dim", u"7,1");
  }
  // The width of the strip at the right edge that OnMouseDown treats as the button.
  btnWidth = 14;
  if (editMode_) items_.Make();
}

bool ObjCmbBx::NullOff() {
  // Only a "Null" value starting with "N" forbids an empty choice; without the attribute the
  // choice may be empty.
  const zchar* n = Host ? Host->GetAtt(u"Null", 0, 0) : nullptr;
  return n && n[0] == 'N';
}

void ObjCmbBx::ApplyAtts() {
  if (!Host) return;
  curIdx = Host->LoadElmnLst(u"elmn") == 0 ? 0 : -1;
  Host->AddTxtScrollBars(0, 1);
  if (editMode_ && Edt()) {
    const zchar* t = Host->GetChildTxt(0);
    if (t) {
      const std::u16string text = t;
      SetValEx(text.c_str(), 1, 1);
    } else {
      // SetVal also resets curIdx through SelectByText, while SetValEx in edit mode changes only
      // the text.
      SetVal(u"");
    }
  }
}

void ObjCmbBx::ExecStart() { ctl::NotifyIfActive(Host); }

const zchar* ObjCmbBx::GetVal(int raw, int edtArg, int) {
  if (editMode_) return GetValTxt(raw, edtArg);
  return items_.Cell(curIdx, 0);
}

void ObjCmbBx::SetValEx(const zchar* text, int display, int limit) {
  const std::u16string t = Str(text);
  // Null is passed on as null and not as an empty text.
  if (editMode_) SetValTxt(text ? t.c_str() : nullptr, display, limit);
  else SelectByText(text ? t.c_str() : nullptr, display);
}

void ObjCmbBx::SetVal(const zchar* text) {
  const std::u16string t = Str(text);
  SelectByText(text ? t.c_str() : nullptr, 0);
}

void ObjCmbBx::SelectByText(const zchar* text, int display) {
  // Without a match the choice falls to nothing, or to the first item where an empty choice is not
  // allowed.
  curIdx = NullOff() ? 0 : -1;
  for (int i = 0; i < items_.Count(); ++i) {
    const zchar* c = items_.Cell(i, 0);
    // The loop does not stop at a match, so the last of several equal items is chosen; MatchItem
    // takes the first. Empty texts never match here.
    if (Set(c) && Set(text) && TxtCmp(c, text) == 0) {
      curIdx = i;
      typedMark = 0;
    }
  }
  if (editMode_) SetValTxt(text, display, 1);
}

int ObjCmbBx::FireChange(int scope) { return RunChangeScript(scope); }

int ObjCmbBx::GetRows() { return ctl::DimRows(Host); }

// ---- Item list ------------------------------------------------------------------------------------

const zchar* ObjCmbBx::GetItemTxt(int row, const zchar* text, int column) {
  // A null text only reads the cell. Any other text is stored first and then read back, with null
  // for a failed store.
  if (!text) return items_.Cell(row, column);
  if (!items_.SetCell(row, column, text)) return nullptr;
  return items_.Cell(row, column);
}

void ObjCmbBx::SetItems(EXml* rowset) { items_.CopyFrom(rowset); }

EXml* ObjCmbBx::GetCurItem() { return curIdx >= 0 ? items_.Row(curIdx) : nullptr; }

void ObjCmbBx::MatchItem() {
  // Finds the item for the text now in the control. Text that is not in the list leaves curIdx at
  // -1, and then the links are not notified.
  const std::u16string v = Str(GetVal(1, 0, 0));
  curIdx = -1;
  if (!items_.List()) return;
  for (int i = 0; i < items_.Count(); ++i) {
    if (Same(items_.Cell(i, 0), v.c_str())) {
      curIdx = i;
      Host->NotifyLinks(0, 0, 0, 0, 0);
      return;
    }
  }
}

int ObjCmbBx::RecvLinkData(int, int, int, int, int, EXml* item, const zchar*) {
  if (!Host) return 0;
  // Each child of item becomes a row "r0", "r1" and so on. Its attributes are stored twice, by
  // position and by name: id=7, colour=Red gives c0=7, c1=Red, id=7 and colour=Red. A null item
  // leaves the list empty.
  Host->DelItems();
  EXml* list = items_.Make();
  if (!list) return 0;
  list->DelChildren();
  for (size_t n = 0; item && n < item->GetChildCount(nullptr); ++n) {
    EXml* child = item->GetChildAt(n);
    if (!child) continue;
    EXml* row = list->AddChild(Named('r', n).c_str(), child->GetValOrNull());
    for (size_t j = 0; j < child->GetAttCount(); ++j) {
      const zchar* name = child->GetAttName(j);
      // This name ends the columns; it and the attributes after it are not copied.
      if (Same(name, u"z_ColName")) break;
      const std::u16string value = Str(child->GetAttValAt(j));
      row->SetAttVal(Named('c', j).c_str(), value.c_str());
      if (Set(name)) row->SetAttVal(name, value.c_str());
    }
    row->CopyChildren(child);
  }
  const zchar* agr = Host->GetAtt(u"agrNull", 0, 0);
  if (agr && agr[0] == 'Y') {
    // The list may already have an "r0", so the rows are renumbered after the empty one goes in
    // front.
    if (EXml* empty = list->InsChild(0, u"r0", nullptr)) empty->AddChild(u"c0", nullptr);
    items_.Renumber();
  }
  curIdx = 0;
  return 1;
}

// ---- Keys -------------------------------------------------------------------------------------------

void ObjCmbBx::KeepChoice() {
  // Must run before curIdx changes, because outside edit mode the old value is read through it.
  const zchar* v = GetVal(0, 0, 0);
  const std::u16string old = Str(v);
  // An empty value counts as none.
  SetKept(Set(v) ? old.c_str() : nullptr, Set(v) ? old.c_str() : nullptr);
}

void ObjCmbBx::ShowChoice(bool fire) {
  // Expects curIdx to be set already. The editor's text and the links are updated before the
  // change script runs, so the script finds the new choice in place.
  if (TxtEdt* ed = Edt()) {
    const std::u16string now = Str(items_.Cell(curIdx, 0));
    ed->SetTxt(now.c_str());
  }
  Host->NotifyLinks(0, 0, 0, 0, 0);
  if (fire) FireChange(0);
  Host->Redraw(0);
}

void ObjCmbBx::Step(int index) {
  // The index is not checked here; callers pass only rows that exist.
  KeepChoice();
  curIdx = index;
  if (typedMark) {
    if (TxtEdt* ed = Edt()) ed->SetCaretState(0);
    typedMark = 0;
  }
  ShowChoice(true);
}

// Typed letters, digits, Backspace and Space choose the first item that begins with them:
// typed letters are upper case and match either case; a digit or a blank only itself.
int ObjCmbBx::PrefixSearch(VnEvntK* e, int code, int kind, bool focused, bool modifiable) {
  // With "Red", "Rose" and "Blue", "r" chooses "Red"; a following "o" fails on its "e" and chooses
  // "Rose". The result is 1 only if the key was used up, so that OnKey goes no further.
  const bool letter = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
  const bool takes = letter || (code >= '0' && code <= '9') || code == kChBack || code == kChSpace;
  if (!takes) {
    // Any other character ends the typed run, and so does a key without the focus. Arrow keys and
    // the like keep it while the focus stays.
    if (kind == kKeyChar || !focused) typedCnt = 0;
    return 0;
  }
  // The same letter also arrives as a key-down event; only the character event is stored, so it
  // counts once.
  if (kind != kKeyChar) {
    if (!focused) typedCnt = 0;
    return 0;
  }
  // A blank cannot start a run. It is left to OnKey, which uses it to clear the choice.
  if (!focused || !modifiable || (code == kChSpace && typedCnt == 0)) {
    typedCnt = 0;
    return 0;
  }
  if (code == kChBack) {
    typedCnt = std::max(0, typedCnt - 1);
  } else if (typedCnt < kTypedMax) {
    typed[typedCnt++] = static_cast<zchar>(code >= 'a' && code <= 'z' ? code - 32 : code);
  }
  for (int i = 0; i < items_.Count(); ++i) {
    const zchar* t = items_.Cell(i, 0);
    if (!Set(t)) continue;
    const int len = static_cast<int>(TxtLen(t));
    // An item shorter than the typed text matches by the characters it has. The current item is
    // excepted, so that further letters can lead on to a longer one.
    if (i == curIdx && len < typedCnt) continue;
    bool match = true;
    // After Backspace has emptied the run nothing is compared, and the first item with a text is
    // chosen.
    for (int j = 0; j < typedCnt && j < kTypedMax && j < len && match; ++j) {
      const zchar want = typed[j];
      match = t[j] == want || (want >= 'A' && want <= 'Z' && t[j] == want + 32);
    }
    if (!match) continue;
    KeepChoice();
    curIdx = i;
    ShowChoice(true);
    break;
  }
  // Letters beyond the chosen text are dropped: with "Red" chosen and "REDX" typed without another
  // match, the count goes back from 4 to 3.
  typedCnt = std::min(typedCnt, static_cast<int>(TxtLen(items_.Cell(curIdx, 0))));
  ctl::Consume(e);
  return 1;
}

int ObjCmbBx::OnKey(VnEvntK* e, int flag, Base** out) {
  if (!e || !Host) return 0;
  // The common key handling goes first; a key it finished or kept is not looked at again.
  HandleKey(static_cast<int>(editMode_), e, flag, out);
  if (e->State == kEvntDone || e->Keep) return 1;
  int code = 0, kind = 0, shift = 0, ctrl = 0, alt = 0;
  e->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  const int caret = Host->GetCaretState();
  const bool modifiable = Host->IsModifiable() != 0;
  const bool focused = FocusState == 1;
  if (PrefixSearch(e, code, kind, focused, modifiable)) return 1;
  // Space clears the choice; the key goes on.
  if (kind == kKeyChar && code == kChSpace && !shift && !ctrl && !alt && typedCnt == 0 &&
      focused && modifiable && !NullOff()) {
    KeepChoice();
    curIdx = -1;
    if (typedMark) {
      if (TxtEdt* ed = Edt()) ed->SetCaretState(0);
      typedMark = 0;
    }
    ShowChoice(true);
  }
  const bool down = kind == kKeyDown;
  if (down && ctrl && !shift && focused && modifiable && (code == kVkPgUp || code == kVkUp)) {
    // At the first item nothing moves, but the key is still used up.
    if (curIdx > 0) Step(curIdx - 1);
    ctl::Consume(e);
    return 1;
  }
  const zchar* page = Host->GetAtt(u"page", 0, 0);
  // With a "page" attribute, Ctrl with PgDn, Down, End or Home is not handled here; PgUp and Up
  // above are.
  if (!Set(page) && down && ctrl && !shift && focused && modifiable) {
    if (code == kVkPgDn || code == kVkDown) {
      // From no choice, -1, this steps to item 0. At the last item there is no next row and the
      // key is only consumed.
      if (items_.Row(curIdx + 1)) Step(curIdx + 1);
      ctl::Consume(e);
      return 1;
    }
    if ((code == kVkEnd || code == kVkHome) && items_.Count() > 0) {
      Step(code == kVkEnd ? items_.Count() - 1 : 0);
      ctl::Consume(e);
      return 1;
    }
  }
  if (down && shift && !ctrl && focused && modifiable && (code == kVkUp || code == kVkDown)) {
    Host->ExecDropDown(items_.List());
    ctl::Consume(e);
    return 1;
  }
  const zchar* hk = Host->GetAtt(u"hk", 0, 0);
  zchar hot = Set(hk) ? hk[0] : 0;
  // The code is compared with a capital, so "hk" may be given in either case.
  if (hot >= 'a' && hot <= 'z') hot = static_cast<zchar>(hot - 32);
  if (hot && code == hot && kind == kKeySysDown && alt && !shift && !ctrl && !caret) {
    Host->SetFocus();
    SetFocusState(1, 0, 0);
    if (modifiable) FireChange(0);
    ctl::Consume(e);
    return 1;
  }
  return 0;
}

// ---- Mouse and focus --------------------------------------------------------------------------------

int ObjCmbBx::OnMouseDown(VnEvntM* m) {
  if (!Host || !m) return 0;
  // Kept for OnMouseUp, which does not open the list if it was already open when the button went
  // down.
  listWasOpen = Host->IsDropOpen() ? 1 : 0;
  if (CanFocus()) {
    Host->SetFocus();
    SetFocusState(1, 0, 0);
    int x = 0, y = 0, w = 0, h = 0;
    Host->GetPaintDim(nullptr, nullptr, &x, &y, &w, &h, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr, nullptr);
    int kind = 0, px = 0, py = 0;
    m->GetMouse(&kind, &px, &py);
    // With x = 100, w = 80 and a button of 14, px from 166 to 179 hits it.
    if (px >= x + w - btnWidth && px < x + w && py >= y && py < y + h && Host->IsModifiable()) {
      btnPressed = !btnPressed;
      Host->Redraw(0);
    }
  }
  ctl::Consume(m);
  return 1;
}

int ObjCmbBx::OnMouseUp(VnEvntM* m) {
  if (!Host || !m) return 0;
  if (btnPressed) {
    btnPressed = 0;
    // The list opens on release, and only after a press on the button.
    if (Host->IsModifiable() && !listWasOpen) Host->ExecDropDown(items_.List());
    Host->Redraw(0);
  }
  listWasOpen = 0;
  ctl::Consume(m);
  return 1;
}

int ObjCmbBx::SetFocusState(int state, int a, int b) {
  if (!Host) return 1;
  // Stays null outside edit mode, so the steps for typed text below are skipped there.
  TxtEdt* ed = editMode_ ? Edt() : nullptr;
  if (state != 0) {
    if (state == FocusState) return 1;
    FocusState = state;
    if (state == 1 && ed && ed->GetCaretState()) ed->SetCaretState(1);
    Host->Redraw(0);
    return 1;
  }
  // The leave script runs while FocusState is still 1 and before typed text is committed.
  if (FocusState == 1) {
    const zchar* leave = Host->GetAtt(u"OnLeave", 0, 0);
    if (Set(leave)) {
      const std::u16string text = leave;
      Host->RunScr(text.c_str());
    }
  }
  // Tested after the script, so that a focus it has already taken away is not ended twice.
  if (FocusState == 0) return 1;
  // The order matters: MatchItem looks up the text that CommitTxt has stored, and it comes before
  // FireChange so that the change script finds curIdx in step with the text.
  if (ed && ed->GetCaretState() && !Host->GetCaretState()) {
    ed->EndEdt();
    CommitTxt();
    Host->ClearTxtUndo();
    MatchItem();
    FireChange(0);
    KeepVal();
  }
  FocusState = 0;
  if (ed) {
    ed->SetCaretState(0);
    ed->SetFocus(0, a, b);
  }
  Host->Redraw(0);
  return 1;
}

// ---- Positioning ------------------------------------------------------------------------------------

namespace {

// Up to 9 values separated by commas; single quotes (not after a backslash) keep commas in
// a value and are taken off a value they enclose; backslashes stay.
std::vector<std::u16string> SplitValues(const zchar* text) {
  // 'a,b',c gives the two values a,b and c. There is always at least one value, an empty one for
  // empty or null text, so the caller may read v[0].
  std::vector<std::u16string> out;
  std::u16string cur;
  bool quoted = false;
  auto push = [&] {
    if (cur.size() >= 2 && cur.front() == '\'' && cur.back() == '\'' &&
        (cur.size() < 3 || cur[cur.size() - 2] != '\\'))
      cur = cur.substr(1, cur.size() - 2);
    out.push_back(cur);
    cur.clear();
  };
  // Stops after the ninth value; the rest of the text is ignored.
  for (const zchar* p = text; p && *p && out.size() < 9; ++p) {
    if (*p == '\'' && (p == text || p[-1] != '\\')) quoted = !quoted;
    if (*p == ',' && !quoted) push();
    else cur.push_back(*p);
  }
  if (out.size() < 9) push();
  return out;
}

}  // namespace

int ObjCmbBx::SetCurPos(const zchar* row, const zchar* column, int, const zchar* values) {
  if (!Host) return 1;
  const int before = curIdx;
  bool cleared = false;
  if (!values) {
    if (!row) return 1;
    const int n = TxtToInt(row);
    // A row number out of range chooses the first item: with 5 items, "7" gives 0.
    curIdx = n < 0 || n >= items_.Count() ? 0 : n;
  } else {
    const std::vector<std::u16string> v = SplitValues(values);
    const int colNum = column ? TxtToInt(column) : 0;
    // Several values are compared with neighbouring cells from this column on: column "1" with
    // 7,Red needs 7 in cell 1 and Red in cell 2.
    const int start = std::max(0, colNum);
    int found = -1;
    // A column given by name compares only the first value, and the row must hold that attribute
    // itself.
    if (colNum <= 0 && IsName(column)) {
      for (int i = 0; i < items_.Count() && found < 0; ++i)
        if (Same(items_.CellByName(i, column), v[0].c_str()) && items_.Row(i)->FindAtt(column))
          found = i;
    } else {
      for (int i = 0; i < items_.Count() && found < 0; ++i) {
        bool all = true;
        for (size_t k = 0; k < v.size() && all; ++k)
          all = Same(items_.Cell(i, start + static_cast<int>(k)), v[k].c_str());
        if (all) found = i;
      }
    }
    if (found >= 0) {
      curIdx = found;
      Host->Redraw(0);
    } else if (!NullOff()) {
      curIdx = -1;
      if (editMode_) SetValTxt(u"", 1, 1);
      // Forces the update below even if curIdx was already -1, since the typed text has changed.
      cleared = true;
    }
  }
  // The links learn of the new position, but unlike Step this does not run the change script.
  if (curIdx != before || cleared) {
    if (typedMark) {
      if (TxtEdt* ed = Edt()) ed->SetCaretState(0);
      typedMark = 0;
    }
    if (TxtEdt* ed = Edt()) {
      const std::u16string now = Str(items_.Cell(curIdx, 0));
      ed->SetTxt(now.c_str());
    }
    Host->NotifyLinks(0, 0, 0, 0, 0);
    Host->Redraw(0);
  }
  return 1;
}
