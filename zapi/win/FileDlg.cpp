/*
 * Shows a modal GTK file chooser and hands the chosen path back in the caller's UTF-16 buffer.
 * That buffer works both ways: its text on entry is the suggested name, and it is overwritten only
 * on success. The comma-separated filter text is split into name and pattern pairs, which become
 * the chooser's filters. Incoming paths may use backslashes; the result comes back as GTK gives
 * it.
 */
#include "zapi/win/FileDlg.h"

#include <cstring>

#include "shared/ztext.h"
#include "zapi/win/WinCtx.h"

// Names and patterns alternate: "Text,*.txt,All,*.*" gives two filters. Empty parts are kept, so
// later pairs do not shift, and a last name without a pattern is dropped. Null or empty text gives
// no filters.
std::vector<FileFilter> ParseFilter(const zchar* filter) {
  std::vector<std::u16string> parts;
  std::u16string cur;
  for (const zchar* p = filter; p && *p; ++p) {
    if (*p == u',') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(*p);
    }
  }
  // No comma follows the last part, so the loop has not stored it yet.
  if (filter && *filter) parts.push_back(cur);
  std::vector<FileFilter> out;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) out.push_back({parts[i], parts[i + 1]});
  return out;
}

namespace {

std::string PosixPath(const zchar* p) {
  std::string s = ToUtf8(p ? p : u"");
  // Working byte by byte is sound, since in UTF-8 a backslash byte cannot be part of a longer
  // character.
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

void AddFilters(GtkFileChooser* fc, const zchar* filter) {
  bool first = true;
  for (const FileFilter& f : ParseFilter(filter)) {
    GtkFileFilter* gf = gtk_file_filter_new();
    gtk_file_filter_set_name(gf, ToUtf8(f.name).c_str());
    std::string pats = ToUtf8(f.pattern);
    size_t start = 0;
    // For "*.txt;*.doc" the pieces start at 0 and 6; start then becomes 12, past the size of 11,
    // and the loop ends.
    while (start <= pats.size()) {
      size_t end = pats.find(';', start);
      if (end == std::string::npos) end = pats.size();
      std::string one = pats.substr(start, end - start);
      // "*.*" names every file, with or without an extension.
      if (!one.empty()) gtk_file_filter_add_pattern(gf, one == "*.*" ? "*" : one.c_str());
      start = end + 1;
    }
    // The chooser takes over the new filter's floating reference, so it is not released here.
    gtk_file_chooser_add_filter(fc, gf);
    if (first) gtk_file_chooser_set_filter(fc, gf);  // the first filter is preselected
    first = false;
  }
}

}  // namespace

int RunFileDlg(GtkWindow* owner, bool open, zchar* path, int pathChars, bool mustExist,
               const zchar* filter, const zchar* folder, const zchar* title) {
  // The buffer is checked first, so an unusable one fails before the window system is started.
  if (!path || pathChars <= 0 || !WinInit()) return 0;
  // An open dialog that takes names of missing files works as a chooser of names.
  GtkFileChooserAction action = open && mustExist ? GTK_FILE_CHOOSER_ACTION_OPEN
                                                  : GTK_FILE_CHOOSER_ACTION_SAVE;
  std::string t = title && *title ? ToUtf8(title) : std::string(open ? "Open" : "Save As");
  GtkWidget* dlg = gtk_file_chooser_dialog_new(t.c_str(), owner, action, "_Cancel",
                                               GTK_RESPONSE_CANCEL, open ? "_Open" : "_Save",
                                               GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* fc = GTK_FILE_CHOOSER(dlg);
  gtk_file_chooser_set_local_only(fc, TRUE);
  AddFilters(fc, filter);
  if (folder && *folder) gtk_file_chooser_set_current_folder(fc, PosixPath(folder).c_str());
  std::string initial = PosixPath(path);
  if (!initial.empty()) {
    // A name with a folder can select the file itself. A bare name can only be put in the name
    // field, which exists only for the save action, so the open action ignores it.
    bool hasFolder = initial.find('/') != std::string::npos;
    if (hasFolder)
      gtk_file_chooser_set_filename(fc, initial.c_str());
    else if (action == GTK_FILE_CHOOSER_ACTION_SAVE)
      gtk_file_chooser_set_current_name(fc, initial.c_str());
  }
  // Stays 0 when the user cancels, when GTK gives no file name and when the path does not fit.
  int ok = 0;
  if (gtk_dialog_run(GTK_DIALOG(dlg)) == GTK_RESPONSE_ACCEPT) {
    if (gchar* chosen = gtk_file_chooser_get_filename(fc)) {
      std::u16string w = FromUtf8(chosen);
      g_free(chosen);
      // The strict comparison leaves room for the terminator: a buffer of 260 takes at most 259
      // UTF-16 units. A longer path is refused whole, not cut.
      if (static_cast<int>(w.size()) < pathChars) {
        std::memcpy(path, w.c_str(), (w.size() + 1) * sizeof(zchar));
        ok = 1;
      }
    }
  }
  // Must come after the file name is read, as the chooser goes with the dialog.
  gtk_widget_destroy(dlg);
  return ok;
}
