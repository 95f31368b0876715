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

// Owns the page's edit-event list when the group made it (the first group built without
// one): only that group deletes it, after its children are gone.
//
// An edit is recorded as a path of event groups: a root event group on the undo chain, one
// event group per group level below it carrying that group's index, and the event itself
// in the innermost one. Undo and redo walk the same path down the page.
class GrupoEdit : public ObjGrp, public GrpEvntPath {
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

  // ---- Design keys ----
  // Typing, Tab, Shift+Space and Enter insert an element (or the character into the text
  // that holds the caret); 1 when the key was taken.
  int InsKeyElm(int key, int kind, int shift, int ctrl, int alt);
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
  ColTbl Cols;          // column size rules
  RowTbl Rows;          // row size rules and the measures of the last layout

protected:
  std::u16string txt_;  // the last result of GetTxt
};
