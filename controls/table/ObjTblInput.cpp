// ObjTbl: the keyboard in stages of a key copy, the incremental search, the mouse, paste,
// positions set from outside and the form values.
//
// Sections: helpers | the keyboard | navigation | search | mouse | paste and position
//
// A key copy comes back with the stage it left in its state value while a script the
// table started runs first (the keep mark): 0 the first delivery (hot key, focus, key
// scripts, leaving an edited cell), 1 Escape and Enter in the editor, 2 redraw and finish
// at the end, 3 the main pass (navigation, row keys, editing), 4 the row deletion of
// Ctrl+Delete, 5 the end (scroll to the cell, "OnActive"). The copy's first scratch flag
// marks a key that left an edited cell through an exit script.
#include <algorithm>
#include <string>

#include "controls/common/CtlLib.h"
#include "controls/common/FmtEntry.h"
#include "controls/table/ObjTbl.h"
#include "controls/table/TblTypes.h"
#include "ctl/ObjBs.h"
#include "ctl/TxtEdt.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/VnEvnt.h"
#include "xml/EXml.h"

namespace {

bool Empty(const zchar* s) { return !s || !*s; }
// A missing attribute is not N, so permissions tested with this are granted unless the definition
// denies them.
bool StartsN(const zchar* s) { return s && *s == u'N'; }
std::u16string Txt(const zchar* s) { return s ? s : u""; }

void Beep() {
  if (MnjWin* w = CtlWin()) w->PlayBeep(0);
}

// Virtual keys and characters the table reads.
enum : int {
  // These codes overlap with characters: 46 is Delete on a key-down and a full stop as a typed
  // character. Every test on them therefore needs the event kind beside it.
  kVkBack = 8, kVkTab = 9, kVkEnter = 13, kVkEsc = 27, kVkSpace = 32, kVkPgUp = 33, kVkPgDn = 34,
  kVkEnd = 35, kVkHome = 36, kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40, kVkIns = 45,
  kVkDel = 46, kVkF1 = 112, kVkF2 = 113, kVkF10 = 121, kVkF12 = 123,
  kChrCtrlT = 20, kChrCtrlV = 22, kChrCtrlY = 25,
};

// The key scripts by virtual key: the name, then the name while Ctrl is held.
const zchar* KeyScript(int code, int ctrl, std::u16string* fname) {
  // The names are looked up as attributes, so they must stay letter for letter, "OnCtrRright"
  // included. Ctrl+Delete gives "OnCtrDel2" here; "OnCtrDel" is a separate script that OnKey
  // offers just before it deletes a row.
  switch (code) {
    case kVkPgUp: return ctrl ? u"OnCtrPgUp" : u"OnPgUp";
    case kVkPgDn: return ctrl ? u"OnCtrPgDn" : u"OnPgDn";
    case kVkEnd: return ctrl ? u"OnCtrEnd" : u"OnEnd";
    case kVkHome: return ctrl ? u"OnCtrIni" : u"OnIni";
    case kVkLeft: return ctrl ? u"OnCtrLeft" : u"OnLeft";
    case kVkUp: return ctrl ? u"OnCtrUp" : u"OnUp";
    case kVkRight: return ctrl ? u"OnCtrRright" : u"OnRright";
    case kVkDown: return ctrl ? u"OnCtrDown" : u"OnDown";
    case kVkIns: return ctrl ? u"OnCtrIns" : u"OnIns";
    case kVkDel: return ctrl ? u"OnCtrDel2" : u"OnDel";
    default: break;
  }
  if (code < kVkF1 || code > kVkF12) return nullptr;
  *fname = (ctrl ? u"OnCtrF" : u"OnF") + FromUtf8(std::to_string(code - kVkF1 + 1));
  // The pointer is into the caller's string, which must outlive its use. Code 112 gives "OnF1" and
  // 123 gives "OnF12".
  return fname->c_str();
}

// The key copy's edit-left mark: its first scratch flag, or a local one without the area.
struct EditLeft {
  // Ref gives the flag inside the key copy when there is room, so the mark survives to the next
  // delivery; the local one lasts for a single call.
  VnEvntK* k;
  int16_t local = 0;
  int16_t& Ref() { return k->FlagCap > 0 ? k->Flags[0] : local; }
};

}  // namespace

// ==== Helpers =========================================================================================

const zchar* ObjTbl::CurColAtt(const zchar* name) {
  // Null both for a column without an id and for an attribute the host does not find, which the
  // callers treat alike as not set.
  const zchar* id = ColId(CurCol);
  if (!id || !Host) return nullptr;
  const std::u16string key = id;
  return Host->FindChildAtt(key.c_str(), name);
}

int ObjTbl::RunEndEditScript() {
  // Candidates are offered from the most specific on: the column's scripts come before the
  // table's. Host is used without a check, so callers must have tested it.
  return RunFirstScript({CurColAtt(u"OnEnter"), CurColAtt(u"OnChange"), Host->GetAtt(u"OnEnter", 0, 0),
                         Host->GetAtt(u"OnChange", 0, 0), Host->GetAtt(u"OnChangeEdt", 0, 0)});
}

// Column -1 stands for the current one. The result tells whether a script was started, on which
// OnKey decides to wait for another delivery.
int ObjTbl::FireCellExit(int wasEditing, int changed, int col) {
  if (!Host) return 0;
  const int keep = CurCol;
  // CurCol is switched only while the column's attributes are read and is restored before any
  // script runs, so a script sees the real current cell.
  if (col != -1) CurCol = col;
  const zchar* colEnter = wasEditing ? CurColAtt(u"OnEnter") : nullptr;
  const zchar* colChange = changed ? CurColAtt(u"OnChange") : nullptr;
  CurCol = keep;
  // With unchanged text the table's "OnChangeEdt" is still offered, while "OnChange" is offered
  // only after a change.
  return RunFirstScript({colEnter, colChange, wasEditing ? Host->GetAtt(u"OnEnter", 0, 0) : nullptr,
                         changed ? Host->GetAtt(u"OnChange", 0, 0) : Host->GetAtt(u"OnChangeEdt", 0, 0)});
}

int ObjTbl::EditChanged(TxtEdt* ed) {
  // Has to be asked before CommitCellEdit, while the cell still holds the text from before the
  // edit.
  const std::u16string t = ed ? Txt(ed->GetTxt()) : u"";
  const std::u16string shown = GetCellTxt(u"-1", u"-1", 1);
  return t == shown ? 0 : 1;
}

// ==== The keyboard ====================================================================================

int ObjTbl::OnKey(VnEvntK* k, int flag, Base** out) {
  if (!k || !Host) return 0;
  int code = 0, kind = 0, shift = 0, ctrl = 0, alt = 0;
  k->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  // The position is recorded anew in each delivery; "OnActive" at the end compares against it.
  const int col0 = CurCol, row0 = CurRow, entryState = k->State;
  EditLeft mark{k};
  const bool isChar = kind == kKeyChar, isDown = kind == kKeyDown;
  // For keys dealt with completely: the copy is consumed, and the caller returns 1 at once.
  auto done = [&] {
    ctl::Consume(k);
    return 1;
  };
  // Marks the key to come back after a started script. The caller sets State as well, since that
  // decides where the next delivery resumes.
  auto keep = [&] {
    k->Keep = 1;
    k->SetKeep();
  };

  // 1. Settings.
  const zchar* ae = Host->GetAtt(u"ActiveEnter", 1, 0);
  const bool activeEnter = ae && ae[0] == u'Y' && !Host->IsPosByScr();
  const zchar* ncTxt = CurColAtt(u"nc");
  const int nc = ncTxt ? TxtToInt(ncTxt) : 0;
  TxtEdt* ed = Host->GetTxtEdt(nc ? nc : -1);
  // The entry value stays fixed while editing changes below, because the exit scripts need to know
  // whether the key found the editor open.
  const int editingAtEntry = ed && ed->GetCaretState() ? 1 : 0;
  bool editing = editingAtEntry;

  // 2. The first delivery: hot key, the focus gate, key scripts, leaving an edited cell.
  if (k->State == 0) {
    const zchar* hk = Host->GetAtt(u"hk", 0, 0);
    // Letter keys report upper-case codes, so "g" (103) in the attribute is compared as 71.
    const zchar hot = hk && *hk ? (hk[0] >= u'a' && hk[0] <= u'z' ? static_cast<zchar>(hk[0] - 32) : hk[0]) : 0;
    // The hot key works only while the table lacks the focus and its page has it, with Alt alone
    // held.
    if (!editing && hot && code && code == hot && kind == kKeySysDown && alt && !shift && !ctrl &&
        Host->GetPageFocus() && FocusState == 0) {
      Host->SetFocus();
      FocusState = 1;
      Host->Redraw(0);
      return done();
    }
    // Without the focus, or with flag set, the key is left unconsumed for others.
    if (FocusState == 0 || flag) return 0;
    if (code < 16 || code > 18) {
      std::u16string fname;
      // F10 arrives as a system key, the others as ordinary key-downs, so each is accepted only in
      // its own form.
      const zchar* name = (isDown && code != kVkF10) || (kind == kKeySysDown && code == kVkF10)
                              ? KeyScript(code, ctrl, &fname)
                              : nullptr;
      // The column's script wins over the table's. A script found here replaces the built-in
      // action of the key, which is consumed after it runs.
      const zchar* script = name ? CurColAtt(name) : nullptr;
      if (name && Empty(script)) script = Host->GetAtt(name, 0, 0);
      if (!Empty(script)) {
        // Copied because closing the editor below runs other scripts and changes the table before
        // this one is started.
        const std::u16string text = script;
        if (editingAtEntry && ed) {
          if (ed->GetCaretState()) {
            RunEndEditScript();
            CommitCellEdit();
            Host->ClearTxtUndo();
            ed->EndEdt();
          }
          ed->SetCaretState(0);
          CommitCellEdit();
        }
        Host->RunScr(text.c_str());
        Host->Redraw(0);
        return done();
      }
    }
    if (editing && ed) {
      const std::u16string t = Txt(ed->GetTxt());
      // With EditMode 0, Left and Right leave the cell at once. Otherwise Left leaves only when p
      // is 0 and Right only when p has reached the text's length; until then they belong to the
      // editor.
      const int n = static_cast<int>(t.size()), p = ed->GetTxtLen();
      const bool leave = (isChar && code == kVkTab) || (isChar && code == kVkEnter && activeEnter) ||
                         (isDown && (code == kVkPgUp || code == kVkPgDn || code == kVkUp || code == kVkDown)) ||
                         (isDown && code == kVkLeft && (EditMode == 0 || p == 0)) ||
                         (isDown && code == kVkRight && (EditMode == 0 || p >= n));
      if (leave) {
        // Compared before the commit, which overwrites the value compared with.
        const int changed = EditChanged(ed);
        ed->SetCaretState(0);
        CommitCellEdit();
        EditMode = 0;
        const int r = FireCellExit(editingAtEntry, changed, -1);
        editing = false;
        // A started script must finish before the move. The key comes back in state 1, which skips
        // this block, and the mark tells the main pass that a cell was left. Without a script the
        // same call goes on to navigate.
        if (r) {
          keep();
          mark.Ref() = 1;
          k->State = 1;
          return 1;
        }
      }
    }
  }

  // 3. Permissions and the key's classification.
  const bool readOnly = StartsN(CurColAtt(u"modify")) || !Host->IsModifiable();
  const bool insdelOn = !StartsN(Host->GetAtt(u"insdel", 0, 0));
  const bool searchOn = !StartsN(Host->GetAtt(u"search", 0, 0));
  const bool reorderOn = !StartsN(Host->GetAtt(u"Reorder", 0, 0));
  const bool modifiable = Host->IsModifiable() != 0;
  int barW = 0, hOff = 0, hPos = 0, hasH = 0, hShown = 0, vOff = 0, vPos = 0, hasV = 0, vShown = 0;
  Host->GetScrollState(&barW, &hOff, &hPos, &hasH, &hShown, &vOff, &vPos, &hasV, &vShown);
  int px = 0, py = 0, pw = 0, ph = 0;
  Host->GetPaintDim(nullptr, nullptr, &px, &py, &pw, &ph, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr);
  // Tests the text already present: with a limit of 5 and 5 characters in the editor, the next
  // typed one is refused with a beep.
  const bool tooLong = nc && editing && ed && static_cast<int>(TxtLen(ed->GetTxt())) >= nc;
  const std::u16string defMask = Txt(Host->GetDateFmt(1));
  const std::u16string colId = Txt(ColId(CurCol));

  // 4. What kind of key it is.
  const bool notTyped = code == 3 || code == kVkBack || code == kVkTab || code == kVkEnter || code == kVkEsc ||
                        (code == kVkSpace && shift) || (code == kVkIns && !isChar);
  bool accepted = false, inserted = false;
  // Ctrl and Alt must be both up or both down; the latter is how AltGr characters arrive on
  // Windows.
  if (!notTyped && ctrl == alt && isChar) {
    accepted = ctl::IsKeyOkForType(static_cast<zchar>(code), Host, colId.empty() ? nullptr : colId.c_str(),
                                   defMask.c_str()) != 0;
    if (accepted && !readOnly) {
      if (tooLong) Beep();
      else inserted = true;
    }
  }
  const int dimRows = ctl::PairNum(Host->GetAtt(u"dim", 0, 0), 1);
  // Worked out before the Enter and Escape handling below, so it reflects whether the editor was
  // open when the key reached this point.
  bool toEditor = inserted || (isChar && (code == kVkBack || code == kChrCtrlY));
  if (editing) {
    toEditor = toEditor || (isChar && code == kVkEnter) ||
               (isDown && dimRows > 1 && !ctrl && (code == kVkPgUp || code == kVkPgDn || code == kVkUp || code == kVkDown)) ||
               (isDown && (code == kVkHome || code == kVkEnd || code == kVkLeft || code == kVkRight || code == kVkIns ||
                           code == kVkDel)) ||
               (isChar && (code == kChrCtrlT || code == kChrCtrlV));
  }
  // The typed search text lives only across keys on read-only cells; movement and Escape also end
  // it there.
  if (!readOnly) SearchLen = 0;
  else if ((isDown && (code == kVkPgUp || code == kVkPgDn || code == kVkLeft || code == kVkUp || code == kVkRight ||
                       code == kVkDown)) ||
           (isChar && code == kVkEsc))
    SearchLen = 0;

  // 5-6. The editor's Escape and Enter.
  if (k->State < 1) k->State = 1;
  if (k->State == 1) {
    if (editing && ed && isChar && code == kVkEsc) {
      // Escape closes the editor without a commit, so the cell keeps its stored text.
      ed->SetCaretState(0);
      ed->SetTxt(u"");
      Host->Redraw(0);
      return done();
    }
    if (editing && ed && isChar && code == kVkEnter) {
      // The commit comes first, while the editor still holds the text. If a script starts, the key
      // returns in state 2 and the rest waits for it.
      CommitCellEdit();
      ed->SetCaretState(0);
      editing = false;
      if (RunEndEditScript()) {
        keep();
        k->State = 2;
        mark.Ref() = 1;
        return 1;
      }
    } else if (!editing && isChar && code == kVkEnter) {
      // On a cell that is not being edited, an "OnEnter" script takes the key whole; with none,
      // Enter goes on to the main pass.
      if (RunFirstScript({CurColAtt(u"OnEnter"), Host->GetAtt(u"OnEnter", 0, 0)})) return done();
    }
  }

  // 7.
  bool finishAtEnd = false;
  // The key comes back after the script for Enter. It still runs the main pass, and finishAtEnd
  // makes sure it is consumed even if nothing there handles it.
  if (k->State == 2) {
    Host->Redraw(0);
    finishAtEnd = true;
  }
  if (k->State < 3) k->State = 3;

  bool handled = false, moved = false;
  // Read once for this pass. Branches that fetch or load rows ask GetRowTotal again, as this
  // number is then out of date.
  const int rows = GetRowTotal();
  const int colLimit = ColLimit();
  auto firstFocusable = [&] { return FirstUsableCol(); };
  // The common end of a navigation step: it leaves edit mode, drops the search text and asks for
  // the scroll to the cell.
  auto clearMove = [&] {
    EditMode = 0;
    SearchLen = 0;
    handled = moved = true;
  };

  // 8-10. The main pass.
  if (k->State == 3) {
    if (isChar && code == kVkEnter) Host->Redraw(0);
    // Leaving an edited cell in the last row adds a row when AutoAppend is 1. With 5 rows and row
    // 4 current, 5 is less than 6 and RowCount becomes 6, giving the following move a row to go
    // to.
    if (mark.Ref() && AutoAppend == 1 && RowCount < CurRow + 2) {
      SetRowHeight(RowCount + 1, 0);
      RowCount = CurRow + 2;
      moved = true;
    }
    const bool navOk = FocusState > 0 && !flag;
    const bool pageKey = isDown && code >= kVkPgUp && code <= kVkDown;
    // When a script governs the position, Tab and the paging and arrow keys are swallowed: they
    // count as handled, but the current cell stays.
    if (!editing && !ctrl && navOk && ((isChar && code == kVkTab) || pageKey) && Host->IsPosByScr()) {
      handled = moved = true;
    } else if (!editing && navOk) {
      if (isDown && code == kVkPgUp && !ctrl) {
        // The top visible row first; from there a page up.
        int r = 0;
        // Heights are added until the scroll offset is covered. With rows of 20 and an offset of
        // 50 the sums are 20, 40 and 60, so r = 3 is the first row shown in full.
        long long sum = 0;
        while (sum < vOff && r < rows && r < tbl::kMaxDisplayPos) sum += GetRowsHeight(++r, 1);
        if (r != CurRow) {
          CurRow = std::min(r, std::max(rows - 1, 0));
          clearMove();
        } else {
          // The height left for ordinary rows: the painted area less the scroll bar if shown, the
          // frame, the fixed records and the header.
          const int avail = ph - barW * hasH * hShown - FrameBottom - FrameTop -
                            GetRowsHeight(RowCount + 1, FixedRecCount + 1) - GetRowsHeight(0, 1);
          // Height index 0 is the header, so index at is the height of the row above row at. With
          // 100 available and rows of 20, row 30 moves to 25: the fifth sum is exactly 100 and the
          // sixth is too much.
          int at = CurRow, total = 0;
          for (int guard = 0; guard <= tbl::kMaxDisplayPos; ++guard) {
            // At the top of the loaded rows earlier ones are fetched. FetchRange moves CurRow down
            // by the number that came, and at must follow by the same amount to keep pointing at
            // the same row.
            if (at < 1 && SrcPaged && !SrcAtFirst) {
              const int before = CurRow;
              FetchRange(-1);
              at += CurRow - before;
            }
            total += GetRowsHeight(at, 1);
            if (total > avail || at < 1) break;
            CurRow = --at;
          }
          clearMove();
        }
      } else if (isDown && code == kVkPgDn && !ctrl) {
        PageDown(vOff, barW, hasH, hShown, ph);
        clearMove();
      } else if (isDown && code == kVkEnd) {
        if (!ctrl) {
          if (GoEnd()) clearMove();
        } else {
          CurCol = firstFocusable();
          if (SrcPaged && !SrcAtLast) ReqPage(1);
          // The total is read after the load, since a new page replaces the rows and their number.
          CurRow = std::max(GetRowTotal() - 1, 0);
          clearMove();
        }
      } else if (isDown && code == kVkHome) {
        if (!ctrl) {
          // Home works in two presses: first to the first usable column, then, once there, to row
          // 0.
          const int f = firstFocusable();
          if (CurCol != f) CurCol = f, clearMove();
          else if (CurRow != 0) CurRow = 0, clearMove();
        } else {
          if (SrcPaged && !SrcAtFirst) ReqPage(0);
          // The column is chosen after the load because the answer may bring other columns.
          CurCol = firstFocusable();
          CurRow = 0;
          clearMove();
        }
      } else if (((isDown && code == kVkLeft) || (isChar && code == kVkTab && shift)) && !ctrl) {
        // Previous column, wrapping to the last column of the row before.
        int c = CurCol;
        // The guard and the progress test at the loop's end keep it finite when no column is
        // usable.
        for (int guard = 0; guard < tbl::kMaxDisplayPos; ++guard) {
          const int cBefore = c, rBefore = CurRow;
          if (c > 0) {
            if (IsColUsable(--c)) {
              CurCol = c;
              clearMove();
              break;
            }
          } else {
            // Rows that arrive on top push CurRow above 0, so a CurRow still 0 on the next line
            // means there is nothing before it.
            if (CurRow == 0 && SrcPaged && !SrcAtFirst && !FetchRange(-1)) break;
            if (CurRow == 0) break;
            int r = CurRow - 1;
            while (r > 0 && GetLineCellInt(Lines, r, kComment)) --r;
            if (!GetLineCellInt(Lines, r, kComment)) CurRow = r;
            if (ColCount == 0) break;
            // One past the last column, so the next turn's decrement starts with the last column
            // itself.
            c = ColCount;
          }
          if (c == cBefore && CurRow == rBefore) break;
        }
      } else if (((isChar && code == kVkTab && !shift) || (isChar && code == kVkEnter && activeEnter) ||
                  (isDown && code == kVkRight)) &&
                 !ctrl) {
        int c = CurCol;
        for (int guard = 0; guard < tbl::kMaxDisplayPos; ++guard) {
          const int cBefore = c, rBefore = CurRow;
          if (c < colLimit - 1) {
            ++c;
          } else {
            const int r = CurRow;
            // Column 0 is taken up only if the row really changed. On the last usable cell of the
            // last row c stays put, and the key is handled without a move.
            NextRow();
            if (CurRow != r) c = 0;
          }
          if (IsColUsable(c)) {
            CurCol = c;
            clearMove();
            break;
          }
          if (c == cBefore && CurRow == rBefore) break;
        }
      } else if (isDown && code == kVkUp) {
        // Ctrl alone scrolls the view and Ctrl+Shift swaps rows. Where the table cannot be changed
        // or "Reorder" is N, Ctrl+Shift moves like the plain key.
        if (!ctrl || (ctrl && shift && !(modifiable && reorderOn))) {
          // Fetching first turns row 0 into a later row, so the test below can then move up into
          // the new ones.
          if (CurRow == 0 && SrcPaged && !SrcAtFirst) FetchRange(-1);
          if (CurRow > 0) {
            int r = CurRow - 1;
            while (r > 0 && GetLineCellInt(Lines, r, kComment)) --r;
            if (!GetLineCellInt(Lines, r, kComment)) CurRow = r;
            clearMove();
          }
        } else if (!shift) {
          Host->MoveScroll(1, 0, 0);
          // Only handled is set, not moved: scrolling to the current cell afterwards would undo
          // the scroll.
          handled = true;
        } else if (SwapRowUp(CurRow)) {
          clearMove();
        }
      } else if (isDown && code == kVkDown) {
        if (!ctrl || (ctrl && shift && !(modifiable && reorderOn))) {
          if (NextRow()) clearMove();
        } else if (!shift) {
          Host->MoveScroll(1, 1, 0);
          handled = true;
        } else if (SwapRowDown(CurRow)) {
          clearMove();
        }
      }
    }

    // 9. Keys that are no navigation.
    if (!handled) {
      // Typing on a read-only cell searches the column. Backspace is marked handled here, while a
      // letter is not and so is left unconsumed.
      if (readOnly && searchOn && (accepted || (isChar && code == kVkBack))) {
        SearchKey(static_cast<zchar>(code));
        if (code == kVkBack) handled = true;
      }
      if (!editing && !handled) {
        const bool rowOk = FocusState > 0 && modifiable && insdelOn && CurRow < rows && !flag;
        if (isDown && code == kVkEnter && (ctrl || alt) && rowOk) {
          SearchLen = 0;
          // The row operation keeps LastRow in step itself: one more than before, not two.
          const int lastBefore = LastRow;
          if (InsRow(CurRow)) LastRow = std::max(LastRow, lastBefore + 1);
          EditMode = 0;
          handled = moved = true;
          // The row is already inserted when the change scripts are offered. If one starts, the
          // key is kept and the end of this pass moves it to state 5, so the insertion is not
          // repeated.
          if (RunFirstScript({Host->GetAtt(u"OnChange", 0, 0), Host->GetAtt(u"OnChangeEdt", 0, 0)})) keep();
        } else if (isDown && code == kVkDel && ctrl && rowOk) {
          SearchLen = 0;
          // Set before the script, so that the returning key goes straight to the deletion.
          // Without a script the same call falls through to it.
          k->State = 4;
          if (RunFirstScript({Host->GetAtt(u"OnCtrDel", 0, 0)})) {
            keep();
            return 1;
          }
        } else if (!readOnly && (inserted || (isChar && (code == kVkBack || code == kVkSpace)) ||
                                 (isDown && code == kVkF2) || (isDown && code == kVkDel && !ctrl))) {
          LoadCellEditor();
          // A typed character, Space or Delete starts from an empty editor, while F2 and Backspace
          // open it with the cell's text.
          if (ed && (inserted || (isChar && code == kVkSpace) || (isDown && code == kVkDel))) ed->SetTxt(u"");
          MeasureContent(nullptr, nullptr, nullptr, 0);
          if (ed) {
            ed->SetCaretPos(-1);
            ed->SetCaretState(1);
          }
          EditMode = 1;
          editing = true;
          moved = true;
          // F2 and Delete have done their work by opening the editor. A typed character stays
          // unhandled so that the block below passes it in.
          if (!toEditor) handled = true;
        }
      }
      if (isDown && code == kVkF2) EditMode = 1;
      if (toEditor && !handled && k->State == 3) {
        if (inserted) {
          const zchar* type = CurCol >= 0 ? ColDefAtt(CurCol, u"type") : nullptr;
          // Lower-case letters are the ranges a to z and 224 to 255, the accented ones of Latin-1.
          if (type && TxtCmp(type, u"capital") == 0 && ((code >= u'a' && code <= u'z') || (code >= 224 && code <= 255)))
            k->UpcaseKey();
        }
        // Enter may get here with the editor already closed above; it is then marked handled
        // without being passed in.
        if (editing && ed) {
          ed->HandleKey(k, ed->GetCaretState(), out);
          if (k->State == kEvntDone) {
            MeasureContent(nullptr, nullptr, nullptr, 0);
            Host->Redraw(0);
          }
        }
        handled = true;
      }
    }

    // 10.
    if (k->State == 3 || k->State == kEvntDone) {
      if (moved) {
        // A key that came back in state 1 follows a commit and its script, so the content is
        // measured again before the scroll relies on it.
        if (entryState == 1) MeasureContent(nullptr, nullptr, nullptr, 0);
        ScrollToCell(true, true);
      }
      if (handled && k->State != kEvntDone) ctl::Consume(k);
      // A script started in this pass must run before the end stage, so the key leaves now and
      // resumes at state 5.
      if (k->Keep) {
        if (k->State != kEvntDone) k->State = 5;
        return 1;
      }
      if (k->State == 3) k->State = 5;
    }
  }

  // 11. The row deletion of Ctrl+Delete.
  if (k->State == 4) {
    // The row operation keeps LastRow in step itself: one less than before, not two.
    const int lastBefore = LastRow;
    if (DelRow(CurRow) && CurRow < lastBefore) LastRow = std::min(LastRow, lastBefore - 1);
    // Deleting the last row would leave CurRow past the end: with 5 rows and row 4 current, the
    // total falls to 4 and CurRow to 3. Row 0 stays even if no row is left.
    if (CurRow > 0 && CurRow >= GetRowTotal()) --CurRow;
    EditMode = 0;
    RunFirstScript({Host->GetAtt(u"OnEnter", 0, 0), Host->GetAtt(u"OnChange", 0, 0)});
    // Kept whether or not a script was found, so the final scroll and redraw happen in a further
    // delivery.
    keep();
    k->State = 5;
    return 1;
  }

  // 12-13.
  if (k->State != kEvntDone && k->State < 5) k->State = 5;
  if (k->State == 5) {
    ScrollToCell(true, false);
    Host->Redraw(0);
  }
  // "OnActive" belongs to a change of cell, so it is offered only if this delivery ended somewhere
  // else than it began.
  if (CurCol != col0 || CurRow != row0) {
    RunFirstScript({CurColAtt(u"OnActive")});
    Host->Redraw(0);
  }
  if (finishAtEnd && k->State != kEvntDone) ctl::Consume(k);
  // A key that was not consumed gives 0, even if it has changed something such as the search
  // position.
  return k->State == kEvntDone ? 1 : 0;
}

// ==== Navigation ======================================================================================

int ObjTbl::NextRow() {
  const int rows = GetRowTotal();
  // At the last loaded row the source is asked for more. The total is tested again afterwards
  // because FetchRange gives 1 even when no row came.
  if (CurRow >= rows - 1) {
    if (SrcPaged && !SrcAtLast && !FetchRange(CurRow + 1)) return 0;
    if (CurRow >= GetRowTotal() - 1) return 0;
  }
  const int total = GetRowTotal();
  // Comment rows are passed over. If only those follow, CurRow stays where it is and the result is
  // still 1.
  for (int r = CurRow + 1; r < total; ++r)
    if (!GetLineCellInt(Lines, r, kComment)) {
      CurRow = r;
      break;
    }
  EnsureRow(CurRow - 1);
  return 1;
}

int ObjTbl::GoEnd() {
  // Moves to the last usable column first; from there, on an earlier row, to the first usable
  // column of the last row. A result of 0 means no move, and OnKey then leaves the key unhandled.
  const int rows = GetRowTotal();
  const int limit = ColLimit();
  int e = limit - 1;
  while (e > 0 && !IsColUsable(e)) --e;
  if (ColCount > 0) {
    if (CurCol < e && CurRow < rows) {
      // An empty first cell in the last row keeps the position.
      if (Empty(GetCellTxt(u"-1", u"-1", 1)) && CurRow == rows - 1 && CurCol == 0) return 0;
      CurCol = e;
      return 1;
    }
    if (CurRow >= rows - 1) return 0;
    CurRow = rows - 1;
    CurCol = FirstUsableCol();
    return 1;
  }
  if (CurRow == rows - 1) return 0;
  CurCol = FirstUsableCol();
  CurRow = std::max(rows - 1, 0);
  return 1;
}

int ObjTbl::PageDown(int vOff, int barW, int hasH, int hShown, int visibleH) {
  const int b = barW * hasH * hShown;
  const int head = GetRowsHeight(0, 1);
  const int fixed = GetRowsHeight(RowCount + 1, FixedRecCount + 1);
  // The content height down to which rows are fully visible. With an offset of 100, an area of 300
  // and a header of 20 but nothing else taken off, it is 380: rows of 20 fit up to row 18.
  const long long bottom = static_cast<long long>(vOff) + visibleH - b - FrameBottom - FrameTop - head - fixed;
  const int start = CurRow;
  // The last fully visible row: found from the top through the cumulative heights.
  long long sum = 0;
  for (int j = 0; j <= tbl::kMaxDisplayPos; ++j) {
    // Rows are fetched as the scan reaches the end of the loaded ones, and the total is read again
    // on each turn.
    if (j + 1 > GetRowTotal() && SrcPaged && !SrcAtLast) FetchRange(j + 1);
    if (j >= GetRowTotal()) break;
    sum += GetRowsHeight(j + 1, 1);
    if (sum > bottom) break;
    CurRow = j;
  }
  // A first press goes to the last fully visible row. Only when that row was already current does
  // the view move on by a page.
  if (CurRow != start) return 1;
  const long long page = visibleH - (FrameBottom + FrameTop + b + head + fixed);
  sum = 0;
  // Heights count from 1 for row 0, so CurRow + 2 is the height of the next row. From row 18 with
  // a page of 280 and rows of 20, thirteen rows add up to 260 and the fourteenth reaches the page,
  // so row 31 becomes current.
  for (int i = CurRow + 2; i <= tbl::kMaxDisplayPos + 1; ++i) {
    if (i > GetRowTotal() && SrcPaged && !SrcAtLast) FetchRange(i);
    if (i - 1 >= GetRowTotal()) break;
    sum += GetRowsHeight(i, 1);
    if (sum >= page) break;
    CurRow = i - 1;
  }
  return 1;
}

// ==== Search ==========================================================================================

// The rows' stored texts in the current column against the typed letters; the first row
// of the longest match becomes current. Characters past the 100 the text holds are ignored.
void ObjTbl::SearchKey(zchar c) {
  if (c == u'\b') {
    if (SearchLen == 0) {
      Beep();
      return;
    }
    SearchTxt[--SearchLen] = 0;
  } else {
    // A full buffer ignores further letters without searching again.
    if (SearchLen >= kSearchMax) return;
    // The buffer holds a to z in upper case, which the comparison below relies on when it tries
    // the lower-case form.
    if (c >= u'a' && c <= u'z') c = static_cast<zchar>(c - 32);
    SearchTxt[SearchLen++] = c;
    SearchTxt[SearchLen] = 0;
  }
  const int rows = GetRowTotal();
  const std::u16string col = Txt(ColId(CurCol));
  int best = 0, bestLen = 0;
  // With no text left after a Backspace, or no column id, the scan is skipped and row 0 is chosen
  // below.
  for (int i = 0; i < rows && SearchLen > 0 && !col.empty(); ++i) {
    const std::u16string key = GetRowKey(i);
    const zchar* t = GetCellTxt(key.c_str(), col.c_str(), 0);
    int len = 0;
    for (; len < SearchLen && t && t[len]; ++len) {
      const zchar s = SearchTxt[len];
      const zchar lower = s >= u'A' && s <= u'Z' ? static_cast<zchar>(s + 32) : s;
      if (t[len] != s && !(t[len] >= u'a' && t[len] <= u'z' && t[len] == lower)) break;
    }
    // Only a longer match replaces the best one, so the first of equals wins. For "SMI", SMALL
    // matches 2 letters and SMITH 3, so SMITH is taken.
    if (len > bestLen) best = i, bestLen = len;
  }
  const int before = CurRow;
  CurRow = bestLen > 0 ? best : 0;
  if (CurRow != before) {
    EnsureRow(CurRow - 1);
    MeasureContent(nullptr, nullptr, nullptr, 0);
    ScrollToCell(false, false);
    Host->Redraw(0);
  }
}

// ==== Mouse ===========================================================================================

// Display columns are scanned from the left (columns after the fixed ones that the
// horizontal offset hides are skipped), rows from the top less the vertical offset; the
// row scan ends after 100 rows of height 0. With the header band a point on it gives -1.
void ObjTbl::HitTest(int mx, int my, bool headerBand, int* col, int* row) {
  *col = *row = -1;
  // A point outside the painted area leaves both results at -1. To the right of or below the
  // content the scans run on to high positions, so callers cut the results to the columns and rows
  // that exist.
  int x0 = 0, y0 = 0, w = 0, h = 0, hOff = 0, vOff = 0;
  PaintGeometry(&x0, &y0, &w, &h, nullptr, nullptr, &hOff, &vOff);
  if (mx < x0 || my < y0 || mx >= x0 + w || my >= y0 + h) return;
  int x = x0 + FrameLeft, skipped = 0;
  bool counted = false;
  for (int i = 0; i <= tbl::kMaxDisplayPos; ++i) {
    const int cw = GetColsWidth(i, 1);
    // A scrolling column is skipped while the skipped widths still fit in the offset. With an
    // offset of 120 and widths of 50, two are skipped and the third, reaching 150, is counted at
    // full width.
    if (i > FixedCols && !counted && skipped + cw <= hOff) {
      skipped += cw;
      continue;
    }
    if (i > FixedCols) counted = true;
    x += cw;
    *col = i - 1;
    if (mx <= x) break;
  }
  int y = y0 + FrameTop - vOff, zeros = 0;
  for (int j = 0; j <= tbl::kMaxDisplayPos; ++j) {
    const int rh = GetRowsHeight(j, 1);
    y += rh;
    *row = j - 1;
    if (my <= y) break;
    if (rh == 0 && ++zeros >= 100) break;
  }
  if (headerBand && my <= y0 + FrameTop + GetRowsHeight(0, 1)) *row = -1;
}

int ObjTbl::OnMouseDown(VnEvntM* m) {
  if (!m || !Host) return 0;
  int kind = 0, mx = 0, my = 0;
  m->GetMouse(&kind, &mx, &my);
  // A press on a table that cannot take the focus is consumed, so nothing else reacts to it.
  if (!CanFocus()) {
    ctl::Consume(m);
    return 1;
  }
  TxtEdt* ed = CellEditor();
  if (m->State == 0) {
    SkipClick = 0;
    if (ed && ed->GetCaretState()) {
      // Order matters: the change is tested before the commit, and the editor is emptied and
      // closed before the exit script runs. The press is then kept and picks its cell in the next
      // delivery, in state 1.
      const int changed = EditChanged(ed);
      CommitCellEdit();
      ed->SetTxt(u"");
      ed->SetCaretPos(0);
      ed->SetCaretState(0);
      FireCellExit(1, changed, -1);
      m->Keep = 1;
      m->SetKeep();
      m->State = 1;
      return 1;
    }
    // Taking the focus is a delivery of its own. If SetCurPos is called in between, it sets
    // SkipClick, and the returning press is consumed below instead of overriding that position.
    if (FocusState == 0) {
      Host->SetFocus();
      m->Keep = 1;
      m->SetKeep();
      m->State = 1;
      return 1;
    }
  }
  if (SkipClick) {
    SkipClick = 0;
    ctl::Consume(m);
    return 1;
  }
  int c = -1, r = -1;
  HitTest(mx, my, true, &c, &r);
  // Cuts points beyond the last column or row to the last one; -1 for the header or a miss is
  // kept.
  c = std::min(c, ColLimit() - 1);
  r = std::min(r, GetRowTotal() - 1);
  if (r >= 0 && GetLineCellInt(Lines, r, kComment)) return 0;
  const zchar* id = c >= 0 ? ColId(c) : nullptr;
  const std::u16string colId = Txt(id);
  const bool available = !ctl::IsOff(colId.empty() ? nullptr : Host->FindChildAtt(colId.c_str(), u"available"));
  // On a column that is not available the row still changes, but the column stays and no column
  // script is offered.
  if (c >= 0 && available) CurCol = c;
  if (r >= 0) CurRow = r;
  if (c >= 0 && available) {
    // The header's table-level "OnMouseL" is the host's, which runs it after every press.
    if (r == -1) RunFirstScript({colId.empty() ? nullptr : Host->FindChildAtt(colId.c_str(), u"OnMouseL")});
    else RunFirstScript({colId.empty() ? nullptr : Host->FindChildAtt(colId.c_str(), u"OnActive")});
  }
  Host->SetFocus();
  SetFocusState(1, 0, 0);
  int x, y, w, h;
  CellRect(&x, &y, &w, &h);
  Host->ScrollIntoView(&x, &y, w, h);
  // Asked again because the scripts above may have changed the table's state; the mouse is held
  // only if it can still take the focus.
  if (CanFocus()) {
    Host->SetFocus();
    SetFocusState(1, 0, 0);
    Host->SetMouseHold(1);
    Host->Redraw(0);
  }
  ctl::Consume(m);
  return 1;
}

int ObjTbl::OnMouseUp(VnEvntM* m) {
  if (Host) {
    Host->SetMouseHold(0);
    Host->Redraw(0);
  }
  ctl::Consume(m);
  return 1;
}

int ObjTbl::OnDblClick(VnEvntM* m) {
  if (!m || !Host) return 0;
  if (Host->IsFocused() != 1) {
    ctl::Consume(m);
    return 1;
  }
  const bool readOnly = StartsN(CurColAtt(u"modify")) || !Host->IsModifiable();
  const bool unavailable = StartsN(CurColAtt(u"available")) || !Host->IsAvailable();
  // A cell that cannot be edited offers "OnMouseD" instead of the editor; an unavailable one does
  // neither.
  if (readOnly || unavailable) {
    if (!unavailable)
      RunFirstScript({CurCol >= 0 ? ColDefAtt(CurCol, u"OnMouseD") : nullptr, Host->GetAtt(u"OnMouseD", 0, 0)});
  } else if (TxtEdt* ed = CellEditor()) {
    // The editor is loaded and measured before it gets the mouse event, so that the point is
    // judged against the cell's text. It receives press and release together, as the double click
    // is a single event here.
    LoadCellEditor();
    MeasureContent(nullptr, nullptr, nullptr, 0);
    ed->SetCaretState(1);
    ed->HandleMouseLDown(m);
    ed->HandleMouseLUp(m);
    EditMode = 1;
    Host->Redraw(0);
  }
  ctl::Consume(m);
  return 1;
}

// A right click makes the cell current and sorts by its column, unless a script takes it:
// the column's own "OnMouseR" runs here; the table's is the host's, which runs it after the
// press, so here it only stops the sort.
int ObjTbl::OnRMouseDown(VnEvntM* m) {
  if (!m || !Host) return 0;
  if (Host->IsFocused() != 1) {
    ctl::Consume(m);
    return 1;
  }
  TxtEdt* ed = CellEditor();
  // While a cell is being edited a right click is swallowed, so no sort can move the row under the
  // open editor.
  if (ed && ed->GetCaretState()) {
    ctl::Consume(m);
    return 1;
  }
  int kind = 0, mx = 0, my = 0;
  m->GetMouse(&kind, &mx, &my);
  int c = -1, r = -1;
  HitTest(mx, my, false, &c, &r);
  c = std::min(c, ColLimit() - 1);
  r = std::min(r, GetRowTotal() - 1);
  if (c < 0 || (r >= 0 && GetLineCellInt(Lines, r, kComment))) return 0;
  const std::u16string colId = Txt(ColId(c));
  if (ctl::IsOff(colId.empty() ? nullptr : Host->FindChildAtt(colId.c_str(), u"available"))) return 0;
  CurCol = c;
  if (r >= 0) CurRow = r;
  // The tests run in this order because the first may start the column's script. Sorting happens
  // only if none started, the table has no "OnMouseR" and neither table nor column sets "Reorder"
  // to N.
  if (!RunFirstScript({ColDefAtt(c, u"OnMouseR")}) && Empty(Host->GetAtt(u"OnMouseR", 0, 0)) &&
      !StartsN(Host->GetAtt(u"Reorder", 0, 0)) && !StartsN(ColDefAtt(c, u"Reorder"))) {
    SortByCol(c, 0);
    Host->Redraw(0);
  }
  ctl::Consume(m);
  return 1;
}

// ==== Paste and position ==============================================================================

int ObjTbl::PasteTxt(const zchar* text) {
  // Gives 0 only when the table has no host or focus. A refused paste into a read-only or
  // unavailable cell gives 1, so it counts as dealt with.
  if (!Host || FocusState == 0) return 0;
  const bool readOnly = StartsN(CurColAtt(u"modify")) || !Host->IsModifiable();
  if (readOnly || StartsN(CurColAtt(u"available"))) return 1;
  if (!Host->IsAvailable()) return 1;
  TxtEdt* ed = CellEditor();
  if (!ed) return 1;
  Host->ClearTxtUndo();
  std::u16string t = Txt(text);
  // One cell takes one value, so text copied from several cells is cut at the first separator:
  // "12", a tab and "34" leave "12".
  const size_t cut = t.find_first_of(u"\t\n\r");
  if (cut != std::u16string::npos) t.resize(cut);
  const zchar* ncTxt = CurColAtt(u"nc");
  const int nc = ncTxt ? TxtToInt(ncTxt) : 0;
  // The column's character limit applies to pasted text too; the rest is dropped with a beep.
  if (nc > 0 && static_cast<size_t>(nc) < t.size()) {
    t.resize(static_cast<size_t>(nc));
    Beep();
  }
  // Replaces the editor's whole text and leaves the editor open; nothing is committed to the cell
  // here.
  ed->SetTxt(t.c_str());
  ed->Layout();
  ed->SetCaretState(1);
  ed->SetCaretPos(-1);
  Host->Redraw(0);
  return 1;
}

// A negative row other than "-1" leaves the row; the searches stop at the columns present.
int ObjTbl::SetCurPos(const zchar* row, const zchar* col, int, const zchar* values) {
  if (!Host) return 1;
  TxtEdt* ed = CellEditor();
  // An open edit is committed before CurRow and CurCol change, as it belongs to the cell that is
  // current now.
  if (ed && ed->GetCaretState()) {
    CommitCellEdit();
    Host->ClearTxtUndo();
    RunEndEditScript();
    ed->SetCaretPos(0);
    ed->SetCaretState(0);
    ed->SetTxt(u"");
  }
  const int rows = GetRowTotal();
  const std::u16string r = Txt(row), c = Txt(col);
  if (!r.empty() && r != u"-1") {
    const long n = TxtToLong(r.c_str());
    // A row outside the table is ignored and the current one stays.
    if (n >= 0 && n < rows) CurRow = static_cast<int>(n);
  }
  if (!c.empty() && c != u"-1") {
    const int limit = ColCount > 0 ? ColCount : ColLimit();
    for (int j = 0; j < limit; ++j)
      if (const zchar* id = ColId(j); id && TxtCmp(id, c.c_str()) == 0) {
        CurCol = j;
        break;
      }
  }
  std::u16string v = Txt(values);
  if (!v.empty()) {
    // One pair of enclosing quotes is dropped, so 'AB' searches for AB; a lone quote stays as it
    // is.
    if (v.size() > 1 && v.front() == u'\'' && v.back() == u'\'') v = v.substr(1, v.size() - 2);
    // With row "-1" the value is looked up down the current column, which may have just been set
    // from col. The first row whose shown text is equal wins; without a match the row stays.
    if (r == u"-1") {
      const std::u16string id = Txt(ColId(CurCol));
      for (int i = 0; i < rows && !id.empty(); ++i) {
        const std::u16string key = GetRowKey(i);
        if (v == GetCellTxt(key.c_str(), id.c_str(), 1)) {
          CurRow = i;
          break;
        }
      }
    }
    // With col "-1" the value is looked up across the current row. If both are "-1", the row
    // search runs first and this one works on the row it found.
    if (c == u"-1") {
      const std::u16string key = GetRowKey(CurRow);
      const int limit = ColLimit();
      for (int j = 0; j < limit; ++j) {
        const zchar* id = ColId(j);
        if (id && v == GetCellTxt(key.c_str(), std::u16string(id).c_str(), 1)) {
          CurCol = j;
          break;
        }
      }
    }
  }
  Host->Redraw(0);
  PosSet = 1;
  // Makes OnMouseDown drop a press that is still on its way back, so that the position set here
  // holds. A fresh press clears the mark itself.
  SkipClick = 1;
  return 1;
}

void ObjTbl::AddFormVal(EXml* form, int, int) {
  if (!form || !Host) return;
  const zchar* id = Host->GetAtt(u"id", 0, 0);
  // The rows go under a child named by the table's id, or by an empty name when it has none.
  if (EXml* into = form->AddChild(id ? id : u"", u"")) WriteRows(into);
}

void ObjTbl::XchgValXml(EXml* node, int read) {
  if (!node) return;
  if (read) LoadData(node);
  else WriteRows(node);
}
