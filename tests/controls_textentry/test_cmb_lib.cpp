// ZOedt.so and ZOcmb.so as the host sees them: one class in two libraries that differ in
// the type name, the default id and the item list made at once.
#include <gtest/gtest.h>

#include "HostCtx.h"
#include "support/CtlPlugin.h"
#include "support/RecordingDevCon.h"
#include "support/RecordingMnjWin.h"
#include "support/RecordingObjBs.h"
#include "support/XmlTree.h"

namespace {

std::u16string Str(const zchar* s) { return s ? s : u"(null)"; }

TEST(CmbLib, BothLibrariesMakeTheirModeOfTheControl) {
  const struct {
    const char* lib;
    const zchar* type;
    const zchar* page;
  } rows[] = {{"ZOedt", u"edt", u"_zs_edtedt"}, {"ZOcmb", u"cmb", u"_zs_edtcmb"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.lib);
    const CtlPlugin lib(r.lib);
    ASSERT_TRUE(lib.ok()) << lib.path();
    EXPECT_FALSE(DefinedDynSymbols(lib.path()).empty()) << "nm reads it";
    EXPECT_EQ(StrayCtlSymbols(lib.path()), std::vector<std::string>{});
    RecordingMnjWin win;
    HostCtx ctx{};
    ctx.Xml = &LinkedXml();
    RecordingObjBs host;
    host.xml = &LinkedXml();
    TxtEdtDouble ed;
    host.txtEdt = &ed;
    BotonVrt* c = lib.Nvo(r.type, &host, &win, &ctx);
    ASSERT_NE(c, nullptr);
    host.control = c;
    EXPECT_EQ(Str(c->GetTypeName()), r.type);
    EXPECT_EQ(Str(c->GetEdtPagName()), r.page);
    EXPECT_EQ(Str(host.Att(u"id")), r.type) << "the default id";
    EXPECT_EQ(Str(host.Att(u"dim")), u"7,1");
    EXPECT_EQ(c->HasChildElms(), 1);
    // The editor leaves the 14 pixels of the drop button free.
    host.paintDim.w = 100;
    RecordingDevCon dc;
    c->MeasureContent(nullptr, nullptr, &dc, 0);
    const bool edit = r.type[0] == 'e';
    EXPECT_EQ(ed.Count(u"Place"), edit ? 1 : 0) << "the combo box has no editor to place";
    if (edit) {
      EXPECT_EQ(ed.calls[1], u"Place|0|0|87|0");
    }
    // Items arrive as a rowset: the edit box had a list from the start, the combo makes it.
    host.children.push_back({u"rec", u"", {{u"txt", u"one"}}});
    c->ApplyAtts();
    EXPECT_EQ(Str(c->GetItemTxt(0, nullptr, 0)), u"one");
    lib.Del(c);
  }
}

}  // namespace
