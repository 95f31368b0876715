// The shortcut texts of menu items and tools.
#include "zfrn/pages/menu/ParseScut.h"

#include <cstddef>

namespace {

enum class ScutFlag : int { kNone, kShift, kCtrl, kAlt };

// A name of the text, in the order the names are tried. Modifier words apply only with a
// character after them; the others set the key.
struct ScutName {
  const zchar* name;
  int len;
  ScutFlag flag;  // kNone: a key name
  int key;
};

// The first entry that matches at a position wins.
constexpr ScutName kNames[] = {
    {u"Shift", 5, ScutFlag::kShift, 0}, {u"Ctrl", 4, ScutFlag::kCtrl, 0},
    {u"Alt", 3, ScutFlag::kAlt, 0},     {u"Space", 5, ScutFlag::kNone, kScutSpace},
    {u"PgUp", 4, ScutFlag::kNone, kScutPgUp}, {u"PgDn", 4, ScutFlag::kNone, kScutPgDn},
    {u"End", 3, ScutFlag::kNone, kScutEnd},   {u"Home", 4, ScutFlag::kNone, kScutHome},
    {u"Left", 4, ScutFlag::kNone, kScutLeft}, {u"Up", 2, ScutFlag::kNone, kScutUp},
    {u"Right", 5, ScutFlag::kNone, kScutRight}, {u"Down", 4, ScutFlag::kNone, kScutDown},
    {u"Ins", 3, ScutFlag::kNone, kScutIns},   {u"Del", 3, ScutFlag::kNone, kScutDel},
};

// The name stands at p; a terminator in the text ends the comparison, so nothing past it
// is read.
bool At(const zchar* p, const zchar* name, int len) {
  for (int i = 0; i < len; ++i) {
    if (p[i] != name[i]) return false;
  }
  return true;
}

bool IsDigit(zchar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

void ParseScut(const zchar* text, int* shift, int* ctrl, int* alt, int* key) {
  int s = 0, c = 0, a = 0, k = 0;
  const zchar* p = text;
  while (p && *p) {
    const ScutName* hit = nullptr;
    for (const ScutName& n : kNames) {
      if (!At(p, n.name, n.len)) continue;
      // A modifier word that ends the text is read as characters.
      if (n.flag != ScutFlag::kNone && p[n.len] == 0) continue;
      hit = &n;
      break;
    }
    if (hit) {
      switch (hit->flag) {
        case ScutFlag::kShift: s = 1; break;
        case ScutFlag::kCtrl: c = 1; break;
        case ScutFlag::kAlt: a = 1; break;
        case ScutFlag::kNone: k = hit->key; break;
      }
      p += hit->len;
      continue;
    }
    // F10 ... F20 before the shorter F1 ... F9.
    if (p[0] == u'F' && p[1] == u'1' && IsDigit(p[2])) {
      k = kScutF10 + (p[2] - u'0');
      p += 3;
      continue;
    }
    if (p[0] == u'F' && p[1] == u'2' && p[2] == u'0') {
      k = kScutF20;
      p += 3;
      continue;
    }
    if (p[0] == u'F' && p[1] >= u'1' && p[1] <= u'9') {
      k = kScutF1 + (p[1] - u'1');
      p += 2;
      continue;
    }
    if (*p == u'+') {
      ++p;
      continue;
    }
    // Any other character is the key and takes the one after it, but never the terminator.
    k = (*p >= u'a' && *p <= u'z') ? *p - 32 : *p;
    p += p[1] ? 2 : 1;
  }
  if (shift) *shift = s;
  if (ctrl) *ctrl = c;
  if (alt) *alt = a;
  if (key) *key = k;
}
