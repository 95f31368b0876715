// RecordingDevCon: a drawing context with fixed font metrics that records what is drawn.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "draw/DevCon.h"

// Every character is kCharWidth wide and a line kLineHeight high, whatever the font.
// Colours set or asked for as colour objects or components are recorded as "r,g,b" texts.
class RecordingDevCon : public DevCon {
public:
  static constexpr int kCharWidth = 8;
  static constexpr int kLineHeight = 16;

  struct Text {
    std::u16string text;
    int x, y;
    std::u16string fg, bg;  // colour texts in effect
    int cl = 0, ct = 0, cr = 0, cb = 0;  // the clip it was drawn with
    bool opaque = false;    // drawn on its background colour
  };
  struct Fill {
    int x, y, w, h;
    std::u16string brush;
    int cl = 0, ct = 0, cr = 0, cb = 0;  // the clip it was filled with
  };
  struct Line {
    int x, y, length;
    bool horizontal;
    int r, g, b;  // the selected pen's colour
    int width;    // and its width
  };
  // DrawLine with the selected pen.
  struct Segment {
    int x1, y1, x2, y2;
    int r, g, b, width;
  };
  // DrawPie as asked for.
  struct Pie {
    int x, y, radius;
    float start, sweep;
    std::u16string fill;
    int penWidth;
    std::u16string pen;
  };
  // DrawFocusRect as asked for.
  struct FocusRect {
    int x, y, w, h;
    std::u16string colour;
  };

  struct Frame {
    int x, y, w, h, inset;
    std::u16string topLeft, bottomRight;
  };
  // A control face (DrawCtl) as asked for.
  struct Ctl {
    int kind, x, y, w, h, border;
    std::u16string outside, borderClr, face, text, title, font;
    int radius, size, draw;
  };

  std::vector<Text> texts;
  std::vector<Fill> fills;
  std::vector<Fill> rounds;   // DrawRoundRect, with the selected brush
  std::vector<Frame> frames;  // Draw3dFrameStr
  std::vector<Line> lines;
  std::vector<Segment> segments;
  std::vector<Pie> pies;
  std::vector<FocusRect> focusRects;
  std::vector<Ctl> ctls;
  // A one-line text box (DrawTxtBox) with its colours as "r,g,b" texts.
  struct TxtBox {
    std::u16string text;
    int selStart, selEnd;
    zchar hot;
    int x, y, w, h, padL, padR, padBottom;
    std::u16string fg, bg, face;
    int size, bold, italic, underline, align;
  };
  std::vector<TxtBox> boxes;
  int imgDraws = 0;  // DrawImg calls
  // DrawImg as asked for.
  struct Img {
    HIMG image;
    int x, y, w, h, srcX, srcY, srcW, srcH;
    int cl, ct, cr, cb;
    std::u16string text;  // "(null)" for none
  };
  std::vector<Img> imgs;
  std::map<std::pair<int, int>, int> pixels;  // (x, y) -> 0xRRGGBB, last write wins
  std::u16string font;                        // face of the selected font
  int fontHeight = 0;
  struct FontReq {
    std::u16string face;
    int height, width, weight, italic, underline;
  };
  std::vector<FontReq> fontReqs;              // every GetFnt call, in order
  // The font list and the size list of any face that the context hands out.
  std::vector<std::u16string> fontNames;
  std::vector<int> fontSizes;
  // The print job: the documents started by name, the pages started and ended, the last
  // margins and scales set.
  struct Margins {
    int left = 0, right = 0, top = 0, bottom = 0;
    double scaleX = 0, scaleY = 0;
  };
  std::vector<std::u16string> docs;
  int docsEnded = 0;
  int pagesStarted = 0;
  int pagesEnded = 0;
  int pagesOk = -1;  // -1: every page starts
  Margins margins;
  void Clear();
  // 0xRRGGBB of an "r,g,b" text, -1 when it is none.
  static int ParseRgb(const zchar* colour);
  // The colour of a pixel, -1 when never drawn.
  int Pixel(int x, int y) const;

  // ORDER DevCon
  HDC GetHdc() override { return nullptr; }
  int GetDevDim(int* x, int* y, int kind) override;
  int MoveTo(int, int) override { return 1; }
  int LineTo(int, int) override { return 1; }
  void DrawLineClr(int, int, int, int, color*, int, int, int, int) override {}
  void DrawLineClrStr(int, int, int, int, const zchar*, int, int, int, int) override {}
  void DrawLine(int x1, int y1, int x2, int y2, int, int, int, int) override;
  int DrawLinePix(int, int, int, int, color*, int, int, int, int) override { return 1; }
  int DrawLinePixStr(int, int, int, int, const zchar*, int, int, int, int) override { return 1; }
  void DrawLineH(int x, int y, int length, int cl, int ct, int cr, int cb) override;
  void DrawLineV(int x, int y, int length, int cl, int ct, int cr, int cb) override;
  void DrawDotsH(int, int, int, const zchar*, int, int, int, int) override {}
  void DrawDotsH2(int, int, int, const zchar*, const zchar*, int, int, int, int) override {}
  void DrawDotsV(int, int, int, const zchar*, int, int, int, int) override {}
  void DrawRect(int, int, int, int, int, int, int, int) override {}
  void FillRect(int x, int y, int w, int h, int cl, int ct, int cr, int cb) override;
  void DrawRoundRect(int x, int y, int w, int h, int, int, int, int, int) override;
  void DrawCtl(int, int, int, int, int, int, const zchar*, const zchar*, const zchar*, const zchar*, int,
               const zchar*, const zchar*, int, int, int* l, int* t, int* r, int* b, int, int, int, int,
               int) override;
  void DrawRoundBox(int, int, int, int, int, int, int, const zchar*, const zchar*, const zchar*, int, int,
                    int, int) override {}
  void Draw3dFrame(int, int, int, int, int, HPEN, HPEN, int, int, int, int) override {}
  void Draw3dFrameStr(int x, int y, int w, int h, int inset, const zchar* tl, const zchar* br, int, int, int,
                      int) override;
  void DrawFocusRect(int x, int y, int w, int h, const zchar* colour, int, int, int, int) override;
  void DrawBmpRsc(int, int, int, int, int, int, int, int, int) override {}
  void DrawBmp(bmp*, int, int, int, int, int, int, int, int, int, int, int, int) override {}
  int DrawImg(HIMG image, int x, int y, int w, int h, int srcX, int srcY, int srcW, int srcH, int cl, int ct,
              int cr, int cb, const zchar* text) override {
    ++imgDraws;
    imgs.push_back({image, x, y, w, h, srcX, srcY, srcW, srcH, cl, ct, cr, cb, text ? text : u"(null)"});
    return 1;
  }
  void DrawTxtBox(const zchar* text, int selStart, int selEnd, zchar hot, int x, int y, int w, int h,
                  int padL, int padR, int, int padBottom, color* fg, color* bg, const zchar* face,
                  int size, int bold, int italic, int underline, int align, int cl, int ct, int cr,
                  int cb) override;
  void DrawTxt(const zchar* text, int x, int y, int cl, int ct, int cr, int cb, int length,
               int transparent) override;
  int GetTxtDim(int* w, int* h, const zchar* text, int length) override;
  int GetTxtDimDev(int* w, int* h, const zchar* text, int length) override { return GetTxtDim(w, h, text, length); }
  int GetFntMetrics(int* avg, int* lineHeight, int* descent, int* internal, int* external) override;
  int GetFntDim(int* avg, int* lineHeight) override;
  int SetTxtClrRgb(int r, int g, int b) override;
  int SetTxtClrStr(const zchar* colour) override;
  int SetTxtClr(color* colour) override;
  int SetBkClrRgb(int r, int g, int b) override;
  int SetBkClrStr(const zchar* colour) override;
  int SetBkClr(color* colour) override;
  int SelFnt(HFONT font) override;
  int SelPen(HPEN pen) override;
  int SelBrush(HBRUSH brush) override;
  void DrawPixelRgb(int x, int y, int r, int g, int b, int cl, int ct, int cr, int cb) override;
  void DrawPixel(int x, int y, color* c, int cl, int ct, int cr, int cb) override;
  // Clip right and bottom exclusive, as the slot says.
  void DrawPixelStr(int x, int y, const zchar* colour, int cl, int ct, int cr, int cb) override;
  void DrawArc(int, int, int, float, float) override {}
  void DrawPie(int x, int y, int radius, float start, float sweep, const zchar* fill, int, int, int, int,
               int penWidth, const zchar* pen) override;
  HFONT GetFnt(const zchar* face, int height, int width, int weight, int italic, int underline) override;
  HPEN GetPenRgb(int width, int r, int g, int b) override;
  HPEN GetPen(int width, color* colour) override;
  HPEN GetPenStr(int width, const zchar* colour) override;  // "r,g,b" texts
  HBRUSH GetBrushRgb(int r, int g, int b) override;  // the brush of the text "r,g,b"
  HBRUSH GetBrush(color* c) override;  // the brush of the colour's "r,g,b" text
  HBRUSH GetBrushStr(const zchar* colour) override;
  int GetPagFrom() override { return 0; }
  int GetPagTo() override { return 0; }
  int printer = 0;  // IsPrn
  int IsPrn() override { return printer; }
  void SetMargins(int l, int r, int t, int b, double sx, double sy) override {
    margins = {l, r, t, b, sx, sy};
  }
  int GetPagDim(int* w, int* h) override;
  int StartDoc(const zchar* name) override {
    docs.push_back(name ? name : u"(null)");
    return 1;
  }
  int EndDoc() override {
    ++docsEnded;
    return 1;
  }
  // The pages past pagesOk fail to start.
  int StartPag() override { return pagesOk < 0 || pagesStarted < pagesOk ? (++pagesStarted, 1) : 0; }
  int EndPag() override {
    ++pagesEnded;
    return 1;
  }
  int LoadFntLst(int) override { return static_cast<int>(fontNames.size()); }
  const zchar* GetFntName(int i) override {
    return i >= 0 && i < static_cast<int>(fontNames.size()) ? fontNames[static_cast<size_t>(i)].c_str()
                                                            : nullptr;
  }
  int LoadFntSizes(const zchar*) override { return static_cast<int>(fontSizes.size()); }
  int GetFntSize(int i) override {
    return i >= 0 && i < static_cast<int>(fontSizes.size()) ? fontSizes[static_cast<size_t>(i)] : 0;
  }
  int FindFnt(const zchar*, int) override { return 1; }
  int OnFntFound(const ZFntDesc*, void*) override { return 0; }
  void SetPagHdr(const zchar*, int, int) override {}

private:
  // Handles are indexes into these tables, offset by one so that none is null.
  std::vector<std::pair<std::u16string, int>> fonts_;
  std::vector<std::pair<int, int>> pens_;  // 0xRRGGBB and width
  std::vector<std::u16string> brushes_;
  std::u16string fg_, bg_, brush_;
  int pen_ = 0;
  int penWidth_ = 0;
};
