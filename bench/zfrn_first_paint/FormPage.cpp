// Writes one form in the two shapes the first-paint comparison opens: the client's program
// folder (configuration, frame page, start page) and the peer's GtkBuilder .ui file. The form
// is framed sections of twelve cards in rows of four, each card a label over a value; a section
// is 54 elements (its group, title and break, the cards' groups, texts and breaks, the breaks
// between the rows of cards, the break after it).
//   zfrn_form_page <elements> <program folder> <ui file>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// main turns the requested element count into whole sections, then writes the configuration, the
// frame page and the form page below the program folder, and the GtkBuilder file at the path given
// last. Page and Ui run over the same sections and cards and take their strings from Label and
// Value, so both forms show the same text.
constexpr int kCards = 12;
constexpr int kPerRow = 4;
// With twelve cards in rows of four this is 3 + 48 + 2 + 1 = 54. A card counts as four: its grp,
// two txt and the br between them. A change to the markup in Page has to be carried over here, or
// main works out the wrong number of sections.
constexpr int kPerSection = 3 + kCards * 4 + (kCards / kPerRow - 1) + 1;
constexpr const char* kLabels[kCards] = {"Customer", "Invoice", "Date",   "Due",
                                         "Amount",   "Tax",     "Status", "Owner",
                                         "Region",   "Account", "Terms",  "Notes"};

std::string Label(int s, int c) { return std::string(kLabels[c]) + " " + std::to_string(s + 1); }
// The value depends only on section and card, so both files get the same one. Section 0, card 1
// gives 104729, printed as 1047.29. The last two digits are written one by one to keep leading
// zeros: 0 becomes 0.00.
std::string Value(int s, int c) {
  long v = (s * 7919L + c * 104729L) % 1000000;
  return std::to_string(v / 100) + "." + std::to_string(v % 100 / 10) + std::to_string(v % 10);
}

// A file that cannot be opened leaves the stream failed, so the single test at the end covers both
// the opening and the insertion.
bool Write(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  return bool(f);
}

constexpr const char* kNs = "http://www.zelvarine.com/2003/ZSchema";

std::string Page(int sections) {
  std::string t = std::string("<?xml version=\"1.0\"?>\n<pag xmlns=\"") + kNs +
                  "\" tit=\"form\" dim=\"-1,-1,10,20\">\n"
                  "<grp dim=\"-1,-1,10,20\" bclr=\"255,255,255\" hSpace=\"4\">\n";
  for (int s = 0; s < sections; ++s) {
    t += "<grp dim=\"-1,11,10,20\" brdr=\"2,1\" clrBrdr=\"150,150,150\" bclr=\"245,245,245\">"
         "<txt fnt=\"Arial,14b\">Section " + std::to_string(s + 1) + "</txt><br/>\n";
    for (int c = 0; c < kCards; ++c) {
      t += "<grp dim=\"20,3,10,20\" brdr=\"1,1\" clrBrdr=\"200,200,200\" bclr=\"255,255,255\">"
           "<txt>" + Label(s, c) + "</txt><br/><txt>" + Value(s, c) + "</txt></grp>";
      // Cards 3 and 7 get a break after them. Card 11 also ends a row, but the section closes
      // right behind it, so a section has two of these breaks, the kCards / kPerRow - 1 of the
      // count.
      t += c % kPerRow == kPerRow - 1 && c + 1 < kCards ? "<br/>\n" : "\n";
    }
    t += "</grp><br/>\n";
  }
  return t + "</grp>\n</pag>\n";
}

std::string Frame() {
  return std::string("<?xml version=\"1.0\"?>\n<pag xmlns=\"") + kNs +
         "\"><grp dim=\"1,-1,10,20\"><page dim=\"-1,-1,10,10\"/>"
         "<statusBar dim=\"-1,1,10,17\"><sttMnsj/></statusBar></grp></pag>\n";
}

// The start names carry a leading underscore that the files on disk lack: _ff_form.zpl here is
// pages/ff_form.zpl in main. The 900 and 600 of the win element are also the default size in Ui,
// so a change to one belongs in both.
std::string Config(const std::string& pages) {
  return std::string("<?xml version=\"1.0\"?>\n<config xmlns=\"") + kNs +
         "\">\n<start frame=\"_ff_frame\" page=\"_ff_form.zpl\"/>\n"
         "<win dim=\"40,40,900,600\"/>\n<server pages=\"127.0.0.1\" local=\"" + pages +
         "\"/>\n<user name=\"USER\" password=\"\" role=\"\" language=\"ENGLISH\"/>\n</config>\n";
}

std::string Prop(const char* name, const std::string& value) {
  return std::string("<property name=\"") + name + "\">" + value + "</property>";
}

std::string Ui(int sections) {
  std::string t =
      "<?xml version=\"1.0\"?>\n<interface><object class=\"GtkWindow\" id=\"win\">" +
      Prop("title", "form") + Prop("default-width", "900") + Prop("default-height", "600") +
      "<child><object class=\"GtkBox\">" + Prop("orientation", "vertical") +
      "<child><object class=\"GtkScrolledWindow\">" + Prop("vexpand", "True") +
      "<child><object class=\"GtkViewport\"><child><object class=\"GtkBox\">" +
      Prop("orientation", "vertical") + Prop("spacing", "4") + "\n";
  for (int s = 0; s < sections; ++s) {
    // The flow box may put up to twelve cards on a line, and the width it is given decides how
    // many fit.
    t += "<child><object class=\"GtkFrame\">" + Prop("label", "Section " + std::to_string(s + 1)) +
         "<child><object class=\"GtkFlowBox\">" + Prop("selection-mode", "none") +
         Prop("max-children-per-line", std::to_string(kCards)) + "\n";
    for (int c = 0; c < kCards; ++c) {
      t += "<child><object class=\"GtkFrame\"><child><object class=\"GtkBox\">" +
           Prop("orientation", "vertical") + Prop("width-request", "200") +
           "<child><object class=\"GtkLabel\">" + Prop("label", Label(s, c)) +
           Prop("xalign", "0") + "</object></child><child><object class=\"GtkLabel\">" +
           Prop("label", Value(s, c)) + Prop("xalign", "0") +
           "</object></child></object></child></object></child>\n";
    }
    t += "</object></child></object></child>\n";
  }
  // The first three pairs close the inner box, the viewport and the scrolled window, which puts
  // the status bar in the outer box, below the scrolled part.
  return t + "</object></child></object></child></object></child>"
             "<child><object class=\"GtkStatusbar\"/></child>"
             "</object></child></object></interface>\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <elements> <program folder> <ui file>\n", argv[0]);
    return 2;
  }
  // The division rounds down: 2000 elements give 37 sections, or 1998 elements. A count below 54,
  // or text that is no number, gives 0 and is raised to one section.
  const int sections = std::max(1, std::atoi(argv[1]) / kPerSection);
  // The folder must already exist, since realpath returns null otherwise. The buffer it allocates
  // is copied into prog and then freed.
  char* real = realpath(argv[2], nullptr);
  if (!real) {
    std::fprintf(stderr, "no folder %s\n", argv[2]);
    return 1;
  }
  const std::string prog = real, pages = prog + "/pages";
  free(real);
  // The result is not looked at, because the folder may be there from an earlier run. If it is
  // really missing, the writes below it fail and are reported.
  mkdir(pages.c_str(), 0755);
  // The chain stops at the first failed write, and files already written stay.
  bool ok = Write(prog + "/config.zpl", Config(pages)) &&
            Write(pages + "/ff_frame.zpl", Frame()) &&
            Write(pages + "/ff_form.zpl", Page(sections)) && Write(argv[3], Ui(sections));
  if (!ok) std::fprintf(stderr, "cannot write the form into %s\n", prog.c_str());
  return ok ? 0 : 1;
}
