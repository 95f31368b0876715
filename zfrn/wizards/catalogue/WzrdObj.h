// WzrdObj: the catalogue form's objects, one per group and field of the layout tree. They
// measure their texts with the platform measurer, place labels and inputs in aligned
// columns (widths in columns of 10 px, field heights in px, group heights in rows of 20 px)
// and write the form's XML.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ZDefs.h"

class EXml;
class WzrdGrp;
class WzrdOut;

// The width of "OPQLK" in the font the column widths are made for.
inline constexpr int kWzrdRefW = 45;
inline constexpr zchar kWzrdRefTxt[] = u"OPQLK";
inline constexpr int kWzrdMaxCols = 60;  // widest input, in characters
inline constexpr int kWzrdLabelX = 6;    // first label column

class WzrdObj {
public:
  WzrdObj(EXml* elem, EXml* styles, const zchar* kindStyle, WzrdGrp* parent);
  virtual ~WzrdObj() = default;
  WzrdObj(const WzrdObj&) = delete;
  WzrdObj& operator=(const WzrdObj&) = delete;

  // ORDER WzrdObj
  virtual void Measure() = 0;
  virtual void WriteXml(int depth, WzrdOut& out) = 0;
  virtual void WriteDim(WzrdOut& out) = 0;
  // labelStart, inputStart: columns carried from call to call; height out; widest width.
  virtual void Arrange(int* labelStart, int* inputStart, int* height, int* widest) = 0;

  // Font text: 0 the input's, 1 the label's; "Arial,16" when neither the element nor its
  // style entry has one.
  std::u16string GetFnt(int which) const;

  int labelW = 0;  // label width in columns
  int width = 0;   // input width in columns (groups: group width)
  int labelX = 0;  // column where the label starts
  int inputX = 0;  // column where the input starts
  int height = 0;  // px (groups: rows of 20 px)
  int rows = 1;    // text rows of the input
  std::u16string eol = u"\r";
  std::u16string indent = u"\t";
  EXml* elem = nullptr;       // not owned: the layout tree element
  EXml* kindStyle = nullptr;  // not owned: the style entry of the kind, or null
  EXml* txtStyle = nullptr;   // not owned: the style entry "txt", or null
  WzrdGrp* parent = nullptr;  // not owned: the enclosing group, null for the root

protected:
  std::u16string Att(const zchar* name) const;
  int AttInt(const zchar* name) const;
  // The border text: the element's brdr, else its style entry's.
  std::u16string Brdr() const;
  // Label width and height from the name in the label font (the last step of a field).
  void MeasureLabel();
  void ArrangeLeaf(int* labelStart, int* inputStart, int* height, int* widest);
};

// Every input-like kind: inp, edt, cmb, bot/but, ratio, chck. The tag written is the
// element's obj.
class WzrdFld : public WzrdObj {
public:
  using WzrdObj::WzrdObj;
  void Measure() override;
  void WriteXml(int depth, WzrdOut& out) override;
  void WriteDim(WzrdOut& out) override;
  void Arrange(int* labelStart, int* inputStart, int* height, int* widest) override;
};

class WzrdInp : public WzrdFld {
public:
  WzrdInp(EXml* elem, EXml* styles, WzrdGrp* parent) : WzrdFld(elem, styles, u"inp", parent) {}
};
class WzrdEdt : public WzrdFld {
public:
  WzrdEdt(EXml* elem, EXml* styles, WzrdGrp* parent) : WzrdFld(elem, styles, u"edt", parent) {}
};
class WzrdCmb : public WzrdFld {
public:
  WzrdCmb(EXml* elem, EXml* styles, WzrdGrp* parent) : WzrdFld(elem, styles, u"cmb", parent) {}
};
class WzrdBot : public WzrdFld {
public:
  WzrdBot(EXml* elem, EXml* styles, WzrdGrp* parent) : WzrdFld(elem, styles, u"but", parent) {}
};
class WzrdRatio : public WzrdFld {
public:
  WzrdRatio(EXml* elem, EXml* styles, WzrdGrp* parent) : WzrdFld(elem, styles, u"ratio", parent) {}
};
class WzrdChck : public WzrdFld {
public:
  WzrdChck(EXml* elem, EXml* styles, WzrdGrp* parent) : WzrdFld(elem, styles, u"chck", parent) {}
  void WriteDim(WzrdOut& out) override;
};

class WzrdImg : public WzrdFld {
public:
  // objParams: image name ';' width ';' height.
  WzrdImg(EXml* elem, EXml* styles, WzrdGrp* parent);
  void Measure() override;
  void WriteDim(WzrdOut& out) override;

  int imgW = 0;
  int imgH = 0;
  std::unique_ptr<std::u16string> image;  // null: no image
};

class WzrdGrp : public WzrdObj {
public:
  WzrdGrp(int isMain, EXml* elem, EXml* styles, WzrdGrp* parent);
  void Measure() override;
  void WriteXml(int depth, WzrdOut& out) override;
  void WriteDim(WzrdOut& out) override;
  void Arrange(int* labelStart, int* inputStart, int* height, int* widest) override;

  // Measure, Arrange from zero, then the XML at depth 0.
  void WritePag(WzrdOut& out);

  int count = 0;   // child objects
  int isMain = 0;  // the form's main group
  std::u16string msrFnt;  // root only: the font last given to the measurer
  std::unordered_map<std::u16string, std::pair<int, int>> msrSeen;  // root only: font "\n" text -> extent
  std::vector<std::unique_ptr<WzrdObj>> children;
};

class WzrdPag : public WzrdGrp {
public:
  WzrdPag(EXml* layout, EXml* styles) : WzrdGrp(1, layout, styles, nullptr) {}
};
