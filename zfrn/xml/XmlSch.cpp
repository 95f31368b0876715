// The schema element: node creation and the schema binding's lifetime.
#include "zfrn/xml/XmlSch.h"

#include "zfrn/xml/XmlDct.h"
#include "zfrn/xml/XmlSimple.h"
#include "zfrn/xml/XmlType.h"

XmlSch::~XmlSch() { DropBinding(); }

XmlSch* XmlSch::NvoElm() {
  XmlSch* child = new XmlSch;
  child->SetParent(this);
  child->SetDoc(GetDoc());
  AddElm(child);
  return child;
}

void XmlSch::Clear() {
  Elm::Clear();
  DropBinding();
}

void XmlSch::DropBinding() {
  delete model_;
  model_ = nullptr;
  delete simple_;
  simple_ = nullptr;
  delete attIndex_;
  attIndex_ = nullptr;
  for (XmlSchema* s : schemas_) delete s;
  schemas_.clear();
  base_ = decl_ = type_ = resolved_ = nullptr;
  resolvedAtt_ = nullptr;
  looked_ = false;
  validated_ = smpl_ = satisfied_ = 0;
}
