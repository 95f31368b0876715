// ObjStt and its four kinds: the items of a status bar (message, note, progress, size grip).
#pragma once

#include <string>

#include "zfrn/elements/BaseE.h"

class DevCon;
class VntProg;

// An item of the bar's single row. Items read "clr", "bclr" and "id" from themselves, else
// from the bar and its ancestors, and draw in Arial 15. Kind 23; no design element.
class ObjStt : public BaseE {
public:
  static constexpr int kFntSize = 15;
  static constexpr int kNarrowBar = 300;  // below it notes and the progress item take no room

  ObjStt(EvntLst* lst, Vnt2* wnd, Base* parent, const zchar* tag);
  ~ObjStt() override = default;

  int GetElmType() override { return kKindStatus; }                           // 2
  int GetCols() override { return 1; }                                         // 5
  int IsDsgnElm() override { return 0; }                                       // 13
  // The kind's width rule, then the next column of the bar's row.
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll,
                   int wrap, DevCon* dc) override;                             // 16
  void LoadXml(Elm* src, int valFlag) override;                                // 40
  // Drops the font-name cache, then takes the source's name, texts and attributes.
  void SetAttsFrom(Elm* src, int mode) override;                               // 46

  // ORDER Element: the item's own slot after the element interface of BaseE.
  // Sets the shown text; 1 when it changed.
  virtual int SetTxt(const zchar* text);                                       // 93

  // The inherited colours, with the defaults of positioned elements.
  const zchar* Clr();
  const zchar* Bclr();
  // The item's box in window coordinates, clipped to the bar's inner area.
  void GetItemBox(int* x, int* y, int* w, int* h);

protected:
  // The width the item takes in a bar of that width.
  virtual int ItemWidth(DevCon* dc) = 0;
  // Selects Arial 15; 1 when a font was selected.
  static int SelItemFnt(DevCon* dc);
  // The bar's width (0 without a bar).
  int BarW() const;
  void FillStr(DevCon* dc, const zchar* clr, int x, int y, int w, int h, int cl, int ct, int cr,
               int cb);
};

// The message on the left and, right-aligned, the caption: company, user, language, server
// source and version.
class MensajeDePie : public ObjStt {
public:
  MensajeDePie(EvntLst* lst, Vnt2* wnd, Base* parent);
  ~MensajeDePie() override;

  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
  // A null text leaves no message.
  int SetTxt(const zchar* text) override;                                      // 93

  // Builds the caption from the window's configuration and repaints the item.
  void BuildInfo();
  const zchar* GetMsg() const { return Msg; }
  const zchar* GetInfo() const { return Info; }

  zchar* Msg = nullptr;   // owned
  zchar* Info = nullptr;  // owned
  int Hilite = 0;         // the texts white on "0,0,128"
  int MsgW = 0, MsgH = 0, InfoW = 0, InfoH = 0;  // measured at placement
  int Pad = 0;            // left padding: 6, or 0 when the others take the whole bar
  int Gap = 0;            // between message and caption
  int AskedPaint = 0;     // a repaint was asked while the other items had no widths yet

protected:
  int ItemWidth(DevCon* dc) override;
};

// A short framed text found by its "id" (the caret position, the time).
class NotaDePie : public ObjStt {
public:
  static constexpr int kPad = 6;

  NotaDePie(EvntLst* lst, Vnt2* wnd, Base* parent);
  ~NotaDePie() override;

  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
  // A null text counts as empty. A change lays the bar out again and repaints it.
  int SetTxt(const zchar* text) override;                                      // 93

  const zchar* GetTxt() const { return Txt; }

  zchar* Txt = nullptr;   // owned
  int TxtW = 0, TxtH = 0;  // measured at placement

protected:
  int ItemWidth(DevCon* dc) override;
};

// The busy indicator: while operations run, the progress window covers the item.
class ProgressBar : public ObjStt {
public:
  static constexpr int kWidth = 130;
  enum : int { kStart = 1, kStop = 2, kStopAll = 3 };

  ProgressBar(EvntLst* lst, Vnt2* wnd, Base* parent);
  // Deletes the progress window.
  ~ProgressBar() override;

  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44

  // 1 start (shows the window when the count becomes 1), 2 stop (hides it when the count
  // falls to 0), 3 stop all; other codes do nothing.
  void SetState(int code);

  int Busy = 0;             // nesting count of running operations
  VntProg* Wnd_ = nullptr;  // owned: made on first showing; cleared if the platform deletes it

protected:
  int ItemWidth(DevCon* dc) override;

private:
  void ShowWnd();
};

// The size grip in the corner: three diagonal stripes.
class FigDePie : public ObjStt {
public:
  static constexpr int kWidth = 13;

  FigDePie(EvntLst* lst, Vnt2* wnd, Base* parent);

  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44

  // The grip's pixel at column i, row r: 1 light, 2 dark, 0 background.
  static int GripPixel(int i, int r);

protected:
  int ItemWidth(DevCon*) override { return kWidth; }
};
