// The source editor and debugger window: opening and placement in its own configuration
// file, the bars from its frame page, the caret position on the status bar, the debug keys,
// closing with the text handed back, its frame commands, and the exit's rule.
#include <memory>
#include <string>

#include "SecFixture.h"
#include "support/TestEvnt.h"
#include "zfrn/pages/menu/GrpMenu.h"
#include "zfrn/pages/status/GrpStts.h"
#include "zfrn/pages/status/ObjStt.h"
#include "zfrn/elements/toolbar/GrpTool.h"
#include "zfrn/windows/debug/ZDebug.h"
#include "zfrn/windows/editor/Doc.h"
#include "zfrn/windows/editor/EdtX.h"
#include "zfrn/windows/editor/SrcDoc.h"
#include "zfrn/windows/secondary/GrpVntEdXml.h"
#include "zfrn/windows/secondary/VntEdXml.h"

namespace {

enum : int { kEsc = 27, kDown = 40, kF5 = 116, kF10 = 121, kF11 = 122 };

class EdtWndTest : public SecTest {
protected:
  // The editor window the owner opens (mode 0 editing, 1 debugging the stopped state).
  VntEdXml* Open(int mode = 0, const zchar* id = nullptr, ScrDebug* dbg = nullptr) {
    owner->OpenEdt(mode, id, dbg);
    // Null when the opening was refused or the child is a window of another class, so the result
    // has to be checked before use.
    return dynamic_cast<VntEdXml*>(owner->GetChild());
  }
  static std::u16string Txt(VntEdXml* w) {
    const zchar* t = w->GetEdt()->GetDoc()->GetText();
    return t ? t : u"";
  }
  // Finds the item by its id among the status bar's children. A missing bar or item gives a text
  // of its own, so a failed comparison tells it from an item that is there but empty.
  static std::u16string Coord(VntEdXml* w) {
    GrpStts* bar = w->GetRoot()->StatusBar;
    for (size_t i = 0; bar && i < bar->GetChildCnt(); ++i) {
      auto* item = dynamic_cast<NotaDePie*>(bar->GetChildAt(i));
      const zchar* id = item ? item->OwnAtt(u"id") : nullptr;
      if (id && std::u16string(id) == u"coord") return item->GetTxt() ? item->GetTxt() : u"";
    }
    return u"(no coord item)";
  }
  static int Key(VntEdXml* w, int key, int kind) {
    TestKeyEvnt e(key, kind, 0, 0, 0);
    return w->OnKeyEvnt(&e);
  }
};

TEST_F(EdtWndTest, WithoutAStoredPlacementTheScreenDecides) {
  // The division is in integers: a screen width of 1920 gives 1920 * 8 / 10 = 1536 and a left edge
  // of 1536 / 8 = 192; a screen height of 1024 gives 819 and a top edge of 819 / 8 = 102. In the
  // second row the width of 29 alone discards the whole stored placement, position and height
  // included.
  struct Row {
    const char* cfg;  // configEdt.zpl, or none
    int screenW, screenH;
    int x, y, w, h, max;
    const char* note;
  } rows[] = {
      {nullptr, 1920, 1080, 192, 108, 1536, 864, 0, "no file: eight tenths, an eighth of that off"},
      {"<win dim=\"10,20,29,500\"/>", 1280, 1024, 128, 102, 1024, 819, 0, "width below 30"},
      {"<win dim=\"40,50,700,500\" max=\"1\"/>", 1920, 1080, 40, 50, 700, 500, 1, "stored"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    owner = std::make_unique<SecOwner>();
    owner->progDir = FromUtf8(dir.Path());
    // Deleted only after the previous row's owner and its window are gone, so nothing that window
    // may have saved reaches this row.
    api.Tbl()->FileDel(dir.Wide("configEdt.zpl").c_str());
    if (r.cfg) {
      WriteFile("configEdt.zpl", u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r<config>" +
                                     FromUtf8(r.cfg) + u"</config>");
    }
    win.screenW = r.screenW;
    win.screenH = r.screenH;
    VntEdXml* w = Open();
    ASSERT_NE(w, nullptr);
    PlaceZwnd* z = owner->LastZwnd();
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(owner->CallsOf("NvoWndDlg")[0].substr(0, 14), u"NvoWndDlg|0|ti") << "the owner makes it";
    EXPECT_EQ(z->l, r.x);
    EXPECT_EQ(z->t, r.y);
    EXPECT_EQ(z->r - z->l, r.w);
    EXPECT_EQ(z->b - z->t, r.h);
    EXPECT_EQ(z->max, r.max);
    // Show gets 1 for a normal placement and 2 where max is 1.
    EXPECT_EQ(z->shownAs, r.max + 1);
  }
}

TEST_F(EdtWndTest, DestroyingTheWindowSavesItsPlacementInItsOwnFile) {
  VntEdXml* w = Open();
  ASSERT_NE(w, nullptr);
  PlaceZwnd* z = owner->LastZwnd();
  // Edges go in, position and size come out: the right edge 630 less the left 30 is the width 600,
  // and 440 less 40 is the height 400.
  z->SetPlace(1, 30, 40, 630, 440);
  owner->DestroyEdt();
  EXPECT_EQ(owner->GetChild(), nullptr);
  const std::u16string cfg = ReadCfg("configEdt.zpl");
  EXPECT_NE(cfg.find(u"dim=\"30,40,600,400\""), std::u16string::npos) << ToUtf8(cfg);
  EXPECT_NE(cfg.find(u"max=\"1\""), std::u16string::npos);
  EXPECT_EQ(cfg.find(u"password"), std::u16string::npos) << "only the placement";
  EXPECT_EQ(cfg.find(u"server"), std::u16string::npos);
  EXPECT_EQ(owner->TakeActions(), std::vector<int>({16})) << "the text goes back through action 16";

  // Reopened restored: the same rectangle, and "max" goes from the file.
  w = Open();
  // Reopening made a second platform window, so z has to be fetched again.
  z = owner->LastZwnd();
  EXPECT_EQ(z->l, 30);
  EXPECT_EQ(z->b - z->t, 400);
  // The file held max as 1 until now. With 0 the save drops the attribute instead of writing a
  // zero.
  z->max = 0;
  owner->DestroyEdt();
  EXPECT_EQ(ReadCfg("configEdt.zpl").find(u"max="), std::u16string::npos);
}

TEST_F(EdtWndTest, TheFramePageFillsTheBarsAndTheTips) {
  WriteFramePages();
  VntEdXml* w = Open();
  ASSERT_NE(w, nullptr);
  GrpVntEdXml* root = w->GetEdtRoot();
  ASSERT_NE(root->MenuBar, nullptr);
  EXPECT_EQ(root->MenuBar->GetChildCnt(), 3u) << "two titles and the last item";
  ASSERT_NE(root->ToolBar, nullptr);
  EXPECT_EQ(root->ToolBar->GetChildCnt(), 2u);
  EXPECT_EQ(std::u16string(root->ToolBar->OwnAtt(u"dim")), u"-1,1,32,32") << "the owner gives none";
  EXPECT_EQ(std::u16string(root->StatusBar->OwnAtt(u"dim")), u"-1,1,10,17");
  // The paramInfo entry changes shape on loading: its id becomes the child's name, txt the child's
  // value and txt2 the attribute tx2.
  EXml* tips = root->GetTips();
  ASSERT_NE(tips, nullptr);
  ASSERT_EQ(tips->GetChildCount(nullptr), 1u);
  EXPECT_EQ(std::u16string(tips->GetChildName(0)), u"sum");
  EXPECT_EQ(std::u16string(tips->GetChildAt(0)->GetVal()), u"sum(a, b)");
  EXPECT_EQ(std::u16string(tips->GetChildAt(0)->GetAttVal(u"tx2")), u"a: first");
  EXPECT_EQ(tips->GetChildAt(0)->FindAtt(u"tx3"), nullptr) << "empty lines are left out";
  EXPECT_EQ(owner->LastZwnd()->text, u"sales/order.zpl - Orvath XML Editor");
}

TEST_F(EdtWndTest, TheStatusTextFollowsTheCaret) {
  WriteFramePages();
  VntEdXml* w = Open();
  ASSERT_NE(w, nullptr);
  w->GetRoot()->ApplyAtts();
  EXPECT_EQ(Coord(w), u"Ln    0, Col    0");
  Key(w, kDown, kKeyDown);
  EXPECT_EQ(Coord(w), u"Ln    1, Col    0") << "after each key";
  w->SelFromTo(0, 0);
  // SetCaretXY takes the column before the line, and both count from 0, so 7, 0 reads as Ln 0, Col
  // 7. The press at -100, -100 leaves the caret there and makes the window write the position
  // again.
  w->GetEdt()->GetDoc()->SetCaretXY(7, 0, nullptr, 1);
  TestMouseEvnt press(kMouseLDown, -100, -100);
  w->OnMouseEvnt(&press);
  EXPECT_EQ(Coord(w), u"Ln    0, Col    7") << "and each left press";
}

TEST_F(EdtWndTest, AnElementIdSelectsItsAttribute) {
  // SamplePage has a group with the id total; the selection spans the whole attribute, name and
  // quotes included.
  VntEdXml* w = Open(0, u"total");
  ASSERT_NE(w, nullptr);
  const zchar* sel = w->GetEdt()->GetDoc()->GetSelText();
  EXPECT_EQ(std::u16string(sel ? sel : u""), u"id=\"total\"");
  owner->DestroyEdt();
  w = Open(0, u"nothing");
  EXPECT_EQ(w->GetEdt()->GetDoc()->HasSel(), 0);
}

TEST_F(EdtWndTest, OpeningIsRefusedWithABeepWhileEditingIsNotAllowed) {
  // Two conditions must both hold in these rows: EdtOk is not 0, and the session value is absent,
  // empty or begins with 1. Either one failing refuses the window.
  struct Row {
    int edtOk;
    const char16_t* lock;  // temp/_z_bGblA, or none
    bool opens;
    const char* note;
  } rows[] = {
      {1, nullptr, true, "editable page"},
      {1, u"1yes", true, "the session value begins with 1"},
      {1, u"", true, "empty session value"},
      {0, nullptr, false, "the page carries no edit mark"},
      {1, u"0", false, "the session value forbids it"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    owner = std::make_unique<SecOwner>();
    owner->progDir = FromUtf8(dir.Path());
    owner->pag->EdtOk = r.edtOk;
    // A null lock leaves the key out altogether, which keeps an absent value and an empty one as
    // separate cases.
    if (r.lock) owner->cfg[u"temp/_z_bGblA"] = r.lock;
    // The window manager double outlives the owners, so beeps of the row before would still be in
    // the list.
    win.beeps.clear();
    owner->OpenEdt(0, nullptr, nullptr);
    EXPECT_EQ(owner->GetChild() != nullptr, r.opens);
    EXPECT_EQ(win.beeps, r.opens ? std::vector<int>{} : std::vector<int>{1000});
    if (owner->GetChild()) {
      EXPECT_EQ(owner->GetChild()->GetKind(), 4);
      owner->OpenEdt(0, nullptr, nullptr);
      EXPECT_EQ(owner->made.size(), 1u) << "one child window at a time";
    }
  }
}

TEST_F(EdtWndTest, ClosingHandsTheCheckedTextBack) {
  VntEdXml* w = Open();
  ASSERT_NE(w, nullptr);
  // A broken text keeps the window open, by caption box and by command alike.
  w->GetEdt()->GetDoc()->SetText(u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\"><txt", nullptr, 0);
  // The two calls answer in opposite senses: OnClose returns 1 to hold the window open and 0 to
  // let it go, while Close returns 0 for a refusal and 1 when the text is accepted.
  EXPECT_EQ(w->OnClose(0, 0, 0), 1);
  EXPECT_EQ(w->Close(1, 0), 0);
  EXPECT_TRUE(owner->TakeActions().empty());
  // A good one: Close hands it back and asks the owner to close the window.
  const std::u16string good = u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\" tit=\"New\"/>";
  w->GetEdt()->GetDoc()->SetText(good.c_str(), nullptr, 0);
  EXPECT_EQ(w->OnClose(0, 0, 0), 0);
  EXPECT_EQ(w->Close(1, 0), 1);
  EXPECT_EQ(owner->TakeActions(), std::vector<int>({9}));
  owner->ApplyPendPagTxt();
  ASSERT_EQ(owner->CallsOf("SetPagTxt").size(), 1u);
  EXPECT_NE(owner->CallsOf("SetPagTxt")[0].find(u"tit=\"New\""), std::u16string::npos);
}

TEST_F(EdtWndTest, ACaptionBoxCloseReturnsTheTextThroughTheDestructor) {
  VntEdXml* w = Open();
  ASSERT_NE(w, nullptr);
  w->GetEdt()->GetDoc()->SetText(u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\" tit=\"Box\"/>",
                                 nullptr, 0);
  // The platform destroys the window and deletes it.
  w->OnDestroy(0, 0, 0);
  // Cleared before the delete, because the owner's destructor deletes whatever child it still
  // holds and would delete this window a second time.
  owner->SetChild(nullptr);
  delete w;
  EXPECT_EQ(owner->TakeActions(), std::vector<int>({16}));
  owner->ApplyPendPagTxt();
  ASSERT_EQ(owner->CallsOf("SetPagTxt").size(), 1u);
  EXPECT_NE(owner->CallsOf("SetPagTxt")[0].find(u"tit=\"Box\""), std::u16string::npos);
}

TEST_F(EdtWndTest, EscapeClosesAnEditingWindow) {
  VntEdXml* w = Open();
  ASSERT_NE(w, nullptr);
  Key(w, kEsc, kKeyChar);
  EXPECT_EQ(owner->TakeActions(), std::vector<int>({9}));
}

TEST_F(EdtWndTest, DebugModeKeepsTheTextAndRunsTheDebugKeys) {
  ScrDebug2 stopped;
  stopped.SetStopped(1);
  stopped.SetStopLine(1);
  stopped.AddVarVal(u"a", u"1");
  VntEdXml* w = Open(1, nullptr, &stopped);
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->GetEdtRoot()->GetPanel(), nullptr);
  EXPECT_EQ(w->GetEdtRoot()->GetPanel()->GetState().GetVarCnt(), 1);
  const std::u16string before = Txt(w);
  w->GetEdt()->GetDoc()->Select(0, 5);
  // Cut, paste and undo answer 1 although they change nothing in this mode, so the result alone
  // proves nothing and the text has to be compared.
  EXPECT_EQ(w->CutSel(), 1);
  EXPECT_EQ(w->Paste(), 1);
  EXPECT_EQ(w->Undo(), 1);
  EXPECT_EQ(w->Close(1, 0), 0);
  EXPECT_EQ(Txt(w), before) << "nothing changes the text";
  EXPECT_TRUE(owner->TakeActions().empty()) << "and the window stays";
  EXPECT_EQ(w->Copy(), 1) << "copy works";
  w->GetEdt()->GetDoc()->SetCaretXY(0, 4, nullptr, 1);
  EXPECT_EQ(w->ExecMenuCmd(38, 0, nullptr), 1);
  int* marks = nullptr;
  int count = 0;
  w->GetEdt()->GetDoc()->GetTextBreaks(&marks, &count);
  // The array passes to the caller. It is wrapped before the assertion on count, which leaves the
  // test at once on failure and would otherwise leak it.
  std::unique_ptr<int[]> owned(marks);
  ASSERT_GT(count, 4);
  EXPECT_EQ(marks[4], 1) << "menu command 38 still toggles a breakpoint in the script";

  w->GetEdt()->GetDoc()->ClrSel(0);  // Escape would clear a selection first
  // The kind matters as much as the key: F10 arrives as a system key on Windows, and Escape acts
  // here as a typed character. F5 and Escape both ask for mode 5.
  struct Row {
    int key, kind, mode;
    const char* note;
  } rows[] = {
      {kF5, kKeyDown, 5, "F5 resumes"},
      {kEsc, kKeyChar, 5, "Escape typed resumes"},
      {kF10, kKeySysDown, 10, "F10 steps over"},
      {kF11, kKeyDown, 11, "F11 steps into"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // The list is emptied so that each row sees its own mode. stopAt is still -1, so no run here
    // reports a new stop and the window stays ready for the next key.
    owner->runs.clear();
    Key(w, r.key, r.kind);
    EXPECT_EQ(owner->runs, std::vector<int>({r.mode}));
  }
  EXPECT_TRUE(owner->TakeActions().empty()) << "Escape resumed instead of closing";
  EXPECT_EQ(w->GetEdtRoot()->NoHandBack, 1) << "a resumed script keeps its page";
}

TEST_F(EdtWndTest, AStopMovesPanelAndMarkerAndARunToTheEndLeavesThem) {
  ScrDebug2 stopped;
  stopped.SetStopped(1);
  stopped.SetStopLine(0);
  VntEdXml* w = Open(1, nullptr, &stopped);
  ASSERT_NE(w, nullptr);
  ZDebug* panel = w->GetEdtRoot()->GetPanel();
  // With -1 RunDebug leaves the debug object untouched, so neither the variables nor the stop line
  // change.
  owner->stopAt = -1;
  Key(w, kF10, kKeySysDown);
  EXPECT_EQ(panel->GetState().GetVarCnt(), 0) << "no new stop: the panel as it was";
  EXPECT_EQ(w->GetEdt()->GetStopLine(), 0);
  owner->stopAt = 2;
  Key(w, kF10, kKeySysDown);
  EXPECT_EQ(panel->GetState().GetVarCnt(), 1);
  EXPECT_EQ(std::u16string(panel->GetState().GetVarName(0)), u"n");
  EXPECT_EQ(w->GetEdt()->GetStopLine(), 2);
  int col = -1, line = -1;
  w->GetEdt()->GetDoc()->GetCaretPos(&col, &line);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(col, 0);
}

TEST_F(EdtWndTest, FrameCommandsOfTheWindow) {
  WriteFramePages();
  VntEdXml* w = Open();
  ASSERT_NE(w, nullptr);
  XmlPtr arg(LinkedXml().NvoElm());
  // The value has four characters: a, backslash, 9 and b. The command turns the middle two into
  // one tab and inserts at the caret, so with the caret at 0 the first three characters of the
  // text show the result.
  arg->SetVal(u"a\\9b");
  w->SetCmdName(u"set");
  w->AddCmdArg(arg.get());
  w->GetEdt()->GetDoc()->SetCaret(0);
  EXPECT_EQ(w->ExecFrnCmd(0, 0, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(Txt(w).substr(0, 3), u"a\tb") << "\\9 is a tab";

  XmlPtr result(LinkedXml().NvoElm());
  w->SetCmdName(u"FileName");
  EXPECT_EQ(w->ExecFrnCmd(0, 0, nullptr, nullptr, nullptr, nullptr, result.get()), 1);
  EXPECT_EQ(std::u16string(result.get()->GetVal()), u"sales/order");
  // A name the window does not know returns 0, where the handled ones returned 1.
  w->SetCmdName(u"nothing");
  EXPECT_EQ(w->ExecFrnCmd(0, 0, nullptr, nullptr, nullptr, nullptr, result.get()), 0);
}

TEST_F(EdtWndTest, TheExitDestroysAnEditorWhoseTextIsBroken) {
  VntEdXml* w = Open();
  ASSERT_NE(w, nullptr);
  w->GetEdt()->GetDoc()->SetText(u"<pag", nullptr, 0);
  owner->DestroyEdt();
  EXPECT_EQ(owner->GetChild(), nullptr) << "not asked to close, which the text would refuse";
  EXPECT_NE(ReadCfg("configEdt.zpl").find(u"<win dim="), std::u16string::npos);
  // Applied all the same, since a text left pending by mistake would reach SetPagTxt only here.
  owner->ApplyPendPagTxt();
  EXPECT_TRUE(owner->CallsOf("SetPagTxt").empty()) << "a broken text is not handed back";
}

}  // namespace
