// A page's "tbl" element gets its control from ZOtbl.so through the element factory.
#include "shared/ztext.h"
#include "tests/controls_table/TblHostFixture.h"

namespace {

// Builds a page from text whose table gives no id or dim, follows the first hosted element to its
// control, then deletes the page and counts what was released.
TEST_F(TblHostTest, PageTableIsHostedByTheLibrarysControl) {
  auto pag = ZPage(u"<pag><tbl><col name='a'/><col name='b'/></tbl></pag>");
  ObjetoX* h = FirstHost(pag.get());
  ASSERT_NE(h, nullptr);
  ASSERT_NE(h->GetCtl(), nullptr);
  EXPECT_EQ(U16(h->GetCtl()->GetTypeName()), u"tbl");
  EXPECT_EQ(loads(), std::vector<std::u16string>{u"ZOtbl"});
  ObjBs* host = h;
  EXPECT_EQ(U16(host->GetAtt(u"id", 0, 0)), u"table") << "the control's default stays";
  EXPECT_EQ(U16(host->GetAtt(u"dim", 0, 0)), u"40,7");
  EXPECT_EQ(host->GetChildCount(), 2) << "the page's columns replaced the defaults";
  EXPECT_EQ(U16(host->GetChildAtt(1, u"name")), u"b");
  // Read just before the page goes, so the difference of one belongs to this deletion and not to
  // earlier ones.
  const int before = dels();
  pag.reset();
  EXPECT_EQ(dels() - before, 1);
}

}  // namespace
