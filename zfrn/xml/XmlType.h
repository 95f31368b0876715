// XmlType: the nodes of a compiled content model.
#pragma once

// Base of every content-model node.
class XmlType {
public:
  virtual ~XmlType() = default;
};
