// The page's services for elements and scripts: variables, parameters, the session record,
// value records, script library pages, the wizard dispatch, the local page files, and the
// window hooks that reach a page's script (timers) and its background load.
#include <string>
#include <vector>

#include "PagFixture.h"
#include "support/RecordingZwnd.h"
#include "support/XmlTree.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/VnEvnt2.h"

namespace {

// The script and call text of a queued script event.
std::pair<Objeto*, std::u16string> ScrOf(VnEvnt* e) {
  // All five results start out empty because GetScr fills them through pointers. The cast below is
  // unchecked, so a caller must first have seen kEvntScr from GetType, as the tests here do with
  // an ASSERT.
  Objeto* scr = nullptr;
  const zchar* call = nullptr;
  int resume = 0, value = 0;
  ScrDebug* dbg = nullptr;
  static_cast<VnEvntS*>(e)->GetScr(&scr, &call, &resume, &value, &dbg);
  // A null call text becomes the empty string here, since building a u16string from a null pointer
  // is undefined.
  return {scr, call ? call : u""};
}

// Adds throwaway element trees and a text form of them to the page-loading fixture. Trees made by
// Elm or Args belong to the fixture and live until TearDown, so a test must not delete them itself
// or hand them to something that will.
class PagSrvTest : public PagLoadTest {
protected:
  // A tree through the factory table, deleted with the test.
  EXml* Elm(const zchar* name = nullptr) {
    EXml* e = xml.NvoElm();
    if (name) e->SetName(name);
    made_.push_back(e);
    return e;
  }
  // An argument list of plain values.
  EXml* Args(std::initializer_list<const zchar*> vals) {
    // Each value becomes a child named "a", and its position is the argument's index. The list
    // comes from Elm, so it needs no cleanup by the caller.
    EXml* a = Elm();
    for (const zchar* v : vals) a->AddChild(u"a", v);
    return a;
  }
  // A readable listing: name[=value]{att=val,...}(children).
  static std::u16string Dump(EXml* e) {
    // Empty values, attribute lists and child lists are left out altogether, so an element without
    // a value and one with an empty value print the same. An element cli with k="1" and one child
    // row of value r1 gives cli{k=1}(row=r1).
    std::u16string s = e->GetName();
    if (*e->GetVal()) s += u"=" + std::u16string(e->GetVal());
    if (e->GetAttCount()) {
      s += u"{";
      for (size_t i = 0; i < e->GetAttCount(); ++i) {
        if (i) s += u",";
        s += std::u16string(e->GetAttName(i)) + u"=" + e->GetAttValAt(i);
      }
      s += u"}";
    }
    if (e->GetChildCount(nullptr)) {
      s += u"(";
      for (size_t i = 0; i < e->GetChildCount(nullptr); ++i) {
        if (i) s += u" ";
        s += Dump(e->GetChildAt(i));
      }
      s += u")";
    }
    return s;
  }
  void TearDown() override {
    // The trees go back to the table before the base class tears down, while the table is still
    // there to take them.
    for (EXml* e : made_) xml.DelElm(e);
    PagLoadTest::TearDown();
  }

private:
  std::vector<EXml*> made_;
};

// ==== Variables and parameters ================================================================

TEST_F(PagSrvTest, Variables_SetByCopyOrPathReadBackAndEmptied) {
  PagZ& p = Page();
  EXml* src = Elm(u"whatever");
  src->SetAtt(u"k", u"1");
  src->AddChild(u"row", u"r1");
  // The source is named "whatever" on purpose: the name read back below has to come from the
  // variable, not from the source tree.
  EXPECT_EQ(p.SetVar(u"cli", src, nullptr), 1);
  EXml* out = Elm();
  EXPECT_EQ(p.GetVar(out, Args({u"cli"})), 1);
  EXPECT_EQ(Dump(out), u"cli{k=1}(row=r1)") << "a copy under the variable's name";
  EXPECT_EQ(p.GetVarCount(out, Args({u"cli"})), 1);
  // The count is delivered as the value of the result element. The return value only tells whether
  // the path was found, which is why a missing path gives 0 further down.
  EXPECT_EQ(out->GetValInt(), 1);

  // Without a source: the path from the third argument on ends in the first one's value.
  EXPECT_EQ(p.SetVar(u"tot", nullptr, Args({u"42", u"unused", u"year"})), 1);
  EXPECT_EQ(p.GetVar(out, Args({u"tot", u"year"})), 1);
  EXPECT_EQ(Dump(out), u"year=42");

  EXPECT_EQ(p.GetVar(out, Args({u"none"})), 0);
  // Only the value is cleared on a miss. The name "year" is left from the previous successful read
  // into the same element.
  EXPECT_EQ(Dump(out), u"year") << "a missing path leaves the result empty";
  EXPECT_EQ(p.GetVarCount(out, Args({u"cli", u"none"})), 0);

  EXPECT_EQ(p.DelVar(u"cli"), 1);
  EXPECT_EQ(p.GetVar(out, Args({u"cli"})), 1) << "the emptied variable is still there";
  EXPECT_EQ(Dump(out), u"cli");
}

TEST_F(PagSrvTest, Parameters_CommasOutsideQuotesSeparateAndQuotesGo) {
  PagZ& p = Page();
  struct {
    const zchar* text;
    int count;
    std::vector<std::u16string> prms;
    const char* note;
  } rows[] = {
      {u"", 0, {u""}, "no text, no parameters"},
      {u"a", 1, {u"a", u""}, "one parameter; the index equal to the count is empty"},
      {u"a,,'b,c'", 3, {u"a", u"", u"b,c", u""}, "an empty one and a quoted comma"},
      {u"'x',y'z'", 2, {u"x", u"yz"}, "quotes anywhere are removed"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    p.PrmTxt = r.text;
    EXPECT_EQ(p.GetPrmCount(), r.count);
    for (size_t i = 0; i < r.prms.size(); ++i) EXPECT_EQ(std::u16string(p.GetPrm(int(i))), r.prms[i]);
    // A negative index gives the empty text too, whatever the parameters are.
    EXPECT_EQ(std::u16string(p.GetPrm(-1)), u"");
  }
}

// ==== Session record ==========================================================================

TEST_F(PagSrvTest, SessionRecord_IsExactAndReplacedOnTheNextCall) {
  // Of these three attributes only shop reaches the record's temp block: the empty one and
  // _z_bGblA are left out of the expected text.
  PagZ& p = Page(u"<temp _z_bGblA=\"1\" shop=\"7\" empty=\"\"/>\r");
  PutTitled("a");
  PagLoadArgs a;
  // The text after the page name splits into a, an empty parameter and b,c. The record counts all
  // three in nParam but writes no r1 for the empty one, so the numbers in the r names keep the
  // original positions.
  a.name = u"_a,a,,'b,c'";
  ASSERT_EQ(p.LoadPag(a), 1);
  p.SetVar(u"v1", Elm(u"v"), nullptr);
  EXml* req = Elm(u"req");
  p.AddFormVal(req, 0, 0);
  p.AddFormVal(req, 0, 0);
  // The variables are appended by each call; the session block is found and cleared.
  EXPECT_EQ(Dump(req), u"req(v1 z_session(zplName=" + FromUtf8(dir.Sys("pages")) +
                           u"/a.zpl DllCliVer=202606190 user{name=ana,role=boss,language=es} "
                           u"temp{shop=7} pagParam{nParam=3}(r0=a r2=b,c)) v1)");
  // v1 appears twice after two calls, yet there is a single z_session, so calling again on one
  // request is repeatable for the session block but not for the variables.
  EXPECT_EQ(req->GetChildCount(u"z_session"), 1u);
}

TEST_F(PagSrvTest, SessionRecord_WithoutParametersTakesTheWindowsOnes) {
  PagZ& p = Page();
  EXml* req = Elm(u"req");
  p.AddFormVal(req, 0, 0);
  EXPECT_EQ(req->GetChild(u"z_session", 0, 0, 0)->GetChild(u"pagParam", 0, 0, 0), nullptr)
      << "neither the page nor the window has parameters";
  // The window's arguments are used under the names r0, r1 and so on, not their own. w1 has
  // neither value nor attributes and is skipped though counted; w2 has no value either, but its
  // attribute is enough to keep it.
  EXml* args = wnd->GetCmdArgs();
  args->AddChild(u"w0", u"first");
  args->AddChild(u"w1", nullptr);
  args->AddChild(u"w2", nullptr)->SetAtt(u"k", u"v");
  p.AddFormVal(req, 0, 0);
  EXPECT_EQ(Dump(req->GetChild(u"z_session", 0, 0, 0)->GetChild(u"pagParam", 0, 0, 0)),
            u"pagParam{nParam=3}(r0=first r2{k=v})");
}

// ==== Wizards =================================================================================

TEST_F(PagSrvTest, Wizards_AreChosenByTheirExactKind) {
  PagZ& p = Page();
  // Static, so that the lambdas can use it without capturing anything. It then outlives a single
  // run of the test, hence the clear.
  static std::vector<std::string> seen;
  seen.clear();
  Wzrds().Table = [](EXml* r, EXml*) {
    seen.push_back("table");
    r->SetVal(u"T");
  };
  Wzrds().Rep = [](EXml*, EXml*, Zdbs* cnc, const zchar* path) {
    seen.push_back(std::string("report ") + (cnc ? "cnc " : "nocnc ") + ToUtf8(path));
    return 1;
  };
  Wzrds().Doc = [](Vnt2*, EXml*, EXml* def, EXml* root) {
    seen.push_back("document " + ToUtf8(def->GetChildName(0)) + "," +
                   ToUtf8(def->GetChildName(1)) + (root ? " root" : ""));
    return 1;
  };
  // The same element is passed to every run; the "T" checked below shows that the table hook
  // writes straight into the caller's result.
  EXml* result = Elm();
  p.RunWzrd(result, Args({u"Table"}));
  p.RunWzrd(result, Args({}));
  p.RunWzrd(result, Args({u""}));
  EXPECT_TRUE(seen.empty()) << "another letter case, no arguments, no kind";
  p.RunWzrd(result, Args({u"table"}));
  EXPECT_EQ(std::u16string(result->GetVal()), u"T");
  p.RunWzrd(result, Args({u"report", u"def"}));
  p.RunWzrd(result, Args({u"document", u"def"}));
  // The report hook receives a connection and an empty path, and the document hook a definition
  // whose first two children are named r and r2. The three ignored calls above left no entry.
  EXPECT_EQ(seen, (std::vector<std::string>{"table", "report cnc ", "document r,r2 root"}));
}

TEST(GetChildTxt, TheFirstChildsValueOrTheEmptyText) {
  // This test has no fixture, so it takes the linked table itself and must delete its element at
  // the end.
  XmlTbl& x = LinkedXml();
  EXml* e = x.NvoElm();
  e->AddChild(u"doc", u"FAC");
  e->AddChild(u"doc", u"other");
  EXPECT_EQ(std::u16string(GetChildTxt(e, u"doc")), u"FAC");
  EXPECT_EQ(std::u16string(GetChildTxt(e, u"none")), u"");
  EXPECT_EQ(std::u16string(GetChildTxt(nullptr, u"doc")), u"");
  x.DelElm(e);
}

// ==== Value records and library pages =========================================================

TEST_F(PagSrvTest, ValueRecord_EmptiesTheVariablesAndQueuesOnEnter) {
  PagZ& p = Page();
  UseScripts();
  Put("pages/f.zpl", Pag(u"<grp dim=\"1,1,10,20\"/><script><![CDATA[class Main { fun Main { } "
                         u"fun refresh() { } }]]></script>", u" OnEnter=\"refresh()\""));
  PagLoadArgs a;
  a.name = u"_f";
  ASSERT_EQ(p.LoadPag(a), 1);
  p.SetVar(u"v", Elm(u"v"), nullptr);
  EXml* rec = Elm(u"rec");
  // A record without a vals child still returns 1, so the return value can't tell whether anything
  // was applied; the variable count can.
  EXPECT_EQ(p.LoadXmlVals(rec), 1);
  EXPECT_EQ(p.VarLst->GetChildCount(nullptr), 1u) << "a record without values changes nothing";
  // The vals child alone triggers the emptying, even though this page defines no element called
  // "nobody".
  rec->AddChild(u"vals", nullptr)->AddChild(u"nobody", u"1");
  EXPECT_EQ(p.LoadXmlVals(rec), 1);
  EXPECT_EQ(p.VarLst->GetChildCount(nullptr), 0u);
  VnEvnt* e = wnd->GetEvnts()->GetFirst();
  ASSERT_NE(e, nullptr);
  // The type is asserted before ScrOf, which casts without checking. The OnEnter text is found
  // waiting in the queue as a script call.
  ASSERT_EQ(e->GetType(), kEvntScr);
  EXPECT_EQ(ScrOf(e).second, u"refresh()");
}

TEST_F(PagSrvTest, LibraryPage_IsLoadedOncePerPage) {
  PagZ& p = Page();
  UseScripts();
  Put("pages/lib.zpl", Pag(u"<script><![CDATA[class Main { var n; fun Main { n=0; } "
                           u"fun inc() { n=n+1; } }]]></script>", u" tit=\"L\""));
  p.SetCmdName(u"lib");
  // The first argument names the library page in the same underscore form that LoadPag takes, and
  // the second names the function. Both calls below reuse these arguments.
  p.ArgLst->AddChild(u"a", u"_lib");
  p.ArgLst->AddChild(u"a", u"inc");
  EXPECT_EQ(p.CallLibFun(nullptr), 1);
  ASSERT_EQ(p.LibPags.size(), 1u);
  PagZ* lib = p.LibPags[0].get();
  ASSERT_NE(lib->ScrObj, nullptr) << "the library's script compiled";
  // The file on disk now has no script and another title, so a second read would show up as a
  // different page object.
  Put("pages/lib.zpl", Pag(u"", u" tit=\"changed\""));
  EXPECT_EQ(p.CallLibFun(nullptr), 1);
  ASSERT_EQ(p.LibPags.size(), 1u);
  EXPECT_EQ(p.LibPags[0].get(), lib) << "the same page, not read again";
  // The next load of the page lets its library pages go.
  PutTitled("a");
  PagLoadArgs a;
  a.name = u"_a";
  // The library pages are destroyed by this load, which leaves the raw pointer lib dangling; it
  // must not be used from here on.
  ASSERT_EQ(p.LoadPag(a), 1);
  EXPECT_TRUE(p.LibPags.empty());
}

// ==== Local page files ========================================================================

TEST_F(PagSrvTest, LocalFiles_ReadWithTheirCrcAndStyleSheetAndSaved) {
  PagZ& p = Page();
  const std::u16string page = Pag(u"<css pag=\"sheet.zpl\"/>");
  const std::u16string sheet = Pag(u"<css><e obj=\"grp\" clr=\"1,2,3\"/></css>");
  Put("temp/page.zpl", page);
  Put("temp/sheet.zpl", sheet);
  // The sums start at 1 so that a 0 written by the call can be told from a variable left
  // untouched.
  uint32_t crc = 1, cssCrc = 1;
  const zchar* css = nullptr;
  EXPECT_EQ(p.GetPagCrc(u"page", &crc, &css, &cssCrc), 1);
  // The length passed is the number of UTF-16 units, not bytes, and the sum covers the whole text
  // of the file.
  EXPECT_EQ(crc, api.tbl.CrcCalcWide(page.c_str(), page.size()));
  ASSERT_NE(css, nullptr);
  EXPECT_EQ(std::u16string(css), u"sheet.zpl");
  EXPECT_EQ(cssCrc, api.tbl.CrcCalcWide(sheet.c_str(), sheet.size()));
  const zchar* name = nullptr;
  // Only the last part of the server path counts: it leads to the page.zpl already put in the temp
  // folder.
  EXPECT_EQ(p.GetPagCssName(u"//srv/dir/page.zpl", &name), 1) << "the copy of a server page";
  EXPECT_EQ(std::u16string(name ? name : u"<null>"), u"sheet.zpl");
  const zchar* text = nullptr;
  EXPECT_EQ(p.ReadPagTxt(u"missing", &text), 1);
  EXPECT_EQ(std::u16string(text), u"") << "a missing file reads as the empty text";
  EXPECT_EQ(p.GetPagCrc(u"x/..", &crc, &css, &cssCrc), 1);
  EXPECT_EQ(crc, 0u) << "a name that is no file of the folder reads nothing";

  // Names and texts come in pairs. The second pair has an empty name and is skipped, otherwise a
  // file called just ".zpl" would appear.
  p.SavePagTxt(u"one", u"1", u"", u"2");
  EXPECT_EQ(p.ReadPagTxt(u"one", &text), 1);
  EXPECT_EQ(std::u16string(text), u"1");
  EXPECT_FALSE(dir.Exists("temp/.zpl"));
}

// ==== The window hooks ========================================================================

// A script timer of an element on a compiled page fires once: its call is queued on the
// page's script and the element is repainted.
TEST_F(PagSrvTest, ScriptTimerOnACompiledPageFiresOnceAndRepaints) {
  PagZ& p = Page();
  UseScripts();
  Put("pages/s.zpl", Pag(u"<grp dim=\"1,1,10,20\"><txt>t</txt></grp><script><![CDATA["
                         u"class Main { fun Main { } fun tick() { } }]]></script>"));
  PagLoadArgs a;
  a.name = u"_s";
  ASSERT_EQ(p.LoadPag(a), 1);
  ASSERT_NE(p.ScrObj, nullptr);
  Base* elm = p.EdtGrp;
  // Taken from the table directly rather than through Elm, so the fixture does not delete it after
  // it has been handed to the timer.
  EXml* prm = xml.NvoElm();
  prm->AddChild(u"a", u"0");
  prm->AddChild(u"a", u"10");
  prm->AddChild(u"a", u"tick()");
  wnd->SetScrTimer(0, 10, elm, prm);
  // Loading may already have caused repaints, so only growth beyond this count is evidence that
  // the timer repainted.
  const size_t before = wnd->zwnd.Of(RecordingZwnd::kInvalidate).size();
  wnd->FireScrTimer(0);
  VnEvnt* e = wnd->GetEvnts()->GetFirst();
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->GetType(), kEvntScr);
  EXPECT_EQ(ScrOf(e).first, p.ScrObj);
  EXPECT_EQ(ScrOf(e).second, u"tick()");
  EXPECT_GT(wnd->zwnd.Of(RecordingZwnd::kInvalidate).size(), before);
  // The first event has to leave the queue, or the final check would find it again and could not
  // show that the second firing added nothing.
  wnd->GetEvnts()->DelEvnt(e);
  wnd->FireScrTimer(0);
  EXPECT_EQ(wnd->GetEvnts()->GetFirst(), nullptr) << "fired once";
}

TEST_F(PagSrvTest, TimersOfAPageGoWithIt) {
  PagZ& p = Page();
  EXml* prm = xml.NvoElm();
  wnd->SetScrTimer(3, 10, p.EdtGrp, prm);
  // Destroys the page, so p and the element given to the timer are dangling afterwards. A job
  // still held in slot 3 would then refer to a dead element.
  pag.reset();
  const auto stops = wnd->zwnd.Of(RecordingZwnd::kStopTimer2);
  ASSERT_FALSE(stops.empty());
  wnd->FireScrTimer(3);
  EXPECT_EQ(wnd->GetEvnts()->GetFirst(), nullptr) << "the job went with the page";
}

TEST_F(PagSrvTest, ActionForAPageThatIsNotWaitingIsIgnored) {
  PagZ& p = Page();
  PutTitled("a");
  PagLoadArgs a;
  a.name = u"_a";
  ASSERT_EQ(p.LoadPag(a), 1);
  EXPECT_EQ(wnd->ReloadLoadedPag(&p), 1);
  EXPECT_EQ(Tit(p), u"a") << "nothing was handed back";
  // The address of a plain int is no page at all, so the window may only compare the pointer it is
  // given and must not read through it. Being ignored still returns 1.
  int stranger = 0;
  EXPECT_EQ(wnd->ReloadLoadedPag(&stranger), 1);
}

}  // namespace
