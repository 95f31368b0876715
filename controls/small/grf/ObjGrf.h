// ObjGrf: the chart control of the "grf" tag: its value tree, the prepared counts and
// bounds, the palettes and the layout. Painting is in GrfPaint.cpp.
#pragma once

#include "ZDefs.h"
#include "controls/common/CtlSmall.h"

class EXml;

// The chart owns a deep copy of the last value handed to it (made and freed through the
// XML table); the host is not owned. Every new value replaces the whole copy and is
// prepared again: missing category and series names and colours are written into it.
class ObjGrf final : public CtlSmall {
public:
  enum Kind : int { kNothing = 0, kBar = 1, kLine = 2, kPie = 3, kDonut = 4 };

  explicit ObjGrf(ObjBs* host);
  ~ObjGrf();
  ObjGrf(const ObjGrf&) = delete;
  ObjGrf& operator=(const ObjGrf&) = delete;

  // ---- Slots of its own, in slot order ------------------------------------------------
  int GetTxtHeight() override;                                                   // 6
  void SetValXml(EXml* node) override;                                           // 9
  void CopyValFrom(BotonVrt* other) override;                                    // 12 charts only
  int OnDblClick(VnEvntM* m) override;                                           // 17 always consumed
  void CalcLayout(int* left, int* top, int* right, int* bottom, int* columns, int* height,
                  int* descent, DevCon* dc) override;                            // 41
  int PasteTxt(const zchar* text) override;                                      // 42
  int WriteValRec(EXml* rec, const zchar* extra, int b, int kind, EXml* args) override;  // 48
  int ReadValRec(int a, int b, int c, int d, int e, EXml* value, int spare1, int spare2,
                 int kind, EXml* args, int idxA, int idxB) override;             // 49
  void XchgValXml(EXml* node, int read) override;                                // 52
  int WriteHtml(int, int, EXml*) override { return 1; }                          // 53
  void Paint(int focused, int state, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                           // 66

  // ---- The prepared value --------------------------------------------------------------
  // Fills the missing names and colours and computes the counts, bounds and kind; the
  // kind (0 when there is nothing to draw).
  int Prepare();
  EXml* GetData() const { return Data; }
  double GetMaxVal() const { return MaxVal; }
  double GetMinVal() const { return MinVal; }
  double GetTotal() const { return Total; }
  int GetCatCount() const { return CatCount; }
  int GetSerCount() const { return SerCount; }
  int GetKind() const { return Kind; }
  const int* GetMargins() const { return Margins; }

private:
  friend class GrfPainter;

  // Data becomes a copy of node (nothing for null) and is prepared.
  void TakeValue(EXml* node);

  int Margins[4] = {};  // left, top, right, bottom of the face, from DrawCtl
  EXml* Data = nullptr;
  double MaxVal = 0;    // largest value of all series, at least 0
  double MinVal = 0;    // smallest value of all series, at most 0
  double Total = 0;     // pie and donut: the sum of the first series' absolute values
  int CatCount = 0;
  int SerCount = 0;
  int Kind = kNothing;
};

namespace grf {

// A decimal number as the C library reads it from a wide text: leading blanks, "." as the
// point, the first character that does not fit ends it; nothing readable, and anything that
// reads as infinite or not a number, is 0.
double ReadNum(const zchar* text);
// The palette colour of an entry (taken modulo 20) for a "clrSet" value: "1" to "5" pick
// their palette, anything else the last one.
const zchar* PaletteClr(const zchar* clrSet, int entry);

}  // namespace grf
