// Rebuilding a stored report page in a page element: the stored text with its input
// values, the page-number fields, and the print grid of the report's paper.
#include <string>

#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/elements/Evento.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/report/GrpR.h"
#include "zfrn/xml/SchemaText.h"
#include "zfrn/xml/XmlDct.h"

namespace {

bool Is(const zchar* a, const zchar* b) { return a && TxtCmp(a, b) == 0; }

// The edit group a built page works in: its first group, else a new one.
void ChooseEdtGrp(PagZ* page) {
  page->EdtGrp = nullptr;
  for (size_t i = 0; i < page->GetChildCnt() && !page->EdtGrp; ++i) {
    Base* c = page->GetChildAt(i);
    if (c && c->GetElmType() == kKindGroup) page->EdtGrp = dynamic_cast<Grupo*>(c);
  }
  if (!page->EdtGrp) {
    page->EdtGrp = new Grupo(page->Evnts, page->Wnd, page, 10, 20);
    page->InsChild(page->GetChildCnt(), page->EdtGrp);
  }
  page->EdtGrp->AddScrollBars(2, 0);
}

// Whole logical units of a length in millimetres: a factor is units per 10 mm.
int Units(double mm, double factor) { return static_cast<int>(mm * factor / 10 + 0.499999999); }

}  // namespace

int SetRepPagTxt(PagZ* page, const zchar* text) {
  if (!page) return 0;
  if (page->CssLst) page->CssLst->Clear();
  XmlDct doc;
  if (!doc.Parse(text ? text : u"", 1)) return 0;
  page->DelChildren();
  page->EdtGrp = nullptr;
  for (size_t i = 0; i < doc.GetChildCnt(); ++i) {
    Elm* root = doc.GetChild(i);
    if (!root || !Is(root->GetName(), u"pag")) continue;
    const Att* ns = root->FindAtt(u"xmlns");
    if (!ns || !Is(ns->GetStr(kSlotText), kPageNamespace)) continue;
    page->LoadXml(root, 0);
    page->ExecStart();
  }
  ChooseEdtGrp(page);
  page->Cleanup();
  page->SetCaretState(0);
  return 1;
}

void GrpR::SetMcrVals(PagZ*, int number, Base* grp, int count) {
  if (!grp) return;
  const std::u16string num = FromUtf8(std::to_string(number));
  const std::u16string total = FromUtf8(std::to_string(count));
  std::vector<std::pair<Base*, int>> todo{{grp, 0}};
  while (!todo.empty()) {
    auto [g, depth] = todo.back();
    todo.pop_back();
    // Children in order: pushed last to first.
    for (size_t i = g->GetChildCnt(); i-- > 0;) {
      Base* c = g->GetChildAt(i);
      if (!c) continue;
      if (Is(c->GetName(), u"grp")) {
        if (depth < kMaxElmDepth) todo.push_back({c, depth + 1});
      } else if (Is(c->GetName(), u"inp")) {
        const zchar* mcr = c->OwnAtt(u"mcr");
        if (Is(mcr, u"z_pag")) c->SetVal(num.c_str());
        else if (Is(mcr, u"z_pagT")) c->SetVal(total.c_str());
      }
    }
  }
}

void GrpR::BuildRepPag(PagZ* target, int index, GrpR* rep) {
  if (!target) return;
  if (!rep) {
    target->DelChildren();
    target->EdtGrp = nullptr;
    return;
  }
  PagZ* view = rep->ViewPag;
  if (view) BaseE::ClrSel(view);
  else view = rep->ViewPag = new PagZ(0, nullptr, rep->Wnd, rep);
  if (index >= 0 && index < rep->PagCount()) {
    const std::u16string* text = rep->PagTxts[static_cast<size_t>(index)].get();
    SetRepPagTxt(view, text ? text->c_str() : u"");
    if (rep->ValRec) {
      if (EXml* rec = rep->ValRec->GetOrAddChildAt(static_cast<size_t>(index))) view->XchgValXml(rec, 1);
    }
  }
  target->DelChildren();
  target->EdtGrp = nullptr;
  target->LoadXml(view, 1);
  PagZ* tmpl = rep->TmplPag;
  if (tmpl && tmpl->CssLst && target->CssLst &&
      (tmpl->CssLst->GetChildCount(nullptr) || tmpl->CssLst->GetAttCount())) {
    target->CssLst->Copy(tmpl->CssLst);
  }
  ChooseEdtGrp(target);
  Grupo* eg = target->EdtGrp;
  SetMcrVals(target, index + 1, eg, rep->PagCount());
  const RepSettings& s = rep->Settings();
  const double w = s.landscape ? s.sizeY : s.sizeX;
  const double l = s.landscape ? s.sizeX : s.sizeY;
  const double fx = Factor(s.pagFx), fy = Factor(s.pagFy);
  const int cols = Units(w - s.borderL - s.borderR, fx);
  const int rows = Units(l - s.borderT - s.borderB, fy);
  // Without a paper the page keeps the size of its content: a grid of nothing would show
  // and print empty pages.
  if (cols > 0 && rows > 0) {
    eg->FixedSize = 1;
    eg->FixedW = cols;
    eg->FixedH = rows;
    eg->RulerScale[0] = s.landscape ? fx : fy;
    eg->RulerScale[1] = s.landscape ? fy : fx;
  }
  target->Cleanup();
  target->SetCaretState(0);
  if (target->Evnts) {
    target->Evnts->ClrUndo();
    target->Evnts->ClrRedo();
  }
}
