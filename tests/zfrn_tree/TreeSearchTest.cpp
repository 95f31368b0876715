// The menu tree's search boxes: the search, choosing a result, and the editor's keys.
#include "TreeFixture.h"

namespace {

constexpr char16_t kSearch[] =
    u"<tree>"
    u"<f txt='Sales' roles='r'><p txt='Invoices' pag='inv'/><p txt='Orders' pag='ord_invoice'/>"
    u"<f txt='Deep'><p txt='Credit invoice' pag='cr'/></f></f>"
    u"<p txt='Find' pag='_z_search' roles='r'/>"
    u"<p txt='Hidden inv' roles='nobody'/>"
    u"<p txt='Other' pag='_z_search' roles='r'><p txt='inside inv'/></p>"
    u"<p pag='invpage' roles='r'/>"
    u"</tree>";

class SearchTest : public TreeTest {
protected:
  void SetUp() override {
    Roles({u"r"});
    Make(kSearch);
    box = Node(u"Find");
    ASSERT_NE(box, nullptr);
  }
  // The labels of the box's results.
  std::u16string Results() {
    std::u16string out;
    for (size_t i = 0; i < box->KidCnt(); ++i) {
      arbol2* r = box->Kid(i);
      EXPECT_TRUE(r->Hit);
      if (i) out += u",";
      out += U16(r->Str(u"txt"));
    }
    return out;
  }
  arbol2* box = nullptr;
};

TEST_F(SearchTest, ResultsListLabelsAndPageNamesThatHoldTheText) {
  struct Case {
    const char16_t* text;
    const char16_t* results;
    bool open;
    const char* note;
  };
  const Case cases[] = {
      {u"INV", u"Invoices,Orders (ord_invoice),Credit invoice,invpage", true,
       "labels first, else the page name in parentheses; closed branches too; hidden nodes and "
       "other search boxes with their subtree are skipped"},
      {u"zzz", u"", false, "no result closes the box and drops the old ones"},
      {u"", u"Sales,Invoices,Orders,Deep,Credit invoice,invpage", true,
       "an empty text takes every node with a label or a page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    arbol2::Search(box, c.text);
    EXPECT_EQ(Results(), c.results);
    EXPECT_EQ(box->Open, c.open ? 1 : 0);
  }
  arbol2::Search(box, u"orders");
  ASSERT_EQ(box->KidCnt(), 1u);
  EXPECT_EQ(U16(box->Kid(0)->Att(u"pag")), u"ord_invoice");
  EXPECT_EQ(U16(box->Kid(0)->Att(u"param")), u"Orders");
}

TEST_F(SearchTest, ChoosingAResultSelectsItsNodeAndOpensNoPage) {
  Activate();
  arbol2::Search(box, u"credit");
  Relayout();
  tree->CurNode = box->Kid(0);
  EXPECT_EQ(Char(13), 1);
  EXPECT_EQ(Rows(), u"Sales,Invoices,Orders,Deep,[Credit invoice],Find,Other,");
  EXPECT_TRUE(pag->opened.empty());
  // By double click on the result's label as well.
  arbol2::Search(box, u"invoices");
  tree->CurNode = box;
  Relayout();
  arbol2* hit = box->Kid(0);
  DblClick(hit->X + 40, hit->Y + 5);
  EXPECT_EQ(U16(tree->CurNode->Str(u"txt")), u"Invoices");
  EXPECT_FALSE(box->Open);
  EXPECT_TRUE(pag->opened.empty());
}

TEST_F(SearchTest, TheEditorTakesF2EscapeEnterTypingAndThePaste) {
  Activate();
  tree->CurNode = box;
  ASSERT_NE(box->Edt, nullptr);  // made at the first layout
  EXPECT_FALSE(box->IsEditing());
  EXPECT_EQ(Down(113), 1);  // F2 starts editing
  EXPECT_TRUE(tree->IsEditing());
  EXPECT_EQ(Char(u'q'), 1);  // typing goes to the editor, no hot key
  EXPECT_EQ(tree->CurNode, box);
  EXPECT_EQ(Down(40), 1);  // while editing even Down stays in the editor
  EXPECT_EQ(tree->CurNode, box);
  EXPECT_EQ(Down(113), 0);  // F2 again stops editing and goes on to the tree
  EXPECT_FALSE(box->IsEditing());
  Down(113);
  EXPECT_EQ(Down(27), 1);  // Escape stops editing
  EXPECT_FALSE(box->IsEditing());

  wnd->zwnd.clip = u"inv\tdef";
  wnd->zwnd.hasClip = true;
  EXPECT_EQ(Key(86, kKeyDown, 0, 1), 1);  // Ctrl+V: cut at the first control character
  EXPECT_EQ(tree->edtTexts.back(), u"inv");
  EXPECT_TRUE(box->IsEditing());
  EXPECT_EQ(Down(13), 1);  // Enter stops editing and searches with the editor's text
  EXPECT_FALSE(box->IsEditing());
  EXPECT_TRUE(box->Open);
  EXPECT_EQ(Results(), u"Invoices,Orders (ord_invoice),Credit invoice,invpage");  // the pasted text searched

  wnd->zwnd.hasClip = false;
  const size_t texts = tree->edtTexts.size();
  EXPECT_EQ(Key(86, kKeyDown, 0, 1), 0);  // no clipboard text: an ordinary key
  EXPECT_EQ(tree->edtTexts.size(), texts);
}

TEST_F(SearchTest, TypedCharactersEditTheBoxAndEnterSearchesForThem) {
  Activate();
  tree->CurNode = box;
  Down(113);
  for (char16_t c : std::u16string(u"crex")) EXPECT_EQ(Char(c), 1);
  EXPECT_EQ(Char(8), 1) << "Backspace edits too";
  EXPECT_EQ(U16(box->Edt->GetTxt()), u"cre");
  EXPECT_EQ(Down(13), 1);
  EXPECT_EQ(Results(), u"Credit invoice");
}

TEST_F(SearchTest, TheSearchBoxIsNeverAPageToOpen) {
  Activate();
  tree->CurNode = box;
  EXPECT_EQ(Char(13), 1);
  EXPECT_TRUE(pag->opened.empty());
  EXPECT_EQ(tree->OpenPag(u"_z_search", nullptr, nullptr, 1), 0);
}

TEST_F(SearchTest, AnEditingSearchBoxPaintsItsFramesAndItsEditor) {
  tree->CurNode = box;
  box->SetAtt(u"modify", u"No");
  box->SetEditing(1);
  RecordingDevCon dc;
  tree->Paint(0, 0, &dc, 0, 0, 1000, 1000);
  ASSERT_EQ(dc.frames.size(), 3u);
  EXPECT_EQ(dc.frames[0].topLeft, u"50,50,50");
  EXPECT_EQ(dc.frames[1].inset, 1);
  EXPECT_EQ(dc.frames[2].bottomRight, u"255,255,255");
  EXPECT_EQ(dc.frames[0].x, box->X + box->IcoW + box->Indent);
  EXPECT_EQ(U16(box->Edt->OwnAtt(u"bclr")), u"230,230,230");
}

}  // namespace
