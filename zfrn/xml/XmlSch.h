// XmlSch: the document element with its schema binding.
#pragma once

#include <cstdint>
#include <vector>

#include "zfrn/xml/XmlObj.h"

class XmlSchema;
class XmlSimple;
class XmlType;

// Every parsed node, and every page element, is an XmlSch. The binding fields are filled
// by validation: the declaration an element matched, its type and content model, and the
// schema documents loaded for the namespaces it declares.
class XmlSch : public XmlObj {
public:
  XmlSch() = default;
  ~XmlSch() override;

  // A new empty XmlSch child whose parent is this element and whose document is ours.
  XmlSch* NvoElm() override;
  // Elm::Clear, and drops the whole schema binding and every schema document.
  void Clear();

  // ---- Binding state ----
  int GetValidated() const { return validated_; }
  void SetValidated(int v) { validated_ = v; }
  XmlSch* GetDecl() const { return decl_; }
  XmlSch* GetType() const { return type_; }
  int GetSmplFlag() const { return smpl_; }
  XmlType* GetModel() const { return model_; }
  size_t GetSchemaCnt() const { return schemas_.size(); }
  XmlSchema* GetSchema(size_t i) const { return i < schemas_.size() ? schemas_[i] : nullptr; }

protected:
  void DropBinding();

  int32_t validated_ = 0;        // checked; a document's running validation result
  int32_t smpl_ = 0;             // declaration: its type is a simpleType
  int32_t satisfied_ = 0;        // attribute declaration: 0 while a required one is missing
  XmlType* model_ = nullptr;     // owned content model
  XmlSch* base_ = nullptr;       // not owned: declaration whose type this one extends
  XmlSch* decl_ = nullptr;       // not owned: the schema element that declares this one
  XmlSch* type_ = nullptr;       // not owned: the schema element defining decl's type
  std::vector<XmlSchema*> schemas_;  // owned, at most one per namespace
  XmlSimple* simple_ = nullptr;  // owned checker of a simpleType element
};
