// The print dialog and the page set-up dialog: GTK's own, their answers turned into the
// layer's paper, page range, file or queue and job options.
#include "zapi/print/PrnDlg.h"

#include <gtk/gtkunixprint.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "zapi/print/Paper.h"
#include "zapi/win/WinCtx.h"

namespace zapi {

namespace {

// Rounds instead of truncating, so a product that falls just short in floating point still lands
// on its whole number: 215.9 mm gives 2159, not 2158.
int Tenths(double mm) { return int(std::lround(mm * 10)); }
int Hundredths(double mm) { return int(std::lround(mm * 100)); }

// A known paper of these dimensions (portrait, tenths of a mm) when GTK has one, so
// that the dialog shows its name; else a custom paper.
GtkPaperSize* PaperFor(int width, int length) {
  // Takes the paper with its shorter side first; SetPaper sees to that order. The caller owns the
  // result and frees it with gtk_paper_size_free.
  GtkPaperSize* found = nullptr;
  GList* all = gtk_paper_size_get_paper_sizes(FALSE);
  for (GList* i = all; i; i = i->next) {
    auto* p = static_cast<GtkPaperSize*>(i->data);
    // Each side may differ by up to 5 tenths, so 2160 x 2790 still finds Letter at 2159 x 2794.
    // The first match wins. It has to be copied, because the whole list is freed below.
    if (!found && std::abs(Tenths(gtk_paper_size_get_width(p, GTK_UNIT_MM)) - width) <= 5 &&
        std::abs(Tenths(gtk_paper_size_get_height(p, GTK_UNIT_MM)) - length) <= 5)
      found = gtk_paper_size_copy(p);
  }
  g_list_free_full(all, reinterpret_cast<GDestroyNotify>(gtk_paper_size_free));
  if (found) return found;
  // Without a match, 1000 x 1500 becomes a custom paper shown as "100.0 x 150.0 mm".
  char display[64];
  std::snprintf(display, sizeof display, "%.1f x %.1f mm", width / 10.0, length / 10.0);
  return gtk_paper_size_new_custom("zelvarine-custom", display, width / 10.0, length / 10.0,
                                   GTK_UNIT_MM);
}

// A page set-up of a paper in page orientation (tenths of a mm).
void SetPaper(GtkPageSetup* setup, int width, int length) {
  // GTK keeps the paper upright and its orientation apart, so a 2970 x 2100 page becomes a 2100 x
  // 2970 paper plus landscape. A square page counts as portrait.
  bool landscape = width > length;
  GtkPaperSize* paper = landscape ? PaperFor(length, width) : PaperFor(width, length);
  gtk_page_setup_set_paper_size(setup, paper);
  // The set-up holds its own copy of the paper, so this one is freed here.
  gtk_paper_size_free(paper);
  gtk_page_setup_set_orientation(setup, landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE
                                                  : GTK_PAGE_ORIENTATION_PORTRAIT);
}

// Null for empty text and for text that does not parse, which callers treat alike. Otherwise the
// caller frees the key file.
GKeyFile* KeyFileOf(const std::string& text) {
  if (text.empty()) return nullptr;
  GKeyFile* kf = g_key_file_new();
  if (!g_key_file_load_from_data(kf, text.data(), text.size(), G_KEY_FILE_NONE, nullptr)) {
    g_key_file_free(kf);
    return nullptr;
  }
  return kf;
}

// Takes ownership of the key file and frees it, so callers must not touch it afterwards.
std::string TextOf(GKeyFile* kf) {
  gsize n = 0;
  gchar* data = g_key_file_to_data(kf, &n, nullptr);
  std::string out = data ? std::string(data, n) : std::string();
  g_free(data);
  g_key_file_free(kf);
  return out;
}

// Falls back to empty settings when the text is missing or unusable, so the result can be used
// without a null check. The caller drops the reference.
GtkPrintSettings* SettingsFrom(const std::string& text) {
  GtkPrintSettings* s = nullptr;
  if (GKeyFile* kf = KeyFileOf(text)) {
    s = gtk_print_settings_new_from_key_file(kf, nullptr, nullptr);
    g_key_file_free(kf);
  }
  return s ? s : gtk_print_settings_new();
}

// Same fallback as SettingsFrom: a fresh default set-up stands in for text that gives none.
GtkPageSetup* SetupFrom(const std::string& text) {
  GtkPageSetup* s = nullptr;
  if (GKeyFile* kf = KeyFileOf(text)) {
    s = gtk_page_setup_new_from_key_file(kf, nullptr, nullptr);
    g_key_file_free(kf);
  }
  return s ? s : gtk_page_setup_new();
}

std::string SettingsText(GtkPrintSettings* s) {
  GKeyFile* kf = g_key_file_new();
  gtk_print_settings_to_key_file(s, kf, nullptr);
  return TextOf(kf);
}

std::string SetupText(GtkPageSetup* s) {
  GKeyFile* kf = g_key_file_new();
  gtk_page_setup_to_key_file(s, kf, nullptr);
  return TextOf(kf);
}

// The printer's own choices that GTK's CUPS back end keeps as "cups-" settings; the
// paper is the layer's and stays out.
void AddCupsChoice(const gchar* key, const gchar* value, gpointer data) {
  // Called by gtk_print_settings_foreach for each setting; data is the list being built in
  // OptionsOf. A key "cups-Duplex" is passed on as "Duplex" with its value unchanged.
  auto* out = static_cast<PrnOptions*>(data);
  if (std::strncmp(key, "cups-", 5) != 0 || !value) return;
  std::string name = key + 5;
  if (name.empty() || name == "PageSize" || name == "PageRegion" || name == "media") return;
  out->emplace_back(name, value);
}

// The dialog's general choices as job options.
PrnOptions OptionsOf(GtkPrintSettings* s, bool withCopies) {
  // ReadChoice passes withCopies true for a job being printed. KeptOptions passes false and gets
  // the "cups-" choices alone.
  PrnOptions out;
  if (withCopies) {
    int copies = gtk_print_settings_get_n_copies(s);
    // A single copy adds nothing, and collation is named only along with several copies: 3
    // collated copies give copies=3 and collate=true.
    if (copies > 1) {
      out.emplace_back("copies", std::to_string(copies));
      out.emplace_back("collate", gtk_print_settings_get_collate(s) ? "true" : "false");
    }
    if (gtk_print_settings_get_reverse(s)) out.emplace_back("outputorder", "reverse");
    switch (gtk_print_settings_get_page_set(s)) {
      case GTK_PAGE_SET_EVEN: out.emplace_back("page-set", "even"); break;
      case GTK_PAGE_SET_ODD: out.emplace_back("page-set", "odd"); break;
      default: break;
    }
    int up = gtk_print_settings_get_number_up(s);
    if (up > 1) out.emplace_back("number-up", std::to_string(up));
    // Monochrome is asked for only when the colour setting is present and off; a missing setting
    // adds no option.
    if (gtk_print_settings_has_key(s, GTK_PRINT_SETTINGS_USE_COLOR) &&
        !gtk_print_settings_get_use_color(s))
      out.emplace_back("print-color-mode", "monochrome");
  }
  gtk_print_settings_foreach(s, AddCupsChoice, &out);
  return out;
}

// The range the user typed, pages counted from 1 and kept within 1-999.
void PageRange(GtkPrintSettings* s, int* from, int* to) {
  *from = 1;
  *to = 999;
  // Any choice other than typed ranges leaves the full 1 to 999.
  if (gtk_print_settings_get_print_pages(s) != GTK_PRINT_PAGES_RANGES) return;
  int n = 0;
  // GTK counts these pages from 0 and marks an open end with a negative number. Several ranges are
  // merged into the one that spans them: "2-4,8" arrives as 1-3 and 7-7, and comes out as 2 to 8.
  GtkPageRange* r = gtk_print_settings_get_page_ranges(s, &n);
  if (r && n > 0) {
    int lo = r[0].start, hi = r[0].end;
    for (int i = 0; i < n; ++i) {
      lo = std::min(lo, r[i].start);
      // 998 is page 999 counted from 0, so an open range such as "5-" runs to the last page
      // allowed.
      hi = r[i].end < 0 ? 998 : std::max(hi, r[i].end);
    }
    *from = std::clamp(lo + 1, 1, 999);
    *to = std::clamp(hi + 1, *from, 999);
  }
  g_free(r);
}

// The back ends are told apart by a part of their GObject type name. A printer without a back end
// matches neither this test nor IsCupsBackend.
bool IsFileBackend(GtkPrinter* p) {
  GtkPrintBackend* b = gtk_printer_get_backend(p);
  return b && std::strstr(G_OBJECT_TYPE_NAME(b), "File") != nullptr;
}

bool IsCupsBackend(GtkPrinter* p) {
  GtkPrintBackend* b = gtk_printer_get_backend(p);
  return b && std::strstr(G_OBJECT_TYPE_NAME(b), "Cups") != nullptr;
}

// Must run while the dialog still exists. The answers gather in a local choice that reaches out
// only on success, so a failure leaves the caller's value as it was.
bool ReadChoice(GtkPrintUnixDialog* pd, PrnChoice* out) {
  GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(pd);
  if (!printer) return false;
  GtkPrintSettings* s = gtk_print_unix_dialog_get_settings(pd);
  GtkPageSetup* setup = gtk_print_unix_dialog_get_page_setup(pd);
  bool ok = true;
  PrnChoice c;
  if (IsFileBackend(printer)) {
    // The file printer gives its target as a URI. One that is missing, or that does not convert to
    // a local path, makes the whole choice fail.
    const gchar* uri = gtk_print_settings_get(s, GTK_PRINT_SETTINGS_OUTPUT_URI);
    gchar* path = uri ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr;
    ok = path && *path;
    if (ok) c.file = path;
    g_free(path);
  } else if (IsCupsBackend(printer)) {
    c.queue = gtk_printer_get_name(printer);
    // These getters follow the set-up's orientation, so left is the left of the page as it is
    // read. A margin of 4.23 mm is stored as 423.
    c.edges.left = Hundredths(gtk_page_setup_get_left_margin(setup, GTK_UNIT_MM));
    c.edges.right = Hundredths(gtk_page_setup_get_right_margin(setup, GTK_UNIT_MM));
    c.edges.top = Hundredths(gtk_page_setup_get_top_margin(setup, GTK_UNIT_MM));
    c.edges.bottom = Hundredths(gtk_page_setup_get_bottom_margin(setup, GTK_UNIT_MM));
    c.options = OptionsOf(s, true);
  } else {
    ok = false;  // a back end the layer does not drive
  }
  // The page set-up's own width and height also follow the orientation: landscape A4 gives 2970 x
  // 2100.
  c.paperWidth = Tenths(gtk_page_setup_get_paper_width(setup, GTK_UNIT_MM));
  c.paperLength = Tenths(gtk_page_setup_get_paper_height(setup, GTK_UNIT_MM));
  PageRange(s, &c.from, &c.to);
  // The settings were made for this call and are released here, while the page set-up still
  // belongs to the dialog.
  g_object_unref(s);
  if (ok) *out = std::move(c);
  return ok;
}

}  // namespace

DlgResult RunPageSetupDlg(GtkWindow* parent, const std::string& queue, PrnMode* mode) {
  if (!mode || !WinInit()) return DlgResult::Unavailable;
  GtkWidget* dlg = gtk_page_setup_unix_dialog_new("Page Setup", parent);
  auto* sd = GTK_PAGE_SETUP_UNIX_DIALOG(dlg);
  GtkPrintSettings* settings = SettingsFrom(mode->settings);
  // The queue asked for replaces whatever printer the kept text names.
  if (!queue.empty()) gtk_print_settings_set_printer(settings, queue.c_str());
  gtk_page_setup_unix_dialog_set_print_settings(sd, settings);
  g_object_unref(settings);
  GtkPageSetup* setup = SetupFrom(mode->setup);
  int w = 0, l = 0;
  // The block's head outranks the kept set-up text: its paper and orientation are laid over
  // whatever SetupFrom restored. When the head names no paper, the restored one stands.
  if (mode->PagePaper(&w, &l)) SetPaper(setup, w, l);
  gtk_page_setup_unix_dialog_set_page_setup(sd, setup);
  g_object_unref(setup);

  int response = gtk_dialog_run(GTK_DIALOG(dlg));
  if (response == GTK_RESPONSE_OK) {
    GtkPageSetup* chosen = gtk_page_setup_unix_dialog_get_page_setup(sd);
    // Unlike the set-up's getters, the paper's own sizes ignore orientation. The head therefore
    // stores upright dimensions with the orientation beside them, and PagePaper swaps them when it
    // reads them back.
    GtkPaperSize* paper = gtk_page_setup_get_paper_size(chosen);
    w = Tenths(gtk_paper_size_get_width(paper, GTK_UNIT_MM));
    l = Tenths(gtk_paper_size_get_height(paper, GTK_UNIT_MM));
    GtkPageOrientation o = gtk_page_setup_get_orientation(chosen);
    ZDevMode& h = mode->head;
    h.orientation = o == GTK_PAGE_ORIENTATION_LANDSCAPE ||
                            o == GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE
                        ? kOrientLandscape
                        : kOrientPortrait;
    // A size number of 0 means no standard paper fits. The length and width bits then go on so
    // that PagePaper can use the dimensions; with a known number they go off. The dimensions
    // themselves are stored either way.
    h.paperSize = PaperSizeOfDims(w, l);
    h.paperWidth = w;
    h.paperLength = l;
    h.fields |= kDmOrientation | kDmPaperSize;
    if (h.paperSize)
      h.fields &= ~uint32_t(kDmPaperLength | kDmPaperWidth);
    else
      h.fields |= kDmPaperLength | kDmPaperWidth;
    // Both dialog texts are saved so that SetupFrom and SettingsFrom can restore them next time.
    mode->setup = SetupText(chosen);
    if (GtkPrintSettings* s = gtk_page_setup_unix_dialog_get_print_settings(sd))
      mode->settings = SettingsText(s);
    g_object_unref(chosen);
  }
  gtk_widget_destroy(dlg);
  // Closing the window counts as Cancel, and the block is then unchanged.
  return response == GTK_RESPONSE_OK ? DlgResult::Ok : DlgResult::Cancel;
}

bool RunPrintDlg(GtkWindow* parent, int paperWidth, int paperLength, int copies,
                 PrnChoice* out) {
  if (!out || !WinInit()) return false;
  GtkWidget* dlg = gtk_print_unix_dialog_new("Print", parent);
  auto* pd = GTK_PRINT_UNIX_DIALOG(dlg);
  // Copies and collation go to the job; the document itself is always a PDF.
  gtk_print_unix_dialog_set_manual_capabilities(
      pd, GtkPrintCapabilities(GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_COLLATE |
                               GTK_PRINT_CAPABILITY_GENERATE_PDF));
  // Puts the paper and orientation choice into this dialog, which is where ReadChoice later reads
  // the page set-up from.
  gtk_print_unix_dialog_set_embed_page_setup(pd, TRUE);
  // -1 tells GTK that there is no current page to offer.
  gtk_print_unix_dialog_set_current_page(pd, -1);
  gtk_print_unix_dialog_set_support_selection(pd, FALSE);
  GtkPrintSettings* s = gtk_print_settings_new();
  // Zero or negative copies are shown as 1.
  gtk_print_settings_set_n_copies(s, copies > 0 ? copies : 1);
  gtk_print_settings_set_print_pages(s, GTK_PRINT_PAGES_ALL);
  gtk_print_settings_set(s, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gtk_print_unix_dialog_set_settings(pd, s);
  g_object_unref(s);
  if (paperWidth > 0 && paperLength > 0) {
    GtkPageSetup* setup = gtk_page_setup_new();
    SetPaper(setup, paperWidth, paperLength);
    gtk_print_unix_dialog_set_page_setup(pd, setup);
    g_object_unref(setup);
  }
  // ReadChoice runs only after OK and before the dialog is destroyed, since it reads the widget's
  // state. An OK that it cannot turn into a choice also returns false.
  bool ok = gtk_dialog_run(GTK_DIALOG(dlg)) == GTK_RESPONSE_OK && ReadChoice(pd, out);
  gtk_widget_destroy(dlg);
  return ok;
}

// Leaves out copies, page set, pages per sheet and colour even if the kept text holds them; only
// the "cups-" choices come back.
PrnOptions KeptOptions(const PrnMode& mode) {
  if (mode.settings.empty()) return {};
  GtkPrintSettings* s = SettingsFrom(mode.settings);
  PrnOptions out = OptionsOf(s, false);
  g_object_unref(s);
  return out;
}

}  // namespace zapi
