// Printing and export of a report: each page of the range rebuilt in a work page, painted
// into a printer context or written as cells of one export tree.
#include <algorithm>
#include <memory>
#include <string>

#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/report/ExportPath.h"
#include "zfrn/pages/report/GrpR.h"
#include "zfrn/pages/report/RepExport.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Prints and exports stored report pages by rebuilding them one after another in a single work
// page that has no parent. PrintRep opens a printer context and paints the work page into it for
// each page of the range. ExportRep reads its options first, then ExportPags writes the same kind
// of work page as cells under one table and hands over the finished tree in one go. Page numbers
// count from 1 here, and both ways store the corrected range back in the settings.
constexpr int kHugeBox = 99999999;  // the first layout box of an export: no limit

// The minimum length can exceed the tag: "inputs:" has 7 characters but is asked for with 8, so
// that Read finds a real character at t[7].
bool StartsWith(const zchar* text, const zchar* tag, size_t minLen) {
  const size_t n = TxtLen(tag);
  return TxtLen(text) >= minLen && TxtCmpN(text, tag, n) == 0;
}

// A work page: no parent, its own edit-event list, deleted with the call.
struct WorkPag {
  explicit WorkPag(Vnt2* wnd) : pag(new PagZ(0, nullptr, wnd, nullptr)) {}
  ~WorkPag() { delete pag; }
  PagZ* pag;
};

}  // namespace

// Lays the page out twice: first in the box w by h to measure the content, then in the measured
// size with margins. Callers read the final size from W and H of the work page.
void GrpR::BuildWorkPag(PagZ* work, int p, int w, int h) {
  // BuildRepPag takes an index from 0 and adds 1 for the page-number fields, so page 3 is index 2
  // and shows 3.
  BuildRepPag(work, p - 1, this);
  // Runs backwards so that a deletion does not shift the attributes still to be visited.
  for (size_t i = work->GetAttCnt(); i-- > 0;) {
    Att* a = work->Elm::GetAtt(i);
    if (a && a->GetName() && TxtCmp(a->GetName(), u"scale") == 0) work->DelAtt(i);
  }
  Grupo* content = work->EdtGrp;
  if (content) {
    content->ScrollX = 0;
    content->ScrollY = 0;
  }
  work->X = 0;
  work->Y = 0;
  work->W = std::max(w, 0);
  work->H = std::max(h, 0);
  work->Layout(nullptr);
  // Without a content group both stay 0 and the page ends up with no extent.
  int cw = 0, ch = 0;
  if (content) {
    cw = content->ContentW + content->MarginL + content->MarginR;
    ch = content->ContentH + content->MarginT + content->MarginB;
  }
  work->W = std::max(cw, 0);
  work->H = std::max(ch, 0);
  // One cell of the content's size before the second layout, so that a content group of
  // whole rows and columns takes the page and nothing past its first row is cut off.
  work->SetDim(1, -1, work->W, work->H);
  work->Layout(nullptr);
}

// The result is 1 on every path, also without pages or a printer context, so it does not tell
// whether anything was printed.
int GrpR::PrintRep(const zchar* printer, int prompt) {
  MnjWin* win = Frn().win;
  if (PagCount() == 0 || !win) return 1;
  RepSettings& s = set_;
  Zwnd* z = Wnd ? Wnd->GetZwnd() : nullptr;
  // The paper size is in millimetres and is passed on in tenths: 210 becomes 2100. It is not
  // swapped for landscape, which goes along as its own argument.
  const int width = static_cast<int>(s.sizeX * 10), length = static_cast<int>(s.sizeY * 10);
  int ok = 1;
  // A printer name opens that printer's context; a null or empty name goes through the print
  // dialog.
  DevCon* dc = printer && *printer
                   ? win->NvoPrnDevCon(z, printer, prompt || Prompt, s.landscape, s.paper, width,
                                       length, s.reserved, s.color, s.collate, s.copies, 0, &ok)
                   : win->NvoPrnDlgDevCon(z ? z->GetHnd() : nullptr, printer, s.landscape,
                                          s.paper, width, length, s.reserved, s.color,
                                          s.collate, s.copies, &ok);
  if (!dc) return 1;
  // A context can come back although ok is 0, and it must still be deleted.
  if (!ok) {
    win->DelDevCon(dc);
    return 1;
  }
  const zchar* exeT = Wnd ? Wnd->GetCfg(u"start", u"exeT", 0) : nullptr;
  const int exe = exeT && *exeT ? TxtToInt(exeT) : 0;
  WorkPag work(Wnd);
  const double fx = Factor(s.pagFx), fy = Factor(s.pagFy);
  dc->SetMargins(static_cast<int>(s.borderL), static_cast<int>(s.borderR),
                 static_cast<int>(s.borderT), static_cast<int>(s.borderB), fx, fy);
  dc->StartDoc(DocName ? DocName->c_str() : exe == 1 ? u"RepZelvarine" : u"RepOrvath");
  int dx = 0, dy = 0;
  dc->GetDevDim(&dx, &dy, 0);
  const int bw = static_cast<int>(dx / fx), bh = static_cast<int>(dy / fy);
  // A last page below 1 means up to the end: with 5 pages, 9999 is cut to 5. A first page past the
  // last one leaves the loop without a turn, yet the document is still started and ended.
  if (s.pagF < 1) s.pagF = 1;
  if (s.pagL < 1) s.pagL = 9999;
  const int last = std::min(PagCount(), s.pagL);
  for (int p = s.pagF; p <= last; ++p) {
    BuildWorkPag(work.pag, p, bw, bh);
    // A page that does not start ends the loop without EndPag, but the document is still closed
    // and the context deleted.
    if (!dc->StartPag()) break;
    work.pag->Paint(0, 0, dc, 0, 0, work.pag->W, work.pag->H);
    dc->EndPag();
  }
  dc->EndDoc();
  win->DelDevCon(dc);
  return 1;
}

// Takes one option per call, and a later option overrides an earlier one. An unknown text changes
// nothing and does not set tagged.
void RepExportOpts::Read(const zchar* t) {
  if (!t) return;
  if (StartsWith(t, u"file:", 5)) {
    path = t + 5;
    file = 1;
    // The order of the options counts: "clipboard" followed by "file:a" ends with clip 0, while
    // "file:a" followed by "clipboard" keeps both, which is what ExportRep needs for the
    // clipboard.
    clip = 0;
  } else if (StartsWith(t, u"element:", 8)) {
    element = t + 8;
  } else if (StartsWith(t, u"inputs:", 8)) {
    const zchar c = t[7];
    inputs = c == u'S' || c == u'Y' || c == u's' || c == u'y';
  } else if (StartsWith(t, u"clipboard", 9)) {
    clip = 1;
  } else if (StartsWith(t, u"format:html", 11)) {
    format = 1;
  } else if (StartsWith(t, u"format:text13", 13)) {
    format = 2;
  } else {
    return;
  }
  tagged = 1;
}

int GrpR::ExportPags(int first, int last, const RepExportOpts& o, const zchar* target) {
  MnjWin* win = Frn().win;
  XmlTbl* xml = Frn().xml;
  if (!xml) return 0;
  WorkPag work(Wnd);
  DevCon* dc = win ? win->NvoDevCon(nullptr) : nullptr;
  EXml* tree = xml->NvoElm();
  EXml* table = tree->AddChild(u"table", nullptr);
  // The range is cut to the existing pages, so a first page of 0 starts at 1.
  for (int p = std::max(first, 1); p <= std::min(PagCount(), last); ++p) {
    BuildWorkPag(work.pag, p, kHugeBox, kHugeBox);
    HtmlArgs args;
    args.inputs = o.format == 1 && o.inputs;
    // An empty element name is passed as null, not as an empty text.
    args.name = o.element.empty() ? nullptr : o.element.c_str();
    args.node = table;
    args.html = o.format == 1;
    args.clip = o.clip;
    args.dc = dc;
    work.pag->WriteHtml(&args);
    table->AddChild(u"br", nullptr);
  }
  const int ok = ExportRepTbl(o.clip ? nullptr : target, tree, o.format);
  if (dc) win->DelDevCon(dc);
  // The tree is deleted only after ExportRepTbl has used it, whether or not that succeeded.
  xml->DelElm(tree);
  return ok;
}

int GrpR::ExportRep(EXml* options, EXml* result) {
  // Runs before the page count is tested, so without pages the index passed is -1.
  StorePag(PagCount() - 1);
  RepExportOpts o;
  const size_t n = options ? options->GetChildCount(nullptr) : 0;
  for (size_t i = 0; i < n; ++i) {
    if (EXml* c = options->GetChildAt(i)) o.Read(c->GetVal());
  }
  // Without pages or a "file:" option nothing is written (the clipboard needs one too).
  if (PagCount() == 0 || !o.file) return 0;
  // Stays empty for the clipboard, where ExportPags passes null as the target instead.
  zchar target[kPagPathMax] = {0};
  if (!o.clip && !RepExportPath(Wnd, o.path.c_str(), target)) return 0;
  RepSettings& s = set_;
  if (s.pagF < 1) s.pagF = 1;
  if (s.pagL < 1) s.pagL = 9999;
  const int ok = ExportPags(s.pagF, s.pagL, o, target);
  // On failure the result element is left as it was.
  if (ok && result) result->SetVal(u"ok");
  return ok;
}
