// Edit events of the visual page editor: Evento and its kinds, and the page's event list.
#pragma once

#include <cstdint>

#include "zfrn/xml/Elm.h"

class ObjBase;

// Event kinds besides the element kinds of slot 2.
enum EvntKind : int {
  kEvntGrpKind = 999,
  kEvntCValKind = 90,
  kEvntCStrKind = 91,
  kEvntTxtFirst = 100,   // EvntTxtCambio: 100-108 (108 the vertical offset of a run)
  kEvntTxtLast = 108,
  kEvntCambioFirst = 120,  // EvntCambio: 120-123
  kEvntCambioLast = 123,
};

// One recorded change, made before the change. Events never point to live elements: the
// Elm part holds a copy of the element's text, attributes and children, so an event stays
// valid while elements are deleted and re-created.
class Evento : public Elm {
public:
  // index and caret after take the before values when given negative. The element's
  // content is copied; a text (kind 4) with txtStart >= 0 keeps only that part of its first
  // run (to the end for a negative txtLen); a blank or tab (kinds 18, 9) with txtStart >= 0
  // gets "n" = txtStart.
  Evento(int kind, ObjBase* elm, int mark, int removed, int redoIdx, int redoPos, int undoIdx,
         int undoPos, int txtStart, int txtLen);
  // Deletes the rest of its chain, then its content.
  ~Evento() override;

  int Mark = 0;      // 1 on the first event of a user action
  int Removed = 0;   // 0 the content was inserted, 1 it was deleted
  int AttEvnt = 0;   // 1: the element applies it itself (slot 72)
  int RedoIdx = 0;   // the element's index in its parent before the change
  int UndoIdx = 0;   // and after it
  int RedoPos = 0;   // the caret before the change
  int UndoPos = 0;   // and after it
  Evento* Next = nullptr;  // owned: the next event of the chain
  int Kind = 0;

protected:
  // An event of the given kind with no element content.
  Evento(int kind, int mark);
};

// The events recorded for one child of a group, as its child events; nests inside the
// event group of the enclosing group.
class EvntGrp : public Evento {
public:
  explicit EvntGrp(int mark, int idx = 0);

  // Records a change of an element, appended to this group; null for a null element. Text
  // (kind 4) records the range; blanks, tabs and separators (18, 9, 10) record txtLen cells.
  Evento* NvoEvnt(int removed, int redoIdx, int redoPos, int undoIdx, int undoPos, ObjBase* elm,
                  int txtStart, int txtLen);
  // A text change replayed by the element itself: kinds 100-107 and 120-123 only; null for
  // any other kind.
  Evento* NvoEvntTxt(int kind, int index, int caret, const int vals[7], const zchar* oldTxt,
                     const zchar* newTxt);
};

// An integer attribute change: code, new value (redo), old value (undo).
class EvntCVal : public Evento {
public:
  EvntCVal(int mark, int index, int code, int newValue, int oldValue);
  int Code = 0;
  int NewVal = 0;
  int OldVal = 0;
};

// A text attribute change; both texts owned, null stays null.
class EvntCStr : public Evento {
public:
  EvntCStr(int mark, int index, int code, const zchar* newTxt, const zchar* oldTxt);
  ~EvntCStr() override;
  int Code = 0;
  zchar* OldTxt = nullptr;
  zchar* NewTxt = nullptr;
};

// A text replacement inside a text element: the caret, seven integers of the replaced range
// (as the text element defines them) and both texts (owned).
class EvntTxtCambio : public Evento {
public:
  EvntTxtCambio(int kind, int mark, int index, int caret, const int vals[7], const zchar* oldTxt,
                const zchar* newTxt);
  ~EvntTxtCambio() override;
  int Caret = 0;
  int Vals[7] = {0, 0, 0, 0, 0, 0, 0};
  zchar* OldTxt = nullptr;
  zchar* NewTxt = nullptr;
};

// A change inside a text element with six integers and two owned texts.
class EvntCambio : public Evento {
public:
  EvntCambio(int kind, int mark, int index, const int vals[6], const zchar* oldTxt,
             const zchar* newTxt);
  ~EvntCambio() override;
  int Vals[6] = {0, 0, 0, 0, 0, 0};
  zchar* OldTxt = nullptr;
  zchar* NewTxt = nullptr;
};

// The page's edit-event list: the undo and redo chains (root event groups linked through
// Next, both owned) and the mark that the next event begins a user action.
class EvntLst : public Elm {
public:
  EvntLst() = default;
  ~EvntLst() override;
  // Deletes a chain (its head deletes the rest).
  void ClrUndo();
  void ClrRedo();

  Evento* UndoChain = nullptr;
  Evento* RedoChain = nullptr;
  int NewAction = 1;
  int Replaying = 0;  // undo or redo runs: what the replay changes is not recorded again
};
