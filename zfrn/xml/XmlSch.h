// XmlSch: the document element with its schema binding.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zfrn/xml/XmlObj.h"
#include "zfrn/xml/XmlType.h"

class XmlSchema;
class XmlSimple;

// Every parsed node, and every page element, is an XmlSch. The binding fields are filled
// by validation: the declaration an element matched, its type and content model, and the
// schema documents loaded for the namespaces it declares.
class XmlSch : public XmlObj {
public:
  XmlSch() { MarkSch(); }
  ~XmlSch() override;

  // A new empty XmlSch child whose parent is this element and whose document is ours.
  XmlSch* NvoElm() override;
  // Elm::Clear, and drops the whole schema binding and every schema document.
  void Clear();
  // Moves the child to the index among the children, shifting those between by one; 0 and
  // nothing when the child is not one of ours or the index is not below the child count.
  int MoveChild(int index, Elm* child);

  // ---- Validation ----
  // Binds the element and validates its subtree; the first failure is recorded on the
  // root document and ends the validation with 0.
  int Validate();
  // Finds the declaration, builds the content model and checks the attributes.
  int Bind();
  // Loads the schemas that the element's namespace declarations name into its list.
  int LoadNsSchema();
  // Appends a new empty schema document with that namespace key (copied; may be null).
  XmlSchema* AddSchema(const zchar* key);
  // Declaration lookups: kind is a schema keyword ("element", "simpleType" ...), name
  // the declaration's name, prefix the namespace prefix of the reference.
  XmlSch* FindDecl(const zchar* kind, const zchar* name);
  XmlSch* FindDeclInList(const zchar* kind, const zchar* name);
  XmlSch* FindDeclUp(const zchar* prefix, const zchar* kind, const zchar* name);
  // Sets the type of a declaration once.
  void ResolveType();
  int CheckAtts();
  int CheckAttIn(XmlSch* type, Att* att);
  int CheckAttUp(XmlSch* decl, Att* att);
  int CheckAttDecl(XmlSch* attDecl, Att* att);
  // The value check of a simpleType declaration; 0 (code 4 on the declaration's document)
  // for anything that is no simpleType.
  static int CheckValue(XmlSch* decl, const zchar* value);
  // Compiles a schema element into a content-model node below parent (or a root).
  static XmlType* CompileModel(XmlSch* elm, XmlType* parent);
  // The simple model of an element whose type is a simpleType; null for anything else.
  static XmlType* NvoSmplModel(XmlSch* type);
  // The name schema keywords are compared with: the local name when the element's prefix
  // is bound to the XML Schema namespace, else the whole name.
  const zchar* KeyName() const;
  // The value of an attribute, or null.
  const zchar* AttVal(const zchar* name) const;
  // The checker of a simpleType element, built on first use.
  XmlSimple* GetSimple();

  // ---- Binding state ----
  int GetValidated() const { return validated_; }
  void SetValidated(int v) { validated_ = v; }
  XmlSch* GetDecl() const { return bind_ ? bind_->decl : nullptr; }
  XmlSch* GetType() const { return bind_ ? bind_->type : nullptr; }
  int GetSmplFlag() const { return bind_ ? bind_->smpl : 0; }
  // The element's own content model: a copy of the model its type compiled to, made when
  // it is first asked for (an element without children never needs one).
  XmlType* GetModel();
  size_t GetSchemaCnt() const { return bind_ ? bind_->schemas.size() : 0; }
  XmlSchema* GetSchema(size_t i) const {
    return i < GetSchemaCnt() ? bind_->schemas[i] : nullptr;
  }

protected:
  // A type's attribute-bearing children in order (attribute, simpleContent and
  // attributeGroup), with their keyword and name read once; built on the first check.
  struct AttEntry {
    XmlSch* child;       // not owned
    int kind;            // 0 attribute, 1 simpleContent, 2 attributeGroup
    const zchar* name;   // an attribute's name, null for the others
    bool required;       // an attribute with use="required"
  };

  // What validation attaches to an element or a declaration. Most nodes of a parsed text
  // are never bound, so it lives apart and is made on first need.
  struct Binding {
    ~Binding();
    int32_t smpl = 0;              // declaration: its type is a simpleType
    int32_t satisfied = 0;         // attribute declaration: 0 while a required one is missing
    XmlType* model = nullptr;      // owned content model, once one is asked for
    XmlType* shared = nullptr;     // not owned: the type's model, matched with state
    std::vector<XmlType::State> state;  // this element's counts in shared, once it matched
    XmlType* compiled = nullptr;   // owned, on a type: the model it compiled to, once
    bool compiledTried = false;
    XmlSch* base = nullptr;        // not owned: declaration whose type this one extends
    XmlSch* decl = nullptr;        // not owned: the schema element that declares this one
    XmlSch* type = nullptr;        // not owned: the schema element defining decl's type
    std::vector<XmlSchema*> schemas;  // owned, at most one per namespace
    XmlSimple* simple = nullptr;   // owned checker of a simpleType element
    // Lookups that compiling and attribute checks repeat for every element bound: the
    // attribute index, the declaration a reference of this schema element resolves to,
    // and whether it was tried.
    std::vector<AttEntry> attIndex;
    bool attIndexed = false;
    // On a type with many attributes: for each attribute name, the entries an attribute
    // of that name can be accepted by (its declarations and every simpleContent and
    // attributeGroup entry, in order); "others" holds those for a name none declares.
    std::unordered_map<std::u16string_view, std::vector<uint32_t>> attByName;
    std::vector<uint32_t> others;
    bool byName = false;
    XmlSch* resolved = nullptr;         // not owned
    const zchar* resolvedAtt = nullptr; // the attribute it was looked up for (a literal)
    bool looked = false;
  };

  Binding& Bd();  // the binding, made on first need
  void DropBinding();
  // The declaration of `kind` that the reference attribute `att` of this schema element
  // names, looked up once (schema documents do not change once loaded).
  XmlSch* ResolveRef(const zchar* att, const zchar* kind);
  const std::vector<AttEntry>& AttIndex();
  // The entries of AttIndex that an attribute named name is tried against, in order; null
  // when the type has few enough to try them all.
  const std::vector<uint32_t>* AttOrder(const zchar* name);
  // The model this type compiles to, compiled on first use; null when it yields nothing.
  XmlType* CompiledModel();
  // The element's model ready for matching, its own counts in place (null without one);
  // DoneModel keeps the counts again. Nothing else may match in between.
  XmlType* UseModel();
  void DoneModel();
  int ValidateAt(int depth);
  int CheckAttInAt(XmlSch* type, Att* att, int depth);
  static XmlType* CompileAt(XmlSch* elm, XmlType* parent, int depth);

  int32_t validated_ = 0;     // checked; a document's running validation result
  Binding* bind_ = nullptr;   // owned; null until validation binds something here
};

// The element as an XmlSch, or null when it is none (or null).
inline XmlSch* AsSch(Elm* e) { return e && e->IsSch() ? static_cast<XmlSch*>(e) : nullptr; }
