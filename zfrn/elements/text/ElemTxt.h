// ElemTxt: one run of equally styled characters of a styled text, and the line pieces that
// the text's placement cuts its characters into.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zfrn/elements/ObjBase.h"

class Base;
class DevCon;
class EXml;
class GrpElemTxt;
class Texto;

// One laid-out line of a text: characters [Start, End) in column Col of row Row.
struct ElemTxtImp {
  virtual ~ElemTxtImp() = default;
  int Start = 0;
  int End = 0;
  int Col = 0;
  int Row = 0;
  int X = 0;  // relative to the parent's content origin, as element boxes are
  int Y = 0;
  int64_t Zero = 0;
  int W = 0;
  int H = 0;
};

// The pieces of a text, rebuilt by every placement.
class GrpElemTxtImp {
public:
  virtual ~GrpElemTxtImp() = default;
  ElemTxtImp* Add();
  void Clear() { pieces_.clear(); }
  int Count() const { return static_cast<int>(pieces_.size()); }
  ElemTxtImp* Get(int i) const {
    return i >= 0 && i < Count() ? pieces_[static_cast<size_t>(i)].get() : nullptr;
  }

private:
  std::vector<std::unique_ptr<ElemTxtImp>> pieces_;
};

// The run's text is the value of its first child; its page attributes are its own. Runs
// resolve their attributes and fonts through the group that holds their text: with the
// group's "unfont" 1 (the default) the group's font and colours hold for every run.
class ElemTxt : public ObjBase {
public:
  explicit ElemTxt(Texto* owner);
  ~ElemTxt() override;

  // ORDER Element: slots 2-4 of the element interface.
  int GetElmType() override { return kKindText; }                              // 2
  // Never null: own value (uniform font off), style sheet, defaults.
  const zchar* GetAtt(const zchar* name) override;                             // 3
  // Never null; j is the alignment letter (1 for "j", 0 for "c").
  const zchar* GetFnt(int* size, int* bold, int* underline, int* italic, int* j) override;  // 4

  // The text; null when the run has no text child.
  const zchar* GetTxt() const;
  // Its length, kept while the text stays the same.
  int Len() const;
  // Forgets the kept length after the text was replaced from outside SetTxt.
  void TxtChanged() { lenOf_ = nullptr; }
  // The first len characters (-1 or more than there are: all of them); null clears.
  void SetTxt(const zchar* text, int len);
  // Removes count characters at index, both clamped to the text.
  void DelChars(int index, int count);
  // The same, recording the deletion through the owning text first when asked; offset is
  // the run's start in the text.
  void DelPart(int record, int start, int count, int offset);
  // Appends a copy of characters [start, start + count) as a run snapshot; 1 when copied.
  int CopyPartXml(Elm* target, int start, int count);
  // Caches the extent of the whole run in its font.
  void Measure(DevCon* dc);
  // The extent of characters [from, to) (to < 0: to the end); (0, -1) is the cached one.
  void MeasurePart(int* len, int* w, int* h, DevCon* dc, int from, int to);
  // The effective text colour text; may be null.
  const zchar* GetClr();
  // The run's style as the font dialog shows it; the texts are replaced, bclr only when
  // the group has one.
  void GetStyle(std::u16string* face, int* size, int* bold, int* underline, int* italic,
                std::u16string* clr, std::u16string* bclr);
  // 1 when the two runs may be one: the same face, size, flags and text colour.
  int IsSameStyle(ElemTxt* other);
  // Draws characters [from, to) of the run in a box of one line.
  void PaintPart(int paintText, int swapped, int runStart, int anchor, int caret, int from,
                 int to, int x, int y, int w, int h, int padL, int padR, int topInset,
                 int rowDepth, int rowBottom, int align, DevCon* dc, int clipLeft, int clipTop,
                 int clipRight, int clipBottom);
  // A "font" child of out with characters [from, to) and the box; 1.
  int WriteHtmlPart(EXml* out, int from, int to, int x, int y, int w, int h);

  // Appends to t a run styled like the page element src (its "fnt", "clr", "bclr", "hk";
  // the letters c and j set the alignment mode), holding text or src's own text.
  static void LoadStyle(GrpElemTxt* t, const zchar* text, Elm* src);

  // The group that holds the owning text; null while the text has no parent.
  Base* Group() const;
  // The uniform-font value of that group (1 without one).
  int Unfont() const;
  // The text as painted and measured: stars under a password input.
  std::u16string Shown(int from, int to) const;

  Texto* Owner = nullptr;  // not owned: the text whose child the run is
  int VOff = 0;            // pixels the run's text is moved down (negative: raised)
  int W = 0;               // extent of the whole run, with the offset in the height
  int H = 0;
  int Depth = 0;           // from the bottom of the line box to the baseline

private:
  // Selects the run's font into the context; the face.
  const zchar* SelectFont(DevCon* dc);

  mutable const zchar* lenOf_ = nullptr;  // the text whose length len_ is
  mutable int len_ = 0;
};

// The uniform-font value that governs the texts of a group: read on the group reached by
// climbing while the parent is a plain group that is not an edit root; 1 when absent, 0
// when empty, else its number.
int GetGrpUnfont(Base* grp);
// The value of an element's first child (a run's text, a copied run's text); null when none.
const zchar* FirstChildTxt(const Elm* e);
