// The frame commands for files, editors and tools, run through their table: where
// script-named files may go, saving page text, the open-file dialog, the editors' search and
// navigation on the owner, font lists, export to the clipboard or a file, and the small ones.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "EdtFixture.h"
#include "support/RecordingZdbs.h"
#include "support/TempDir.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/page/WzrdEntry.h"
#include "zfrn/windows/editor/FileCmds.h"
#include "zfrn/wizards/Wizards.h"

namespace {

using U16s = std::vector<std::u16string>;

// A window whose SavePagAs reports the outcome the test asks for.
class SaveWnd : public RecordingVnt2 {
public:
  // What SavePagAs returns and what it reports through its out parameter are set separately, so a
  // test can combine success with a name that already existed.
  int saveAnswer = 1;
  int existed = 0;
  int SavePagAs(const zchar* name, int mode, int check, int* exists) override {
    // The base class is called first to record the call; its return value is dropped, and the out
    // value is then overwritten with the one the test chose.
    RecordingVnt2::SavePagAs(name, mode, check, exists);
    if (exists) *exists = existed;
    return saveAnswer;
  }
};

class FileCmdsTest : public EdtTest {
protected:
  void SetUp() override {
    EdtTest::SetUp();
    args = xml_->NvoElm();
    result = xml_->NvoElm();
    // The expected paths of these tests start with this folder. The session is the recording one,
    // so saved pages end up in ses.puts.
    own.progDir = u"/prog";
    own.session = &ses;
  }
  void TearDown() override {
    // Both elements came from xml_ and go back to it before the base class is torn down.
    xml_->DelElm(args);
    xml_->DelElm(result);
    EdtTest::TearDown();
  }
  // Runs a command by name with the arguments; the result's value.
  std::u16string Run(const zchar* name, const U16s& a, Vnt2* w = nullptr, Base* pag = nullptr) {
    // One test runs many commands on the same two elements. Without emptying them, old arguments
    // would shift the positions and an old answer would hide that a command gave none.
    args->DelChildren();
    result->Clear();
    // The children all carry the same name, so a command tells its arguments apart by their order
    // or by a prefix in the text such as "format:".
    for (const auto& v : a) args->AddChild(u"a", v.c_str());
    const FrnCmdRow* row = FindFileCmd(name);
    EXPECT_NE(row, nullptr) << "a command of the table";
    // EXPECT_NE does not stop the function, so this return is needed to keep the null row from
    // being used below.
    if (!row) return u"(none)";
    FrnCmdCtx ctx{pag, w ? w : &own, args, result};
    EXPECT_EQ(row->run(ctx), 1);
    // A null value means the command set no result, which is different from setting an empty one.
    // The first becomes "(untouched)", the second stays "".
    const zchar* v = result->GetValOrNull();
    return v ? v : u"(untouched)";
  }
  // A page of two texts on two lines, laid out.
  std::unique_ptr<PagZ> TwoLinePage() {
    auto pag = std::make_unique<PagZ>(0, nullptr, &own, nullptr);
    XmlDct d;
    // The br puts World on a line of its own; the CR LF check of the text export depends on there
    // being two lines.
    EXPECT_TRUE(d.Parse(u"<pag><grp dim=\"1,1,10,20\"><txt>Hello</txt><br/><txt>World</txt></grp></pag>", 1));
    pag->LoadXml(d.GetChild(0), 0);
    // The page gets its size before Layout, which has to place the texts within it.
    pag->W = 400;
    pag->H = 300;
    pag->Layout(nullptr);
    return pag;
  }

  EXml* args = nullptr;
  EXml* result = nullptr;
  SaveWnd own;
  RecordingZdbs ses;
};

TEST_F(FileCmdsTest, Table_FindsEachNameExactly) {
  // SaveAs and saveAs are both in the list because the lookup compares case: each spelling needs a
  // row of its own, and SAVEAS has none.
  for (const zchar* n : {u"savePag", u"openFile", u"SaveAs", u"saveAs", u"selectFromTo", u"goToLine",
                         u"getSearch", u"setSearch", u"edttree", u"edtreference", u"fonts",
                         u"fontsize", u"export", u"wizard", u"test", u"type", u"ZWS", u"ZNet"}) {
    SCOPED_TRACE(ToUtf8(n));
    EXPECT_NE(FindFileCmd(n), nullptr);
  }
  EXPECT_EQ(FindFileCmd(u"SAVEAS"), nullptr) << "names are case-sensitive";
  EXPECT_EQ(FindFileCmd(u"get"), nullptr) << "not a command of this family";
  EXPECT_EQ(FindFileCmd(nullptr), nullptr);
}

// The start of the name picks the folder: two underscores the program folder, one the local
// folder, a slash an absolute path, anything else the server. Page names get .zpl unless they have
// an ending or a final dot, so "__sub/page" becomes /prog/sub/page.zpl. With kPathProgram a plain
// name is taken below the program folder and keeps its own ending.
TEST_F(FileCmdsTest, SafeTarget_KeepsNamesInsideTheClientsFoldersAndOffItsOwnFiles) {
  struct Row {
    const zchar* name;
    int kind;
    const zchar* path;  // null: refused
    const char* note;
  } rows[] = {
      {u"__Zfrn.so", kPathServer, nullptr, "a library of the program folder"},
      {u"__configEdt.zpl", kPathServer, nullptr, "a configuration file"},
      {u"__config", kPathServer, nullptr, "config gets .zpl"},
      {u"__Zelvarine95.", kPathServer, u"/prog/Zelvarine95.", "a name ending in a dot is no program"},
      {u"_../x", kPathServer, nullptr, "a parent component under the local folder"},
      {u"__a/./b", kPathServer, nullptr, "a dot component"},
      {u"_C:x", kPathServer, nullptr, "a drive letter"},
      {u"__a*", kPathServer, nullptr, "a wildcard"},
      {u"__sub/page", kPathServer, u"/prog/sub/page.zpl", "a page below the program folder"},
      {u"sales/order", kPathServer, u"//127.0.0.1/sales/order.zpl", "server pages are the server's"},
      {u"/tmp/d/page.zpl", kPathServer, u"/tmp/d/page.zpl", "an absolute name is the script's own"},
      {u"/prog/Zfrn.so", kPathServer, nullptr, "also absolute: never the client's own file"},
      {u"/prog/sub/../Zdb8.so", kPathServer, nullptr, "whatever the form"},
      {u"Zfrn.so", kPathProgram, nullptr, "an export in the program folder"},
      {u"../x.html", kPathProgram, nullptr, "an export climbing out"},
      {u"out/x.html", kPathProgram, u"/prog/out/x.html", "an export below the program folder"},
      {u"/tmp/x.html", kPathProgram, u"/tmp/x.html", "an absolute export"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    std::u16string path;
    // A refusal is the return value 0. The path is compared just for accepted names, so nothing is
    // required of it after a refusal.
    EXPECT_EQ(SafeTarget(&own, r.name, r.kind, &path), r.path ? 1 : 0);
    if (r.path) {
      EXPECT_EQ(path, r.path);
    }
  }
}

TEST_F(FileCmdsTest, SavePag_WritesOnlyAllowedNamesWithAText) {
  const std::u16string page = u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\"><grp dim=\"1,1,10,20\"/></pag>";
  struct Row {
    U16s args;
    const zchar* location;  // null: nothing stored
    const char* note;
  } rows[] = {
      {{u"__Zfrn.so", page}, nullptr, "a library"},
      {{u"__configEdt.zpl", page}, nullptr, "the editor's configuration"},
      {{u"_../x", page}, nullptr, "out of the local folder"},
      {{u"/tmp/d/page", u""}, nullptr, "an empty text, even with a valid path"},
      {{u"/tmp/d/page", page}, u"/tmp/d/page.zpl", "an absolute path"},
      {{u"/tmp/d/bad", u"<pag/>"}, nullptr, "a text that does not validate"},
      {{u"/tmp/d/bad", u"<pag/>", u"script:N"}, u"/tmp/d/bad.zpl", "stored anyway with script:N"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // The command leaves the result untouched whether it stores or not, so the list of puts is
    // what tells the two apart and has to start empty for each row.
    ses.puts.clear();
    EXPECT_EQ(Run(u"savePag", r.args), u"(untouched)");
    if (r.location) {
      ASSERT_EQ(ses.puts.size(), 1u);
      EXPECT_EQ(ses.puts[0].location, r.location);
    } else {
      EXPECT_TRUE(ses.puts.empty());
    }
  }
}

TEST_F(FileCmdsTest, OpenFile_AnswersTheChosenPathOrNothing) {
  // With the dialog left unanswered, the command still sets its result, to an empty text, so a
  // script can tell that no file was chosen.
  EXPECT_EQ(Run(u"openFile", {u"a.txt", u"Text,*.txt"}), u"");
  own.zwnd.openAnswer = 1;
  own.zwnd.openPath = u"/home/u/b.txt";
  EXPECT_EQ(Run(u"openFile", {}), u"/home/u/b.txt");
  // Both runs reached the dialog, the one that chose nothing as well as the one without arguments.
  // The buffer size and the flag are read from the first.
  const auto calls = own.zwnd.Of(28);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].a, 300) << "a 300-character buffer";
  EXPECT_EQ(calls[0].b, 1) << "the file must exist";
}

TEST_F(FileCmdsTest, SaveAs_AnswersTwoWhenAnExistingNameWasKept) {
  struct Row {
    U16s args;
    int answer, existed;
    const zchar* result;
    const char* note;
  } rows[] = {
      {{u"sales/x", u"exist:N"}, 1, 1, u"2", "the name exists and was kept"},
      {{u"sales/x", u"exist:N"}, 1, 0, u"1", "saved"},
      {{u"sales/x"}, 1, 1, u"1", "without the check the out state does not count"},
      {{u"sales/x"}, 0, 0, u"(untouched)", "a failure beeps only"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // The 2 needs three things together: a successful save, the argument exist:N and a name
    // reported as existing. Take away the argument and the same save answers 1.
    own.saveAnswer = r.answer;
    own.existed = r.existed;
    win.beeps.clear();
    EXPECT_EQ(Run(u"SaveAs", r.args), r.result);
    // A failure gives one beep of 1000 and no result; a success must stay silent. The list is
    // cleared per row so that earlier beeps do not count.
    EXPECT_EQ(win.beeps, r.answer ? std::vector<int>{} : std::vector<int>{1000});
  }
  own.calls.clear();
  Run(u"saveAs", {u"sales/y", u"exist:N"});
  // The recorded call reads name, mode, check. The argument exist:N arrives as check 1, and the
  // spelling saveAs reaches the same method as SaveAs.
  EXPECT_EQ(own.CallsOf("SavePagAs"), U16s{u"SavePagAs|sales/y|3|1"});
}

TEST_F(FileCmdsTest, EditorCommands_GoToTheOwnerWhenThereIsOne) {
  RecordingVnt2 editor;
  own.SetOwner(&editor);
  Run(u"selectFromTo", {u"3", u"9"});
  Run(u"goToLine", {u"12"});
  // The sixth argument decides the first number passed to Search: with "1" it is 2, without it 1.
  // The five arguments before it are handed on in order.
  Run(u"setSearch", {u"word", u"S", u"N", u"N", u"", u"1"});
  Run(u"setSearch", {u"word", u"S", u"N", u"N", u""});
  Run(u"getSearch", {u"2"});
  // The complete list is compared, so the order counts and a command that called something further
  // on the editor would fail.
  EXPECT_EQ(editor.calls, (U16s{u"SelFromTo|3|9", u"MoveToLine|12", u"Search|2|word|S|N|N|",
                                u"Search|1|word|S|N|N|", u"GetSrchOpt|2"}));
  // Taking the owner away leaves the same command with its own window as the target.
  own.SetOwner(nullptr);
  own.calls.clear();
  Run(u"goToLine", {u"4"});
  EXPECT_EQ(own.CallsOf("MoveToLine"), U16s{u"MoveToLine|4"}) << "the own window without one";
}

TEST_F(FileCmdsTest, Fonts_ListFacesInAttributesAndSizesInChildren) {
  win.fontNames = {u"Arial", u"Courier New"};
  // The second 8 repeats the first and is skipped, and the 0 ends the list before 12 is reached,
  // leaving 8 and 10. The names keep the position in the source list, so the children are r0 and
  // r2, with no r1.
  win.fontSizes = {8, 8, 10, 0, 12};
  Run(u"fonts", {});
  ASSERT_EQ(result->GetChildCount(nullptr), 2u);
  EXPECT_EQ(std::u16string(result->GetChildName(1)), u"r1");
  // Faces are in an attribute c0 of the row, while sizes are in a child element c0, so the two
  // lists have to be read differently.
  EXPECT_EQ(std::u16string(result->GetChildAt(1)->GetAttVal(u"c0")), u"Courier New");
  Run(u"fontsize", {u"Arial"});
  ASSERT_EQ(result->GetChildCount(nullptr), 2u) << "a repeated size is skipped, 0 ends the list";
  EXPECT_EQ(std::u16string(result->GetChildName(0)), u"r0");
  EXPECT_EQ(std::u16string(result->GetChildName(1)), u"r2");
  EXPECT_EQ(std::u16string(result->GetChildAt(1)->GetChild(u"c0", 0, 0, 0)->GetVal()), u"10");
  EXPECT_EQ(win.liveDcs, 0) << "the measuring contexts are released";
}

TEST_F(FileCmdsTest, Export_ToTheClipboardOrAFileAsTextOrHtml) {
  auto pag = TwoLinePage();
  TempDir dir;
  const std::u16string file = dir.Wide("out.txt");
  Run(u"export", {u"clipboard"}, &own, pag.get());
  EXPECT_EQ(win.clipFormat, 0);
  EXPECT_NE(win.clip.find(u"Hello"), std::u16string::npos);
  EXPECT_NE(win.clip.find(u"\r\n"), std::u16string::npos) << "CR LF line ends";

  Run(u"export", {u"clipboard", u"format:html"}, &own, pag.get());
  EXPECT_EQ(win.clipFormat, 4) << "the HTML clipboard form";
  {
    // The inner block ends the stream's life, which writes out and closes the file before xmllint
    // reads it.
    std::ofstream out(dir.Sys("clip.html"));
    out << ToUtf8(win.clip);
  }
  // The exit status 0 means that xmllint could parse the page as HTML. The tool has to be
  // installed where the test runs, as a missing command also gives a status other than 0.
  EXPECT_EQ(std::system(("xmllint --html --noout '" + dir.Sys("clip.html") + "' 2>/dev/null").c_str()), 0);

  // Emptied before each run, so the text found afterwards cannot stem from an earlier export.
  win.clip.clear();
  // When both targets are named, the later argument wins, and just that one target is served. The
  // second run swaps the order and expects the opposite.
  Run(u"export", {u"file:" + file, u"clipboard"}, &own, pag.get());
  EXPECT_NE(win.clip.find(u"World"), std::u16string::npos) << "clipboard after file: the clipboard";
  EXPECT_FALSE(dir.Exists("out.txt"));
  win.clip.clear();
  Run(u"export", {u"clipboard", u"file:" + file}, &own, pag.get());
  EXPECT_TRUE(win.clip.empty()) << "file after clipboard: the file";
  EXPECT_TRUE(dir.Exists("out.txt"));
}

TEST_F(FileCmdsTest, Export_NeverWritesTheClientsFilesOrOutsideItsFolder) {
  TempDir dir;
  // The program folder is a real temporary folder here, so the outcome can be read from the disk.
  own.progDir = FromUtf8(dir.Path());
  // The known content shows whether the export touched the file: after a refused export it still
  // has to read "library".
  dir.Write("Zfrn.so", "library");
  auto pag = TwoLinePage();
  Run(u"export", {u"file:Zfrn.so"}, &own, pag.get());
  EXPECT_EQ(dir.Read("Zfrn.so"), "library");
  // The path goes down into sub, back out and then one level above the program folder, so it ends
  // at the same place as ../x.html in the next run. One check of that place covers both.
  Run(u"export", {u"file:sub/../../x.html"}, &own, pag.get());
  Run(u"export", {u"file:../x.html"}, &own, pag.get());
  EXPECT_FALSE(std::ifstream(dir.Path() + "/../x.html").good());
  Run(u"export", {}, &own, pag.get());
  EXPECT_TRUE(win.clip.empty()) << "without a target nothing is exported";
  // Without the prefix "file:" the second argument is the file name, taken below the program
  // folder with its ending unchanged.
  Run(u"export", {u"0", u"rep.txt"}, &own, pag.get());
  EXPECT_TRUE(dir.Exists("rep.txt")) << "the positional form names the file second";
}

TEST_F(FileCmdsTest, TheSmallOnes) {
  // The answer is the text "1", needing neither arguments nor a page. ZWS and ZNet below are
  // accepted by the table but set no result.
  EXPECT_EQ(Run(u"type", {}), u"1");
  EXPECT_EQ(Run(u"ZWS", {u"x"}), u"(untouched)");
  EXPECT_EQ(Run(u"ZNet", {}), u"(untouched)");
  EXPECT_EQ(Run(u"test", {u"99"}), u"1") << "a battery number with no tests passes";
}

TEST_F(FileCmdsTest, Wizard_RunsThePagesWizardOnceTheFrameworkInstalledTheRunner) {
  EXPECT_EQ(Run(u"wizard", {u"table"}), u"(untouched)") << "no runner before the framework starts";
  // Wzrds() hands out a reference to a shared table, so a copy is kept here to undo the
  // replacement below.
  const WzrdFns saved = Wzrds();
  InstallWizards();
  Wzrds().Table = [](EXml* r, EXml* a) {
    r->SetVal((u"ran " + std::u16string(a->GetChildAt(0)->GetVal()) + u" " + a->GetChildAt(1)->GetVal()).c_str());
  };
  auto pag = TwoLinePage();
  EXPECT_EQ(Run(u"wizard", {u"table", u"def"}, nullptr, pag.get()), u"ran table def");
  // The runner is installed by now, so the missing answer is due to the missing page alone.
  EXPECT_EQ(Run(u"wizard", {u"table", u"def"}), u"(untouched)") << "only a page runs a wizard";
  // The table and the runner outlive this test, so both are put back for the tests that follow.
  Wzrds() = saved;
  SetFileCmdWzrd(nullptr);
}

// A window whose tree editor leaves its answers in the in/out record: value 7, the text
// upper-cased.
class TreeCmdWnd : public SaveWnd {
public:
  int ExecMenuCmd(int cmd, int op, const zchar* text) override {
    // The base class records the call and returns the answer set in the test. That value is passed
    // on unchanged, so a refusal can be played although the record below is filled in.
    const int r = RecordingVnt2::ExecMenuCmd(cmd, op, text);
    CmdIo& io = GetCmdIo();
    io.val = 7;
    // The text is copied before SetTxt replaces it in the record, and a null text counts as empty.
    std::u16string t = io.GetTxt() ? io.GetTxt() : u"";
    // The letters a to z move down by 32, so "label" becomes "LABEL"; other characters stay as
    // they are.
    for (auto& ch : t) ch = ch >= u'a' && ch <= u'z' ? static_cast<zchar>(ch - 32) : ch;
    io.SetTxt(t.c_str());
    return r;
  }
};

TEST_F(FileCmdsTest, EdtTree_OnlyOnAPageThatMayBeEdited) {
  // SetUp prepares just the window named own, so this one needs its own program folder and
  // session.
  TreeCmdWnd tw;
  tw.progDir = u"/prog";
  tw.session = &ses;
  PagZ pag(0, nullptr, &tw, nullptr);
  tw.answers["ExecMenuCmd"] = 1;
  // Two conditions are opened one after the other: first the page's EdtOk, then the session value
  // "1". While either is closed, the window is not asked at all.
  pag.EdtOk = 0;
  EXPECT_EQ(Run(u"edttree", {u"4"}, &tw, &pag), u"(untouched)");
  EXPECT_TRUE(tw.CallsOf("ExecMenuCmd").empty());
  pag.EdtOk = 1;
  tw.cfg[u"temp/_z_bGblA"] = u"0";
  EXPECT_EQ(Run(u"edttree", {u"4"}, &tw, &pag), u"(untouched)") << "the session forbids it";
  tw.cfg[u"temp/_z_bGblA"] = u"1";
  EXPECT_EQ(Run(u"edttree", {u"4"}, &tw, &pag), u"7") << "operation 4 answers the value";
  EXPECT_EQ(Run(u"edttree", {u"12", u"label"}, &tw, &pag), u"LABEL") << "the record's text";
  // The window still writes its value and text into the record here, but an answer of 0 means that
  // neither may become the result.
  tw.answers["ExecMenuCmd"] = 0;
  EXPECT_EQ(Run(u"edttree", {u"12", u"label"}, &tw, &pag), u"(untouched)") << "no answer";
  // Three calls for five runs: the two refused ones are missing, the one answered with 0 is there.
  // An absent text argument arrives as an empty text.
  EXPECT_EQ(tw.CallsOf("ExecMenuCmd"),
            (U16s{u"ExecMenuCmd|38|4|", u"ExecMenuCmd|38|12|label", u"ExecMenuCmd|38|12|label"}));
}

}  // namespace
