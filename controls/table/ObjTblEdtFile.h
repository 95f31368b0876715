// ObjTblEdtFile: the table the library makes, with its data source.
#pragma once

#include "controls/table/ObjTbl.h"

class ObjTblEdtFile final : public ObjTbl {
public:
  explicit ObjTblEdtFile(ObjBs* host) : ObjTbl(host) {}
  ~ObjTblEdtFile() override;

  int SetDataSrc(const zchar* headings, void* user, TblRowFn provider,
                 BotonVrt** out) override;                                // 62
  int WriteRowsXml(EXml* mode, EXml* out) override;                       // 63
  int PrintTbl(EXml* arg) override;                                       // 65

  int FetchRange(int row) override;
  int ReqPage(int page) override;
  const zchar* GetSrcCellTxt(int index, int kind) override;
  int SaveSrcRow(int index, const zchar* text) override;
};
