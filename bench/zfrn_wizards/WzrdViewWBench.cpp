// The web catalogue page: the wizard writing the page of a 60-field view whose 20 lookup
// fields read their tables' stored pages from a local folder through a real session, next to
// the same view with those pages absent (the lookups' share of the time).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "HostCtx.h"
#include "Zdb8s2.h"
#include "common/DbEnv.h"
#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/NetCnc.h"
#include "support/TempDir.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/Wizards.h"
#include "zfrn/wizards/catalogue/WzrdViewW.h"

namespace {

std::u16string N(int i) { return FromUtf8(std::to_string(i)); }

// Three groups of 20 fields; every third field a selection over its own table lk<i>.
XmlPtr ViewArgs() {
  XmlPtr args(LinkedXml().NvoElm());
  args->AddChild(u"r", u"viewW");
  EXml* d = args->AddChild(u"def", nullptr);
  d->AddChild(u"tbl", u"item");
  d->AddChild(u"view", u"items");
  d->AddChild(u"dscr", u"Items");
  EXml* cols = d->AddChild(u"cols", nullptr);
  int lookups = 0;
  // Fields and group headings are siblings in one flat list: a heading goes in before fields 0, 20
  // and 40, with ids g0, g20 and g40, and the fields after it follow at the same level.
  for (int i = 0; i < 60; ++i) {
    if (i % 20 == 0) {
      EXml* g = cols->AddChild(u"c", nullptr);
      g->AddChild(u"id", (u"g" + N(i)).c_str());
      g->AddChild(u"obj", u"grp");
      g->AddChild(u"name", (u"Group " + N(i)).c_str());
    }
    EXml* c = cols->AddChild(u"c", nullptr);
    c->AddChild(u"id", (u"f" + N(i)).c_str());
    c->AddChild(u"name", (u"Field " + N(i)).c_str());
    c->AddChild(u"nc", u"12");
    if (i == 0) c->AddChild(u"pk", u"1");
    // The fields 1, 4, 7 and so on up to 58 take this branch, exactly 20 of them, so the numbering
    // runs from lk0 (field f1) to lk19 (field f58). Run writes its stored pages under the same
    // numbers; change both together.
    if (i % 3 == 1 && lookups < 20) {
      c->AddChild(u"obj", u"cmb");
      c->AddChild(u"tbl", (u"lk" + N(lookups++)).c_str());
    } else {
      c->AddChild(u"obj", u"inp");
    }
  }
  return args;
}

// A stored table page of lk<i>: its key and an index, written by the table wizard.
std::string StoredPage(int i) {
  XmlPtr args(LinkedXml().NvoElm());
  args->AddChild(u"r", u"table");
  EXml* d = args->AddChild(u"def", nullptr);
  d->AddChild(u"tbl", (u"lk" + N(i)).c_str());
  EXml* cols = d->AddChild(u"cols", nullptr);
  EXml* k = cols->AddChild(u"c", nullptr);
  k->AddChild(u"col", u"code");
  k->AddChild(u"pk", u"1");
  k->AddChild(u"nc", u"10");
  EXml* n = cols->AddChild(u"c", nullptr);
  n->AddChild(u"col", u"name");
  n->AddChild(u"nc", u"40");
  EXml* ix = d->AddChild(u"index", nullptr)->AddChild(u"i", nullptr);
  ix->AddChild(u"c", u"name");
  ix->AddChild(u"c", u"code");
  XmlPtr out(LinkedXml().NvoElm());
  WzrdTable(out.get(), args.get());
  const std::u16string page = out->GetVal();
  // The text goes out as UTF-16 little endian: the byte order mark first, then the low byte of
  // each character before the high one, so 'A' (0x0041) becomes 41 00.
  std::string bytes = "\xFF\xFE";
  for (zchar ch : page) {
    bytes.push_back(static_cast<char>(ch & 0xFF));
    bytes.push_back(static_cast<char>(ch >> 8));
  }
  return bytes;
}

struct Session {
  ApiTblDouble api;
  XmlTbl netXml{};
  HostCtx host{};
  MnjZdb8s2 mgr;
  std::unique_ptr<Zdb8s2> ses;
  // Copied by the member initializer, before the constructor body changes the shared context, so
  // the destructor can put the earlier one back.
  FrnCtx saved = Frn();
  Session() {
    Frn().api = api.Tbl();
    Frn().xml = &LinkedXml();
    OpenXmlH(&netXml, &NetCnc(), api.Tbl());
    host.Api = api.Tbl();
    host.Cnc = &NetCnc();
    host.Xml = &netXml;
    zdb::Env().host = &host;
    ses.reset(static_cast<Zdb8s2*>(mgr.NvoZdbs(3)));
  }
  ~Session() {
    // The session goes first, while the environment it was made under still points at host. Left
    // to the member's own destruction, it would end after that environment had been cleared.
    ses.reset();
    zdb::Env() = zdb::DbEnv{};
    Frn() = saved;
  }
};

// The session, the stored pages and the arguments are made once, outside the timed loop. Each pass
// makes a new output element but reuses the same arguments.
void Run(benchmark::State& state, bool pages) {
  Session s;
  TempDir dir;
  if (pages)
    for (int i = 0; i < 20; ++i) dir.Write("zd_lk" + std::to_string(i) + ".zpl", StoredPage(i));
  XmlPtr args = ViewArgs();
  // Nothing is written under this name; the path only places the view in the folder that holds the
  // lookup pages.
  const std::u16string loc = dir.Wide("orders.zpl");
  size_t chars = 0, sets = 0;
  for (auto _ : state) {
    XmlPtr out(LinkedXml().NvoElm());
    if (!WzrdViewW(out.get(), args.get(), s.ses.get(), loc.c_str())) {
      state.SkipWithError("the view was refused");
      break;
    }
    const std::u16string page = out->GetVal();
    chars = page.size();
    sets = 0;
    // Counts the lookup queries in the page just written, which shows in the results whether the
    // stored pages were used. Searching on from at + 1 keeps a match from being found twice.
    for (size_t at = page.find(u"FROM lk"); at != std::u16string::npos; at = page.find(u"FROM lk", at + 1)) ++sets;
  }
  state.counters["chars"] = static_cast<double>(chars);
  state.counters["optionSets"] = static_cast<double>(sets);
}

void BM_ViewW60Fields20LookupsRead(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_ViewW60Fields20LookupsRead)->Unit(benchmark::kMillisecond);

void BM_ViewW60Fields20LookupsAbsent(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_ViewW60Fields20LookupsAbsent)->Unit(benchmark::kMillisecond);

}  // namespace
