// The list box and the text area on pages, hosted by the real plug-in element: the example
// page, and the text area's keys and clicks in the host's multi-line editor.
#include "EntryHostFixture.h"

#include "support/TestEvnt.h"

namespace {

using ListsHostTest = EntryHostTest;

// The first two are sent as characters with kKeyChar, the other two as key presses with kKeyDown.
enum : int { kChBack = 8, kChEsc = 27, kVkTab = 9, kVkDown = 40 };

TEST_F(ListsHostTest, TheListsExamplePageValidatesAndHostsItsControls) {
  const std::u16string text = ReadExample("zs_lists.zpl");
  XmlDct doc;
  ASSERT_TRUE(doc.Parse(text.c_str(), 1)) << "well formed";
  EXPECT_EQ(XmlDct::Validate(&doc), 1) << "code " << doc.GetErrCode() << " at " << doc.GetErrPos();
  std::u16string noScript = text;
  const size_t from = noScript.find(u"<script");
  // "</script>" is nine characters long, so the length runs from the start of the opening tag to
  // just past the closing one: with the tags at 50 and 80 it is 80 + 9 - 50 = 39. The page below
  // is therefore built without this script, while the full text was validated above.
  if (from != std::u16string::npos) noScript.erase(from, noScript.find(u"</script>") + 9 - from);
  auto pag = ZPage(noScript);
  // The element found by id is the host; the plug-in's control sits behind GetCtl.
  ObjetoX* area = ObjetoX::From(Base::FindElmById(pag.get(), u"remarks"));
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(U16(area->GetCtl()->GetTypeName()), u"atxt");
  EXPECT_EQ(U16(area->GetCtl()->GetVal(0, 0, 0)), u"Delivered on Monday.");
  ObjetoX* list = ObjetoX::From(Base::FindElmById(pag.get(), u"colour"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(U16(list->GetCtl()->GetTypeName()), u"list");
  EXPECT_EQ(U16(list->GetCtl()->GetItemTxt(2, nullptr, 0)), u"Blue");
  EXPECT_EQ(list->GetCtl()->GetCurIndex(), 0) << "\"active\": the first item is chosen";
}

TEST_F(ListsHostTest, TheTextAreaEditsInTheHostsEditor) {
  PagZ* pag = Page(u"<atxt id=\"a\" dim=\"20,3\" OnChange=\"changed()\">xyz</atxt>");
  ObjetoX* h = Elm(pag, u"a");
  ASSERT_NE(h, nullptr);
  // Focus given this way leaves the whole text to be replaced by the first character, unlike a
  // click, which sets the caret.
  h->SetFocus(1, 0, 0);
  EXPECT_EQ(Text(h), u"xyz");
  EXPECT_EQ(Type(h, 'a', kKeyChar), 1);
  EXPECT_EQ(Text(h), u"a") << "typing replaces the text";
  EXPECT_EQ(Type(h, kChEsc, kKeyChar), 1);
  EXPECT_EQ(Text(h), u"xyz") << "Escape brings it back";
  // After Escape the text is the original again, so this Backspace is the edit that remains when
  // Tab is pressed.
  EXPECT_EQ(Type(h, kChBack, kKeyChar), 1);
  EXPECT_EQ(Text(h), u"xy") << "Backspace edits at the end";
  EXPECT_EQ(Type(h, kVkTab, kKeyDown), 1);
  // The queue holds exactly one entry: neither the undone typing nor the single keys queued the
  // script, only Tab did.
  EXPECT_EQ(WndTest::Queued(wnd), Queue{"scr changed()"});
  EXPECT_EQ(h->GetCtl()->GetFocusState(), 1) << "the focus stays";
}

TEST_F(ListsHostTest, TheFirstClickFocusesTheTextAreaAndTheSecondEdits) {
  PagZ* pag = Page(u"<atxt id=\"a\" dim=\"20,3\">xyz</atxt><atxt id=\"b\" dim=\"20,3\"/>");
  ObjetoX* a = Elm(pag, u"a");
  ObjetoX* b = Elm(pag, u"b");
  ASSERT_TRUE(a && b);
  // Focus starts on the other text area, so the first click on "a" has a focus to move.
  b->SetFocus(1, 0, 0);
  int bx = 0, by = 0, bw = 0, bh = 0;
  Base::GetWndBox(a, &bx, &by, &bw, &bh);
  TestMouseEvnt first(kMouseLDown, bx + 5, by + 5);
  a->HandleMouseLDown(&first);
  EXPECT_EQ(a->GetCtl()->GetFocusState(), 1);
  EXPECT_EQ(a->GetTxtEdt(0)->GetCaretState(), 0) << "the first click only focuses";
  TestMouseEvnt second(kMouseLDown, bx + 5, by + 5);
  a->HandleMouseLDown(&second);
  EXPECT_NE(a->GetTxtEdt(0)->GetCaretState(), 0) << "the second click edits";
  EXPECT_EQ(Type(a, 'q', kKeyChar), 1);
  EXPECT_NE(Text(a).find(u'q'), std::u16string::npos) << "typed at the click, not replacing";
  // Three characters and the typed one make 4; replacing the text would have left 1.
  EXPECT_EQ(Text(a).size(), 4u);
}

TEST_F(ListsHostTest, TheListMovesItsCursorAndChoosesOnThePage) {
  PagZ* pag = Page(u"<list id=\"l\" dim=\"10,4\" OnChange=\"picked()\"><rec txt=\"a\"/><rec txt=\"b\"/></list>");
  ObjetoX* h = Elm(pag, u"l");
  ASSERT_NE(h, nullptr);
  h->SetFocus(1, 0, 0);
  // The cursor starts on item 0 and moves to 1, but nothing is active until Space chooses it.
  EXPECT_EQ(Type(h, kVkDown, kKeyDown), 1);
  EXPECT_EQ(h->GetCtl()->GetCurIndex(), -1) << "only the cursor moved";
  EXPECT_EQ(Type(h, ' ', kKeyChar), 1);
  EXPECT_EQ(h->GetCtl()->GetCurIndex(), 1);
  EXPECT_EQ(U16(h->GetCtl()->GetVal(0, 0, 0)), u"b");
  // One script for the two keys: moving the cursor queued nothing, and the choice queued OnChange
  // once.
  EXPECT_EQ(WndTest::Queued(wnd), Queue{"scr picked()"});
}

}  // namespace
