// The drop-down action of the plug-in host element: the button script, a page opened as a
// dialog, or a list of choices in a drop-down window; closing the list takes its choice.
#include <string>
#include <vector>

#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "xml/AXml.h"
#include "xml/EXml.h"
#include "zfrn/elements/host/ObjetoX.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/dropdown/VntCmb.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

bool Found(const zchar* v) { return v && *v; }

// The parameters a "page" text carries after the page name.
constexpr size_t kMaxDlgParams = 10;
// The longest index text handed to the list.
constexpr size_t kMaxIndexTxt = 40;

// "name" followed by one or more digits.
bool NameDigits(const zchar* s, const zchar* name) {
  if (!s) return false;
  const size_t n = TxtLen(name);
  if (TxtCmpN(s, name, n) != 0 || !s[n]) return false;
  for (const zchar* p = s + n; *p; ++p) {
    if (!ChrIsDigit(*p)) return false;
  }
  return true;
}

// A row of a rowset: "rec" or "r" and digits, whose first attribute is "field" or "c" and
// digits; its value is the item text.
const zchar* RowText(EXml* row) {
  if (!row) return nullptr;
  const zchar* name = row->GetNameOrNull();
  if (!name || !(TxtCmp(name, u"rec") == 0 || NameDigits(name, u"r"))) return nullptr;
  AXml* first = row->GetAttAt(0);
  const zchar* an = first ? first->GetNameOrNull() : nullptr;
  if (!an || !(TxtCmp(an, u"field") == 0 || NameDigits(an, u"c"))) return nullptr;
  return first->GetVal();
}

std::u16string Num(int n) { return FromUtf8(std::to_string(n)); }

}  // namespace

// ==== The drop-down action ===================================================================

void ObjetoX::ExecDropDown(EXml* rowset) {
  if (const zchar* button = GetAtt(u"OnButton", 0, 0); Found(button)) {
    const std::u16string text = button;
    RunScr(text.c_str());
    return;
  }
  if (const zchar* page = GetAtt(u"page", 0, 0); Found(page)) {
    // page name, then up to ten items; "z_max" maximises and is no parameter.
    std::vector<std::u16string> items;
    std::u16string cur;
    for (const zchar* p = page;; ++p) {
      if (!*p || *p == u',') {
        items.push_back(cur);
        cur.clear();
        if (!*p) break;
      } else {
        cur += *p;
      }
    }
    const std::u16string name = items[0];
    std::vector<std::u16string> params;
    int maximise = 0;
    for (size_t i = 1; i < items.size() && i <= kMaxDlgParams; ++i) {
      if (items[i] == u"z_max") maximise = 1;
      else params.push_back(items[i]);
    }
    XmlTbl* xml = Frn().xml;
    EXml* arg = xml && xml->NvoElm ? xml->NvoElm() : nullptr;
    for (const std::u16string& p : params) {
      if (arg) arg->AddChild(nullptr, p.c_str());
    }
    if (Wnd && Wnd->GetEvnts()) {
      Wnd->GetEvnts()->AddAction(5, 0, name.c_str(), params.empty() ? nullptr : params[0].c_str(),
                                 maximise ? u"1" : nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, arg);
      if (Zwnd* z = Wnd->GetZwnd()) z->Wake(0);
    }
    if (auto* pag = dynamic_cast<PagZ*>(PagAbove()); pag && pag->DlgLst) {
      pag->DlgLst->Clear();
      for (size_t i = 0; i < params.size(); ++i) {
        if (EXml* s = pag->DlgLst->GetOrAddChildAt(i)) s->SetVal(params[i].c_str());
      }
    }
    if (arg) xml->DelElm(arg);
    return;
  }
  if (!rowset || !ctl_) return;
  std::vector<const zchar*> texts;
  for (size_t i = 0; i < rowset->GetChildCount(nullptr); ++i) {
    if (const zchar* t = RowText(rowset->GetChildAt(i))) texts.push_back(t);
  }
  if (texts.empty()) return;

  // Below the element, as wide as it: its window box plus the window's screen origin.
  int bx = 0, by = 0, bw = 0, bh = 0, zx = 0, zy = 0, zw = 0, zh = 0, ox = 0, oy = 0;
  GetWndBox(this, &bx, &by, &bw, &bh);
  if (Zwnd* z = GetZwnd()) z->GetDim(&zx, &zy, &zw, &zh);
  if (Wnd) Wnd->GetTipOffset(&ox, &oy);
  CloseDropWnd();
  const std::u16string clr = GetAtt(u"clr"), bclr = GetAtt(u"bclr");
  drop_ = new VntCmb(zx + ox + bx, zy + oy + by + bh, W, clr.c_str(), bclr.c_str(), Wnd);
  ObjetoX* list = drop_->GetList();
  BotonVrt* lc = list ? list->GetCtl() : nullptr;
  if (!lc) {
    // No library makes list controls: there is nothing to show.
    CloseDropWnd();
    return;
  }
  list->SetFocus(1, 0, 0);
  list->Elm::SetAtt(u"brdr", u"1,2");
  const zchar* v = ctl_->GetVal(0, 0, 0);
  const std::u16string value = v ? v : u"";
  std::u16string index = Num(ctl_->GetCurIndex());
  if (index.size() > kMaxIndexTxt) index.resize(kMaxIndexTxt);
  for (size_t i = 0; i < texts.size(); ++i) {
    lc->SelItem(static_cast<int>(i), 0, texts[i], value == texts[i] ? 1 : 0);
  }
  lc->SetCurPos(index.c_str(), nullptr, 0, nullptr);
  // A cell width of 0 or less counts as one pixel, as in every grid.
  BaseP* p = ParentP();
  const int cellW = p && p->GetCellW() > 0 ? p->GetCellW() : 1;
  list->SetAttXY(u"dim", static_cast<int>((W + 0.9999) / cellW), static_cast<int>(texts.size()));
  DropBusy = 1;
  drop_->FitSize();
  DropBusy = 0;
  lc->ShowCurItem();
}

int ObjetoX::IsDropOpen() { return drop_ ? 1 : 0; }

// ==== Closing the list =======================================================================

void ObjetoX::CloseDropDown(int) {
  if (!drop_ || DropBusy) return;
  ObjetoX* list = drop_->GetList();
  BotonVrt* lc = list ? list->GetCtl() : nullptr;
  const int chosen = lc ? lc->GetCurIndex() : 0;
  const int before = ctl_ ? ctl_->GetCurIndex() : 0;
  const std::u16string index = Num(chosen);
  ExecById(nullptr, index.c_str(), nullptr, 0, nullptr);
  if (Base* g = drop_->GetRootGrp()) g->SetFocus(0, 0, 0);
  CloseDropWnd();
  const zchar* enter = GetAtt(u"OnEnter", 0, 0);
  const zchar* change = GetAtt(u"OnChange", 0, 0);
  if (Found(enter)) {
    const std::u16string text = enter;
    RunScr(text.c_str());
  } else if (!enter && Found(change) && chosen != before) {
    const std::u16string text = change;
    RunScr(text.c_str());
  }
  Redraw(0);
}

void ObjetoX::CloseDropWnd() {
  VntCmb* d = drop_;
  drop_ = nullptr;
  VntCmb::Close(d);
}
