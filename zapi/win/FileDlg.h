// Open and save dialogs over GtkFileChooserDialog.
#pragma once

#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "ZDefs.h"

struct FileFilter {
  std::u16string name;
  std::u16string pattern;  // patterns separated by ';', as "*.txt;*.csv"
};

// "name,pattern,name,pattern..." into its pairs; a trailing name without a pattern is
// dropped.
std::vector<FileFilter> ParseFilter(const zchar* filter);

// Runs the dialog; path is the in/out path (pathChars its room). An open dialog with
// mustExist accepts only existing files. -> 1 when a path was chosen and fits.
int RunFileDlg(GtkWindow* owner, bool open, zchar* path, int pathChars, bool mustExist,
               const zchar* filter, const zchar* folder, const zchar* title);
