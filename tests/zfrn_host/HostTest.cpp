// The plug-in host element: controls made and freed through their library's record, the
// factory's plug-in row, "dim", keys with their progress and the design-mode rules, mouse
// scripts queued, attributes by id, and painting hidden elements.
#include "HostFixture.h"

#include "support/TestEvnt.h"

namespace {

using Names = std::vector<std::u16string>;

// The dll argument picks the library on the first host of a tag. The second host of "share" names
// ZOother, yet it gets the library record already kept for the tag, so loads() still lists ZOzt
// alone.
TEST_F(HostTest, ElementsOfATagShareTheLibraryOfTheFirstWhateverTheirDll) {
  auto pag = GPage(u"<pag/>");
  ObjetoX* a = Host(pag.get(), u"share", u"ZOzt");
  ObjetoX* b = Host(pag.get(), u"share", u"ZOother");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr) << "the dll value counts only on the tag's first load";
  EXPECT_EQ(a->GetLib(), b->GetLib());
  EXPECT_EQ(loads(), Names{u"ZOzt"});
  EXPECT_EQ(pag->GetChildCnt(), 2u);
  EXPECT_EQ(U16(a->GetStr(kSlotWsStart)), u"\r") << "a made control starts on a new line";
  EXPECT_EQ(ObjetoX::From(a), a);
  EXPECT_EQ(AsCtlHost(a), static_cast<ObjBs*>(a));
  EXPECT_EQ(a->GetCtl()->GetHost(), static_cast<ObjBs*>(a)) << "the control calls back here";
  EXPECT_EQ(ExpectMarksAgree(pag.get()).hosts, 2);
}

// The rows run in order and share one page. A null dll makes the library name from the tag, so
// "absent" asks for ZOabsent. The last row names ZOzt, which other tests load successfully, so its
// null result comes from the remembered failure of the tag and not from the library.
TEST_F(HostTest, RefusedAndFailedLibrariesMakeNoElement) {
  auto pag = GPage(u"<pag/>");
  const struct {
    const char16_t* tag;
    const char16_t* dll;
    Names loaded;
    const char* note;
  } rows[] = {
      {u"upone", u"../x", {}, "a path up is refused before loading"},
      {u"subdir", u"a/b", {}, "a folder part is refused"},
      {u"absent", nullptr, {u"ZOabsent"}, "no such library"},
      {u"absent", u"ZOzt", {}, "a failed tag is never tried again"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    // Clearing per row makes the comparison below show this row's load attempts alone; without it
    // the fourth row would still see ZOabsent from the third.
    loads().clear();
    EXPECT_EQ(pag->NvoCtl(-1, r.tag, r.dll), nullptr);
    EXPECT_EQ(loads(), r.loaded);
  }
  EXPECT_EQ(pag->GetChildCnt(), 0u) << "nothing is inserted";
}

// The counters belong to the library and keep running across tests, so the checks use differences.
// The first page loads ZOzt before the counters are read, and it stays alive to the end so that
// freeing its own control does not enter the difference.
TEST_F(HostTest, TheLibraryThatMadeAControlFreesIt) {
  auto loaded = GPage(u"<pag/>");
  ASSERT_NE(Host(loaded.get(), u"zt"), nullptr);
  int made0, deleted0, made, deleted;
  Counts("ZOzt", &made0, &deleted0);
  {
    auto pag = GPage(u"<pag/>");
    // This control reports "renamed" as its type name, a tag with no library of its own.
    ObjetoX* h = Host(pag.get(), u"alias_renamed");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(U16(h->GetCtl()->GetTypeName()), u"renamed");
    Counts("ZOzt", &made, &deleted);
    EXPECT_EQ(made - made0, 1);
  }
  // The inner page has gone out of scope here and taken its control with it. Looking the library
  // up again by the reported name "renamed" would not find ZOzt, and the difference would stay 0.
  Counts("ZOzt", &made, &deleted);
  EXPECT_EQ(deleted - deleted0, 1) << "freed by the record that made it";
}

// Each unknown tag is first asked for as a library named "ZO" plus the tag. When that fails the
// element is still kept, as an invisible one, so the page has four children and zt sits at index
// 3.
TEST_F(HostTest, TheFactoryAsksForAPlugInBeforeKeepingAnUnknownTag) {
  wnd.progDir = FromUtf8(PluginDir());
  auto pag = ZPage(u"<pag><Grp/><Txt/><Br/><zt id='z'/></pag>");
  ASSERT_EQ(pag->GetChildCnt(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pag->GetChildAt(i)->GetElmType(), kKindInvisible) << i;
  ObjetoX* z = ObjetoX::From(pag->GetChildAt(3));
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(U16(z->GetId()), u"z");
  // Three names are compared and no more, so it does not matter whether zt itself adds a load
  // after them.
  const Names asked(loads().begin(), loads().begin() + 3);
  EXPECT_EQ(asked, (Names{u"ZOGrp", u"ZOTxt", u"ZOBr"}));
}

// Numbers missing from "dim" read as 0, so "4" gives 4 columns and 0 rows. Writing fills the gaps
// and leaves the tail alone: "10,1,5,6" becomes "7,3,5,6", while an unset "dim" becomes "7,3".
TEST_F(HostTest, RowsAndColumnsRewriteOnlyTheFirstTwoDimNumbers) {
  auto pag = GPage(u"<pag/>");
  ObjetoX* h = Host(pag.get(), u"zt");
  const struct {
    const char16_t* dim;
    int cols, rows;
    const char16_t* after;  // after SetCols(7) then SetRows(3)
  } rows[] = {
      {u"10,1", 10, 1, u"7,3"},
      {u"10,1,5,6", 10, 1, u"7,3,5,6"},
      {nullptr, 0, 0, u"7,3"},
      {u"4", 4, 0, u"7,3"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.dim ? ToUtf8(r.dim) : "none");
    // The qualified call runs Elm's own version without virtual dispatch, so the raw text is
    // stored whatever the host class adds. A null value stands for an unset attribute here.
    h->Elm::SetAtt(u"dim", r.dim);
    EXPECT_EQ(h->GetCols(), r.cols);
    EXPECT_EQ(h->GetRows(), r.rows);
    h->SetCols(7);
    h->SetRows(3);
    EXPECT_EQ(U16(h->OwnAtt(u"dim")), r.after);
  }
}

// ---- Keys ------------------------------------------------------------------------------------

enum : int { kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kIns = 45, kDel = 46 };

// An unhandled key returns 0 and leaves State at 2, the mark that the elements have had their
// turn. dones stays 0 because nobody consumed the key. The second event starts at that mark, and
// its delCopies of 0 shows that the control was skipped.
TEST_F(HostTest, KeysPassTheControlThenTheContainersWithTheirProgress) {
  auto pag = GPage(u"<pag/>");
  ObjetoX* h = Host(pag.get(), u"zt");
  TestKeyEvnt k(u'a', kKeyChar);
  EXPECT_EQ(h->HandleKey(&k, 0, nullptr), 0) << "the control leaves it";
  EXPECT_EQ(k.State, 2);
  EXPECT_EQ(k.delCopies, 2);
  EXPECT_EQ(k.dones, 0);
  // A key already offered to the elements is not offered to the control again.
  TestKeyEvnt again(u'a', kKeyChar);
  again.State = 2;
  EXPECT_EQ(h->HandleKey(&again, 0, nullptr), 0);
  EXPECT_EQ(again.delCopies, 0);
}

// Caret 0 is before the control, 1 on it and 2 after it. A taken key returns 1, is marked done
// once and ends in kEvntDone; one left alone returns 0 with State 2, so that others can still use
// it. Ctrl alone marks a command, but Ctrl together with Alt counts as typing, which is how AltGr
// characters arrive on Windows.
TEST_F(HostTest, DesignKeysOnTheControlAreSwallowed) {
  auto pag = GPage(u"<pag/>");
  ObjetoX* h = Host(pag.get(), u"zt");
  h->CaretState = 1;
  h->GetLen();
  const struct {
    int caret, key, kind, shift, ctrl, alt;
    bool taken;
    const char* note;
  } rows[] = {
      {1, u'a', kKeyChar, 0, 0, 0, true, "a character on the control"},
      {0, u'a', kKeyChar, 0, 0, 0, false, "before the control"},
      {2, u'a', kKeyChar, 0, 0, 0, false, "after the control"},
      {1, u'a', kKeyChar, 0, 1, 1, true, "Ctrl+Alt together type"},
      {1, u'a', kKeyChar, 0, 1, 0, false, "Ctrl alone"},
      {1, 8, kKeyChar, 0, 1, 0, true, "Backspace with any modifier"},
      {1, 3, kKeyChar, 0, 0, 0, false, "character 3"},
      {1, 9, kKeyChar, 0, 0, 0, false, "Tab"},
      {1, 13, kKeyChar, 0, 0, 0, false, "Enter"},
      {1, 27, kKeyChar, 0, 0, 0, false, "Escape"},
      {1, 32, kKeyChar, 1, 0, 0, false, "Shift+blank"},
      {1, 32, kKeyChar, 0, 0, 0, true, "blank"},
      {1, kIns, kKeyDown, 0, 1, 0, true, "Insert"},
      {1, kDel, kKeyDown, 1, 0, 0, true, "Delete"},
      {1, kLeft, kKeyDown, 0, 0, 0, false, "an arrow moves the caret"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    // Set again for each row, so that no row depends on where the key before it left the caret.
    h->CaretIdx = r.caret;
    TestKeyEvnt k(r.key, r.kind, r.shift, r.ctrl, r.alt);
    EXPECT_EQ(h->HandleKey(&k, 1, nullptr), r.taken ? 1 : 0);
    EXPECT_EQ(k.dones, r.taken ? 1 : 0);
    EXPECT_EQ(k.State, r.taken ? kEvntDone : 2);
  }
}

// Up adds a row and Down removes one; Right adds a column and Left removes one. At the lower bound
// of 1 the size stays, as with "10,1" and Down, but the key is still consumed. Numbers after the
// second are kept: "5,2,9,9" with Up gives "5,3,9,9".
TEST_F(HostTest, CtrlAltArrowsResizeByWholeCellsNeverBelowOne) {
  auto pag = GPage(u"<pag/>");
  ObjetoX* h = Host(pag.get(), u"zt");
  h->CaretState = 1;
  const struct {
    const char16_t* before;
    int key;
    const char16_t* after;
  } rows[] = {
      {u"10,1", kDown, u"10,1"}, {u"10,1", kUp, u"10,2"},   {u"10,1", kRight, u"11,1"},
      {u"1,1", kLeft, u"1,1"},   {u"5,2,9,9", kUp, u"5,3,9,9"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.before) + " key " + std::to_string(r.key));
    h->Elm::SetAtt(u"dim", r.before);
    TestKeyEvnt k(r.key, kKeyDown, 0, 1, 1);
    EXPECT_EQ(h->HandleKey(&k, 1, nullptr), 1);
    EXPECT_EQ(U16(h->OwnAtt(u"dim")), r.after);
  }
}

// ---- Mouse -----------------------------------------------------------------------------------

TEST_F(HostTest, MouseScriptsAreQueuedForThePageNeverRun) {
  // The three handlers get one click each inside the control, then one left click lands outside
  // it. The empty OnMouseD queues nothing, so two entries are expected from four events.
  auto pag = GPage(u"<pag/>");
  ObjetoX* h = Host(pag.get(), u"zt");
  h->Elm::SetAtt(u"OnMouseL", u"left()");
  h->Elm::SetAtt(u"OnMouseR", u"right()");
  h->Elm::SetAtt(u"OnMouseD", u"");
  // The script object is a made-up address that merely has to be non-null. It must not be
  // dereferenced, which holds as long as the handlers queue the text and do not run it.
  wnd.scripts[pag.get()] = {reinterpret_cast<Objeto*>(7), {}};
  // No layout runs in this test, so the size is set by hand: the point 10,10 falls inside 100 by
  // 20, and x = 300 falls outside.
  h->W = 100;
  h->H = 20;
  TestMouseEvnt l(kMouseLDown, 10, 10);
  h->HandleMouseLDown(&l);
  TestMouseEvnt r(kMouseRDown, 10, 10);
  h->HandleMouseRDown(&r);
  TestMouseEvnt d(kMouseDblClk, 10, 10);
  h->HandleMouseDblClk(&d);
  TestMouseEvnt outside(kMouseLDown, 300, 10);
  h->HandleMouseLDown(&outside);
  EXPECT_EQ(outside.State, kEvntDone) << "outside the client area it is only consumed";
  EXPECT_EQ(WndTest::Queued(wnd), (std::vector<std::string>{"scr left()", "scr right()"}));
}

// With the page's caret state set, the same right click that would queue a script moves the caret
// state from the page to the element, switches the editor mode and opens the editor once.
TEST_F(HostTest, ARightClickInTheVisualEditorOpensTheElementsSource) {
  auto pag = GPage(u"<pag/>");
  ObjetoX* h = Host(pag.get(), u"zt");
  h->Elm::SetAtt(u"id", u"name");
  h->Elm::SetAtt(u"OnMouseR", u"right()");
  // OnMouseR and a script object are both present, so the empty queue at the end is owed to the
  // editor mode and not to a missing script.
  wnd.scripts[pag.get()] = {reinterpret_cast<Objeto*>(7), {}};
  h->W = 100;
  h->H = 20;
  pag->CaretState = 1;
  TestMouseEvnt r(kMouseRDown, 10, 10);
  EXPECT_EQ(h->HandleMouseRDown(&r), 1);
  EXPECT_EQ(pag->CaretState, 0);
  EXPECT_NE(h->GetCaretState(), 0);
  EXPECT_EQ(wnd.CallsOf("SetEdtMode"), Names{u"SetEdtMode|0|3|1"});
  EXPECT_EQ(wnd.CallsOf("OpenEdt").size(), 1u);
  EXPECT_TRUE(WndTest::Queued(wnd).empty()) << "no run-mode script";
}

// ---- Attributes by id and painting -------------------------------------------------------

TEST_F(HostTest, AttributesByIdReachTheElementOrItsChildItems) {
  // A return of 1 means the id matched this element, even when the attribute does not exist; 0
  // means the id belongs elsewhere. The fifth argument names a child item, and with it the value
  // goes to that child instead of the element.
  auto pag = GPage(u"<pag/>");
  ObjetoX* h = Host(pag.get(), u"zt");
  h->Elm::SetAtt(u"var", u"v");
  h->AddChild(u"c1");
  XmlPtr out(LinkedXml().NvoElm());
  EXPECT_EQ(h->SetAttById(u"v", u"clr", u"1,2,3", out.get(), nullptr, nullptr), 1)
      << "var stands for a missing id";
  EXPECT_EQ(U16(h->OwnAtt(u"clr")), u"1,2,3");
  EXPECT_EQ(h->SetAttById(u"v", u"txt", u"item", nullptr, u"c1", nullptr), 1);
  EXPECT_EQ(h->GetAttById(u"v", u"txt", out.get(), u"c1", nullptr), 1);
  EXPECT_EQ(U16(out->GetVal()), u"item");
  // out still holds "item" from the read before, so the empty text proves that a missing attribute
  // overwrites the old answer.
  EXPECT_EQ(h->GetAttById(u"v", u"none", out.get(), nullptr, nullptr), 1);
  EXPECT_EQ(U16(out->GetVal()), u"");
  EXPECT_EQ(h->GetAttById(u"other", u"clr", out.get(), nullptr, nullptr), 0);
  // An empty id matches nothing.
  EXPECT_EQ(h->GetAttById(u"", u"clr", out.get(), nullptr, nullptr), 0);
}

// "N", "0" and "no" hide the control, and an unset value counts as visible. The second Paint
// argument shows hidden controls all the same. When the control is skipped, its 50 pixel wide box
// is filled with the page's bclr, so no old picture remains there.
TEST_F(HostTest, AHiddenControlPaintsOnlyTheSurroundingBackground) {
  auto pag = GPage(u"<pag bclr='1,2,3'/>");
  ObjetoX* h = Host(pag.get(), u"zt");
  h->W = 50;
  h->H = 20;
  int paints0 = 0, paints = 0;
  PaintCount(&paints0);
  const struct {
    const char16_t* visible;
    int showHidden;
    bool controlPaints;
  } rows[] = {{u"N", 0, false}, {u"0", 0, false}, {u"no", 0, false},
              {u"N", 1, true},  {u"Y", 0, true},  {nullptr, 0, true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.visible ? ToUtf8(r.visible) : "unset");
    h->Elm::SetAtt(u"visible", r.visible);
    RecordingDevCon dc;
    h->Paint(0, r.showHidden, &dc, 0, 0, 999, 999);
    PaintCount(&paints);
    EXPECT_EQ(paints - paints0, r.controlPaints ? 1 : 0);
    // The paint counter keeps running, so the base moves on with each row.
    paints0 = paints;
    if (!r.controlPaints) {
      ASSERT_EQ(dc.fills.size(), 1u);
      EXPECT_EQ(dc.fills[0].brush, u"1,2,3");
      EXPECT_EQ(dc.fills[0].w, 50);
    }
  }
}

// The clipboard is filled before each command, so the empty text shows that it was cleared and not
// just left alone. Both commands return 1, that is, they count as handled.
TEST_F(HostTest, PasswordInputsKeepTheClipboardEmpty) {
  auto pag = GPage(u"<pag/>");
  ObjetoX* h = Host(pag.get(), u"zt");
  h->Elm::SetAtt(u"type", u"password");
  h->GetCtl()->SetFocusState(1, 0, 0);
  wnd.zwnd.clip = u"before";
  wnd.zwnd.hasClip = true;
  EXPECT_EQ(h->ExecCopy(), 1);
  EXPECT_EQ(wnd.zwnd.clip, u"");
  wnd.zwnd.clip = u"before";
  EXPECT_EQ(h->ExecCut(), 1);
  EXPECT_EQ(wnd.zwnd.clip, u"");
  // The type is gone, but the earlier copy has already settled the answer, so the element goes on
  // being treated as a password input.
  h->Elm::SetAtt(u"type", nullptr);
  EXPECT_EQ(h->IsPwdInput(), 1) << "the first answer stays";
  h->GetCtl()->SetFocusState(0, 0, 0);
  EXPECT_EQ(h->ExecCopy(), 0) << "nothing without the focus";
}

}  // namespace
