// The script bridge's report requests: a page's report group made from its definition,
// its sections, values and attributes, its pages shown, printed and exported, and its
// settings set all at once.
#include <string>

#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/pages/bridge/MnjFrnScr2.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/report/GrpR.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

constexpr int kMenuCmd = 0;     // the action of built-in menu commands
constexpr int kShowRepCmd = 13;  // the menu command that opens the report viewer

PagZ* Page(ScrPage page) { return static_cast<PagZ*>(page); }
GrpR* Rep(ScrPage page) { return page ? Page(page)->RepGrp : nullptr; }

// The report of the page a window shows, or null.
GrpR* ShownRep(Vnt2* w) {
  auto* p = w ? dynamic_cast<PagZ*>(w->GetPag(3)) : nullptr;
  return p ? p->RepGrp : nullptr;
}

void DelRep(PagZ* p) {
  if (!p) return;
  delete p->RepGrp;
  p->RepGrp = nullptr;
}

}  // namespace

int MnjFrnScr2::NvoRep(ScrPage page, const zchar* definition) {
  if (!page) return 0;
  PagZ* pag = Page(page);
  // The reports up the owner chain go first: one report at a time for a chain of windows.
  pag->DelOwnerReps();
  DelRep(pag);
  pag->RepGrp = new GrpR(definition ? definition : u"", pag->Wnd, pag);
  return 1;
}

void MnjFrnScr2::ClrRep(ScrPage page) {
  if (GrpR* rep = Rep(page)) rep->Restart();
}

int MnjFrnScr2::SetRepVal(ScrPage page, const zchar* id, const zchar* text, EXml* elm) {
  GrpR* rep = Rep(page);
  if (!rep) return 0;
  Base* e = Base::FindElmById(rep->TmplPag, id);
  if (!e) return 1;
  if (elm) e->SetValXml(elm);
  else e->SetVal(text);
  return 1;
}

const zchar* MnjFrnScr2::GetRepAtt(ScrPage page, const zchar* id, const zchar* att) {
  GrpR* rep = Rep(page);
  if (!rep) return nullptr;
  XmlTbl* xml = Frn().xml;
  EXml* tmp = xml ? xml->NvoElm() : nullptr;
  const int found =
      tmp && rep->TmplPag && rep->TmplPag->GetAttById(id, att, tmp, nullptr, nullptr);
  rep->AttBuf = found ? tmp->GetVal() : u"";
  if (tmp) xml->DelElm(tmp);
  return rep->AttBuf.c_str();
}

int MnjFrnScr2::SetRepAtt(ScrPage page, const zchar* id, const zchar* att, const zchar* val) {
  GrpR* rep = Rep(page);
  if (!rep || !rep->TmplPag) return 0;
  return rep->TmplPag->SetAttById(id, att, val, nullptr, nullptr, nullptr) ? 1 : 0;
}

int MnjFrnScr2::ExecRepSec(ScrPage page, const zchar* section) {
  GrpR* rep = Rep(page);
  return rep ? rep->RunSec(section) : 0;
}

int MnjFrnScr2::AddRepPag(ScrPage page) {
  if (!page) return 0;
  if (GrpR* rep = Rep(page)) rep->AddPag();
  return 1;
}

int MnjFrnScr2::ShowRep(ScrPage page) {
  if (!page) return 0;
  if (GrpR* rep = Rep(page)) rep->StorePag(rep->PagCount() - 1);
  Vnt2* w = Page(page)->Wnd;
  if (!w) return 1;
  w->PostAction(kMenuCmd, kShowRepCmd, nullptr, nullptr, nullptr);
  if (Zwnd* z = w->GetZwnd()) z->Wake(0);
  return 1;
}

int MnjFrnScr2::PrintRep(ScrPage page, const zchar* printer) {
  if (!page) return 0;
  if (GrpR* rep = Rep(page)) {
    rep->StorePag(rep->PagCount() - 1);
    rep->PrintRep(printer, 0);
  }
  return 1;
}

int MnjFrnScr2::ExportRep(ScrPage page, EXml* options, EXml* result) {
  if (!page) return 0;
  GrpR* rep = Rep(page);
  return rep ? rep->ExportRep(options, result) : 1;
}

// The header alignment and the web-address mark belong to another printer's page setup:
// a report has neither.
int MnjFrnScr2::SetRepPage(const zchar* printer, int paper, int width, int length, int left,
                           int right, int top, int bottom, int scaleX, int scaleY, int landscape,
                           int reserved, int monochrome, int prompt, int, int, int copies,
                           int firstPage, int lastPage, int collate, int multiple,
                           const zchar* docName, ScrPage page) {
  if (!page) return 1;
  Vnt2* own = Page(page)->Wnd;
  Vnt2* up = own && own->GetOwner() ? own->GetOwner()->GetOwner() : nullptr;
  GrpR* rep = ShownRep(up);
  if (!rep) rep = ShownRep(own);
  if (rep) {
    rep->SetRepPage(printer, paper, width, length, left, right, top, bottom, scaleX, scaleY,
                    landscape, reserved, monochrome, prompt, copies, firstPage, lastPage,
                    collate, multiple, docName);
  }
  return 1;
}
