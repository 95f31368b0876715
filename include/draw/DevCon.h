// DevCon: the drawing context through which every element, window and control draws.
#pragma once

#include "ZDefs.h"
#include "ZHandles.h"

class bmp;
class color;

// A font of the device as the font search hands it to DevCon::OnFntFound.
struct ZFntDesc {
  zchar face[32];  // face name, NUL-terminated
  int height;      // cell height in device units
  int width;       // average character width, 0 for the face's own
  int weight;      // 0 default, 400 normal, 700 bold
  int italic;
  int underline;
};

// Conventions of every slot:
// - Coordinates are logical units: device pixels on screen; on a printer page whose
//   margins are set (SetMargins), millimetre-based units converted by the page transform.
// - "clip" is four ints clipLeft, clipTop, clipRight, clipBottom; unless a slot says
//   otherwise the right and bottom edges are inclusive.
// - Colour texts are those of color::SetTxt; a null colour text or colour object, a null
//   text or an empty clip draws nothing.
// - Fonts, pens and brushes come from the context's caches and live until the context is
//   deleted; callers never delete them.
// ORDER DevCon: the slots below are a cross-library vtable; never reorder them.
class ZIFACE DevCon {
public:
  virtual ~DevCon() {}                                                          // 0
  virtual HDC GetHdc() = 0;                                                     // 1
  // kind 0 size in pixels, 1 pixels per inch, 2 size in mm, 3 physical page in device
  // units; returns the y value. Other kinds: 0, 0 and 0.
  virtual int GetDevDim(int* x, int* y, int kind) = 0;                          // 2
  virtual int MoveTo(int x, int y) = 0;                                         // 3 always 1
  virtual int LineTo(int x, int y) = 0;                                         // 4 end point not drawn
  virtual void DrawLineClr(int x1, int y1, int x2, int y2, color* colour, int clipLeft,
                           int clipTop, int clipRight, int clipBottom) = 0;     // 5
  virtual void DrawLineClrStr(int x1, int y1, int x2, int y2, const zchar* colour,
                              int clipLeft, int clipTop, int clipRight,
                              int clipBottom) = 0;                              // 6
  virtual void DrawLine(int x1, int y1, int x2, int y2, int clipLeft, int clipTop,
                        int clipRight, int clipBottom) = 0;                     // 7 selected pen
  // Single pixels in device units, clip right and bottom exclusive.
  virtual int DrawLinePix(int x1, int y1, int x2, int y2, color* colour, int clipLeft,
                          int clipTop, int clipRight, int clipBottom) = 0;      // 8
  virtual int DrawLinePixStr(int x1, int y1, int x2, int y2, const zchar* colour,
                             int clipLeft, int clipTop, int clipRight,
                             int clipBottom) = 0;                               // 9
  virtual void DrawLineH(int x, int y, int length, int clipLeft, int clipTop,
                         int clipRight, int clipBottom) = 0;                    // 10 selected pen
  virtual void DrawLineV(int x, int y, int length, int clipLeft, int clipTop,
                         int clipRight, int clipBottom) = 0;                    // 11 selected pen
  virtual void DrawDotsH(int x, int y, int length, const zchar* colour, int clipLeft,
                         int clipTop, int clipRight, int clipBottom) = 0;       // 12 every other pixel
  virtual void DrawDotsH2(int x, int y, int length, const zchar* colour1,
                          const zchar* colour2, int clipLeft, int clipTop, int clipRight,
                          int clipBottom) = 0;                                  // 13 alternating
  virtual void DrawDotsV(int x, int y, int length, const zchar* colour, int clipLeft,
                         int clipTop, int clipRight, int clipBottom) = 0;       // 14
  virtual void DrawRect(int x, int y, int width, int height, int clipLeft, int clipTop,
                        int clipRight, int clipBottom) = 0;                     // 15 selected pen
  virtual void FillRect(int x, int y, int width, int height, int clipLeft, int clipTop,
                        int clipRight, int clipBottom) = 0;                     // 16 selected brush
  virtual void DrawRoundRect(int x, int y, int width, int height, int clipLeft, int clipTop,
                             int clipRight, int clipBottom, int corner) = 0;    // 17
  // A control face of one of 25 kinds; the four insets are written before anything is
  // drawn, also with draw 0 (then nothing is painted).
  virtual void DrawCtl(int kind, int x, int y, int width, int height, int border,
                       const zchar* outsideColour, const zchar* borderColour,
                       const zchar* faceColour, const zchar* textColour, int radius,
                       const zchar* title, const zchar* face, int fontSize, int bold,
                       int* insetLeft, int* insetTop, int* insetRight, int* insetBottom,
                       int draw, int clipLeft, int clipTop, int clipRight,
                       int clipBottom) = 0;                                     // 18
  virtual void DrawRoundBox(int x, int y, int width, int height, int depth, int radius,
                            int border, const zchar* outsideColour,
                            const zchar* borderColour, const zchar* fillColour,
                            int clipLeft, int clipTop, int clipRight,
                            int clipBottom) = 0;                                // 19
  virtual void Draw3dFrame(int x, int y, int width, int height, int inset, HPEN topLeft,
                           HPEN bottomRight, int clipLeft, int clipTop, int clipRight,
                           int clipBottom) = 0;                                 // 20
  virtual void Draw3dFrameStr(int x, int y, int width, int height, int inset,
                              const zchar* topLeft, const zchar* bottomRight, int clipLeft,
                              int clipTop, int clipRight, int clipBottom) = 0;  // 21
  virtual void DrawFocusRect(int x, int y, int width, int height, const zchar* colour,
                             int clipLeft, int clipTop, int clipRight,
                             int clipBottom) = 0;                               // 22
  virtual void DrawBmpRsc(int resourceId, int x, int y, int width, int height, int clipLeft,
                          int clipTop, int clipRight, int clipBottom) = 0;      // 23
  virtual void DrawBmp(bmp* bitmap, int x, int y, int width, int height, int srcX, int srcY,
                       int srcWidth, int srcHeight, int clipLeft, int clipTop, int clipRight,
                       int clipBottom) = 0;                                     // 24
  // Draws through Zimg2's PrtImg; nothing when the library is missing. Always 1.
  virtual int DrawImg(HIMG image, int x, int y, int width, int height, int srcX, int srcY,
                      int srcWidth, int srcHeight, int clipLeft, int clipTop, int clipRight,
                      int clipBottom, const zchar* text) = 0;                   // 25
  // One line of text in a box with selection and hot character; text must not be null.
  // align 0 and 999 left, 2 centre, other values right (3 fits the font on printers).
  virtual void DrawTxtBox(const zchar* text, int selStart, int selEnd, zchar hotChar, int x,
                          int y, int width, int height, int padLeft, int padRight,
                          int ignored, int padBottom, color* textColour, color* backColour,
                          const zchar* face, int size, int bold, int italic, int underline,
                          int align, int clipLeft, int clipTop, int clipRight,
                          int clipBottom) = 0;                                  // 26
  // length < 0: the whole text. transparent != 0: no background for this call.
  virtual void DrawTxt(const zchar* text, int x, int y, int clipLeft, int clipTop,
                       int clipRight, int clipBottom, int length, int transparent) = 0;  // 27
  virtual int GetTxtDim(int* width, int* height, const zchar* text, int length) = 0;     // 28
  virtual int GetTxtDimDev(int* width, int* height, const zchar* text, int length) = 0;  // 29
  // lineHeight = height + external leading.
  virtual int GetFntMetrics(int* avgCharWidth, int* lineHeight, int* descent,
                            int* internalLeading, int* externalLeading) = 0;    // 30
  virtual int GetFntDim(int* avgCharWidth, int* lineHeight) = 0;                // 31
  // The colour setters return the previous colour as red + green * 256 + blue * 65536;
  // a null text or object does nothing and returns 0.
  virtual int SetTxtClrRgb(int red, int green, int blue) = 0;                   // 32
  virtual int SetTxtClrStr(const zchar* colour) = 0;                            // 33
  virtual int SetTxtClr(color* colour) = 0;                                     // 34
  virtual int SetBkClrRgb(int red, int green, int blue) = 0;                    // 35
  virtual int SetBkClrStr(const zchar* colour) = 0;                             // 36
  virtual int SetBkClr(color* colour) = 0;                                      // 37
  // Null selects nothing and gives 0; else 1.
  virtual int SelFnt(HFONT font) = 0;                                           // 38
  virtual int SelPen(HPEN pen) = 0;                                             // 39
  virtual int SelBrush(HBRUSH brush) = 0;                                       // 40
  virtual void DrawPixelRgb(int x, int y, int red, int green, int blue, int clipLeft,
                            int clipTop, int clipRight, int clipBottom) = 0;    // 41
  virtual void DrawPixel(int x, int y, color* colour, int clipLeft, int clipTop,
                         int clipRight, int clipBottom) = 0;                    // 42
  // Clip right and bottom exclusive here.
  virtual void DrawPixelStr(int x, int y, const zchar* colour, int clipLeft, int clipTop,
                            int clipRight, int clipBottom) = 0;                 // 43
  // Angles in degrees, anticlockwise from three o'clock.
  virtual void DrawArc(int x, int y, int radius, float startAngle, float sweepAngle) = 0;  // 44
  // A sector running clockwise by the sweep, filled and outlined (pen width 0: outline
  // 1 pixel in the fill colour; null pen colour: black).
  virtual void DrawPie(int x, int y, int radius, float startAngle, float sweepAngle,
                       const zchar* fill, int clipLeft, int clipTop, int clipRight,
                       int clipBottom, int penWidth, const zchar* penColour) = 0;  // 45
  virtual HFONT GetFnt(const zchar* face, int height, int width, int weight, int italic,
                       int underline) = 0;                                      // 46
  virtual HPEN GetPenRgb(int width, int red, int green, int blue) = 0;          // 47
  virtual HPEN GetPen(int width, color* colour) = 0;                            // 48
  virtual HPEN GetPenStr(int width, const zchar* colour) = 0;                   // 49
  virtual HBRUSH GetBrushRgb(int red, int green, int blue) = 0;                 // 50
  virtual HBRUSH GetBrush(color* colour) = 0;                                   // 51
  virtual HBRUSH GetBrushStr(const zchar* colour) = 0;                          // 52
  virtual int GetPagFrom() = 0;                                                 // 53
  virtual int GetPagTo() = 0;                                                   // 54
  virtual int IsPrn() = 0;                                                      // 55
  // Margins in mm from the paper edges; scales in logical units per 10 mm.
  virtual void SetMargins(int left, int right, int top, int bottom, double scaleX,
                          double scaleY) = 0;                                   // 56
  virtual int GetPagDim(int* width, int* height) = 0;                           // 57 returns height
  virtual int StartDoc(const zchar* name) = 0;                                  // 58
  virtual int EndDoc() = 0;                                                     // 59
  virtual int StartPag() = 0;                                                   // 60
  virtual int EndPag() = 0;                                                     // 61 draws the header
  virtual int LoadFntLst(int fixedDeviceOnly) = 0;                              // 62 count
  virtual const zchar* GetFntName(int index) = 0;                               // 63 null past the end
  virtual int LoadFntSizes(const zchar* face) = 0;                              // 64 count
  virtual int GetFntSize(int index) = 0;                                        // 65 0 past the end
  virtual int FindFnt(const zchar* face, int height) = 0;                       // 66 0 when found
  virtual int OnFntFound(const ZFntDesc* font, void* state) = 0;                // 67
  // align 0 left, 1 centre, 2 right; siteMark 0 none, 2 product address, else maker's.
  virtual void SetPagHdr(const zchar* text, int align, int siteMark) = 0;       // 68
};
inline constexpr int kDevConSlots = 69;
