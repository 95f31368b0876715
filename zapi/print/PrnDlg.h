// The print dialog and the document-properties (page set-up) dialog over GTK.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "zapi/print/PrnMode.h"
#include "zapi/print/Spooler.h"

namespace zapi {

enum class DlgResult { Ok, Cancel, Unavailable };

// Shows the page set-up dialog on a printer's settings block, modal to parent (null:
// none). On Ok the block takes the paper and orientation chosen and keeps the dialog's
// own texts for the next time. Unavailable without a display.
DlgResult RunPageSetupDlg(GtkWindow* parent, const std::string& queue, PrnMode* mode);

// What the user chose in the print dialog.
struct PrnChoice {
  std::string queue;        // the spooler's printer; empty for the file printer
  std::string file;         // the file printer's file
  int paperWidth = 0;       // tenths of a mm, page orientation
  int paperLength = 0;
  PrnMargins edges;         // unprintable edges, hundredths of a mm, page orientation
  int from = 1;             // the page range, 1 to 999 unless the user typed one
  int to = 999;
  PrnOptions options;       // for the job: copies, collation and the printer's choices
};

// Shows the print dialog with pages 1-999, the copies and, when both are given, the
// paper (tenths of a mm). True when the user printed to a printer the layer can serve.
bool RunPrintDlg(GtkWindow* parent, int paperWidth, int paperLength, int copies,
                 PrnChoice* out);

// The job options a block's kept dialog texts carry (the printer's own choices).
PrnOptions KeptOptions(const PrnMode& mode);

}  // namespace zapi
