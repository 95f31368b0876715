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

XmlSch::Binding::~Binding() {
  delete model;
  delete simple;
  for (XmlSchema* s : schemas) delete s;
}

XmlSch::Binding& XmlSch::Bd() {
  if (!bind_) bind_ = new Binding;
  return *bind_;
}

void XmlSch::DropBinding() {
  delete bind_;
  bind_ = nullptr;
  validated_ = 0;
}
