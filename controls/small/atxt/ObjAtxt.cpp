// ObjAtxt: the text area's values, keys, mouse, focus, paste, records and links.
//
// Sections: construction and values | editing helpers | keys | mouse and focus |
// paste and delete | records, links and forms
#include "controls/small/atxt/ObjAtxt.h"

#include <algorithm>
#include <string>

#include "controls/common/CtlLib.h"
#include "controls/common/EntryHelp.h"
#include "ctl/ObjBs.h"
#include "ctl/TxtEdt.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/VnEvnt.h"
#include "xml/AXml.h"
#include "xml/EXml.h"

namespace {

// A code has meaning only together with its event kind: 46 is Del in a key-down event but "." in a
// character event, and 33 to 40 are both the paging and arrow keys and "!" to "(". Test the kind
// with every code.
enum : int {
  kChCtrlC = 3, kChBack = 8, kChTab = 9, kChEnter = 13, kChCtrlT = 20, kChCtrlV = 22,
  kChCtrlY = 25, kChEsc = 27, kChSpace = 32,
  kVkBack = 8, kVkTab = 9, kVkShift = 16, kVkAlt = 18, kVkPgUp = 33, kVkPgDn = 34,
  kVkEnd = 35, kVkHome = 36, kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40,
  kVkIns = 45, kVkDel = 46, kVkF1 = 112, kVkF2 = 113, kVkF10 = 121, kVkF12 = 123,
};

const CtlAttDefault kDefaults[] = {
    {u"clr", u"50,50,50"}, {u"bclr", u"255,255,255"}, {u"clrBrdr", u"210,210,210"},
    {u"fnt", u"Arial,15"},
};

bool Set(const zchar* v) { return v && *v; }
std::u16string Str(const zchar* s) { return s ? std::u16string(s) : std::u16string(); }
zchar Upper(zchar c) { return c >= 'a' && c <= 'z' ? static_cast<zchar>(c - 32) : c; }

// Capitals lie 32 below their small letters in ASCII and Latin-1, so 233 becomes 201. 247 is the
// division sign, not a letter, and 255 has no capital within Latin-1, so both stay.
void UpcaseCapital(std::u16string& t) {
  for (zchar& c : t)
    if ((c >= 'a' && c <= 'z') || (c >= 224 && c <= 254 && c != 247)) c = static_cast<zchar>(c - 32);
}

// The empty text answers false, so CleanBlank does not write to an editor that is already empty. A
// line feed counts as content here.
bool Blank(const std::u16string& t) {
  return !t.empty() && t.find_first_not_of(u" \t\r") == std::u16string::npos;
}

void RunAtt(ObjBs* host, const zchar* name) {
  const zchar* s = host->GetAtt(name, 0, 0);
  if (!Set(s)) return;
  const std::u16string text = s;  // the script may change the attribute it runs from
  host->RunScr(text.c_str());
}

// State only rises, and DelCopy runs only when it does: an event that arrives at 4 passes
// Advance(e, 1) and Advance(e, 2) untouched.
void Advance(VnEvntK* e, int n) {
  if (e->State < n) {
    e->State = n;
    e->DelCopy();
  }
}

}  // namespace

// ---- Construction and values --------------------------------------------------------------------

ObjAtxt::ObjAtxt(ObjBs* host) : CtlBase(host, u"atxt", kDefaults, std::size(kDefaults)) {
  LinkFields = CtlNvoElm();
  if (!Host) return;
  Editor = Host->GetTxtEdt(0);
  Host->SetAtt(u"id", u"atxt");
  Host->SetAtt(u"dim", u"30,5");
}

ObjAtxt::~ObjAtxt() { CtlDelElm(LinkFields); }

std::u16string ObjAtxt::Text() { return Editor ? Str(Editor->GetTxt()) : std::u16string(); }

// Reads Host without a test, so callers must have ruled out null first.
bool ObjAtxt::ReadOnly() { return !Host->IsModifiable() || !Host->IsAvailable(); }

bool ObjAtxt::Capital() {
  const zchar* t = Host ? Host->GetAtt(u"type", 0, 0) : nullptr;
  return t && TxtCmp(t, u"capital") == 0;
}

void ObjAtxt::ApplyAtts() {
  if (!Host) return;
  if (const zchar* t = Host->GetChildTxt(0)) {
    const std::u16string text = t;
    SetValEx(text.c_str(), 1, 1);
  }
}

// Hands out the editor's own pointer, not a copy; a caller that will change the editor copies the
// text first, as CopyValFrom does.
const zchar* ObjAtxt::GetVal(int, int, int) {
  const zchar* t = Editor ? Editor->GetTxt() : nullptr;
  return t ? t : u"";
}

void ObjAtxt::SetValEx(const zchar* text, int, int) {
  if (!Editor) return;
  // Null has to leave here, because a string cannot be built from a null pointer.
  if (!text || !Capital()) {
    Editor->SetTxt(text);
    return;
  }
  std::u16string t = text;
  UpcaseCapital(t);
  Editor->SetTxt(t.c_str());
}

void ObjAtxt::SetValXml(EXml* node) { SetVal(node ? node->GetVal() : u""); }

void ObjAtxt::SetVal(const zchar* text) { SetValEx(text, 0, 1); }

void ObjAtxt::CopyValFrom(BotonVrt* other) {
  if (!other) return;
  // The copy matters when other is this very control: the pointer would then belong to the editor
  // that SetValEx is about to write.
  const std::u16string v = Str(other->GetVal(1, 0, 0));
  SetValEx(v.c_str(), 1, 1);
}

// ---- Editing helpers ----------------------------------------------------------------------------

void ObjAtxt::Snapshot() { SnapTxt = Text(); }

void ObjAtxt::CleanBlank() {
  if (Blank(Text())) SetValEx(u"", 1, 1);
}

// Compares with the last snapshot, or with the empty text if there was none. "OnEnter" runs
// whether or not the text changed and takes the place of "OnChange", which runs only after a real
// change.
void ObjAtxt::FireChange() {
  const std::u16string now = Text();
  const bool changed = now != SnapTxt.value_or(u"");
  const zchar* enter = Host->GetAtt(u"OnEnter", 0, 0);
  if (Set(enter)) RunAtt(Host, u"OnEnter");
  else if (changed) RunAtt(Host, u"OnChange");
}

// The order counts. Blanks go first, so the scripts see the final text; FireChange needs the old
// snapshot to compare with; the new one is taken last, so a change made by the script becomes part
// of the next baseline.
void ObjAtxt::EndEdit() {
  EditState = 0;
  CleanBlank();
  if (Editor) {
    Editor->EndEdt();
    Editor->SetCaretPos(0);
  }
  FireChange();
  Snapshot();
}

// ---- Keys -------------------------------------------------------------------------------------------

// F1-F12 without Shift (F10 only as a system key) run "OnF<n>", with Ctrl "OnCtrF<n>".
int ObjAtxt::FnKey(VnEvntK* e, int code, int kind, int shift, int ctrl) {
  if (code < kVkF1 || code > kVkF12 || shift) return 0;
  if (code == kVkF10 ? kind != kKeySysDown : kind != kKeyDown) return 0;
  std::u16string name = ctrl ? u"OnCtrF" : u"OnF";
  // Code 116 gives "OnF5", or "OnCtrF5" with Ctrl. Without a script of that name the key is left
  // for the rest of OnKey.
  name += FromUtf8(std::to_string(code - kVkF1 + 1));
  if (!Set(Host->GetAtt(name.c_str(), 0, 0))) return 0;
  // A running edit is announced through its own scripts before the function key's script starts.
  if (EditState) {
    FireChange();
    Snapshot();
    EditState = 0;
  }
  RunAtt(Host, name.c_str());
  Host->Redraw(0);
  ctl::Consume(e);
  return 1;
}

// Works in stages marked by the event's State: hot key, focus test and function keys at 0, then
// sorting the key, ending an edit, and finally starting one and feeding the editor. An event that
// arrives with a higher State skips the first stage, focus test included. The answer is 1 when the
// key was used up.
int ObjAtxt::OnKey(VnEvntK* e, int flag, Base** out) {
  if (!e || !Host) return 0;
  // Anything thrown below is answered as a key not handled; changes made before the throw remain.
  try {
    int code = 0, kind = 0, shift = 0, ctrl = 0, alt = 0;
    e->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
    if (e->State == 0) {
      const zchar* hk = Host->GetAtt(u"hk", 0, 0);
      // The hot key is compared as a capital because key-down codes of letters are those of the
      // capitals: "s" in "hk" matches code 83.
      const zchar hot = Set(hk) ? Upper(hk[0]) : 0;
      if (hot && code == hot && kind == kKeySysDown && alt && !shift && !ctrl &&
          Host->GetPageFocus() && FocusState == 0) {
        Host->SetFocus();
        FocusState = 1;
        ctl::Consume(e);
        return 1;
      }
      if (FocusState == 0 || flag) return 0;
      if (code < kVkShift || code > kVkAlt) {
        if (FnKey(e, code, kind, shift, ctrl)) return 1;
      }
      Advance(e, 1);
    }
    const bool ro = ReadOnly();
    const bool ch = kind == kKeyChar, down = kind == kKeyDown;
    // Requiring ctrl == alt lets in plain keys and AltGr, which Windows reports as Ctrl with Alt,
    // while Ctrl or Alt alone is refused. The backslash is taken whatever the modifiers.
    const bool typing = ch && ((code != kChCtrlC && code != kChBack && code != kChTab &&
                                code != kChEnter && code != kChEsc &&
                                !(code == kChSpace && shift) && ctrl == alt) ||
                               code == '\\');
    // Holds the state from before this key. A Del that starts an edit just below is therefore not
    // counted as an editor key as well; it has already emptied the text.
    const bool editing = EditState != 0;
    const bool delStart = down && !ctrl && ((code == kVkDel && !shift) || (code == kVkIns && shift));
    if (delStart && !editing && !ro) {
      EditState = 1;
      Snapshot();
      SetValEx(u"", 1, 0);
      Host->Redraw(0);
      if (Editor) {
        Editor->SetCaretState(1);
        Editor->SetCaretPos(0);
      }
    }
    bool edKey = typing || (ch && code == kChBack && !ctrl) || (ch && (code == kChTab || code == kChEnter)) ||
                 (ch && code == kChCtrlY) || (!editing && down && code == kVkF2);
    // These keys belong to the editor only during an edit. Otherwise they stay unconsumed, so
    // arrows and paging remain free for others.
    if (editing && !edKey) {
      edKey = (down && !ctrl && (code == kVkPgUp || code == kVkPgDn || code == kVkUp || code == kVkDown)) ||
              (down && (code == kVkEnd || code == kVkHome || code == kVkLeft || code == kVkRight ||
                        code == kVkIns || code == kVkDel)) ||
              (ch && (code == kChCtrlT || code == kChCtrlV)) ||
              (down && ctrl && (code == 'X' || code == 'Z')) ||
              (kind == kKeySysDown && alt && code == kVkBack);
    }
    Advance(e, 2);
    // Ending is tested before starting, so one F2 press cannot do both: it closes a running edit
    // here or opens a new one further down.
    if (EditState && !ro &&
        ((down && code == kVkTab) || (ch && code == kChEsc) || (down && code == kVkF2))) {
      if (ch && code == kChEsc) {
        // Putting the snapshot back means EndEdit finds no change and "OnChange" stays quiet,
        // unless the old text is altered by "capital" or by the emptying of blanks. "OnEnter"
        // still runs if set.
        const std::u16string back = SnapTxt.value_or(u"");
        SetValEx(back.c_str(), 1, 1);
      }
      ctl::Consume(e);
      EndEdit();
      Host->Redraw(0);
      return 1;
    }
    Advance(e, 4);
    if (ro) return 0;
    const bool backCh = ch && code == kChBack && !ctrl;
    // Typing over "abc" keeps "abc" in OldVal and the snapshot, empties the editor, and then lets
    // the typed key through to it below. Backspace and F2 start with the text kept.
    if (!EditState && (typing || backCh || (down && code == kVkF2))) {
      OldVal = Text();
      EditState = 1;
      Snapshot();
      if (typing) SetValEx(u"", 1, 0);
      Host->Redraw(0);
      if (Editor) {
        Editor->SetCaretState(1);
        Editor->SetCaretPos(backCh ? -1 : 0);
      }
    }
    if (e->State != kEvntDone && edKey && (EditState || (down && code == kVkDel))) {
      // Typed characters reach the editor without passing SetValEx, so the event itself must be
      // changed to a capital first.
      if (Capital() && ch && ((code >= 'a' && code <= 'z') || (code >= 224 && code <= 255)))
        e->UpcaseKey();
      if (Editor) Editor->HandleKey(e, flag, out ? out : nullptr);
      ctl::Consume(e);
      return 1;
    }
    return e->State == kEvntDone ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

// ---- Mouse and focus --------------------------------------------------------------------------------

int ObjAtxt::OnMouseDown(VnEvntM* m) {
  if (!m || !Host) return 0;
  if (!CanFocus()) {
    ctl::Consume(m);
    return 1;
  }
  const int before = FocusState;
  const bool focused = Host->IsFocused() != 0;
  if (!focused || before == 0) {
    Host->SetFocus();
    SetFocusState(1, 0, 0);
  }
  Host->NotifyAll();
  // Both before and focused were read ahead of the focus change, so the click that brings the
  // focus fails this test.
  if (before && !EditState && focused && Host->IsModifiable()) {
    Snapshot();
    int kind = 0, mx = 0, my = 0;
    m->GetMouse(&kind, &mx, &my);
    if (Editor && !Editor->IsOnScrollBar(mx, my)) {
      EditState = 1;
      Editor->SetCaretState(1);
    }
  }
  if (Editor) Editor->HandleMouseLDown(m);
  Host->Redraw(0);
  ctl::Consume(m);
  return 1;
}

int ObjAtxt::OnMouseUp(VnEvntM* m) {
  if (!m) return 0;
  if (EditState && Editor) return Editor->HandleMouseLUp(m);
  ctl::Consume(m);
  return 1;
}

int ObjAtxt::OnMouseMove(VnEvntM* m) {
  if (!m) return 0;
  if (EditState && Editor) return Editor->HandleMouseMove(m);
  ctl::Consume(m);
  return 1;
}

int ObjAtxt::OnMouseWheel(VnEvntM* m) {
  if (!m) return 0;
  if (EditState && Editor) return Editor->HandleMouseWheel(m);
  ctl::Consume(m);
  return 1;
}

int ObjAtxt::OnDblClick(VnEvntM* m) {
  if (!m || !Host) return 0;
  // With a page script for the double click, the event is left unconsumed and no edit starts.
  if (Set(Host->GetAtt(u"OnMouseD", 0, 0))) return 0;
  if (Editor) Editor->HandleMouseDblClk(m);
  EditState = 1;
  Snapshot();
  return 1;
}

int ObjAtxt::SetFocusState(int state, int, int) {
  if (!Host) return 1;
  if (state == 0) {
    if (FocusState == 1) RunAtt(Host, u"OnLeave");
    // Tested after "OnLeave", since that script may itself have taken the focus away.
    if (FocusState == 0) return 1;
    // While the host's caret state is nonzero the edit is dropped without change scripts; the
    // typed text stays in the editor.
    if (EditState && !Host->GetCaretState()) EndEdit();
    FocusState = EditState = 0;
    Host->Redraw(0);
    return 1;
  }
  if (state == FocusState) return 1;
  if (state == 1) {
    FocusState = 1;
    // Returning from suspension turns edit state 2 back into 1, with the typed text and the
    // snapshot intact.
    if (EditState) EditState = 1;
    return 1;
  }
  FocusState = state == 3 ? 2 : state;
  if (EditState) EditState = 2;
  Host->Redraw(0);
  return 1;
}

// Ends an edit without running change scripts. The text typed so far stays and becomes the new
// snapshot.
void ObjAtxt::RecvNotify(Base*, int, int) {
  if (!Host || !FocusState) return;
  if (EditState) Snapshot();
  EditState = 0;
  Host->Redraw(0);
}

// ---- Paste and delete -------------------------------------------------------------------------------

int ObjAtxt::PasteTxt(const zchar* text) {
  if (!Host || !FocusState || !text) return 0;
  // During an edit the text is left alone here; Ctrl+V then reaches the editor through OnKey.
  if (ReadOnly() || EditState) return 1;
  std::u16string t = text;
  if (Capital()) UpcaseCapital(t);
  EditState = 1;
  Snapshot();
  Host->Redraw(0);
  if (Editor) Editor->SetCaretState(1);
  std::replace(t.begin(), t.end(), u'\t', u' ');
  // Carriage returns alone separate lines, as WriteValRec expects. Removing line feeds before the
  // cut keeps them out of the count: "a\r\nb" becomes three characters and fits an "nc" of 3.
  t.erase(std::remove(t.begin(), t.end(), u'\n'), t.end());
  const zchar* ncAtt = Host->GetAtt(u"nc", 0, 0);
  const int nc = Set(ncAtt) ? TxtToInt(ncAtt) : 0;
  if (nc > 0 && static_cast<size_t>(nc) < t.size()) {
    t.resize(static_cast<size_t>(nc));
    if (MnjWin* win = CtlWin()) win->PlayBeep(1);
  }
  if (Editor) {
    Editor->SetTxt(t.c_str());
    Editor->SetCaretPos(-1);
  }
  return 1;
}

int ObjAtxt::DelSel() {
  if (!Host || !FocusState) return 0;
  if (ReadOnly()) return 1;
  // Taken before clearing, so Escape can bring the text back and FireChange can notice the
  // deletion.
  Snapshot();
  if (Editor) Editor->Clear();
  EditState = 1;
  if (Editor) Editor->SetCaretPos(-1);
  Host->Redraw(0);
  return 1;
}

// ---- Records, links and forms -------------------------------------------------------------------

int ObjAtxt::WriteValRec(EXml* out, const zchar* line, int, int mode, EXml*) {
  if (!out) return 0;
  const std::u16string val = Text();
  switch (mode) {
    // Lines are separators plus one, so the empty text counts as 1 and "a\rb" as 2.
    case 1: out->SetValInt(1 + static_cast<int>(std::count(val.begin(), val.end(), u'\r'))); break;
    case 3: out->SetVal(OldVal ? OldVal->c_str() : u""); break;
    case 5: {
      long n = TxtToLong(line ? line : u"");
      size_t from = 0;
      for (; n > 0 && from != std::u16string::npos; --n) {
        from = val.find(u'\r', from);
        if (from != std::u16string::npos) ++from;
      }
      if (n < 0 || from == std::u16string::npos) {
        out->SetVal(u"");
        break;
      }
      out->SetVal(val.substr(from, val.find(u'\r', from) - from).c_str());
      break;
    }
    default: out->SetVal(val.c_str()); break;
  }
  return 1;
}

int ObjAtxt::ReadValRec(int, int, int, int, int, EXml* node, int, int, int, EXml*, int, int) {
  if (!Host) return 0;
  // A running edit is closed without its change scripts before the new value comes in. OldVal is
  // then taken ahead of SetVal, for mode 3 of WriteValRec; a null node empties the field.
  if (EditState) {
    CleanBlank();
    EditState = 0;
    Snapshot();
  }
  const std::u16string text = node ? Str(node->GetVal()) : std::u16string();
  OldVal = Text();
  SetVal(text.c_str());
  Host->Redraw(0);
  return 1;
}

int ObjAtxt::RecvLinkData(int, int, int, int, int, EXml* item, const zchar* column) {
  OldVal = Text();
  // With a column name the value is the item's attribute of that name, and a missing item or
  // attribute empties the field.
  if (Set(column)) {
    AXml* a = item ? item->FindAtt(column) : nullptr;
    const std::u16string v = a ? Str(a->GetVal()) : std::u16string();
    SetVal(v.c_str());
    return 1;
  }
  ctl::TakeLinkRow(item, LinkFields, false, [this](const zchar* v) { SetVal(v); });
  return 1;
}

void ObjAtxt::AddFormVal(EXml* form, int, int) {
  if (!form || !Host) return;
  const zchar* id = Host->GetAtt(u"id", 0, 0);
  // The id names the form's child element, so a control without one adds nothing.
  if (!Set(id)) return;
  const std::u16string v = Text();
  EXml* child = form->AddChild(id, v.c_str());
  if (child && LinkFields) child->CopyChildren(LinkFields);
}

// Nonzero toCtl moves the node's text into the control, zero the other way. Unlike ReadValRec and
// RecvLinkData, this leaves OldVal alone.
void ObjAtxt::XchgValXml(EXml* node, int toCtl) {
  if (!node) return;
  if (toCtl) {
    const std::u16string v = Str(node->GetVal());
    SetVal(v.c_str());
    return;
  }
  node->SetVal(Text().c_str());
}
