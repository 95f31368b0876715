// ObjEdtTxt: the formatted text-entry engine under the input field and the edit and combo box.
#pragma once

#include <string>

#include "ZDefs.h"
#include "ZHandles.h"
#include "controls/common/CtlBase.h"

class Base;
class DevCon;
class EXml;
class TxtEdt;
class VnEvntK;

// An owned text that may be absent, as the engine's kept values are.
class OptTxt {
public:
  const zchar* Get() const { return set_ ? text_.c_str() : nullptr; }
  void Set(const zchar* t) {
    set_ = t != nullptr;
    text_ = t ? t : u"";
  }
  bool Empty() const { return !set_ || text_.empty(); }

private:
  std::u16string text_;
  bool set_ = false;
};

// The filter of typed characters by the field's "type" (number, date, time, timestamp,
// password); 1 lets the character through. mask stands in for a missing date format. The
// date and timestamp forms may append an automatic separator to the editor's text.
int IsEdtKeyOk(zchar key, ObjBs* host, const zchar* mask);

// The text itself, its caret and the editing keys live in the host's text editor
// (ObjBs::GetTxtEdt); the engine decides what reaches it: which keys a typed field takes,
// the displayed and the stored form of the value, when an edit starts, is committed or
// abandoned, and which page script runs then. Every slot stays the common one unless a
// subclass gives its own; the engine answers GetAtt with the text-entry defaults. The four
// operations after the 67 slots are each subclass's, and the engine calls them (and GetVal,
// SetValEx) through the virtual table.
class ObjEdtTxt : public CtlBase {
public:
  // Buffers of the number and date conversions, terminator included.
  static constexpr int kBufSize = 100;

  ObjEdtTxt(ObjBs* host, const zchar* typeName);

  // "clr" "50,50,50", "bclr" "255,255,255", "fnt" "Arial,15" when neither the element nor
  // the style sheet gives one; "brdr", "clrBrdr" and "nd" as the lookup gave them (null
  // when absent); any other name "" when unset.
  const zchar* GetAtt(const zchar* name) override;                             // 13

  // ---- The engine's own slots, after the 67 of the contract ----------------------------
  virtual int GetRows() = 0;                                                   // 67
  // 1 marks a single-line entry: Tab, the arrows and the page keys commit and leave it.
  virtual int GetTxtLines() = 0;                                               // 68
  // The subclass's answer to a committed text.
  virtual void MatchItem() = 0;                                                // 69
  // Runs "OnEnter" or "OnChange" for a committed value; scope is a redraw target, 0 none.
  // 1 when a script ran.
  virtual int FireChange(int scope) = 0;                                       // 70

  // ---- Operations for the subclasses -----------------------------------------------------
  // One delivery of a key copy: edit 0 takes only the hot key and the key scripts. A key
  // that runs a script comes back later (kept) and resumes where it stopped.
  void HandleKey(int edit, VnEvntK* key, int noScripts, Base** out);
  // raw: the editor's text; else the stored form by "type". The text belongs to the engine
  // or the editor and lasts until the next call.
  const zchar* GetValTxt(int raw, int edtArg);
  // display: the text is in the displayed form, else in the stored form; limit: "min" and
  // "max" clamp the result with a beep.
  void SetValTxt(const zchar* text, int display, int limit);
  // The typed text cleaned by "type" and set back with the limits.
  void CommitTxt();
  // Keeps the value as it is now: what Esc restores and what the change test compares.
  void KeepVal();
  const zchar* UnfmtNum(const zchar* text);                 // into numBuf
  const zchar* FmtNum(const zchar* text, int grouping);     // into numBuf

  // ---- Drawing (ObjEdtTxtPaint.cpp) --------------------------------------------------------
  // The box, its text and the strips around it; design is set in the page editor's design
  // mode; flag goes to the strips' background.
  void PaintBox(int flag, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
                int clipBottom);
  // The typed fields as they show while not edited, in the content rectangle.
  void PaintNumber(int above, int hilite, DevCon* dc, int left, int top, int right, int bottom);
  void PaintDate(int above, int hilite, DevCon* dc, int left, int top, int right, int bottom);
  void PaintTime(int above, int hilite, DevCon* dc, int left, int top, int right, int bottom);
  void PaintTimestamp(int above, int hilite, DevCon* dc, int left, int top, int right,
                      int bottom);
  // Places the host's editor inside the box with the control's font and colours.
  void PlaceEdt(DevCon* dc);

protected:
  ~ObjEdtTxt();

  TxtEdt* Edt(int arg = 0);
  // The element's own attribute (no inheritance, no style sheet).
  const zchar* Own(const zchar* name, int fmtKind = 0);
  bool TypeIs(const zchar* type);
  // "nd" as a number, -1 when absent.
  int Decimals();
  // The value and its stored form together: what Esc restores and the change test's base.
  void SetKept(const zchar* display, const zchar* stored);
  // The change test of the input field: the stored value against the kept one.
  bool ValChanged();
  // FireChange of the fields that commit typed text: "OnEnter" on every commit, else
  // "OnChange" when ValChanged; scope is a redraw target, 0 none. 1 when a script ran.
  int RunChangeScript(int scope);
  // The start of a paste: the editor that takes the text, with the value kept (unless the
  // field is already editing) and the undo cleared; null when nothing is pasted, *res then
  // 0 when the field is not focused and 1 when it is read-only or has no editor.
  TxtEdt* BeginPaste(const zchar* text, int* res);
  // The end of a paste: the editor lays out its new text with the caret at its end and the
  // element redraws. 1.
  int EndPaste(TxtEdt* ed);
  // The folio text of width "nc" (0: the text as it is); the result stays in folioBuf_.
  const zchar* FolioTxt(const zchar* text, int nc);

  int btnWidth = 0;       // pixels kept for a drop button at the right end of the box
  int typedMark = 0;      // 1 once a key was handled while editing, 0 after Enter or Esc
  int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;  // insets of the face
  OptTxt keptVal;         // the committed value as displayed: what Esc puts back
  OptTxt keptStored;      // the same value in its stored form, for the change test
  zchar numBuf[kBufSize] = {};
  zchar valBuf[kBufSize] = {};
  OptTxt editStartVal;    // the stored value when the user began to edit
  OptTxt valCopy;         // GetValTxt's copy of the editor text, trailing blanks cut
  HFONT selFnt = nullptr; // the font SelectFnt selected last
  EXml* xmlData = nullptr;  // owned: extra data that travels with the value

private:
  // Step 0's key scripts ("OnF1", "OnCtrPgDn", ...): 1 when one ran and took the key.
  int KeyScript(VnEvntK* key, int code, int kind, int ctrl, bool editing);
  // The commit of Tab, the page and arrow keys: 1 when a change script ran.
  int CommitKey(TxtEdt* ed, int scope);
  int PaintTyped(const zchar* type, int above, int hilite, DevCon* dc, int left, int top,
                 int right, int bottom);
  // The text, colours and place shared by the typed painters: the editor's width less
  // widthLess; setBk sets the context's text background first.
  void DrawTyped(const zchar* text, int widthLess, int padLeft, int padRight, int align, int setBk,
                 int above, int hilite, DevCon* dc, int left, int top, int right, int bottom);

  std::u16string folioBuf_;
};
