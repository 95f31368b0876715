// GrpElemTxt: the base of styled texts: the run list, its operations and slots 93-96.
#pragma once

#include <string>

#include "zfrn/elements/BaseE.h"
#include "zfrn/elements/text/ElemTxt.h"

class EvntGrp;

// Style change kinds of SetRangeStyle; the undo event kind is the style kind plus 100.
enum TxtStyleKind : int {
  kStyleBold = 0,
  kStyleItalic = 1,
  kStyleUnderline = 2,
  kStyleSize = 3,
  kStyleFace = 4,
  kStyleClr = 5,
  kStyleBclr = 6,
  kStyleNone = 7,
  kStyleOffset = 8,
};

// The runs are the element's children (ElemTxt), in text order; positions count characters
// of the joined text from 0.
class GrpElemTxt : public BaseE {
public:
  GrpElemTxt(EvntLst* lst, Vnt2* wnd, Base* parent);
  ~GrpElemTxt() override;

  // Kinds 100-108: a style change of a character range replayed without recording.
  int ApplyAttEvnt(int redo, Evento* ev) override;                             // 72

  // ORDER Text: slots 93-96, after the element interface.
  virtual int GetCaretIdx();                                                   // 93
  virtual void SetCaretIdx(int index);                                         // 94
  // Records a deletion of count characters of a run at start (pos in the text); the whole
  // text's deletion is recorded as the removal of the element.
  virtual Evento* NvoEvntEdt(int kind, int pos, ElemTxt* run, int start, int count);  // 95
  virtual Evento* NvoEvntTxtCambio(int kind, int from, int to, const int newVals[3],
                                   const int oldVals[3], const zchar* newTxt,
                                   const zchar* oldTxt);                      // 96

  // ---- Runs ----
  int RunCnt() const { return static_cast<int>(GetChildCnt()); }
  ElemTxt* Run(int i) const;
  // Inserts a run with its own style at a position (-1 the end); style parts given as -1
  // or null are left out, and they count only while the uniform font is off.
  void InsStyledTxt(int pos, const zchar* text, const zchar* hk, const zchar* face, int size,
                    int bold, int underline, int italic, const zchar* clr, const zchar* bclr);
  // Inserts a copy of a page "txt" element as a run (-1 appends); nothing is measured.
  ElemTxt* AddRun(int index, Elm* src);
  // Replaces the runs by those of src from the position on, each styled like its source.
  void CopyTail(int pos, GrpElemTxt* src);
  // Changes one style part of the characters [from, to), splitting runs at the edges and
  // recording each run's change when asked.
  int SetRangeStyle(int record, int from, int to, int kind, int number, const zchar* text,
                    const zchar* clr);

  int AlignMode = 0;  // 0 left, 1 right, 2 centred

protected:
  // Hook of the owning text after its runs changed.
  virtual void Normalize() = 0;
  // The event group for this text in its parent, with its index; null when none.
  EvntGrp* OpenEvntGrp(int* index);
};
