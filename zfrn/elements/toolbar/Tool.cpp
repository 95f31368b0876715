// Tools: the shortcut text, the action, and the slots every toolbar item shares.
#include "zfrn/elements/toolbar/Tool.h"

#include <iterator>

#include "shared/ztext.h"
#include "win/Zwnd.h"
#include "zfrn/elements/textarea/VirtTxt.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"

namespace {

// Key names after a "+" and their virtual keys; a two-digit function key comes before its
// one-digit prefix.
struct KeyName {
  const zchar* name;
  int key;
};
// The first entry that matches wins: with F1 ahead of F12, "+F12" would give 112 instead of 123,
// and the "2" left over would be skipped.
const KeyName kKeyNames[] = {
    {u"Space", 32}, {u"Del", 46}, {u"Ins", 45}, {u"Home", 36}, {u"End", 35}, {u"Left", 37},
    {u"Up", 38}, {u"Right", 39}, {u"Down", 40}, {u"PgUp", 33}, {u"PgDn", 34},
    {u"F10", 121}, {u"F11", 122}, {u"F12", 123}, {u"F13", 124}, {u"F14", 125}, {u"F15", 126},
    {u"F16", 127}, {u"F17", 128}, {u"F18", 129}, {u"F19", 130}, {u"F20", 131},
    {u"F1", 112}, {u"F2", 113}, {u"F3", 114}, {u"F4", 115}, {u"F5", 116}, {u"F6", 117},
    {u"F7", 118}, {u"F8", 119}, {u"F9", 120},
};
static_assert(std::size(kKeyNames) == 31, "eleven named keys and twenty function keys");

// 1 when text[i...] starts with word and all of its letters are there.
bool At(const zchar* text, size_t len, size_t i, const zchar* word) {
  const size_t n = TxtLen(word);
  return i + n <= len && TxtCmpN(text + i, word, n) == 0;
}

}  // namespace

// All four pointers must be valid, since they are written before anything is tested. "Ctrl+F5"
// runs like this: "Ctrl" sets its flag and moves i to 4, then "+" followed by "F5" gives key 116
// and moves i to 7, the end.
void ParseToolScut(const zchar* text, int* shift, int* ctrl, int* alt, int* key) {
  *shift = *ctrl = *alt = *key = 0;
  if (!text) return;
  const size_t len = TxtLen(text);
  struct Modifier {
    const zchar* word;
    int* flag;
  } const mods[] = {{u"Shift", shift}, {u"Ctrl", ctrl}, {u"Alt", alt}};
  size_t i = 0;
  // Each round moves i on by a modifier word, by a "+" with its key or by one character, so the
  // loop ends for any text.
  while (i < len) {
    bool took = false;
    for (const Modifier& m : mods) {
      const size_t n = TxtLen(m.word);
      // A modifier word counts only when something follows it.
      if (i + n < len && At(text, len, i, m.word)) {
        *m.flag = 1;
        i += n;
        took = true;
        break;
      }
    }
    if (took) continue;
    // A "+" that ends the text names no key and is stepped over. In "Ctrl++" the second "+" is
    // itself the key, 43.
    if (text[i] == u'+' && i + 1 < len) {
      const KeyName* named = nullptr;
      for (const KeyName& k : kKeyNames) {
        if (At(text, len, i + 1, k.name)) {
          named = &k;
          break;
        }
      }
      if (named) {
        *key = named->key;
        i += 1 + TxtLen(named->name);
      } else {
        // Just one character is taken when no name matches: "+a" gives 65, and "+Foo" gives 70 for
        // the "F" while the rest is skipped.
        zchar c = text[i + 1];
        if (c >= u'a' && c <= u'z') c = static_cast<zchar>(c - 32);
        *key = c;
        i += 2;
      }
      continue;
    }
    ++i;
  }
}

Tool::Tool(EvntLst* lst, Vnt2* wnd, Base* toolbar) : BaseP(lst, wnd, toolbar) {
  SetStr(kSlotName, u"tool");
  ToggleFlag = 1;
}

void Tool::SuspendFocus(int design) {
  Base::SuspendFocus(design);
  Pressed = Hover = 0;
  Invalidate(this);
}

void Tool::SetAttsFrom(Elm* src, int) {
  ClrFntCache();
  if (!src) return;
  Elm::Clear();
  Obj::Copy(src);
  CopyAtts(src);
}

int Tool::GetCaretExitPt(int, int, int* x, int* y) { return BoxExitPt(this, x, y); }

void Tool::GetDefFnt(const zchar** face, int* size, int* bold, int* italic, int* underline) {
  if (face) *face = nullptr;
  // A caller may pass null for a value it does not want.
  for (int* p : {size, bold, italic, underline}) {
    if (p) *p = 0;
  }
}

int Tool::MeasureRows(int, int, int* above, int* baseline, int* below, int* spacing, int) {
  for (int* p : {above, baseline, below, spacing}) {
    if (p) *p = 0;
  }
  return 0;
}

// Only null from the walk up the parents leads to the element default; unlike Val, this does not
// test for an empty string.
const zchar* Tool::ClrUp(const zchar* name) {
  const zchar* v = GetAttUp(this, name, 0);
  return v ? v : BaseP::GetAtt(name);
}

const zchar* Tool::Val(const zchar* name) const {
  const zchar* v = OwnAtt(name);
  return v && *v ? v : nullptr;
}

// A missing or empty "scut" reaches the parser as null and so clears an earlier shortcut.
void Tool::ParseScut() { ParseToolScut(Val(u"scut"), &ScShift, &ScCtrl, &ScAlt, &ScKey); }

// The three attributes are tested separately, so a tool that has several runs them all. Without a
// window it returns before the toggle state can change.
int Tool::Fire() {
  if (!Wnd) return 1;
  if (const zchar* dlg = Val(u"dialog")) Wnd->OpenDlg(dlg, nullptr, 0, nullptr);
  if (const zchar* macro = Val(u"macro")) Wnd->PostAction(0, TxtToInt(macro), nullptr, nullptr, nullptr);
  if (const zchar* fn = Val(u"OnMouseL")) {
    // The function belongs to the page, so it is queued in the event list of the page's window,
    // not the tool's, and that window is woken only once the call is in its list.
    Base* pag = Wnd->GetPag(3);
    int count = 0;
    const int* bps = nullptr;
    Objeto* scr = pag ? Wnd->GetElmScr(pag, &count, &bps) : nullptr;
    Vnt2* pw = pag ? pag->Wnd : nullptr;
    if (scr && pw && pw->GetEvnts()) {
      pw->GetEvnts()->AddScr(scr, fn, count, bps);
      if (pw->GetZwnd()) pw->GetZwnd()->Wake(0);
      // The focus stays where the groups route it; the page shows what the script changes.
      Invalidate(pag);
    }
  }
  if (ToggleFlag) ToggleState = !ToggleState;
  return 1;
}
