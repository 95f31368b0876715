// Whole-tree services: escaping, parameters, paths, the dump, comparison and merge.
#include <memory>
#include <string>
#include <vector>

#include "shared/Escape.h"
#include "shared/zstring2.h"
#include "shared/ztext.h"
#include "text/zstring.h"
#include "zxml/EXml2.h"
#include "zxml/NoThrow.h"
#include "zxml/Scan.h"

namespace {

using View = std::u16string_view;
constexpr size_t npos = View::npos;

// ---- Escaping -----------------------------------------------------------------------------

void EscVal(AXml2* a) {
  const zchar* v = a->GetValOrNull();
  if (!v) return;
  int len = static_cast<int>(TxtLen(v));
  int escLen = GetEscLen(v);
  if (escLen <= len) return;
  std::unique_ptr<zchar[]> buf(new zchar[escLen + 1]);
  EscTxt(v, buf.get(), escLen + 1);
  a->SetVal(buf.get());
}

void UnescVal(AXml2* a) {
  if (zchar* v = a->ValBuf()) UnescTxt(v);
}

// ---- Parameter lists ------------------------------------------------------------------------

// Position after the parenthesis that closes the one at open (nested pairs counted, quoted
// stretches skipped), or the end of the text.
size_t SkipParens(View s, size_t open) {
  int depth = 0;
  for (size_t i = open; i < s.size(); ++i) {
    if (s[i] == u'\'' && !IsEscaped(s, i)) {
      size_t j = CloseQuote(s, i);
      if (j == npos) return s.size();
      i = j;
    } else if (s[i] == u'(') {
      ++depth;
    } else if (s[i] == u')' && --depth == 0) {
      return i + 1;
    }
  }
  return s.size();
}

struct Item {
  size_t start;     // first character of the item
  size_t valStart;  // first character after "name:"
  size_t end;       // the comma after the item, or the end of the text
};

// list -> item { "," item }: finds the first item "name:value". Commas inside quotes or
// parentheses do not end an item; an item that ends the text needs a value character.
bool FindItem(View s, View name, Item* hit) {
  size_t i = 0;
  for (;;) {
    size_t start = i;
    while (i < s.size() && s[i] != u',') {
      if (s[i] == u'\'' && !IsEscaped(s, i)) {
        size_t j = CloseQuote(s, i);
        i = j == npos ? s.size() : j + 1;
      } else if (s[i] == u'(') {
        i = SkipParens(s, i);
      } else {
        ++i;
      }
    }
    size_t valStart = start + name.size() + 1;
    if (i - start > name.size() && s.compare(start, name.size(), name) == 0 &&
        s[start + name.size()] == u':' && (i < s.size() || i > valStart)) {
      *hit = {start, valStart, i};
      return true;
    }
    if (i >= s.size()) return false;
    ++i;
  }
}

// Length of the "_get(" or "_z_get(" prefix of a path reference, 0 when v is none.
size_t PathRefPrefix(View v) {
  if (v.size() >= 7 && v.substr(0, 7) == u"_z_get(") return 7;
  if (v.size() >= 5 && TxtCmpNoCaseN(v.data(), u"_get(", 5) == 0) return 5;
  return 0;
}

std::u16string Unescaped(View v) {
  std::u16string s(v);
  UnescTxt(s.data());
  s.resize(TxtLen(s.c_str()));
  return s;
}

}  // namespace

// Calls visit on the element's own value and every attribute of each element of the tree.
// A list of pending elements stands in for recursion, so a deep tree cannot exhaust the
// stack.
template <class Visit>
void EXml2::EachValue(Visit visit) {
  if (!KidCount()) {
    visit(static_cast<AXml2*>(this));
    for (size_t i = 0; i < GetAttCount(); ++i) visit(data_->atts[i]);
    return;
  }
  std::vector<EXml2*> todo{this};
  while (!todo.empty()) {
    EXml2* e = todo.back();
    todo.pop_back();
    visit(static_cast<AXml2*>(e));
    for (size_t i = 0; i < e->GetAttCount(); ++i) visit(e->data_->atts[i]);
    for (size_t i = e->KidCount(); i-- > 0;) todo.push_back(e->KidAt(i));
  }
}

void EXml2::EscTree() {
  NoThrow([&] { EachValue(EscVal); });
}

void EXml2::UnescTree() {
  NoThrow([&] { EachValue(UnescVal); });
}

EXml2* EXml2::Cache() {
  ElmData& d = Data();
  if (!d.cache) d.cache = new EXml2;
  return d.cache;
}

// ref is "_get(step,...,last)": every step but the last names a child; the last names an
// attribute or, with childFallback, failing one, a child whose value is taken.
std::u16string EXml2::ResolvePath(std::u16string_view ref, EXml* context, bool childFallback) {
  View inner = ref.substr(PathRefPrefix(ref));
  if (!inner.empty() && inner.back() == u')') inner.remove_suffix(1);
  EXml2 steps;
  steps.ParseColonLst(std::u16string(inner).c_str());
  size_t n = steps.GetAttCount();
  if (!n) return {};
  EXml* cur = context;
  for (size_t i = 0; i + 1 < n && cur; ++i) cur = cur->GetChild(steps.GetAttValAt(i), 0, 0, 0);
  if (!cur) return {};
  const zchar* last = steps.GetAttValAt(n - 1);
  if (AXml* a = cur->FindAtt(last)) return a->GetVal();
  if (childFallback)
    if (EXml* c = cur->GetChild(last, 0, 0, 0)) return c->GetVal();
  return {};
}

const zchar* EXml2::GetParam(const zchar* name, EXml* context) {
  if (!name) return nullptr;
  return NoThrow<const zchar*>(kNoTxt, [&]() -> const zchar* {
    EXml2* cache = Cache();
    if (!*name) return kNoTxt;  // the cache never finds an empty name
    std::u16string result;
    for (size_t i = 0; i < KidCount(); ++i) {
      View v(KidAt(i)->GetVal());
      Item hit;
      if (!FindItem(v, name, &hit)) continue;
      View val = Unquote(v.substr(hit.valStart, hit.end - hit.valStart));
      if (context && PathRefPrefix(val))
        result = ResolvePath(val, context, true);
      else
        result = Unescaped(val);
      break;
    }
    cache->SetAttValRaw(name, result.c_str());
    return cache->GetAttVal(name);
  });
}

const zchar* EXml2::GetParamAt(size_t index, EXml* context) {
  return NoThrow<const zchar*>(kNoTxt, [&] {
    EXml2* cache = Cache();
    View v(index < KidCount() ? KidAt(index)->GetVal() : kNoTxt);
    std::u16string result(context && PathRefPrefix(v) ? ResolvePath(v, context, false)
                                                       : std::u16string(v));
    zchar code[kNumTxtRoom];
    CodedName(code, u'r', static_cast<int64_t>(index));
    cache->SetAttValRaw(code, result.c_str());
    return cache->GetAttVal(code);
  });
}

int EXml2::GetParamIntAt(size_t index, EXml* context) { return TxtToInt(GetParamAt(index, context)); }
int EXml2::GetParamInt(const zchar* name, EXml* context) { return TxtToInt(GetParam(name, context)); }
double EXml2::GetParamDblAt(size_t index, EXml* context) {
  return TxtToDbl(GetParamAt(index, context));
}
double EXml2::GetParamDbl(const zchar* name, EXml* context) {
  return TxtToDbl(GetParam(name, context));
}

void EXml2::SetParamDbl(const zchar* name, double v) {
  zchar buf[kDblTxtRoom];
  SetParam(name, FmtDbl(buf, kDblTxtRoom, -1, v));
}

void EXml2::SetParamInt(const zchar* name, int v) {
  zchar buf[kNumTxtRoom];
  SetParam(name, IntTxt(buf, v));
}

// The item is written name:'value' with the value in backslash form, which GetParam reads
// back unchanged. It replaces the first item of that name; else a child r<n> holds it.
void EXml2::SetParam(const zchar* name, const zchar* text) {
  if (!name || !*name) return;
  NoThrow([&] {
    int escLen = GetEscLen(text);
    std::u16string esc(static_cast<size_t>(escLen), u'\0');
    if (escLen) EscTxt(text, esc.data(), escLen + 1);
    std::u16string item = std::u16string(name) + u":'" + esc + u"'";
    for (size_t i = 0; i < KidCount(); ++i) {
      View v(KidAt(i)->GetVal());
      Item hit;
      if (!FindItem(v, name, &hit)) continue;
      std::u16string changed(v.substr(0, hit.start));
      changed += item;
      changed += v.substr(hit.end);
      KidAt(i)->SetVal(changed.c_str());
      return;
    }
    zchar code[kNumTxtRoom];
    AppendKid(NewKid(CodedName(code, u'r', static_cast<int64_t>(KidCount())), item.c_str()));
  });
}

// ---- Paths -----------------------------------------------------------------------------------

EXml* EXml2::FindPath(size_t depth, EXml* path) {
  if (!path) return nullptr;
  EXml* cur = this;
  size_t n = path->GetChildCount(nullptr);
  for (size_t i = depth; i < n && cur; ++i) {
    const zchar* step = path->GetChildAt(i)->GetVal();
    if (!*step) return nullptr;
    cur = cur->GetChild(step, 0, 0, 0);
  }
  return cur;
}

void EXml2::SetPath(EXml* src, size_t depth, EXml* path) {
  if (!src || !path) return;
  NoThrow([&] {
    // Steps are read first: path may be this element, which the walk extends.
    std::vector<std::u16string> steps;
    for (size_t i = depth; i < path->GetChildCount(nullptr); ++i) {
      steps.emplace_back(path->GetChildAt(i)->GetVal());
      if (steps.back().empty()) return;
    }
    EXml* cur = this;
    for (const std::u16string& step : steps)
      if (!(cur = cur->GetChild(step.c_str(), 0, 1, 0))) return;
    cur->SetVal(src->GetValOrNull());
    cur->CopyChildren(src);
  });
}

// ---- Dump, comparison, merge ----------------------------------------------------------------

// One line per element: depth blanks, " <name='value' att='value' ...>", CR LF.
void EXml2::Dump(int depth, zstring* out) {
  if (!out) return;
  NoThrow([&] {
    std::vector<std::pair<EXml2*, int>> todo{{this, depth}};
    while (!todo.empty()) {
      auto [e, d] = todo.back();
      todo.pop_back();
      for (int i = 0; i < d; ++i) out->AddChr(u' ');
      out->AddTxt(u" <");
      out->AddTxt(e->GetName());
      out->AddTxt(u"='");
      out->AddTxt(e->GetVal());
      out->AddChr(u'\'');
      for (size_t i = 0; i < e->GetAttCount(); ++i) {
        out->AddChr(u' ');
        out->AddTxt(e->data_->atts[i]->GetName());
        out->AddTxt(u"='");
        out->AddTxt(e->data_->atts[i]->GetVal());
        out->AddChr(u'\'');
      }
      out->AddChr(u'>');
      out->AddCrLf();
      for (size_t i = e->KidCount(); i-- > 0;) todo.push_back({e->KidAt(i), d + 1});
    }
  });
}

namespace {

bool SameTxt(const zchar* a, const zchar* b) { return TxtCmp(a, b) == 0; }

// The content of a and b: attributes and children, not their own names and values. Pairs
// still to compare are listed instead of recursing, so a deep tree cannot exhaust the stack.
bool SameContent(EXml* a, EXml* b) {
  std::vector<std::pair<EXml*, EXml*>> todo{{a, b}};
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    size_t na = x->GetAttCount();
    if (na != y->GetAttCount()) return false;
    for (size_t i = 0; i < na; ++i) {
      AXml* p = x->GetAttAt(i);
      AXml* q = y->GetAttAt(i);
      if (!SameTxt(p->GetName(), q->GetName()) || !SameTxt(p->GetVal(), q->GetVal())) return false;
    }
    size_t nk = x->GetChildCount(nullptr);
    if (nk != y->GetChildCount(nullptr)) return false;
    for (size_t i = 0; i < nk; ++i) {
      EXml* p = x->GetChildAt(i);
      EXml* q = y->GetChildAt(i);
      if (!SameTxt(p->GetName(), q->GetName()) || !SameTxt(p->GetVal(), q->GetVal())) return false;
      todo.push_back({p, q});
    }
  }
  return true;
}

void MergeAtts(EXml* into, EXml* src) {
  for (size_t i = 0; i < src->GetAttCount(); ++i) {
    AXml* a = src->GetAttAt(i);
    into->SetAttEx(a->GetName(), 1, a->GetVal(), 0, -1);
  }
}

// Below the top level every source child is appended, never matched.
void MergeBelow(EXml* into, EXml* src) {
  std::vector<std::pair<EXml*, EXml*>> todo{{into, src}};
  while (!todo.empty()) {
    auto [t, s] = todo.back();
    todo.pop_back();
    MergeAtts(t, s);
    for (size_t i = 0; i < s->GetChildCount(nullptr); ++i) {
      EXml* k = s->GetChildAt(i);
      if (EXml* made = t->AddChild(k->GetNameOrNull(), k->GetValOrNull())) todo.push_back({made, k});
    }
  }
}

}  // namespace

int EXml2::IsEqual(EXml* other) {
  if (!other) return 0;
  return NoThrow(0, [&] { return SameContent(this, other) ? 1 : 0; });
}

// Each source child replaces the first child of its name (emptied, or appended when
// missing); a source child without a name is appended.
void EXml2::Merge(EXml* src) {
  if (!src) return;
  NoThrow([&] {
    // Merged from a copy: src may lie inside this tree, which the merge empties in places.
    std::unique_ptr<EXml2> from(NewCopy(src));
    MergeAtts(this, from.get());
    for (size_t i = 0; i < from->KidCount(); ++i) {
      EXml2* k = from->KidAt(i);
      EXml* t = *k->GetName() ? GetChild(k->GetName(), 0, 1, 1) : AddChild(k->GetNameOrNull(), nullptr);
      if (!t) continue;
      t->SetVal(k->GetValOrNull());
      MergeBelow(t, k);
    }
  });
}
