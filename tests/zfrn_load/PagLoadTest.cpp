// Opening pages by name through the real page-and-file sessions: local pages, the comma
// split, the history, the built-in pages, the wizard road, right-hand pages, server pages
// with their local copy, background loads handed back as action 15, and the login each
// server receives.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "PagFixture.h"
#include "zfrn/elements/history/Hist.h"
#include "zfrn/pages/page/PagBuiltIn.h"
#include "zfrn/pages/page/PagFiles.h"
#include "support/RecordingMnjWin.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/editor/FileCmds.h"
#include "zfrn/wizards/Wizards.h"

namespace {

// ==== Names, parameters and history ===========================================================

TEST_F(PagLoadTest, NameCommaSplitsOffTheParameters) {
  PagZ& p = Page();
  PutTitled("a");
  struct {
    const zchar* name;
    const char16_t* params;
    int count;
    const char16_t* second;
    const char* note;
  } rows[] = {
      {u"_a,x,'y,z'", u"x,'y,z'", 2, u"y,z", "the first comma ends the name"},
      {u"_a", u"", 0, u"", "no comma"},
      {u"_a,", u"", 0, u"", "an empty parameter text"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    ASSERT_EQ(Load(p, r.name), 1);
    EXPECT_EQ(Tit(p), u"a");
    EXPECT_EQ(p.PrmTxt, r.params);
    EXPECT_EQ(p.GetPrmCount(), r.count);
    EXPECT_EQ(std::u16string(p.GetPrm(1)), r.second);
  }
  // A comma as the first character does not split: ",a" is a name of its own.
  ASSERT_EQ(Load(p, u",a"), 1);
  EXPECT_EQ(p.PrmTxt, u"");
}

TEST_F(PagLoadTest, HistoryOperationsMoveWithinTheEntries) {
  PagZ& p = Page();
  for (const char* n : {"a", "b", "c"}) PutTitled(n);
  for (const zchar* n : {u"_a", u"_b", u"_B", u"_c"}) ASSERT_EQ(Load(p, n), 1);
  EXPECT_EQ(p.Hst.Count(), 3) << "the same name in other letters adds no entry";
  struct {
    int op;
    int result;
    const char16_t* tit;
    const char* note;
  } rows[] = {
      {1, 0, u"c", "forward at the last entry"},
      {4, 0, u"c", "last at the last entry"},
      {2, 1, u"b", "back"},
      {9, 1, u"a", "any other operation goes back"},
      {2, 0, u"a", "back at the first entry"},
      {3, 0, u"a", "first at the first entry"},
      {1, 1, u"b", "forward"},
      {4, 1, u"c", "last"},
      {3, 1, u"a", "first"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(Load(p, nullptr, r.op), r.result);
    EXPECT_EQ(Tit(p), r.tit);
  }
  // Opening a new name after going back drops the entries ahead.
  ASSERT_EQ(Load(p, u"_b"), 1);
  EXPECT_EQ(p.Hst.Count(), 2);
  EXPECT_EQ(Load(p, nullptr, 1), 0);
  EXPECT_EQ(Load(p, nullptr, 0), 0) << "no name to open";
}

// ==== Built-in pages ==========================================================================

TEST_F(PagLoadTest, BuiltInPagesValidateAndCompileTheirScripts) {
  Page();
  UseScripts();
  SetGetMnjScr(GetMnjScr);
  struct {
    BuiltInPag which;
    const char* xpath;
    const char* expected;
  } rows[] = {
      {BuiltInPag::kNotFound, "string(//*[local-name()='txt'])", "Page not found"},
      {BuiltInPag::kNotFound, "string(/*/*[local-name()='grp']/@bclr)", "213,210,210"},
      {BuiltInPag::kTreeRefused, "string(//*[local-name()='txt'][1])",
       "No se permite el elemento \"tree\" en pagina derecha."},
      {BuiltInPag::kTreeRefused, "string(/*/@tit)", "Hola"},
      {BuiltInPag::kFrameErr, "string(//*[local-name()='txt'])", "P\xc3\xa1gina no encontrada"},
      {BuiltInPag::kFrameErr, "string(//*[local-name()='grp']/*[local-name()='grp']/@dim)",
       "33,5,10,20"},
      {BuiltInPag::kSrvErr, "string(//*[local-name()='txt'])",
       "Servidor o p\xc3\xa1gina no encontrada"},
      {BuiltInPag::kSrvErr, "string(//*[local-name()='but']/@OnEnter)", "goToIni()"},
      {BuiltInPag::kSrvErr, "count(//*[local-name()='tab'][not(@n)])", "1"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.xpath);
    const zchar* text = GetBuiltInPag(r.which);
    XmlDct doc(pag.get());  // frame methods are checked against the page's bridge
    ASSERT_EQ(doc.Parse(text, 1), 1);
    EXPECT_EQ(XmlDct::Validate(&doc), 1);
    int id = 0;
    size_t pos = 0;
    const zchar* msg = nullptr;
    EXPECT_EQ(doc.VerifyScripts(&doc, &id, &pos, &msg), 1) << ToUtf8(msg ? msg : u"");
    api.tbl.TxtSave(dir.Wide("builtin.zpl").c_str(), text, 0);
    const std::string cmd = "xmllint --xpath \"" + std::string(r.xpath) + "\" '" +
                            dir.Sys("builtin.zpl") + "' 2>/dev/null";
    EXPECT_EQ(ShellOut(cmd), r.expected);
  }
  SetGetMnjScr(nullptr);
}

TEST_F(PagLoadTest, MissingPagesShowTheFrameOrTheServerErrorPage) {
  PagZ& p = Page();
  ASSERT_EQ(Load(p, u"_missing"), 1);
  EXPECT_TRUE(Shows(p, u">P\u00e1gina no encontrada<"));
  PagLoadArgs a;
  a.name = u"missing";
  a.pathKind = kPathLocal;
  ASSERT_EQ(p.LoadPag(a), 1);
  EXPECT_TRUE(Shows(p, u">Servidor o p\u00e1gina no encontrada<"));
}

TEST_F(PagLoadTest, RightPageRefusesATreeAndAForeignRootGivesAnEmptyPage) {
  PagZ& p = Page(u"", u"127.0.0.1", 1);
  Put("pages/t.zpl", Pag(u"<grp dim=\"1,1,10,20\"><grp><tree/></grp></grp>", u" tit=\"T\""));
  ASSERT_EQ(Load(p, u"_t"), 1);
  EXPECT_EQ(Tit(p), u"Hola");
  Put("pages/g.zpl", u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r<grp xmlns=\"" + kPageNs +
                         u"\" tit=\"G\"><txt>no</txt></grp>\r");
  ASSERT_EQ(Load(p, u"_g"), 1);
  ASSERT_EQ(p.GetChildCnt(), 1u) << "only the edit group";
  EXPECT_EQ(p.GetChildAt(0), p.EdtGrp);
  EXPECT_EQ(p.EdtGrp->GetChildCnt(), 0u);
}

// The page window's bars take the first menu, tools and status bar of the built page,
// nearest levels first, not the first in the text.
TEST_F(PagLoadTest, BarsAreTheNearestMenuToolsAndStatusBar) {
  PagZ& p = Page();
  Put("pages/m.zpl",
      Pag(u"<grp dim=\"1,1,10,20\"><grp><menu id=\"deep\"/></grp><menu id=\"near\"/>"
          u"<tools id=\"t\"/></grp><statusBar id=\"s\"/>"));
  ASSERT_EQ(Load(p, u"_m"), 1);
  auto id = [](Base* e) {
    const Att* a = e ? e->FindAtt(u"id") : nullptr;
    return a && a->GetStr(kSlotText) ? std::u16string(a->GetStr(kSlotText)) : u"<none>";
  };
  EXPECT_EQ(id(p.MenuElm), u"near");
  EXPECT_EQ(id(p.ToolsElm), u"t");
  EXPECT_EQ(id(p.SttsElm), u"s");
  PutTitled("a");
  ASSERT_EQ(Load(p, u"_a"), 1);
  EXPECT_EQ(p.MenuElm, nullptr) << "a page without bars leaves none behind";
  EXPECT_EQ(p.SttsElm, nullptr);
}

TEST_F(PagLoadTest, WizardPrefixAsksTheDocumentWizardForTheType) {
  PagZ& p = Page();
  static std::u16string seenType;
  seenType.clear();
  Wzrds().Doc = [](Vnt2*, EXml* out, EXml* def, EXml* root) {
    EXml* r2 = def->GetChild(u"r2", 0, 0, 0);
    seenType = r2 && r2->GetChild(u"typeCode", 0, 0, 0) ? r2->GetChild(u"typeCode", 0, 0, 0)->GetVal() : u"<no def>";
    if (root) seenType += u"+root";
    out->SetVal(Pag(u"<grp dim=\"1,1,10,20\"><txt>wizard</txt></grp>", u" tit=\"W\"").c_str());
    return 1;
  };
  ASSERT_EQ(Load(p, u"_z_wzrd_FAC"), 1);
  EXPECT_EQ(p.WzrdKind, u"FAC");
  EXPECT_EQ(seenType, u"<no def>") << "no document type is known to the session";
  EXPECT_EQ(Tit(p), u"W");
  // A wizard that writes nothing leaves the name without a page.
  Wzrds().Doc = [](Vnt2*, EXml*, EXml*, EXml*) { return 0; };
  ASSERT_EQ(Load(p, u"_z_wzrd_FAC"), 1);
  EXPECT_TRUE(Shows(p, u">Page not found<"));
}

TEST_F(PagLoadTest, WizardPrefixWithTheDocumentWizardShowsThePageOfTheType) {
  PagZ& p = Page();
  InstallWizards();
  SetFileCmdWzrd(nullptr);
  static int runs;
  runs = 0;
  Wzrds().Doc = [](Vnt2* w, EXml* out, EXml* def, EXml* root) {
    ++runs;
    return WzrdDoc(w, out, def, root);
  };
  // The session's document types in the window's language.
  EXml* s = wnd->GetSession();
  s->SetAtt(u"ip", u"h");
  s->SetAtt(u"sckt", u"s");
  EXml* types = s->GetChild(u"h", 0, 1, 0)->GetChild(u"s", 0, 1, 0)->GetChild(u"es", 0, 1, 0)
                    ->AddChild(u"z_docType", nullptr);
  EXml* fac = types->AddChild(u"FAC", nullptr);
  for (auto [n, v] : {std::pair{u"z_gender", u"S"}, {u"z_dscr", u"Factura"}, {u"z_parent", u"VEN"},
                      {u"z_pginv", u"1"}}) {
    fac->SetAtt(n, v);
  }
  types->AddChild(u"VEN", nullptr)->SetAtt(u"z_dscr", u"Ventas");
  types->GetChild(u"VEN", 0, 0, 0)->SetAtt(u"z_parent", u"DOC");
  types->AddChild(u"DOC", nullptr);

  ASSERT_EQ(Load(p, u"_z_wzrd_FAC"), 1);
  EXPECT_EQ(Tit(p), u"Ventas") << "the group of the type titles the page";
  EXPECT_TRUE(Shows(p, u"id=\"MainGrp\""));
  EXPECT_TRUE(Shows(p, u"id=\"items\"")) << "the type's items grid";
  EXPECT_EQ(runs, 1);
  ASSERT_EQ(Load(p, u"_z_wzrd_NONE"), 1);
  EXPECT_TRUE(Shows(p, u">Inactive document<")) << "a type the session does not know";
  EXPECT_FALSE(Shows(p, u">Page not found<"));
  EXPECT_EQ(runs, 2);
  Load(p, u"_z_wzrd_");
  EXPECT_EQ(runs, 2) << "no code, no wizard";

  // The frame command's road: a definition with children is used as it is.
  EXml* args = xml.NvoElm();
  EXml* result = xml.NvoElm();
  args->AddChild(u"a", u"document");
  EXml* def = args->AddChild(u"a", nullptr);
  def->AddChild(u"doc", u"FAC");
  def->AddChild(u"gender", u"P");
  def->AddChild(u"type", u"Pedido");
  def->AddChild(u"group", u"Compras");
  def->AddChild(u"z_pgprt", u"1");
  p.RunWzrd(result, args);
  EXPECT_NE(std::u16string(result->GetVal()).find(u"tit=\"Compras\""), std::u16string::npos);
  EXPECT_NE(std::u16string(result->GetVal()).find(u"id=\"portfolio\""), std::u16string::npos);
  EXPECT_EQ(runs, 3);
  xml.DelElm(args);
  xml.DelElm(result);
}

TEST_F(PagLoadTest, TheWebDocumentWizardWritesThePageOfTheSessionsType) {
  PagZ& p = Page();
  InstallWizards();
  SetFileCmdWzrd(nullptr);
  EXml* s = wnd->GetSession();
  s->SetAtt(u"ip", u"h");
  s->SetAtt(u"sckt", u"s");
  EXml* types = s->GetChild(u"h", 0, 1, 0)->GetChild(u"s", 0, 1, 0)->GetChild(u"es", 0, 1, 0)
                    ->AddChild(u"z_docType", nullptr);
  EXml* fac = types->AddChild(u"FAC", nullptr);
  for (auto [n, v] : {std::pair{u"z_gender", u"S"}, {u"z_dscr", u"Factura"}, {u"z_parent", u"VEN"},
                      {u"z_pg", u"1"}}) {
    fac->SetAtt(n, v);
  }
  types->AddChild(u"VEN", nullptr)->SetAtt(u"z_dscr", u"Ventas");
  types->GetChild(u"VEN", 0, 0, 0)->SetAtt(u"z_parent", u"DOC");
  types->AddChild(u"DOC", nullptr);
  auto run = [&](const zchar* code) {
    EXml* args = xml.NvoElm();
    EXml* result = xml.NvoElm();
    args->AddChild(u"a", u"documentW");
    args->AddChild(u"a", nullptr)->AddChild(u"doc", code);
    p.RunWzrd(result, args);
    std::u16string page = result->GetVal();
    xml.DelElm(args);
    xml.DelElm(result);
    return page;
  };
  const std::u16string known = run(u"FAC");
  EXPECT_EQ(known.rfind(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r", 0), 0u);
  EXPECT_NE(known.find(u"tit=\"Ventas\""), std::u16string::npos) << "the type's group titles the page";
  EXPECT_NE(known.find(u"rootGrp=\"DOC\""), std::u16string::npos);
  EXPECT_NE(known.find(u"zdb.sp(\"orgCurrencyRate\""), std::u16string::npos) << "z_pg digit 0: currency";
  EXPECT_NE(known.find(u"pag='docFACW.zpl'"), std::u16string::npos);
  const std::u16string unknown = run(u"NONE");
  EXPECT_NE(unknown.find(u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\" tit=\"\">"), std::u16string::npos)
      << "a type the session does not know: the page of the empty definition";
  EXPECT_EQ(unknown.find(u"orgCurrencyRate"), std::u16string::npos);
}

// The text the wizard `name` writes through the page's own entry, with the arguments that
// `fill` adds after the wizard's name.
std::u16string WrittenBy(PagZ& p, XmlTbl& xml, const zchar* name, const std::function<void(EXml*)>& fill) {
  InstallWizards();
  SetFileCmdWzrd(nullptr);
  EXml* args = xml.NvoElm();
  EXml* result = xml.NvoElm();
  args->AddChild(u"a", name);
  fill(args);
  p.RunWzrd(result, args);
  const std::u16string page = result->GetVal();
  xml.DelElm(args);
  xml.DelElm(result);
  return page;
}

TEST_F(PagLoadTest, TheIndexWizardWritesThePortalOfItsDefinition) {
  const std::u16string page = WrittenBy(Page(), xml, u"indexW", [](EXml* args) {
    args->AddChild(u"a", nullptr)->AddChild(u"tbl", u"Portal");
    args->AddChild(u"a", nullptr)->AddChild(u"pag", nullptr)->SetAtt(u"tit", u"Velmar");
    args->AddChild(u"a", nullptr);
    EXml* lang = args->AddChild(u"a", nullptr)->AddChild(u"l", nullptr);
    lang->SetAtt(u"lang", u"ENGLISH");
    lang->SetAtt(u"Lang", u"English");
  });
  EXPECT_EQ(page.rfind(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r", 0), 0u);
  EXPECT_NE(page.find(u"tit=\"Portal\""), std::u16string::npos);
  EXPECT_NE(page.find(u"fun ini(eForm,eHeader)"), std::u16string::npos);
  EXPECT_NE(page.find(u"id='lngENGLISH'"), std::u16string::npos);
}

TEST_F(PagLoadTest, TheTableWebWizardWritesTheWebPageOfItsTable) {
  const std::u16string page = WrittenBy(Page(), xml, u"tableW", [](EXml* args) {
    EXml* def = args->AddChild(u"a", nullptr);
    def->AddChild(u"tbl", u"unit");
    def->AddChild(u"dscr", u"Units");
    def->AddChild(u"index", nullptr);
    EXml* col = def->AddChild(u"cols", nullptr)->AddChild(u"c", nullptr);
    col->AddChild(u"col", u"code");
    col->AddChild(u"pk", u"1");
  });
  EXPECT_EQ(page.rfind(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r", 0), 0u);
  EXPECT_NE(page.find(u"src='/unitW.zpl/webPage'"), std::u16string::npos);
  EXPECT_NE(page.find(u"fun SrchTbl(mode,ee)"), std::u16string::npos);
}

TEST_F(PagLoadTest, TheViewWebWizardWritesTheWebPageOfItsView) {
  const std::u16string page = WrittenBy(Page(), xml, u"viewW", [](EXml* args) {
    EXml* def = args->AddChild(u"a", nullptr);
    def->AddChild(u"tbl", u"unit");
    def->AddChild(u"view", u"units");
    def->AddChild(u"dscr", u"Units");
    EXml* cols = def->AddChild(u"cols", nullptr);
    EXml* g = cols->AddChild(u"c", nullptr);
    g->AddChild(u"id", u"g");
    g->AddChild(u"obj", u"grp");
    EXml* col = cols->AddChild(u"c", nullptr);
    col->AddChild(u"id", u"code");
    col->AddChild(u"pk", u"1");
  });
  EXPECT_EQ(page.rfind(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r", 0), 0u);
  EXPECT_NE(page.find(u"src='/unitsW.zpl/webPage'"), std::u16string::npos);
  EXPECT_NE(page.find(u"WHERE code='"), std::u16string::npos);
}

// ==== Server pages and their local copy =======================================================

TEST_F(PagLoadTest, SameCrcShowsTheLocalCopyAndWritesItAgain) {
  SrvPeer srv;
  const std::u16string copy = Pag(u"<grp dim=\"1,1,10,20\"><txt>copy</txt></grp>", u" tit=\"C\"");
  PagZ& p = Page(u"", Addr(srv));
  Put("temp/x.zpl", copy);
  std::filesystem::last_write_time(dir.Sys("temp/x.zpl"),
                                   std::filesystem::file_time_type::clock::now() -
                                       std::chrono::hours(48));
  const auto before = std::filesystem::last_write_time(dir.Sys("temp/x.zpl"));
  std::u16string sentCrc;
  srv.onPage = [&](const PeerSession&, const PeerReq& r) {
    if (const PeerTree* c = r.tree.Kid(u"crc")) sentCrc = c->value;
    PeerTree t;
    t.Add(u"ok", u"1");
    return std::make_pair(std::u16string(), t);
  };
  ASSERT_EQ(Load(p, u"x"), 1);
  EXPECT_EQ(Tit(p), u"C") << "the local copy is shown " << ToUtf8(p.PagPath) ;
  EXPECT_GT(std::filesystem::last_write_time(dir.Sys("temp/x.zpl")), before) << "written again";
  // The CRC the server was sent is zlib's of the copy's text.
  const std::string cmd = "python3 -c \"import zlib,sys; print(zlib.crc32(open(sys.argv[1],'rb')"
                          ".read()[2:]))\" '" + dir.Sys("temp/x.zpl") + "'";
  EXPECT_EQ(ToUtf8(sentCrc), ShellOut(cmd));
  Drain(srv);
}

TEST_F(PagLoadTest, AServerTextReplacesTheCopy) {
  SrvPeer srv;
  srv.onPage = [&](const PeerSession&, const PeerReq&) {
    PeerTree t;
    t.Add(u"ok", u"1");
    return std::make_pair(Pag(u"<grp dim=\"1,1,10,20\"/>", u" tit=\"S\""), t);
  };
  PagZ& p = Page(u"", Addr(srv));
  Put("temp/y.zpl", Pag(u"", u" tit=\"old\""));
  ASSERT_EQ(Load(p, u"y"), 1);
  EXPECT_EQ(Tit(p), u"S");
  EXPECT_NE(dir.Read("temp/y.zpl").find("S"), std::string::npos);
  EXPECT_TRUE(p.CopyTxt.empty());
  Drain(srv);
}

// The report wizard asks the server of the page's own location for missing columns, once,
// through the window's connection.
TEST_F(PagLoadTest, TheReportWizardAsksThePagesServerForMissingColumns) {
  SrvPeer srv;
  srv.onPage = [&](const PeerSession&, const PeerReq&) {
    PeerTree t;
    t.Add(u"ok", u"1");
    return std::make_pair(Pag(u"<grp dim=\"1,1,10,20\"/>", u" tit=\"S\""), t);
  };
  srv.onTree = [](const PeerSession&, const PeerReq&) {
    PeerTree t;
    PeerTree& c = t.Add(u"cols").Add(u"c");
    c.Add(u"col", u"x");
    c.Add(u"data", u"T");
    return t;
  };
  PagZ& p = Page(u"", Addr(srv));
  ASSERT_EQ(Load(p, u"y"), 1);
  InstallWizards();
  SetFileCmdWzrd(nullptr);
  EXml* args = xml.NvoElm();
  EXml* result = xml.NvoElm();
  result->SetVal(u"old");
  args->AddChild(u"a", u"report");
  EXml* def = args->AddChild(u"a", nullptr);
  def->AddChild(u"rep", u"R");
  def->AddChild(u"cols", nullptr);
  def->AddChild(u"header", nullptr);
  const size_t before = srv.SessionCount();
  p.RunWzrd(result, args);
  std::vector<PeerReq> trees;
  for (const PeerSession& s : srv.Sessions())
    for (const PeerReq& r : s.reqs)
      if (r.op == 7) trees.push_back(r);
  ASSERT_EQ(trees.size(), 1u) << "one tree request";
  EXPECT_EQ(trees[0].tree.AttOr(u"mode"), u"2");
  EXPECT_NE(trees[0].tree.Kid(u"rep"), nullptr) << "the definition is the request";
  EXPECT_GT(srv.SessionCount(), before) << "to the server the page came from";
  EXPECT_EQ(std::u16string(result->GetVal()).rfind(u"<?xml", 0), 0u)
      << "the run used the reply's columns and stored its products: the screen page first";
  EXPECT_NE(result->GetChild(u"base", 0, 0, 0), nullptr);
  xml.DelElm(args);
  xml.DelElm(result);
  Drain(srv);
}

// The clean-up that the first copy written in a process runs (once, so it is called here
// itself): copies older than 60 days go; only the client's own files: a folder and what a
// link points to stay.
TEST_F(PagLoadTest, CleanUpRemovesOldCopiesOnly) {
  namespace fs = std::filesystem;
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 70);
  Put("temp/old.zpl", Pag(u""));
  Put("temp/new.zpl", Pag(u""));
  Put("temp/keep.txt", Pag(u""));
  Put("temp/dir.zpl/inner.zpl", Pag(u""));
  Put("outside.zpl", Pag(u""));
  fs::create_symlink(dir.Sys("outside.zpl"), dir.Sys("temp/link.zpl"));
  for (const char* f : {"temp/old.zpl", "temp/keep.txt", "temp/dir.zpl/inner.zpl", "temp/dir.zpl",
                        "outside.zpl"}) {
    fs::last_write_time(dir.Sys(f), old);
  }
  CleanOldCopies(dir.Wide("temp"));
  EXPECT_FALSE(dir.Exists("temp/old.zpl"));
  EXPECT_TRUE(dir.Exists("temp/new.zpl"));
  EXPECT_TRUE(dir.Exists("temp/keep.txt")) << "not one of the copies";
  EXPECT_TRUE(dir.Exists("temp/dir.zpl/inner.zpl")) << "folders are not entered";
  EXPECT_TRUE(dir.Exists("outside.zpl")) << "a link's target is never touched";
}

// ==== Background loads ========================================================================

class AsyncLoadTest : public PagLoadTest {
protected:
  static int Step(Vnt2& w) {
    int r = -1;
    w.OnUser(&r, 0, 0);
    return r;
  }
  // Steps the window until the page's title is the wanted one (or ten seconds pass).
  bool StepUntil(PagZ& p, const char16_t* tit) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Tit(p) != tit && std::chrono::steady_clock::now() < until) {
      Step(*wnd);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return Tit(p) == tit;
  }
};

TEST_F(AsyncLoadTest, TextArrivesAsAction15WhileInputIsHeld) {
  SrvPeer srv;
  srv.Hold();
  srv.onPage = [&](const PeerSession&, const PeerReq&) {
    PeerTree t;
    t.Add(u"ok", u"1");
    return std::make_pair(Pag(u"<grp dim=\"1,1,10,20\"/>", u" tit=\"late\""), t);
  };
  PagZ& p = Page(u"", Addr(srv));
  ASSERT_EQ(Load(p, u"x", 0, 1), 1);
  EXPECT_EQ(wnd->IsLoadWait(), 1);
  wnd->OnChar(u'a', 1, 0);
  Step(*wnd);
  EXPECT_TRUE(wnd->CallsOf("OnKeyEvnt").empty()) << "the key waits for the page";
  srv.Release();
  ASSERT_TRUE(StepUntil(p, u"late"));
  EXPECT_EQ(wnd->IsLoadWait(), 0);
  EXPECT_EQ(p.Pending, 0);
  EXPECT_TRUE(p.PendReq.name.empty());
  Step(*wnd);
  EXPECT_EQ(wnd->CallsOf("OnKeyEvnt").size(), 1u) << "then the key is served";
  Drain(srv);
}

// Two pages of one window loading in the background at the same time: each gets its own
// text, and nothing the workers do touches the window or the pages (the threads test).
TEST_F(AsyncLoadTest, TwoConcurrentBackgroundLoadsEachReachTheirPage) {
  SrvPeer srv;
  srv.onPage = [&](const PeerSession&, const PeerReq& r) {
    const PeerTree* arch = r.tree.Kid(u"arch");
    const std::u16string name = arch ? arch->value : u"";
    PeerTree t;
    t.Add(u"ok", u"1");
    t.Add(u"emp", u"Acme");
    return std::make_pair(Pag(u"<grp dim=\"1,1,10,20\"/>",
                              u" tit=\"" + name.substr(name.rfind(u'/') + 1, 1) + u"\""), t);
  };
  PagZ& p = Page(u"", Addr(srv));
  PagZ q(0, nullptr, wnd.get(), nullptr);
  ASSERT_EQ(Load(p, u"a", 0, 1), 1);
  ASSERT_EQ(Load(q, u"b", 0, 1), 1);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((Tit(p) != u"a" || Tit(q) != u"b") && std::chrono::steady_clock::now() < until) {
    Step(*wnd);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(Tit(p), u"a");
  EXPECT_EQ(Tit(q), u"b");
  EXPECT_EQ(std::u16string(wnd->GetEmpName()), u"Acme") << "applied on the window's thread";
  Drain(srv);
}

TEST_F(AsyncLoadTest, AWorkerThatCannotStartLoadsAtOnce) {
  PagZ& p = Page();
  PutTitled("a");
  api.tbl.ThrStart = [](ZThrProc, void*) -> void* { return nullptr; };
  ASSERT_EQ(Load(p, u"_a", 0, 1), 1);
  EXPECT_EQ(Tit(p), u"a");
  EXPECT_EQ(wnd->IsLoadWait(), 0) << "nothing stays held";
  EXPECT_EQ(p.Pending, 0);
}

TEST_F(AsyncLoadTest, APageDeletedWhileItsLoadRunsIsNeverTouched) {
  SrvPeer srv;
  srv.Hold();
  PagZ& p = Page(u"", Addr(srv));
  ASSERT_EQ(Load(p, u"x", 0, 1), 1);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    srv.Release();
  });
  pag.reset();  // waits for its worker
  release.join();
  wnd->root = nullptr;
  for (int i = 0; i < 5; ++i) Step(*wnd);  // the queued hand-back finds no page
  Drain(srv);
}

// The address tool records the page it opened only when one was found: a load that gets no
// text clears its mark, at once or when the background load is handed back.
TEST_F(AsyncLoadTest, ALoadWithoutTextClearsTheAddressToolsRecordMark) {
  PagZ& p = Page();
  PutTitled("a");
  PutTitled("b");
  struct {
    const zchar* name;
    int async;
    const char16_t* tit;
    int mark;
    const char* note;
  } rows[] = {
      {u"_a", 0, u"a", 1, "found at once"},
      {u"_missing", 0, u"Error", 0, "missing at once"},
      {u"_a", 1, u"a", 1, "found in the background"},
      {u"_missing", 1, u"Error", 0, "missing in the background"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    ASSERT_EQ(Load(p, u"_b"), 1);  // a title apart from every row's own
    HistRecNext = 1;
    ASSERT_EQ(Load(p, r.name, 0, r.async), 1);
    ASSERT_TRUE(StepUntil(p, r.tit));
    EXPECT_EQ(p.Pending, 0);
    EXPECT_EQ(HistRecNext, r.mark);
  }
  HistRecNext = 0;
}

// ==== The start page, pages that arrive, the title =============================================

// A window manager that keeps the message boxes shown.
struct MsgWin : RecordingMnjWin {
  std::vector<std::u16string> msgs;  // "caption|text"
  int ShowMsg(const zchar* text, const zchar* caption) override {
    msgs.push_back(std::u16string(caption ? caption : u"") + u"|" + (text ? text : u""));
    return 0;
  }
};

// With the start flag the first command-line argument is opened instead of the name and
// becomes the only history entry; an unreadable one is told in a message box, then the page
// is not found. Without an argument the name opens.
TEST_F(AsyncLoadTest, StartFlagOpensTheFirstCommandLineArgument) {
  PagZ& p = Page();
  MsgWin win;
  Frn().win = &win;
  PutTitled("a");
  PutTitled("b");
  PutTitled("s");
  const std::u16string start = FromUtf8(dir.Sys("pages/s.zpl"));
  const std::u16string missing = FromUtf8(dir.Sys("pages/none.zpl"));
  struct {
    const std::u16string* arg;
    int async;
    const char16_t* tit;
    const char* note;
  } rows[] = {
      {&start, 0, u"s", "the argument at once"},
      {&start, 1, u"s", "the argument in the background"},
      {&missing, 0, u"Error", "an unreadable argument at once"},
      {&missing, 1, u"Error", "an unreadable argument in the background"},
      {nullptr, 0, u"a", "no argument"},
      {nullptr, 1, u"a", "no argument in the background"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    wnd->firstArg.clear();
    ASSERT_EQ(Load(p, u"_b"), 1);  // a title apart from every row's own
    win.msgs.clear();
    wnd->firstArg = r.arg ? *r.arg : u"";
    PagLoadArgs a;
    a.name = u"_a";
    a.startFlag = 1;
    a.async = r.async;
    ASSERT_EQ(p.LoadPag(a), 1);
    ASSERT_TRUE(StepUntil(p, r.tit));
    EXPECT_EQ(p.Pending, 0);
    EXPECT_EQ(p.StartFlag, 1);
    ASSERT_NE(p.Hst.Current(), nullptr);
    if (r.arg) {
      EXPECT_EQ(p.Hst.Count(), 1);
      EXPECT_EQ(p.Hst.Current()->name, *r.arg);
      EXPECT_EQ(p.PagPath, *r.arg);
    } else {
      EXPECT_EQ(p.Hst.Current()->name, std::u16string(wnd->GetPathTxt(u"_a", 0)));
    }
    const bool unreadable = r.arg == &missing;
    EXPECT_EQ(win.msgs, unreadable ? std::vector<std::u16string>{u"pagina inicial erronea|" + missing}
                                   : std::vector<std::u16string>{});
    if (unreadable) {
      EXPECT_TRUE(Shows(p, u">Page not found<"));
    }
  }
}

// A page text that arrives with its name and path (the source editor's) is shown checked,
// with its breakpoints; the parameters stay only for the same page; a text that fails keeps
// the page as it was.
TEST_F(PagLoadTest, SetPagDataShowsATextThatArrived) {
  PagZ& p = Page();
  PutTitled("a");
  ASSERT_EQ(Load(p, u"_a,x,y"), 1);
  const std::u16string name = p.PagName, path = p.PagPath;
  ASSERT_EQ(p.PrmTxt, u"x,y");
  const int bps[] = {3, 5};
  const std::u16string text = Pag(u"<grp dim=\"1,1,10,20\"><txt>new</txt></grp>", u" tit=\"N\"");
  struct {
    const zchar* name;
    const zchar* path;
    std::u16string pagName;
    const char16_t* params;
    const char* note;
  } rows[] = {
      {name.c_str(), path.c_str(), name, u"x,y", "the same page keeps its parameters"},
      {u"dir\\other.zpl", u"/elsewhere/other.zpl", u"dir/other.zpl", u"",
       "another page drops them"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    ASSERT_EQ(Load(p, u"_a,x,y"), 1);
    wnd->calls.clear();
    wnd->zwnd.Clear();
    p.SetPagData(text.c_str(), r.name, r.path, bps, 2, 0, 0, 0);
    EXPECT_EQ(Tit(p), u"N");
    EXPECT_EQ(p.PagName, r.pagName);
    EXPECT_EQ(p.PagPath, r.path);
    EXPECT_EQ(p.PrmTxt, r.params);
    EXPECT_EQ(p.Breaks, (std::vector<int>{3, 5}));
    EXPECT_EQ(wnd->CallsOf("RebuildBars").size(), 1u);
    EXPECT_EQ(wnd->zwnd.Count(RecordingZwnd::kInvalidate), 1);
    EXPECT_EQ(p.GetCaretState(), 0) << "not in design mode";
  }

  // A page with content takes design mode itself, without asking the window.
  wnd->calls.clear();
  p.SetPagData(text.c_str(), u"d.zpl", u"/d.zpl", nullptr, 0, 0, 1, 0);
  EXPECT_NE(p.GetCaretState(), 0) << "the page holds the design caret";
  EXPECT_TRUE(wnd->CallsOf("SetEdtMode").empty());

  // A broken text keeps what is shown, in the mode it had; nothing is rebuilt.
  wnd->calls.clear();
  p.SetPagData(u"<pag", u"e.zpl", u"/e.zpl", nullptr, 0, 0, 1, 0);
  EXPECT_EQ(Tit(p), u"N");
  EXPECT_TRUE(wnd->CallsOf("RebuildBars").empty());
  EXPECT_TRUE(wnd->CallsOf("SetEdtMode").empty());

  // Level 2 asks for an embedded page, and there is none.
  p.SetPagData(Pag(u"", u" tit=\"L\"").c_str(), u"l.zpl", u"/l.zpl", nullptr, 0, 0, 0, 2);
  EXPECT_EQ(Tit(p), u"N");
}

// The window title: the page's title (its file's name in design mode) and the product's
// address chosen by start/exeT, then the main window's server once a page asked for it.
TEST_F(PagLoadTest, WindowTitleNamesThePageAndTheServer) {
  PagZ& p = Page();
  Put("pages/t.zpl", Pag(u"<grp dim=\"1,1,10,20\"><txt>x</txt></grp>", u" tit=\"Sales\""));
  Put("pages/srv.zpl", Pag(u"<grp dim=\"1,1,10,20\"/>", u" tit=\"Sales\" server=\"Y\""));
  Put("pages/long.zpl", Pag(u"<grp dim=\"1,1,10,20\"/>",
                            u" tit=\"" + std::u16string(300, u'n') + u"\""));
  auto title = [&](const zchar* name, const zchar* exeT, bool design) {
    EXPECT_EQ(Load(p, name), 1);
    wnd->cfg[u"start/exeT"] = exeT;
    if (design) p.SetCaretState(1);
    EXPECT_EQ(p.GetCaretState() != 0, design);
    wnd->calls.clear();
    p.SetWndTit();
    const std::vector<std::u16string> set = wnd->CallsOf("SetTitle");
    return set.size() == 1 ? set[0].substr(9) : u"<" + FromUtf8(std::to_string(set.size())) + u">";
  };
  EXPECT_EQ(title(u"_t", u"", false), u" Sales - www.zelvarine.com");
  EXPECT_EQ(title(u"_t", u"1", false), u" Sales - www.zelvarine.com");
  EXPECT_EQ(title(u"_t", u"", true), u" " + p.PagName + u" - www.zelvarine.com");
  EXPECT_EQ(title(u"_long", u"", false), u" www.zelvarine.com") << "a name of 300 is left out";
  wnd->SetTitSrv(u"srv1");
  EXPECT_EQ(title(u"_t", u"", false), u" Sales - www.zelvarine.com") << "not asked for yet";
  EXPECT_EQ(title(u"_srv", u"", false), u" Sales - www.zelvarine.com - srv1");
}

// ==== Logins of two servers ===================================================================

// The stored password goes only to the configured server A; every road to B logs in with an
// empty one, and the configuration keeps naming A.
TEST_F(PagLoadTest, OnlyTheConfiguredServerReceivesTheStoredPassword) {
  SrvPeer a, b;
  for (SrvPeer* s : {&a, &b}) {
    s->onPage = [](const PeerSession&, const PeerReq&) {
      PeerTree t;
      t.Add(u"ok", u"1");
      return std::make_pair(Pag(u"<grp dim=\"1,1,10,20\"/>"), t);
    };
  }
  PagZ& p = Page(u"", Addr(a));
  const std::vector<std::u16string> toB = {u"ana", u"", u"boss", u"es"};
  struct {
    std::function<void()> load;
    SrvPeer* peer;
    std::vector<std::u16string> login;
    const char* note;
  } rows[] = {
      {[&] {
         PagLoadArgs x;
         x.name = u"x";
         const std::u16string port = Port(b);
         x.host = u"127.0.0.1";
         x.port = port.c_str();
         p.LoadPag(x);
       },
       &b, toB, "a host named by the load"},
      {[&] { Load(p, (u"//127.0.0.1:" + Port(b) + u"/x").c_str()); }, &b, toB, "a server page name"},
      {[&] { Load(p, u"rel"); }, &b, toB, "a relative load after the override"},
      {[&] {
         wnd->SetCfg(u"server", u"pages", Addr(a).c_str());
         Load(p, u"back");
       },
       &a, {u"ana", u"pw", u"boss", u"es"}, "the configured server again"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    const size_t before = r.peer->SessionCount();
    r.load();
    ASSERT_TRUE(r.peer->WaitFor([&] { return r.peer->SessionCount() > before; }));
    EXPECT_EQ(r.peer->Session(before).loginTexts, r.login);
  }
  wnd->SaveCfg();
  RecordingVnt2 again;
  again.progDir = FromUtf8(dir.Path());
  ASSERT_EQ(again.LoadCfg(u"config.zpl"), 1);
  EXPECT_EQ(std::u16string(again.GetCfg(u"server", u"pages", 0)), Addr(a));
  EXPECT_EQ(std::u16string(again.GetCfg(u"user", u"name", 0)), u"ana");
  Drain(a);
  Drain(b);
}

}  // namespace
