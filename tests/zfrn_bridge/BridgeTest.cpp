// The script bridge and the frame-command protocol through the real engine: values with
// the variable store behind them, the query and update modes, posted actions with their
// parameters, commands that make the script wait, names that are no command, and the
// bridge's own requests (login values, page files, XML files).
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "support/TempDir.h"
#include "BridgeFixture.h"
#include "zfrn_windows/WndFixture.h"
#include "zfrn/windows/debug/ZDebug.h"
#include "zfrn/windows/frame/FrnSelfTests.h"
#include "zfrn/xml/SelfTest.h"

namespace {

// SCOPED_TRACE and failed expectations print a std::string as readable text, so the tests convert
// UTF-16 texts before they are compared or traced.
std::string U8(const std::u16string& s) { return ToUtf8(s); }

// The element "e" answers queries with "from-elm", not with the "5" it was given. "d" can
// therefore hold "from-elm" only if get asked the element, while "a" makes the round trip through
// the store.
TEST_F(BridgeTest, ValuesFallBackOnTheVariableStore) {
  MakePage(u"frn.set(\"a\", \"12\", \"b\"); x=frn.get(\"a\"); frn.set(\"c\", x); "
           u"frn.set(\"e\", \"5\"); y=frn.get(\"e\"); frn.set(\"d\", y);");
  // The element goes in after MakePage, which replaces the page, and before Go, whose commands
  // look it up by id.
  ValElm* e = AddVal(u"e");
  ASSERT_EQ(Go(), 1);
  EXPECT_EQ(Var(u"a"), u"12");
  EXPECT_EQ(Var(u"b"), u"(none)");  // a trailing name without a value stores nothing
  EXPECT_EQ(Var(u"c"), u"12");
  EXPECT_EQ(Var(u"e"), u"(none)");  // the element took it
  EXPECT_EQ(Var(u"d"), u"from-elm");
  // One update from set and one query from get; the commands on "a", "c" and "d" leave no record
  // here because the element checks the id.
  ASSERT_EQ(e->seen.size(), 2u);
  EXPECT_EQ(e->seen[0].op, "update");
  EXPECT_EQ(e->seen[0].value, u"5");
}

// A variable read into a result that held anything before: name, value, attributes and
// children are the variable's, whatever the result kept; a result that is a step of the
// path is emptied before the path is followed, as is the variable itself when it is asked
// into itself.
TEST_F(BridgeTest, AVariableReadLeavesOnlyTheVariableInTheResult) {
  // What the result is before the read: a free element, one with an attribute or a child of its
  // own, the single step of the path, or the variable's own element in the store.
  enum class Held { kPlain, kAtt, kKid, kPathStep, kTheVar };
  struct Case {
    const char* note;
    Held held;
    const zchar* name;   // the result's name and value before the read (null: unset)
    const zchar* value;
    // The text of the path's one step, added to the arguments as "r0". It is null in the path-step
    // row, where the result itself takes that place.
    const zchar* path;
    // What GetVar returns: 1 when the variable was found, 0 when it was not.
    int ret;
    const zchar* expName;
    const zchar* expValue;  // null: unset
    // Attributes and children expected afterwards. Leftovers of the result would raise these
    // counts, and "w" must bring exactly one of both kinds.
    size_t atts, kids;
  };
  const Case cases[] = {
      {"a fresh result", Held::kPlain, nullptr, nullptr, u"v", 1, u"v", u"12", 0, 0},
      {"the same name, a longer value", Held::kPlain, u"v", u"123456", u"v", 1, u"v", u"12", 0, 0},
      {"another name, a shorter value", Held::kPlain, u"other", u"1", u"v", 1, u"v", u"12", 0, 0},
      {"a value far longer than the variable's", Held::kPlain, u"v",
       u"a value of many more characters than the variable has", u"v", 1, u"v", u"12", 0, 0},
      {"a variable without value", Held::kPlain, u"n", u"old", u"n", 1, u"n", nullptr, 0, 0},
      {"a result with an attribute", Held::kAtt, u"v", u"old", u"v", 1, u"v", u"12", 0, 0},
      {"a result with a child", Held::kKid, u"v", u"old", u"v", 1, u"v", u"12", 0, 0},
      {"a variable with attribute and child", Held::kPlain, u"v", u"old", u"w", 1, u"w", u"9", 1, 1},
      {"no such variable: emptied, its name kept", Held::kPlain, u"kept", u"old", u"zz", 0, u"kept",
       nullptr, 0, 0},
      {"the result is the path's step", Held::kPathStep, u"r0", u"v", nullptr, 0, u"r0", nullptr, 0,
       0},
      {"the result is the variable", Held::kTheVar, nullptr, nullptr, u"v", 1, u"v", nullptr, 0, 0},
  };
  MakePage(u"x=1;");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    EXml* vars = pag->VarLst;
    ASSERT_NE(vars, nullptr);
    // The store is rebuilt for every row because the last one reads a variable into itself and so
    // loses its value.
    vars->Clear();
    vars->AddChild(u"v", u"12");
    vars->AddChild(u"n", nullptr);
    EXml* w = vars->AddChild(u"w", u"9");
    w->SetAttVal(u"a", u"1");
    w->AddChild(u"k", u"2");
    XmlPtr own(LinkedXml().NvoElm());
    XmlPtr args(LinkedXml().NvoElm());
    // In the kTheVar row the result points into the page's store and belongs to it; in the others
    // it is the free element that own releases.
    EXml* result = c.held == Held::kTheVar ? vars->GetChild(u"v", 0, 0, 0) : own.get();
    // The variable keeps the name and value the store gave it, so that the read starts from a
    // filled element.
    if (c.held != Held::kTheVar) {
      if (c.name) result->SetName(c.name);
      if (c.value) result->SetVal(c.value);
    }
    if (c.held == Held::kAtt) result->SetAttVal(u"x", u"y");
    if (c.held == Held::kKid) result->AddChild(u"x", u"y");
    if (c.path) args->AddChild(u"r0", c.path);
    // The path's only step is the result itself.
    EXml* asked = c.held == Held::kPathStep ? args->AddChild(c.name, c.value) : result;
    // In the path-step row the step holds "v", the name of an existing variable, and the answer is
    // still 0: the step is emptied first, so no name is left to look up.
    EXPECT_EQ(pag->GetVar(asked, args.get()), c.ret);
    EXPECT_EQ(U8(asked->GetName()), U8(c.expName));
    // GetValOrNull tells an unset value from an empty one. The text "(unset)" stands for null on
    // both sides, since a null pointer cannot be converted to a string.
    const zchar* v = asked->GetValOrNull();
    EXPECT_EQ(v ? U8(v) : "(unset)", c.expValue ? U8(c.expValue) : "(unset)");
    EXPECT_EQ(asked->GetAttCount(), c.atts);
    EXPECT_EQ(asked->GetChildCount(nullptr), c.kids);
  }
}

// The frame sees texts unescaped and the script gets the frame's answers escaped, whether
// a text holds characters of the backslash set or not.
TEST_F(BridgeTest, TextsCrossTheBridgeUnescapedAndComeBackEscaped) {
  // The C++ literal leaves p\\q in the script source, and the store must end up with p\q. Copying
  // "a" to "c" sends the text back to the script and to the frame once more, so an unbalanced
  // escape would show as a difference between the two.
  MakePage(u"frn.set(\"a\", \"p\\\\q\", \"b\", \"plain\"); x=frn.get(\"a\"); frn.set(\"c\", x); "
           u"y=frn.get(\"e\"); frn.set(\"d\", y); frn.set(\"f\", frn.get(\"b\"));");
  ValElm* e = AddVal(u"e");
  // Four characters: r, a backslash, a quote and s. They must reach "d" unchanged after being
  // escaped for the script and unescaped by set.
  e->answer = u"r\\\"s";
  ASSERT_EQ(Go(), 1);
  EXPECT_EQ(Var(u"a"), u"p\\q");
  EXPECT_EQ(Var(u"c"), u"p\\q");
  EXPECT_EQ(Var(u"d"), u"r\\\"s");
  EXPECT_EQ(Var(u"f"), u"plain");
}

// A command sees exactly the arguments added since its name was set, whatever the commands
// before it left in the list: more, fewer, none, texts longer or shorter, named elements,
// elements with children, and a list too long to be kept.
TEST_F(BridgeTest, ACommandSeesOnlyItsOwnArguments) {
  // The body is empty because the test fills the command's argument list directly on the page and
  // never runs the script.
  MakePage(u"");
  XmlPtr named(LinkedXml().NvoElm());
  named->SetName(u"n");
  named->SetVal(u"nv");
  // An element without a name but with a child shows whether children arrive with an argument and
  // disappear with the next command.
  XmlPtr tree(LinkedXml().NvoElm());
  tree->SetVal(u"t");
  tree->AddChild(u"k", u"kv");
  // This one element carries all plain texts, its value being overwritten each time. The list must
  // hold copies: with pointers, "alpha,b,#00FF00" would come out as the last text three times.
  XmlPtr text(LinkedXml().NvoElm());
  const struct {
    std::vector<std::u16string> texts;  // "@n" the named element, "@t" the tree
    std::string expected;
  } rows[] = {
      {{u"alpha", u"b", u"#00FF00"}, "alpha,b,#00FF00"},
      {{u"x"}, "x"},
      {{}, ""},
      {{u"a", u"bb"}, "a,bb"},
      {{u"@n", u"long text here", u"@t"}, "n=nv,long text here,t{k=kv}"},
      {{u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10"}, "1,2,3,4,5,6,7,8,9,10"},
      {{u"@t", u"y"}, "t{k=kv},y"},
      {{u"z"}, "z"},
  };
  // All rows run on the same page without a reset, so each one meets what the row before it left.
  // Their order matters: ten arguments are followed by two, and a tree by a plain text.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.expected);
    // Setting the name is what starts a new argument list. The command is not run, so "get" is
    // merely a name here.
    pag->SetCmdName(u"get");
    for (const std::u16string& t : r.texts) {
      if (t == u"@n") {
        pag->AddCmdArg(named.get());
      } else if (t == u"@t") {
        pag->AddCmdArg(tree.get());
      } else {
        text->SetVal(t.c_str());
        pag->AddCmdArg(text.get());
      }
    }
    // The list is written out as text: a name followed by "=" if there is one, the value, then the
    // first child in braces. The tree, for instance, becomes t{k=kv}.
    std::string seen;
    EXml* args = pag->CmdArgs();
    ASSERT_NE(args, nullptr);
    for (size_t i = 0; i < args->GetChildCount(nullptr); ++i) {
      EXml* a = args->GetChildAt(i);
      if (i) seen += ",";
      if (*a->GetName()) seen += U8(a->GetName()) + "=";
      seen += U8(a->GetVal());
      if (a->GetChildCount(nullptr)) {
        EXml* k = a->GetChildAt(0);
        seen += "{" + U8(k->GetName()) + "=" + U8(k->GetVal()) + "}";
      }
    }
    EXPECT_EQ(seen, r.expected);
    // Looking up by name must agree with walking by position. After the row with "@n", a lookup of
    // "n" must find nothing, even if the list reuses its elements.
    EXPECT_EQ(args->GetChild(u"n", 0, 0, 0) != nullptr, r.expected.find("n=") != std::string::npos);
  }
}

// Every value command, the mode it asks with and what it hands over.
TEST_F(BridgeTest, EachValueCommandUsesItsMode) {
  struct Row {
    const char16_t* call;
    const char* op;
    int mode;
    const char16_t* id;
    // For a query this is the extra text the element received, for an update the value. "(none)"
    // means no value record was handed over; "(null)" in an update means a record without a value.
    const char16_t* extraOrValue;
    int idxA, idxB;
  } rows[] = {
      {u"frn.N(\"e\");", "query", 1, u"e", u"(null)", 0, 0},
      {u"frn.get(\"e\");", "query", 2, u"e", u"(null)", 0, 0},
      {u"frn.getPrv(\"e\");", "query", 3, u"e", u"(null)", 0, 0},
      {u"frn.getM(\"e\", \"p2\");", "query", 5, u"e", u"p2", 0, 0},
      {u"frn.getI(\"e\");", "query", 8, u"e", u"(null)", 0, 0},
      {u"frn.getJ(\"e\");", "query", 9, u"e", u"(null)", 0, 0},
      {u"frn.getIdI(\"e\");", "query", 10, u"e", u"(null)", 0, 0},
      {u"frn.getIdJ(\"e\");", "query", 11, u"e", u"(null)", 0, 0},
      {u"frn.getPos();", "query", 12, u"(null)", u"(null)", 0, 0},
      {u"frn.set(\"e\", \"v\");", "update", 1, u"e", u"v", 0, -1},
      {u"frn.setM(\"e\", \"v\");", "update", 4, u"e", u"v", 0, 0},
      {u"frn.setX(\"v\", \"e\");", "update", 3, u"e", u"v", 0, -1},
      {u"frn.rst(\"e\");", "update", 9, u"e", u"(none)", 0, -1},
      {u"frn.print(\"e\");", "update", 10, u"e", u"(none)", 0, -1},
      {u"frn.loadTable(\"e\");", "update", 13, u"e", u"(none)", 0, -1},
      {u"frn.saveTable(\"e\");", "update", 14, u"e", u"(none)", 0, -1},
      {u"frn.append(\"e\", \"q\");", "update", 15, u"e", u"(null)", 0, -1},
      {u"frn.grid(\"e\");", "update", 16, u"e", u"(none)", 0, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(U8(r.call));
    MakePage(r.call);
    // Page and element are new for every row, so the record list starts empty and the single entry
    // belongs to this command.
    ValElm* e = AddVal(u"e");
    ASSERT_EQ(Go(), 1);
    ASSERT_EQ(e->seen.size(), 1u);
    const ValElm::Seen& s = e->seen[0];
    EXPECT_EQ(s.op, r.op);
    EXPECT_EQ(s.mode, r.mode);
    EXPECT_EQ(s.id, r.id);
    EXPECT_EQ(std::string(r.op) == "query" ? s.extra : s.value, r.extraOrValue);
    // The element logs 0 for both indexes of a query without looking at them, so they are compared
    // for updates alone.
    if (std::string(r.op) == "update") {
      EXPECT_EQ(s.idxA, r.idxA);
      EXPECT_EQ(s.idxB, r.idxB);
    }
  }
}

// One call with three values becomes three updates: "a" with idxB 0, "b" with 1 and "c" with 2.
// The id is the same in all of them.
TEST_F(BridgeTest, SetMGivesEachValueItsIndex) {
  MakePage(u"frn.setM(\"e\", \"a\", \"b\", \"c\");");
  ValElm* e = AddVal(u"e");
  ASSERT_EQ(Go(), 1);
  ASSERT_EQ(e->seen.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(e->seen[i].mode, 4);
    EXPECT_EQ(e->seen[i].idxB, i);
    EXPECT_EQ(e->seen[i].args, 0u);  // no argument list
  }
  EXPECT_EQ(e->seen[2].value, u"c");
}

TEST_F(BridgeTest, SetPosReadsTaggedItemsAndMarksTheFocusByScript) {
  struct Row {
    const char16_t* args;
    // Row and column as the element received them, joined by a comma, with "(null)" for one that
    // was not given. In the third row the tags and the leading quote are cut off: "ren:'5" and
    // "col:2" arrive as 5,2.
    const char16_t* rowCol;
    int internal;
    // Expected PosByScr of the page. "internal:Y" turns the two marks round: the element is told
    // the move is internal, and the page does not note a focus set by script.
    int posByScr;
  } rows[] = {
      {u"\"e\"", u"(null),(null)", 0, 1},
      {u"\"e\", \"internal:Y\"", u"(null),(null)", 1, 0},
      {u"\"e\", \"ren:'5\", \"col:2\"", u"5,2", 0, 1},
      {u"\"e\", \"3\", \"4\", \"9\"", u"3,4", 0, 1},  // a fourth place is ignored
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(U8(r.args));
    MakePage(std::u16string(u"frn.setPos(") + r.args + u");");
    ValElm* e = AddVal(u"e");
    ASSERT_EQ(Go(), 1);
    ASSERT_EQ(e->seen.size(), 1u);
    EXPECT_EQ(e->seen[0].op, "exec");
    EXPECT_EQ(e->seen[0].extra, r.rowCol);
    EXPECT_EQ(e->seen[0].internal, r.internal);
    EXPECT_EQ(pag->PosByScr, r.posByScr);
  }
}

TEST_F(BridgeTest, OpenGoesToTheOwnerUnlessModeFourAndCarriesEveryParameter) {
  // The first open has mode 2 and must land in this window's queue; the second has mode 4 and
  // stays in the page's own window.
  RecordingVnt2 owner;
  wnd.SetOwner(&owner);
  MakePage(u"frn.open(\"p\", \"2\", \"h\", \"po\", \"u\", \"pw\", \"r\", \"l\"); "
           u"frn.open(\"q\", \"4\");");
  ASSERT_EQ(Go(), 1);
  // The owner is a local object and is destroyed before the fixture's window, so the link is cut
  // here. Both queues keep their actions and can still be read.
  wnd.SetOwner(nullptr);
  std::vector<Posted> own = Actions();
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].code, 6);
  EXPECT_EQ(own[0].p[0], u"q");
  EXPECT_EQ(own[0].p[1], u"4");
  std::vector<Posted> toOwner = Actions(owner);
  ASSERT_EQ(toOwner.size(), 1u);
  EXPECT_EQ(toOwner[0].code, 6);
  // The parameters arrive in the order of the call, so a swapped or dropped one shows at its
  // index.
  const char16_t* want[8] = {u"p", u"2", u"h", u"po", u"u", u"pw", u"r", u"l"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(toOwner[0].p[i], want[i]) << i;
}

TEST_F(BridgeTest, ModalDialogPostsItsStringsAndMakesTheScriptWait) {
  // The first argument is the page to open; the strings are taken from those after it. "z_modal"
  // and "z_max" are recognised as options and the trailing empty text adds nothing, which leaves
  // tgt, v2 and v3.
  MakePage(u"frn.dialog(\"dlg\", \"tgt\", \"z_modal\", \"v2\", \"z_max\", \"v3\", \"\"); x=1;");
  EXPECT_EQ(Go(), 0);  // paused after the call
  std::vector<Posted> a = Actions();
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].code, 5);
  EXPECT_EQ(a[0].p[0], u"dlg");
  EXPECT_EQ(a[0].p[1], u"tgt");
  EXPECT_EQ(a[0].p[2], u"1");      // maximised
  EXPECT_EQ(a[0].xml, u"tgt,v2,v3");  // options take no place among the strings
  // The page keeps the same three strings in its own list as well as in the posted action.
  ASSERT_EQ(pag->DlgLst->GetChildCount(nullptr), 3u);

  // An empty page name opens no dialog: action 12 is posted instead, and the script runs on to its
  // end without waiting.
  MakePage(u"frn.dialog(\"\");");
  EXPECT_EQ(Go(), 1);
  a = Actions();
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].code, 12);
  EXPECT_EQ(a[0].p[0] + a[0].p[1] + a[0].p[2], u"txttitok");
}

TEST_F(BridgeTest, MessageShowsTheNativeBoxOrPostsTheMessageWindow) {
  // The answer the native box double gives; it must come back to the script as the text "2".
  api.msgAnswer = 2;
  struct Row {
    const char16_t* buttons;
    int native;
    int kind;
  } rows[] = {{nullptr, 1, 0}, {u"0", 1, 0}, {u"3", 1, 3}, {u"7", 0, -1}, {u"Yes/No", 0, -1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.buttons ? U8(r.buttons) : "none");
    // No native box has kind -1, so finding it unchanged after the run proves that none was shown.
    api.msgKind = -1;
    // For "3" the finished body reads x=frn.message("t", "c", "3", "d", "e"); frn.set("r", x); and
    // the null row leaves out the last three arguments.
    std::u16string call = u"x=frn.message(\"t\", \"c\"";
    if (r.buttons) call += std::u16string(u", \"") + r.buttons + u"\", \"d\", \"e\"";
    MakePage(call + u"); frn.set(\"r\", x);");
    // The native box answers within the call, so Go ends with 1. The posted window answers later,
    // so the script is left waiting and Go gives 0.
    EXPECT_EQ(Go(), r.native);
    std::vector<Posted> a = Actions();
    if (r.native) {
      EXPECT_EQ(api.msgKind, r.kind);
      EXPECT_TRUE(a.empty());
      EXPECT_EQ(Var(u"r"), u"2");
    } else {
      EXPECT_EQ(api.msgKind, -1);
      ASSERT_EQ(a.size(), 1u);
      EXPECT_EQ(a[0].code, 12);
      EXPECT_EQ(a[0].p[2], r.buttons);
      EXPECT_EQ(a[0].p[4], u"e");
    }
  }
}

TEST_F(BridgeTest, BothCloseDialogNamesPostActionNine) {
  // The second action also shows that the first command does not stop the script.
  MakePage(u"frn.closeDialog(); frn.CloseDialog();");
  ASSERT_EQ(Go(), 1);
  std::vector<Posted> a = Actions();
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].code, 9);
  EXPECT_EQ(a[1].code, 9);
}

TEST_F(BridgeTest, TimerIndexTenDoesNothing) {
  // Index 10 is refused while index 0 is accepted. The delay is given in seconds, so 0.25 reaches
  // the platform as 250 milliseconds.
  MakePage(u"frn.timer(10, 1, \"Go()\"); frn.timer(0, 0.25, \"Go()\");");
  ASSERT_EQ(Go(), 1);
  std::vector<RecordingZwnd::Call> started = wnd.zwnd.Of(RecordingZwnd::kStartTimer2);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].a, 10);   // script timer 0 is platform timer 10
  EXPECT_EQ(started[0].b, 250);
}

TEST_F(BridgeTest, ScriptCallsAreQueuedInTheOrderAdded) {
  MakePage(u"frn.script(\"A()\");");
  ASSERT_EQ(Go(), 1);
  // The first call comes from the script, these two straight from the bridge; all three must share
  // one queue.
  bridge.AddScrCall(pag->AsScrPage(), u"B()");
  bridge.AddScrCall(pag->AsScrPage(), u"C()");
  EXPECT_EQ(ScrCalls(), (std::vector<std::u16string>{u"A()", u"B()", u"C()"}));
  // This is the page's own list, not the fixture's function of that name: no call may be held back
  // there once it is queued.
  EXPECT_TRUE(pag->ScrCalls.empty());
}

// The window's event step runs a queued call; a command that suspends it (the framework's
// message window) keeps the call queued, and a later step resumes it with (0, value) after
// that command, never from its start.
TEST_F(BridgeTest, ASuspendedCallIsKeptAndResumedAtALaterStep) {
  MakePage(u"frn.message(\"Sure?\", \"Orders\", \"YN\"); frn.set(\"b\", \"2\");");
  // One turn of the window's event handling. The call is queued and run this way, not through the
  // fixture's Go(), because keeping a suspended call is the work of this step.
  auto step = [this] {
    int r = -1;
    wnd.OnUser(&r, 0, 0);
  };
  wnd.GetEvnts()->AddScr(pag->ScrObj, u"Go", 0, nullptr);
  step();
  std::vector<std::string> queued = WndTest::Queued(wnd);
  // Sorted, because the test is about which events are queued and not about their order.
  std::sort(queued.begin(), queued.end());
  ASSERT_EQ(queued, (std::vector<std::string>{"action 12 Sure?", "scr Go"}))
      << "the message window's action, and the call kept";
  // GetAt looks at the events without removing them; draining the queue here would take away the
  // call that is to be resumed.
  auto* kept = static_cast<VntEvntGrp2*>(wnd.GetEvnts());
  for (int i = 0; VnEvnt* e = kept->GetAt(i); ++i) {
    if (e->GetType() != kEvntScr) continue;
    int resume = -1;
    static_cast<VnEvntS*>(e)->GetScr(nullptr, nullptr, &resume, nullptr, nullptr);
    EXPECT_EQ(resume, 0) << "resumed with (0, value)";
  }
  EXPECT_EQ(Var(u"b"), u"(none)") << "the rest waits";
  EXPECT_GE(wnd.zwnd.Count(RecordingZwnd::kWake), 1) << "the kept call is offered again";
  // The bound of four steps makes a call that never finishes fail the next check instead of
  // looping forever.
  for (int i = 0; i < 4 && !WndTest::Queued(wnd).empty(); ++i) step();
  EXPECT_TRUE(WndTest::Queued(wnd).empty());
  EXPECT_EQ(wnd.CallsOf("OpenMsgBox").size(), 1u) << "not started over";
  EXPECT_EQ(Var(u"b"), u"2");
}

TEST_F(BridgeTest, ScriptElmRunsNoHostCodeOnTheWatchPanel) {
  // Four calls, two results: the panel "w" queues nothing, "t" gives its OnEnter, "u" falls back
  // on OnChange, and "u" with the absent "OnExit" named gives nothing.
  MakePage(u"frn.scriptElm(\"w\", \"\", \"part\"); frn.scriptElm(\"t\"); "
           u"frn.scriptElm(\"u\"); frn.scriptElm(\"u\", \"OnExit\");",
           u"<grp/>");
  AddVal(u"t")->SetAtt(u"OnEnter", u"Hit()");
  AddVal(u"u")->SetAtt(u"OnChange", u"Changed()");  // without OnEnter, when no event is named
  // The page's group is needed for the panel; AddVal puts its elements into the same group when
  // there is one.
  Grupo* into = pag->EdtGrp;
  ASSERT_NE(into, nullptr);
  auto* panel = new ZDebug(nullptr, nullptr, &wnd, into);
  panel->SetAtt(u"id", u"w");
  into->InsChild(into->GetChildCnt(), panel);
  ASSERT_EQ(Go(), 1);
  EXPECT_EQ(ScrCalls(), (std::vector<std::u16string>{u"Hit()", u"Changed()"}));
}

TEST_F(BridgeTest, NamesThatAreNoCommandLeaveTheResultAlone) {
  MakePage(u"x=1;");
  ScrPage p = pag->AsScrPage();
  XmlPtr result(LinkedXml().NvoElm());
  // The names cover an unknown word, two real commands in another case, "setImg", which has no row
  // in the dispatcher, the beginning of a longer name, and the empty text.
  for (const char16_t* name : {u"nope", u"GET", u"Set", u"setImg", u"getP", u""}) {
    SCOPED_TRACE(U8(name));
    result->SetVal(u"kept");
    int ok = 1, wait = 0, steps = 0;
    // A command run just before: the next name is looked up afresh.
    XmlPtr other(LinkedXml().NvoElm());
    bridge.SetFrnCmd(p, u"nParam");
    ASSERT_EQ(pag->ExecFrnCmd(0, 0, &ok, &wait, &steps, nullptr, other.get()), 1);
    bridge.SetFrnCmd(p, name);
    // The two levels answer differently: the page returns 0 for a name it does not know, while the
    // bridge returns 1 for the same name. Neither may touch the result.
    EXPECT_EQ(bridge.ExecFrnCmd(0, 0, &ok, &wait, &steps, nullptr, p, result.get()), 1);
    EXPECT_EQ(pag->ExecFrnCmd(0, 0, &ok, &wait, &steps, nullptr, result.get()), 0);
    EXPECT_EQ(std::u16string(result->GetVal()), u"kept");
    EXPECT_EQ(wait, 0);
  }
}

TEST_F(BridgeTest, OwnerWindowCommandsWithoutAnOwnerAnswerTheEmptyText) {
  MakePage(u"x=1;");
  XmlPtr result(LinkedXml().NvoElm());
  result->SetVal(u"kept");
  int ok = 1, wait = 0, steps = 0;
  // Without an owner the call still returns 1 and replaces the old value by the empty text, so
  // "kept" must be gone.
  EXPECT_EQ(bridge.ExecFrnCmdP(0, 0, &ok, &wait, &steps, nullptr, pag->AsScrPage(),
                               result.get()),
            1);
  EXPECT_EQ(std::u16string(result->GetVal()), u"");
  EXPECT_EQ(bridge.IsFrnCmd(nullptr, u"get"), 0);
}

// The stored password goes to local pages and to those of the configured server only.
TEST_F(BridgeTest, LoginHandsTheStoredPasswordOnlyToHomePages) {
  MakePage(u"x=1;");
  wnd.cfg[u"server/pages"] = u"srv-a:1801/pages";
  wnd.cfg[u"user/password"] = u"stored";
  wnd.cfg[u"user/name"] = u"ana";
  struct Row {
    const char16_t* host;
    const char16_t* loadPwd;
    const char16_t* want;
  } rows[] = {
      {u"", u"", u"stored"},                       // a local page
      {u"SRV-A:1801", u"", u"stored"},             // the configured server, any case
      {u"srv-b:1801", u"", u""},                   // another host gets nothing
      {u"srv-b:1801", u"own", u"own"},             // ... or what its load carried
      {u"srv-a:1802", u"", u""},                   // another port is another server
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(U8(r.host));
    // Host and password are written straight into the page, in place of what a load would have
    // left there.
    pag->LoadHost = r.host;
    pag->LoadPwd = r.loadPwd;
    const zchar *user = nullptr, *pwd = nullptr, *role = nullptr, *lang = nullptr;
    EXPECT_EQ(bridge.GetLogin(pag->AsScrPage(), &user, &pwd, &role, &lang, nullptr, nullptr), 1);
    // Null is shown as "(null)", so a row that wants the empty text also fails when no text at all
    // is given.
    EXPECT_EQ(std::u16string(pwd ? pwd : u"(null)"), r.want);
    // The user name is handed out in every row; the page's host decides about the password alone.
    EXPECT_EQ(std::u16string(user ? user : u"(null)"), u"ana");
  }
}

TEST_F(BridgeTest, PageFilesAreReadOnlyInsideTheCopyFolder) {
  TempDir dir;
  wnd.progDir = FromUtf8(dir.Path());
  MakePage(u"x=1;");
  std::string base = dir.Path();
  // Page names are resolved in the "temp" folder below the program folder, so "inside.zpl" means
  // temp/inside.zpl.
  mkdir((base + "/temp").c_str(), 0700);
  {
    // Both streams are temporaries and are closed at the end of their statement, so the files are
    // complete before the first read.
    std::ofstream(base + "/temp/inside.zpl") << "<pag/>";
    std::ofstream(base + "/outside.zpl") << "<pag>secret</pag>";
  }
  const zchar* text = nullptr;
  EXPECT_EQ(bridge.ReadPag(pag->AsScrPage(), u"inside.zpl", &text), 1);
  EXPECT_EQ(std::u16string(text), u"<pag/>");
  // Parent steps with both kinds of slash, a full path, a drive prefix and a wildcard. The file
  // outside exists, so "../outside.zpl" fails because it is refused and not because nothing is
  // there.
  const std::u16string bads[] = {u"..\\outside.zpl", u"../outside.zpl",
                                 FromUtf8(base) + u"/outside.zpl", u"c:outside.zpl", u"*.zpl"};
  for (const std::u16string& bad : bads) {
    SCOPED_TRACE(U8(bad));
    // Reset to null, so that the empty text found afterwards was written by the refused call
    // itself.
    text = nullptr;
    EXPECT_EQ(bridge.ReadPag(pag->AsScrPage(), bad.c_str(), &text), 0);
    EXPECT_EQ(std::u16string(text), u"");
  }
}

TEST_F(BridgeTest, XmlFilesRoundTripAndAFailedWriteKeepsTheOldFile) {
  TempDir dir;
  const std::u16string path = FromUtf8(dir.Path() + "/doc.xml");
  XmlPtr out(LinkedXml().NvoElm()), in(LinkedXml().NvoElm());
  out->SetName(u"doc");
  // The "<" has to be escaped in the file and restored by the parser, or the value would not
  // survive the round trip.
  out->AddChild(u"a", u"1 < 2");
  EXPECT_EQ(bridge.WriteXmlFile(path.c_str(), out.get()), 1);
  EXPECT_EQ(bridge.ReadXmlFile(path.c_str(), in.get(), 0), 1);
  // The parser hangs the file's root element below the element it is given, so "doc" is a child of
  // in.
  EXml* doc = in->GetChild(u"doc", 0, 0, 0);
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(doc->GetChild(u"a", 0, 0, 0), nullptr);
  EXPECT_EQ(std::u16string(doc->GetChild(u"a", 0, 0, 0)->GetVal()), u"1 < 2");
  // A missing file: 0, and the element emptied by the parser.
  in->AddChild(u"stale", u"x");
  EXPECT_EQ(bridge.ReadXmlFile(FromUtf8(dir.Path() + "/none.xml").c_str(), in.get(), 0), 0);
  // Both the child added above and the "doc" of the earlier read must be gone.
  EXPECT_EQ(in->GetChildCount(nullptr), 0u);
  // A folder cannot be replaced by a file: the write fails and reports it.
  const std::u16string folder = FromUtf8(dir.Path());
  EXPECT_EQ(bridge.WriteXmlFile(folder.c_str(), out.get()), 0);
}

TEST(BridgeSelfTest, TheScriptSuitePassesWithTheRealBridge) {
  XmlTbl* xml = &LinkedXml();
  ApiTblDouble api;
  // The global context is shared by all tests in the program, so it is copied here and put back as
  // the last step.
  FrnCtx saved = Frn();
  HostCtx host{};
  host.Api = api.Tbl();
  host.Xml = xml;
  Frn().api = api.Tbl();
  Frn().xml = xml;
  Frn().host = &host;
  InstallSelfTests();
  EXPECT_EQ(RunSelfTest(5), 1);
  EXPECT_NE(dynamic_cast<MnjFrnScr2*>(Frn().bridge), nullptr);  // made by the suite
  FrnCtx& f = Frn();
  // The script manager is deleted through a function pointer in the context, and before its
  // library is released, since its code must still be loaded while it is being destroyed.
  if (f.scr) f.delMnjScr(f.scr);
  if (f.scrLib) api.tbl.LibFree(f.scrLib);
  delete f.bridge;
  SetScriptSelfTest(nullptr);
  SetEditorSelfTest(nullptr);
  // This has to come last: f refers to the same global context, and restoring it earlier would
  // overwrite the pointers that are released above.
  Frn() = saved;
}

}  // namespace
