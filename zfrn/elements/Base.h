// Base: the element interface slots 5-44, the geometry of an element and the tree helpers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zfrn/elements/ObjBase.h"

class BaseE;
class BaseP;
class DevCon;
class EXml;
class VnEvntK;
class VnEvntM;
class Vnt2;

// The mark of an element class that navigation asks about (Base::As), declared beside the
// class; a class without one cannot be asked for.
template <class T>
struct LayerOf;

// Deepest element nesting the tree walks follow; deeper trees are cut there.
inline constexpr int kMaxElmDepth = 1024;

// Every page element. The element tree and the page's XML tree are one tree: an element
// owns its children (the document model's child array); the parent and the window are
// borrowed. Slots with no behaviour of their own here return 0, null or "" or do nothing.
//
// The chain is ObjBase > Base > BaseE > BaseV > BaseP > BaseScr; slots 0-122 run through
// them in order (ORDER Element). A new element class derives from BaseE (a leaf of the
// flow), BaseP (a positioned element with margins and the style climb) or BaseScr (one that
// scrolls), and gives at least slots 2, 5, 16 and 44; a BaseP class also 93-120 and a
// BaseScr class 121-122. Constructors take (edit-event list, window, parent); the maker
// inserts the element into its parent (InsChild) and builds it with slot 40.
// Positions and sizes are pixels; window coordinates are relative to the client area of
// the element's platform window; clip rectangles are left, top, right, bottom, inclusive.
class Base : public ObjBase {
public:
  Base(Vnt2* wnd, Base* parent);
  ~Base() override;

  // ORDER Element: slots 5-44 of the element interface.
  virtual int GetCols() = 0;                                                   // 5
  virtual void ExecStart();                                                    // 6
  virtual void Reload();                                                       // 7
  virtual int GetLineCols();                                                   // 8 GetCols
  virtual int GetCaretState();                                                 // 9 CaretState
  // Takes, shows, hides or releases the design caret; 1 when the element holds it after.
  virtual int SetCaretState(int code);                                         // 10
  virtual void ResumeFocus(int design);                                        // 11
  virtual void SuspendFocus(int design);                                       // 12
  virtual int IsDsgnElm();                                                     // 13 1
  virtual Base* GetElmAt(int x, int y);                                        // 14
  virtual void Layout(DevCon* dc);                                             // 15
  // Places the element in the parent's grid: column, row and right extent are running
  // values of the parent's flow; origin is the parent's content x in the window.
  virtual void PlaceInFlow(int* col, int* row, int* right, int origin, int avail,
                           int scroll, int wrap, DevCon* dc) = 0;              // 16
  // Sets y and height once the row is complete and raises the running bottom.
  virtual void PlaceRow(int* bottom, int origin, int avail, int scroll, DevCon* dc);  // 17
  // Run-mode input focus: 0 none, 1 focused, 2 suspended, 3 open.
  virtual int GetFocus();                                                      // 18
  virtual int SetFocus(int state, int key, int flag);                          // 19
  virtual int CanFocus(int flag);                                              // 20
  virtual void RecvNotify(Base* sender);                                       // 21
  virtual int ExecById(const zchar* id, const zchar* row, const zchar* col, int internal,
                       const zchar* val);                                      // 22 1
  virtual Base* GetFocusElm(int deep);                                         // 23
  // A handled key gets the done state (kEvntDone) and is marked done.
  virtual int HandleKey(VnEvntK* key, int design, Base** out);                 // 24
  virtual int HandleMouseLDown(VnEvntM* m);                                    // 25
  virtual int HandleMouseLUp(VnEvntM* m);                                      // 26
  virtual int HandleMouseDblClk(VnEvntM* m);                                   // 27
  virtual int HandleMouseRDown(VnEvntM* m);                                    // 28
  virtual int HandleMouseRUp(VnEvntM* m);                                      // 29
  virtual int HandleMouseMove(VnEvntM* m);                                     // 30
  virtual int HandleMouseWheel(VnEvntM* m);                                    // 31
  // Computes the design-caret rectangle, optionally scrolls it into view and shows it.
  virtual void ShowCaret(int scroll);                                          // 32
  virtual const zchar* GetId();                                                // 33 ""
  virtual const zchar* GetVal(int flag, int b, int c);                         // 34 ""
  virtual void SetValXml(EXml* node);                                          // 35
  virtual void SetVal(const zchar* text);                                      // 36
  virtual void CloseDropDown(int accept);                                      // 37
  virtual Base* GetActivePag(int flag);                                        // 38
  virtual int OpenHome();                                                      // 39
  // Builds the element from a source element of the page.
  virtual void LoadXml(Elm* src, int valFlag);                                 // 40
  virtual int ExecCmd(int code, int arg, const zchar* text);                   // 41
  // The tip text under the point (in) and where to show it (out).
  virtual const zchar* GetToolTip(int* x, int* y);                             // 42
  virtual int SetImgData(const zchar* name, int size, const void* bytes);      // 43
  virtual void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop,
                     int clipRight, int clipBottom) = 0;                       // 44

  // ---- Tree helpers ----
  // The element as a BaseE or as a BaseP (a positioned element); null for null, for any
  // other element and for one whose part of that class is gone (in its destructor). Read
  // from the marks the constructors set: navigation makes no run-time type search.
  static BaseE* AsE(Base* e);
  static BaseP* AsP(Base* e);
  // The same for every marked class T (LayerOf<T>).
  template <class T>
  static T* As(Base* e) {
    return e && (e->layers_ & LayerOf<T>::kBit) ? static_cast<T*>(e) : nullptr;
  }
  // The parent when it is a positioned element.
  BaseP* ParentP() const;
  // The nearest element up the chain (self included) whose edit-root flag is set.
  static Base* GetEdtRoot(Base* e);
  // The nearest element up the chain (self included) whose page flag is set.
  static Base* GetPag(Base* e);
  // The first own value of the attribute on the element (unless skipSelf) or up its
  // ancestors; null when none.
  static const zchar* GetAttUp(Base* e, const zchar* name, int skipSelf);
  // Depth first: children first (books and embedded pages entered), then the element
  // itself by its identifier (slot 33, exact); null for a null id.
  static Base* FindElmById(Base* e, const zchar* id);
  // The first direct child with the tag, else the search goes on inside child groups.
  static Base* FindElmByTag(Base* e, const zchar* tag);
  // The first child whose slot 9 is non-zero, with its index; null with -1 when the element
  // is no group, null with the child count when no child holds the caret.
  static Base* GetCaretChild(Base* grp, int* index);
  // Inserts a child element at the index (past the end appends) and makes this element its
  // parent; returns the child.
  Base* InsChild(size_t index, Base* child);
  // Writes "dim" as the four numbers.
  void SetDim(int a, int b, int c, int d);
  // The inherited switches "modify", "available" and "visible": 0 when a value beginning
  // with "N" is met from the element up to (not including) the nearest edit root above it.
  static int IsModifiable(Base* e);
  static int IsAvailable(Base* e);
  static int IsVisible(Base* e);

  // ---- Design selection ----
  // Recomputes caret and anchor from the selection flags: a leaf its own, a group (walking
  // its leaves in order) the child indexes where the selection starts and the caret stands.
  static void CalcSel(Base* e);
  // 1 when a leaf of the subtree has its selection flag set.
  static int HasSel(Base* e);
  // select 0 clears the subtree's selection; select 1 spreads it between the caret child and
  // the anchor child (modes 1 first boundary, 2 whole, 3 second boundary, 4 both).
  static void SelectRange(Base* e, int select, int mode, int dir);

  // ---- Edit-root forwards ----
  // Slot 10 with 0 on the nearest edit root.
  static void EdtRootReleaseCaret(Base* e);

  // ---- Geometry (window coordinates) ----
  // The element's box in window coordinates.
  static void GetWndBox(Base* e, int* x, int* y, int* w, int* h);
  static int HasPoint(Base* e, int x, int y);
  // Asks the window to repaint the element's box; nothing without a window.
  static void Invalidate(Base* e);
  // The placement by column count (slot 5) of buttons, menu items and scroll bars.
  static void PlaceByCols(Base* e, int* col, int* row, int* right, int avail, int wrap);
  // The default row placement of slot 17.
  void PlaceCellRow(int* bottom, int avail);

  // ---- State ----
  int CaretState = 0;  // design caret: 0 none, 1 held and shown, 2 held hidden
  int Col = 0;         // the grid cell where the parent's flow placed the element
  int Row = 0;
  int X = 0;           // the box, relative to the parent's content origin
  int Y = 0;
  int W = 0;
  int H = 0;
  int Cell[5] = {0, 0, 0, 0, 0};  // placement measures: cell x, cell width, row y, row height, row spacing
  int Fixed = 0;       // 1: does not move with the parent's scrolling (scroll bars)
  Base* Parent = nullptr;  // not owned; null at a root
  Vnt2* Wnd = nullptr;     // not owned: the framework window

  // ---- Class marks ----
  // One bit for each class that tree walks and lookups ask about.
  enum Layer : uint16_t {
    kLayerE = 1,         // BaseE
    kLayerP = 2,         // BaseP
    kLayerHost = 4,      // ObjetoX, the plug-in host
    kLayerTexto = 8,     // Texto
    kLayerCell = 16,     // CellElm: blanks and tab stops
    kLayerGrpEdit = 32,  // GrupoEdit
    kLayerGrupo = 64,    // Grupo
    kLayerScr = 128,     // BaseScr: elements that scroll
  };

protected:
  // Called with true by the constructor and with false by the destructor of each marked
  // class, with its own this: the class, and so its bit, follows from the pointer, and the
  // mark holds exactly while a run-time cast to the class would succeed.
  template <class T>
  void MarkAs(T*, bool on) {
    layers_ = on ? static_cast<uint16_t>(layers_ | LayerOf<T>::kBit)
                 : static_cast<uint16_t>(layers_ & ~LayerOf<T>::kBit);
  }

private:
  uint16_t layers_ = 0;  // Layer bits: the marked classes the element is, while their parts live
};

template <>
struct LayerOf<BaseE> {
  static constexpr uint16_t kBit = Base::kLayerE;
};
template <>
struct LayerOf<BaseP> {
  static constexpr uint16_t kBit = Base::kLayerP;
};

// The first and second comma-separated numbers of a text such as "dim" or "brdr"; both 0
// for a null text, the second 0 without a comma.
void ParseInt2(const zchar* text, int* a, int* b);
// The up to four numbers of the element's attribute; 1 when the attribute exists.
int GetAttDim(Base* e, const zchar* name, int* a, int* b, int* c, int* d);
// The integer value of the list item at the index of an XML tree list; 0 beyond the items.
int GetLstInt(EXml* list, int index);
