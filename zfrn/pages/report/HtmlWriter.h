// The HTML writer: attributes, elements and pages of an XHTML tree, and its serializer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ZDefs.h"

// An attribute: name and value.
// ORDER HtmlA
class HtmlA {
public:
  virtual ~HtmlA() {}
  virtual const zchar* GetName() = 0;
  virtual const zchar* GetVal() = 0;
  // length -1: the whole text; null gives the empty text.
  virtual void SetName(const zchar* text, int length) = 0;
  virtual void SetVal(const zchar* text, int length) = 0;
};

class HtmlA2 : public HtmlA {
public:
  HtmlA2(const zchar* name, const zchar* value);
  ~HtmlA2() override = default;

  // ORDER HtmlA
  const zchar* GetName() override { return name_.c_str(); }
  const zchar* GetVal() override { return val_.c_str(); }
  void SetName(const zchar* text, int length) override;
  void SetVal(const zchar* text, int length) override;

  // Written right before and right after the attribute; a prefix that is unset or empty
  // is written as one blank.
  std::u16string prefix;
  std::u16string suffix;
  bool hasPrefix = false;
  bool hasSuffix = false;

  const std::u16string& Name() const { return name_; }
  const std::u16string& Val() const { return val_; }

protected:
  std::u16string name_;
  std::u16string val_;
};

// An element: a tag, a text, attributes and children. Builders append their new element
// as the last child and return it, or null when the tag is not an HTML tag.
// ORDER HtmlE
class HtmlE {
public:
  virtual ~HtmlE() {}
  virtual const zchar* GetTag() = 0;
  virtual const zchar* GetTxt() = 0;
  virtual void SetTag(const zchar* text, int length) = 0;
  virtual void SetTxt(const zchar* text, int length) = 0;
  virtual void AddTxt(const zchar* text, int length) = 0;
  virtual int GetLevel() = 0;
  virtual int GetAttCount() = 0;
  virtual HtmlA* GetAttAt(int index) = 0;
  // The same name again appends the value to the attribute's value.
  virtual HtmlA* SetAtt(const zchar* name, const zchar* value, int position) = 0;
  virtual HtmlE* GetChildAt(int index) = 0;
  virtual int GetChildCount() = 0;
  // A null tag makes a text node; indent > 0 gives that many TABs before it, lineEnd a CR
  // after it.
  virtual HtmlE* NvoChild(const zchar* tag, const zchar* text, int indent, int lineEnd, int levelStep) = 0;
  virtual void Nop() = 0;
  virtual void SetClrTxt(const zchar* colour) = 0;
  virtual void SetClr(int red, int green, int blue) = 0;
  virtual void SetBgClrTxt(const zchar* colour) = 0;
  virtual void SetBgClr(int red, int green, int blue) = 0;
  virtual void SetBackground(const zchar* text) = 0;
  virtual void SetAlign(int code) = 0;
  virtual HtmlE* AddTxtNode(const zchar* text) = 0;
  virtual HtmlE* AddBr() = 0;
  virtual HtmlE* AddHr() = 0;
  virtual HtmlE* AddComment(const zchar* text) = 0;
  virtual HtmlE* AddFont(const zchar* text) = 0;
  virtual HtmlE* AddForm(const zchar* name, const zchar* action, const zchar* method, const zchar* enctype) = 0;
  virtual HtmlE* AddInput(int type, const zchar* name, const zchar* value, int size, int checked) = 0;
  virtual HtmlE* AddSelect(const zchar* name) = 0;
  virtual HtmlE* AddTextArea(int rows, int cols, const zchar* name, const zchar* text) = 0;
  virtual HtmlE* AddOption(const zchar* value, const zchar* label, int selected) = 0;
  virtual HtmlE* AddPre(const zchar* text) = 0;
  virtual HtmlE* AddP(const zchar* text) = 0;
  virtual HtmlE* AddSmall(const zchar* text) = 0;
  virtual HtmlE* AddB(const zchar* text) = 0;
  virtual HtmlE* AddI(const zchar* text) = 0;
  virtual HtmlE* AddSub(const zchar* text) = 0;
  virtual HtmlE* AddSup(const zchar* text) = 0;
  virtual HtmlE* AddSpan(const zchar* text) = 0;
  virtual HtmlE* AddH(const zchar* text, int level, int align) = 0;
  virtual HtmlE* AddFieldset(const zchar* legend) = 0;
  virtual HtmlE* AddTable(int border, int cellpadding, int cellspacing, int frame) = 0;
  virtual HtmlE* AddCaption(const zchar* text) = 0;
  virtual HtmlE* AddTr() = 0;
  virtual HtmlE* AddTh(const zchar* text, int colspan, int rowspan) = 0;
  virtual HtmlE* AddTd(const zchar* text, int colspan, int rowspan, int minWidth, int minHeight) = 0;
};

// Element kinds from the tag table.
enum class HtmlKind : int { Normal = 0, Empty = 1, Declaration = 2 };

class HtmlE2 : public HtmlE, public HtmlA2 {
public:
  HtmlE2(const zchar* tag, const zchar* text, HtmlKind kind, int level);
  ~HtmlE2() override = default;

  // ORDER HtmlE
  const zchar* GetTag() override { return name_.c_str(); }
  const zchar* GetTxt() override { return val_.c_str(); }
  void SetTag(const zchar* text, int length) override { SetName(text, length); }
  void SetTxt(const zchar* text, int length) override { SetVal(text, length); }
  void AddTxt(const zchar* text, int length) override;
  int GetLevel() override { return level_; }
  int GetAttCount() override { return static_cast<int>(atts_.size()); }
  HtmlA* GetAttAt(int index) override;
  HtmlA* SetAtt(const zchar* name, const zchar* value, int position) override;
  HtmlE* GetChildAt(int index) override;
  int GetChildCount() override { return static_cast<int>(children_.size()); }
  HtmlE* NvoChild(const zchar* tag, const zchar* text, int indent, int lineEnd, int levelStep) override;
  void Nop() override {}
  void SetClrTxt(const zchar* colour) override;
  void SetClr(int red, int green, int blue) override;
  void SetBgClrTxt(const zchar* colour) override;
  void SetBgClr(int red, int green, int blue) override;
  void SetBackground(const zchar* text) override;
  void SetAlign(int code) override;
  HtmlE* AddTxtNode(const zchar* text) override;
  HtmlE* AddBr() override;
  HtmlE* AddHr() override;
  HtmlE* AddComment(const zchar* text) override;
  HtmlE* AddFont(const zchar* text) override;
  HtmlE* AddForm(const zchar* name, const zchar* action, const zchar* method, const zchar* enctype) override;
  HtmlE* AddInput(int type, const zchar* name, const zchar* value, int size, int checked) override;
  HtmlE* AddSelect(const zchar* name) override;
  HtmlE* AddTextArea(int rows, int cols, const zchar* name, const zchar* text) override;
  HtmlE* AddOption(const zchar* value, const zchar* label, int selected) override;
  HtmlE* AddPre(const zchar* text) override { return Child(u"pre", text); }
  HtmlE* AddP(const zchar* text) override { return Child(u"p", text); }
  HtmlE* AddSmall(const zchar* text) override { return Child(u"small", text); }
  HtmlE* AddB(const zchar* text) override { return Child(u"b", text); }
  HtmlE* AddI(const zchar* text) override { return Child(u"i", text); }
  HtmlE* AddSub(const zchar* text) override { return Child(u"sub", text); }
  HtmlE* AddSup(const zchar* text) override { return Child(u"sup", text); }
  HtmlE* AddSpan(const zchar* text) override { return Child(u"span", text); }
  HtmlE* AddH(const zchar* text, int level, int align) override;
  HtmlE* AddFieldset(const zchar* legend) override;
  HtmlE* AddTable(int border, int cellpadding, int cellspacing, int frame) override;
  HtmlE* AddCaption(const zchar* text) override { return Child(u"caption", text); }
  HtmlE* AddTr() override { return Child(u"tr", nullptr); }
  HtmlE* AddTh(const zchar* text, int colspan, int rowspan) override;
  HtmlE* AddTd(const zchar* text, int colspan, int rowspan, int minWidth, int minHeight) override;

  // Appends the element and its children as XHTML text.
  void WriteHtml(std::u16string& out) const;
  HtmlKind Kind() const { return kind_; }
  // NvoChild with the concrete type.
  HtmlE2* ChildOf(const zchar* tag, const zchar* text, int indent, int lineEnd, int levelStep);

protected:
  void DelChildren() { children_.clear(); }
  // A builder's child: indent one past this level, a line end, level step 1.
  HtmlE* Child(const zchar* tag, const zchar* text);

private:
  std::vector<std::unique_ptr<HtmlA2>> atts_;
  std::vector<std::unique_ptr<HtmlE2>> children_;
  HtmlKind kind_;
  int level_;
};

// A page: the XHTML 1.0 Transitional skeleton and the text it serializes to.
// ORDER HtmlPag
class HtmlPag {
public:
  virtual ~HtmlPag() {}
  virtual HtmlE* NvoPag(const zchar* title) = 0;  // the body
  virtual const zchar* GetHtmlTxt() = 0;          // owned by the page
};

class HtmlPag2 : public HtmlPag, public HtmlE2 {
public:
  HtmlPag2();
  ~HtmlPag2() override = default;

  // ORDER HtmlPag
  HtmlE* NvoPag(const zchar* title) override;
  const zchar* GetHtmlTxt() override;

private:
  std::u16string text_;
};

// A colour text (three decimal components, or "#" and six hexadecimal digits) as the HTML
// "#RRGGBB"; at most size characters are written, the terminator included.
void ClrToHtml(const zchar* colour, zchar* out, int size);
// The HTML tag table: the kind of a tag (compared in lower case), false for a tag that is
// not an HTML tag.
bool HtmlTagKind(const zchar* tag, HtmlKind* kind);
