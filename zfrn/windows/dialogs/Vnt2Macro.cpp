// Keyboard macros: recording the keys the pages take, saving and loading macro pages, and
// replaying them with their pauses and passes. The state is the top window's.
//
// Index
//   1. The macro commands
//   2. Names and files
//   3. Recording
//   4. Replaying
#include <cstring>
#include <memory>
#include <string>

#include "api/ApiTbl.h"
#include "shared/ztext.h"
#include "win/Zwnd.h"
#include "zfrn/windows/base/VnEvnt2.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/base/VntEvntGrp2.h"
#include "zfrn/windows/dialogs/MacroXml.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// F1 is 112 and the function keys follow one another, so F10 is 121; NextReplayKey counts up from
// these two.
enum : int { kVkShift = 16, kVkCtrl = 17, kVkAlt = 18, kVkF1 = 112, kVkF10 = 121 };
constexpr int kGrowBy = 1000;

// Null both for a missing element and for a missing attribute, so callers can chain lookups
// without testing the element first.
const zchar* AttVal(Elm* e, const zchar* name) {
  Att* a = e ? e->FindAtt(name) : nullptr;
  return a ? a->GetStr(kSlotText) : nullptr;
}

// A missing attribute counts as 0, which gives a key without "shift", "ctrl" or "alt" no modifier,
// and an item without "delay" no pause.
int AttInt(Elm* e, const zchar* name) {
  const zchar* v = AttVal(e, name);
  return v ? TxtToInt(v) : 0;
}

void Sleep(int ms) {
  if (ApiTbl* api = Frn().api; api && api->ThrSleep && ms > 0) api->ThrSleep(ms);
}

// Deletes from the end, so the remaining indexes stay valid. The list element itself stays and is
// named "batch" again, the tag LoadMacro searches for in a saved file.
void EmptyList(Elm* list) {
  if (!list) return;
  while (size_t n = list->GetChildCnt()) list->DelElm(n - 1);
  while (size_t n = list->GetAttCnt()) list->DelAtt(n - 1);
  list->SetStr(kSlotName, u"batch");
}

// ---- The growing text ----------------------------------------------------------------------

// Makes room for more characters and the terminator.
void Room(int* len, int* cap, zchar** text, size_t more) {
  // The one more is for the terminator. Adding 5 characters to an empty text needs 6, so 1,006 are
  // allocated and the next small additions need no new block.
  const size_t need = static_cast<size_t>(*len) + more + 1;
  if (*text && static_cast<size_t>(*cap) >= need) return;
  const size_t grown = need + kGrowBy;
  auto* t = new zchar[grown];
  // Copies just the counted characters; the terminator is set again below. On the first call there
  // is no old text, and the new one starts out as an empty string.
  if (*text && *len > 0) std::memcpy(t, *text, static_cast<size_t>(*len) * sizeof(zchar));
  t[*len] = 0;
  delete[] *text;
  *text = t;
  *cap = static_cast<int>(grown);
}

// The source must not lie inside the growing text, because Room may free that block before the
// copy is made.
void Put(int* len, int* cap, zchar** text, const zchar* s, size_t n) {
  Room(len, cap, text, n);
  std::memcpy(*text + *len, s, n * sizeof(zchar));
  *len += static_cast<int>(n);
  (*text)[*len] = 0;
}

void Put(int* len, int* cap, zchar** text, const zchar* s) { Put(len, cap, text, s, TxtLen(s)); }

void PutEscaped(int* len, int* cap, zchar** text, const zchar* s) {
  for (const zchar* p = s ? s : u""; *p; ++p) {
    switch (*p) {
      case u'&': Put(len, cap, text, u"&amp;"); break;
      case u'<': Put(len, cap, text, u"&lt;"); break;
      case u'>': Put(len, cap, text, u"&gt;"); break;
      case u'"': Put(len, cap, text, u"&quot;"); break;
      case u'\'': Put(len, cap, text, u"&apos;"); break;
      default: Put(len, cap, text, p, 1); break;
    }
  }
}

bool IsEmptyOrZero(const zchar* v) { return !v || !*v || TxtCmp(v, u"0") == 0; }

// Two counters run side by side: depth sets the tabs and may start anywhere, level starts at 0 and
// bounds the recursion. An element beyond kMaxXmlDepth is left out with its whole subtree.
void WriteAt(int depth, int* len, int* cap, zchar** text, Elm* e, int level) {
  if (!e || level > kMaxXmlDepth) return;
  for (int i = 0; i <= depth; ++i) Put(len, cap, text, u"\t");
  Put(len, cap, text, u"<");
  Put(len, cap, text, e->GetName() ? e->GetName() : u"");
  for (size_t i = 0; i < e->GetAttCnt(); ++i) {
    Att* a = e->GetAtt(i);
    const zchar* n = a ? a->GetName() : nullptr;
    if (!n || !*n || TxtCmp(n, u"name") == 0) continue;
    const zchar* v = a->GetStr(kSlotText);
    // TxtCmp gives 0 for equal texts, hence the negations. RecordKey sets all three flags on every
    // item; dropping the zeros here loses nothing, since a missing flag is read back as 0.
    const bool flag = !TxtCmp(n, u"shift") || !TxtCmp(n, u"ctrl") || !TxtCmp(n, u"alt");
    if (flag && IsEmptyOrZero(v)) continue;
    Put(len, cap, text, u" ");
    Put(len, cap, text, n);
    Put(len, cap, text, u"=\"");
    PutEscaped(len, cap, text, v);
    Put(len, cap, text, u"\"");
  }
  if (e->GetChildCnt() == 0) {
    Put(len, cap, text, u"/>\r");
    return;
  }
  Put(len, cap, text, u">\r");
  for (size_t i = 0; i < e->GetChildCnt(); ++i) {
    WriteAt(depth + 1, len, cap, text, e->GetChild(i), level + 1);
  }
  Put(len, cap, text, u"</");
  Put(len, cap, text, e->GetName() ? e->GetName() : u"");
  Put(len, cap, text, u">\r");
}

// ---- Names ---------------------------------------------------------------------------------

bool IsSep(zchar c) { return c == u'/' || c == u'\\'; }

bool EndsWithNoCase(const std::u16string& s, const zchar* end) {
  const size_t n = TxtLen(end);
  return s.size() >= n && TxtCmpNoCase(s.c_str() + s.size() - n, end) == 0;
}

}  // namespace

void WriteMacroXml(int depth, int* len, int* cap, zchar** text, Elm* element) {
  if (!len || !cap || !text) return;
  if (*len < 0) *len = 0;
  WriteAt(depth, len, cap, text, element, 0);
}

// Walks the name up to and including its terminator, so the last component gets the same checks as
// the others. In "sub/keys" the parts are "sub" and "keys", last ends at 4, and the file judged is
// "keys.zpl". A doubled or trailing separator gives an empty part and is refused.
int IsMacroNameSafe(const zchar* name, const zchar* programName) {
  if (!name || !*name) return 0;
  const size_t n = TxtLen(name);
  if (IsSep(name[0]) || (n >= 2 && name[1] == u':')) return 0;
  size_t start = 0, last = 0;
  for (size_t i = 0; i <= n; ++i) {
    const zchar c = name[i];
    if (c == u'*' || c == u'?' || c == u':' || (c > 0 && c < 32)) return 0;
    if (i < n && !IsSep(c)) continue;
    const std::u16string part(name + start, i - start);
    if (part.empty() || part == u"." || part == u"..") return 0;
    last = start;
    start = i + 1;
  }
  // The file as it is stored: the last component, ".zpl" added to a name without a dot.
  std::u16string file(name + last);
  // The dot is looked for in the whole name, folders included, exactly as GetMacroPath does. The
  // two tests must stay alike, or the file judged here would differ from the one stored.
  if (!TxtChr(name, u'.')) file += u".zpl";
  if (EndsWithNoCase(file, u".so")) return 0;
  // Refuses "config" (stored as "config.zpl") and "config2.zpl" alike, in either case of letters.
  if (file.size() >= 6 && TxtCmpNoCaseN(file.c_str(), u"config", 6) == 0 &&
      EndsWithNoCase(file, u".zpl")) {
    return 0;
  }
  if (TxtCmp(file.c_str(), u"history") == 0) return 0;
  if (programName && *programName && TxtCmp(file.c_str(), programName) == 0) return 0;
  return 1;
}

// ==== 1. The macro commands =================================================================

int Vnt2::RunMacroCmd(int kind, const zchar* name, int delay, int repeat) {
  const bool named = name && *name;
  // Kind 0 replays, 1 records and 2 saves. The result is 1 in each case, even when LoadMacro
  // refuses the name.
  switch (kind) {
    case 0:
      if (named) {
        LoadMacro(name, delay, repeat);
      } else {
        // Without a name the keys already in the list are replayed, from the position and with the
        // delay the top window holds at that moment.
        Vnt2* top = GetTop();
        top->macroMode_ = 2;
        top->Wake();
      }
      break;
    case 1: StartMacro(name, 1); break;
    case 2: {
      // A copy, because SaveMacro ends in ResetMacro, which clears macroName_. With neither a
      // given nor a remembered name nothing is written, but the recording still ends.
      const std::u16string saved = GetTop()->macroName_;
      SaveMacro(named ? name : saved.empty() ? nullptr : saved.c_str());
      break;
    }
    default: break;
  }
  return 1;
}

int Vnt2::StartMacro(const zchar* name, int record) {
  Vnt2* top = GetTop();
  if (!record) {
    top->macroMode_ = 2;
    top->Wake();
    return 1;
  }
  // The reset has to come before the name and the mode are set, since it clears both.
  EmptyList(top->macroDoc_);
  top->ResetMacro();
  if (name && *name) top->macroName_ = name;
  top->macroMode_ = 1;
  return 1;
}

// Leaves the list of keys alone: after a save they are still there and can be replayed without a
// name.
void Vnt2::ResetMacro() {
  Vnt2* top = GetTop();
  top->macroName_.clear();
  top->macroMode_ = 0;
  top->macroDelay_ = 0;
  top->macroPasses_ = 0;
  top->macroWanted_ = 0;
  top->macroPos_ = 0;
  top->macroQuiet_ = 0;
}

// Counts the waiting key presses and characters that did not come from a replay. The queue is this
// window's own, while the count goes to the top window and replaces the previous one; without a
// queue it is 0.
void Vnt2::QuietQueuedKeys() {
  auto* q = dynamic_cast<VntEvntGrp2*>(evnts_);
  int n = 0;
  for (int i = 0; q && q->GetAt(i); ++i) {
    VnEvnt* e = q->GetAt(i);
    if (e->GetType() != kEvntKey || e->Replayed) continue;
    int kind = -1;
    const int key = static_cast<VnEvntK*>(e)->GetKey(&kind);
    if ((kind == kKeyChar || kind == kKeyDown) && key < 2000) ++n;
  }
  GetTop()->macroQuiet_ = n;
}

// Unlike ResetMacro this drops the recorded items, but it keeps the macro's name, the list's
// attributes and the pass counters.
void Vnt2::StopMacro() {
  Vnt2* top = GetTop();
  if (top->macroDoc_) {
    while (size_t n = top->macroDoc_->GetChildCnt()) top->macroDoc_->DelElm(n - 1);
  }
  top->macroMode_ = 0;
  top->macroDelay_ = 0;
  top->macroPos_ = 0;
  top->macroQuiet_ = 0;
}

Elm* Vnt2::GetMacroList() { return GetTop()->macroDoc_; }

// ==== 2. Names and files ====================================================================

int Vnt2::GetMacroPath(const zchar* name, std::u16string* path) {
  // Cleared first, so a refusal leaves the caller an empty path and not an old one.
  if (path) path->clear();
  const zchar* folder = nullptr;
  // The nearest window with a folder wins: the search starts here and climbs the owners until one
  // gives a text that isn't empty.
  for (Vnt2* w = this; w && !(folder && *folder); w = w->owner_) folder = w->GetCmdArg(0);
  if (!folder || !*folder) return 0;
  // The program's own file name, from the first word of the command line.
  std::u16string program;
  for (Vnt2* w = this; w && program.empty(); w = w->owner_) {
    if (const zchar* word = w->GetCmdArg(10)) {
      const zchar* last = word;
      for (const zchar* p = word; *p; ++p) {
        if (IsSep(*p)) last = p + 1;
      }
      program = last;
    }
  }
  if (!IsMacroNameSafe(name, program.c_str())) return 0;
  // The folder is known not to be empty here, which back() relies on. With the folder "/z" the
  // name "keys" gives "/z/keys.zpl", while "keys.txt" keeps its own ending.
  std::u16string p = folder;
  if (!IsSep(p.back())) p += u'/';
  p += name;
  if (!TxtChr(name, u'.')) p += u".zpl";
  if (path) *path = p;
  return 1;
}

int Vnt2::SaveMacro(const zchar* name) {
  Vnt2* top = GetTop();
  // Copied before anything else, so the name outlives the reset of the state it may point into.
  const std::u16string n = name ? name : u"";
  std::u16string path;
  ApiTbl* api = Frn().api;
  if (!n.empty() && top->macroDoc_ && GetMacroPath(n.c_str(), &path) && api && api->TxtSave) {
    int len = 0, cap = 0;
    zchar* text = nullptr;
    const zchar* head[] = {
        u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r",
        u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\" roles=\"\" tit=\"Batch Memorizado\">\r",
        u"\t<grp dim=\"-1,-1,6,16\" fnt=\"Arial,16\"/>\r",
    };
    for (const zchar* h : head) Put(&len, &cap, &text, h);
    // Depth 0 puts one tab before the "batch" element, level with the "grp" line of the head.
    WriteMacroXml(0, &len, &cap, &text, top->macroDoc_);
    Put(&len, &cap, &text, u"</pag>\r");
    api->TxtSave(path.c_str(), text, 0);
    delete[] text;
  }
  // Runs whether or not the text was written, so a refused name ends the recording too.
  top->ResetMacro();
  return 1;
}

int Vnt2::LoadMacro(const zchar* name, int delay, int repeat) {
  Vnt2* top = GetTop();
  if (!name || !*name) return 1;
  std::u16string path;
  if (!GetMacroPath(name, &path)) return 0;
  // The old list goes only once the name is accepted; a refused name returns 0 and leaves both
  // list and mode as they were.
  EmptyList(top->macroDoc_);
  ApiTbl* api = Frn().api;
  const int n = api && api->TxtGetLen ? api->TxtGetLen(path.c_str()) : 0;
  if (n > 0 && api->TxtLoad && top->macroDoc_) {
    // One zeroed character more than the length, so the text is terminated for the parser even
    // when all n are filled.
    std::unique_ptr<zchar[]> text(new zchar[static_cast<size_t>(n) + 1]());
    if (api->TxtLoad(path.c_str(), text.get(), static_cast<size_t>(n), nullptr)) {
      XmlDct doc;
      doc.Parse(text.get(), 1);
      if (Elm* src = doc.FindElm(u"batch", 0)) {
        // The list's own attributes come along because EndReplayKey reads its "delay". Of each
        // child only the name and the attributes are taken.
        top->macroDoc_->CopyAtts(src);
        for (size_t i = 0; i < src->GetChildCnt(); ++i) {
          Elm* c = src->GetChild(i);
          if (!c || !c->GetName()) continue;
          XmlSch* item = top->macroDoc_->NvoElm();
          item->SetStr(kSlotName, c->GetName());
          item->CopyAtts(c);
        }
      }
    }
  }
  // Set even when the file gave no keys: the list is then empty and NextReplayKey returns null at
  // once.
  top->macroMode_ = 2;
  top->macroDelay_ = delay;
  top->macroWanted_ = repeat;
  top->macroPasses_ = 0;
  top->macroPos_ = 0;
  top->Wake();
  return 1;
}

// ==== 3. Recording ==========================================================================

int Vnt2::RecordKey(VnEvnt* e) {
  Vnt2* top = GetTop();
  // The Recorded mark keeps an event that passes here more than once from being written twice.
  if (!e || top->macroMode_ != 1 || e->GetType() != kEvntKey || e->Recorded || !top->macroDoc_) {
    return 1;
  }
  int code = 0, kind = 0, shift = 0, ctrl = 0, alt = 0;
  static_cast<VnEvntK*>(e)->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  // Shift and Ctrl get no items of their own, because each recorded key carries their state. Alt
  // is recorded on its release alone.
  if (code == kVkShift || code == kVkCtrl) return 1;
  if (code == kVkAlt && kind != kKeyUp && kind != kKeySysUp) return 1;
  e->Recorded = 1;
  XmlSch* item = top->macroDoc_->NvoElm();
  item->SetStr(kSlotName, u"key");
  static const zchar kPunct[] = u"!#$%&(),-./:;=?@[]_{}";
  const bool ch = kind == kKeyChar;
  // The same number can mean two keys: 112 is "p" as a character but F1 as a key press. So small
  // letters and punctuation count as text only for characters, while capitals and digits do for
  // each kind. A pressed F1 is stored as ascii="112".
  const bool asChar = (ch && code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') ||
                      (code >= '0' && code <= '9') ||
                      (ch && code > 0 && code < 0x10000 && TxtChr(kPunct, static_cast<zchar>(code)));
  if (asChar) {
    const zchar k[2] = {static_cast<zchar>(code), 0};
    item->SetAtt(u"key", k);
  } else {
    Elm::SetAttInt(item, u"ascii", code);
  }
  // Indexed by the event kind, so the order must follow the kKey values. Other kinds write no
  // "dir", which NextReplayKey reads as a character.
  static const zchar* const kDirs[] = {nullptr, u"Down", u"Up", u"SysDown", u"SysUp"};
  if (kind >= 1 && kind <= 4) item->SetAtt(u"dir", kDirs[kind]);
  Elm::SetAttInt(item, u"shift", shift ? 1 : 0);
  Elm::SetAttInt(item, u"ctrl", ctrl ? 1 : 0);
  Elm::SetAttInt(item, u"alt", alt ? 1 : 0);
  return 1;
}

// ==== 4. Replaying ==========================================================================

int Vnt2::IsReplayKept() {
  VnEvnt* r = GetTop()->replay_;
  return r ? r->Keep : 0;
}

// The event stays the top window's; the next NextReplayKey in replay mode deletes it, so callers
// must not keep the pointer.
VnEvnt* Vnt2::GetReplayEvnt() { return GetTop()->replay_; }

VnEvnt* Vnt2::NextReplayKey() {
  Vnt2* top = GetTop();
  if (top->macroMode_ != 2) return nullptr;
  delete top->replay_;
  top->replay_ = nullptr;
  Elm* list = top->macroDoc_;
  const int count = list ? static_cast<int>(list->GetChildCnt()) : 0;
  // The end of a pass. A position of 0 here means an empty list. With 3 passes wanted the counter
  // goes to 1 and 2, starting over each time, and stops at 3; a wanted count of 0 or 1 gives a
  // single pass.
  if (top->macroPos_ >= count) {
    if (top->macroPos_ == 0 || top->macroWanted_ == 0) return nullptr;
    if (++top->macroPasses_ >= top->macroWanted_) return nullptr;
    top->macroPos_ = 0;
  }
  Elm* item = list->GetChild(static_cast<size_t>(top->macroPos_));
  // An item with another tag ends the replay here, as the position does not move past it.
  if (!item || !item->GetName() || TxtCmp(item->GetName(), u"key") != 0) return nullptr;
  int code = AttInt(item, u"ascii");
  // "key" wins over "ascii". Its first character is the code, unless the text names a function
  // key: "F5" gives 112 + 4 = 116 and "F12" gives 121 + 2 = 123. A lone "F" stays the letter.
  if (const zchar* k = AttVal(item, u"key"); k && *k) {
    code = k[0];
    if (k[0] == u'F' && k[1] >= u'1' && k[1] <= u'9' && !k[2]) code = kVkF1 + (k[1] - u'1');
    if (k[0] == u'F' && k[1] == u'1' && k[2] >= u'0' && k[2] <= u'9' && !k[3]) {
      code = kVkF10 + (k[2] - u'0');
    }
    if (k[0] == u'F' && k[1] == u'2' && k[2] == u'0' && !k[3]) code = kVkF10 + 10;
  }
  const zchar* dir = AttVal(item, u"dir");
  const int kind = !dir ? kKeyChar
                   : !TxtCmp(dir, u"Down")    ? kKeyDown
                   : !TxtCmp(dir, u"Up")      ? kKeyUp
                   : !TxtCmp(dir, u"SysDown") ? kKeySysDown
                   : !TxtCmp(dir, u"SysUp")   ? kKeySysUp
                                              : kKeyChar;
  auto* e = new VnEvntK2(code, kind, AttInt(item, u"shift"), AttInt(item, u"ctrl"),
                         AttInt(item, u"alt"));
  // Marks the event as the macro's own, so QuietQueuedKeys leaves it out of its count.
  e->Replayed = 1;
  top->replay_ = e;
  return e;
}

int Vnt2::EndReplayKey() {
  Vnt2* top = GetTop();
  if (top->macroMode_ != 2) return 1;
  Elm* list = top->macroDoc_;
  // The list's pause and the one given to LoadMacro add up: 50 and 100 make 150 after each key.
  Sleep(AttInt(list, u"delay") + top->macroDelay_);
  // An item's own pause follows its own key.
  if (list) Sleep(AttInt(list->GetChild(static_cast<size_t>(top->macroPos_)), u"delay"));
  // The position moves on here and not in NextReplayKey, so the two must be called in turn;
  // without this call the same item would be replayed again.
  ++top->macroPos_;
  return 1;
}
