// DeCon2: the drawing context over cairo (image surfaces on screen, PDF on printers).
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "draw/DevCon.h"
#include "zapi/draw/Raster.h"

class PrnJob;
class TextKit;

struct ZNatPen {
  int width = 1;  // device pixels; 0 and 1 both draw one-pixel lines
  int native = 0;
};

struct ZNatBrush {
  int native = 0xFFFFFF;
};

// The device as a printer describes it: the printable area and where it lies on paper.
struct PrnMetrics {
  int horzRes = 0;     // printable width in device pixels
  int vertRes = 0;     // printable height in device pixels
  int horzSize = 0;    // printable width in mm
  int vertSize = 0;    // printable height in mm
  int dpiX = 600;      // device pixels per inch
  int dpiY = 600;
  int physWidth = 0;   // whole paper in device pixels
  int physHeight = 0;
  int offsetX = 0;     // printable area's left and top on the paper, device pixels
  int offsetY = 0;
  int paperWidth = 0;  // requested paper in tenths of a mm, page orientation
  int paperLength = 0;
};

// The caches of fonts, pens and brushes; everything made through them lives until the
// context dies. Plain arrays searched linearly: a context lasts one paint or one job.
struct DevConCache {
  struct Font {
    std::u16string face;  // as requested; null is kept as the empty text
    int height, width, weight, italic, underline;
    ZNatFont* font;
  };
  struct Pen {
    int width, red, green, blue;
    std::unique_ptr<ZNatPen> pen;
  };
  struct Brush {
    int red, green, blue;
    std::unique_ptr<ZNatBrush> brush;
  };
  std::vector<Font> fonts;
  std::vector<Pen> pens;
  std::vector<Brush> brushes;
};

// ORDER DevCon
class DeCon2 final : public DevCon {
public:
  enum Own { kBorrowed = 0, kOwned = 1, kForOwner = 2 };
  // Hands a context of ownership kForOwner back to its window when the context dies.
  using ReleaseFn = void (*)(HWND owner, cairo_t* cr);

  // A screen context drawing into an image surface (a window's off-screen buffer); the
  // context keeps a reference to the surface.
  explicit DeCon2(cairo_surface_t* surface, HWND owner = nullptr);
  // A context over a cairo context that stays the caller's (a paint device), or that is
  // handed back through release when release is given.
  DeCon2(cairo_t* cr, HWND owner, ReleaseFn release = nullptr);
  // A printer context on a PDF surface (device pixels at the metrics' resolution, origin
  // at the printable area) or, for tests, on an image surface of the printable size.
  // A null surface gives a context without a device.
  DeCon2(cairo_surface_t* surface, const PrnMetrics& metrics, int lastPage, HWND owner);
  // The display context: measures and draws like a screen of the given size.
  static DeCon2* NvoDisplay(int screenWidth, int screenHeight, HWND owner);
  ~DeCon2() override;

  HDC GetHdc() override;
  int GetDevDim(int* x, int* y, int kind) override;
  int MoveTo(int x, int y) override;
  int LineTo(int x, int y) override;
  void DrawLineClr(int x1, int y1, int x2, int y2, color* colour, int cl, int ct, int cr,
                   int cb) override;
  void DrawLineClrStr(int x1, int y1, int x2, int y2, const zchar* colour, int cl, int ct,
                      int cr, int cb) override;
  void DrawLine(int x1, int y1, int x2, int y2, int cl, int ct, int cr, int cb) override;
  int DrawLinePix(int x1, int y1, int x2, int y2, color* colour, int cl, int ct, int cr,
                  int cb) override;
  int DrawLinePixStr(int x1, int y1, int x2, int y2, const zchar* colour, int cl, int ct,
                     int cr, int cb) override;
  void DrawLineH(int x, int y, int length, int cl, int ct, int cr, int cb) override;
  void DrawLineV(int x, int y, int length, int cl, int ct, int cr, int cb) override;
  void DrawDotsH(int x, int y, int length, const zchar* colour, int cl, int ct, int cr,
                 int cb) override;
  void DrawDotsH2(int x, int y, int length, const zchar* colour1, const zchar* colour2,
                  int cl, int ct, int cr, int cb) override;
  void DrawDotsV(int x, int y, int length, const zchar* colour, int cl, int ct, int cr,
                 int cb) override;
  void DrawRect(int x, int y, int width, int height, int cl, int ct, int cr, int cb) override;
  void FillRect(int x, int y, int width, int height, int cl, int ct, int cr, int cb) override;
  void DrawRoundRect(int x, int y, int width, int height, int cl, int ct, int cr, int cb,
                     int corner) override;
  void DrawCtl(int kind, int x, int y, int width, int height, int border,
               const zchar* outsideColour, const zchar* borderColour, const zchar* faceColour,
               const zchar* textColour, int radius, const zchar* title, const zchar* face,
               int fontSize, int bold, int* insetLeft, int* insetTop, int* insetRight,
               int* insetBottom, int draw, int cl, int ct, int cr, int cb) override;
  void DrawRoundBox(int x, int y, int width, int height, int depth, int radius, int border,
                    const zchar* outsideColour, const zchar* borderColour,
                    const zchar* fillColour, int cl, int ct, int cr, int cb) override;
  void Draw3dFrame(int x, int y, int width, int height, int inset, HPEN topLeft,
                   HPEN bottomRight, int cl, int ct, int cr, int cb) override;
  void Draw3dFrameStr(int x, int y, int width, int height, int inset, const zchar* topLeft,
                      const zchar* bottomRight, int cl, int ct, int cr, int cb) override;
  void DrawFocusRect(int x, int y, int width, int height, const zchar* colour, int cl, int ct,
                     int cr, int cb) override;
  void DrawBmpRsc(int resourceId, int x, int y, int width, int height, int cl, int ct, int cr,
                  int cb) override;
  void DrawBmp(bmp* bitmap, int x, int y, int width, int height, int srcX, int srcY,
               int srcWidth, int srcHeight, int cl, int ct, int cr, int cb) override;
  int DrawImg(HIMG image, int x, int y, int width, int height, int srcX, int srcY,
              int srcWidth, int srcHeight, int cl, int ct, int cr, int cb,
              const zchar* text) override;
  void DrawTxtBox(const zchar* text, int selStart, int selEnd, zchar hotChar, int x, int y,
                  int width, int height, int padLeft, int padRight, int ignored,
                  int padBottom, color* textColour, color* backColour, const zchar* face,
                  int size, int bold, int italic, int underline, int align, int cl, int ct,
                  int cr, int cb) override;
  void DrawTxt(const zchar* text, int x, int y, int cl, int ct, int cr, int cb, int length,
               int transparent) override;
  int GetTxtDim(int* width, int* height, const zchar* text, int length) override;
  int GetTxtDimDev(int* width, int* height, const zchar* text, int length) override;
  int GetFntMetrics(int* avgCharWidth, int* lineHeight, int* descent, int* internalLeading,
                    int* externalLeading) override;
  int GetFntDim(int* avgCharWidth, int* lineHeight) override;
  int SetTxtClrRgb(int red, int green, int blue) override;
  int SetTxtClrStr(const zchar* colour) override;
  int SetTxtClr(color* colour) override;
  int SetBkClrRgb(int red, int green, int blue) override;
  int SetBkClrStr(const zchar* colour) override;
  int SetBkClr(color* colour) override;
  int SelFnt(HFONT font) override;
  int SelPen(HPEN pen) override;
  int SelBrush(HBRUSH brush) override;
  void DrawPixelRgb(int x, int y, int red, int green, int blue, int cl, int ct, int cr,
                    int cb) override;
  void DrawPixel(int x, int y, color* colour, int cl, int ct, int cr, int cb) override;
  void DrawPixelStr(int x, int y, const zchar* colour, int cl, int ct, int cr,
                    int cb) override;
  void DrawArc(int x, int y, int radius, float startAngle, float sweepAngle) override;
  void DrawPie(int x, int y, int radius, float startAngle, float sweepAngle,
               const zchar* fill, int cl, int ct, int cr, int cb, int penWidth,
               const zchar* penColour) override;
  HFONT GetFnt(const zchar* face, int height, int width, int weight, int italic,
               int underline) override;
  HPEN GetPenRgb(int width, int red, int green, int blue) override;
  HPEN GetPen(int width, color* colour) override;
  HPEN GetPenStr(int width, const zchar* colour) override;
  HBRUSH GetBrushRgb(int red, int green, int blue) override;
  HBRUSH GetBrush(color* colour) override;
  HBRUSH GetBrushStr(const zchar* colour) override;
  int GetPagFrom() override;
  int GetPagTo() override;
  int IsPrn() override;
  void SetMargins(int left, int right, int top, int bottom, double scaleX,
                  double scaleY) override;
  int GetPagDim(int* width, int* height) override;
  int StartDoc(const zchar* name) override;
  int EndDoc() override;
  int StartPag() override;
  int EndPag() override;
  int LoadFntLst(int fixedDeviceOnly) override;
  const zchar* GetFntName(int index) override;
  int LoadFntSizes(const zchar* face) override;
  int GetFntSize(int index) override;
  int FindFnt(const zchar* face, int height) override;
  int OnFntFound(const ZFntDesc* font, void* state) override;
  void SetPagHdr(const zchar* text, int align, int siteMark) override;

  // ---- For the window manager, the printing code and tests ----------------------------
  cairo_t* Cairo() const { return cr_; }
  int RightX() const { return rightX_; }
  void SetPageRange(int from, int to) { pagFrom_ = from; pagTo_ = to; }
  void SetOwner(HWND owner) { owner_ = owner; }
  // The job that takes the finished document (printer contexts of the printing layer).
  void SetJob(std::unique_ptr<PrnJob> job);
  HWND Owner() const { return owner_; }
  // The margins inside the printable area that the page transform uses.
  void GetInnerMargins(int* left, int* right, int* top, int* bottom) const;
  const std::u16string* PagHdr() const { return hdr_.get(); }
  int PagHdrAlign() const { return hdrAlign_; }
  int PagHdrSite() const { return hdrSite_; }

  // ---- Page transform (logical to device units); public for the painters --------------
  bool TransformOn() const;
  int TX(int x) const;   // positions
  int TY(int y) const;
  int LX(int len) const; // lengths
  double LenX(double len) const;  // an x length before truncation
  int LY(int len) const;
  int PageRight() const;   // RL
  int PageBottom() const;  // BL
  int BackX(int w) const;  // device width to logical units
  int BackY(int h) const;
  // The general rule of the drawing slots: anchor and clip to device units (right and
  // bottom limited to the page); false when anchor or clip corner lies beyond the page.
  bool ToDevice(int* x, int* y, int* cl, int* ct, int* cr, int* cb) const;

  // ---- Device-unit primitives shared by the painters ----------------------------------
  Raster& Pixels() { return raster_; }
  ZNatPen* Pen() const { return pen_; }
  ZNatBrush* Brush() const { return brush_; }
  ZNatFont* Font() const { return font_; }
  int TxtClr() const { return txtClr_; }
  int BkClr() const { return bkClr_; }
  // A line from (x0, y0) to (x1, y1), the end point excluded for thin pens.
  void PenLine(const ZNatPen& pen, int x0, int y0, int x1, int y1);
  // Text at (x, y) clipped to [cl, cr) x [ct, cb), in the selected font and colours.
  void TextOut(const zchar* text, int length, int x, int y, int cl, int ct, int cr, int cb,
               bool opaque);
  int TextWidth(const zchar* text, int length);  // device units, selected font
  int TextHeight() const;
  TextKit& Text();
  // The pen, brush and font that were selected before the first selection of each kind
  // go back in and are forgotten (the painters end with this).
  void RestoreSavedPen();
  void RestoreSavedBrush();
  void RestoreSavedFont();
  void RaiseRightX(int x) {
    if (x > rightX_) rightX_ = x;
  }

private:
  void Init(cairo_t* cr);
  void ReadPageMetrics(const PrnMetrics& m);
  void DotsH(int x, int y, int length, int native1, int native2, bool every, int cl, int ct,
             int cr, int cb);
  void DotsV(int x, int y, int length, int native, int cl, int ct, int cr, int cb);
  static int SwapClr(int* slot, int red, int green, int blue);
  static int SwapClr(int* slot, color* colour);
  static int SwapClr(int* slot, const zchar* colour);
  bool CutRect(int x, int y, int width, int height, int cl, int ct, int cr, int cb,
               long long* l, long long* t, long long* r, long long* b) const;
  void MarginsOneAxis(int paper, int size, int lo, int hi, int* inLo, int* inHi) const;
  // Stamps the page header on the page about to end (PagHdr.cpp).
  void DrawPagHdr();

  DevConCache cache_;           // owned
  int own_ = kBorrowed;
  int isPrn_ = 0;               // printer-page flag
  int horzRes_ = 0;             // page metrics, 0 on display contexts
  int vertRes_ = 0;
  int horzSize_ = 0;
  int vertSize_ = 0;
  int paperW_ = 0;              // requested paper, tenths of a mm
  int paperL_ = 0;
  int mL_ = 0;                  // margins inside the printable area, mm
  int mR_ = 0;
  int mT_ = 0;
  int mB_ = 0;
  int pagFrom_ = 0;
  int pagTo_ = 999;
  std::vector<int> fntSizes_;
  int rightX_ = 0;              // largest device x reached by text and images
  int hdrAlign_ = 0;
  int hdrSite_ = 0;
  double scaleX_ = 0;           // logical units per 10 mm
  double scaleY_ = 0;
  std::vector<std::u16string> fntNames_;  // sorted by code units
  std::unique_ptr<std::u16string> hdr_;   // page header text
  cairo_t* cr_ = nullptr;                 // the native device context
  ZNatPen* savedPen_ = nullptr;
  ZNatBrush* savedBrush_ = nullptr;
  ZNatFont* savedFont_ = nullptr;
  HWND owner_ = nullptr;                  // not owned

  // The drawing state.
  ReleaseFn release_ = nullptr;
  cairo_surface_t* surface_ = nullptr;    // referenced while the context lives
  Raster raster_;
  std::unique_ptr<TextKit> text_;
  ZNatPen stockPen_;                      // black, one pixel
  ZNatBrush stockBrush_;                  // white
  ZNatFont* stockFont_ = nullptr;         // the default face, 16 pixels
  ZNatPen* pen_ = &stockPen_;
  ZNatBrush* brush_ = &stockBrush_;
  ZNatFont* font_ = nullptr;
  int curX_ = 0;                          // current point, device units
  int curY_ = 0;
  int txtClr_ = 0;
  int bkClr_ = 0xFFFFFF;
  int devW_ = 0;                          // device size in pixels
  int devH_ = 0;
  int dpiX_ = 96;
  int dpiY_ = 96;
  int physW_ = 0;
  int physH_ = 0;
  int mmW_ = 0;                           // device size in mm
  int mmH_ = 0;

  // The document of a printer context.
  std::unique_ptr<PrnJob> job_;           // null: the surface stays the caller's business
  bool docOpen_ = false;                  // between StartDoc and EndDoc
  bool docDone_ = false;                  // the surface was finished: no further document
  int pages_ = 0;                         // pages ended in the open document
};
