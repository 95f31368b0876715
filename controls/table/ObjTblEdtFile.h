// ObjTblEdtFile: the table the library makes, with its data source.
#pragma once

#include <string>
#include <vector>

#include "controls/table/ObjTbl.h"

// A table fed page by page by a row provider (a database object's edit table). Requests
// and answers are trees made here and freed after each call; the provider's user data is
// never owned. The binding's out pointer (the provider's grid handle) is cleared when the
// table goes, so that the provider never uses a table that is gone.
class ObjTblEdtFile final : public ObjTbl {
public:
  explicit ObjTblEdtFile(ObjBs* host) : ObjTbl(host) {}
  ~ObjTblEdtFile() override;

  // A null provider unbinds the binding that wrote the same out pointer and calls nothing.
  int SetDataSrc(const zchar* headings, void* user, TblRowFn provider,
                 BotonVrt** out) override;                                // 62
  int WriteRowsXml(EXml* mode, EXml* out) override;                       // 63
  int PrintTbl(EXml* arg) override;                                       // 65

  int FetchRange(int row) override;
  int ReqPage(int page) override;
  const zchar* GetSrcCellTxt(int index, int kind) override;
  int SaveSrcRow(int index, const zchar* text) override;

private:
  // A full load of an answer: columns, rows, paging flags, headings and the position.
  void LoadAnswer(EXml* answer);
  // Search-index definitions from an answer's second child (byNumber: the list holds column
  // numbers, else index names matched against the column ids).
  void LoadIndexes(EXml* answer, bool byNumber);
  // The key text of a loaded row: id "\," value items of the columns joined by "\,".
  std::u16string KeyTxt(int row);
  // Calls the provider with a request of that code (child 1 the text given, when any);
  // the answer is handed to use; 0 without a provider.
  template <class Use>
  int Ask(int code, const std::u16string* text, Use use);
  int ColsPresent() const;
  EXml* IdxDefs();

  void* SrcUserData = nullptr;     // the provider's user data, not owned
  TblRowFn SrcProvider = nullptr;  // no provider: no data source
  BotonVrt** SrcOut = nullptr;     // the binding's out pointer, cleared when the table goes
  std::u16string SrcHeadings;      // comma-separated column headings, "&" restarts
  int SrcPos = 0;                  // the last full answer's position cell (current row + 4)
  int SrcRows = 0;                 // rows loaded from the source
  std::vector<int> SrcIdxCols{0};  // [0] the number of search indexes, then their columns
  EXml* SrcIdxDefs = nullptr;      // cell (c, j): definition c of search index j
  std::u16string SrcCellBuf;       // GetSrcCellTxt's answer
};
