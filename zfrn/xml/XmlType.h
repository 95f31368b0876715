// XmlType: the nodes of a compiled content model, matched child by child.
#pragma once

#include <cstddef>
#include <vector>

#include "ZDefs.h"

class XmlSch;

// Maximum meaning "unbounded".
inline constexpr int kUnbounded = -1;

// Base of every content-model node. Matching is greedy and forward-only: the node counts
// the matches of its part of the model and answers each child name with its declaration.
class XmlType {
public:
  XmlType(int min, int max, XmlSch* elm) : min_(min), max_(max), elm_(elm) {}
  virtual ~XmlType();
  XmlType(const XmlType&) = delete;
  XmlType& operator=(const XmlType&) = delete;

  // ORDER XmlType
  // The declaration for the next child named name (null for a text value); *done is 1 when
  // this node has reached its own maximum.
  virtual XmlSch* Match(const zchar* name, int* done) = 0;  // 1
  virtual XmlSch* MatchAtt(const zchar* name) = 0;         // 2
  virtual int Nop() = 0;                                   // 3 no use; 0 in every class
  virtual int IsComplete() = 0;                            // 4 every minimum met
  virtual int IsStarted() = 0;                             // 5 matching has begun here
  // A copy of the node and everything below it, counts included: an element's own model
  // is a copy of the one its type compiled to once.
  virtual XmlType* Clone() const = 0;                      // 6

  // What matching changes in a node. Elements of one type share the model their type
  // compiled to and keep these, one per node in preorder, as their own counts.
  struct State {
    int count = 0;
    int disabled = 0;
    size_t pos = 0;
  };
  // Nodes here and below.
  size_t StateCount() const;
  // Copies the states of this node and those below out to (or in from) *at, advancing it.
  void SaveState(State** at) const;
  void LoadState(const State** at);

  // Count, disabled flag and sequence position cleared here and below.
  void Reset();
  // Disabled here and below (the branches of a choice not taken).
  void Disable();
  // Simple flag here and on every ancestor.
  void MarkSimple();
  void AddChild(XmlType* child);

  int GetMin() const { return min_; }
  int GetMax() const { return max_; }
  int GetCount() const { return count_; }
  int IsSimple() const { return simple_; }
  XmlSch* GetElm() const { return elm_; }
  const std::vector<XmlType*>& Kids() const { return kids_; }

protected:
  // The counts, flags, position and copies of the child nodes into a fresh copy c.
  XmlType* CloneInto(XmlType* c) const;
  bool AtMax() const { return max_ != kUnbounded && count_ >= max_; }
  bool AllKidsComplete() const;
  // The first child that matches; the match is counted here too.
  XmlSch* CountFirstMatch(const zchar* name, int* done);
  bool AnyKidStarted() const;

  int min_ = 1;
  int max_ = 1;
  int count_ = 0;     // matches counted so far
  int simple_ = 0;    // stands for (or holds) simple content
  int disabled_ = 0;  // a branch of a choice that was not taken
  size_t pos_ = 0;    // sequence: the current child; never moves back within an occurrence
  XmlSch* elm_ = nullptr;      // not owned: the schema element the node stands for
  XmlType* parent_ = nullptr;  // not owned
  std::vector<XmlType*> kids_;   // owned
  std::vector<XmlType*> atts_;   // owned; the compiler adds none
};

// complexType: answers through its first compositor.
class XmlTypeCmplx : public XmlType {
public:
  using XmlType::XmlType;
  XmlSch* Match(const zchar* name, int* done) override;
  XmlSch* MatchAtt(const zchar* name) override;
  int Nop() override { return 0; }
  int IsComplete() override;
  int IsStarted() override { return 0; }
  XmlType* Clone() const override;
};

class XmlTypeSecuence : public XmlType {
public:
  using XmlType::XmlType;
  XmlSch* Match(const zchar* name, int* done) override;
  XmlSch* MatchAtt(const zchar*) override { return nullptr; }
  int Nop() override { return 0; }
  int IsComplete() override;
  int IsStarted() override { return AnyKidStarted(); }
  XmlType* Clone() const override;
};

class XmlTypeChoice : public XmlType {
public:
  using XmlType::XmlType;
  XmlSch* Match(const zchar* name, int* done) override;
  XmlSch* MatchAtt(const zchar*) override { return nullptr; }
  int Nop() override { return 0; }
  int IsComplete() override;
  int IsStarted() override { return AnyKidStarted(); }
  XmlType* Clone() const override;
};

// all and group: the first child that matches, in any order.
class XmlTypeAll : public XmlType {
public:
  using XmlType::XmlType;
  XmlSch* Match(const zchar* name, int* done) override;
  XmlSch* MatchAtt(const zchar*) override { return nullptr; }
  int Nop() override { return 0; }
  int IsComplete() override;
  int IsStarted() override { return AnyKidStarted(); }
  XmlType* Clone() const override;
};

class XmlTypeGroup : public XmlTypeAll {
public:
  using XmlTypeAll::XmlTypeAll;
  XmlType* Clone() const override;
};

// simpleContent and attributeGroup: a match counts here too.
class XmlSimpleContent : public XmlType {
public:
  using XmlType::XmlType;
  XmlSch* Match(const zchar* name, int* done) override;
  XmlSch* MatchAtt(const zchar*) override { return nullptr; }
  int Nop() override { return 0; }
  int IsComplete() override { return 1; }
  int IsStarted() override { return 0; }
  XmlType* Clone() const override;
};

class XmlTypeAttributeGroup : public XmlType {
public:
  using XmlType::XmlType;
  XmlSch* Match(const zchar* name, int* done) override;
  XmlSch* MatchAtt(const zchar*) override { return nullptr; }
  int Nop() override { return 0; }
  int IsComplete() override;
  int IsStarted() override { return 0; }
  XmlType* Clone() const override;
};

// extension of a simple type: any value, checked against the base simpleType.
class XmlTypeExtension : public XmlType {
public:
  using XmlType::XmlType;
  XmlSch* Match(const zchar* name, int* done) override;
  XmlSch* MatchAtt(const zchar*) override { return nullptr; }
  int Nop() override { return 0; }
  int IsComplete() override;
  int IsStarted() override { return 0; }
  XmlType* Clone() const override;
};

class XmlTypeElem : public XmlType {
public:
  XmlTypeElem(int min, int max, XmlSch* decl, const zchar* name);
  XmlSch* Match(const zchar* name, int* done) override;
  XmlSch* MatchAtt(const zchar*) override { return nullptr; }
  int Nop() override { return 0; }
  int IsComplete() override;
  int IsStarted() override { return count_ > 0 && count_ >= min_; }
  XmlType* Clone() const override;
  const zchar* GetName() const { return name_; }

private:
  const zchar* name_;  // not owned: a text of the schema document, which outlives the model
};

class XmlTypeAttr : public XmlType {
public:
  XmlTypeAttr(int min, int max, XmlSch* decl, const zchar* name);
  XmlSch* Match(const zchar*, int* done) override;
  XmlSch* MatchAtt(const zchar* name) override;
  int Nop() override { return 0; }
  int IsComplete() override;
  int IsStarted() override { return 0; }
  XmlType* Clone() const override;

private:
  const zchar* name_;  // not owned, as above; null when the declaration has none
};

// A simpleType used as an element's type: every value goes to it.
class XmlTypeSmpl : public XmlType {
public:
  using XmlType::XmlType;
  XmlSch* Match(const zchar* name, int* done) override;
  XmlSch* MatchAtt(const zchar*) override { return nullptr; }
  int Nop() override;
  int IsComplete() override { return 1; }
  int IsStarted() override { return 0; }
  XmlType* Clone() const override;
};
