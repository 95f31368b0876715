// GrupoEdit: the editing layer of every group: the page's edit-event list, the grid tables,
// the design caret of a group and its plain text.
#pragma once

#include <cstdint>
#include <string>

#include "zfrn/elements/GridTbl.h"
#include "zfrn/pages/group/ObjGrp.h"

class EvntGrp;
class EvntLst;
class Evento;
class Texto;

// Attribute-change codes of edit events, shared with the control plug-ins. Text changes
// (EvntCStr) and integer changes (EvntCVal) keep separate code spaces; a border colour and
// a title have codes of their own so that undo puts each back where it came from.
enum AttCode : int {
  kAttDim = 0,       // text: "dim"
  kAttClr = 3,       // text: "clr"
  kAttBclr = 4,      // text: "bclr"
  kAttFnt = 5,       // text: "fnt"
  kAttClrBrdr = 6,   // text: "clrBrdr"
  kAttTit = 7,       // text: "tit"
  kAttUnfont = 8,    // integer: "unfont"
  kAttBrdr1 = 10,    // integer: first number of "brdr"
  kAttBrdr2 = 11,    // integer: second number of "brdr"
  kAttNoScrHrz = 14, // integer: "NoScrHrz" of the group it applies to
};

// The style the next typed text takes; every part unset (-1, no text) until set.
struct TypeStyle {
  std::u16string face;  // empty with hasFace 0: unset
  int hasFace = 0;
  int size = -1, bold = -1, underline = -1, italic = -1, j = -1;
  std::u16string clr, bclr;  // colour texts; empty: unset
  int hasClr = 0, hasBclr = 0;

  // 1 when no part is set.
  int Unset() const {
    return !hasFace && size < 0 && bold < 0 && underline < 0 && italic < 0 && j < 0 &&
           !hasClr && !hasBclr;
  }
};


// Owns the page's edit-event list when the group made it (the first group built without
// one): only that group deletes it, after its children are gone.
//
// An edit is recorded as a path of event groups: a root event group on the undo chain, one
// event group per group level below it carrying that group's index, and the event itself
// in the innermost one. Undo and redo walk the same path down the page.
class GrupoEdit : public ObjGrp, public GrpEvntPath, public GrpTypeStyle {
public:
  GrupoEdit(EvntLst* lst, Vnt2* wnd, Base* parent);
  // Deletes the children, then the edit-event list when this group owns it.
  ~GrupoEdit() override;

  // 1 when a child holds the caret or the group shows the caret of an empty group.
  int GetCaretState() override;                                                // 9
  int SetCaretState(int code) override;                                        // 10

  // An element event of a group marks the group deleted; 0 for any other event.
  int ApplyEvnt(int undo, Evento* ev) override;                                // 71
  // Attribute changes of the group itself: integer codes 8 unfont, 10 and 11 the numbers of
  // "brdr", 14 NoScrHrz; text codes 0 dim, 3 clr, 4 bclr, 5 fnt.
  int ApplyAttEvnt(int redo, Evento* ev) override;                             // 72
  // Record, before it happens, the removal of a child or an attribute change of one.
  int NvoEvntElm(Base* child, int atIndex, int pos, int start, int len) override;  // 123
  int NvoEvntCVal(int code, int newValue, int oldValue, Base* elm) override;   // 119
  int NvoEvntCStr(int code, const zchar* newText, const zchar* oldText, Base* elm) override;  // 120
  // Replay the undo chain back to the last user action, and the redo chain forward to the
  // next one; without a design caret they are the children's run-mode commands. 1.
  int UndoEdt() override;                                                      // 126
  int RedoEdt() override;                                                      // 127

  EvntGrp* NvoEvntGrp(EvntLst* lst, int* index, Base* child) override;
  // Replay one recorded path inside group g. 1.
  static int UndoEvnt(GrupoEdit* g, Evento* eg);
  static int RedoEvnt(GrupoEdit* g, Evento* eg);
  // Inserts the element an event holds at its undo (or redo) place.
  void ReplayElmEvnt(int undo, Evento* ev);
  // Removes emptied children and joins neighbours; 1 when it changed the group.
  int Cleanup();
  // Joins neighbouring texts, tabs and blanks; 1 when anything was joined.
  int MergeSiblings();
  // Deletes a child, recording its removal when a list is given.
  void DelChild(EvntLst* lst, int index);
  // Inserts the element at a line (from 0) and column of the flow, appending the missing
  // line breaks and a blank for the missing columns; the result of MergeSiblings.
  int PlaceAt(int col, int line, Base* elm);

  // ---- Design caret and selection (GrupoCaret.cpp) ----
  void GetCaretRect(int* x, int* y, int* w, int* h) override;                  // 56
  int SetCaretAt(int key, int kind, int x, int y) override;                    // 61
  int SetCaretAtOffset(int offset) override;                                   // 63
  int MoveCaret(int key, int kind, int shift, int ctrl, int alt) override;     // 60
  // Deletes the selected children (all of them with the flag), each with an event. 1.
  int DelSel(int all) override;                                                // 52
  // The caret rectangle: with fromCaret the caret child's, else the focused design
  // element's; 0 when there is none.
  int CaretRectFrom(int* x, int* y, int* w, int* h, int fromCaret);
  // The pending typing style becomes wholly unset.
  void ResetTypeStyle() { Typing = TypeStyle{}; }

  // ---- Clipboard and insertion (GrupoClip.cpp) ----
  // The group and its children as element-list copies (the selection only with the flag,
  // when it lies in this group). 1.
  int CopyXml(Elm* list, int selOnly) override;                                // 53
  // Puts the selection on the clipboard as the private snapshot and as plain text. 1.
  int CopySel();
  // Pastes the private snapshot, or the plain text when there is none (or it is damaged). 1.
  int PasteClip();
  // One item of a pasted snapshot: 1 when handled at this level or below, 0 when the level
  // above is to insert it (an end marker led out of this group).
  int PasteElm(int before, int* left, Elm* item);
  // Inserts plain text at the design caret: runs of text, CR as line breaks, TAB as three
  // blanks, LF nothing.
  void PasteTxt(const zchar* text);
  // Cuts the text of a group with limits down to them, beeping when it cut.
  void EnforceLimits();
  // Inserts a new element by name at the design caret: "grp"/"1", "hline"/"10",
  // "vline"/"11", "99" a blank beside the group, else a control for the tag.
  void InsNewElm(const zchar* name);
  // Switches the j flag of the font of the element that holds the caret; 1 when changed.
  int ToggleFntJ();
  // A text of one character in the given style (face null and parts -1 leave them out),
  // inserted at the index.
  Texto* NvoTextoAt(int index, zchar ch, const zchar* face, int size, int bold, int underline,
                    int italic, int j, const zchar* clr, const zchar* bclr);

  // ---- Properties for scripts (GrupoProps.cpp) ----
  int GetScrProp(const zchar* name, const zchar* part, zchar* buf, int size, EXml* out,
                 int* outFlag) override;                                       // 68
  void SetScrProp(const zchar* name, const zchar* part, const zchar* value,
                  EXml* elm) override;                                         // 69
  // Element properties of the selection on the design-caret path (or of the element whose
  // id is the part); the answer of the element that answered, else 0.
  int GetObjProp(const zchar* name, const zchar* part, zchar* buf, int size, EXml* out,
                 int* outFlag);
  void SetObjProp(const zchar* name, const zchar* part, const zchar* value, EXml* out);
  // Group properties of the innermost group on the caret path.
  void GetGrpProp(const zchar* cmd, const zchar* part, const zchar* ignored, zchar* buf,
                  int size);
  void SetGrpProp(const zchar* cmd, const zchar* part, const zchar* ignored, const zchar* value);
  // Sets "NoScrHrz" on the group it applies to (up through plain groups below the edit root).
  void SetNoScrHrz(int value);
  // One part of the pending typing style: 0 face, 1 size, 2 bold, 3 italic, 4 underline,
  // 5 j, 6 text colour, 7 background colour, 8-10 red, green, blue of the text colour.
  void SetFntPart(int code, const zchar* text, int value) override;

  // ---- Design keys ----
  // Typing, Tab, Shift+Space and Enter insert an element (or the character into the text
  // that holds the caret); 1 when the key was taken.
  int InsKeyElm(int key, int kind, int shift, int ctrl, int alt);
  // The text limits of a control's entry group for a key that inserts; a refused key beeps.
  bool LimitAllows(bool typing, bool tab, bool enter, BaseE* caretChild, int caretIdx);
  // Deletes the element at the caret. 1.
  int DelAtCaret();
  // Moves the caret across a child boundary to where typing continues.
  void FixCaret();

  // Deletes every child (the last first, one at a time) and clears both grid tables.
  void DelChildren();
  // The plain text of the children, kept until the next call: texts, three blanks for a
  // tab stop, a CR for a line break.
  const zchar* GetTxt();
  // Makes an edit-event list that this group owns and hands it to itself; used by the
  // constructors of the groups that begin a page.
  void OwnNewLst();

  // ---- State ----
  int Margin[4] = {0, 0, 0, 0};  // grid margins before/after columns, above/below rows
  int OwnsLst = 0;      // this group made the page's edit-event list
  int DeletedMark = 0;  // deleted in the visual editor; the cleanup removes it
  int PlainEdt = 0;     // the inner text-entry group of a control or tool
  // The limits a control's host gives its text-entry group ("nc", "nr"); 0 is no limit.
  struct TxtLimits {
    int On = 0;          // any limit is set
    int MaxChars = 0;    // characters of the whole text
    int MaxLines = 0;
    int MaxLineLen = 0;  // characters of one line
  };
  TxtLimits Limits;
  int CaretXMem = -1;   // caret x kept across Up and Down moves; -1 none
  TypeStyle Typing;     // the style of the next typed text
  int SelWhole = 0;     // the group is selected as a whole
  // The colour components last read or written: text colour, background, border.
  int ClrTrip[3][3] = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
  ColTbl Cols;          // column size rules
  RowTbl Rows;          // row size rules and the measures of the last layout

protected:
  std::u16string txt_;  // the last result of GetTxt
};

template <>
struct LayerOf<GrupoEdit> {
  static constexpr uint16_t kBit = Base::kLayerGrpEdit;
};

// e as a group of the plain kind, the kind that takes part in the event paths; null for any
// other element and for null.
GrupoEdit* PlainGrp(Base* e);
// Where child stands among g's children; -1 when it is not one of them.
int IndexInGrp(Base* g, Base* child);
