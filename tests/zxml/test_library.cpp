// Zxml.so loaded by name, as every other library loads it: its one export fills the table,
// and trees are built, streamed and deleted through the table alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "support/ApiTblDouble.h"
#include "support/CncPipe.h"
#include "support/TempDir.h"
#include "support/TestText.h"
#include "text/zstring.h"
#include "xml/XmlTbl.h"

namespace {

// Checks the library through its whole life: load, find the export, fill the table, use the cells,
// unload. The table is filled twice to show that a repeat changes nothing. One tree is then built,
// copied, sent through a pipe into a second element and compared, and it later serves as the
// target of the row loader. Everything made from the table is deleted before the library is freed.
TEST(Library, OpenXmlHFillsTheTableOfTheLoadedLibrary) {
  ApiTblDouble api;
  void* lib = api.tbl.LibLoad(u"Zxml", 0);
  ASSERT_NE(lib, nullptr) << "Zxml.so is built beside the tests";
  auto open = reinterpret_cast<OpenXmlHFn>(api.tbl.LibGetProc(lib, "OpenXmlH"));
  ASSERT_NE(open, nullptr);

  XmlTbl tbl{};
  int marks[4];
  // Distinct addresses go into the reserved cells first, so a write to any of them by the open
  // call shows up afterwards.
  for (int i = 0; i < 4; ++i) tbl.Rsv3[i] = &marks[i];
  void* result = open(&tbl, CncPipe::Tbl(), api.Tbl());
  EXPECT_EQ(result, reinterpret_cast<void*>(tbl.NvoZstring));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tbl.Rsv3[i], &marks[i]) << "slot " << 3 + i;
  void* const* cells = reinterpret_cast<void* const*>(&tbl);
  for (int slot : {0, 1, 2, 7, 8, 9, 10, 11, 12, 13, 14, 15}) EXPECT_NE(cells[slot], nullptr) << slot;
  XmlTbl again = tbl;
  open(&again, CncPipe::Tbl(), api.Tbl());
  EXPECT_EQ(std::memcmp(&again, &tbl, sizeof tbl), 0);

  // A tree made, copied, streamed and deleted through the table.
  EXml* e = tbl.NvoElm();
  e->SetName(u"req");
  e->SetAttVal(u"a", u"1");
  e->AddChild(u"x", u"9")->AddChild(u"y", nullptr);
  EXml* copy = tbl.NvoElmCopy(e);
  EXPECT_EQ(copy->IsEqual(e), 1);
  CncPipe pipe;
  tbl.SendTree(e, pipe.Cnc());
  EXml* got = nullptr;
  tbl.NvoElmOut(&got);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(tbl.RecvTree(got, pipe.Cnc(), 0), 1);
  EXPECT_EQ(U16(got->GetName()), u"req");
  EXPECT_EQ(got->IsEqual(e), 1);
  tbl.DelElm(got);
  tbl.DelElm(copy);
  tbl.DelElm(nullptr);

  AXml* att = nullptr;
  EXPECT_EQ(tbl.NvoAtt(&att, u"n", u"v"), &att);
  EXPECT_EQ(U16(att->GetVal()), u"v");
  delete att;
  zstring* s = nullptr;
  tbl.NvoZstring(&s);
  s->AddTxt(u"a\"b");
  // The three characters a"b gain one backslash, which gives 4; the terminator is not counted, so
  // the buffer needs at least 5 places.
  EXPECT_EQ(tbl.GetEscLen(s->GetTxt()), 4);
  zchar esc[8];
  tbl.EscTxt(s->GetTxt(), esc, 8);
  EXPECT_EQ(U16(esc), u"a\\\"b");
  tbl.UnescTxt(esc);
  EXPECT_EQ(U16(esc), u"a\"b");
  delete s;

  TempDir dir;
  std::string path = dir.Sys("zxml-library-rows");
  FILE* f = std::fopen(path.c_str(), "wb");
  // The length is given explicitly because the second byte is zero and would end a C string.
  std::fwrite("\x03\x00ok\n", 1, 5, f);
  std::fclose(f);
  EXPECT_EQ(tbl.LoadRows(e, FromUtf8(path).c_str()), 1);
  // Position 0 held x=9 until now, so reading ok there shows that the loaded row was not appended
  // behind it.
  EXPECT_EQ(U16(e->GetChildAt(0)->GetVal()), u"ok");
  std::remove(path.c_str());
  tbl.DelElm(e);
  EXPECT_EQ(api.tbl.LibFree(lib), 1);
}

}  // namespace
