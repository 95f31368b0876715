// The built-in registry.
#include "Builtins.h"

#include <string>

#include "Funcion.h"

namespace {
// Parameters: the listed names ("&" marks a reference), then e1 ... eN.
struct BuiltinDef {
  const zchar* name;
  // Slots left out are null and end the list early; a row with three names is ended by the array's
  // bound.
  const zchar* params[3];
  // At most 19, the length of kENames; addXml uses them all.
  int extra;  // count of e1 ... eN after the listed ones
};

// ORDER Builtin
constexpr BuiltinDef kDefs[] = {
    {u"strcpy", {u"&src", u"dst"}, 0},
    {u"strcat", {u"&src", u"dst"}, 0},
    {u"strlen", {u"src"}, 0},
    {u"strcmp", {u"str2", u"str1"}, 0},
    {u"memcmp", {u"n", u"str2", u"str1"}, 0},
    {u"mid", {u"nc", u"ini", u"str"}, 0},
    {u"fnDate", {u"type", u"date", u"fmt"}, 0},  // and "cmd", below
    {u"insScpScn", {u"str", u"bXml"}, 0},
    {u"insScpSqn", {u"str", u"bXml"}, 0},
    {u"delScpScn", {u"str", u"bXml"}, 0},
    {u"delScpSqn", {u"str", u"bXml"}, 0},
    {u"trim", {u"str"}, 0},
    {u"nXml", {u"&data"}, 16},
    {u"nXmlAtt", {u"&data"}, 16},
    {u"rstXml", {u"&data"}, 16},
    {u"getXml", {u"&data"}, 16},
    {u"addXml", {u"&data"}, 19},
    {u"setXml", {u"&data"}, 16},
    {u"setXml2", {u"&data"}, 9},
    {u"procXml", {u"&data", u"params", u"&data2"}, 0},
    {u"getXmlAtt", {u"&data"}, 16},
    {u"setXmlAtt", {u"&data"}, 16},
    {u"getXmlX", {u"&data"}, 16},
    {u"loadXml", {u"&data"}, 9},
    {u"saveXml", {u"&data"}, 9},
    {u"getXmlStr", {u"&data"}, 1},
    {u"setXmlStr", {u"&data"}, 1},
    {u"getXmlHtml", {u"&data"}, 1},
    {u"getXmlJson", {u"&data"}, 2},
    {u"setXmlJson", {u"&data"}, 2},
    {u"sortXml", {u"&data"}, 12},
    {u"csvXml", {u"&data"}, 4},
    {u"catXml", {u"&data"}, 9},
    {u"strFormat", {u"data"}, 5},
    {u"strSplit", {u"data"}, 3},
    {u"math", {u"data"}, 9},
    {u"webHtmlEnc", {u"str"}, 0},
    {u"webUrlEnc", {u"str"}, 0},
    {u"tr", {u"data"}, 9},
    {u"wizard", {u"data"}, 9},
};
// Only the count is checked here: two rows swapped against BuiltinId would still compile and give
// bodies the wrong names and parameters.
static_assert(sizeof(kDefs) / sizeof(kDefs[0]) == kBuiltinCount);

// Zero-initialised before any static initialiser runs, so registration order is free.
constinit BuiltinMake g_make[kBuiltinCount] = {};

constexpr const zchar* kENames[] = {u"e1",  u"e2",  u"e3",  u"e4",  u"e5",  u"e6",  u"e7",
                                    u"e8",  u"e9",  u"e10", u"e11", u"e12", u"e13", u"e14",
                                    u"e15", u"e16", u"e17", u"e18", u"e19"};
}  // namespace

const zchar* BuiltinName(int id) { return id >= 0 && id < kBuiltinCount ? kDefs[id].name : nullptr; }

// The two vectors are filled in step, one flag per name. An id out of range returns 0 and leaves
// both as they were.
int BuiltinParams(int id, std::vector<const zchar*>* names, std::vector<int>* byRef) {
  if (id < 0 || id >= kBuiltinCount) return 0;
  names->clear(), byRef->clear();
  const BuiltinDef& d = kDefs[id];
  for (const zchar* p : d.params) {
    if (!p) break;
    const bool ref = p[0] == '&';
    // The name points into the table's literal, just past the mark: "&src" gives src with flag 1,
    // and nothing is copied.
    names->push_back(ref ? p + 1 : p);
    byRef->push_back(ref);
  }
  // fnDate takes four parameters, one more than a row can list, so cmd is added after type, date
  // and fmt.
  if (id == kBiFnDate) names->push_back(u"cmd"), byRef->push_back(0);
  // For strSplit, data is followed by e1, e2 and e3, and the count returned is 4.
  for (int i = 0; i < d.extra; ++i) names->push_back(kENames[i]), byRef->push_back(0);
  return static_cast<int>(names->size());
}

// A later registration of the same id replaces the earlier one. The result gives the static
// constant of ZSCR_BUILTIN a value, which is what makes the call run at start-up.
int RegisterBuiltin(int id, BuiltinMake make) {
  if (id < 0 || id >= kBuiltinCount) return 0;
  g_make[id] = make;
  return 1;
}

BuiltinMake GetBuiltin(int id) { return id >= 0 && id < kBuiltinCount ? g_make[id] : nullptr; }

void MakeBuiltins(std::vector<FunStock*>* out) {
  std::vector<const zchar*> names;
  std::vector<int> refs;
  for (int id = 0; id < kBuiltinCount; ++id) {
    // An id without a body leaves no gap in out, so a position there need not equal the id.
    if (!g_make[id]) continue;
    FunStock* f = g_make[id]();
    if (!f) continue;
    f->SetName(kDefs[id].name);
    BuiltinParams(id, &names, &refs);
    for (size_t i = 0; i < names.size(); ++i) {
      f->AddParam(names[i], refs[i]);
      // The XML family reaches its data (and procXml its second tree) only through the
      // reference: the caller's tree is linked, never copied in and back.
      if (refs[i] && id >= kBiNXml && id <= kBiCatXml) f->SetLinkOnly(static_cast<int>(i));
    }
    // The caller takes ownership; Class keeps these in its stock and deletes them in its
    // destructor.
    out->push_back(f);
  }
}
