// Open and save dialogs: "name,pattern" filters, the in/out path and its room.
#include <cstring>

#include "WinTest.h"
#include "support/TempDir.h"
#include "support/TestText.h"
#include "zapi/win/FileDlg.h"

namespace {

TEST(FileFilters, NamesAndPatternsInPairs) {
  struct Row {
    const zchar* filter;
    std::vector<std::pair<std::u16string, std::u16string>> want;
    const char* note;
  };
  const Row rows[] = {
      {u"Text,*.txt,All,*.*", {{u"Text", u"*.txt"}, {u"All", u"*.*"}}, "two pairs"},
      {u"Pages,*.zpl;*.xml", {{u"Pages", u"*.zpl;*.xml"}}, "several patterns"},
      {u"A,*.a,B", {{u"A", u"*.a"}}, "a name without a pattern is dropped"},
      {u"A,,B,*.b", {{u"A", u""}, {u"B", u"*.b"}}, "an empty pattern"},
      {u"Text", {}, "a lone name"},
      {u"", {}, "empty"},
      {nullptr, {}, "none"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    std::vector<std::pair<std::u16string, std::u16string>> got;
    for (const FileFilter& f : ParseFilter(r.filter)) got.emplace_back(f.name, f.pattern);
    EXPECT_EQ(got, r.want);
  }
}

// Answers the file dialog the next loop shows: picks a file, or cancels. The chooser
// selects a file once its folder has loaded, so the answer waits for the selection.
struct Answer {
  explicit Answer(std::string f = "") : file(std::move(f)) {}
  std::string file;        // empty: cancel
  std::string folderSeen;  // the folder the dialog opened in
  std::string filterSeen;  // the preselected filter's name
  std::string titleSeen;
  bool picked = false;     // the file was handed to the dialog
  bool answered = false;   // a response was given; given again while the dialog stays
  int waits = 0;           // ticks spent waiting for the folder to show
};

gboolean AnswerDialog(gpointer p) {
  auto* a = static_cast<Answer*>(p);
  GtkFileChooser* fc = nullptr;
  GList* tops = gtk_window_list_toplevels();
  for (GList* i = tops; i; i = i->next)
    if (GTK_IS_FILE_CHOOSER_DIALOG(i->data) && gtk_widget_get_mapped(GTK_WIDGET(i->data)))
      fc = GTK_FILE_CHOOSER(i->data);
  g_list_free(tops);
  if (!fc) return G_SOURCE_CONTINUE;
  if (a->folderSeen.empty()) {
    if (gchar* f = gtk_file_chooser_get_current_folder(fc)) {
      a->folderSeen = f;
      g_free(f);
    }
    if (GtkFileFilter* ff = gtk_file_chooser_get_filter(fc)) a->filterSeen = gtk_file_filter_get_name(ff);
    a->titleSeen = gtk_window_get_title(GTK_WINDOW(fc));
    if (a->folderSeen.empty() && ++a->waits < 10) return G_SOURCE_CONTINUE;  // still loading
  }
  if (a->file.empty()) {
    gtk_dialog_response(GTK_DIALOG(fc), GTK_RESPONSE_CANCEL);
    a->answered = true;
    return G_SOURCE_CONTINUE;
  }
  if (!a->picked) {
    // A save dialog takes a name that need not exist yet.
    if (gtk_file_chooser_get_action(fc) == GTK_FILE_CHOOSER_ACTION_SAVE) {
      gchar* folder = g_path_get_dirname(a->file.c_str());
      gchar* name = g_path_get_basename(a->file.c_str());
      gtk_file_chooser_set_current_folder(fc, folder);
      gtk_file_chooser_set_current_name(fc, name);
      g_free(folder);
      g_free(name);
    } else {
      gtk_file_chooser_set_filename(fc, a->file.c_str());
    }
    a->picked = true;
    return G_SOURCE_CONTINUE;
  }
  gchar* chosen = gtk_file_chooser_get_filename(fc);
  bool ready = chosen && a->file == chosen;
  g_free(chosen);
  if (ready) {
    gtk_dialog_response(GTK_DIALOG(fc), GTK_RESPONSE_ACCEPT);
    a->answered = true;
  }
  return G_SOURCE_CONTINUE;
}

// Answers while it lives, and stops answering when it goes.
struct Answering {
  explicit Answering(std::string file = "") : a(std::move(file)), id(g_timeout_add(50, AnswerDialog, &a)) {}
  ~Answering() { g_source_remove(id); }
  Answer a;
  guint id;
};

class FileDlgTest : public WinTest {
protected:
  Zwnd* Owner() { return mgr_->NvoVntPopup(u"owner", 0, 0, 100, 100, NewSink(), nullptr); }
};

TEST_F(FileDlgTest, OpenGivesTheChosenPath) {
  TempDir dir;
  dir.Write("report.txt", "x");
  Answering answering(dir.Sys("report.txt"));
  Answer& a = answering.a;
  zchar path[300] = {};
  std::u16string folder = FromUtf8(dir.Path());
  EXPECT_EQ(Owner()->ShowOpenDlg(path, 300, 1, u"Text,*.txt,All,*.*", folder.c_str(), u"Pick"), 1);
  EXPECT_EQ(U16(path), FromUtf8(dir.Sys("report.txt")));
  EXPECT_EQ(a.folderSeen, dir.Path());
  EXPECT_EQ(a.filterSeen, "Text") << "the first filter is preselected";
  EXPECT_EQ(a.titleSeen, "Pick");
}

TEST_F(FileDlgTest, CancelOrNoRoomGivesZero) {
  TempDir dir;
  dir.Write("a-rather-long-file-name.txt", "x");
  auto answering = std::make_unique<Answering>();
  Answer& cancel = answering->a;
  zchar path[300] = u"keep";
  EXPECT_EQ(Owner()->ShowSaveDlg(path, 300, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(U16(path), u"keep");
  EXPECT_EQ(cancel.titleSeen, "Save As") << "the default title";

  answering = std::make_unique<Answering>(dir.Sys("a-rather-long-file-name.txt"));
  zchar small[10] = u"x";
  EXPECT_EQ(Owner()->ShowOpenDlg(small, 10, 1, nullptr, nullptr, nullptr), 0)
      << "a path that does not fit is no answer";
  EXPECT_EQ(U16(small), u"x");
}

TEST_F(FileDlgTest, SaveStartsFromTheGivenName) {
  TempDir dir;
  Answering answering(dir.Sys("new.zpl"));
  Answer& a = answering.a;
  zchar path[300] = {};
  std::u16string initial = FromUtf8(dir.Path()) + u"\\draft.zpl";
  std::memcpy(path, initial.c_str(), (initial.size() + 1) * sizeof(zchar));
  EXPECT_EQ(Owner()->ShowSaveDlg(path, 300, u"Pages,*.zpl", nullptr, u"Save page"), 1);
  EXPECT_EQ(a.folderSeen, dir.Path()) << "backslashes are separators";
  EXPECT_EQ(U16(path), FromUtf8(dir.Sys("new.zpl")));
}

}  // namespace
