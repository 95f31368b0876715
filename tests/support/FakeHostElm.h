// FakeHostElm: a plug-in host element for the elements inside a control: a scrolling element
// that is a property container and answers the host interface as RecordingObjBs does.
#pragma once

#include "support/RecordingObjBs.h"
#include "zfrn/elements/BaseScr.h"

// Its children take missing attributes (its own) and fonts (RecordingObjBs::GetFnt's fields)
// from it; pwd makes it a password input. It lays nothing out and draws nothing.
class FakeHostElm : public BaseScr, public RecordingObjBs {
public:
  FakeHostElm(Vnt2* wnd, Base* parent);

  int pwd = 0;  // IsPwdInput

  // ---- Element interface ----
  int GetElmType() override { return kKindCtl; }
  const zchar* GetAtt(const zchar* name) override;
  int GetCols() override { return 1; }
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll, int wrap,
                   DevCon* dc) override;
  void Paint(int, int, DevCon*, int, int, int, int) override {}
  void SetId(const zchar*) override {}
  int GetBrdr() override { return 0; }
  int GetRows() override { return 1; }
  void SetRows(int) override {}
  void SetCols(int) override {}
  int GetTxtHeight(DevCon*) override { return 16; }
  int MeasureTxt(DevCon*) override { return 1; }
  int GetCellW() override { return 10; }
  int GetCellH() override { return 20; }
  int IsFocusChild(Base*, int, int) override { return 0; }
  void SetFocusChild(Base*, int, Base*) override {}
  void KillFocusChild(Base*, int, Base*) override {}
  void NotifyAll(Base*, int, int) override {}
  void ClrBarHilite() override {}
  int OpenPag(const zchar*, const zchar*, Elm*, int) override { return 0; }
  int ExecOnExit() override { return 0; }
  void SyncBookPart(int) override {}
  void GetDefFnt(const zchar** face, int* size, int* bold, int* italic, int* underline) override;
  int IsPwdInput() override { return pwd; }
  void SetFntItem(int, int, const zchar*) override {}
  int MeasureCols(int first, int count, int* before, int* after, int avail) override;
  int MeasureRows(int first, int count, int* above, int* baseline, int* below, int* spacing,
                  int avail) override;
  void AddCellExtent(int, int, int, int, int, int) override {}
  int PaintBkgnd(int, int, int, int, int, DevCon*, int, int, int, int) override { return 0; }
  int NvoEvntCVal(int, int, int, Base*) override { return 0; }
  int NvoEvntCStr(int, const zchar*, const zchar*, Base*) override { return 0; }
  int GetColsWidth(int, int count) override { return 10 * count; }
  int GetRowsHeight(int, int count, int*) override { return 20 * count; }
};
