// The report group: building it from its definition, the page bookkeeping, copying
// sections into report pages, and the settings read and written by name.
//
// Index
//   1. Construction and the page texts
//   2. Pages: storing, adding, clearing
//   3. Sections: lines copied into the current page
//   4. Settings
#include "zfrn/pages/report/GrpR.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/TxtBuf.h"

namespace {

// Fills report pages by copying lines out of a template page laid out once, and keeps finished
// pages as XML text beside a record of their input values. RunSec hands a section to CopySec,
// which finds its lines; CopyLine measures each against the paper and, when it does not fit, lets
// AddPag store the page and start the next before the header runs again. Copy links and fill
// heights describe the current page alone, so both are reset when a new one starts. Page breaks
// are decided while lines are copied, so a setting changed later does not move lines already
// placed.
bool Is(const zchar* a, const zchar* b) { return a && TxtCmp(a, b) == 0; }

// Header runs nest copies inside copies; more than this would mean a section that keeps
// starting pages from inside itself.
constexpr int kMaxSecDepth = 8;

}  // namespace

// ==== 1. Construction and the page texts ====================================================

std::u16string GetRepPagTxt(PagZ* page) {
  if (!page) return {};
  TxtBuf buf;
  Elm::WriteXml(page, 0, &buf);
  const zchar* t = buf.GetTxt();
  return t ? t : u"";
}

GrpR::GrpR(const zchar* definition, Vnt2* wnd, PagZ* owner)
    : Grupo(nullptr, wnd, owner, -1, -1) {
  // Without the factory table there is no value record, and the pages are then stored as text
  // alone.
  if (XmlTbl* xml = Frn().xml) ValRec = xml->NvoElm();
  TmplPag = new PagZ(0, nullptr, wnd, this);
  SetRepPagTxt(TmplPag, definition);
  MnjWin* win = Frn().win;
  DevCon* dc = win ? win->NvoDevCon(nullptr) : nullptr;
  // A box of the display: laid out in none, every group would be 0 high and a report
  // without paper settings would put each line on a page of its own.
  if (dc) dc->GetDevDim(&TmplPag->W, &TmplPag->H, 0);
  TmplPag->Layout(dc);
  // A context exists only when win does, so win needs no test of its own here.
  if (dc) win->DelDevCon(dc);
  // Comes last because the first page takes its attributes, and the first copy link, from the
  // finished template page.
  AddPag();
}

GrpR::~GrpR() {
  // A viewer still showing the report must not reach it any more.
  if (ShownBy) *ShownBy = nullptr;
  // Empties ValRec as well, so it has to run before the record goes back to the factory table.
  ClrPags();
  if (ValRec && Frn().xml) Frn().xml->DelElm(ValRec);
  ValRec = nullptr;
  delete TmplPag;
  TmplPag = nullptr;
}

Base* GrpR::CopyOf(Base* e) const {
  auto it = links_.find(e);
  return it == links_.end() ? nullptr : it->second;
}

// ==== 2. Pages: storing, adding, clearing ===================================================

void GrpR::ClrPags() {
  PagTxts.clear();
  // The links point into the current page, which goes now.
  links_.clear();
  delete ViewPag;
  ViewPag = nullptr;
  delete CurPag;
  CurPag = nullptr;
  if (ValRec) ValRec->Clear();
}

void GrpR::StorePag(int index) {
  if (index < 0 || index >= PagCount() || !CurPag) return;
  auto& slot = PagTxts[static_cast<size_t>(index)];
  // AddPag leaves a null slot for each page it starts; once a text is in it, later calls keep that
  // text.
  if (slot) return;
  slot = std::make_unique<std::u16string>(GetRepPagTxt(CurPag));
  if (ValRec) {
    if (EXml* rec = ValRec->GetOrAddChildAt(static_cast<size_t>(index))) CurPag->XchgValXml(rec, 0);
  }
}

void GrpR::AddPag() {
  // Stores the page being left before its object is reused below. On the first call the count is
  // 0, so the index is -1 and nothing is stored; the newest page's slot stays null until StorePag
  // runs for it.
  StorePag(PagCount() - 1);
  if (!CurPag) CurPag = new PagZ(0, nullptr, Wnd, this);
  PagTxts.push_back(nullptr);
  CurPag->SetAttsFrom(TmplPag, 0);
  CurPag->EdtGrp = nullptr;  // went with the children
  if (TmplPag) {
    ClrFills(TmplPag);
    ResetGrpMark(TmplPag);
    // Set after the reset, which erases this link too. EnsureCopy climbs towards it to find where
    // copies go.
    links_[TmplPag] = CurPag;
  }
}

// HdrSec and the settings are left alone, so the header section of the earlier run still repeats
// on the new pages.
void GrpR::Restart() {
  ClrPags();
  if (TmplPag) {
    ResetGrpMark(TmplPag);
    ClrFills(TmplPag);
  }
  AddPag();
}

void GrpR::ResetGrpMark(Base* e) {
  if (!e) return;
  // An explicit stack takes the place of recursion. Each element visited loses its link, but only
  // "grp" and "pag" are entered, and none at kMaxElmDepth or deeper.
  std::vector<std::pair<Base*, int>> todo{{e, 0}};
  while (!todo.empty()) {
    auto [x, depth] = todo.back();
    todo.pop_back();
    links_.erase(x);
    if (depth >= kMaxElmDepth || !(Is(x->GetName(), u"grp") || Is(x->GetName(), u"pag"))) continue;
    for (size_t i = 0; i < x->GetChildCnt(); ++i) {
      if (Base* c = x->GetChildAt(i)) todo.push_back({c, depth + 1});
    }
  }
}

// ==== 3. Sections: lines copied into the current page =======================================

int GrpR::RunSec(const zchar* section) {
  // A null section neither becomes the header nor matches a line in CopySec.
  if (!HdrSec && section) HdrSec = section;
  CopySec(TmplPag, section, 0);
  return 1;
}

// Answers 1 even where no copy could be made, so a caller has to ask CopyOf afterwards, as
// CopyLine does.
int GrpR::EnsureCopy(Base* e) {
  if (!e || e == TmplPag || CopyOf(e)) return 1;
  // The chain up to the first element that has a copy (the template page has the current
  // page), then the copies top-down.
  std::vector<Base*> chain;
  // For a group B inside a group A of the template page, neither copied yet, the chain is B, A;
  // the reverse walk below makes A in the current page, then B in A's copy.
  for (Base* x = e; x && !CopyOf(x); x = x->Parent) {
    if (x == TmplPag || chain.size() >= static_cast<size_t>(kMaxElmDepth)) return 1;
    chain.push_back(x);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    Base* x = *it;
    // The parent was linked one step earlier or ended the climb. For an element outside the
    // template's tree the topmost parent is null, CopyOf finds nothing and the walk stops.
    Grupo* into = dynamic_cast<Grupo*>(CopyOf(x->Parent));
    if (!into) return 1;
    Base* made = into->NvoChildByTag(x);
    BaseE* be = dynamic_cast<BaseE*>(made);
    if (!be) return 1;
    be->SetAttsFrom(x, 0);
    be->ApplyAtts();
    links_[x] = made;
  }
  return 1;
}

int GrpR::AvailH(Grupo* g) {
  const double paperH = set_.landscape ? set_.sizeX : set_.sizeY;
  int avail = g->H;
  // Only a group directly on the template page is measured by the paper; other groups, and runs
  // without a paper height, keep their laid-out height. A height of 140 mm with borders of 10 and
  // 10 and a factor of 50 gives 120 * 50 / 10 = 600 units.
  if (g->Parent == TmplPag && paperH != 0) {
    avail = static_cast<int>((paperH - set_.borderT - set_.borderB) * Factor(set_.pagFy) / 10);
  }
  return avail - g->MarginT - g->MarginB;
}

void GrpR::CopyLine(Grupo* g, size_t from, size_t to, const zchar* section) {
  // A line is as high as its tallest element, the closing break included.
  int lineH = 0;
  for (size_t k = from; k <= to; ++k) {
    if (Base* c = g->GetChildAt(k)) lineH = std::max(lineH, c->H);
  }
  int avail = AvailH(g);
  // With 600 available, 580 filled and a line of 30, 610 is too much and a new page starts.
  if (Fill(g) + lineH > avail) {
    AddPag();
    // The header section does not call itself again when its own lines overflow.
    if (HdrSec && !Is(section, HdrSec->c_str())) {
      const std::u16string hdr = *HdrSec;  // the run may not change it, but it is ours
      RunSec(hdr.c_str());
    }
    avail = AvailH(g);
    // The header may have filled part of the new page, so the line is tested again, but only once:
    // a line higher than the page is still copied instead of starting page after page.
    if (Fill(g) + lineH <= avail) Fill(g) += lineH;
  } else {
    Fill(g) += lineH;
  }
  // Has to follow the page change, because AddPag dropped the group's link.
  EnsureCopy(g);
  Grupo* copy = dynamic_cast<Grupo*>(CopyOf(g));
  if (!copy) return;
  // Here "from" is the template element, hiding the index of that name; it is null for text runs,
  // which get neither a link nor a value.
  auto build = [&](Elm* src, Base* from) {
    Base* e = copy->NvoChildByTag(src);
    BaseE* be = dynamic_cast<BaseE*>(e);
    if (!be) return;
    if (from && Is(src->GetName(), u"grp")) {
      be->SetAttsFrom(src, 0);
      // Links the group's copy so that the group's own lines, run after those of the page, land
      // inside it.
      links_[from] = e;
    }
    e->LoadXml(src, 1);
    be->ApplyAtts();
    if (from) be->CopyValFrom(from);
  };
  for (size_t k = from; k <= to; ++k) {
    Base* c = g->GetChildAt(k);
    if (!c) continue;
    if (Is(c->GetName(), u"TXT")) {
      // The runs of a "TXT" go straight into the group's copy, without a copy of the "TXT" itself.
      for (size_t r = 0; r < c->GetChildCnt(); ++r) {
        if (Elm* run = c->GetChild(r)) build(run, nullptr);
      }
    } else {
      build(c, c);
    }
  }
}

int GrpR::CopySec(Grupo* g, const zchar* section, int nested) {
  // The depth also counts the header runs started from CopyLine; at the limit the section copies
  // nothing.
  if (!g || depth_ >= kMaxSecDepth) return 1;
  ++depth_;
  size_t start = 0;
  for (size_t i = 0; i < g->GetChildCnt(); ++i) {
    Base* c = g->GetChildAt(i);
    if (!c || !Is(c->GetName(), u"br")) continue;
    if (section && Is(c->OwnAtt(u"exe"), section)) CopyLine(g, start, i, section);
    // The next line starts after any break, matching or not. With children a, b, br "x", c, br
    // "y", section "x" copies 0 to 2 and "y" copies 3 to 4; whatever follows the last break
    // belongs to no line.
    start = i + 1;
  }
  // The nested call does not descend further, so one run covers the page's own lines and those of
  // its direct groups.
  if (!nested) {
    for (size_t i = 0; i < g->GetChildCnt(); ++i) {
      Base* c = g->GetChildAt(i);
      if (c && Is(c->GetName(), u"grp")) {
        if (Grupo* cg = dynamic_cast<Grupo*>(c)) CopySec(cg, section, 1);
      }
    }
  }
  --depth_;
  return 1;
}

// ==== 4. Settings ===========================================================================

namespace {

// Millimetres as tenths, rounded.
int Tenths(double mm) { return static_cast<int>(mm * 10 + 0.5); }

}  // namespace

double GrpR::TmplScale() {
  const zchar* s = TmplPag ? TmplPag->OwnAtt(u"scale") : nullptr;
  const double v = s ? TxtToDbl(s) : 0;
  return v == 0 || !std::isfinite(v) ? 50 : v;
}

int GrpR::GetPrm(const zchar* name) {
  if (!name) return -1;
  const RepSettings& s = set_;
  // Turns a factor back into the percentage SetPrm was given: with scale 50, 80 is stored as 62.5
  // and read back as 80. A factor never set counts as 100 and reads as 50.
  auto pct = [this](double f) { return static_cast<int>(TmplScale() / Factor(f) * 100 + 0.5); };
  if (Is(name, u"paper")) return s.paper;
  if (Is(name, u"sizeX")) return Tenths(s.sizeX);
  if (Is(name, u"sizeY")) return Tenths(s.sizeY);
  if (Is(name, u"pagFx")) return pct(s.pagFx);
  if (Is(name, u"pagFy")) return pct(s.pagFy);
  if (Is(name, u"borderL")) return Tenths(s.borderL);
  if (Is(name, u"borderR")) return Tenths(s.borderR);
  if (Is(name, u"borderT")) return Tenths(s.borderT);
  if (Is(name, u"borderB")) return Tenths(s.borderB);
  if (Is(name, u"copies")) return s.copies ? s.copies : 1;
  if (Is(name, u"landscape")) return s.landscape;
  if (Is(name, u"pagF")) return s.pagF ? s.pagF : 1;
  // The stored 0 stays; 999 is only the answer for "no last page given".
  if (Is(name, u"pagL")) return s.pagL ? s.pagL : 999;
  if (Is(name, u"collate")) return s.collate;
  if (Is(name, u"mult")) return s.mult ? s.mult : 1;
  if (Is(name, u"color")) return s.color;
  return -1;
}

void GrpR::SetPrm(const zchar* name, int n) {
  if (!name) return;
  RepSettings& s = set_;
  // A percentage below 1 counts as 100. The template's scale is read now, so the stored factor
  // does not follow a later change of it.
  const double factor = TmplScale() / (n >= 1 ? n : 100) * 100;
  // Sizes and borders arrive in tenths of a millimetre, so 2159 becomes 215.9. Setting the paper
  // code here leaves the sizes as they are, unlike SetRepPage.
  if (Is(name, u"paper")) s.paper = n;
  else if (Is(name, u"sizeX")) s.sizeX = (n >= 1 ? n : 1800) / 10.0;
  else if (Is(name, u"sizeY")) s.sizeY = (n >= 1 ? n : 1400) / 10.0;
  else if (Is(name, u"pagFx")) s.pagFx = factor;
  else if (Is(name, u"pagFy")) s.pagFy = factor;
  else if (Is(name, u"borderL")) s.borderL = n / 10.0;
  else if (Is(name, u"borderR")) s.borderR = n / 10.0;
  else if (Is(name, u"borderT")) s.borderT = n / 10.0;
  else if (Is(name, u"borderB")) s.borderB = n / 10.0;
  else if (Is(name, u"copies")) s.copies = n;
  else if (Is(name, u"landscape")) s.landscape = n;
  else if (Is(name, u"pagF")) s.pagF = n;
  else if (Is(name, u"pagL")) s.pagL = n;
  else if (Is(name, u"collate")) s.collate = n;
  else if (Is(name, u"mult")) s.mult = n;
  else if (Is(name, u"color")) s.color = n;
}

void GrpR::SetRepPage(const zchar*, int paper, int width, int height, int left, int right,
                      int top, int bottom, int pctX, int pctY, int landscape, int reserved,
                      int color, int prompt, int copies, int first, int last, int collate,
                      int mult, const zchar* docName) {
  RepSettings& s = set_;
  s.paper = paper;
  // Only 0 takes the default here, while SetPrm also replaces negative sizes.
  s.sizeX = (width == 0 ? 1800 : width) / 10.0;
  s.sizeY = (height == 0 ? 1400 : height) / 10.0;
  s.borderL = left / 10.0;
  s.borderR = right / 10.0;
  s.borderT = top / 10.0;
  s.borderB = bottom / 10.0;
  const double scale = TmplScale();
  s.pagFx = scale / (pctX <= 0 ? 100 : pctX) * 100;
  s.pagFy = scale / (pctY <= 0 ? 100 : pctY) * 100;
  s.landscape = landscape;
  s.reserved = reserved;
  s.color = color;
  Prompt = prompt;
  s.copies = copies;
  s.pagF = first;
  s.pagL = last;
  s.collate = collate;
  s.mult = mult;
  // Comes after the sizes above because the two known paper codes override the width and height
  // passed in.
  if (paper == 1) {
    s.sizeX = 215.9;
    s.sizeY = 279.4;
  } else if (paper == 2) {
    s.sizeX = 215.9;
    s.sizeY = 355.6;
  }
  if (docName) DocName = docName;
  else DocName.reset();
}
