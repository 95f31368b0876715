// The tree editor operations that the frame command edttree sends through the window's
// menu command 38, and the page text the edited tree writes.
#include <cstdio>
#include <fstream>

#include "TreeFixture.h"
#include "zfrn/pages/bridge/FrnCmd.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/editor/FileCmds.h"
#include "zfrn/xml/TxtBuf.h"

namespace {

class EditTest : public TreeTest {
protected:
  void SetUp() override {
    Roles({u"%%%Superintendnt%%%"});
    wnd->menuCmdsToRoot = true;
    Make(u"<tree><f txt='A' pag='pa' hk='x' roles='r1' user='u1' param='p' doc='d'>"
         u"<q txt='a1'/><q txt='a2'/><q txt='a3'/></f><p txt='B'/></tree>");
  }
  // Runs operation op as the frame command does: the record holds the operation as the
  // value and the text (null for none); the answer is the record's text, "(null)" for none.
  std::u16string Op(int op, const char16_t* text = nullptr, int* val = nullptr, int* result = nullptr) {
    Vnt2::CmdIo& io = wnd->GetCmdIo();
    io.val = op;
    io.SetTxt(text);
    const int r = wnd->ExecMenuCmd(38, op, text);
    if (result) *result = r;
    if (val) *val = io.val;
    return io.hasTxt ? io.txt : u"(null)";
  }
  void Select(const char16_t* label) { tree->CurNode = Node(label); }
  // The tree written as page text, its "txt" attributes read back by xmllint in document order.
  std::string TxtOrder() {
    TxtBuf buf;
    Elm::WriteXml(tree, 0, &buf);
    const std::string path = dir.Sys("tree.xml");
    std::ofstream(path) << ToUtf8(buf.GetTxt());
    const std::string cmd = "xmllint --xpath '//@txt' " + path + " 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char b[256];
      while (fgets(b, sizeof b, p)) out += b;
      pclose(p);
    }
    return out;
  }
};

TEST_F(EditTest, ReadingOperationsAnswerTheCurrentNodesAttributes) {
  struct Case {
    int op;
    const char16_t* text;
    int val;
    const char* note;
  };
  const Case cases[] = {
      {1, u"A", 1, "txt"},      {2, u"pa", 2, "pag"},     {5, u"p", 5, "param"},
      {6, u"r1", 6, "roles"},   {7, u"u1", 7, "user"},    {8, u"(null)", 8, "img absent"},
      {9, u"d", 9, "doc"},      {3, u"(null)", u'x', "hot-key character"},
      {4, u"(null)", 0, "index among its siblings"}, {20, u"(null)", 3, "child count"},
      {10, u"(null)", 10, "nothing"},
  };
  Select(u"A");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    int val = 0, r = 0;
    EXPECT_EQ(Op(c.op, nullptr, &val, &r), c.text);
    EXPECT_EQ(val, c.val);
    EXPECT_EQ(r, 1);
  }
  Select(u"a3");
  int val = 0;
  Op(4, nullptr, &val);
  EXPECT_EQ(val, 2);
  Op(3, nullptr, &val);
  EXPECT_EQ(val, u'a');  // no "hk": the label's first character
}

TEST_F(EditTest, SettingOperationsChangeOrRemoveTheAttribute) {
  struct Case {
    int op;
    const char16_t* text;
    const char16_t* att;
    const char16_t* want;  // null: removed
    const char* note;
  };
  const Case cases[] = {
      {11, u"New", u"txt", u"New", "txt"},
      {11, u"", u"txt", u"New", "an empty label changes nothing"},
      {12, u"other", u"pag", u"other", "pag"},
      {12, u"  ", u"pag", nullptr, "a blank text removes it"},
      {13, u"Kz", u"hk", u"K", "hk keeps the first character"},
      {15, u"a&amp;b", u"param", u"a&b", "entities decode"},
      {16, u"r2", u"roles", u"r2", "roles"},
      {17, u"", u"user", nullptr, "user removed"},
      {19, u"doc2", u"doc", u"doc2", "doc"},
  };
  Select(u"A");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    int r = 0;
    Op(c.op, c.text, nullptr, &r);
    EXPECT_EQ(r, 1);
    const zchar* v = tree->CurNode->Att(c.att);
    if (c.want) {
      EXPECT_EQ(U16(v), c.want);
    } else {
      EXPECT_EQ(v, nullptr);
    }
  }
}

TEST_F(EditTest, MovesKeepTheDocumentOrderOfThePageText) {
  Select(u"a1");
  Op(14, u"2");
  EXPECT_EQ(Visible(), u"A,a2,a3,a1,B");
  Op(14, u"3");  // past the last sibling: nothing
  EXPECT_EQ(Visible(), u"A,a2,a3,a1,B");
  Select(u"B");
  Op(14, u"0");
  EXPECT_EQ(Visible(), u"B,A,a2,a3,a1");
  EXPECT_EQ(TxtOrder(), " txt=\"B\"\n txt=\"A\"\n txt=\"a2\"\n txt=\"a3\"\n txt=\"a1\"\n");
}

TEST_F(EditTest, NewAndDeletedNodesFollowTheCurrentNode) {
  Select(u"A");
  int r = 0;
  Op(21, nullptr, nullptr, &r);
  EXPECT_EQ(r, 1);
  arbol2* made = tree->CurNode;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(U16(made->GetName()), u"q");  // named as the first child
  EXPECT_EQ(made->GetAttCnt(), 0u);
  EXPECT_EQ(made->Up(), Node(u"A"));
  EXPECT_TRUE(Node(u"A")->Open);
  Op(11, u"a4");
  Select(u"B");
  Op(21);
  EXPECT_EQ(U16(tree->CurNode->GetName()), u"branch");  // a leaf's first child
  Op(11, u"b1");
  EXPECT_EQ(TxtOrder(),
            " txt=\"A\"\n txt=\"a1\"\n txt=\"a2\"\n txt=\"a3\"\n txt=\"a4\"\n txt=\"B\"\n txt=\"b1\"\n");

  Select(u"a2");
  Op(22);
  EXPECT_EQ(tree->CurNode, Node(u"a3"));  // the node that took its place
  Select(u"a4");
  Op(22);
  EXPECT_EQ(tree->CurNode, Node(u"A"));  // the last child: its parent
  Select(u"A");
  Op(22);
  Select(u"B");
  Op(22);
  EXPECT_EQ(tree->CurNode, tree->Root());  // the last top-level node: the invisible root
  Op(22);
  EXPECT_EQ(tree->CurNode, tree->Root());  // which stays
  EXPECT_EQ(Down(36), 0);
}

TEST_F(EditTest, WithoutACurrentNodeNothingAnswers) {
  tree->CurNode = nullptr;
  int r = 1;
  EXPECT_EQ(Op(1, nullptr, nullptr, &r), u"(null)");
  EXPECT_EQ(r, 0);
  wnd->root = nullptr;
  EXPECT_EQ(wnd->ExecMenuCmd(38, 1, nullptr), 0);
}

TEST_F(EditTest, APictureNameSetByTheEditorLoadsItsPicture) {
  Put("temp/pic.png", "P");
  Select(u"B");
  Op(18, u"pic.png");
  EXPECT_NE(tree->CurNode->Img, nullptr);
  EXPECT_EQ(U16(tree->CurNode->ImgName), u"pic.png");
  Op(18, u"");
  EXPECT_EQ(tree->CurNode->Img, nullptr);
  EXPECT_EQ(tree->CurNode->Att(u"img"), nullptr);
}

// The frame command edttree as a page script gives it, on a page that may be edited: the
// answers are what the tree left in the window's record.
TEST_F(EditTest, TheFrameCommandAnswersWhatTheTreeLeftInTheRecord) {
  PagZ page(0, nullptr, wnd.get(), nullptr);
  page.EdtOk = 1;
  XmlTbl& x = LinkedXml();
  EXml* args = x.NvoElm();
  EXml* result = x.NvoElm();
  const FrnCmdRow* row = FindFileCmd(u"edttree");
  ASSERT_NE(row, nullptr);
  auto run = [&](std::initializer_list<const char16_t*> a) -> std::u16string {
    args->DelChildren();
    result->Clear();
    for (const char16_t* v : a) args->AddChild(u"a", v);
    FrnCmdCtx ctx{&page, wnd.get(), args, result};
    row->run(ctx);
    const zchar* v = result->GetValOrNull();
    return v ? v : u"(untouched)";
  };
  Select(u"a2");
  struct Case {
    std::initializer_list<const char16_t*> args;
    const char16_t* answer;
    const char* note;
  };
  const Case cases[] = {
      {{u"1"}, u"a2", "txt"},
      {{u"3"}, u"a", "the label's first character without a hot key"},
      {{u"4"}, u"1", "index among its siblings"},
      {{u"20"}, u"0", "child count"},
      {{u"8"}, u"", "an absent picture answers an empty text"},
      {{u"11", u"Second"}, u"Second", "txt set"},
      {{u"1"}, u"Second", "read back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(run(c.args), c.answer);
  }
  EXPECT_NE(Node(u"Second"), nullptr);
  x.DelElm(args);
  x.DelElm(result);
}

}  // namespace
