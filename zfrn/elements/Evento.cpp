// Edit events: the copies they hold, their factory and the chains they form.
#include "zfrn/elements/Evento.h"

#include <algorithm>
#include <string>

#include "shared/ztext.h"
#include "zfrn/elements/Base.h"

namespace {

// Builds edit events that own copies of what they describe, so they do not depend on the live
// elements or on the caller's strings. EvntGrp creates them: it chooses the event class and the
// range arguments by kind, passes on its own mark, and adds the event to itself as a child.
// Deleting the head of a chain deletes all events linked behind it, which is how EvntLst clears
// its undo and redo chains.
zchar* CopyTxt(const zchar* s) {
  if (!s) return nullptr;
  zchar* out = new zchar[TxtLen(s) + 1];
  TxtCpy(out, s);
  return out;
}

}  // namespace

Evento::Evento(int kind, int mark) : Mark(mark), Kind(kind) {}

Evento::Evento(int kind, ObjBase* elm, int mark, int removed, int redoIdx, int redoPos,
               int undoIdx, int undoPos, int txtStart, int txtLen)
    : Mark(mark), Removed(removed), RedoIdx(redoIdx), UndoIdx(undoIdx < 0 ? redoIdx : undoIdx),
      RedoPos(redoPos), UndoPos(undoPos < 0 ? redoPos : undoPos), Kind(kind) {
  if (elm) Elm::Copy(elm, 0);
  if (kind == kKindText && txtStart >= 0) {
    // The copy of a run holds its text in its first child; the copy of a whole text in the
    // first child of its first run.
    Elm* run = GetChild(0);
    // Goes down one level only when the first child has no text of its own, which tells a copied
    // whole text from a copied run.
    if (run && !run->GetStr(kSlotText) && run->GetChild(0)) run = run->GetChild(0);
    if (run) {
      const zchar* text = run->GetStr(kSlotText);
      const size_t len = TxtLen(text);
      // Start and length are clamped to the text: start 3 and length 10 in a text of 5 keep the
      // last 2 characters, and a start of 9 keeps none.
      const size_t start = std::min(static_cast<size_t>(txtStart), len);
      const size_t n = txtLen < 0 ? len - start : std::min(static_cast<size_t>(txtLen), len - start);
      if (text) {
        // The part is copied out first because text may point into the very string that SetStr
        // replaces.
        const std::u16string part(text + start, n);
        run->SetStr(kSlotText, part.c_str(), part.size());
      }
    }
  } else if ((kind == kKindTab || kind == kKindBlanco) && txtStart >= 0) {
    // Overwrites the count copied from the element, so removing 2 of 5 blanks records 2, the
    // number CellElm::ApplyEvnt reads back.
    SetAttNum(u"n", txtStart);
  }
}

Evento::~Evento() {
  // Chains can be long: unlink and delete them in a loop rather than by recursion.
  Evento* e = Next;
  Next = nullptr;
  while (e) {
    Evento* next = e->Next;
    // Each event is unlinked before it is deleted; otherwise its destructor would delete the rest
    // of the chain and leave next dangling.
    e->Next = nullptr;
    delete e;
    e = next;
  }
}

EvntGrp::EvntGrp(int mark, int idx) : Evento(kEvntGrpKind, mark) {
  RedoIdx = UndoIdx = idx;
}

Evento* EvntGrp::NvoEvnt(int removed, int redoIdx, int redoPos, int undoIdx, int undoPos,
                         ObjBase* elm, int txtStart, int txtLen) {
  if (!elm) return nullptr;
  const int kind = elm->GetElmType();
  int start = 0, len = -1;
  if (kind == kKindText) {
    start = txtStart;
    len = txtLen;
  } else if (kind == kKindTab || kind == kKindSeparad || kind == kKindBlanco) {
    // For blanks and tabs the cell count arrives in txtLen but is handed on as the constructor's
    // txtStart, which stores it as "n".
    start = txtLen;
  }
  Evento* ev = new Evento(kind, elm, Mark, removed, redoIdx, redoPos, undoIdx, undoPos, start, len);
  ev->SetParent(this);
  AddElm(ev);
  return ev;
}

Evento* EvntGrp::NvoEvntTxt(int kind, int index, int caret, const int vals[7],
                            const zchar* oldTxt, const zchar* newTxt) {
  static const int kZero[7] = {0, 0, 0, 0, 0, 0, 0};
  // The event constructors copy a fixed number of integers without a null test, so a missing array
  // is replaced by zeros.
  if (!vals) vals = kZero;
  Evento* ev = nullptr;
  if (kind >= kEvntTxtFirst && kind <= kEvntTxtLast) {
    ev = new EvntTxtCambio(kind, Mark, index, caret, vals, oldTxt, newTxt);
  } else if (kind >= kEvntCambioFirst && kind <= kEvntCambioLast) {
    // EvntCambio holds six integers, so vals[0] is left out and vals[1] to vals[6] are stored.
    ev = new EvntCambio(kind, Mark, index, vals + 1, oldTxt, newTxt);
  } else {
    return nullptr;
  }
  ev->SetParent(this);
  AddElm(ev);
  return ev;
}

EvntCVal::EvntCVal(int mark, int index, int code, int newValue, int oldValue)
    : Evento(kEvntCValKind, mark), Code(code), NewVal(newValue), OldVal(oldValue) {
  AttEvnt = 1;
  RedoIdx = UndoIdx = index;
}

// Takes the new text before the old one, the reverse of EvntTxtCambio and EvntCambio; swapped
// arguments would compile without complaint.
EvntCStr::EvntCStr(int mark, int index, int code, const zchar* newTxt, const zchar* oldTxt)
    : Evento(kEvntCStrKind, mark), Code(code), OldTxt(CopyTxt(oldTxt)), NewTxt(CopyTxt(newTxt)) {
  AttEvnt = 1;
  RedoIdx = UndoIdx = index;
}

EvntCStr::~EvntCStr() {
  delete[] OldTxt;
  delete[] NewTxt;
}

EvntTxtCambio::EvntTxtCambio(int kind, int mark, int index, int caret, const int vals[7],
                             const zchar* oldTxt, const zchar* newTxt)
    : Evento(kind, mark), Caret(caret), OldTxt(CopyTxt(oldTxt)), NewTxt(CopyTxt(newTxt)) {
  AttEvnt = 1;
  RedoIdx = UndoIdx = index;
  // One caret position serves both directions, undo and redo.
  RedoPos = UndoPos = caret;
  std::copy(vals, vals + 7, Vals);
}

EvntTxtCambio::~EvntTxtCambio() {
  delete[] OldTxt;
  delete[] NewTxt;
}

EvntCambio::EvntCambio(int kind, int mark, int index, const int vals[6], const zchar* oldTxt,
                       const zchar* newTxt)
    : Evento(kind, mark), OldTxt(CopyTxt(oldTxt)), NewTxt(CopyTxt(newTxt)) {
  AttEvnt = 1;
  RedoIdx = UndoIdx = index;
  std::copy(vals, vals + 6, Vals);
}

EvntCambio::~EvntCambio() {
  delete[] OldTxt;
  delete[] NewTxt;
}

EvntLst::~EvntLst() {
  ClrUndo();
  ClrRedo();
}

void EvntLst::ClrUndo() {
  delete UndoChain;
  // Resetting the pointer lets the chain be cleared again, as the destructor does, without a
  // second delete of the same events.
  UndoChain = nullptr;
}

void EvntLst::ClrRedo() {
  delete RedoChain;
  RedoChain = nullptr;
}
