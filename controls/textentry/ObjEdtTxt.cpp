// ObjEdtTxt: the text-entry engine's values, commits and keys.
//
// Sections: helpers | attributes | values | commit and keep | key filter | keys
#include "controls/textentry/ObjEdtTxt.h"

#include <algorithm>
#include <string>

#include "controls/common/CtlDates.h"
#include "controls/common/CtlLib.h"
#include "controls/common/EntryHelp.h"
#include "controls/common/FmtEntry.h"
#include "ctl/ObjBs.h"
#include "ctl/TxtEdt.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/VnEvnt.h"

// ---- Helpers ----------------------------------------------------------------------------------

namespace {

// Character codes (kCh) and virtual keys (kVk) overlap: 46 is Del as a key but '.' as a character,
// and 113 is F2 or 'q'. A test of the code therefore needs a test of the kind beside it.
enum : int {
  kChCtrlC = 3, kChBack = 8, kChTab = 9, kChEnter = 13, kChCtrlT = 20, kChCtrlV = 22,
  kChCtrlY = 25, kChEsc = 27, kChSpace = 32, kChBackslash = 92,
  kVkShift = 16, kVkAlt = 18, kVkPgUp = 33, kVkPgDn = 34, kVkEnd = 35, kVkHome = 36,
  kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40, kVkIns = 45, kVkDel = 46,
  kVkF1 = 112, kVkF2 = 113, kVkF10 = 121, kVkF12 = 123,
};

bool Is(const zchar* a, const zchar* b) { return a && TxtCmp(a, b) == 0; }
bool Set(const zchar* v) { return v && *v; }
std::u16string Str(const zchar* s) { return s ? std::u16string(s) : std::u16string(); }

// Raises the step value to n (the copy for the macro recorder goes with every raise).
void Advance(VnEvntK* e, int n) {
  if (e->State < n) {
    e->State = n;
    e->DelCopy();
  }
}

// The key stays queued and comes back at step n, after the script it started has run.
void Defer(VnEvntK* e, int n) {
  // Unlike Advance this sets the step whatever it was, as the caller names the exact place to
  // resume.
  e->State = n;
  e->DelCopy();
  e->Keep = 1;
  e->SetKeep();
}

void PutFlag(VnEvntK* e, int i, bool v) {
  // An index beyond FlagCap is dropped, so a reader must test FlagCap before it trusts a flag.
  if (i < e->FlagCap) e->Flags[i] = v ? 1 : 0;
}

// The number a text starts with: a sign, digits, a point and digits; 0 when none.
double LeadNum(const zchar* s) {
  // Reading stops at the first character that does not fit: "-12.5kg" gives -12.5, "1,234" gives 1
  // and "abc" gives 0. After the point scale shrinks to 0.1, 0.01 and so on.
  if (!s) return 0;
  double v = 0, scale = 1;
  bool neg = false, point = false;
  if (*s == '-' || *s == '+') neg = *s++ == '-';
  for (; *s; ++s) {
    if (*s >= '0' && *s <= '9') {
      if (point) v += (*s - '0') * (scale /= 10);
      else v = v * 10 + (*s - '0');
    } else if (*s == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  return neg ? -v : v;
}

// An empty text counts as blank too; a line feed does not.
bool OnlyBlanks(const std::u16string& s) {
  return s.find_first_not_of(u" \t\r") == std::u16string::npos;
}

// The attributes of the key scripts: (code, plain, with Ctrl). F1 to F12 are built.
struct KeyAtt {
  int code;
  const zchar* plain;
  const zchar* ctrl;
};
// These spellings, OnRright and OnIni among them, are the attribute names looked up on the host,
// so correcting one would cut off the scripts stored under it.
constexpr KeyAtt kKeyAtts[] = {
    {kVkPgUp, u"OnPgUp", u"OnCtrPgUp"},    {kVkPgDn, u"OnPgDn", u"OnCtrPgDn"},
    {kVkEnd, u"OnEnd", u"OnCtrEnd"},       {kVkHome, u"OnIni", u"OnCtrIni"},
    {kVkLeft, u"OnLeft", u"OnCtrLeft"},    {kVkUp, u"OnUp", u"OnCtrUp"},
    {kVkRight, u"OnRright", u"OnCtrRright"}, {kVkDown, u"OnDown", u"OnCtrDown"},
    {kVkIns, u"OnIns", u"OnCtrIns"},       {kVkDel, u"OnDel", u"OnCtrDel"},
};

// Codes in the table come first, then F1 to F12 by number: 113 gives "OnF2", or "OnCtrF2" with
// Ctrl. An empty result means that the key has no script attribute.
std::u16string KeyAttName(int code, int ctrl) {
  for (const KeyAtt& k : kKeyAtts)
    if (k.code == code) return ctrl ? k.ctrl : k.plain;
  if (code >= kVkF1 && code <= kVkF12)
    return (ctrl ? u"OnCtrF" : u"OnF") + FromUtf8(std::to_string(code - kVkF1 + 1));
  return std::u16string();
}

}  // namespace

// ---- Attributes ----------------------------------------------------------------------------------

ObjEdtTxt::ObjEdtTxt(ObjBs* host, const zchar* typeName) : CtlBase(host, typeName, nullptr, 0) {}

ObjEdtTxt::~ObjEdtTxt() { CtlDelElm(xmlData); }

// The host's style value wins if it is not empty, then the built-in default. Callers build strings
// straight from clr and bclr, which is why those must not come back null.
const zchar* ObjEdtTxt::GetAtt(const zchar* name) {
  if (!name) return u"";
  const zchar* v = Host ? Host->GetStyleAtt(name, GetTypeName()) : nullptr;
  if (v && *v) return v;
  if (Is(name, u"clr")) return u"50,50,50";
  if (Is(name, u"bclr")) return u"255,255,255";
  if (Is(name, u"fnt")) return u"Arial,15";
  // These three have no default and may come back null, which callers use to tell an unset border
  // colour or number of decimals.
  if (Is(name, u"brdr") || Is(name, u"clrBrdr") || Is(name, u"nd")) return v;
  return u"";
}

TxtEdt* ObjEdtTxt::Edt(int arg) { return Host ? Host->GetTxtEdt(arg) : nullptr; }

const zchar* ObjEdtTxt::Own(const zchar* name, int fmtKind) {
  return Host ? Host->GetAtt(name, 0, fmtKind) : nullptr;
}

bool ObjEdtTxt::TypeIs(const zchar* type) { return Is(Own(u"type"), type); }

int ObjEdtTxt::Decimals() {
  // -1 says that no number of decimals is set, which differs from an nd of 0.
  const zchar* nd = GetAtt(u"nd");
  return Set(nd) ? TxtToInt(nd) : -1;
}

// ---- Values ----------------------------------------------------------------------------------------

namespace {

// The number as the user typed it: while typing either ',' or '.' is the decimal separator
// (the key filter lets only one in), so the first of them is read as the format's own.
std::u16string TypedNum(const zchar* text, const zchar* fmt) {
  std::u16string s = Str(text);
  if (s.size() > static_cast<size_t>(ctl::kNumTxtMax)) s.resize(ctl::kNumTxtMax);
  zchar dec = 0;
  ctl::GetNumSeps(&dec, nullptr, fmt);
  const size_t at = s.find_first_of(u",.");
  if (!dec || at == std::u16string::npos) return s;
  // Just the first separator is replaced: "1,5" under a format with a decimal point becomes "1.5".
  s[at] = dec;
  return s;
}

}  // namespace

// The result lives in numBuf, which FmtNum and the next call here write as well, so a caller that
// needs it longer must copy it. Host must not be null.
const zchar* ObjEdtTxt::UnfmtNum(const zchar* text) {
  const zchar* fmt = GetAtt(u"fmt");
  ctl::UnfmtNumTxt(numBuf, text, Decimals(), Set(fmt) ? fmt : Host->GetNumberFmt());
  return numBuf;
}

const zchar* ObjEdtTxt::FmtNum(const zchar* text, int grouping) {
  const zchar* fmt = GetAtt(u"fmt");
  // The helpers read at most 99 characters: a copy keeps text that may be numBuf itself.
  zchar in[kBufSize];
  TxtCpyN(in, text ? text : u"", kBufSize);
  ctl::FmtNumTxtEdt(numBuf, kBufSize, in, Decimals(), Set(fmt) ? fmt : Host->GetNumberFmt(),
                    grouping);
  return numBuf;
}

// Turns the editor's text into the stored form of the field's type. The results lie in members
// that later calls overwrite (valCopy, valBuf, numBuf), so copy one before asking for another.
const zchar* ObjEdtTxt::GetValTxt(int raw, int edtArg) {
  TxtEdt* ed = Edt(edtArg);
  const zchar* text = ed ? ed->GetTxt() : nullptr;
  if (!text) text = u"";
  if (raw || !Host) return text;
  std::u16string copy = text;
  while (!copy.empty() && copy.back() == ' ') copy.pop_back();
  valCopy.Set(copy.c_str());
  const zchar* type = Own(u"type");
  if (Is(type, u"number")) {
    // An empty number field reads as "0", so clearing a field that held 0 is no change to
    // ValChanged.
    if (!*text) return u"0";
    const zchar* fmt = GetAtt(u"fmt");
    return UnfmtNum(TypedNum(text, Set(fmt) ? fmt : Host->GetNumberFmt()).c_str());
  }
  if (Is(type, u"time")) {
    zchar t[16];
    ctl::ConvTimeTxt(t, Own(u"fmt"), valCopy.Get());
    TxtCpyN(valBuf, t, kBufSize);
    return valBuf;
  }
  if (Is(type, u"timestamp")) {
    // Every field written: the stored form the table and the server read.
    ctl::ConvDateTimeTxtEdt(valBuf, ctl::kDateTimeMask, Host->GetDateFmt(1), text, 0);
    return valBuf;
  }
  if (Is(type, u"date")) {
    zchar d[16];
    // The text is read in the host's display format and written in the stored one; SetValTxt goes
    // the other way.
    ctl::ConvDateTxt(d, ctl::kDateMaskStored, Host->GetDateFmt(0), valCopy.Get());
    TxtCpyN(valBuf, d, kBufSize);
    return valBuf;
  }
  return valCopy.Get();
}

const zchar* ObjEdtTxt::FolioTxt(const zchar* text, int nc) {
  folioBuf_ = Str(text);
  // An nc outside 1 to 1,048,576 gives the text back unchanged, which also bounds the buffer
  // allocated below.
  if (nc <= 0 || nc > (1 << 20)) return folioBuf_.c_str();
  // The prefix ends after the last letter or hyphen and the rest is the number: "A-12" splits into
  // "A-" and 12, "AB-2024-7" into "AB-2024-" and 7.
  size_t prefix = 0;
  for (size_t i = 0; i < folioBuf_.size(); ++i) {
    const zchar c = folioBuf_[i];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-') prefix = i + 1;
  }
  const long long number = TxtToLong(folioBuf_.c_str() + prefix);
  std::u16string out(static_cast<size_t>(nc) + 1, u'\0');
  ctl::FmtFolio(folioBuf_.c_str(), static_cast<int>(prefix), number, nc, out.data());
  // Assigned through c_str so that the text ends at its terminator and not at the nc + 1
  // characters allocated.
  folioBuf_ = out.c_str();
  return folioBuf_.c_str();
}

// Shows a value in the form its type asks for. With display set the text is already in the user's
// format, otherwise in the stored one; limit also applies min and max.
void ObjEdtTxt::SetValTxt(const zchar* text, int display, int limit) {
  TxtEdt* ed = Edt();
  if (!ed || !Host) return;
  // The caret state is put back at the end, so setting a value neither starts nor ends an edit.
  const int caret = ed->GetCaretState();
  const zchar* type = Own(u"type");
  std::u16string out = Str(text);
  if (Is(type, u"number")) {
    zchar plain[kBufSize];
    // A displayed number first loses its format, then both cases share one path through FmtNum.
    // The copy is needed because UnfmtNum answers in numBuf, which FmtNum writes.
    TxtCpyN(plain, display ? UnfmtNum(text) : (text ? text : u""), kBufSize);
    out = FmtNum(plain, 0);
  } else if (Is(type, u"date")) {
    zchar d[11];
    const zchar* mask = Host->GetDateFmt(0);
    ctl::ConvDateTxt(d, mask, display ? mask : ctl::kDateMaskStored, text);
    out = d;
  } else if (Is(type, u"timestamp")) {
    if (out.empty()) {
      out.clear();
    } else {
      const std::u16string mask = Str(Host->GetDateFmt(1));
      ctl::ConvDateTimeTxtEdt(valBuf, mask.c_str(), display ? mask.c_str() : ctl::kDateTimeMask,
                              text, 1);
      out = valBuf;
    }
  } else if (Is(type, u"capital")) {
    for (zchar& c : out) {
      // In Latin-1 the small accented letters lie 32 above their capitals: 233 becomes 201. 247 is
      // the division sign and 255 has no capital in that range, so both stay.
      if (c >= 224 && c <= 254 && c != 247) c = static_cast<zchar>(c - 32);
      if (c >= 'a' && c <= 'z') c = static_cast<zchar>(c - 32);
    }
  } else if (Is(type, u"folio")) {
    const int nc = TxtToInt(Own(u"nc"));
    if (nc != 0) out = FolioTxt(text, nc);
  }
  ed->SetTxt(out.c_str());
  if (limit) {
    // The limits compare the leading number of the text just shown, whatever the type. With min 10
    // a typed 5 beeps and is replaced by the min text itself, which is not formatted again.
    const double n = LeadNum(out.c_str());
    MnjWin* win = CtlWin();
    const zchar* min = Own(u"min");
    if (Set(min) && n < LeadNum(min)) {
      if (win) win->PlayBeep(0);
      ed->SetTxt(min);
    }
    const zchar* max = Own(u"max");
    if (Set(max) && n > LeadNum(max)) {
      if (win) win->PlayBeep(0);
      ed->SetTxt(max);
    }
  }
  ed->SetCaretState(caret);
}

// ---- Commit and keep -------------------------------------------------------------------------------

void ObjEdtTxt::CommitTxt() {
  if (!Host) return;
  std::u16string t = Str(GetVal(1, 0, 0));
  const zchar* type = Own(u"type");
  const int nc = TxtToInt(Own(u"nc"));
  const bool folio = Is(type, u"folio") && nc != 0;
  if (folio) t = FolioTxt(t.c_str(), nc);
  // A number goes back in its stored form: the typed separator is the point, whatever the
  // format's own separator is.
  int display = 1;
  if (Is(type, u"number")) {
    std::u16string n = TypedNum(t.c_str(), u"0");
    zchar buf[kBufSize];
    TxtCpyN(buf, n.c_str(), kBufSize);
    ctl::KeepNumChars(buf);
    t = buf;
    // A sign or a point without digits counts as nothing typed.
    if (t == u"-" || t == u".") t.clear();
    // The text is plain by now, so SetValTxt must not strip a display format from it a second
    // time.
    display = 0;
  }
  if (Is(type, u"capital")) t.erase(0, t.find_first_not_of(u' ') == std::u16string::npos
                                          ? t.size()
                                          : t.find_first_not_of(u' '));
  if (OnlyBlanks(t)) t.clear();
  // Trailing blanks go where the text is stored as typed; the other types leave here with theirs.
  const bool untyped = !Set(type) || Is(type, u"string") || Is(type, u"capital") ||
                       (Is(type, u"folio") && !folio);
  if (untyped)
    while (!t.empty() && t.back() == ' ') t.pop_back();
  SetValEx(t.c_str(), display, 1);
}

void ObjEdtTxt::SetKept(const zchar* display, const zchar* stored) {
  // Two forms of one value: Esc restores the displayed one, and ValChanged compares the stored
  // one.
  keptVal.Set(display);
  keptStored.Set(stored);
}

void ObjEdtTxt::KeepVal() {
  // Each result is copied before the next GetVal call, since the two may share a buffer. Null is
  // kept apart from an empty text.
  const zchar* d = GetVal(1, 0, 0);
  const bool null = d == nullptr;
  const std::u16string display = Str(d);
  const zchar* s = GetVal(0, 0, 0);
  const std::u16string stored = Str(s);
  SetKept(null ? nullptr : display.c_str(), s ? stored.c_str() : nullptr);
}

bool ObjEdtTxt::ValChanged() {
  const zchar* cur = GetVal(0, 0, 0);
  const zchar* kept = keptStored.Get();
  // Null and empty are equal here: a field that was empty and still is has not changed.
  if ((!cur || !*cur) && keptStored.Empty()) return false;
  return !(cur && kept && TxtCmp(cur, kept) == 0);
}

int ObjEdtTxt::RunChangeScript(int scope) {
  if (!Host) return 0;
  // At most one script runs. OnEnter comes first and needs no change of value; OnChange is looked
  // at when there is no OnEnter and the value differs from the kept one. The result 1 tells the
  // key handler to put its key off.
  const zchar* enter = Host->GetAtt(u"OnEnter", 0, 0);
  const zchar* scr = Set(enter) ? enter : nullptr;
  if (!scr && ValChanged()) {
    const zchar* change = Host->GetAtt(u"OnChange", 0, 0);
    if (Set(change)) scr = change;
  }
  if (!scr) return 0;
  const std::u16string text = scr;  // the script may change the attribute
  Host->RunScr(text.c_str());
  if (scope) Host->Redraw(scope);
  return 1;
}

TxtEdt* ObjEdtTxt::BeginPaste(const zchar* text, int* res) {
  *res = 0;
  // A null result with res 0 means that the paste was not taken up, and with res 1 that it was
  // taken up but nothing may be written.
  if (!Host || !FocusState || !text) return nullptr;
  *res = 1;
  if (!Host->IsModifiable() || !Host->IsAvailable()) return nullptr;
  TxtEdt* ed = Edt();
  if (!ed) return nullptr;
  // A paste into a running edit keeps the older start value, so Esc goes back to before the edit
  // and not just before the paste.
  if (!ed->GetCaretState()) KeepVal();
  Host->ClearTxtUndo();
  return ed;
}

int ObjEdtTxt::EndPaste(TxtEdt* ed) {
  ed->Layout();
  // The field counts as being edited from here on, so a pasted text is committed or undone like a
  // typed one.
  ed->SetCaretState(1);
  ed->SetCaretPos(-1);
  Host->Redraw(0);
  return 1;
}

// ---- Key filter -------------------------------------------------------------------------------------

int IsEdtKeyOk(zchar key, ObjBs* host, const zchar* mask) {
  return ctl::IsKeyOkForType(key, host, nullptr, mask);
}

// ---- Keys ---------------------------------------------------------------------------------------------

int ObjEdtTxt::KeyScript(VnEvntK* e, int code, int kind, int ctrl, bool editing) {
  // Shift, Ctrl and Alt on their own start nothing.
  if (code >= kVkShift && code <= kVkAlt) return 0;
  // Windows reports F10 as a system key, so its press arrives under another kind than the rest.
  if (code == kVkF10 ? kind != kKeySysDown : kind != kKeyDown) return 0;
  const std::u16string name = KeyAttName(code, ctrl);
  if (name.empty()) return 0;
  const zchar* scr = Own(name.c_str());
  if (!Set(scr)) return 0;
  // Copied before FireChange, whose script may change the attribute.
  const std::u16string text = scr;
  // A running edit is closed first: its change script runs and the value becomes the new start
  // value, so the key's script meets a settled field.
  if (editing) {
    FireChange(0);
    KeepVal();
    Host->ClearTxtUndo();
    if (TxtEdt* ed = Edt()) ed->EndEdt();
  }
  Host->RunScr(text.c_str());
  Host->Redraw(0);
  ctl::Consume(e);
  return 1;
}

// The order matters: the item is matched to the committed text before the change script runs. The
// start value is left alone because FireChange compares against it; renewing it is up to the
// caller.
int ObjEdtTxt::CommitKey(TxtEdt* ed, int scope) {
  CommitTxt();
  if (ed) ed->SetCaretState(0);
  Host->ClearTxtUndo();
  MatchItem();
  return FireChange(scope);
}

void ObjEdtTxt::HandleKey(int edit, VnEvntK* e, int noScripts, Base** out) {
  // The event's State is the step reached, and a key put off by Defer returns here with it. The
  // value on entry, at, decides which steps run, so that scripts and commits of the first dispatch
  // are not repeated.
  if (!e || !Host || e->State == kEvntDone) return;
  int code = 0, kind = 0, shift = 0, ctrl = 0, alt = 0;
  e->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  TxtEdt* ed = Edt();
  // Taken on entry and not renewed by a commit below, so it tells whether the key arrived during
  // an edit.
  bool editing = ed && ed->GetCaretState();
  const bool readOnly = !Host->IsModifiable() || !Host->IsAvailable();
  const int at = e->State;

  // Step 0: the hot key, the focus, the key scripts.
  if (at == 0) {
    // Just the first letter counts, raised to a capital because that is how letter keys are coded.
    // It works with Alt alone, and if the field has no focus yet it takes it and uses up the key.
    const zchar* hk = Own(u"hk");
    zchar hot = Set(hk) ? hk[0] : 0;
    if (hot >= 'a' && hot <= 'z') hot = static_cast<zchar>(hot - 32);
    const bool isHot = !Host->GetCaretState() && hot && code == hot && kind == kKeySysDown &&
                       alt && !shift && !ctrl && Host->GetPageFocus();
    if (isHot && FocusState == 0) {
      Host->SetFocus();
      FocusState = 1;
      ctl::Consume(e);
      return;
    }
    if (!isHot && FocusState == 0) return;
    // Both cases end the whole handling, not just the scripts: the key does not reach the editor
    // from here.
    if (noScripts || Is(Own(u"mcr"), u"z_calc")) return;
    if (KeyScript(e, code, kind, ctrl, editing)) return;
  }
  // With edit 0 the call stops after the hot key and the key scripts.
  if (!edit) return;

  Advance(e, 1);
  const int lines = GetTxtLines();
  const bool isChar = kind == kKeyChar;
  const bool down = kind == kKeyDown;
  // Accepted: a typed character the field's type lets through.
  bool accepted = false;
  // Besides the backslash and the control characters, a character counts with neither Ctrl nor Alt
  // or with both, as AltGr arrives as the two together.
  if (isChar) {
    if (code == kChBackslash) accepted = true;
    else if (code == kChCtrlC || code == kChBack || code == kChTab || code == kChEnter ||
             code == kChEsc || (code == kChSpace && shift))
      accepted = false;
    else if (!ctrl == !alt)
      accepted = IsEdtKeyOk(static_cast<zchar>(code), Host, Host->GetDateFmt(1)) != 0;
  }
  // Passed: the key goes on to the editor.
  bool passed = accepted || (isChar && code == kChBack && !ctrl) || (isChar && code == kChCtrlY && ctrl);
  // During an edit more keys belong to the editor: Enter and the vertical keys if the text has
  // several lines, the caret keys, Ins, Del, Ctrl+T, Ctrl+V and Alt+Backspace.
  if (!passed && editing) {
    const bool vertical = code == kVkPgUp || code == kVkPgDn || code == kVkUp || code == kVkDown;
    passed = (lines > 1 && !ctrl && ((isChar && code == kChEnter) || (down && vertical))) ||
             (down && (code == kVkEnd || code == kVkHome || code == kVkLeft || code == kVkRight ||
                       code == kVkIns || code == kVkDel)) ||
             (ctrl && isChar && (code == kChCtrlT || code == kChCtrlV)) ||
             (kind == kKeySysDown && alt && code == kChBack);
  }

  // Step 1, on the first dispatch.
  if (at == 0) {
    // Space outside an edit empties a field of these types and opens it for typing. The key is
    // used up so that no blank gets in, and the limits stay off so that min does not fill the
    // empty field.
    if (isChar && code == kChSpace && !editing && !readOnly &&
        (TypeIs(u"number") || TypeIs(u"date") || TypeIs(u"time") || TypeIs(u"timestamp") ||
         TypeIs(u"folio") || TypeIs(u"password"))) {
      KeepVal();
      SetValEx(u"", 1, 0);
      if (ed) {
        ed->SetCaretPos(0);
        ed->SetCaretState(1);
      }
      Host->Redraw(0);
      ctl::Consume(e);
      return;
    }
    if (TypeIs(u"capital") && !readOnly && isChar &&
        ((code >= 'a' && code <= 'z') || (code >= 224 && code <= 255))) {
      // The key itself is changed, then read again so that the tests below see the capital.
      e->UpcaseKey();
      e->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
    }
    // With salta 1 the keys that would type, delete or commit are used up here; the others go on.
    if (TxtToInt(Own(u"salta")) == 1 &&
        (accepted || (isChar && code == kChBack && !ctrl) || (isChar && code == kChEnter) ||
         (down && code == kVkDel))) {
      ctl::Consume(e);
      return;
    }
    // Remembered in the event because the edit may be over when a key that was put off returns.
    PutFlag(e, 0, editing);
    const bool leaves = (isChar && code == kChTab && !ctrl) ||
                        (down && (code == kVkPgUp || code == kVkPgDn || code == kVkUp ||
                                  code == kVkDown));
    // Tab and the vertical keys leave a single-line field, so its text is committed first. The key
    // is not used up; if a script ran it resumes at step 2, past this commit.
    if (lines == 1 && editing && !readOnly && leaves) {
      const int ran = CommitKey(ed, 2);
      KeepVal();
      if (ran) {
        Defer(e, 2);
        return;
      }
      Host->Redraw(0);
    }
  }

  // Step 2: Enter commits, Esc gives the kept value back.
  if (at <= 2) {
    Advance(e, 2);
    // With several lines Enter is text for the editor and commits nothing.
    const bool enter = isChar && code == kChEnter && !ctrl && lines == 1;
    const bool esc = isChar && code == kChEsc && editing;
    if (!readOnly && (enter || esc)) {
      bool endEdit = false;
      if (esc) {
        const std::u16string kept = Str(keptVal.Get());
        // The kept text is the displayed form, hence display 1.
        SetValEx(kept.c_str(), 1, 1);
        Host->ClearTxtUndo();
        ctl::Consume(e);
        endEdit = true;
      } else {
        // Enter outside an edit commits no text and runs a script just if OnEnter is set; OnChange
        // alone does not run then.
        if (editing) CommitTxt();
        MatchItem();
        if (editing) Host->ClearTxtUndo();
        else if (!Set(Own(u"OnEnter"))) endEdit = true;
        if (!endEdit) {
          const int ran = FireChange(0);
          if (ed) ed->SetCaretState(0);
          if (ran) {
            PutFlag(e, 0, editing);
            PutFlag(e, 1, code != kChEnter);
            Defer(e, 3);
            return;
          }
          // Renewed after FireChange has compared with it, so the next edit measures its change
          // from the committed value.
          if (editing) KeepVal();
          endEdit = true;
        }
      }
      if (ed) ed->SetCaretState(0);
      typedMark = 0;
      Host->Redraw(0);
      passed = code != kChEnter;
    }
  }

  // Step 3: an Enter whose script ran is taken once it comes back.
  if (at == 3) {
    // If an edit was on, the start value is taken after the script, so what the script set counts
    // as the starting point.
    if (e->FlagCap > 0 && e->Flags[0]) KeepVal();
    ctl::Consume(e);
    return;
  }

  // Step 4: the keys that start an edit, then the editor.
  if (at <= 4) {
    Advance(e, 4);
    const bool back = isChar && code == kChBack && !ctrl;
    const bool f2 = down && code == kVkF2;
    const bool del = down && code == kVkDel && !shift && !ctrl && !alt;
    if (!editing && (back || f2 || accepted || del)) {
      if (!readOnly && FocusState) {
        const zchar* v = GetVal(0, 0, 0);
        const std::u16string start = Str(v);
        // The value before the edit, which record mode 3 reports as the previous one.
        editStartVal.Set(v ? start.c_str() : nullptr);
      }
      if ((back || f2 || accepted) && !readOnly) {
        KeepVal();
        Host->ClearTxtUndo();
        // A typed character replaces the old value, while F2 and Backspace open the edit with the
        // text in place.
        if (accepted) SetValEx(u"", 1, 0);
        Host->Redraw(0);
        if (ed) {
          ed->SetCaretState(1);
          ed->SetCaretPos(lines > 1 ? 0 : -1);
          editing = true;
        }
        // F2 has done its work by opening the edit; a character or Backspace goes on to the editor
        // below.
        if (!passed) ctl::Consume(e);
      } else if (del && !readOnly && FocusState) {
        // Del outside an edit empties the whole field and opens it. The key is used up so that the
        // editor does not delete again.
        KeepVal();
        Host->Redraw(0);
        if (ed) {
          ed->Clear();
          ed->SetCaretState(1);
          ed->SetCaretPos(-1);
        }
        ctl::Consume(e);
      }
    }
    if (e->State != kEvntDone && passed && !readOnly) {
      if (editing && ed) ed->HandleKey(e, 1, out);
      // A Left or Right that the editor did not use up commits a single-line field. If a script
      // ran, the key returns at step 5, where the new value is kept.
      if (e->State != kEvntDone && editing && lines == 1 && down &&
          (code == kVkLeft || code == kVkRight)) {
        const int ran = CommitKey(ed, 0);
        Host->Redraw(0);
        if (ran) {
          Defer(e, 5);
          return;
        }
      }
    }
    if (ed && ed->GetCaretState()) typedMark = 1;
  }

  // Step 5: a Left or Right whose commit ran a script keeps the new value.
  if (at == 5) KeepVal();
}
