// Group layout and painting against the bare flow placement of the same cells.
#include <benchmark/benchmark.h>

#include <memory>

#include "shared/ztext.h"
#include "support/RecordingDevCon.h"
#include "support/RecordingMnjWin.h"
#include "support/RecordingVnt2.h"
#include "support/TestEvnt.h"
#include "zapi/draw/color2.h"
#include "zfrn/elements/Flow.h"
#include "zfrn/elements/text/Texto.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/xml/XmlDct.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Times page work in three ways: laying out and painting a full grid, typing into one text with a
// layout after every key, and building a page from markup. Each is paired with a narrower run on
// similar data, and reading the two side by side shows what the extra work costs. All runs that
// create elements first put a window factory into the global Frn().win and clear it only once
// those elements are gone.
constexpr int kCols = 200;
constexpr int kRows = 50;

// Real colours, recording drawing contexts.
class BenchWin : public RecordingMnjWin {
public:
  DevCon* NvoDevCon(HWND) override { return new RecordingDevCon; }
  void DelDevCon(DevCon* dc) override { delete dc; }
  color* NvoClrTxt(const zchar* text) override { return text ? new color2(text) : nullptr; }
  // The copy is made from the red, green and blue values, so c must not be null, unlike the text
  // in NvoClrTxt, where null yields no colour.
  color* NvoClrCopy(color* c) override {
    int r, g, b;
    c->GetRgb(&r, &g, &b);
    return new color2(r, g, b);
  }
  void DelClr(color* c) override { delete c; }
};

struct GridPage {
  BenchWin win;
  RecordingVnt2 wnd;
  std::unique_ptr<Grupo> pag;

  GridPage() {
    Frn().win = &win;
    pag = std::make_unique<Grupo>(nullptr, &wnd, nullptr, 10, 20);
    pag->EdtRootFlag = 1;
    // At 10 by 20 per cell the page measures 2000 by 1000, exactly the size of the grid.
    pag->W = kCols * 10;
    pag->H = kRows * 20;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        pag->InsChild(pag->GetChildCnt(), new Blanco(pag->Evnts, &wnd, pag.get(), 1));
      }
      // An explicit break ends each row, which gives 50 * 201 = 10,050 children; the item counts
      // below leave out the breaks and report 10,000.
      pag->InsChild(pag->GetChildCnt(), new CR_LF(pag->Evnts, &wnd, pag.get()));
    }
  }
  ~GridPage() {
    // The page must go while Frn().win still points at a live object; win and wnd are members and
    // outlast this body.
    pag.reset();
    Frn().win = nullptr;
  }
};

void BM_GroupLayoutAndPaint(benchmark::State& state) {
  GridPage p;
  RecordingDevCon dc;
  for (auto _ : state) {
    p.pag->Layout(&dc);
    p.pag->Paint(0, 0, &dc, 0, 0, p.pag->W - 1, p.pag->H - 1);
    benchmark::DoNotOptimize(dc.fills.size());
    // Emptied on every pass, within the timed region, so that recorded fills do not pile up over
    // the iterations.
    dc.Clear();
  }
  state.SetItemsProcessed(state.iterations() * kCols * kRows);
}
BENCHMARK(BM_GroupLayoutAndPaint)->Unit(benchmark::kMillisecond);

void BM_PlaceCellAlone(benchmark::State& state) {
  GridPage p;
  for (auto _ : state) {
    GrpMeasureScope scope(p.pag.get());  // "dim" read once, as the layout does
    p.pag->Rows.ResetMeasures();
    // These three carry the position from one cell to the next through the pointers given to
    // PlaceCell, so they restart at 0 on each pass and the children must be visited in order.
    int col = 0, row = 0, right = 0;
    for (size_t i = 0; i < p.pag->GetChildCnt(); ++i) {
      // The cast is unchecked and relies on GridPage inserting nothing but Blanco and CR_LF.
      auto* e = static_cast<BaseE*>(p.pag->GetChildAt(i));
      const bool br = e->GetElmType() == kKindCrLf;
      e->PlaceCell(&col, &row, &right, p.pag->W, 0, 0, 1, -99, 0, br);
    }
    benchmark::DoNotOptimize(right);
  }
  state.SetItemsProcessed(state.iterations() * kCols * kRows);
}
BENCHMARK(BM_PlaceCellAlone)->Unit(benchmark::kMillisecond);

constexpr int kTyped = 10000;

// A page with one group holding one text, the design caret at its end.
struct TypingPage {
  BenchWin win;
  RecordingVnt2 wnd;
  std::unique_ptr<Grupo> pag;
  Grupo* grp = nullptr;
  Texto* txt = nullptr;

  explicit TypingPage(const zchar* text) {
    Frn().win = &win;
    pag = std::make_unique<Grupo>(nullptr, &wnd, nullptr, 10, 20);
    pag->EdtRootFlag = 1;
    pag->W = 2000;
    pag->H = 400;
    grp = new Grupo(pag->Evnts, &wnd, pag.get(), 10, 20);
    pag->InsChild(0, grp);
    grp->SetDim(-1, 10, 1, 20);
    txt = new Texto(pag->Evnts, &wnd, grp, text, nullptr, -1, -1, -1, -1, 0, nullptr, nullptr);
    grp->InsChild(0, txt);
    pag->Layout(nullptr);
    txt->SetCaretPos(-1);
  }
  ~TypingPage() {
    pag.reset();
    Frn().win = nullptr;
  }
};

void BM_TypeAndRelayoutEachKey(benchmark::State& state) {
  for (auto _ : state) {
    // A new page per iteration makes the text grow from one character again; building it is timed
    // too, spread over 10,000 keys.
    TypingPage p(u"a");
    RecordingDevCon dc;
    for (int i = 0; i < kTyped; ++i) {
      // The remainder is taken before the addition, so the keys cycle through the alphabet: i = 25
      // gives z and i = 26 gives a again.
      TestKeyEvnt key(u'a' + i % 26, kKeyChar);
      Base* out = nullptr;
      p.pag->HandleKey(&key, 1, &out);
      p.pag->Layout(&dc);
    }
    benchmark::DoNotOptimize(p.txt->GetLen());
  }
  state.SetItemsProcessed(state.iterations() * kTyped);
}
// One iteration already means 10,000 keys and as many layouts, so the count is fixed at 1 instead
// of being chosen by the library.
BENCHMARK(BM_TypeAndRelayoutEachKey)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MeasureTheSameTextOnce(benchmark::State& state) {
  std::u16string text;
  for (int i = 0; i < kTyped; ++i) text += static_cast<char16_t>(u'a' + i % 26);
  // Built outside the loop with all 10,000 characters in place, so only the layout is timed.
  TypingPage p(text.c_str());
  RecordingDevCon dc;
  for (auto _ : state) {
    p.pag->Layout(&dc);
    benchmark::DoNotOptimize(p.txt->GetCols());
  }
}
BENCHMARK(BM_MeasureTheSameTextOnce)->Unit(benchmark::kMillisecond);

// A page of about 5,000 elements: rows in groups of texts, blanks, tab stops, lines and
// line breaks.
std::u16string PageText() {
  std::u16string t = u"<pag dim='0,0,10,20'>\r\n";
  int n = 0;
  // n counts elements, 1 per group and 6 per row, so a full group adds 61. After 81 groups n is
  // 4,941; the 82nd brings it to 5,002 and ends the loop.
  for (int g = 0; n < 5000; ++g) {
    t += u"\t<grp dim='-1,4,10,20' clr='1,2,3'>\r\n";
    ++n;
    for (int r = 0; r < 10 && n < 5000; ++r) {
      t += u"\t\t<txt fnt='Arial,12b'>Row ";
      t += FromUtf8(std::to_string(g * 10 + r));
      t += u"</txt><sp n='2'/><tab/><txt>value</txt><hLine g='1'/><br/>\r\n";
      n += 6;
    }
    t += u"\t</grp>\r\n";
  }
  return t + u"</pag>";
}

void BM_BuildPageFromText(benchmark::State& state) {
  const std::u16string text = PageText();
  BenchWin win;
  RecordingVnt2 wnd;
  Frn().win = &win;
  for (auto _ : state) {
    XmlDct doc;
    doc.Parse(text.c_str(), 1);
    // Declared after doc, so the page is destroyed before the tree it was loaded from; both
    // teardowns count in the iteration.
    PagZ pag(0, nullptr, &wnd, nullptr);
    pag.LoadXml(doc.GetChild(0), 0);
    benchmark::DoNotOptimize(pag.GetChildCnt());
  }
  Frn().win = nullptr;
}
BENCHMARK(BM_BuildPageFromText)->Unit(benchmark::kMillisecond);

// Subtracting this time from BM_BuildPageFromText leaves roughly the cost of creating, loading and
// destroying the page.
void BM_ParseTheSameTextOnly(benchmark::State& state) {
  const std::u16string text = PageText();
  for (auto _ : state) {
    XmlDct doc;
    doc.Parse(text.c_str(), 1);
    benchmark::DoNotOptimize(doc.GetChildCnt());
  }
}
BENCHMARK(BM_ParseTheSameTextOnly)->Unit(benchmark::kMillisecond);

}  // namespace
