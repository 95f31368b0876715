// Printing through windows under Xvfb: settings kept per frame, the page set-up and print
// dialogs, the owner disabled during a job, and the window manager's printer list.
#include <cups/cups.h>
#include <gtk/gtkunixprint.h>

#include <functional>
#include <memory>

#include "FakeSpooler.h"
#include "support/PdfText.h"
#include "shared/ztext.h"
#include "support/TempDir.h"
#include "tables/Slots.h"
#include "zapi/draw/DeCon2.h"
#include "zapi/print/PrnMode.h"
#include "zapi/print/PrnSet.h"
#include "zapi_win/WinTest.h"

namespace {

using namespace zapi;

// Answers the first mapped dialog of a type that the next loop shows: act gets it on
// every tick until it returns true (it has given its response).
class Answer {
public:
  // Starts a timer that ticks in whichever main loop runs next, so an Answer must be made before
  // the call that shows the dialog and blocks. The timer holds this object's address, so the
  // object must stay where it is.
  Answer(GType type, std::function<bool(GtkWidget*)> act) : type_(type), act_(std::move(act)) {
    source_ = g_timeout_add(30, Tick, this);
  }
  // Drops the timer if no dialog was answered; otherwise it would tick on a dead object.
  ~Answer() {
    if (source_) g_source_remove(source_);
  }
  bool seen = false;  // the dialog was shown

private:
  // Looks for a mapped window of the wanted type and passes it to act. With no such window yet, or
  // act not finished, the timer stays and tries again 30 ms later.
  static gboolean Tick(gpointer p) {
    auto* a = static_cast<Answer*>(p);
    GtkWidget* dlg = nullptr;
    GList* tops = gtk_window_list_toplevels();
    for (GList* i = tops; i; i = i->next)
      if (G_TYPE_CHECK_INSTANCE_TYPE(i->data, a->type_) && gtk_widget_get_mapped(GTK_WIDGET(i->data)))
        dlg = GTK_WIDGET(i->data);
    // Frees the list alone; the windows in it belong to GTK.
    g_list_free(tops);
    if (!dlg) return G_SOURCE_CONTINUE;
    a->seen = true;
    if (!a->act_(dlg)) return G_SOURCE_CONTINUE;
    // Returning G_SOURCE_REMOVE makes GLib drop the timer, so the id is cleared first to keep the
    // destructor from removing it a second time.
    a->source_ = 0;
    return G_SOURCE_REMOVE;
  }

  GType type_;
  std::function<bool(GtkWidget*)> act_;
  guint source_ = 0;
};

// Returns true so that an act can end with it and stop the timer.
bool Respond(GtkWidget* dlg, int response) {
  gtk_dialog_response(GTK_DIALOG(dlg), response);
  return true;
}

// Reads the block kept for a window and unpacks it. A block that is not whole fails the test but
// does not stop it, and the checks after it then run on a block that was not filled.
PrnMode Kept(Zwnd* w) {
  int size = 0;
  const void* bytes = GetVntPrnSet(w, &size);
  PrnMode m;
  EXPECT_TRUE(PrnMode::Unpack(bytes, size, &m)) << "a whole block is kept";
  return m;
}

class PrnWinTest : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so it is asked for here before
    // mgr_ is used.
    if (IsSkipped()) return;
    frame_ = std::make_unique<TestFrame>(mgr_.get(), u"frame", 10, 10, 400, 300);
    // Tests go in through the child as well as the frame, to show that both reach the same
    // settings.
    child_ = frame_->wnd->NvoChild(0, 0, 100, 100, NewSink());
  }
  void TearDown() override {
    // The frame was made with the manager, so it goes before the base class takes its own parts
    // down.
    frame_.reset();
    WinTest::TearDown();
  }

  // Opens a printer context for a window, giving just the settings these tests vary and 0 for the
  // others. The caller owns the result, and ok is written through the pointer.
  std::unique_ptr<DeCon2> Named(Zwnd* w, const zchar* printer, int showSetup, int landscape,
                                int code, int copies, int* ok) {
    DevCon* dc = mgr_->NvoPrnDevCon(w, printer, showSetup, landscape, code, 0, 0, 0, 0, 0,
                                    copies, 0, ok);
    return std::unique_ptr<DeCon2>(static_cast<DeCon2*>(dc));
  }

  std::unique_ptr<TestFrame> frame_;
  Zwnd* child_ = nullptr;
};

// ============================================================================
// Settings kept per frame
// ============================================================================

TEST_F(PrnWinTest, SettingsAreKeptOnTheFrameForThatPrinterOnly) {
  FakeSpooler sp;
  // The two names share their first 40 characters, so comparing a shortened name would take one
  // printer for the other.
  const zchar* longA = u"Accounting department printer, floor 2, A";
  const zchar* longB = u"Accounting department printer, floor 2, B";
  sp.dests = {{ToUtf8(longA), "", 0}, {ToUtf8(longB), "", 0}};
  int ok = 0;
  {
    auto dc = Named(child_, longA, 0, 1, 14, 2, &ok);
    ASSERT_EQ(ok, 1);
  }
  int frameSize = 0, childSize = 0;
  // Compares the addresses: both windows give the very same block, not equal copies.
  EXPECT_EQ(GetVntPrnSet(child_, &childSize), GetVntPrnSet(frame_->wnd, &frameSize))
      << "the child's settings are the frame's";
  EXPECT_GT(frameSize, 0);
  PrnMode m = Kept(frame_->wnd);
  EXPECT_EQ(m.device, longA) << "the whole name";
  EXPECT_EQ(m.head.orientation, kOrientLandscape);
  EXPECT_EQ(m.head.paperSize, 11);
  EXPECT_EQ(m.head.copies, 2);

  // What the first job left (a draft quality, a choice of the printer's own) is where the
  // next job on the same printer starts.
  m.head.printQuality = kResDraft;
  m.settings = "[Print Settings]\ncups-Duplex=DuplexNoTumble\n";
  std::vector<unsigned char> bytes = m.Pack();
  // Stored through the child and used by a job on the frame, so the block must reach the frame to
  // have any effect.
  SetVntPrnSet(child_, int(bytes.size()), bytes.data());
  {
    auto dc = Named(frame_->wnd, longA, 0, 0, 3, 1, &ok);
    ASSERT_EQ(dc->StartDoc(u"second"), 1);
    ASSERT_EQ(dc->StartPag(), 1);
    ASSERT_EQ(dc->EndPag(), 1);
    ASSERT_EQ(dc->EndDoc(), 1);
  }
  ASSERT_EQ(sp.jobs.size(), 1u);
  // The kept setting is called cups-Duplex; the job gets it without the prefix.
  EXPECT_EQ(sp.jobs[0].Option("Duplex"), "DuplexNoTumble");
  EXPECT_EQ(Kept(frame_->wnd).head.printQuality, kResDraft);
  EXPECT_EQ(Kept(frame_->wnd).head.orientation, kOrientPortrait) << "the caller's values win";

  // A printer whose name differs only past its 30th character starts from its defaults.
  {
    auto dc = Named(child_, longB, 0, 0, 3, 1, &ok);
    ASSERT_EQ(dc->StartDoc(u"other"), 1);
    ASSERT_EQ(dc->StartPag(), 1);
    ASSERT_EQ(dc->EndPag(), 1);
    ASSERT_EQ(dc->EndDoc(), 1);
  }
  ASSERT_EQ(sp.jobs.size(), 2u);
  EXPECT_FALSE(sp.jobs[1].Has("Duplex"));
  // A frame keeps one block, so the job on the second printer has replaced the first printer's
  // settings.
  EXPECT_EQ(Kept(frame_->wnd).device, longB);
  EXPECT_NE(Kept(frame_->wnd).head.printQuality, kResDraft);

  // A block that is not whole is never taken.
  unsigned char junk[40] = {1, 2, 3};
  // Storing does not check the bytes. The next job finds them unusable, starts from the printer's
  // defaults and keeps a whole block in their place.
  SetVntPrnSet(frame_->wnd, sizeof junk, junk);
  auto dc = Named(child_, longB, 0, 0, 3, 1, &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(Kept(frame_->wnd).device, longB);
}

TEST_F(PrnWinTest, KeptBlockGetsAndSetsThroughAnyWindowOfTheFrame) {
  int size = -1;
  // With nothing kept the pointer is null and the size is written as 0, not left at -1.
  EXPECT_EQ(GetVntPrnSet(child_, &size), nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(GetVntPrnSet(nullptr, &size), nullptr);
  SetVntPrnSet(nullptr, 3, "abc");  // nothing to keep it on
  SetVntPrnSet(child_, 3, "abc");
  const void* kept = GetVntPrnSet(frame_->wnd, &size);
  ASSERT_EQ(size, 3);
  EXPECT_EQ(std::string(static_cast<const char*>(kept), 3), "abc");
  // The source is the kept buffer itself, so the bytes must not be freed before they are copied.
  SetVntPrnSet(frame_->wnd, size, kept);  // its own bytes again
  EXPECT_EQ(std::string(static_cast<const char*>(GetVntPrnSet(child_, &size)), 3), "abc");
  // Size 0 clears the block, and the getter gives null again.
  SetVntPrnSet(child_, 0, nullptr);
  EXPECT_EQ(GetVntPrnSet(frame_->wnd, &size), nullptr);
}

// ============================================================================
// The page set-up dialog
// ============================================================================

TEST_F(PrnWinTest, SetupDialogChoicesComeBackThroughTheSlot) {
  FakeSpooler sp;
  sp.dests = {{"Accounts", "", 0}};
  Answer a(GTK_TYPE_PAGE_SETUP_UNIX_DIALOG, [](GtkWidget* dlg) {
    GtkPageSetup* setup = gtk_page_setup_new();
    GtkPaperSize* a3 = gtk_paper_size_new(GTK_PAPER_NAME_A3);
    gtk_page_setup_set_paper_size(setup, a3);
    // The page set-up keeps its own copy of the paper size, so this one can be freed at once.
    gtk_paper_size_free(a3);
    gtk_page_setup_set_orientation(setup, GTK_PAGE_ORIENTATION_LANDSCAPE);
    gtk_page_setup_unix_dialog_set_page_setup(GTK_PAGE_SETUP_UNIX_DIALOG(dlg), setup);
    g_object_unref(setup);
    return Respond(dlg, GTK_RESPONSE_OK);
  });
  // These go in as the starting settings and come out as the result. Quality -1 and copies 0 are
  // values that the call must change.
  int landscape = 0, paper = 3, width = 0, length = 0, quality = -1, mono = 1, collate = 1,
      copies = 0;
  ASSERT_EQ(PrnShowSetup(child_, u"Accounts", &landscape, &paper, &width, &length, &quality,
                         &mono, &collate, &copies),
            1);
  EXPECT_TRUE(a.seen);
  EXPECT_EQ(landscape, 1);
  EXPECT_EQ(paper, 12) << "A3";
  // The sides are those of upright A3 in tenths of a millimetre; the turn is told by landscape
  // alone.
  EXPECT_EQ(width, 2970);
  EXPECT_EQ(length, 4200);
  // No quality was chosen, which reads back as class 3.
  EXPECT_EQ(quality, 3);
  EXPECT_EQ(mono, 1);
  EXPECT_EQ(collate, 1);
  EXPECT_EQ(copies, 1) << "copies 0 wrote one";
  PrnMode m = Kept(frame_->wnd);
  EXPECT_EQ(m.device, u"Accounts");
  EXPECT_NE(m.setup.find("[Page Setup]"), std::string::npos) << "the dialog's own set-up is kept";
}

TEST_F(PrnWinTest, CancelledSetupDialogLeavesTheGivenSettings) {
  FakeSpooler sp;
  sp.dests = {{"Accounts", "", 0}};
  Answer a(GTK_TYPE_PAGE_SETUP_UNIX_DIALOG, [](GtkWidget* dlg) { return Respond(dlg, GTK_RESPONSE_CANCEL); });
  int landscape = 1, paper = 14, width = 0, length = 0, quality = 0, mono = 0, collate = 0,
      copies = 4;
  // Returns 1 although the dialog was cancelled, so the result says that the settings could be
  // read, not that the user agreed.
  ASSERT_EQ(mgr_->ShowPrnSetup(child_, u"Accounts", &landscape, &paper, &width, &length,
                               &quality, &mono, &collate, &copies),
            1);
  EXPECT_TRUE(a.seen);
  EXPECT_EQ(landscape, 1);
  EXPECT_EQ(paper, 14);
  EXPECT_EQ(copies, 4);
  // The settings are kept after a cancel too: code 14 is stored as size number 11.
  EXPECT_EQ(Kept(frame_->wnd).head.paperSize, 11);

  // The answer was used up above, so this call and the next must fail before showing a dialog, or
  // the test would wait with nobody to close it.
  EXPECT_EQ(PrnShowSetup(child_, nullptr, &landscape, &paper, &width, &length, &quality, &mono,
                         &collate, &copies),
            0);
  EXPECT_EQ(PrnShowSetup(child_, u"Nowhere", &landscape, &paper, &width, &length, &quality,
                         &mono, &collate, &copies),
            0);
}

TEST_F(PrnWinTest, CancelledSetupOfAJobGivesAContextWithoutDevice) {
  FakeSpooler sp;
  sp.dests = {{"Accounts", "", 0}};
  Answer a(GTK_TYPE_PAGE_SETUP_UNIX_DIALOG, [](GtkWidget* dlg) { return Respond(dlg, GTK_RESPONSE_CANCEL); });
  int ok = 0;
  // The 1 after the name asks for the set-up dialog and the 12 is the last page. A caller has to
  // check the device as well as ok, since a cancel leaves ok at 1.
  DevCon* dc = child_->NvoPrnDevCon(u"Accounts", 1, 0, 3, 0, 0, 0, 0, 0, 1, 12, &ok);
  ASSERT_NE(dc, nullptr);
  EXPECT_TRUE(a.seen);
  EXPECT_EQ(ok, 1) << "the settings could be read";
  EXPECT_EQ(dc->GetHdc(), nullptr) << "but there is no device";
  EXPECT_EQ(dc->GetPagTo(), 12);
  EXPECT_EQ(Kept(frame_->wnd).device, u"Accounts") << "kept all the same";
  mgr_->DelDevCon(dc);
}

// ============================================================================
// The print dialog
// ============================================================================

TEST_F(PrnWinTest, PrintDialogOpensAndIsCancelled) {
  Answer a(GTK_TYPE_PRINT_UNIX_DIALOG, [](GtkWidget* dlg) { return Respond(dlg, GTK_RESPONSE_CANCEL); });
  // 7 is neither answer, so the check for 0 proves that ok was written.
  int ok = 7;
  DevCon* dc = mgr_->NvoPrnDlgDevCon(frame_->wnd->GetHnd(), nullptr, 0, 0, 2100, 2970, 0, 0, 0,
                                     2, &ok);
  ASSERT_NE(dc, nullptr);
  EXPECT_TRUE(a.seen);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(dc->GetHdc(), nullptr);
  EXPECT_EQ(dc->IsPrn(), 1);
  EXPECT_EQ(dc->GetPagFrom(), 0);
  EXPECT_EQ(dc->GetPagTo(), 999);
  // A cancelled dialog must not leave the owner disabled.
  EXPECT_TRUE(gtk_widget_get_sensitive(GTK_WIDGET(frame_->wnd->OwnTop())));
  mgr_->DelDevCon(dc);
}

// Picks the file printer with a file and a page range, then prints.
struct ToFile {
  std::string uri;
  bool asked = false;
  // Works over several ticks: the first hands the dialog its settings, and later ones wait until
  // the file printer is selected before pressing OK. Answering at once could come before the
  // printers are listed.
  bool operator()(GtkWidget* dlg) {
    auto* pd = GTK_PRINT_UNIX_DIALOG(dlg);
    if (!asked) {
      GtkPrintSettings* s = gtk_print_settings_new();
      gtk_print_settings_set_printer(s, "Print to File");
      gtk_print_settings_set(s, GTK_PRINT_SETTINGS_OUTPUT_URI, uri.c_str());
      gtk_print_settings_set(s, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
      gtk_print_settings_set_print_pages(s, GTK_PRINT_PAGES_RANGES);
      // GTK counts pages from 0, so 1 to 2 means the pages a user calls 2 and 3.
      GtkPageRange r{1, 2};
      gtk_print_settings_set_page_ranges(s, &r, 1);
      gtk_print_unix_dialog_set_settings(pd, s);
      g_object_unref(s);
      asked = true;
      return false;
    }
    GtkPrinter* p = gtk_print_unix_dialog_get_selected_printer(pd);
    if (!p || !gtk_printer_is_virtual(p)) return false;  // the list is still filling
    return Respond(dlg, GTK_RESPONSE_OK);
  }
};

TEST_F(PrnWinTest, PrintDialogToAFileDisablesTheOwnerWhileTheJobRuns) {
  TempDir dir;
  ToFile pick;
  // The print settings want a URI, not a path, and the string returned is the caller's to free.
  gchar* uri = g_filename_to_uri(dir.Sys("chosen.pdf").c_str(), nullptr, nullptr);
  pick.uri = uri;
  g_free(uri);
  // std::ref lets the answer work on pick itself instead of a copy, so pick must outlive it; being
  // declared first, it does.
  Answer a(GTK_TYPE_PRINT_UNIX_DIALOG, std::ref(pick));
  int ok = 0;
  DevCon* dc = frame_->wnd->NvoPrnDlgDevCon(nullptr, 0, 0, 2100, 2970, 0, 0, 0, 1, &ok);
  ASSERT_NE(dc, nullptr);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(dc->IsPrn(), 1);
  EXPECT_EQ(dc->GetPagFrom(), 2);
  EXPECT_EQ(dc->GetPagTo(), 3);
  GtkWidget* top = GTK_WIDGET(frame_->wnd->OwnTop());
  dc->SetMargins(10, 10, 10, 10, 10, 10);
  ASSERT_EQ(dc->StartDoc(u"chosen"), 1);
  EXPECT_FALSE(gtk_widget_get_sensitive(top)) << "no second job from the frame meanwhile";
  // The caller picks the pages: it prints just the range asked for, and the file then has two
  // pages.
  for (int page = dc->GetPagFrom(); page <= dc->GetPagTo(); ++page) {
    ASSERT_EQ(dc->StartPag(), 1);
    std::u16string text = u"Page" + FromUtf8(std::to_string(page));
    dc->DrawTxt(text.c_str(), 0, 0, 0, 0, 190, 277, -1, 1);
    ASSERT_EQ(dc->EndPag(), 1);
  }
  ASSERT_EQ(dc->EndDoc(), 1);
  EXPECT_TRUE(gtk_widget_get_sensitive(top));
  mgr_->DelDevCon(dc);
  PdfInfo info = ReadPdfInfo(dir.Sys("chosen.pdf"));
  EXPECT_EQ(info.pages, 2);
  EXPECT_NEAR(info.width, 595.276, 0.01) << "the A4 the caller offered";
  // The file's second page carries the text of page 3, because the range began at 2.
  EXPECT_NE(FindWord(ReadPdfWords(dir.Sys("chosen.pdf")), 2, "Page3"), nullptr);
}

// ============================================================================
// The window manager's printer list
// ============================================================================

TEST_F(PrnWinTest, PrinterListOfTheWindowManager) {
  {
    // Scoped to this block, so the loads further down ask CUPS and not the fake.
    FakeSpooler sp;
    sp.dests = {{"Accounts", "", 0}, {"Labels", "", 0}};
    ASSERT_EQ(mgr_->LoadPrnLst(), 2);
    EXPECT_EQ(ToUtf8(mgr_->GetPrnName(1)), "Labels");
    EXPECT_EQ(mgr_->GetPrnName(2), nullptr);
  }
  cupsSetServer("127.0.0.1:1");  // CUPS with no server to ask
  // Loading replaces the earlier list: Accounts was name 0 before and is gone now.
  EXPECT_EQ(mgr_->LoadPrnLst(), 0);
  EXPECT_EQ(mgr_->GetPrnName(0), nullptr);
  cupsSetServer(nullptr);
  int n = mgr_->LoadPrnLst();  // whatever this machine has
  EXPECT_GE(n, 0);
  // The index equal to the count is past the end, however many printers there are.
  EXPECT_EQ(mgr_->GetPrnName(unsigned(n)), nullptr);
  mgr_->DelPrnLst();
  EXPECT_EQ(mgr_->GetPrnName(0), nullptr);
}

}  // namespace
