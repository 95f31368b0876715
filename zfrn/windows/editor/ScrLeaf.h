// ScrLeaf: a scrolling element without children of its own (the source editor element and
// the debugger's watch panel): the positioned slots a leaf answers, and the focus parts
// passed up to the parent.
#pragma once

#include "zfrn/elements/BaseScr.h"

// A leaf holds no bars or pages: asked about the focus part of a child, it asks its parent
// on its own behalf; without a parent it does nothing and answers 0. The other positioned
// slots answer 0 or do nothing; the font is the own "fnt" over the parent's default font.
class ScrLeaf : public BaseScr {
public:
  using BaseScr::BaseScr;
  ~ScrLeaf() override = default;

  int GetCols() override { return 0; }                                         // 5
  // ORDER Element: the positioned slots a leaf answers (93-120).
  void SetId(const zchar*) override {}                                         // 93
  int GetBrdr() override;                                                      // 94
  int GetRows() override { return 0; }                                         // 95
  void SetRows(int) override {}                                                // 96
  void SetCols(int) override {}                                                // 97
  int GetTxtHeight(DevCon*) override { return 0; }                             // 98
  int MeasureTxt(DevCon*) override { return 0; }                               // 99
  int IsFocusChild(Base* child, int a, int b) override;                        // 102
  void SetFocusChild(Base* child, int on, Base* via) override;                 // 103
  void KillFocusChild(Base* child, int all, Base* via) override;               // 104
  void NotifyAll(Base* sender, int a, int b) override;                         // 105
  void ClrBarHilite() override;                                                // 106
  int OpenPag(const zchar*, const zchar*, Elm*, int) override { return 0; }    // 107
  int ExecOnExit() override { return 0; }                                      // 108
  void SyncBookPart(int) override {}                                           // 109
  void GetDefFnt(const zchar** face, int* size, int* bold, int* italic,
                 int* underline) override;                                     // 110
  int IsPwdInput() override { return 0; }                                      // 111
  void SetFntItem(int, int, const zchar*) override {}                          // 112
  int MeasureCols(int, int, int*, int*, int) override { return 0; }            // 115
  int MeasureRows(int first, int count, int* above, int* baseline, int* below, int* spacing,
                  int avail) override;                                         // 116
  void AddCellExtent(int, int, int, int, int, int) override {}                 // 117
  int PaintBkgnd(int, int, int, int, int, DevCon*, int, int, int, int) override { return 0; }  // 118
  int NvoEvntCVal(int, int, int, Base*) override { return 0; }                 // 119
  int NvoEvntCStr(int, const zchar*, const zchar*, Base*) override { return 0; }  // 120

  // ---- Helpers ----
  // The visible text area in window coordinates: the box less frame, margins and the bars
  // that are shown.
  void GetTextArea(int* x, int* y, int* w, int* h);
  // The boxed face every scrolling leaf draws: a control face of kind 1 over the box with
  // "clr", "bclr" and "clrBrdr" of the element or its parents (clr and bclr swapped when
  // inverse), the border width from the first number of "brdr". draw 0 only measures the
  // margins.
  void FaceOfBox(int inverse, int draw, DevCon* dc, int clipLeft, int clipTop, int clipRight,
                 int clipBottom);
};
