// TestGrp and TestPag: a small group and page standing in for the group family in element
// tests: a grid of fixed column and row specs, flow layout of its children, the group's
// caret forwarding, a record of painted cells and of edit events, and style-sheet rules.
#pragma once

#include <memory>
#include <vector>

#include "zfrn/elements/Evento.h"
#include "zfrn/elements/GridTbl.h"
#include "zfrn/elements/PagCss.h"
#include "zfrn/pages/group/VirtGrp.h"

class TestGrp : public VirtGrp, public GrpCells {
public:
  // Without a list the group makes its own and owns it. "dim" is 0,0,cellW,cellH.
  TestGrp(EvntLst* lst, Vnt2* wnd, Base* parent, int cellW, int cellH);
  ~TestGrp() override;

  struct CellPaint {
    int col, row, cols, rows, grid, rowEnd, kind;
  };
  std::vector<CellPaint> painted;
  struct EvntElmCall {
    Base* child;
    int atIndex, pos, start, len;
  };
  std::vector<EvntElmCall> evntElm;
  int layouts = 0;
  ColTbl cols;
  RowTbl rows;

  // Appends a child element; returns it.
  template <class T>
  T* Add(T* child) {
    InsChild(GetChildCnt(), child);
    return child;
  }

  int GetElmType() override { return kKindGroup; }
  int GetCols() override;
  int GetCaretState() override;
  int SetCaretState(int code) override;
  Base* GetElmAt(int x, int y) override;
  // Places the children in the grid (flow, rows, their own layouts) and updates the bars.
  void Layout(DevCon* dc) override;
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll, int wrap,
                   DevCon* dc) override;
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;
  const zchar* GetId() override;

  void SetId(const zchar* id) override;
  int GetBrdr() override;
  int GetRows() override;
  void SetRows(int rows) override;
  void SetCols(int cols) override;
  int GetTxtHeight(DevCon*) override { return 16; }
  int MeasureTxt(DevCon*) override { return 1; }
  int GetCellW() override;
  int GetCellH() override;
  int IsFocusChild(Base*, int, int) override { return 0; }
  void SetFocusChild(Base*, int, Base*) override {}
  void KillFocusChild(Base*, int, Base*) override {}
  void NotifyAll(Base*, int, int) override {}
  void ClrBarHilite() override {}
  int OpenPag(const zchar*, const zchar*, Elm*, int) override { return 0; }
  int ExecOnExit() override { return 0; }
  void SyncBookPart(int) override {}
  void GetDefFnt(const zchar** face, int* size, int* bold, int* italic, int* underline) override;
  int IsPwdInput() override { return 0; }
  void SetFntItem(int, int, const zchar*) override {}
  int MeasureCols(int first, int count, int* before, int* after, int avail) override;
  int MeasureRows(int first, int count, int* above, int* baseline, int* below, int* spacing,
                  int avail) override;
  void AddCellExtent(int row, int height, int above, int ascent, int below, int extra) override;
  int PaintBkgnd(int, int, int, int, int, DevCon*, int, int, int, int) override { return 0; }
  int NvoEvntCVal(int, int, int, Base*) override { return 0; }
  int NvoEvntCStr(int, const zchar*, const zchar*, Base*) override { return 0; }
  int GetColsWidth(int first, int count) override;
  int GetRowsHeight(int first, int count, int* extra) override;

  // Records the call and, with an edit-event list, the removal event as the group family
  // does: a root event group on the undo chain holding the event.
  int NvoEvntElm(Base* child, int atIndex, int pos, int start, int len) override;
  void SetTxt(const zchar*) override {}
  Base* FindNextByTag(const zchar*, int) override { return nullptr; }
  int UndoEdt() override { return 0; }
  int RedoEdt() override { return 0; }
  int CopyEdt() override { return 0; }
  int PasteEdt() override { return 0; }
  int CutEdt() override { return 0; }
  int DelEdt() override { return 0; }
  int FindEdt() override { return 0; }
  int GetPgUpDnPos(int, int, int*, int*) override { return 0; }

  void PaintCells(int col, int row, int cols, int rows, int grid, int rowEnd, int kind,
                  DevCon* dc, int clipLeft, int clipTop, int clipRight, int clipBottom) override;

private:
  int Dim(int i);
  std::unique_ptr<EvntLst> ownLst_;
};

// A page: an edit root with the page flag whose style sheet is a list of rules (not owned).
class TestPag : public TestGrp, public PagCss {
public:
  TestPag(EvntLst* lst, Vnt2* wnd, Base* parent, int cellW, int cellH);
  EXml* rules = nullptr;

  const zchar* GetCssAtt(const zchar* name, const zchar* tag, const zchar* style,
                         int mode) override;
  void GetCssFnt(zchar* face, int* size, int* bold, int* underline, int* italic, int* j,
                 const zchar* tag, const zchar* style, int mode) override;
};
