// ObjTbl: the table (grid) control, its stores of lines, rows, metrics and extra data.
#pragma once

#include "ZDefs.h"
#include "controls/common/CtlBase.h"

class EXml;

// The table's model and the slots that depend only on it. The data-source slots are left
// to ObjTblEdtFile, the class the library makes. The host is never owned; the four stores
// are owned and freed through the context's XML table.
class ObjTbl : public CtlBase {
public:
  explicit ObjTbl(ObjBs* host);

  // ---- Slots ------------------------------------------------------------------------------
  const zchar* GetEdtPagName() override { return u"_zs_edttbl"; }       // 39
  void CalcLayout(int*, int*, int*, int*, int*, int*, int*, DevCon*) override {}  // 41
  int WriteValRec(EXml*, const zchar*, int, int, EXml*) override { return 0; }    // 48
  int ReadValRec(int, int, int, int, int, EXml*, int, int, int, EXml*, int, int) override {
    return 0;
  }                                                                       // 49
  void AddFormVal(EXml*, int, int) override {}                            // 51
  int WriteHtml(int, int, EXml*) override { return 0; }                   // 53
  int SetDataSrc(const zchar* headings, void* user, TblRowFn provider,
                 BotonVrt** out) override = 0;                            // 62
  int WriteRowsXml(EXml* mode, EXml* out) override = 0;                   // 63
  int HasChildElms() override { return 1; }                               // 64
  int PrintTbl(EXml* arg) override = 0;                                   // 65
  void Paint(int, int, DevCon*, int, int, int, int) override {}           // 66

  // ---- After the interface's slots, called only inside this library ----------------------
  virtual ~ObjTbl();
  // Rows before the first (row < 0) or past the last loaded one from the data source.
  virtual int FetchRange(int row) = 0;
  // -1 the whole load, 0 the first page, 1 the last page; 0 without a source.
  virtual int ReqPage(int page) = 0;
  virtual const zchar* GetSrcCellTxt(int index, int kind) = 0;
  virtual int SaveSrcRow(int index, const zchar* text) = 0;

protected:
  EXml* Lines = nullptr;        // line i: column i and row i at once, cells by position
  EXml* Rows = nullptr;         // one child per row, named by its key
  EXml* CellMetrics = nullptr;  // measured cell sizes
  EXml* ExtraData = nullptr;    // values kept under keys that name no row
};
