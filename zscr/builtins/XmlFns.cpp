// The XML family of built-ins as plain functions over element trees.
#include "zscr/builtins/XmlFns.h"

#include <vector>

#include "shared/ztext.h"
#include "xml/EXml.h"

namespace {

// Follows the reading path e[0] ... up to the first empty argument; the last declared
// parameter is never a step. Null when a step is missing.
EXml* ReadPath(EXml* data, const XmlArg* e, int count, int* steps = nullptr) {
  EXml* cur = data;
  int i = 0;
  for (; i < count - 1 && *e[i].txt; ++i) {
    cur = XmlStep(cur, e[i].txt, 0);
    if (!cur) break;
  }
  if (steps) *steps = i;
  return cur;
}

// Number of leading arguments that satisfy pred, looking at no more than max.
template <class Pred>
int Leading(const XmlArg* e, int count, int max, Pred pred) {
  int n = 0;
  while (n < count && n < max && pred(e[n])) ++n;
  return n;
}

bool NonEmpty(const XmlArg& a) { return *a.txt != 0; }

// The child of parent that is elm, by position; -1 when it is none.
long IndexIn(EXml* parent, EXml* elm) {
  // Elements are compared by address, since siblings can share a name.
  const size_t n = parent->GetChildCount(nullptr);
  for (size_t i = 0; i < n; ++i)
    if (parent->GetChildAt(i) == elm) return static_cast<long>(i);
  return -1;
}

// An element that has just a value does not count, as that value already arrives in the argument's
// txt.
bool HasXmlContent(const XmlArg& a) {
  return a.xml && (a.xml->GetChildCount(nullptr) > 0 || a.xml->GetAttCount() > 0);
}

}  // namespace

EXml* XmlStep(EXml* cur, const zchar* step, int create) {
  if (!cur || !step || !*step) return nullptr;
  const zchar* open = TxtChr(step, '[');
  if (!open) return cur->GetChild(step, 0, create, 0);
  // "row[2]" asks for occurrence 2 of "row". Occurrences count from 0, so "row" and "row[0]" are
  // the same step.
  const long occ = TxtToLong(open + 1);
  if (occ < 0 || open == step) return nullptr;
  const std::u16string name(step, open);
  return cur->GetChild(name.c_str(), static_cast<size_t>(occ), create, 0);
}

XmlResult NXml(EXml* data, const XmlArg* e, int count) {
  // With no steps the path ends at data itself, so its own children are counted; a missing step
  // gives 0.
  EXml* t = ReadPath(data, e, count);
  return XmlResult::Int(t ? static_cast<int>(t->GetChildCount(nullptr)) : 0);
}

XmlResult NXmlAtt(EXml* data, const XmlArg* e, int count) {
  EXml* t = ReadPath(data, e, count);
  return XmlResult::Int(t ? static_cast<int>(t->GetAttCount()) : 0);
}

XmlResult GetXml(EXml* data, const XmlArg* e, int count) {
  EXml* t = ReadPath(data, e, count);
  return t ? XmlResult::Xml(t) : XmlResult::Txt(u"");
}

void RstXml(EXml* data, const XmlArg* e, int count) {
  // Without a first step the data element itself is emptied, since its parent is not known here.
  if (count < 1 || !*e[0].txt) {
    data->SetVal(u"");
    data->Clear();
    return;
  }
  EXml* parent = data;
  EXml* cur = data;
  for (int i = 0; i < count - 1 && *e[i].txt; ++i) {
    // The parent stays one step behind cur, because an element is deleted through its parent.
    parent = cur;
    cur = XmlStep(cur, e[i].txt, 0);
    if (!cur) return;
  }
  // When no step was taken, parent and cur are both data; the search then gives -1 and nothing is
  // deleted.
  const long at = IndexIn(parent, cur);
  if (at >= 0) parent->DelChildAt(static_cast<size_t>(at));
}

void AddXml(EXml* data, const XmlArg* e, int count) {
  if (count < 2) return;
  // With an empty name the first argument is not a depth but the text of the new child.
  if (!*e[1].txt) {
    data->AddChildByCode('r', static_cast<int>(data->GetChildCount(nullptr)), e[0].txt);
    return;
  }
  EXml* at = data;
  // The depth goes down through the last child of each level: 0 adds under data, 2 under the last
  // child of its last child. If a level has no children, nothing is added.
  for (int n = TxtToInt(e[0].txt); n > 0; --n) {
    const size_t kids = at->GetChildCount(nullptr);
    if (!kids) return;
    at = at->GetChildAt(kids - 1);
  }
  // A value that was not passed goes on as null, which keeps it distinct from an empty text.
  EXml* child = at->AddChild(e[1].txt, count > 2 && e[2].given ? e[2].txt : nullptr);
  // Attribute names and values come in pairs from e[3] on; a pair with an empty name is skipped,
  // and so is a name with no parameter left for its value.
  for (int i = 3; i + 1 < count; i += 2)
    if (*e[i].txt) child->SetAttVal(e[i].txt, e[i + 1].txt);
}

void SetXml(EXml* data, const XmlArg* e, int count) {
  // The last passed argument is the value and those before it are steps: a, b, 5 sets a/b to 5,
  // creating what is missing. A single argument sets data itself.
  const int given = Leading(e, count, count, [](const XmlArg& a) { return a.given; });
  if (given == 0) return;
  const XmlArg& value = e[given - 1];
  // An empty step name changes nothing, not even the steps before it.
  for (int i = 0; i < given - 1; ++i)
    if (!*e[i].txt) return;
  EXml* cur = data;
  for (int i = 0; i < given - 1 && cur; ++i) cur = XmlStep(cur, e[i].txt, 1);
  if (!cur) return;
  cur->SetVal(value.txt);
  // The old children go before the copy, so the new content replaces them and is not added to
  // them.
  cur->DelChildren();
  if (HasXmlContent(value)) {
    cur->CopyChildren(value.xml);
    for (size_t i = 0; i < value.xml->GetAttCount(); ++i) {
      AXml* a = value.xml->GetAttAt(i);
      // Attributes are set one by one on top of those the element has; this branch does not delete
      // the old ones first.
      cur->SetAttEx(a->GetName(), 1, a->GetVal(), 0, -1);
    }
  } else if (!value.xml && !*value.txt) {
    // A plain empty text also clears the attributes; a plain text with content leaves them alone.
    cur->DelAtts();
  }
}

void SetXml2(EXml* data, const XmlArg* e, int count) {
  if (count < 1) return;
  const XmlArg& src = e[0];
  if (!src.xml || src.xml->GetChildCount(nullptr) == 0) return;
  EXml* target = data;
  // Starts at 0, so the text of the source argument, which is the value of its element, also
  // serves as the first step.
  for (int i = 0; i < count && *e[i].txt; ++i) {
    target = XmlStep(target, e[i].txt, 1);
    if (!target) return;
  }
  target->CopyChildren(src.xml);
}

XmlResult GetXmlAtt(EXml* data, const XmlArg* e, int count) {
  // The last non-empty argument names the attribute and those before it are steps, so a, b, id
  // reads id of a/b.
  const int n = Leading(e, count, count, NonEmpty);
  if (n == 0) return XmlResult::Txt(u"");
  EXml* cur = data;
  for (int i = 0; i < n - 1 && cur; ++i) cur = XmlStep(cur, e[i].txt, 0);
  AXml* att = cur ? cur->FindAtt(e[n - 1].txt) : nullptr;
  return XmlResult::Txt(att ? att->GetVal() : u"");
}

void SetXmlAtt(EXml* data, const XmlArg* e, int count) {
  int i = 0;
  while (i + 2 < count && e[i + 2].given) ++i;
  // The loop leaves i at the last but one passed argument: for a, b, id, 7 it stops at 2, so a and
  // b are steps, id is the name and 7 the value. A single argument is a name without a value.
  if (i >= count || !*e[i].txt) return;
  EXml* cur = data;
  for (int s = 0; s < i; ++s) {
    cur = XmlStep(cur, e[s].txt, 1);
    if (!cur) return;
  }
  const bool hasValue = i + 1 < count && e[i + 1].given;
  cur->SetAttEx(e[i].txt, 1, hasValue ? e[i + 1].txt : nullptr, 0, -1);
}

XmlResult GetXmlX(EXml* data, const XmlArg* e, int count) {
  const int c = Leading(e, count, 7, NonEmpty);
  int op = 0, index = -1, steps = 0;
  const zchar* before = c >= 2 ? e[c - 2].txt : u"";
  // Operations 3, 4, 5, 7 and 8 take an index after them: a, 4, 2 gives the value of child 2 of a.
  // Otherwise the last argument is the operation, as in a, 2, which counts the children of a.
  if (c >= 2 && before[1] == 0 && TxtChr(u"34578", before[0])) {
    op = before[0] - '0';
    index = TxtToInt(e[c - 1].txt);
    steps = c - 2;
  } else {
    op = c >= 1 ? TxtToInt(e[c - 1].txt) : 0;
    steps = c >= 1 ? c - 1 : 0;
  }
  EXml* E = data;
  // The steps go to GetChild as they stand; "[n]" is not split off here as it is in XmlStep.
  for (int i = 0; i < steps && E; ++i) E = E->GetChild(e[i].txt, 0, 0, 0);
  const size_t idx = static_cast<size_t>(index);
  EXml* kid = E && index >= 0 ? E->GetChildAt(idx) : nullptr;
  const bool att = E && index >= 0 && idx < E->GetAttCount();
  switch (op) {
    case 0: return XmlResult::Txt(E ? E->GetVal() : u"");
    case 1: return XmlResult::Txt(E ? E->GetName() : u"");
    case 2: return XmlResult::Int(E ? static_cast<int>(E->GetChildCount(nullptr)) : 0);
    case 3: return kid ? XmlResult::Xml(kid) : XmlResult::Clear();
    case 4: return XmlResult::Txt(kid ? kid->GetVal() : u"");
    case 5: return XmlResult::Txt(kid ? kid->GetName() : u"");
    case 6: return XmlResult::Int(E ? static_cast<int>(E->GetAttCount()) : 0);
    case 7: return XmlResult::Txt(att ? E->GetAttValAt(idx) : u"");
    case 8: return XmlResult::Txt(att ? E->GetAttName(idx) : u"");
    case 9: return E ? XmlResult::Xml(E, true) : XmlResult::Clear();
    // An unknown operation gives kNone, so the result cell keeps what it held.
    default: return XmlResult();
  }
}

void ProcXml(EXml* data, EXml* params) {
  if (!data || !params) return;
  for (size_t i = 0; i < params->GetChildCount(nullptr); ++i)
    if (std::u16string_view(params->GetChildAt(i)->GetAttVal(u"mode")) == u"clean") PruneXml(data);
}

void PruneXml(EXml* elm) {
  if (!elm) return;
  // Post-order walk on an explicit stack, so that a deep tree cannot exhaust the native
  // stack: each entry is an element and the index of the next child to visit (from the
  // last child back to the first).
  struct Frame {
    EXml* elm;
    long next;
  };
  // All or nothing: one attribute with a value keeps the empty ones beside it.
  auto clearEmptyAtts = [](EXml* x) {
    const size_t n = x->GetAttCount();
    if (!n) return;
    for (size_t i = 0; i < n; ++i)
      if (*x->GetAttValAt(i)) return;
    x->DelAtts();
  };
  std::vector<Frame> stack;
  clearEmptyAtts(elm);
  stack.push_back({elm, static_cast<long>(elm->GetChildCount(nullptr)) - 1});
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next < 0) {
      stack.pop_back();
      // The starting element has no parent on the stack, so it stays even when nothing is left in
      // it.
      if (stack.empty()) break;
      // The child just finished: delete it when nothing is left in it.
      Frame& parent = stack.back();
      // parent.next still points at the child just finished. As the walk goes from last to first,
      // a deletion shifts only children that were already visited.
      EXml* kid = parent.elm->GetChildAt(static_cast<size_t>(parent.next));
      // The child's own children and attributes have been pruned by now, so a chain of empty
      // elements disappears from the bottom up.
      if (!*kid->GetVal() && kid->GetChildCount(nullptr) == 0 && kid->GetAttCount() == 0)
        parent.elm->DelChildAt(static_cast<size_t>(parent.next));
      --parent.next;
      continue;
    }
    EXml* kid = f.elm->GetChildAt(static_cast<size_t>(f.next));
    clearEmptyAtts(kid);
    // The push may move the stack's storage, so the reference f must not be used after it.
    stack.push_back({kid, static_cast<long>(kid->GetChildCount(nullptr)) - 1});
  }
}
