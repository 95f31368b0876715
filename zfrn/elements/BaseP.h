// BaseP: positioned elements: slots 93-120, attribute and font resolution, the control
// caret, picture files and the standard control box.
#pragma once

#include <cstdint>

#include "ZHandles.h"
#include "zfrn/elements/BaseV.h"

class PagCss;

// BaseP declares slots 93-120 pure; each positioned class gives them. SetCaret (113) and
// ScrollIntoView (114) have bodies here that scrollable elements take as theirs.
class BaseP : public BaseV {
public:
  // Base::Base and the edit-event list; margins, scroll state and flags cleared.
  BaseP(EvntLst* lst, Vnt2* wnd, Base* parent);
  ~BaseP() override;

  // Resolution with a property-container parent, the style sheet and the defaults "clr"
  // "75,75,75", "bclr" "246,246,246", "fnt" "Arial,16" (other names ""); may be null only
  // for "brdr" and "clrBrdr".
  const zchar* GetAtt(const zchar* name) override;                             // 3
  // Always a face; all five parts set.
  const zchar* GetFnt(int* size, int* bold, int* underline, int* italic, int* j) override;  // 4
  // The control caret: 0 before, 1 on, 2 after the element.
  void ShowCaret(int scroll) override;                                         // 32
  int SetCaretPos(int pos) override;                                           // 58

  // ORDER Element: slots 93-120 of the element interface.
  virtual void SetId(const zchar* id) = 0;                                     // 93
  virtual int GetBrdr() = 0;                                                   // 94
  virtual int GetRows() = 0;                                                   // 95
  virtual void SetRows(int rows) = 0;                                          // 96
  virtual void SetCols(int cols) = 0;                                          // 97
  virtual int GetTxtHeight(DevCon* dc) = 0;                                    // 98
  // Selects the element's font into the context; the result of DevCon::SelFnt.
  virtual int MeasureTxt(DevCon* dc) = 0;                                      // 99
  virtual int GetCellW() = 0;                                                  // 100
  virtual int GetCellH() = 0;                                                  // 101
  virtual int IsFocusChild(Base* child, int a, int b) = 0;                     // 102
  virtual void SetFocusChild(Base* child, int on, Base* via) = 0;              // 103
  virtual void KillFocusChild(Base* child, int all, Base* via) = 0;            // 104
  virtual void NotifyAll(Base* sender, int a, int b) = 0;                      // 105
  virtual void ClrBarHilite() = 0;                                             // 106
  virtual int OpenPag(const zchar* pag, const zchar* param, Elm* doc, int show) = 0;  // 107
  virtual int ExecOnExit() = 0;                                                // 108
  virtual void SyncBookPart(int showIdx) = 0;                                  // 109
  virtual void GetDefFnt(const zchar** face, int* size, int* bold, int* italic,
                         int* underline) = 0;                                  // 110
  virtual int IsPwdInput() = 0;                                                // 111
  // part 0 face, 1 size, 2 bold, 3 italic, 4 underline.
  virtual void SetFntItem(int part, int value, const zchar* face) = 0;         // 112
  // Shows the caret at a window rectangle, clipped to the content area of each enclosing
  // element; an empty rectangle hides it.
  virtual void SetCaret(int x, int y, int w, int h) = 0;                       // 113
  // Scrolls each enclosing scrolling element so that the window rectangle is visible;
  // the point follows the scrolling; 1 when any level moved.
  virtual int ScrollIntoView(int* x, int* y, int w, int h) = 0;                // 114
  virtual int MeasureCols(int first, int count, int* before, int* after, int avail) = 0;  // 115
  virtual int MeasureRows(int first, int count, int* above, int* baseline, int* below,
                          int* spacing, int avail) = 0;                        // 116
  virtual void AddCellExtent(int row, int height, int above, int ascent, int below,
                             int extra) = 0;                                   // 117
  virtual int PaintBkgnd(int x, int y, int w, int h, int foreground, DevCon* dc, int clipLeft,
                         int clipTop, int clipRight, int clipBottom) = 0;      // 118
  // Record an attribute change of a child for undo (redo applies the new value).
  virtual int NvoEvntCVal(int code, int newValue, int oldValue, Base* elm) = 0;  // 119
  virtual int NvoEvntCStr(int code, const zchar* newText, const zchar* oldText,
                          Base* elm) = 0;                                      // 120

  // ---- Style sheet ----
  // Modes: 0 start, 1 by style name (or by tag without a style), 2 by style name and tag,
  // 3 inherited. A result counts when it is a non-empty text.
  static const zchar* FindStyleAtt(Base* e, const zchar* name, const zchar* tag,
                                   const zchar* style, int mode);
  // The font counterpart: fills only the parts still unset (-1) and the face while face
  // (kFntFaceMax characters) is empty; stops once the font is complete.
  static void FindStyleFnt(Base* e, zchar* face, int* size, int* bold, int* underline,
                           int* italic, int* j, const zchar* tag, const zchar* style, int mode);

  // ---- Control caret ----
  // Left and Right move by one within 0..2; 1 when handled.
  int MoveCtlCaret(int key, int kind, int shift, int ctrl);
  // The nearest of the box's left edge, middle and right edge to x.
  int SetCtlCaretAt(int kind, int x);

  // ---- Picture files ----
  // Reads a picture from the window's "img" folder (or "temp" when temporary) and decodes
  // it; *crc gets the CRC-32 of the bytes read. Null when missing, empty or refused.
  HIMG LoadImg(const zchar* name, int temporary, uint32_t* crc);
  // Stores a received picture file in one piece through the platform's save (the old file
  // stays whole when it fails), creating its folder when the first save fails. Names with
  // the "_" or "__" prefix are refused: they would reach the local or the program folder.
  // 1 when stored.
  int SaveImgFile(const zchar* name, const void* bytes, int size, int temporary);

  // ---- Standard control box ----
  // The box of a control without a drawing of its own: caption centred, gaps in the face
  // colour unless noGapFill, the extra height in the background colour.
  void PaintStdBox(int flag, int noGapFill, int extra, const zchar* txtClr,
                   const zchar* faceClr, DevCon* dc, int clipLeft, int clipTop, int clipRight,
                   int clipBottom);

  // ---- Geometry ----
  // The content origin in window coordinates: box + frame + left and top margins.
  static void GetOrigin(Base* e, int* x, int* y);
  // Scroll offsets less centring offsets: what children are shifted by.
  int NetScrollX() const { return ScrollX - CenterX; }
  int NetScrollY() const { return ScrollY - CenterY; }
  // Space taken by a needed and visible bar.
  int VBarSpace() const { return NeedV && ShowV ? BarSize : 0; }
  int HBarSpace() const { return NeedH && ShowH ? BarSize : 0; }

  // ---- State ----
  int VOff = 0;         // places the element's text band inside its row
  int MarginL = 0;      // inner margins from the box to the content
  int MarginT = 0;
  int MarginR = 0;
  int MarginB = 0;
  uint32_t MouseSel = 0;  // the left button is down in design mode
  int ScrollX = 0;      // pixels the content is scrolled by
  int ScrollY = 0;
  int NeedV = 0;        // decided at layout: a bar is needed
  int NeedH = 0;
  int BarSize = 0;      // 12 in scrollable elements
  int ShowV = 0;        // a needed bar takes space, paints and is hit only when visible
  int ShowH = 0;
  int CenterX = 0;      // set by the group layout when the content is smaller than the box
  int CenterY = 0;
  int PageFlag = 0;     // a page: owns a style sheet
  PagCss* Css = nullptr;  // that style sheet, set with PageFlag (read on every style climb)
  int EdtRootFlag = 0;  // the design caret, the selection and style inheritance stop here
  int PropContFlag = 0; // a plug-in host: children take missing attributes and fonts from it
  int Frame = 0;        // added to both content-origin coordinates
};

// The window x of the left edge of a grid column of a group (its content origin less its
// net scroll, plus the widths of the columns before it).
int GetAbsColX(Base* grp, int col);
// 1 when a picture name from a page or the server stays inside the folder it is joined to
// (no "..", no absolute path, no drive letter, no wildcard; the "_" and "__" prefixes allowed).
int IsSafeFileName(const zchar* name);
