// ObjClr: the colour picker of the "clr" tag: a square of hues and saturations, a bar of
// luminances, the picked colour as the record text "r,g,b".
#pragma once

#include "ZDefs.h"
#include "controls/common/CtlSmall.h"

// The picker keeps only its colour; the host is not owned. A pick repaints and leaves the
// element's "OnMouseL" to the host, which runs it after every left press.
class ObjClr final : public CtlSmall {
public:
  // The parts of the picker in its inner box: the square's 181 columns and rows, the gap,
  // the luminance bar and the pointer beside it.
  static constexpr int kSide = 181;
  static constexpr int kBarX = 195, kBarW = 15, kRightX = 210;

  explicit ObjClr(ObjBs* host);

  // ---- Slots of its own, in slot order ------------------------------------------------
  int GetTxtHeight() override;                                                   // 6
  int OnMouseDown(VnEvntM* m) override;                                          // 15 picks
  int SetFocusState(int state, int a, int b) override;                           // 23 no script
  void CalcLayout(int* left, int* top, int* right, int* bottom, int* columns, int* height,
                  int* descent, DevCon* dc) override;                            // 41
  int PasteTxt(const zchar* text) override;                                      // 42
  int WriteValRec(EXml* rec, const zchar* extra, int b, int kind, EXml* args) override;  // 48
  int ReadValRec(int a, int b, int c, int d, int e, EXml* value, int spare1, int spare2,
                 int kind, EXml* args, int idxA, int idxB) override;             // 49
  int WriteHtml(int, int, EXml*) override { return 1; }                          // 53
  void Paint(int focused, int state, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                           // 66

  void GetRgb(int* r, int* g, int* b) const {
    *r = Red;
    *g = Green;
    *b = Blue;
  }

private:
  // The origin of the inner box: the face placed in the element, less the margins.
  void Origin(int* ox, int* oy);
  void PaintCross(DevCon* dc, int ox, int oy, int h, int s, const int clip[4]);

  int Margins[4] = {};  // left, top, right, bottom of the face, from DrawCtl
  int Red = 64, Green = 191, Blue = 191;
  zchar ValTxt[12] = {};  // the record text WriteValRec gives
};

namespace clr {

// Up to four integers of a record text, the first from its start and each further one from
// after the next ","; missing ones are 0. The picker takes the first three.
void ReadInts(const zchar* text, int out[4]);

}  // namespace clr
