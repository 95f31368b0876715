// The window configuration: the default text, loading with the default and the .bad copy,
// saving without the session section and the password, values and their pseudo sections,
// the copy into XML-library elements, path texts and pages saved on the server.
#include <memory>
#include <string>

#include "CfgFixture.h"
#include "support/RecordingZdbs.h"
#include "support/XmlTree.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// The default configuration as the file format gives it, byte for byte.
const std::u16string kDefault =
    u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r"
    u"<config xmlns=\"http://www.zelvarine.com/2003/ZSchema\">\r"
    u"\t<start frame=\"_zs_frame\" page=\"_zs_ini.zpl\"/>\r"
    u"\t<win dim=\"20,20,760,560\"/>\r"
    u"\t<server pages=\"127.0.0.1\" local=\"\"/>\r"
    u"\t<user name=\"USER\" password=\"\" role=\"\" language=\"ENGLISH\"/>\r"
    u"</config>\r";

TEST_F(CfgTest, DefaultText_IsTheFileFormatsAndWellFormed) {
  XmlDct doc;
  Vnt2::GetCfgDflt(&doc);
  ASSERT_NE(doc.GetBuf()->GetTxt(), nullptr);
  EXPECT_EQ(U16(doc.GetBuf()->GetTxt()), kDefault);
  WriteCfg(doc.GetBuf()->GetTxt(), "default.zpl");
  EXPECT_EQ(XPath("string(/*[local-name()='config']/*[local-name()='user']/@language)",
                  "default.zpl"),
            "ENGLISH");
}

TEST_F(CfgTest, Load_MissingFileGivesTheDefaultAndWritesNothing) {
  auto w = Wnd();
  ASSERT_EQ(w->LoadCfg(u"config.zpl"), 1);
  EXPECT_EQ(w->GetCfgPath(), FromUtf8(dir.Sys("config.zpl")));
  struct {
    const zchar* section;
    const zchar* key;
    const char16_t* value;
  } rows[] = {
      {u"start", u"frame", u"_zs_frame"},  {u"start", u"page", u"_zs_ini.zpl"},
      {u"win", u"dim", u"20,20,760,560"},  {u"server", u"pages", u"127.0.0.1"},
      {u"server", u"local", u""},          {u"user", u"name", u"USER"},
      {u"user", u"password", u""},         {u"user", u"language", u"ENGLISH"},
      {u"win", u"max", u"<null>"},         {u"emp", u"name", u"<null>"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.section) + "/" + ToUtf8(r.key));
    EXPECT_EQ(Val(*w, r.section, r.key), r.value);
  }
  EXPECT_FALSE(dir.Exists("config.zpl"));
}

TEST_F(CfgTest, Load_WithoutNameOrFolderFails) {
  auto w = Wnd();
  EXPECT_EQ(w->LoadCfg(nullptr), 0);
  EXPECT_EQ(w->LoadCfg(u""), 0);
  RecordingVnt2 none;  // no program folder and no parent
  EXPECT_EQ(none.LoadCfg(u"config.zpl"), 0);
  EXPECT_EQ(none.GetCfgDoc(), nullptr);
  // Without a document every value reads as the empty text and saving does nothing.
  EXPECT_EQ(Val(none, u"user", u"name"), u"");
  none.SaveCfg();
  // A window without a folder of its own reads its parent's.
  RecordingVnt2 child;
  child.SetOwner(w.get());
  EXPECT_EQ(child.LoadCfg(u"configEdt.zpl"), 1);
  EXPECT_EQ(child.GetCfgPath(), FromUtf8(dir.Sys("configEdt.zpl")));
}

// A hand-edited file that does not parse must survive the save that follows.
TEST_F(CfgTest, Load_UnusableFileIsKeptAsBadAndTheDefaultUsed) {
  struct {
    std::string bytes;
    const char* note;
  } rows[] = {
      {"<config><server pages=\"srv9\"><user name=\"ana\" password=\"pw\"/></config>",
       "unclosed section"},
      {"<config><user name=\"ana\" password=\"pw></config>", "unclosed value"},
      {"", "empty file"},
      {"<settings pages=\"srv9\"/>", "no config element"},
      {"server=srv9 user=ana", "not XML at all"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    dir.Write("config.zpl.bad", "an older copy");
    dir.Write("config.zpl", r.bytes);
    auto w = Wnd();
    ASSERT_EQ(w->LoadCfg(u"config.zpl"), 1);
    EXPECT_EQ(Val(*w, u"server", u"pages"), u"127.0.0.1");
    EXPECT_FALSE(dir.Exists("config.zpl"));
    EXPECT_EQ(dir.Read("config.zpl.bad"), r.bytes);
    w->SaveCfg();
    EXPECT_EQ(dir.Read("config.zpl.bad"), r.bytes) << "the save must not touch the copy";
    EXPECT_EQ(XPath("string(//*[local-name()='server']/@pages)"), "127.0.0.1");
  }
}

TEST_F(CfgTest, Save_HasNoTempSectionAndAnEmptyPassword) {
  WriteCfg(CfgText(u"ana", u"s3cret"));
  auto w = Wnd();
  ASSERT_EQ(w->LoadCfg(u"config.zpl"), 1);
  w->SetCfg(u"temp", u"_z_bGblA", u"1");
  w->SetCfg(u"emp", u"name", u"R&D <Sur>");
  EXPECT_EQ(Val(*w, u"temp", u"_z_bGblA"), u"1");
  w->SaveCfg();
  EXPECT_EQ(XPath("count(//*[local-name()='temp'])"), "0");
  EXPECT_EQ(XPath("count(//*[local-name()='user']/@password)"), "1");
  EXPECT_EQ(XPath("string(//*[local-name()='user']/@password)"), "");
  EXPECT_EQ(ReadCfg().find(u"s3cret"), std::u16string::npos);
  // Values are plain text: escaped in the file, the same text when read back.
  EXPECT_EQ(XPath("string(//*[local-name()='emp']/@name)"), "R&D <Sur>");
  // The password stays in memory for the run (the login reads it raw).
  EXPECT_EQ(Val(*w, u"user", u"password", 1), u"s3cret");
  EXPECT_EQ(Val(*w, u"temp", u"_z_bGblA"), u"<null>");

  auto again = Wnd();
  ASSERT_EQ(again->LoadCfg(u"config.zpl"), 1);
  EXPECT_EQ(Val(*again, u"emp", u"name"), u"R&D <Sur>");
  EXPECT_EQ(Val(*again, u"user", u"role"), u"r1");
}

TEST_F(CfgTest, PasswordNotSaved_ReadsEmptyAtOnceAndIsWrittenEmpty) {
  WriteCfg(CfgText(u"ana", u"s3cret"));
  auto w = Wnd();
  ASSERT_EQ(w->LoadCfg(u"config.zpl"), 1);
  EXPECT_EQ(w->SetCfg(u"_password", u"Save", u"Y"), 0);
  EXPECT_EQ(Val(*w, u"user", u"password"), u"s3cret");
  EXPECT_EQ(w->SetCfg(u"_password", u"Save", u"N"), 1);
  EXPECT_EQ(Val(*w, u"user", u"password"), u"") << "read before any save";
  EXPECT_EQ(Val(*w, u"user", u"password", 1), u"s3cret");
  // The pseudo section is never stored.
  EXPECT_EQ(Val(*w, u"_password", u"Save"), u"<null>");
  w->SaveCfg();
  EXPECT_EQ(Val(*w, u"user", u"password", 1), u"");
  EXPECT_EQ(XPath("string(//*[local-name()='user']/@password)"), "");
  EXPECT_EQ(XPath("count(//*[local-name()='_password'])"), "0");
}

TEST_F(CfgTest, SetCfg_SectionsKeysAndTheServerOverride) {
  auto w = Wnd();
  ASSERT_EQ(w->LoadCfg(u"config.zpl"), 1);
  w->calls.clear();
  // A new server address drops the override first.
  EXPECT_EQ(w->SetCfg(u"server", u"pages", u"//10.1.1.1:1801"), 1);
  EXPECT_EQ(w->CallsOf("SetSrvPag"), std::vector<std::u16string>{u"SetSrvPag||-1"});
  EXPECT_EQ(Val(*w, u"server", u"pages"), u"//10.1.1.1:1801");
  w->calls.clear();
  w->SetCfg(u"server", u"local", u"pages");
  EXPECT_TRUE(w->CallsOf("SetSrvPag").empty());
  // Other "_" sections are ignored; an empty value keeps its key.
  EXPECT_EQ(w->SetCfg(u"_other", u"x", u"1"), 0);
  EXPECT_EQ(Val(*w, u"_other", u"x"), u"<null>");
  EXPECT_EQ(w->SetCfg(u"user", u"role", u""), 1);
  EXPECT_EQ(Val(*w, u"user", u"role"), u"");
  // A missing section is made; an entity-like value is not decoded.
  EXPECT_EQ(w->SetCfg(u"edtxml", u"clrTag", u"&amp;0,0,255"), 1);
  EXPECT_EQ(Val(*w, u"edtxml", u"clrTag"), u"&amp;0,0,255");
  w->SaveCfg();
  auto again = Wnd();
  ASSERT_EQ(again->LoadCfg(u"config.zpl"), 1);
  EXPECT_EQ(Val(*again, u"edtxml", u"clrTag"), u"&amp;0,0,255");
  EXPECT_EQ(Val(*again, u"server", u"local"), u"pages");
}

TEST_F(CfgTest, CopyCfgToXml_CopiesTheTopWindowsConfig) {
  WriteCfg(CfgText(u"ana", u"", u"\t<emp name=\"Sur\"><extra a=\"1\"/></emp>\r"));
  auto top = Wnd();
  ASSERT_EQ(top->LoadCfg(u"config.zpl"), 1);
  RecordingVnt2 dialog;
  dialog.SetOwner(top.get());
  XmlPtr copy(LinkedXml().NvoElm());
  dialog.CopyCfgToXml(copy.get());
  EXPECT_EQ(U16(copy->GetAttValOrNull(u"xmlns")), u"http://www.zelvarine.com/2003/ZSchema");
  ASSERT_EQ(copy->GetChildCount(nullptr), 4u);
  EXPECT_EQ(U16(copy->GetChild(u"server", 0, 0, 0)->GetAttValOrNull(u"pages")), u"10.0.0.5");
  EXPECT_EQ(U16(copy->GetChild(u"user", 0, 0, 0)->GetAttValOrNull(u"role")), u"r1");
  EXPECT_EQ(U16(copy->GetChild(u"emp", 0, 0, 0)->GetChild(u"extra", 0, 0, 0)->GetAttValOrNull(u"a")),
            u"1");
}

TEST_F(CfgTest, GetPathTxt_KindsAndTheWindowsPathText) {
  auto w = Wnd();
  const std::u16string prog = FromUtf8(dir.Path());
  EXPECT_EQ(U16(w->GetPathTxt(u"x", 11)), prog);
  EXPECT_NE(w->GetPathTxt(nullptr, 12), nullptr);
  EXPECT_EQ(w->GetPathTxt(u"x", 13), nullptr) << "no first argument";
  EXPECT_EQ(w->GetPathTxt(u"x", 14), nullptr);
  EXPECT_EQ(U16(w->GetPathTxt(nullptr, 0)), u"");
  const zchar* first = w->GetPathTxt(u"index", 0);
  EXPECT_EQ(U16(first), u"//127.0.0.1/index.zpl");
  EXPECT_EQ(U16(w->GetPathTxt(u"_menu", 0)), prog + u"/menu.zpl");
  // A refused name leaves the empty text, not the previous path.
  EXPECT_EQ(U16(w->GetPathTxt(u"../p.png", 5)), u"");
}

// A page validated against the page schema goes to the server; only a stored one counts.
TEST_F(CfgTest, SavePagSrv_StoresOnlyWhatTheServerTook) {
  const std::u16string good =
      u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\" tit=\"T\"><grp dim=\"1,1\"/></pag>";
  const std::u16string bad =
      u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\"><nosuchtag/></pag>";
  const std::u16string empty;
  struct {
    bool session;
    const std::u16string* text;
    int force;
    int putAnswer;
    size_t puts;
    int result;
    const char* note;
  } rows[] = {
      {false, &good, 0, 1, 0, 0, "no session"},
      {true, &good, 0, 1, 1, 1, "valid page stored"},
      {true, &good, 0, 0, 1, 0, "the server refused it"},
      {true, &bad, 0, 1, 0, 0, "invalid page kept back"},
      {true, &bad, 1, 1, 1, 1, "invalid page forced"},
      {true, &empty, 0, 1, 0, 0, "an empty text is no page"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    auto w = Wnd();
    RecordingZdbs srv;
    srv.putAnswer = r.putAnswer;
    if (r.session) w->session = &srv;
    EXPECT_EQ(w->SavePagSrv(u"sales/order", r.text->c_str(), r.force), r.result);
    ASSERT_EQ(srv.puts.size(), r.puts);
    if (r.puts) {
      EXPECT_EQ(srv.puts[0].location, u"//127.0.0.1/sales/order.zpl");
      EXPECT_EQ(srv.puts[0].text, *r.text);
      EXPECT_EQ(srv.puts[0].count, -1);
    }
    EXPECT_EQ(w->CallsOf("DelCnc").size(), r.session ? 1u : 0u);
  }
}

}  // namespace
