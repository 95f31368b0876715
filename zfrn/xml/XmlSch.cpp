// The schema element: node creation and the schema binding's lifetime.
#include "zfrn/xml/XmlSch.h"

#include "zfrn/xml/XmlDct.h"
#include "zfrn/xml/XmlSimple.h"
#include "zfrn/xml/XmlType.h"

// Creates and moves child elements and manages the lazily made Binding that validation attaches to
// an element. A content model is either cloned for the element by GetModel or borrowed from its
// type: UseModel loads this element's counts into the shared model and DoneModel saves them back,
// so the two calls must enclose the matching. The destructor and Clear both release everything
// through DropBinding.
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

int XmlSch::MoveChild(int index, Elm* child) {
  const size_t n = GetChildCnt();
  if (!child || index < 0 || static_cast<size_t>(index) >= n) return 0;
  for (size_t i = 0; i < n; ++i) {
    if (GetChild(i) != child) continue;
    MoveKid(i, static_cast<size_t>(index));
    return 1;
  }
  return 0;
}

XmlSch::Binding::~Binding() {
  delete model;
  delete compiled;
  delete simple;
  for (XmlSchema* s : schemas) delete s;
}

XmlSch::Binding& XmlSch::Bd() {
  if (!bind_) bind_ = new Binding;
  return *bind_;
}

XmlType* XmlSch::GetModel() {
  if (!bind_) return nullptr;
  Binding& b = *bind_;
  if (!b.model && b.shared) {
    // A model of the element's own, with the counts it has reached; matching goes on in it.
    b.model = b.shared->Clone();
    if (!b.state.empty()) {
      const XmlType::State* at = b.state.data();
      b.model->LoadState(&at);
    }
  }
  return b.model;
}

XmlType* XmlSch::UseModel() {
  if (!bind_) return nullptr;
  Binding& b = *bind_;
  if (b.model || !b.shared) return b.model;
  if (b.state.empty()) b.state.resize(b.shared->StateCount());  // nothing matched yet
  const XmlType::State* at = b.state.data();
  b.shared->LoadState(&at);
  return b.shared;
}

void XmlSch::DoneModel() {
  // Writes into the buffer UseModel sized, so it must follow that call. Once GetModel has made a
  // clone, the counts live in the clone and nothing is saved here.
  if (!bind_ || bind_->model || !bind_->shared) return;
  XmlType::State* at = bind_->state.data();
  bind_->shared->SaveState(&at);
}

void XmlSch::DropBinding() {
  delete bind_;
  bind_ = nullptr;
  validated_ = 0;
}
