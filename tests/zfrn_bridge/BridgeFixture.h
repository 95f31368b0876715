// Script bridge tests: pages built by the element factory whose scripts compile and run in
// the real engine (Zscr.so, loaded by name) against the real bridge, on a recording window
// whose event queue is real, so that posted actions can be read back.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HostCtx.h"
#include "ScrEngine.h"
#include "scr/MnjScr.h"
#include "support/TempDir.h"
#include "support/XmlTree.h"
#include "zfrn/elements/Flow.h"
#include "zfrn/elements/host/ObjetoX.h"
#include "zfrn/pages/bridge/MnjFrnScr2.h"
#include "zfrn/windows/base/VnEvnt2.h"
#include "zfrn/windows/frame/FrnEntry.h"
#include "zfrn/xml/SchemaText.h"
#include "zfrn_elements/ElmFixture.h"

// An element that answers value queries and updates for one id and records what reached it
// (mode, id, extra text, indexes, the value's text and the argument count).
class ValElm : public Blanco {
public:
  ValElm(Vnt2* wnd, Base* parent, std::u16string id) : Blanco(nullptr, wnd, parent, 1), id_(std::move(id)) {}

  struct Seen {
    std::string op;  // "query", "update" or "exec"
    int mode = 0;
    std::u16string id, extra, value;
    int idxA = 0, idxB = 0;
    size_t args = 0;
    int internal = 0;
  };
  std::vector<Seen> seen;
  std::u16string answer = u"from-elm";  // what a query writes into the record

  const zchar* GetId() override { return id_.c_str(); }
  void SetRole(IdRole r) { SetIdRole(r); }  // kLeaf: the page's index files it under its id
  int CanFocus(int) override { return 1; }
  int WriteValRec(ValRecArgs* a) override {
    if (!Mine(a->id, a->mode == 12)) return 0;
    seen.push_back({"query", a->mode, Txt(a->id), Txt(a->extra), u"", 0, 0, Count(a->args)});
    if (a->rec) a->rec->SetVal(answer.c_str());
    return 1;
  }
  int ReadValRec(ValRecArgs* a) override {
    if (!Mine(a->id, false)) return 0;
    std::u16string v = a->rec ? Txt(a->rec->GetValOrNull()) : u"(none)";
    seen.push_back({"update", a->mode, Txt(a->id), u"", v, a->idxA, a->idxB, Count(a->args)});
    return 1;
  }
  int ExecById(const zchar* id, const zchar* row, const zchar* col, int internal,
               const zchar* val) override {
    if (!Mine(id, false)) return 0;
    Seen s{"exec", 0, Txt(id), Txt(row) + u"," + Txt(col), Txt(val), 0, 0, 0};
    s.internal = internal;
    seen.push_back(s);
    return 1;
  }

private:
  bool Mine(const zchar* id, bool anyId) const { return anyId || (id && id_ == id); }
  static std::u16string Txt(const zchar* s) { return s ? s : u"(null)"; }
  static size_t Count(EXml* e) { return e ? e->GetChildCount(nullptr) : 0; }
  std::u16string id_;
};

// One action taken from the window's queue.
struct Posted {
  int code = -1;
  std::vector<std::u16string> p;  // parameters 1 to 8, "(null)" for a missing one
  std::u16string xml;             // the XML item's children's values joined by ","
};

// The window's event queue makes its action records through the XML library it finds at
// construction, so the library is in place before the fixture's window is made.
struct XmlFirst {
  XmlFirst() { Frn().xml = &LinkedXml(); }
};

class BridgeTest : protected XmlFirst, public ElmTest {
protected:
  void SetUp() override {
    ElmTest::SetUp();
    Frn().xml = &LinkedXml();
    host.Api = api.Tbl();
    host.Xml = &LinkedXml();
    Frn().host = &host;
    Frn().bridge = &bridge;
  }
  void TearDown() override {
    pag.reset();
    DropScrEngine(api);
    Frn().bridge = nullptr;
    ElmTest::TearDown();
  }

  // A page whose script's Go() runs the body; extra is more page content, members more of
  // Main (functions beside Go).
  // A library page of the script, saved as file in dir, which becomes the local page folder.
  void SaveLibPage(TempDir& dir, const char* file, const std::u16string& script) {
    wnd.cfg[u"server/local"] = FromUtf8(dir.Path());
    const std::u16string page = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r<pag xmlns=\"" +
                                std::u16string(kPageNamespace) + u"\"><script><![CDATA[" + script +
                                u"]]></script></pag>";
    api.tbl.TxtSave(dir.Wide(file).c_str(), page.c_str(), 0);
  }
  PagZ* MakePage(const std::u16string& body, const std::u16string& extra = u"",
                 const std::u16string& members = u"") {
    pag = ZPage(u"<pag>" + extra + u"<script>class Main { var frn, x, y; fun Main { frn=new FRNT; } " +
                members + u" fun Go() { " + body + u" } }</script></pag>");
    // Main makes the frn object the calls go through.
    if (Frn().scr && pag->ScrObj) Frn().scr->RunMain(pag->ScrObj, nullptr);
    return pag.get();
  }
  // Runs Go(); 1 when it ran to its end, 0 when a command made it wait.
  int Go() { return Call(pag.get(), u"Go()"); }
  // Runs a function of a page's script the same way.
  static int Call(PagZ* p, const zchar* call) {
    MnjScr* mgr = Frn().scr;
    EXPECT_NE(mgr, nullptr) << "Zscr.so beside the test program";
    EXPECT_NE(p->ScrObj, nullptr) << "the page script compiles";
    if (!mgr || !p->ScrObj) return -1;
    int finished = 1, value = 0;
    mgr->ExecFun(p->ScrObj, call, 0, 1, &finished, &value, nullptr, nullptr, nullptr, nullptr);
    return finished;
  }
  // Runs a function of the page's script to its end, resuming it while it waits for the
  // server (a few seconds at the most); before each resumption `each` takes the window's
  // queued actions, where a message box gets its answer. Fails the test when it did not end.
  void RunToEnd(const std::u16string& call, const std::function<void(const Posted&)>& each = {}) {
    MnjScr* mgr = Frn().scr;
    int done = 0, steps = 0;
    mgr->ExecFun(pag->ScrObj, call.c_str(), 0, 1, &done, &steps, nullptr, nullptr, nullptr, nullptr);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done && std::chrono::steady_clock::now() < until) {
      for (const Posted& p : Actions())
        if (each) each(p);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      mgr->ExecFun(pag->ScrObj, nullptr, 0, 0, &done, &steps, nullptr, nullptr, nullptr, nullptr);
    }
    EXPECT_EQ(done, 1) << ToUtf8(call) << " ran to its end";
  }
  ValElm* AddVal(const std::u16string& id) {
    Grupo* into = pag->EdtGrp ? static_cast<Grupo*>(pag->EdtGrp) : pag.get();
    auto* e = new ValElm(&wnd, into, id);
    into->InsChild(into->GetChildCnt(), e);
    return e;
  }
  // Every queued action of the window (the fixture's own by default), in queue order; the
  // queue is emptied of all events.
  std::vector<Posted> Actions() { return Actions(wnd); }
  static std::vector<Posted> Actions(Vnt2& w) {
    std::vector<Posted> out;
    VnEvntGrp* q = w.GetEvnts();
    while (VnEvnt* e = q ? q->GetFirst() : nullptr) {
      if (e->GetType() == kEvntAction) {
        auto* a = static_cast<VnEvntA*>(e);
        Posted p;
        const zchar* t[8];
        void* value = nullptr;
        p.code = a->GetArgs(t, &value);
        for (const zchar* s : t) p.p.push_back(s ? s : u"(null)");
        if (EXml* x = a->GetXmlItem()) {
          for (size_t i = 0; i < x->GetChildCount(nullptr); ++i) {
            if (i) p.xml += u",";
            p.xml += x->GetChildAt(i)->GetVal();
          }
        }
        out.push_back(p);
      }
      q->DelEvnt(e);
    }
    return out;
  }
  // The call texts of the queued script calls, in queue order, each checked to run the
  // page's script; the queue is emptied of all events.
  std::vector<std::u16string> ScrCalls() {
    std::vector<std::u16string> calls;
    VnEvntGrp* q = wnd.GetEvnts();
    while (VnEvnt* e = q ? q->GetFirst() : nullptr) {
      if (e->GetType() == kEvntScr) {
        Objeto* scr = nullptr;
        const zchar* call = nullptr;
        int resume = 0, value = 0;
        ScrDebug* dbg = nullptr;
        static_cast<VnEvntS*>(e)->GetScr(&scr, &call, &resume, &value, &dbg);
        EXPECT_EQ(scr, pag->ScrObj);
        calls.push_back(call);
      }
      q->DelEvnt(e);
    }
    return calls;
  }
  // The value of that name in the page (the fixture's by default) as a script reads it: a
  // control element's (an input field from ZOinp.so beside the test program), else the
  // variable's, "(none)" when the store has no such variable.
  std::u16string Var(const zchar* name, PagZ* p = nullptr) {
    if (!p) p = pag.get();
    if (ObjetoX* x = ObjetoX::From(Base::FindElmById(p, name))) {
      const zchar* v = x->GetVal(0, 0, 0);
      return v ? v : u"";
    }
    EXml* v = p->VarLst ? p->VarLst->GetChild(name, 0, 0, 0) : nullptr;
    return v ? v->GetVal() : u"(none)";
  }

  HostCtx host{};
  MnjFrnScr2 bridge;
  std::unique_ptr<PagZ> pag;
};
