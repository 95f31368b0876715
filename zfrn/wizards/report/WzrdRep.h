// The report wizard: the entry of the frame command's kind "report", the generator that
// runs the report writers in their order, what it hands them, and the page writers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ZDefs.h"
#include "zfrn/wizards/WzrdDef.h"

class EXml;
class WzrdOut;
class Zdbs;
struct WzrdRepCtx;
struct XmlTbl;

// What the generator read from the definition and built before the pages are written;
// the elements are its work elements (not owned here).
struct WzrdRepRun {
  EXml* cols = nullptr;     // the column tree, laid out on cells
  EXml* prms = nullptr;     // the parameter list
  EXml* stmts = nullptr;    // the statement tree
  EXml* titles = nullptr;   // the title lines r0, r1 ... with tit and w2
  EXml* body = nullptr;     // the definition's _z_body
  EXml* limits = nullptr;   // may be null
  EXml* header = nullptr;
  EXml* defCols = nullptr;   // the definition's cols, or the server's when it had none
  std::u16string rep;       // the report name
  std::u16string title;     // the first title line, else the report name
  std::u16string extraCode, css, cssRep, repFto;
  std::u16string titleFnt;  // the font of the MainTitle rule; empty when there is none
  std::u16string boldFnt;   // the font of the HeaderBold rule; empty when there is none
  int nTitles = 0;          // header lines
  int titleW = 0;           // the widest title line in cells
  int landscape = 0;
  int labelW = 0;           // parameter label cells
  int fieldW = 0;           // parameter field cells
  int pageW = 0;            // parameter screen width in cells, at least 50
};

// The work elements of one run and what the preparation read; the destructor frees them,
// frees the context's style tables and closes the measuring context when it was opened.
struct WzrdRepWork {
  explicit WzrdRepWork(WzrdRepCtx& ctx);
  ~WzrdRepWork();
  WzrdRepWork(const WzrdRepWork&) = delete;
  WzrdRepWork& operator=(const WzrdRepWork&) = delete;
  bool Ok() const { return prms && stmts && tree && titles && reply && stylePage && products; }

  WzrdRepCtx& ctx;
  XmlTbl* xml = nullptr;           // not owned
  WzrdElm prms, stmts, tree, titles, reply, stylePage;
  WzrdElm products;                // value, base, consult and html while they are written
  std::optional<WzrdMsr> msr;      // open from the reading of the limits to the end
  WzrdRepRun run;
};

// The kind "report": child 1 of args is the definition, children 2 and 3 the style pages of
// the format page and of the parameter screen. The products (value, base, consult, html)
// are stored into result together, and only when every writer succeeded. 1/0.
int WzrdRep(EXml* result, EXml* args, Zdbs* cnc, const zchar* path);
// The report's pages from ctx.def into ctx.result, in the generator's order; fmtStyle and
// prmStyle are the style page texts. 1/0; the measuring context is closed and every work
// element freed on every way out.
int WzrdRepGen(WzrdRepCtx& ctx, const zchar* path, const zchar* fmtStyle, const zchar* prmStyle);
// The generator's steps before the first page is written: the columns (asked from the
// server when the definition has none), fonts and style tables, the column tree with its
// checks, the parameter list, the statement tree, the cells and the title lines, into
// work. 0 when the definition is refused; nothing is written then.
int WzrdRepPrep(WzrdRepWork& work, const zchar* path, const zchar* fmtStyle, const zchar* prmStyle);

// ---- The page writers, in the generator's order --------------------------------------------
// The parameter screen page with its script, as page's text. 1/0.
int WzrdRepScreen(WzrdRepCtx& ctx, const WzrdRepRun& run, std::u16string& page);
// The screen page from its XML declaration to the style line, which the script follows.
void WzrdRepScreenLayout(WzrdRepCtx& ctx, const WzrdRepRun& run, WzrdOut& out);
// The screen page's script element: the frame, Main, the screen functions in their order
// with the run and data functions among them, the change log.
void WzrdRepScript(WzrdRepCtx& ctx, const WzrdRepRun& run, WzrdOut& out);
// The functions that run the report: Print, ExportAI and CloseIA, Export, Consult, and for
// a report shown on screen OpenWin{n}, AnalyzeTable and ShowTooltip.
void WzrdRepRunFuns(WzrdRepCtx& ctx, const WzrdRepRun& run, WzrdOut& out);
// The data function GetData and the definition's extra code.
void WzrdRepDataFuns(WzrdRepCtx& ctx, const WzrdRepRun& run, WzrdOut& out);
// The value and text columns of a list parameter: pkCols and mergeCols when both are set,
// else the first and second column named after "SELECT " in its statement.
void WzrdRepValueCols(EXml* prm, std::u16string& value, std::u16string& text);
// The report format page, as base's text. 1/0.
int WzrdRepFormat(WzrdRepCtx& ctx, const WzrdRepRun& run, std::u16string& base);
// The drill-down pages of level b under ctx.result's consult, as r0, r1 ... with name.
// counter null: one is made and freed here. 1.
int WzrdRepConsult(WzrdRepCtx& ctx, const zchar* rep, const zchar* title, EXml* level, EXml* prms, int labelW,
                   int pageW, const zchar* extraCode, int b, EXml* counter);
// The web report page as result's child html. 1.
int WzrdRepWeb(WzrdRepCtx& ctx, const zchar* rep, const zchar* title, EXml* cols, EXml* prms, EXml* result);

// ---- Shared by the report scripts ----------------------------------------------------------
// The functions Dialog and DialogCond (which opens its page only when prm0, or column prm1
// of grid prm0, may be changed), their lines at `tabs` tabs.
void WzrdRepDialogFuns(WzrdOut& out, int tabs);
// The grid group of the top table or sub-table node numbered m, as the parameter screen and
// the drill-down pages show it; rule is written at the end of the grid's tag. true when a
// column has events.
bool WzrdRepGrid(WzrdOut& out, EXml* node, int m, std::u16string_view rule);
// The height of a parameter group of n fields: 3 for none, else n + ceil(n x hSpace / 20)
// + 2, hSpace being IntGrp's of the parameter style table, or 4.
int WzrdRepGrpRows(WzrdRepCtx& ctx, int n);

// ---- The kind "rstRepCols" -----------------------------------------------------------------
// Asks the server for the columns of the definition in child 1 of args: 0 without it or
// without a connection (result untouched); else result becomes a copy of the reply, empty
// when none came, and 1.
int WzrdRstRepCols(EXml* result, EXml* args, Zdbs* cnc, const zchar* path);
// The request itself: ctx.def with mode "2", the reply copied into ctx.result. 1/0.
int WzrdRstRepColsReq(WzrdRepCtx& ctx, const zchar* path);
