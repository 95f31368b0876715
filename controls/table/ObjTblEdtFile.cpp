// ObjTblEdtFile: the data-source slots.
#include "controls/table/ObjTblEdtFile.h"

ObjTblEdtFile::~ObjTblEdtFile() = default;

int ObjTblEdtFile::SetDataSrc(const zchar*, void*, TblRowFn, BotonVrt**) { return 0; }
int ObjTblEdtFile::WriteRowsXml(EXml*, EXml*) { return 0; }
int ObjTblEdtFile::PrintTbl(EXml*) { return 0; }
int ObjTblEdtFile::FetchRange(int) { return 0; }
int ObjTblEdtFile::ReqPage(int) { return 0; }
const zchar* ObjTblEdtFile::GetSrcCellTxt(int, int) { return nullptr; }
int ObjTblEdtFile::SaveSrcRow(int, const zchar*) { return 0; }
