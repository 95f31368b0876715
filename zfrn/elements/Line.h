// Line: the horizontal and vertical rule elements ("hLine", "vLine").
#pragma once

#include "zfrn/elements/BaseE.h"

// A bar of "g" pixels centred in the line's grid cells; "type" 2 draws an etched
// horizontal line. The caret stands before (0) or after (1) the line.
class Line : public BaseE {
public:
  Line(int vertical, EvntLst* lst, Vnt2* wnd, Base* parent);

  int GetElmType() override { return Vertical ? kKindVLine : kKindHLine; }     // 2
  int GetCols() override { return Vertical ? 1 : -1; }                         // 5
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll,
                   int wrap, DevCon* dc) override;                             // 16
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  void ShowCaret(int scroll) override;                                         // 32
  // Keeps the page element's slots, attributes and children.
  void LoadXml(Elm* src, int valFlag) override;                                // 40
  void Paint(int selected, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
  const zchar* GetEdtPagName() override;                                       // 45
  void WriteTxt(TxtBuf* buf, int selOnly) override;                            // 48
  int DelTxt(int record, int pos, int count) override;                         // 51
  int DelSel(int all) override;                                                // 52
  int IsEmpty() override { return Deleted; }                                   // 54
  int GetLen() override { return 1; }                                          // 55
  int GetCaretPos(int raw) override;                                           // 57
  // 0 before the line, 1 (or -1) after it, -8 back to the anchor.
  int SetCaretPos(int pos) override;                                           // 58
  int MoveCaret(int key, int kind, int shift, int ctrl, int alt) override;     // 60
  int SetCaretAt(int key, int kind, int x, int y) override;                    // 61
  int GetCaretExitPt(int key, int kind, int* x, int* y) override;              // 62
  int GetScrProp(const zchar* name, const zchar* part, zchar* buf, int size, EXml* out,
                 int* outFlag) override;                                       // 68
  void SetScrProp(const zchar* name, const zchar* part, const zchar* value,
                  EXml* elm) override;                                         // 69
  int ApplyEvnt(int undo, Evento* ev) override;                                // 71
  int WriteHtml(HtmlArgs* args) override;                                      // 91

  int Vertical = 0;
  int Deleted = 0;   // removed in the editor; the group takes it out later
  int Cols = -1;     // "dim" as last read: -1 no column count
  int Rows = 1;      // at least 1 and at least the thickness
  int Thick = 1;     // "g"
  int Etched = 0;    // "type" 2
  int ClrPn[3] = {-1, -1, -1};  // colour caches of "clr", "bclr", "clrBrdr"
  int ClrBk[3] = {-1, -1, -1};
  int ClrBr[3] = {-1, -1, -1};

private:
  // "dim" present with both numbers 0: no height, nothing painted.
  bool NoSpace();
  void ReadAtts();
};

// A line made for its parent (not inserted): kind 29 when vertical, 30 when horizontal.
Line* NvoLine(int vertical, EvntLst* lst, Vnt2* wnd, Base* parent);
