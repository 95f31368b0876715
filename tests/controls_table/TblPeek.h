// TblPeek: the table's fields and stores, read and set on a control that ZOtbl.so made,
// for the tests and benchmarks that load the deliverable itself.
#pragma once

#include "controls/table/ObjTbl.h"

// The table's fields and stores, read and set on a control the library made: pointers to
// members need no code of the library, so the tests link none of it.
struct TblPeek : ObjTbl {
  using M = int ObjTbl::*;
  static constexpr M kColCount = &TblPeek::ColCount, kRowCount = &TblPeek::RowCount,
                     kCurCol = &TblPeek::CurCol, kCurRow = &TblPeek::CurRow,
                     kPlainRows = &TblPeek::PlainRows, kAutoAppend = &TblPeek::AutoAppend,
                     kLastRow = &TblPeek::LastRow, kFixedRecCount = &TblPeek::FixedRecCount,
                     kFixedCols = &TblPeek::FixedCols, kMaxColUsed = &TblPeek::MaxColUsed,
                     kFocusState = &TblPeek::FocusState, kEditMode = &TblPeek::EditMode,
                     kPosSet = &TblPeek::PosSet, kLastSortCol = &TblPeek::LastSortCol,
                     kFrameLeft = &TblPeek::FrameLeft, kFrameTop = &TblPeek::FrameTop,
                     kLineH = &TblPeek::LineH, kRowsGrown = &TblPeek::RowsGrown;
  using S = EXml* ObjTbl::*;
  static constexpr S kLines = &TblPeek::Lines, kRows = &TblPeek::Rows,
                     kExtraData = &TblPeek::ExtraData;
};

// The type checks of the sanitizer build would want the library's hidden type information.
__attribute__((no_sanitize("vptr"))) inline int& Field(BotonVrt* c, TblPeek::M m) {
  return static_cast<ObjTbl*>(c)->*m;
}
__attribute__((no_sanitize("vptr"))) inline EXml* Store(BotonVrt* c, TblPeek::S m) {
  return static_cast<ObjTbl*>(c)->*m;
}


// The table's own slots after the interface's, called on a control the library made.
__attribute__((no_sanitize("vptr"))) inline int TblFetchRange(BotonVrt* c, int row) {
  return static_cast<ObjTbl*>(c)->FetchRange(row);
}
__attribute__((no_sanitize("vptr"))) inline int TblReqPage(BotonVrt* c, int page) {
  return static_cast<ObjTbl*>(c)->ReqPage(page);
}
__attribute__((no_sanitize("vptr"))) inline const zchar* TblSrcCellTxt(BotonVrt* c, int index, int kind) {
  return static_cast<ObjTbl*>(c)->GetSrcCellTxt(index, kind);
}
__attribute__((no_sanitize("vptr"))) inline int TblSaveSrcRow(BotonVrt* c, int index, const zchar* text) {
  return static_cast<ObjTbl*>(c)->SaveSrcRow(index, text);
}
