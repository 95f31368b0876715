// XmlSimple: the value checkers of simple types.
#pragma once

// Base of every simple-type checker.
class XmlSimple {
public:
  virtual ~XmlSimple() = default;
};
