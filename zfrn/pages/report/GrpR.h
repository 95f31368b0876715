// GrpR: the report group of a page: its template page, the page being filled, the stored
// pages with their input values, the page and print settings, printing and export.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "zfrn/pages/group/Grupo.h"

class EXml;
class PagZ;

// Page and print settings. Sizes and margins are millimetres; the factors are logical
// units per 10 mm (0 until a setting gives them, and then counted as 100).
struct RepSettings {
  int paper = 0;        // paper code of the printer: 1 letter, 2 legal
  double sizeX = 0;     // paper width
  double sizeY = 0;     // paper height
  double pagFx = 0;     // horizontal factor
  double pagFy = 0;     // vertical factor
  double borderL = 0, borderR = 0, borderT = 0, borderB = 0;
  int copies = 0;
  int landscape = 0;    // also makes sizeX the paper height while the report runs
  int pagF = 0;         // first and last page printed or exported
  int pagL = 0;
  int collate = 0;
  int mult = 0;         // kept and reported only
  int color = 0;        // the colour flag of a named printer's context
  int reserved = 0;     // handed to the printer context, which does not use it
};

// The options of an export, read from option texts in order; a later option of a kind
// overrides an earlier one, and "file:" takes the destination back from the clipboard.
struct RepExportOpts {
  int format = 0;  // 0 text with CR LF, 1 HTML, 2 text with CR
  int inputs = 0;  // input values written (HTML only)
  int clip = 0;    // the clipboard is the destination
  int file = 0;    // a "file:" option was given
  int tagged = 0;  // any option was recognised
  std::u16string path, element;
  void Read(const zchar* text);
};

// The group is made on the owner page's window with the owner page as parent, but is not
// one of its children: the owner keeps and deletes it. It owns its template page, the
// current page, the view page, the stored texts and the value record.
//
// Every element of the template has a copy link: the element of the current page made from
// it for this page. The links live here, by template element; a template group's fill
// height (the height its copied lines take on the current page) is its report-copy index
// (Grupo::CopyIdx), which Grupo::ClrCopyMark clears through the "grp" groups.
class GrpR : public Grupo {
public:
  // Builds the template page from the definition text, lays it out once on a display
  // context, then starts the first report page.
  GrpR(const zchar* definition, Vnt2* wnd, PagZ* owner);
  ~GrpR() override;

  // ---- Pages ----
  // Frees every stored text, deletes the view and current pages and empties the value
  // record; the count becomes 0.
  void ClrPags();
  // Stores the current page as the last one, then starts a new empty page from the
  // template's attributes.
  void AddPag();
  // Stores the current page's text and input values as page index, once; a negative
  // index does nothing.
  void StorePag(int index);
  // The first section ever run becomes the header section. 1.
  int RunSec(const zchar* section);
  // Copies the lines of the group that a line break with "exe" = section ends into the
  // group's copy, starting new pages (with the header) as the paper fills; nested 0 also
  // runs the "grp" children with nested 1. 1.
  int CopySec(Grupo* g, const zchar* section, int nested);
  // Makes sure the template element has a copy on the current page, its parents first. 1.
  int EnsureCopy(Base* e);
  // Forgets the copy links of the element and, for "grp" and "pag", of its subtree.
  void ResetGrpMark(Base* e);
  // Starts the report over: no pages, no links, fill heights 0, one empty first page.
  void Restart();

  // ---- Settings ----
  // By exact name; -1 for null and unknown names.
  int GetPrm(const zchar* name);
  // By exact name; unknown names change nothing.
  void SetPrm(const zchar* name, int n);
  // Every setting at once (the printer name is not used: printing takes its printer from
  // the print call).
  void SetRepPage(const zchar* printer, int paper, int width, int height, int left, int right,
                  int top, int bottom, int pctX, int pctY, int landscape, int reserved,
                  int color, int prompt, int copies, int first, int last, int collate,
                  int mult, const zchar* docName);
  // The template page's "scale" as a number; 50 when absent, empty or 0.
  double TmplScale();
  // A factor as printing and the page build use it: 0 counts as 100.
  static double Factor(double f) { return f == 0 ? 100 : f; }

  // ---- Printing and export ----
  // Prints the pages pagF..pagL on the named printer (its setup dialog when prompt or the
  // group's prompt is set), or with the print dialog without a name. 1.
  int PrintRep(const zchar* printer, int prompt);
  // Writes the pages pagF..pagL as one HTML or text export to a file or the clipboard, as
  // the options say; "ok" into the result and 1 only when the export was written.
  int ExportRep(EXml* options, EXml* result);
  // Pages first..last (within the stored pages) as one export to the target file, or the
  // clipboard; 1 when written.
  int ExportPags(int first, int last, const RepExportOpts& o, const zchar* target);
  // Rebuilds stored page index (a negative index: the view page as it stands) in the
  // target page, sized as the report's paper; a null report group only empties it.
  static void BuildRepPag(PagZ* target, int index, GrpR* rep);
  // The page-number fields of a group: "inp" elements whose "mcr" is "z_pag" get the page
  // number, "z_pagT" the page count; "grp" children are searched in turn.
  static void SetMcrVals(PagZ* page, int number, Base* grp, int count);
  // The shared page build of printing and export: page p (from 1) into the work page,
  // unscaled, laid out in a first box of w x h and then at its content group's size.
  void BuildWorkPag(PagZ* work, int p, int w, int h);

  // ---- State ----
  int PagCount() const { return static_cast<int>(PagTxts.size()); }
  Base* CopyOf(Base* e) const;
  const RepSettings& Settings() const { return set_; }

  PagZ* TmplPag = nullptr;  // owned: the template page
  PagZ* CurPag = nullptr;   // owned: the page that receives copied lines
  PagZ* ViewPag = nullptr;  // owned: a stored page rebuilt for viewing; null until used
  std::vector<std::unique_ptr<std::u16string>> PagTxts;  // entry n: text of page n+1
  EXml* ValRec = nullptr;   // owned through the factory table: child n the inputs of page n+1
  std::optional<std::u16string> HdrSec;   // the first section ever run
  std::u16string AttBuf;                  // the last attribute text handed out
  std::optional<std::u16string> DocName;  // the print document name
  int Prompt = 0;           // show the named printer's setup dialog
  // Not owned: the report pointer of the viewer showing the report, nulled when the
  // report goes first (a script may build the page's report again while it is shown).
  GrpR** ShownBy = nullptr;

private:
  // Fill height of a template group: its report-copy index.
  static int& Fill(Grupo* g) { return g->CopyIdx; }
  // The height lines of the group may fill on one page.
  int AvailH(Grupo* g);
  void CopyLine(Grupo* g, size_t from, size_t to, const zchar* section);
  static void ClrFills(Grupo* g) { g->ClrCopyMark(); }

  RepSettings set_;
  std::unordered_map<Base*, Base*> links_;  // template element -> its copy (neither owned here)
  int depth_ = 0;  // nesting of CopySec through the header runs
};

// Builds a page from a page text without validation or focus: the "pag" roots in the page
// namespace become its content, then its edit group is chosen. 0 when the text does not
// parse (the old content stays).
int SetRepPagTxt(PagZ* page, const zchar* text);
// The page's XML text.
std::u16string GetRepPagTxt(PagZ* page);

