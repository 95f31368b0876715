// Typing in design mode records one edit event a key; undoing walks them back one user
// action at a time. 10,000 characters typed through the page's keys into a text of a group,
// then undone one key at a time, beside the typing alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "support/ClrMnjWin.h"
#include "support/RecordingVnt2.h"
#include "support/TestEvnt.h"
#include "zfrn/elements/Evento.h"
#include "zfrn/elements/text/Texto.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

constexpr int kChars = 10000;

// A page (edit root owning its list) with a group that holds one text; the caret at its end.
struct EditPage {
  ClrMnjWin win;
  RecordingVnt2 wnd;
  std::unique_ptr<Grupo> pag;
  Grupo* grp = nullptr;

  EditPage() {
    Frn().win = &win;
    pag = std::make_unique<Grupo>(nullptr, &wnd, nullptr, 10, 20);
    pag->PageFlag = pag->EdtRootFlag = 1;
    pag->W = 800;
    pag->H = 600;
    grp = static_cast<Grupo*>(pag->InsChild(0, new Grupo(pag->Evnts, &wnd, pag.get(), 0, 0)));
    grp->SetDim(-1, 8, 10, 20);
    grp->SetAttNum(u"unfont", 0);
    Texto* t = grp->NvoTexto(-1);
    t->InsStyledTxt(0, u"a", nullptr, nullptr, -1, -1, -1, -1, nullptr, nullptr);
    pag->Layout(nullptr);
    t->SetCaretPos(-1);
  }
  ~EditPage() {
    pag.reset();
    Frn().win = nullptr;
  }
  void Key(int code, int kind, int ctrl = 0, int alt = 0) {
    TestKeyEvnt k(code, kind, 0, ctrl, alt);
    Base* out = nullptr;
    pag->HandleKey(&k, 1, &out);
  }
  void TypeAll() {
    for (int i = 0; i < kChars; ++i) Key(u'a' + i % 26, kKeyChar);
  }
};

// Each run types into a new page; with undo, every key is then taken back one by one.
void Run(benchmark::State& state, bool undo) {
  for (auto _ : state) {
    state.PauseTiming();
    auto page = std::make_unique<EditPage>();
    state.ResumeTiming();
    page->TypeAll();
    for (int i = 0; undo && i < kChars; ++i) page->Key(8, kKeyChar, 0, 1);  // Alt+Backspace
    state.PauseTiming();
    if (undo && page->pag->Evnts->UndoChain) state.SkipWithError("not everything was undone");
    page.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kChars);
}

void BM_Type(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_Type)->Unit(benchmark::kMillisecond);

void BM_TypeThenUndoAll(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_TypeThenUndoAll)->Unit(benchmark::kMillisecond);

}  // namespace
