// VirtGrp and GrpCells: what the leaves of a group's flow call on their parent group.
#pragma once

#include "zfrn/elements/BaseScr.h"

class EvntGrp;
class EvntLst;

// The container operations of the group family, after the element interface (slots 123 on).
// The group classes implement them; leaves record their design-mode edits through slot 123
// and ask their group for the Page Up and Page Down target through slot 133.
class VirtGrp : public BaseScr {
public:
  using BaseScr::BaseScr;
  ~VirtGrp() override = default;

  // ORDER Container: slots 123-133, after the element interface.
  // Records, before a child is changed or deleted, an edit event for it in the page's
  // edit-event list; nothing while the page is not being edited.
  virtual int NvoEvntElm(Base* child, int atIndex, int pos, int start, int len) = 0;  // 123
  // Replaces the content by the text.
  virtual void SetTxt(const zchar* text) = 0;                                  // 124
  // The next child with the tag after a remembered index; restart begins at the first.
  virtual Base* FindNextByTag(const zchar* tag, int restart) = 0;              // 125
  // The edit commands of a text-entry group; non-zero when they acted.
  virtual int UndoEdt() = 0;                                                   // 126
  virtual int RedoEdt() = 0;                                                   // 127
  virtual int CopyEdt() = 0;                                                   // 128
  virtual int PasteEdt() = 0;                                                  // 129
  virtual int CutEdt() = 0;                                                    // 130
  virtual int DelEdt() = 0;                                                    // 131
  virtual int FindEdt() = 0;                                                   // 132
  // The window y of the row that Page Up (key 33, kind 1) or Page Down (any other key or
  // kind) reaches from the caret row at *y; *x gets the left edge of the content. 1.
  virtual int GetPgUpDnPos(int key, int kind, int* x, int* y) = 0;            // 133
};
inline constexpr int kContainerSlots = 11;

// The event path a group opens for one of its children before the child records an edit
// of its own (a text's deletions and style changes).
class GrpEvntPath {
public:
  // The innermost event group for the child, opening one per group level up to the page,
  // with the child's index; null when the child is no child or the path cannot be opened.
  virtual EvntGrp* NvoEvntGrp(EvntLst* lst, int* index, Base* child) = 0;

protected:
  ~GrpEvntPath() = default;
};

// The pending typing style a group keeps for the text typed next, which its texts' property
// writers change (parts as GrupoEdit::SetFntPart numbers them).
class GrpTypeStyle {
public:
  virtual void SetFntPart(int code, const zchar* text, int value) = 0;

protected:
  ~GrpTypeStyle() = default;
};

// The cell painter a group offers its blank, tab and line-break children while it paints.
class GrpCells {
public:
  // Fills a rectangle of grid cells and records its grid marks: count -1 runs to the end
  // of the content; kind 0 fills nothing, 1 the fill colour, others the background.
  virtual void PaintCells(int col, int row, int cols, int rows, int grid, int rowEnd,
                          int kind, DevCon* dc, int clipLeft, int clipTop, int clipRight,
                          int clipBottom) = 0;

protected:
  ~GrpCells() = default;
};
