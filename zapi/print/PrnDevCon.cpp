// Printer contexts on a printer by name and on the printer picked in the print dialog,
// and the printer-setup slot of the service table.
//
// A printer is either a spooler queue or the file printer "FILE:<path>", whose document
// is kept as that PDF file. Contexts draw in device pixels of 600 dots per inch from the
// corner of the printable area.
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "shared/ztext.h"
#include "tables/Slots.h"
#include "zapi/draw/DeCon2.h"
#include "zapi/print/Paper.h"
#include "zapi/print/PrnDlg.h"
#include "zapi/print/PrnDoc.h"
#include "zapi/print/PrnMode.h"
#include "zapi/print/PrnSet.h"
#include "zapi/print/Spooler.h"
#include "zapi/win/WinCtx.h"
#include "zapi/win/Zwnd2.h"

namespace zapi {

namespace {

constexpr int kDpi = 600;
constexpr int kMaxPaper = 50000;  // tenths of a mm: 5 m, inside what a PDF page can be

struct Printer {
  bool found = false;
  bool file = false;
  std::string path;   // the file printer's file
  std::string queue;  // the spooler's printer
};

// "FILE:" (any case) followed by a path, or a file URI, names the file printer; it can
// be opened when the file's folder can be written.
Printer OpenPrinter(const zchar* name) {
  Printer p;
  if (!name || !*name) return p;
  if (TxtCmpNoCaseN(name, u"FILE:", 5) == 0) {
    std::string path = ToUtf8(name + 5);
    if (path.rfind("//", 0) == 0) {
      gchar* local = g_filename_from_uri(("file:" + path).c_str(), nullptr, nullptr);
      path = local ? local : "";
      g_free(local);
    }
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || path.back() == '/') return p;
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    p.file = true;
    p.path = path;
    p.found = access(folder.c_str(), W_OK | X_OK) == 0;
    return p;
  }
  p.queue = ToUtf8(name);
  p.found = TheSpooler().Find(p.queue, nullptr);
  return p;
}

bool Alive(Zwnd2* z) {
  if (!z) return false;
  const auto& all = Ctx().windows;
  return std::find(all.begin(), all.end(), z) != all.end();
}

GtkWindow* ParentOf(Zwnd2* z) { return z ? z->TopWindow() : nullptr; }

// The settings a job starts from: those kept on the window's top level when they are
// this printer's, else the printer's defaults.
PrnMode StartMode(Zwnd* window, const std::u16string& device, const Printer& p) {
  int size = 0;
  const void* kept = GetVntPrnSet(window, &size);
  PrnMode m;
  if (PrnMode::Unpack(kept, size, &m) && m.device == device) return m;
  PrnDefaults d = p.file ? PrnDefaults{} : TheSpooler().Defaults(p.queue);
  return DefaultPrnMode(device, d.width / 10, d.length / 10, d.mono);
}

void Keep(Zwnd2* z, const PrnMode& mode) {
  if (!Alive(z)) return;
  std::vector<unsigned char> bytes = mode.Pack();
  SetVntPrnSet(z, int(bytes.size()), bytes.data());
}

bool Plausible(int width, int length) {
  return width > 0 && length > 0 && width <= kMaxPaper && length <= kMaxPaper;
}

// The paper a block prints on, in page orientation; the printer's default paper (A4
// when it has none) where the block names none.
void PaperOf(const PrnMode& mode, const Printer& p, int* width, int* length) {
  if (mode.PagePaper(width, length) && Plausible(*width, *length)) return;
  PrnDefaults d = p.file ? PrnDefaults{} : TheSpooler().Defaults(p.queue);
  *width = d.width / 10;
  *length = d.length / 10;
  if (!Plausible(*width, *length)) PaperDims(9, width, length);
  if (mode.Landscape()) std::swap(*width, *length);
}

// The spooler's unprintable edges are those of the paper held portrait; a landscape
// page is the portrait paper turned a quarter left.
PrnMargins EdgesOf(const Printer& p, int width, int length) {
  if (p.file) return {};
  bool landscape = width > length;
  int pw = landscape ? length : width, pl = landscape ? width : length;
  PrnMargins m = TheSpooler().Margins(p.queue, pw * 10, pl * 10);
  if (!landscape) return m;
  return PrnMargins{m.bottom, m.top, m.left, m.right};
}

PrnOptions JobOptions(const PrnMode& mode, int width, int length) {
  PrnOptions o = KeptOptions(mode);
  o.emplace_back("media", PaperMediaName(width, length));
  // The page is drawn to the paper's size: the printer must not shrink it to fit.
  o.emplace_back("print-scaling", "none");
  const ZDevMode& h = mode.head;
  if ((h.fields & kDmCopies) && h.copies > 1) {
    o.emplace_back("copies", std::to_string(h.copies));
    o.emplace_back("collate", (h.fields & kDmCollate) && h.collate ? "true" : "false");
  }
  if ((h.fields & kDmColor) && h.color == kColorMono)
    o.emplace_back("print-color-mode", "monochrome");
  return o;
}

DeCon2* NoDevice(int reqWidth, int reqLength, int lastPage, HWND owner) {
  PrnMetrics none;
  none.paperWidth = reqWidth;
  none.paperLength = reqLength;
  return new DeCon2(nullptr, none, lastPage, owner);
}

// A context drawing a PDF of the paper (tenths of a mm, page orientation) whose
// printable area lies inside the edges (hundredths of a mm); disable is the window kept
// disabled while a document runs.
DeCon2* NewDevice(PrnTarget target, int width, int length, PrnMargins edges, int reqWidth,
                  int reqLength, int lastPage, HWND owner, GtkWidget* disable) {
  int wH = width * 10, lH = length * 10;
  if (edges.left < 0 || edges.right < 0 || edges.left + edges.right >= wH) edges.left = edges.right = 0;
  if (edges.top < 0 || edges.bottom < 0 || edges.top + edges.bottom >= lH) edges.top = edges.bottom = 0;
  int printW = wH - edges.left - edges.right, printL = lH - edges.top - edges.bottom;
  PrnMetrics m;
  m.dpiX = m.dpiY = kDpi;
  m.horzRes = int((long long)printW * kDpi / 2540);
  m.vertRes = int((long long)printL * kDpi / 2540);
  m.horzSize = (printW + 50) / 100;
  m.vertSize = (printL + 50) / 100;
  m.physWidth = int((long long)wH * kDpi / 2540);
  m.physHeight = int((long long)lH * kDpi / 2540);
  m.offsetX = int((long long)edges.left * kDpi / 2540);
  m.offsetY = int((long long)edges.top * kDpi / 2540);
  m.paperWidth = reqWidth;
  m.paperLength = reqLength;
  auto job = std::make_unique<PrnDoc>(std::move(target), disable);
  cairo_surface_t* s = job->NewSurface(width * 72.0 / 254.0, length * 72.0 / 254.0);
  if (!s) return NoDevice(reqWidth, reqLength, lastPage, owner);
  auto* dc = new DeCon2(s, m, lastPage, owner);
  cairo_surface_destroy(s);
  dc->SetJob(std::move(job));
  return dc;
}

PrnTarget TargetOf(const Printer& p, const PrnMode& mode, int width, int length) {
  PrnTarget t;
  if (p.file) {
    t.kind = PrnTarget::Kind::File;
    t.path = p.path;
  } else {
    t.kind = PrnTarget::Kind::Queue;
    t.queue = p.queue;
    t.options = JobOptions(mode, width, length);
  }
  return t;
}

int In(const int* v) { return v ? *v : 0; }

}  // namespace

extern "C" {

DevCon* PrnNvoDevCon(Zwnd* window, const zchar* printer, int showSetup, int landscape,
                     int paperCode, int paperWidth, int paperLength, int ignored, int monochrome,
                     int collate, int copies, int lastPage, int* ok) {
  if (ok) *ok = 0;
  int reqWidth = landscape ? paperLength : paperWidth;
  int reqLength = landscape ? paperWidth : paperLength;
  Printer p = OpenPrinter(printer);
  if (!p.found) return NoDevice(reqWidth, reqLength, lastPage, nullptr);
  if (ok) *ok = 1;
  auto* z = dynamic_cast<Zwnd2*>(window);
  PrnMode mode = StartMode(window, printer, p);
  WritePrnMode(&mode.head, landscape, paperCode, paperWidth, paperLength, ignored, monochrome,
               collate, copies);
  DlgResult r = DlgResult::Ok;
  if (showSetup) r = RunPageSetupDlg(ParentOf(z), p.queue, &mode);
  Keep(z, mode);
  if (r == DlgResult::Cancel) return NoDevice(reqWidth, reqLength, lastPage, nullptr);
  int width = 0, length = 0;
  PaperOf(mode, p, &width, &length);
  return NewDevice(TargetOf(p, mode, width, length), width, length, EdgesOf(p, width, length),
                   reqWidth, reqLength, lastPage, nullptr, nullptr);
}

DevCon* PrnNvoDlgDevCon(HWND owner, int paperWidth, int paperLength, int copies, int* ok) {
  if (ok) *ok = 0;
  Zwnd2* z = Zwnd2::FromHnd(owner);
  // The window that is disabled during the job: a top level stands for its whole frame.
  GtkWidget* disable = z ? (z->OwnTop() ? GTK_WIDGET(z->OwnTop()) : z->Widget()) : nullptr;
  if (disable) g_object_ref(disable);  // the dialog runs a loop in which it may go
  PrnChoice c;
  DeCon2* dc = nullptr;
  if (RunPrintDlg(ParentOf(z), paperWidth, paperLength, copies, &c) &&
      Plausible(c.paperWidth, c.paperLength)) {
    PrnTarget t;
    if (c.queue.empty()) {
      t.kind = PrnTarget::Kind::File;
      t.path = c.file;
      c.edges = {};
    } else {
      t.kind = PrnTarget::Kind::Queue;
      t.queue = c.queue;
      t.options = c.options;
      t.options.emplace_back("media", PaperMediaName(c.paperWidth, c.paperLength));
      t.options.emplace_back("print-scaling", "none");
    }
    dc = NewDevice(std::move(t), c.paperWidth, c.paperLength, c.edges, paperWidth, paperLength,
                   0, owner, disable);
    dc->SetPageRange(c.from, c.to);
    if (ok) *ok = dc->GetHdc() != nullptr;
  } else {
    dc = NoDevice(paperWidth, paperLength, 0, owner);
  }
  if (disable) g_object_unref(disable);
  return dc;
}

int PrnShowSetup(void* window, const zchar* printer, int* landscape, int* paper,
                 int* paperWidth, int* paperLength, int* quality, int* monochrome, int* collate,
                 int* copies) {
  if (!printer) return 0;
  Printer p = OpenPrinter(printer);
  if (!p.found) return 0;
  auto* wnd = static_cast<Zwnd*>(window);
  auto* z = dynamic_cast<Zwnd2*>(wnd);
  PrnMode mode = StartMode(wnd, printer, p);
  WritePrnMode(&mode.head, In(landscape), In(paper), In(paperWidth), In(paperLength), 0,
               In(monochrome), In(collate), In(copies));
  // A cancelled dialog leaves the settings as they were given.
  RunPageSetupDlg(ParentOf(z), p.queue, &mode);
  Keep(z, mode);
  ReadPrnMode(&mode.head, landscape, paper, paperWidth, paperLength, quality, monochrome,
              collate, copies);
  return 1;
}

}  // extern "C"

}  // namespace zapi
