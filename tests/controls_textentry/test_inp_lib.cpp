// ZOinp.so as the host sees it: its dynamic symbols, the field it makes and its deletion.
#include <gtest/gtest.h>

#include "HostCtx.h"
#include "support/CtlPlugin.h"
#include "support/RecordingMnjWin.h"
#include "support/RecordingObjBs.h"
#include "support/XmlTree.h"

namespace {

std::u16string Str(const zchar* s) { return s ? s : u"(null)"; }

TEST(InpLib, DefinesOnlyItsExportsAndTheInterfacesTypeInfo) {
  const CtlPlugin lib("ZOinp");
  ASSERT_TRUE(lib.ok()) << lib.path();
  EXPECT_FALSE(DefinedDynSymbols(lib.path()).empty()) << "nm reads it";
  EXPECT_EQ(StrayCtlSymbols(lib.path()), std::vector<std::string>{});
}

TEST(InpLib, ANewFieldSetsItsDefaultsAndGoesCleanly) {
  const CtlPlugin lib("ZOinp");
  ASSERT_TRUE(lib.ok()) << lib.path();
  RecordingMnjWin win;
  HostCtx ctx{};
  ctx.Xml = &LinkedXml();
  RecordingObjBs host;
  TxtEdtDouble ed;
  host.txtEdt = &ed;
  BotonVrt* c = lib.Nvo(u"inp", &host, &win, &ctx);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Str(host.Att(u"id")), u"inp");
  EXPECT_EQ(Str(host.Att(u"dim")), u"5,1");
  EXPECT_EQ(Str(c->GetTypeName()), u"inp");
  EXPECT_EQ(Str(c->GetEdtPagName()), u"_zs_edtinp");
  EXPECT_EQ(c->HasChildElms(), 0);
  EXPECT_EQ(c->GetHost(), &host);
  // The field works across the boundary: a stored number comes back.
  host.atts[u"type"] = u"number";
  c->SetVal(u"12.5");
  EXPECT_EQ(Str(c->GetVal(0, 0, 0)), u"12.5");
  lib.Del(c);  // its texts and its element go with it (the sanitizer run checks)
  lib.Del(nullptr);
}

}  // namespace
