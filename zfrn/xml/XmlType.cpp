// Content-model nodes: matching children, completeness and the choice's occurrences.
#include "zfrn/xml/XmlType.h"

#include "shared/ztext.h"

namespace {

// A choice stops counting occurrences here.
constexpr int kChoiceLimit = 1000000;

}  // namespace

// ---- Base --------------------------------------------------------------------------------

XmlType::~XmlType() {
  // Deleting a node frees its whole subtree, since each child's destructor does the same. elm_ and
  // parent_ are only borrowed and stay untouched.
  for (XmlType* k : kids_) delete k;
  for (XmlType* a : atts_) delete a;
}

// simple_, min_ and max_ survive, because they describe the compiled model and not the progress of
// matching. Clearing disabled_ is what reopens the branches a choice closed with Disable.
void XmlType::Reset() {
  count_ = 0;
  disabled_ = 0;
  pos_ = 0;  // a sequence starts over in the next occurrence of its choice
  for (XmlType* k : kids_) k->Reset();
}

// Only XmlTypeElem::Match reads the flag, so disabling a compositor works by reaching the elements
// below it.
void XmlType::Disable() {
  disabled_ = 1;
  for (XmlType* k : kids_) k->Disable();
}

// The walk follows parent_, so the node must be attached first: CompileAt calls AddChild before
// this, or the root that Bind tests would stay unmarked.
void XmlType::MarkSimple() {
  for (XmlType* t = this; t; t = t->parent_) t->simple_ = 1;
}

void XmlType::AddChild(XmlType* child) {
  child->parent_ = this;
  kids_.push_back(child);
}

// Must visit the same nodes as SaveState and LoadState, which leave out atts_ too; the result is
// the number of slots they use.
size_t XmlType::StateCount() const {
  size_t n = 1;
  for (const XmlType* k : kids_) n += k->StateCount();
  return n;
}

// The array needs StateCount() slots. A sequence of two elements fills slot 0 with itself and
// slots 1 and 2 with the elements.
void XmlType::SaveState(State** at) const {
  State* s = (*at)++;
  s->count = count_;
  s->disabled = disabled_;
  s->pos = pos_;
  for (const XmlType* k : kids_) k->SaveState(at);
}

// Slots carry no node identity, so they fit only a tree of the same shape, read in the same order.
void XmlType::LoadState(const State** at) {
  const State* s = (*at)++;
  count_ = s->count;
  disabled_ = s->disabled;
  pos_ = s->pos;
  for (XmlType* k : kids_) k->LoadState(at);
}

XmlType* XmlType::CloneInto(XmlType* c) const {
  c->count_ = count_;
  c->simple_ = simple_;
  c->disabled_ = disabled_;
  c->pos_ = pos_;
  c->kids_.reserve(kids_.size());
  // AddChild links each copied child to its new parent; the atts_ copies below get that link by
  // hand.
  for (const XmlType* k : kids_) c->AddChild(k->Clone());
  for (const XmlType* a : atts_) {
    XmlType* copy = a->Clone();
    copy->parent_ = c;
    c->atts_.push_back(copy);
  }
  return c;
}

// True for a node without children.
bool XmlType::AllKidsComplete() const {
  for (XmlType* k : kids_) {
    if (!k->IsComplete()) return false;
  }
  return true;
}

bool XmlType::AnyKidStarted() const {
  for (XmlType* k : kids_) {
    if (k->IsStarted()) return true;
  }
  return false;
}

// ---- complexType -------------------------------------------------------------------------

XmlSch* XmlTypeCmplx::Match(const zchar* name, int* done) {
  *done = 0;
  // Later children are never asked for a match, though IsComplete still looks at all of them.
  return kids_.empty() ? nullptr : kids_[0]->Match(name, done);
}

XmlSch* XmlTypeCmplx::MatchAtt(const zchar* name) {
  for (XmlType* a : atts_) {
    if (XmlSch* d = a->MatchAtt(name)) return d;
  }
  return nullptr;
}

int XmlTypeCmplx::IsComplete() { return min_ == 0 || AllKidsComplete(); }

// ---- sequence ----------------------------------------------------------------------------

XmlSch* XmlTypeSecuence::Match(const zchar* name, int* done) {
  *done = 0;
  XmlSch* found = nullptr;
  while (pos_ < kids_.size()) {
    int kidDone = 0;
    // A child that cannot take the name is passed for good, even below its minimum; IsComplete
    // reports that later. With a then b, a first child "b" moves pos_ to 1 and leaves a at count
    // 0. After a match pos_ stays, so a repeatable element can match again.
    found = kids_[pos_]->Match(name, &kidDone);
    if (found) break;
    ++pos_;
  }
  *done = pos_ >= kids_.size();
  return found;
}

int XmlTypeSecuence::IsComplete() { return min_ == 0 || AllKidsComplete(); }

// ---- choice ------------------------------------------------------------------------------

XmlSch* XmlTypeChoice::Match(const zchar* name, int* done) {
  if (AtMax()) return nullptr;
  *done = 0;
  // Example with a (1 to 2 times) or b, choice maximum 1: "a" matches and disables b. A following
  // "b" finds no taker, so the occurrence of a closes, count_ becomes 1 and the loop ends with
  // null. With maximum 2 the second pass would accept b.
  while (count_ < max_ || max_ == kUnbounded) {
    for (XmlType* k : kids_) {
      int kidDone = 0;
      XmlSch* found = k->Match(name, &kidDone);
      if (!found) continue;
      if (kidDone) {
        // This branch is full: the occurrence is complete and the next may take any branch.
        ++count_;
        for (XmlType* r : kids_) r->Reset();
        *done = 1;
      } else {
        // The following children must continue in the branch taken.
        for (XmlType* other : kids_) {
          if (other != k) other->Disable();
        }
      }
      return found;
    }
    // With no branch started, the children would only give the same answer again, so the name is
    // refused here. This also ends the loop for an unbounded choice after a reset.
    if (!AnyKidStarted()) return nullptr;
    // The branch in progress cannot take this child: its occurrence ends here and the
    // children are asked again for the next one.
    if (++count_ >= kChoiceLimit) return nullptr;
    for (XmlType* r : kids_) r->Reset();
  }
  return nullptr;
}

int XmlTypeChoice::IsComplete() {
  if (min_ == 0) return 1;
  int some = 0;
  for (XmlType* k : kids_) {
    if (k->IsComplete()) {
      some = 1;
      break;
    }
  }
  // count_ holds the closed occurrences, and a branch that is complete now adds one more. With
  // min_ 2, one closed occurrence and no complete branch give 1, which is not enough.
  return some + count_ >= min_;
}

// ---- all and group -----------------------------------------------------------------------

XmlSch* XmlTypeAll::Match(const zchar* name, int* done) {
  *done = 1;
  // No position is kept: every call starts at the first child, which allows any order, and an
  // element's own maximum stops repeats.
  for (size_t i = 0; i < kids_.size(); ++i) {
    int kidDone = 0;
    if (XmlSch* found = kids_[i]->Match(name, &kidDone)) {
      *done = i + 1 == kids_.size();
      return found;
    }
  }
  return nullptr;
}

int XmlTypeAll::IsComplete() { return min_ == 0 || AllKidsComplete(); }

// ---- simpleContent, attributeGroup, extension --------------------------------------------

XmlSch* XmlType::CountFirstMatch(const zchar* name, int* done) {
  *done = 0;
  for (XmlType* k : kids_) {
    int kidDone = 0;
    if (XmlSch* found = k->Match(name, &kidDone)) {
      ++count_;
      return found;
    }
  }
  return nullptr;
}

XmlSch* XmlSimpleContent::Match(const zchar* name, int* done) { return CountFirstMatch(name, done); }

XmlSch* XmlTypeAttributeGroup::Match(const zchar* name, int* done) { return CountFirstMatch(name, done); }

int XmlTypeAttributeGroup::IsComplete() { return min_ == 0 || AllKidsComplete(); }

XmlSch* XmlTypeExtension::Match(const zchar*, int* done) {
  *done = 0;
  ++count_;
  // CompileAt passes the resolved base simpleType as elm_, not the extension element. It is null
  // when the base was not found, and CheckValue then rejects the value.
  return elm_;
}

int XmlTypeExtension::IsComplete() { return min_ == 0 || AllKidsComplete(); }

// ---- element and attribute ---------------------------------------------------------------

XmlTypeElem::XmlTypeElem(int min, int max, XmlSch* decl, const zchar* name)
    : XmlType(min, max, decl), name_(name ? name : u"") {}

XmlSch* XmlTypeElem::Match(const zchar* name, int* done) {
  *done = 0;
  // The empty-name test also keeps a declaration compiled with the name "" from matching anything.
  if (disabled_ || AtMax() || !name || !*name || TxtCmp(name_, name) != 0) return nullptr;
  ++count_;
  *done = max_ == kUnbounded || count_ >= max_;
  return elm_;
}

// CompileAt gives element nodes no children, so for compiled models the count alone decides.
int XmlTypeElem::IsComplete() { return count_ >= min_ && AllKidsComplete(); }

XmlTypeAttr::XmlTypeAttr(int min, int max, XmlSch* decl, const zchar* name)
    : XmlType(min, max, decl), name_(name) {}

XmlSch* XmlTypeAttr::Match(const zchar*, int* done) {
  *done = 0;
  return nullptr;
}

XmlSch* XmlTypeAttr::MatchAtt(const zchar* name) {
  // A null name finds only a declaration that has no name itself.
  if (!name && !name_) return elm_;
  return name && name_ && TxtCmp(name_, name) == 0 ? elm_ : nullptr;
}

int XmlTypeAttr::IsComplete() { return min_ == 0 || AllKidsComplete(); }

// ---- simple model ------------------------------------------------------------------------

XmlSch* XmlTypeSmpl::Match(const zchar*, int* done) {
  *done = 0;
  // The name is ignored; Bind passes null here and gives the returned type to CheckValue.
  return elm_;
}

int XmlTypeSmpl::Nop() {
  for (XmlType* k : kids_) k->Nop();
  return 0;
}

// ---- Copies ------------------------------------------------------------------------------

XmlType* XmlTypeCmplx::Clone() const { return CloneInto(new XmlTypeCmplx(min_, max_, elm_)); }
XmlType* XmlTypeSecuence::Clone() const { return CloneInto(new XmlTypeSecuence(min_, max_, elm_)); }
XmlType* XmlTypeChoice::Clone() const { return CloneInto(new XmlTypeChoice(min_, max_, elm_)); }
XmlType* XmlTypeAll::Clone() const { return CloneInto(new XmlTypeAll(min_, max_, elm_)); }
// Without this override a copied group would become a plain XmlTypeAll.
XmlType* XmlTypeGroup::Clone() const { return CloneInto(new XmlTypeGroup(min_, max_, elm_)); }
XmlType* XmlSimpleContent::Clone() const { return CloneInto(new XmlSimpleContent(min_, max_, elm_)); }
XmlType* XmlTypeAttributeGroup::Clone() const {
  return CloneInto(new XmlTypeAttributeGroup(min_, max_, elm_));
}
XmlType* XmlTypeExtension::Clone() const { return CloneInto(new XmlTypeExtension(min_, max_, elm_)); }
// The copy shares the name pointer, so the schema text must outlive it as well.
XmlType* XmlTypeElem::Clone() const { return CloneInto(new XmlTypeElem(min_, max_, elm_, name_)); }
XmlType* XmlTypeAttr::Clone() const { return CloneInto(new XmlTypeAttr(min_, max_, elm_, name_)); }
XmlType* XmlTypeSmpl::Clone() const { return CloneInto(new XmlTypeSmpl(min_, max_, elm_)); }
