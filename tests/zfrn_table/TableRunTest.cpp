// The table page's script in the real engine on the real bridge: it compiles, and it runs
// against the database class talking to the tests' server over MariaDB.
#include "zfrn/wizards/Wizards.h"
#include "zfrn_bridge/BridgeFixture.h"
#include "zfrn_table/TableFixture.h"

namespace {

class ErrBridge : public MnjFrnScr2 {
public:
  std::vector<std::u16string> errors;
  int ShowErr(ScrPage page, const zchar* text, int pos) override {
    errors.push_back(text ? text : u"");
    return MnjFrnScr2::ShowErr(page, text, pos);
  }
};

class TableRun : public BridgeTest {
protected:
  void SetUp() override {
    BridgeTest::SetUp();
    Frn().bridge = &errs;
  }
  std::u16string Gen(const std::u16string& def) {
    XmlPtr args = WzrdArgs(u"table", def);
    XmlPtr result(LinkedXml().NvoElm());
    EXPECT_EQ(WzrdTable(result.get(), args.get()), 1);
    return result->GetVal();
  }
  ErrBridge errs;
};

TEST_F(TableRun, Compiles) {
  const std::u16string page = Gen(
      u"<def><tbl>item</tbl><cols><c><col>code</col><pk>1</pk><nc>10</nc></c><c><col>b</col><pk>2</pk><type>1</type></c><c><col>n</col></c></cols><per>2</per></def>");
  pag = ZPage(page);
  ASSERT_NE(Frn().scr, nullptr);
  EXPECT_NE(pag->ScrObj, nullptr);
  for (auto& e : errs.errors) ADD_FAILURE() << ToUtf8(e);
}

}  // namespace
