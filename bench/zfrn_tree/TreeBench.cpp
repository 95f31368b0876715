// Menu and reference trees of 5,000 nodes: the tree's own build and first layout, each next
// to reading its definition (the page text parsed, the server's reply received).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/ClrMnjWin.h"
#include "support/CncPipe.h"
#include "support/RecordingDevCon.h"
#include "support/RecordingVnt2.h"
#include "support/XmlTree.h"
#include "zfrn/elements/tree/Ref2.h"
#include "zfrn/elements/tree/TreeV2.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

namespace {

constexpr int kTop = 50;     // top-level branches
constexpr int kMid = 9;      // branches in each
constexpr int kLeaves = 10;  // pages in each of those
constexpr int kNodes = kTop * (1 + kMid * (1 + kLeaves));
static_assert(kNodes == 5000);

std::u16string Num(int n) { return FromUtf8(std::to_string(n)); }

// A menu whose branches alternate between a role the session has and one it lacks, with
// user marks on some pages: the filter has work on every node.
std::u16string MenuText() {
  std::u16string t = u"<tree>";
  for (int a = 0; a < kTop; ++a) {
    t += u"<f txt='Area " + Num(a) + u"' roles='" + (a % 2 ? u"sales,buyer" : u"stock") + u"'>";
    for (int b = 0; b < kMid; ++b) {
      t += u"<f txt='Group " + Num(b) + u"'" + (b % 3 == 0 ? u" roles='buyer'" : u"") + u">";
      for (int c = 0; c < kLeaves; ++c) {
        t += u"<p txt='Page " + Num(c) + u" of " + Num(b) + u"' pag='p" + Num(a) + u"_" + Num(b) + u"_" +
             Num(c) + u"'" + (c % 4 == 0 ? u" user='-bob,ana'" : u"") + u"/>";
      }
      t += u"</f>";
    }
    t += u"</f>";
  }
  return t + u"</tree>";
}

// The reply of the reference request: its first child is the tree of references.
XmlPtr RefReply() {
  XmlPtr reply(LinkedXml().NvoElm());
  EXml* root = reply->AddChild(u"root", nullptr);
  int id = 0;
  auto node = [&](EXml* under, const std::u16string& txt) {
    EXml* n = under->AddChild(u"n", nullptr);
    n->SetAtt(u"id", Num(id++).c_str());
    n->SetAtt(u"txt", txt.c_str());
    n->SetAtt(u"ref", (u"R-" + Num(id)).c_str());
    n->SetAtt(u"page", u"invoice");
    return n;
  };
  for (int a = 0; a < kTop; ++a) {
    EXml* top = node(root, u"Reference area " + Num(a));
    for (int b = 0; b < kMid; ++b) {
      EXml* mid = node(top, u"Referenced group " + Num(b) + u" with a longer label");
      for (int c = 0; c < kLeaves; ++c) node(mid, u"Entry " + Num(c));
    }
  }
  return reply;
}

struct TreeEnv {
  ApiTblDouble api;
  ClrMnjWin win;
  RecordingVnt2 wnd;
  std::unique_ptr<Grupo> pag;
  FrnCtx saved = Frn();

  TreeEnv() {
    Frn().api = api.Tbl();
    Frn().win = &win;
    Frn().xml = &LinkedXml();
    wnd.cfg[u"user/name"] = u"ana";
    if (EXml* roles = wnd.GetMainXml()) roles->AddChild(u"rol", u"sales");
    pag = std::make_unique<Grupo>(nullptr, &wnd, nullptr, 10, 20);
    pag->EdtRootFlag = 1;
    pag->W = 300;
    pag->H = 800;
    wnd.root = pag.get();
  }
  ~TreeEnv() {
    pag.reset();
    Frn() = saved;
  }
  template <class T>
  void Place(T* t) {
    pag->InsChild(0, t);
    t->SetDim(24, 40, 0, 0);
    t->X = 0;
    t->Y = 0;
    t->W = 240;
    t->H = 800;
  }
};

void BM_MenuParse(benchmark::State& state) {
  const std::u16string text = MenuText();
  for (auto _ : state) {
    XmlDct doc;
    if (!doc.Parse(text.c_str(), 1)) state.SkipWithError("bad menu text");
    benchmark::DoNotOptimize(doc.GetChildCnt());
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_MenuParse)->Unit(benchmark::kMillisecond);

void BM_MenuBuildAndLayout(benchmark::State& state) {
  TreeEnv env;
  XmlDct doc;
  doc.Parse(MenuText().c_str(), 1);
  Elm* src = doc.GetChild(0);
  RecordingDevCon dc;
  for (auto _ : state) {
    TreeV2* tree = NvoTreeV2(env.pag->Evnts, &env.wnd, env.pag.get());
    env.Place(tree);
    tree->LoadXml(src, 0);
    tree->Layout(&dc);
    benchmark::DoNotOptimize(tree->Root());
    state.PauseTiming();
    env.pag->DelChildren();
    env.wnd.calls.clear();
    env.wnd.fileReads.clear();
    dc.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_MenuBuildAndLayout)->Unit(benchmark::kMillisecond);

// The reply as the server client reads it off the connection.
void BM_RefReceive(benchmark::State& state) {
  XmlPtr reply = RefReply();
  CncPipe rec;
  LinkedXml().SendTree(reply.get(), rec.Cnc());
  const std::vector<uint8_t> bytes = rec.Sent();
  for (auto _ : state) {
    CncPipe in(CncPipe::Mode::Split);
    in.Feed(bytes.data(), bytes.size());
    XmlPtr got(LinkedXml().NvoElm());
    if (!LinkedXml().RecvTree(got.get(), in.Cnc(), 0)) state.SkipWithError("stream failed");
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_RefReceive)->Unit(benchmark::kMillisecond);

void BM_RefBuildAndLayout(benchmark::State& state) {
  TreeEnv env;
  XmlPtr reply = RefReply();
  RecordingDevCon dc;
  for (auto _ : state) {
    // No session: the element starts empty and takes the reply as its construction would.
    auto* ref = new Ref2(1, env.pag->Evnts, &env.wnd, env.pag.get());
    env.Place(ref);
    ref->Root()->Build(reply->GetChildAt(0));
    ref->CurNode = nullptr;
    ref->Layout(&dc);
    benchmark::DoNotOptimize(ref->CurNode);
    state.PauseTiming();
    env.pag->DelChildren();
    env.wnd.calls.clear();
    dc.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_RefBuildAndLayout)->Unit(benchmark::kMillisecond);

}  // namespace
