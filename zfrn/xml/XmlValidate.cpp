// Schema selection and validation: namespaces, declaration lookups, binding, attribute
// checks and the compiler of content models.
//
// Sections: names and namespaces | loading schemas | lookups | types and values |
// binding and validation | attributes | content models
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "shared/ztext.h"
#include "zfrn/xml/SchemaText.h"
#include "zfrn/xml/XmlDct.h"
#include "zfrn/xml/XmlSimple.h"
#include "zfrn/xml/XmlType.h"

namespace {

constexpr zchar kXsdNs[] = u"http://www.w3.org/2001/XMLSchema";
constexpr zchar kXsdNsNoScheme[] = u"//www.w3.org/2001/XMLSchema";

bool Eq(const zchar* a, const zchar* b) { return a && b && TxtCmp(a, b) == 0; }

bool IsXsdNs(const zchar* v) { return Eq(v, kXsdNs) || Eq(v, kXsdNsNoScheme); }

XmlSch* Sch(Elm* e) { return AsSch(e); }

// "xmlns" (key null) or "xmlns:p" (key p): a namespace declaration.
bool IsNsDecl(const Att* a, const zchar** key) {
  const zchar* n = a->GetName();
  if (Eq(n, u"xmlns")) {
    *key = nullptr;
    return true;
  }
  if (n && TxtCmpN(n, u"xmlns:", 6) == 0) {
    *key = n + 6;
    return true;
  }
  return false;
}

// Recursive lookups through attribute groups and type chains stop here.
constexpr int kMaxChain = 64;

// Types with up to this many attribute entries are searched one by one.
constexpr size_t kLinearAtts = 8;

}  // namespace

// ---- Names and namespaces ----------------------------------------------------------------

const zchar* XmlSch::KeyName() const {
  const zchar* name = GetName();
  const zchar* prefix = GetStr(kSlotPrefix);
  if (!name || !prefix || !*prefix) return name;
  std::u16string decl = std::u16string(u"xmlns:") + prefix;
  // The nearest declaration of the prefix decides.
  for (const Elm* e = this; e; e = e->GetParent()) {
    for (size_t i = 0; i < e->GetAttCnt(); ++i) {
      const Att* a = e->GetAtt(i);
      if (Eq(a->GetName(), decl.c_str())) {
        return IsXsdNs(a->GetStr(kSlotText)) ? name + TxtLen(prefix) + 1 : name;
      }
    }
  }
  return name;
}

const zchar* XmlSch::AttVal(const zchar* name) const {
  const Att* a = FindAtt(name);
  return a ? a->GetStr(kSlotText) : nullptr;
}

// ---- Loading schemas ---------------------------------------------------------------------

XmlSchema* XmlSch::AddSchema(const zchar* key) {
  XmlSchema* s = new XmlSchema(key);
  Bd().schemas.push_back(s);
  return s;
}

int XmlSch::LoadNsSchema() {
  int ok = 1;
  for (size_t i = 0; i < GetAttCnt(); ++i) {
    const Att* a = GetAtt(i);
    const zchar* key = nullptr;
    if (!IsNsDecl(a, &key)) continue;
    const zchar* value = a->GetStr(kSlotText);
    bool meta = IsXsdNs(value);
    if (!meta && !Eq(value, kPageNamespace)) continue;  // other namespaces load nothing
    bool cached = false;
    for (size_t k = 0; k < GetSchemaCnt(); ++k) {
      XmlSchema* s = GetSchema(k);
      bool sameKey = (!key && !s->GetKey()) || (key && s->GetKey() && Eq(key, s->GetKey()));
      cached = cached || (sameKey && Eq(s->GetName(), value));
    }
    if (cached) continue;
    XmlSchema* s = AddSchema(key);
    int loaded = meta ? LoadMetaSchema(s) : s->LoadPageSchema();
    loaded = loaded && XmlDct::Validate(s);
    s->SetStr(kSlotName, value);
    ok = ok && loaded;
  }
  return ok;
}

// ---- Lookups -----------------------------------------------------------------------------

XmlSch* XmlSch::FindDecl(const zchar* kind, const zchar* name) {
  XmlSch* schema = nullptr;
  for (size_t i = 0; i < GetChildCnt() && !schema; ++i) {
    XmlSch* c = Sch(GetChild(i));
    if (c && Eq(c->KeyName(), u"schema")) schema = c;
  }
  if (!schema) return nullptr;
  if (!schema->LoadNsSchema()) {
    XmlDct::SetErr(this, kErrNamespace, static_cast<size_t>(GetPos()));
    return nullptr;
  }
  if (name && *name) {
    for (size_t i = 0; i < schema->GetChildCnt(); ++i) {
      XmlSch* c = Sch(schema->GetChild(i));
      if (c && Eq(c->KeyName(), kind) && Eq(c->AttVal(u"name"), name)) return c;
    }
  }
  if (XmlSch* d = schema->FindDeclInList(kind, name)) return d;
  return FindDeclInList(kind, name);
}

XmlSch* XmlSch::FindDeclInList(const zchar* kind, const zchar* name) {
  for (size_t k = 0; k < GetSchemaCnt(); ++k) {
    XmlSchema* s = GetSchema(k);
    if (s->GetKey()) continue;
    if (XmlSch* d = s->FindDecl(kind, name)) return d;
  }
  return nullptr;
}

XmlSch* XmlSch::FindDeclUp(const zchar* prefix, const zchar* kind, const zchar* name) {
  if (prefix && !*prefix) prefix = nullptr;
  for (XmlSch* e = this; e; e = Sch(e->GetParent())) {
    for (size_t k = 0; k < e->GetSchemaCnt(); ++k) {
      XmlSchema* s = e->GetSchema(k);
      bool match = prefix ? Eq(s->GetKey(), prefix) : !s->GetKey();
      if (!match) continue;
      if (XmlSch* d = s->FindDecl(kind, name)) return d;
    }
    if (!e->GetParent()) return prefix ? nullptr : e->FindDecl(kind, name);
  }
  return nullptr;
}

// ---- Types and values --------------------------------------------------------------------

void XmlSch::ResolveType() {
  if (GetType()) return;
  Binding& b = Bd();
  if (const Att* t = FindAtt(u"type")) {
    const zchar* prefix = t->GetStr(kSlotPrefix);
    const zchar* value = t->GetStr(kSlotText);
    if (XmlSch* st = FindDeclUp(prefix, u"simpleType", value)) {
      b.type = st;
      b.smpl = 1;
      return;
    }
    b.smpl = 0;
    b.type = FindDeclUp(prefix, u"complexType", value);
    return;
  }
  for (int pass = 0; pass < 2; ++pass) {
    const zchar* kind = pass == 0 ? u"simpleType" : u"complexType";
    for (size_t i = 0; i < GetChildCnt(); ++i) {
      XmlSch* c = Sch(GetChild(i));
      if (c && Eq(c->KeyName(), kind)) {
        b.type = c;
        b.smpl = pass == 0;
        return;
      }
    }
  }
  b.smpl = 0;
}

XmlSimple* XmlSch::GetSimple() {
  Binding& b = Bd();
  if (!b.simple) b.simple = new XmlSmplBase(this);
  return b.simple;
}

int XmlSch::CheckValue(XmlSch* decl, const zchar* value) {
  if (!decl) return 0;
  if (!Eq(decl->KeyName(), u"simpleType")) {
    XmlDct::SetErr(decl, kErrBadDecl, static_cast<size_t>(decl->GetPos()));
    return 0;
  }
  return decl->GetSimple()->Check(value);
}

// ---- Binding and validation --------------------------------------------------------------

int XmlDct::Validate(XmlDct* doc) {
  if (!doc) return 0;
  doc->validated_ = 1;
  // An inline schema is loaded before the elements that use it.
  for (size_t i = 0; i < doc->GetChildCnt(); ++i) {
    XmlSch* c = Sch(doc->GetChild(i));
    if (c && Eq(c->KeyName(), u"schema")) {
      if (!c->Validate()) doc->validated_ = 0;
      break;
    }
  }
  for (size_t i = 0; i < doc->GetChildCnt() && doc->validated_; ++i) {
    XmlSch* c = Sch(doc->GetChild(i));
    if (c && !c->Validate()) doc->validated_ = 0;
  }
  return doc->validated_;
}

int XmlSch::Validate() { return ValidateAt(0); }

int XmlSch::ValidateAt(int depth) {
  if (depth > kMaxXmlDepth) {
    XmlDct::SetErr(this, kErrMisplaced, static_cast<size_t>(GetPos()));
    return 0;
  }
  if (!Bind()) return 0;
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    XmlSch* c = Sch(GetChild(i));
    if (c && !c->ValidateAt(depth + 1)) return 0;
  }
  validated_ = 1;
  // Minimum occurrences count only once an element has children at all.
  if (!GetChildCnt()) return 1;
  XmlType* model = UseModel();
  int complete = !model || model->IsComplete();
  DoneModel();
  if (!complete) {
    XmlDct::SetErr(this, kErrMinimum, static_cast<size_t>(GetPos()));
    return 0;
  }
  return 1;
}

int XmlSch::Bind() {
  const zchar* name = GetName();
  // Comments and declarations (<!DOCTYPE ...>) need no declaration.
  if (validated_ || (name && name[0] == u'!')) return 1;
  if (GetInt(kIntPI)) {
    validated_ = 1;
    return 1;
  }
  size_t pos = static_cast<size_t>(GetPos());
  auto fail = [&](int code) {
    XmlDct::SetErr(this, code, pos);
    return 0;
  };
  XmlSch* parent = Sch(GetParent());
  XmlType* outer = parent ? parent->UseModel() : nullptr;
  if (outer && outer->IsSimple()) {
    // Simple content: the element is a value of its parent's type.
    int done = 0;
    XmlSch* value = outer->Match(nullptr, &done);
    parent->DoneModel();
    if (!CheckValue(value, GetStr(kSlotText))) return fail(kErrBadType);
    validated_ = 1;
    return 1;
  }
  const zchar* key = KeyName();
  XmlSch* decl = nullptr;
  if (outer) {
    int done = 0;
    decl = outer->Match(key, &done);
    parent->DoneModel();
    Bd().decl = decl;
    if (!decl) return fail(kErrElement);
  } else {
    if (!LoadNsSchema()) return fail(kErrBadType);
    decl = FindDeclUp(GetStr(kSlotPrefix), u"element", key);
    Bd().decl = decl;
    if (!decl) return fail(kErrNoSchema);
  }
  decl->ResolveType();
  XmlSch* type = decl->GetType();
  if (!type) return fail(kErrNoType);
  // A complex type is compiled once; each element takes its own copy of that model when
  // its first child is matched.
  Binding& b = Bd();
  delete b.model;
  b.model = nullptr;
  b.shared = nullptr;
  b.state.clear();
  if (decl->GetSmplFlag()) b.model = NvoSmplModel(type);
  else b.shared = type->CompiledModel();
  if (!b.model && !b.shared) return fail(kErrNoType);
  if (!CheckAtts()) return 0;
  validated_ = 1;
  return 1;
}

// ---- Attributes --------------------------------------------------------------------------

namespace {

bool IsAnnotation(const XmlSch* e) {
  const zchar* k = e->KeyName();
  return Eq(k, u"annotation") || Eq(k, u"documentation") || Eq(k, u"appinfo");
}

}  // namespace

const std::vector<XmlSch::AttEntry>& XmlSch::AttIndex() {
  Binding& b = Bd();
  if (!b.attIndexed) {
    b.attIndexed = true;
    std::vector<AttEntry>* out = &b.attIndex;
    for (size_t i = 0; i < GetChildCnt(); ++i) {
      XmlSch* c = Sch(GetChild(i));
      if (!c) continue;
      const zchar* k = c->KeyName();
      if (Eq(k, u"attribute")) {
        out->push_back({c, 0, c->AttVal(u"name"), Eq(c->AttVal(u"use"), u"required")});
      } else if (Eq(k, u"simpleContent")) {
        out->push_back({c, 1, nullptr, false});
      } else if (Eq(k, u"attributeGroup")) {
        out->push_back({c, 2, nullptr, false});
      }
    }
  }
  return b.attIndex;
}

const std::vector<uint32_t>* XmlSch::AttOrder(const zchar* name) {
  const std::vector<AttEntry>& entries = AttIndex();
  if (entries.size() <= kLinearAtts) return nullptr;
  Binding& b = *bind_;
  if (!b.byName) {
    b.byName = true;
    for (uint32_t i = 0; i < entries.size(); ++i) {
      const AttEntry& a = entries[i];
      if (a.kind != 0) {
        b.others.push_back(i);
        for (auto& [n, list] : b.attByName) list.push_back(i);
      } else if (a.name) {
        auto [it, fresh] = b.attByName.try_emplace(a.name);
        if (fresh) it->second = b.others;  // the entries of other kinds before this one
        it->second.push_back(i);
      }
    }
  }
  if (name) {
    auto hit = b.attByName.find(name);
    if (hit != b.attByName.end()) return &hit->second;
  }
  return &b.others;
}

int XmlSch::CheckAtts() {
  XmlSch* d = GetDecl();
  XmlSch* t = d->GetType();
  if (t) {
    for (const AttEntry& a : t->AttIndex()) {
      if (a.kind == 0) a.child->Bd().satisfied = a.required ? 0 : 1;
    }
  }
  bool annotation = GetAttCnt() && IsAnnotation(this);
  for (size_t i = 0; i < GetAttCnt(); ++i) {
    Att* a = GetAtt(i);
    const zchar* key = nullptr;
    // Namespace declarations are no attributes of the element, and an annotation may
    // carry the "xml:" attributes (xml:lang) anywhere.
    if (IsNsDecl(a, &key)) continue;
    if (annotation && a->GetName() && TxtCmpN(a->GetName(), u"xml:", 4) == 0) continue;
    d->ResolveType();
    if (CheckAttIn(t, a)) continue;
    if (d->GetDecl() && CheckAttUp(d->GetDecl(), a)) continue;
    XmlDct::SetErr(this, kErrAttribute, static_cast<size_t>(a->GetPos()));
    return 0;
  }
  if (t) {
    for (const AttEntry& a : t->AttIndex()) {
      if (a.kind == 0 && !a.child->Bd().satisfied) {
        XmlDct::SetErr(this, kErrMissingAtt, static_cast<size_t>(GetPos()));
        return 0;
      }
    }
  }
  return 1;
}

int XmlSch::CheckAttIn(XmlSch* type, Att* att) { return CheckAttInAt(type, att, 0); }

int XmlSch::CheckAttInAt(XmlSch* type, Att* att, int depth) {
  if (!type || depth > kMaxChain) return 0;
  // The children in order until one accepts; an attribute declaration of another name
  // never does, so a wide type tries only the entries that can.
  const std::vector<AttEntry>& entries = type->AttIndex();
  const std::vector<uint32_t>* order = type->AttOrder(att->GetName());
  size_t count = order ? order->size() : entries.size();
  for (size_t n = 0; n < count; ++n) {
    const AttEntry& a = entries[order ? (*order)[n] : n];
    if (a.kind == 0) {
      if (Eq(a.name, att->GetName()) && CheckAttDecl(a.child, att)) return 1;
    } else if (a.kind == 1) {
      for (size_t j = 0; j < a.child->GetChildCnt(); ++j) {
        XmlSch* ext = Sch(a.child->GetChild(j));
        if (ext && Eq(ext->KeyName(), u"extension") && CheckAttInAt(ext, att, depth + 1)) return 1;
      }
    } else {
      XmlSch* group = a.child->ResolveRef(u"ref", u"attributeGroup");
      if (group && group != a.child && CheckAttInAt(group, att, depth + 1)) return 1;
    }
  }
  return 0;
}

int XmlSch::CheckAttUp(XmlSch* decl, Att* att) {
  XmlSch* d = decl;
  for (int n = 0; d && n < kMaxChain; ++n) {
    d->ResolveType();
    if (d->GetType() && CheckAttIn(d->GetType(), att)) return 1;
    if (!d->GetDecl() || d->GetDecl() == d) break;
    d = d->GetDecl();
  }
  return 0;
}

int XmlSch::CheckAttDecl(XmlSch* attDecl, Att* att) {
  if (!Eq(attDecl->AttVal(u"name"), att->GetName())) return 0;
  int ok = 1;
  // A type that no schema declares accepts any value.
  if (XmlSch* st = attDecl->ResolveRef(u"type", u"simpleType")) ok = CheckValue(st, att->GetStr(kSlotText));
  attDecl->Bd().satisfied = 1;
  return ok;
}

// ---- Content models ----------------------------------------------------------------------

namespace {

int Occurs(const XmlSch* e, const zchar* name) {
  const zchar* v = e->AttVal(name);
  if (!v) return 1;
  if (Eq(name, u"maxOccurs") && Eq(v, u"unbounded")) return kUnbounded;
  return TxtToInt(v);
}

// A group or attribute-group reference: the prefix the parser kept, else the part before
// the value's last ":".
XmlSch* LookUpRef(XmlSch* from, const zchar* kind, const Att* ref) {
  std::u16string_view v = ref->GetStr(kSlotText);
  const zchar* kept = ref->GetStr(kSlotPrefix);
  if (kept && *kept) return from->FindDeclUp(kept, kind, std::u16string(v).c_str());
  size_t colon = v.rfind(u':');
  if (colon == std::u16string_view::npos) return from->FindDeclUp(nullptr, kind, std::u16string(v).c_str());
  return from->FindDeclUp(std::u16string(v.substr(0, colon)).c_str(), kind,
                          std::u16string(v.substr(colon + 1)).c_str());
}

}  // namespace

XmlSch* XmlSch::ResolveRef(const zchar* att, const zchar* kind) {
  Binding& b = Bd();
  bool cacheable = !b.looked || Eq(b.resolvedAtt, att);
  if (b.looked && cacheable) return b.resolved;
  const Att* ref = FindAtt(att);
  XmlSch* found = ref && ref->GetStr(kSlotText) ? LookUpRef(this, kind, ref) : nullptr;
  if (cacheable) {
    b.looked = true;
    b.resolvedAtt = att;
    b.resolved = found;
  }
  return found;
}

XmlType* XmlSch::NvoSmplModel(XmlSch* type) {
  if (!type || !Eq(type->KeyName(), u"simpleType")) return nullptr;
  XmlType* m = new XmlTypeSmpl(1, 1, type);
  m->MarkSimple();
  return m;
}

XmlType* XmlSch::CompileModel(XmlSch* elm, XmlType* parent) { return CompileAt(elm, parent, 0); }

XmlType* XmlSch::CompiledModel() {
  // Compiling reads only the schema, which does not change once loaded, so every element
  // of this type would compile the same model.
  Binding& b = Bd();
  if (!b.compiledTried) {
    b.compiledTried = true;
    b.compiled = CompileModel(this, nullptr);
  }
  return b.compiled;
}

XmlType* XmlSch::CompileAt(XmlSch* e, XmlType* parent, int depth) {
  if (!e || depth > kMaxChain) return nullptr;
  const zchar* key = e->KeyName();
  std::u16string_view k = key ? key : u"";
  // Only these keywords make nodes; annotations, simple types and comments make none, and
  // so do attribute declarations: attributes are checked against the schema elements
  // themselves (CheckAtts), and a node for one would take no part in matching (it matches
  // no child, is always complete, and the meta-schema lets attributes stand only after
  // the compositor), while a page element's type declares up to 80 of them.
  static constexpr std::u16string_view kCompiled[] = {
      u"complexType", u"sequence", u"group", u"all", u"simpleContent",
      u"attributeGroup", u"choice", u"extension", u"element"};
  if (std::find(std::begin(kCompiled), std::end(kCompiled), k) == std::end(kCompiled)) return nullptr;
  const Att* ref = e->FindAtt(u"ref");
  bool hasRef = ref && ref->GetStr(kSlotText) && *ref->GetStr(kSlotText);
  if (hasRef && !Eq(key, u"element")) {
    XmlSch* d = e->ResolveRef(u"ref", key);
    return d && d != e ? CompileAt(d, parent, depth + 1) : nullptr;
  }
  XmlType* node = nullptr;
  bool kids = true;
  if (k == u"complexType") {
    node = new XmlTypeCmplx(1, 1, e);
    parent = nullptr;  // the root of a model
  } else if (k == u"sequence") {
    node = new XmlTypeSecuence(1, 1, e);
  } else if (k == u"group") {
    node = new XmlTypeGroup(1, 1, e);
  } else if (k == u"all") {
    node = new XmlTypeAll(1, 1, e);
  } else if (k == u"simpleContent") {
    node = new XmlSimpleContent(1, 1, e);
  } else if (k == u"attributeGroup") {
    node = new XmlTypeAttributeGroup(1, 1, e);
  } else if (k == u"choice") {
    node = new XmlTypeChoice(Occurs(e, u"minOccurs"), Occurs(e, u"maxOccurs"), e);
  } else if (k == u"extension") {
    node = new XmlTypeExtension(1, 1, e->ResolveRef(u"base", u"simpleType"));
  } else if (k == u"element") {
    kids = false;  // the element's own type is compiled when that element is bound
    int min = Occurs(e, u"minOccurs"), max = Occurs(e, u"maxOccurs");
    const zchar* name = e->AttVal(u"name");
    if (name && *name) {
      node = new XmlTypeElem(min, max, e, name);
    } else if (hasRef) {
      node = new XmlTypeElem(min, max, e->ResolveRef(u"ref", u"element"), ref->GetStr(kSlotText));
    } else {
      node = new XmlTypeElem(min, max, e, u"");
    }
  }
  if (parent) parent->AddChild(node);
  if (k == u"extension") node->MarkSimple();
  for (size_t i = 0; kids && i < e->GetChildCnt(); ++i) CompileAt(Sch(e->GetChild(i)), node, depth + 1);
  return node;
}
