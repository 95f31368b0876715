// XmlSimple: the value checkers of simple types (built-ins, restrictions, lists, unions).
#pragma once

#include <memory>
#include <vector>

#include "ZDefs.h"

class XmlSch;
struct XmlPatternProg;  // a compiled pattern facet (XmlPattern.cpp)

// Type codes of the built-in checkers.
enum XmlSmplCode : int {
  kSmplString = 100, kSmplNormalized = 101, kSmplToken = 102,
  kSmplByte = 110, kSmplUByte = 111, kSmplInteger = 112, kSmplPositive = 113,
  kSmplNegative = 114, kSmplNonNegative = 115, kSmplNonPositive = 116, kSmplInt = 117,
  kSmplUInt = 118, kSmplLong = 119, kSmplULong = 120, kSmplShort = 121, kSmplUShort = 122,
  kSmplDecimal = 123, kSmplFloat = 124, kSmplDouble = 125, kSmplBoolean = 126,
  kSmplBase64 = 127, kSmplHex = 128,
  kSmplName = 160,  // Name ... NMTOKENS: 160-172
  kSmplTime = 140, kSmplDateTime = 141, kSmplDuration = 142, kSmplDate = 143,
  kSmplGMonth = 144, kSmplGYear = 145, kSmplGYearMonth = 146, kSmplGDay = 147,
  kSmplGMonthDay = 148,
};
inline constexpr int kBuiltinTypeCount = 44;

// The checker of a built-in type name, or null for a name that is none.
class XmlSimple;
XmlSimple* NvoBuiltinType(const zchar* name);

// Base of every checker. Checks record no error: the validator records one for the element
// or attribute whose value failed.
class XmlSimple {
public:
  XmlSimple(int code, XmlSch* elm) : code_(code), elm_(elm) {}
  virtual ~XmlSimple();
  XmlSimple(const XmlSimple&) = delete;
  XmlSimple& operator=(const XmlSimple&) = delete;

  // ORDER XmlSimple
  virtual int Check(const zchar* value) = 0;   // 1: 1 when the value is accepted
  virtual int Length(const zchar* value) = 0;  // 2: what the length facets count
  int GetCode() const { return code_; }

protected:
  int code_ = 0;
  zchar* default_ = nullptr;           // owned; checked when no value is given
  std::vector<XmlSimple*> items_;      // owned (XmlSmplBase)
  XmlSch* elm_ = nullptr;              // not owned: the element it was built from
};

// The checker of a simpleType element: every item must accept.
class XmlSmplBase : public XmlSimple {
public:
  explicit XmlSmplBase(XmlSch* simpleType);
  int Check(const zchar* value) override;
  int Length(const zchar* value) override;
  void Add(XmlSimple* item);
};

class XmlString : public XmlSimple {
public:
  using XmlSimple::XmlSimple;
  int Check(const zchar* value) override;
  int Length(const zchar* value) override;
};

class XmlNumero : public XmlSimple {
public:
  using XmlSimple::XmlSimple;
  int Check(const zchar* value) override;
  int Length(const zchar* value) override;
};

class XmlDate : public XmlSimple {
public:
  using XmlSimple::XmlSimple;
  int Check(const zchar* value) override;
  int Length(const zchar* value) override;
};

// restriction: the base's check, then the facets.
class XmlRestriction : public XmlSimple {
public:
  explicit XmlRestriction(XmlSch* restriction);
  int Check(const zchar* value) override;
  int Length(const zchar*) override { return 0; }

private:
  // A facet child as read once from the schema, in document order; children that test
  // nothing (annotations, whiteSpace, totalDigits, fractionDigits) are left out.
  struct Facet {
    enum class Kind { kMaxExclusive, kMaxInclusive, kMinExclusive, kMinInclusive, kPattern,
                      kLength, kMinLength, kMaxLength, kEnumeration };
    Kind kind;
    const zchar* bound;  // not owned: the facet's value text ("" without one)
    double number;       // the bound read as a decimal number
    int count;           // the bound read as an integer
    std::shared_ptr<const XmlPatternProg> pattern;
  };

  XmlSch* base_ = nullptr;  // not owned: the simpleType restricted
  std::vector<Facet> facets_;
};

// list: blank-separated items of one type.
class XmlList : public XmlSimple {
public:
  explicit XmlList(XmlSch* list);
  int Check(const zchar* value) override;
  int Length(const zchar* value) override;

private:
  XmlSch* item_ = nullptr;  // not owned: the itemType
};

// union: each item of one of the member types.
class XmlUnion : public XmlSimple {
public:
  explicit XmlUnion(XmlSch* u);
  int Check(const zchar* value) override;
  int Length(const zchar* value) override;

private:
  std::vector<XmlSch*> members_;  // not owned
};

// 1 when the whole value matches the whole pattern of a pattern facet.
int MatchPattern(const zchar* pattern, const zchar* value);
// The same in two steps, so that a facet's pattern is read once: the compiled pattern (null
// for a pattern the matcher cannot read, which matches nothing) and its match.
std::shared_ptr<const XmlPatternProg> CompilePattern(const zchar* pattern);
int MatchCompiled(const XmlPatternProg* prog, const zchar* value);
