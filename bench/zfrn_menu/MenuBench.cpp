// Merging a large menu definition into a tree and building the bar's titles, against the
// parse of its text alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "shared/ztext.h"
#include "support/ClrMnjWin.h"
#include "support/RecordingVnt2.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/pages/menu/GrpMenu.h"
#include "zfrn/pages/menu/menu.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

namespace {

constexpr int kTops = 20;
constexpr int kGroups = 9;
constexpr int kLeaves = 10;
constexpr int kNodes = kTops * (1 + kGroups * (1 + kLeaves));
static_assert(kNodes == 2000, "the definition holds 2,000 menu nodes");

// A page whose "menu" holds 20 titles of 9 sub-menus of 10 leaves, each leaf with a
// shortcut and an action.
std::u16string MenuText() {
  std::u16string t = u"<pag><menu>\r\n";
  for (int a = 0; a < kTops; ++a) {
    t += u"<menu name='T" + FromUtf8(std::to_string(a)) + u"'>\r\n";
    for (int b = 0; b < kGroups; ++b) {
      t += u"<menu name='G" + FromUtf8(std::to_string(b)) + u"'>\r\n";
      for (int c = 0; c < kLeaves; ++c) {
        const std::u16string n = FromUtf8(std::to_string(c));
        t += u"<menu name='Item " + n + u"' macro='3" + n + u"' scut='Ctrl+Shift+F" + n +
             u"'/>\r\n";
      }
      t += u"</menu>\r\n";
    }
    t += u"</menu>\r\n";
  }
  return t + u"</menu></pag>";
}

// The definition parsed once: its "menu" element.
struct ParsedMenu {
  std::u16string text = MenuText();
  XmlDct doc;
  Elm* src = nullptr;

  ParsedMenu() {
    doc.Parse(text.c_str(), 1);
    Elm* pag = doc.GetChildCnt() ? doc.GetChild(0) : nullptr;
    src = pag && pag->GetChildCnt() ? pag->GetChild(0) : nullptr;
  }
};

// A bar under a root group with the window's colours.
struct BarPage {
  ClrMnjWin win;  // real colours for the titles
  RecordingVnt2 wnd;
  std::unique_ptr<Grupo> root;
  GrpMenu* bar = nullptr;

  BarPage() {
    Frn().win = &win;
    root = std::make_unique<Grupo>(nullptr, &wnd, nullptr, -1, -1);
    root->Elm::SetAtt(u"clr", u"0,0,0");
    root->Elm::SetAtt(u"bclr", u"200,200,200");
    bar = new GrpMenu(root->Evnts, &wnd, root.get());
    root->InsChild(0, bar);
  }
  ~BarPage() {
    root.reset();
    Frn().win = nullptr;
  }
};

void BM_MergeMenuTreeAndBuildItems(benchmark::State& state) {
  ParsedMenu m;
  BarPage p;
  for (auto _ : state) {
    p.bar->GetTree()->Clear();
    AddMenuTree(p.bar->GetTree(), m.src);
    p.bar->BuildItems();
    benchmark::DoNotOptimize(p.bar->GetChildCnt());
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_MergeMenuTreeAndBuildItems)->Unit(benchmark::kMicrosecond);

// A second page defining the same names: every item finds its node, none is copied.
void BM_MergeTheSameDefinitionAgain(benchmark::State& state) {
  ParsedMenu m;
  BarPage p;
  AddMenuTree(p.bar->GetTree(), m.src);
  for (auto _ : state) {
    AddMenuTree(p.bar->GetTree(), m.src);
    benchmark::DoNotOptimize(p.bar->GetTree()->GetChildCnt());
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_MergeTheSameDefinitionAgain)->Unit(benchmark::kMicrosecond);

void BM_ParseTheMenuTextOnly(benchmark::State& state) {
  const std::u16string text = MenuText();
  for (auto _ : state) {
    XmlDct doc;
    doc.Parse(text.c_str(), 1);
    benchmark::DoNotOptimize(doc.GetChildCnt());
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_ParseTheMenuTextOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
