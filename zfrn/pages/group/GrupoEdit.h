// GrupoEdit: the editing layer of every group: the page's edit-event list, the grid tables,
// the design caret of a group and its plain text.
#pragma once

#include <cstdint>
#include <string>

#include "zfrn/elements/GridTbl.h"
#include "zfrn/pages/group/ObjGrp.h"

class EvntLst;

// Owns the page's edit-event list when the group made it (the first group built without
// one): only that group deletes it, after its children are gone.
class GrupoEdit : public ObjGrp {
public:
  GrupoEdit(EvntLst* lst, Vnt2* wnd, Base* parent);
  // Deletes the children, then the edit-event list when this group owns it.
  ~GrupoEdit() override;

  // 1 when a child holds the caret or the group shows the caret of an empty group.
  int GetCaretState() override;                                                // 9
  int SetCaretState(int code) override;                                        // 10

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
  int CaretXMem = -1;   // caret x kept across Up and Down moves; -1 none
  ColTbl Cols;          // column specifications
  RowTbl Rows;          // row specifications and the measures of the last layout

protected:
  std::u16string txt_;  // the last result of GetTxt
};
