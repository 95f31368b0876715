// CtlSmall: the slots of the small controls that show a value without a text of their own
// (the chart, the colour picker): the chart's forms of AddFormVal, OnKey and the "elem"
// script property, over the common behaviour of CtlBase, and the framed face they share.
#pragma once

#include "controls/common/CtlBase.h"

class color;
class MnjWin;

// GetMaxChars, GetToolTip, CanFocus, SelectFnt and the designer operations of these
// controls are CtlBase's common forms.
class CtlSmall : public CtlBase {
public:
  CtlSmall(ObjBs* host, const zchar* typeName, const CtlAttDefault* defaults, size_t count);

  // The key is read and left as it came: these controls take no keys.
  int OnKey(VnEvntK* key, int flag, Base** out) override;                       // 14
  // A child named by "id" holding the control's text value, when both are non-empty.
  void AddFormVal(EXml* form, int a, int b) override;                           // 51

  // The face kind of "brdr" (4 for style 0, 11 for style 1, 2 for any other) and its width,
  // a negative width as 0.
  int FaceKind(int* width);

protected:
  ~CtlSmall() = default;

  // The element's box and the strips above and below a face of txtHeight in it: the face
  // sits on the row's baseline when the row is taller (its descent below it).
  struct FaceBox {
    int x = 0, y = 0, w = 0, h = 0;  // the element's paint box
    int above = 0, below = 0;        // the strips the parent's background fills
    int FaceY() const { return y + above; }
    int FaceH() const { return h - above - below; }
  };
  FaceBox PlaceFace(int txtHeight);
  // The layout's measure of the face: the control's font selected and the margins of the
  // face kind at the element's box.
  void MeasureFace(DevCon* dc, int margins[4]);
  // The face drawn in the box with "bclrEx", "clrBrdr" and "bclr"; fills the margins.
  void DrawFace(DevCon* dc, const FaceBox& box, int margins[4], const int clip[4]);
  // The strips above and below the face, in the parent's background.
  void PaintStrips(const FaceBox& box, int focused, DevCon* dc, const int clip[4]);

  // The text ("clr") and background ("bclr") colours of one paint, freed with it. Inside a
  // designer selection both are shaded by 128 and the focus flag becomes 1; otherwise an
  // unfocused control that cannot be changed or used has its background shaded by 15.
  class FaceClrs {
  public:
    FaceClrs(CtlSmall& ctl, int* focused);
    ~FaceClrs();
    FaceClrs(const FaceClrs&) = delete;
    FaceClrs& operator=(const FaceClrs&) = delete;
    // The colours as texts: the objects' own, or the attributes' without a window manager.
    const zchar* TxtTxt();
    const zchar* BkTxt();

    color* txt = nullptr;
    color* bk = nullptr;

  private:
    CtlSmall& ctl_;
    MnjWin* win_;
  };
};
