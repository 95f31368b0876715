// 100,000 frn.get calls of a page script that fall through the page's elements to its
// variable store, beside the same lookups made in C++ (what the protocol itself costs) and
// beside a Lua 5.4 peer doing the same work on its own tables (elements by id, a variable
// store, a damage list): the pace a script user would compare us with.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <string>

#include "scr/MnjScr.h"
#include "shared/ztext.h"
#include "support/EnginePage.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/windows/frame/FrnEntry.h"

namespace {

constexpr int kCalls = 100000;
constexpr int kSetAtts = 10000;

// The page's constructor makes the frame object and sets "v"; its functions are the work.
// getBody: the body of Go's loop.
std::u16string BridgeText(const zchar* getBody = u"x=frn.get(\"v\");") {
  return u"<pag><grp id=\"g\"><txt id=\"a\">A</txt><txt id=\"b\">B</txt></grp><script>class Main { var "
         u"frn, x; fun Main { frn=new FRNT; frn.set(\"v\", \"12\"); } fun Go() { for (var "
         u"i=0;i<" + FromUtf8(std::to_string(kCalls)) + u";i++) " + getBody + u" } fun Tint() { "
         u"for (var i=0;i<" + FromUtf8(std::to_string(kSetAtts)) + u";i++) frn.setAtt(\"g\", "
         u"\"bclr\", \"#00FF00\"); } }</script></pag>";
}

struct BridgePage : EnginePage {
  explicit BridgePage(const std::u16string& text = BridgeText()) : EnginePage(text.c_str()) {
    if (Frn().scr && pag->ScrObj) Frn().scr->RunMain(pag->ScrObj, nullptr);
  }
};

// Runs the page script's function once per iteration; items are its frame-command calls.
void RunScript(benchmark::State& state, const zchar* call, int items,
               const std::u16string& text = BridgeText()) {
  BridgePage p(text);
  MnjScr* mgr = Frn().scr;
  if (!mgr || !p.pag->ScrObj) {
    state.SkipWithError("Zscr.so beside the benchmark");
    return;
  }
  for (auto _ : state) {
    // The recording window keeps every repaint asked of it: emptied each run, as the Lua
    // peer starts each run with a new damage list, so that it does not grow without bound.
    state.PauseTiming();
    p.wnd.zwnd.Clear();
    state.ResumeTiming();
    int finished = 1, value = 0;
    mgr->ExecFun(p.pag->ScrObj, call, 0, 1, &finished, &value, nullptr, nullptr, nullptr,
                 nullptr);
    benchmark::DoNotOptimize(finished);
  }
  state.SetItemsProcessed(state.iterations() * items);
}

void ScriptGets(benchmark::State& state) { RunScript(state, u"Go()", kCalls); }
BENCHMARK(ScriptGets)->Unit(benchmark::kMillisecond);

// The same reads with the loop body in a block, as most loop bodies are written.
void ScriptGetsInBlock(benchmark::State& state) {
  RunScript(state, u"Go()", kCalls, BridgeText(u"{ x=frn.get(\"v\"); }"));
}
BENCHMARK(ScriptGetsInBlock)->Unit(benchmark::kMillisecond);

// The same work without the engine and the protocol: the query through the elements, then
// the variable store, into one result.
void DirectGets(benchmark::State& state) {
  BridgePage p;
  XmlPtr args(LinkedXml().NvoElm());
  args->AddChild(u"r0", u"v");
  XmlPtr result(LinkedXml().NvoElm());
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) {
      ValRecArgs a;
      a.id = u"v";
      a.rec = result.get();
      a.mode = 2;
      a.args = args.get();
      if (!p.pag->WriteValRec(&a)) p.pag->GetVar(result.get(), args.get());
    }
    benchmark::DoNotOptimize(result->GetVal());
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(DirectGets)->Unit(benchmark::kMillisecond);

// 10,000 setAtt calls of a group's background colour, each repainting the group, beside
// the same attribute set and repaint made directly.
void ScriptSetAtts(benchmark::State& state) { RunScript(state, u"Tint()", kSetAtts); }
BENCHMARK(ScriptSetAtts)->Unit(benchmark::kMillisecond);

void DirectSetAtts(benchmark::State& state) {
  BridgePage p;
  for (auto _ : state) {
    state.PauseTiming();
    p.wnd.zwnd.Clear();
    state.ResumeTiming();
    for (int i = 0; i < kSetAtts; ++i) p.pag->SetAttById(u"g", u"bclr", u"#00FF00", nullptr, 0, 0);
  }
  state.SetItemsProcessed(state.iterations() * kSetAtts);
}
BENCHMARK(DirectSetAtts)->Unit(benchmark::kMillisecond);

// ---- The Lua 5.4 peer ---------------------------------------------------------------------

// The same page as tables: elements by id with their attributes and boxes, the variable
// store, and the damage list a paint would take; frn.get asks the elements first, then the
// variables, as the page does.
const char* const kLuaPeer = R"(
local byId = {
  g = {atts = {}, x = 0, y = 0, w = 200, h = 40},
  a = {atts = {}, x = 0, y = 0, w = 100, h = 20, value = "A"},
  b = {atts = {}, x = 100, y = 0, w = 100, h = 20, value = "B"},
}
local vars = {}
damage = {}
frn = {}
function frn.get(id)
  local e = byId[id]
  if e and e.value then return e.value end
  return vars[id]
end
function frn.set(id, v)
  local e = byId[id]
  if e then e.value = v else vars[id] = v end
end
function frn.setAtt(id, name, v)
  local e = byId[id]
  if not e then return end
  e.atts[name] = v
  damage[#damage + 1] = {e.x, e.y, e.w, e.h}
end
frn.set("v", "12")
function Go(n) local x; for i = 1, n do x = frn.get("v") end return x end
function Tint(n) damage = {}; for i = 1, n do frn.setAtt("g", "bclr", "#00FF00") end end
)";

struct LuaPeer {
  lua_State* L = luaL_newstate();
  LuaPeer() {
    luaL_openlibs(L);
    if (luaL_dostring(L, kLuaPeer) != LUA_OK) {
      lua_close(L);
      L = nullptr;
    }
  }
  ~LuaPeer() {
    if (L) lua_close(L);
  }
};

void RunLua(benchmark::State& state, const char* fn, int items) {
  LuaPeer peer;
  if (!peer.L) {
    state.SkipWithError("the Lua peer does not load");
    return;
  }
  for (auto _ : state) {
    lua_getglobal(peer.L, fn);
    lua_pushinteger(peer.L, items);
    if (lua_pcall(peer.L, 1, 1, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(peer.L, -1));
      return;
    }
    benchmark::DoNotOptimize(lua_tostring(peer.L, -1));
    lua_pop(peer.L, 1);
  }
  state.SetItemsProcessed(state.iterations() * items);
}

void LuaGets(benchmark::State& state) { RunLua(state, "Go", kCalls); }
BENCHMARK(LuaGets)->Unit(benchmark::kMillisecond);

void LuaSetAtts(benchmark::State& state) { RunLua(state, "Tint", kSetAtts); }
BENCHMARK(LuaSetAtts)->Unit(benchmark::kMillisecond);

}  // namespace
