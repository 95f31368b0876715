// Elm: a document element with attributes and children, and the serializer.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "zfrn/xml/Obj.h"

class EXml;
class TxtBuf;
class XmlDct;

// Deepest nesting that the parser, the serializer, the copies and the conversions accept;
// deeper input is refused with an error instead of exhausting the stack.
inline constexpr int kMaxXmlDepth = 256;

// Names are compared code unit by code unit, case-sensitively. An element owns its
// attributes and children; the parent and document pointers do not own.
class Elm : public Obj {
public:
  Elm() = default;
  ~Elm() override;

  // Appends a child and returns it.
  Elm* AddElm(Elm* child);
  // Inserts at min(index, child count).
  Elm* InsElm(size_t index, Elm* child);
  // Deletes the child at index and closes the gap; an index out of range does nothing.
  void DelElm(size_t index);
  // The first attribute named name (the given name trimmed of blanks and tabs); null for a
  // null, empty or blank name and when none matches.
  Att* FindAtt(const zchar* name) const;
  Att* InsAtt(size_t index, Att* att);
  // A value with something besides blanks and tabs sets (decoding entities) the first
  // attribute of that name, creating it; any other value removes every attribute of that
  // exact name and returns null. A null name does nothing.
  Att* SetAtt(const zchar* name, const zchar* value);
  static void SetAttInt(Elm* element, const zchar* name, int64_t value);
  // 1 removes the attribute (the default of count attributes); anything else sets it.
  void SetAttNum(const zchar* name, int64_t value);
  // Replaces every attribute with copies of the source's; null does nothing.
  void CopyAtts(const Elm* src);
  // Clear, then slots, attributes and (unless noChildren) copies of the children.
  void Copy(const Elm* src, int noChildren);
  // Frees slots, attributes and children.
  void Clear();
  // The first child named name; unless directOnly, else the first grandchild so named.
  Elm* FindElm(const zchar* name, int directOnly) const;
  // Depth-first search in child order; *limited becomes 1 when maxDepth stopped a descent.
  Elm* FindElmDepth(int maxDepth, int depth, const zchar* name, int* limited) const;
  // Start and end tags on their own lines, one tab per level from depth.
  void SetIndent(int depth);
  // 1 when this element or an ancestor is a "schema" (prefix ignored).
  int IsInSchema() const;
  // Appends the XML text of the element and its subtree to buf; in cdata mode texts are
  // written raw inside CDATA sections.
  static void WriteXml(Elm* element, int cdata, TxtBuf* buf);
  // Copies the element's attributes and children into an XML-library element.
  static void WriteExml(Elm* element, EXml* dst);
  // Fills the element from an XML-library element.
  void ReadExml(EXml* src);

  size_t GetChildCnt() const { return kids_.size(); }
  Elm* GetChild(size_t i) const { return i < kids_.size() ? kids_[i] : nullptr; }
  size_t GetAttCnt() const { return atts_.size(); }
  Att* GetAtt(size_t i) const { return i < atts_.size() ? atts_[i] : nullptr; }
  // Removes the attribute at index (deleting it); out of range does nothing.
  void DelAtt(size_t index);
  Elm* GetParent() const { return parent_; }
  void SetParent(Elm* parent) { parent_ = parent; }
  XmlDct* GetDoc() const { return doc_; }
  void SetDoc(XmlDct* doc) { doc_ = doc; }
  size_t GetLine() const { return line_; }
  void SetLine(size_t line) { line_ = line; }
  // Depth of the element: 0 for a node without parent.
  int GetDepth() const;
  // 1 for an XmlSch (every parsed node and page element), which marks itself so.
  bool IsSch() const { return sch_; }
  // 1 for a page element (every Base, which marks itself so while it lives), so that the
  // element tree is walked without a run-time type search.
  bool IsPagElm() const { return pagElm_; }
  // 1 for a run of a styled text (every ElemTxt, which marks itself so while it lives).
  bool IsTxtRun() const { return txtRun_; }

  // A count that moves whenever any element gains, loses or reorders children or
  // attributes, or an "id" or "var" value is set through SetAtt: what is found by walking
  // the trees stays valid while it stands still (the page's index by id).
  static uint64_t TreeStamp() { return treeStamp_.load(std::memory_order_relaxed); }
  // Code that writes an attribute's name or value slot itself calls this after.
  static void TouchTree() { treeStamp_.fetch_add(1, std::memory_order_relaxed); }

protected:
  void MarkSch() { sch_ = true; }
  void MarkPagElm(bool on) { pagElm_ = on; }
  void MarkTxtRun(bool on) { txtRun_ = on; }
  // The child at from goes to to, the children between shift by one; both in range.
  void MoveKid(size_t from, size_t to);
  static void WriteXmlAt(Elm* element, int cdata, TxtBuf* buf, int depth);
  static void WriteExmlAt(Elm* element, EXml* dst, int depth);
  void ReadExmlAt(EXml* src, int depth);
  void SetIndentAt(int depth, int level);

private:
  void CopyChildren(const Elm* src, int depth);

  static inline std::atomic<uint64_t> treeStamp_{0};

  size_t line_ = 0;              // CR characters before the start tag in the parsed text
  bool sch_ = false;             // this element is an XmlSch
  bool pagElm_ = false;          // this element is a page element (Base)
  bool txtRun_ = false;          // this element is a run of a styled text (ElemTxt)
  std::vector<Att*> atts_;       // owned
  Elm* parent_ = nullptr;        // not owned
  std::vector<Elm*> kids_;       // owned
  XmlDct* doc_ = nullptr;        // not owned: the document at the root of the tree
};

// The local part of a qualified name: the text after its last ":" (the name itself when
// it has none). Null gives null.
const zchar* LocalName(const zchar* name);

// Up to four comma-separated integers x, y, width, height, as "dim" is written; missing
// ones are 0; a null text gives four zeros.
void ParseDim(const zchar* text, int* x, int* y, int* w, int* h);
