// BaseE: the element interface slots 45-92 (editing, text and HTML output, script
// properties, values) and the caret and selection state of an element.
#pragma once

#include <cstdint>

#include "zfrn/elements/Base.h"

class EvntLst;
class Evento;
class Texto;
class TxtBuf;

// The arguments of the value-record operations (slots 81 and 82), passed as one record.
struct ValRecArgs {
  const zchar* id = nullptr;     // the element id; null asks the focused element (mode 12)
  EXml* rec = nullptr;           // the output record, or the value element being read
  const zchar* extra = nullptr;  // an extra text, such as a line index
  int mode = 0;
  EXml* args = nullptr;          // the argument list
  int ctx[5] = {0, 0, 0, 0, 0};  // context values handed on to a control unchanged
  int idxA = 0;                  // row and column indexes of a read
  int idxB = 0;
  int flag = 0;
};

// The arguments of the HTML writer (slot 91), passed as one record.
struct HtmlArgs {
  int inputs = 0;                // input elements are written
  const zchar* name = nullptr;   // element name, or null
  EXml* node = nullptr;          // the node of the HTML page tree to write under
  int html = 0;                  // format flag
  int clip = 0;                  // written for the clipboard
  DevCon* dc = nullptr;          // measuring context
};

// How an element answers the lookups by id (slots 81-84), for the page's index by id.
enum class IdRole : uint8_t {
  kAny,    // may answer any id: the lookups always ask it (the safe default)
  kLeaf,   // answers only an id equal to its own GetId
  kGroup,  // the attribute slots: its own id first, then its children in order; the value
           // slots: its children's first answer
};

// Slots of this class default to 0, null or nothing unless said otherwise.
class BaseE : public Base {
public:
  // Base::Base, then the edit-event list; selection anchor -1.
  BaseE(EvntLst* lst, Vnt2* wnd, Base* parent);
  ~BaseE() override;

  // The own attribute only: no inheritance, no defaults.
  const zchar* GetAtt(const zchar* name) override;                             // 3

  // ORDER Element: slots 45-92 of the element interface.
  virtual const zchar* GetEdtPagName();                                        // 45
  // Replaces text and attributes by copies of the source's; clears the font-name cache.
  virtual void SetAttsFrom(Elm* src, int mode);                                // 46
  virtual void ApplyAtts();                                                    // 47
  virtual void WriteTxt(TxtBuf* buf, int selOnly);                             // 48
  virtual void WriteHtmlCell(TxtBuf* buf);                                     // 49
  // Appends the element's page text and remembers the length reached (TxtOff).
  virtual void WriteTxtIdx(TxtBuf* buf);                                       // 50
  virtual int DelTxt(int record, int pos, int count);                          // 51
  virtual int DelSel(int all);                                                 // 52
  virtual int CopyXml(Elm* list, int selOnly);                                 // 53
  virtual int IsEmpty();                                                       // 54
  virtual int GetLen();                                                        // 55
  // Default: the element's own box in window coordinates.
  virtual void GetCaretRect(int* x, int* y, int* w, int* h);                   // 56
  virtual int GetCaretPos(int raw);                                            // 57
  // -1 end, -2 one before the end, -8 back to the anchor, -3 to -7 navigation codes.
  virtual int SetCaretPos(int pos);                                            // 58
  virtual int GetCaretDist(int key, int kind, int x, int y, int* dx, int* dy);  // 59
  virtual int MoveCaret(int key, int kind, int shift, int ctrl, int alt);      // 60
  virtual int SetCaretAt(int key, int kind, int x, int y);                     // 61
  virtual int GetCaretExitPt(int key, int kind, int* x, int* y);               // 62
  virtual int SetCaretAtOffset(int offset);                                    // 63
  // Default: at the caret adds the caret index to the column and answers 1, else adds the
  // length and answers 0.
  virtual int GetCaretLnCol(int* col, int* line);                              // 64
  // Default: count 0, result 1.
  virtual int GetIndent(int* count);                                           // 65
  virtual void ToggleSplit();                                                  // 66
  virtual int SplitAtCaret(int index, int shift);                              // 67
  virtual int GetScrProp(const zchar* name, const zchar* part, zchar* buf, int size,
                         EXml* out, int* outFlag);                             // 68
  virtual void SetScrProp(const zchar* name, const zchar* part, const zchar* value,
                          EXml* elm);                                          // 69
  virtual int CanMerge();                                                      // 70
  virtual int ApplyEvnt(int undo, Evento* ev);                                 // 71
  virtual int ApplyAttEvnt(int redo, Evento* ev);                              // 72
  virtual int ExecUndo();                                                      // 73
  virtual int ExecRedo();                                                      // 74
  virtual int ExecCopy();                                                      // 75
  virtual int ExecPaste();                                                     // 76
  virtual int ExecCut();                                                       // 77
  virtual int ExecDel();                                                       // 78
  virtual int ExecFind();                                                      // 79
  virtual void OpenEditor(Base** page, Base** elm, Base** overlay);            // 80
  virtual int WriteValRec(ValRecArgs* args);                                   // 81
  virtual int ReadValRec(ValRecArgs* args);                                    // 82
  // col and row are the texts a script passes (a control's child item id and attribute).
  virtual int GetAttById(const zchar* id, const zchar* name, EXml* result, const zchar* col,
                         const zchar* row);                                    // 83
  virtual int SetAttById(const zchar* id, const zchar* name, const zchar* value,
                         EXml* result, const zchar* col, const zchar* row);    // 84
  virtual int RecvLinkData(int upward, int a, int b, int c, int d, int e,
                           const zchar* srcId, EXml* item);                    // 85
  virtual int ExecDefault(int flag);                                           // 86
  virtual int GetBtnFocus();                                                   // 87
  virtual void CopyValFrom(Base* other);                                       // 88
  virtual void AddFormVal(EXml* req, int a, int b);                            // 89
  virtual void XchgValXml(EXml* node, int read);                               // 90
  // Default: 1, nothing emitted.
  virtual int WriteHtml(HtmlArgs* args);                                       // 91
  virtual int SortRows(const zchar* id, const zchar* cmd, const zchar* arg, EXml* params);  // 92

  // How the element's slots 81-84 depend on the id: a class that overrides them sets its
  // role in its constructor (a subclass that overrides them again sets kAny).
  IdRole GetIdRole() const { return idRole_; }

  // ---- Helpers ----
  // Clears the selection flag and the anchor of the element and of every descendant.
  static void ClrSel(Base* e);
  // A new HTML element with the tag under node, with "x", "y", "w", "h" of the element's
  // window box.
  EXml* WriteHtmlElm(const zchar* tag, EXml* node);
  // The flow placement behind slot 16 of the simple elements and controls. count: columns,
  // -1 fill the row, -2 grow to the content; the extents go to the parent's row table.
  void PlaceCell(int* col, int* row, int* right, int avail, int scroll, int wrap, int count,
                 int ext1, int ext2, int endRow);
  // The design-mode mouse of editable leaves (slots 25, 30 and 26): caret placement and
  // the selection dragged across the editing area; 1 when the event was taken.
  int DsgnMouseDown(VnEvntM* m);
  int DsgnMouseMove(VnEvntM* m);
  int DsgnMouseUp(VnEvntM* m);
  // The caret moves of blanks, tab stops and line breaks (Left, Right, with Shift and Ctrl).
  int MoveCaretIn(int key, int kind, int shift, int ctrl);
  // Stores the caret rectangle, scrolled into view by the parents when asked, and shows it.
  void ShowCaretAt(int x, int y, int w, int h, int scroll);
  // The editing area of the element: the parent when it is an edit root, else the nearest
  // edit root above it.
  Base* EditArea();
  // The default candidate test of slot 59 on a window box.
  static int CaretDistBox(int key, int kind, int x, int y, int* dx, int* dy, int left, int top,
                          int w, int h);
  // The exit point of slot 62 from a caret x and a box.
  static int CaretExitBox(int key, int kind, int* x, int* y, int cx, int left, int top, int w,
                          int h, int spacing);
  // The parent's own "hSpace" as a number (0 when absent).
  int ParentSpacing();
  // Makes a tab stop of n tabs (1 when n is 0) and inserts it among this element's
  // children at the index (-1 appends).
  Base* NvoTab(int index, int n);
  // Makes an empty styled text and inserts it among this element's children at the index
  // (-1 appends).
  Texto* NvoTexto(int index);

protected:
  // The anchor steps shared by the caret moves: Shift starts an anchor; without Shift a
  // selection collapses to the end the key points to, which takes the key (1, *result).
  int AnchorStep(int key, int kind, int shift, int* result);
  void SetIdRole(IdRole role) { idRole_ = role; }

private:
  IdRole idRole_ = IdRole::kAny;

public:
  // ---- State ----
  uint32_t Selected = 0;  // a leaf lies in the design-mode selection
  int CaretLen = 0;       // control caret: positions 0 to CaretLen + 2
  int CaretX = 0;         // where the design caret is shown, in window coordinates
  int CaretY = 0;
  int CaretW = 0;
  int CaretH = 0;
  int CaretIdx = 0;       // caret position inside the element (0 to slot 55)
  int Anchor = -1;        // selection anchor; -1 none
  int TxtOff = 0;         // length of the page text after the element's own text
  EvntLst* Evnts = nullptr;  // not owned: the page's edit-event list
};
