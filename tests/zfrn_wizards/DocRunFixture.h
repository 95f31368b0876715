// Running a generated document page against the tests' server: the page's database object
// talks to SrvPeer, whose batches this fixture answers from handlers by procedure, server
// function and data set (statements may run in MariaDB through SqlPeer); the library page
// "libOrvath" is a page of the test's own; message boxes are answered as the window's event
// step answers them. The page's input fields come from ZOinp.so; its other controls stay
// placeholders (the page finds no other control library), so their values live in the
// page's variable store.
#pragma once

#include <filesystem>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "DocScrFixture.h"
#include "support/CtlPlugin.h"
#include "support/MariaDb.h"
#include "support/SqlPeer.h"
#include "support/SrvPeer.h"
#include "support/TempDir.h"
#include "zfrn/pages/page/PagZ.h"

using PeerHandler = std::function<PeerTree(const PeerTree& req)>;

// A data set of the answer: its name, ok 1 and rows of attributes.
inline PeerTree DataSet(const std::u16string& name,
                        const std::vector<std::vector<std::pair<std::u16string, std::u16string>>>& rows = {}) {
  PeerTree ds;
  ds.name = name;
  ds.Set(u"ok", u"1");
  for (size_t i = 0; i < rows.size(); ++i) {
    PeerTree& r = ds.Add(u"r" + FromUtf8(std::to_string(i)));
    for (const auto& [k, v] : rows[i]) r.Set(k, v);
  }
  return ds;
}

// The value of a request's item "key:" among its arguments, without the quotes it stands in.
inline std::u16string ItemOf(const PeerTree& req, const std::u16string& key) {
  for (const PeerTree& k : req.kids) {
    if (k.value.rfind(key + u":", 0) != 0) continue;
    std::u16string v = k.value.substr(key.size() + 1);
    if (v.size() >= 2 && v.front() == u'\'' && v.back() == u'\'') v = v.substr(1, v.size() - 2);
    return v;
  }
  return u"";
}

// A field or grid of the page that keeps its values and the value each had before its last
// change (the placeholders of the controls keep no previous value): cells by row and
// column, the plain value under the empty row and column.
class DocCellElm : public Blanco {
public:
  DocCellElm(Vnt2* wnd, Base* parent, std::u16string id) : Blanco(nullptr, wnd, parent, 1), id_(std::move(id)) {}
  using Key = std::pair<std::u16string, std::u16string>;
  std::map<Key, std::u16string> cells, prev;
  int rows = 0;  // what frn.N answers

  const zchar* GetId() override { return id_.c_str(); }
  int WriteValRec(ValRecArgs* a) override {
    if (!a->id || id_ != a->id || !a->rec) return 0;
    const Key k = KeyOf(a->args, 1);
    if (a->mode == 1) a->rec->SetValInt(rows);
    else if (a->mode == 3 && prev.count(k)) a->rec->SetVal(prev[k].c_str());
    else a->rec->SetVal(cells[k].c_str());
    return 1;
  }
  int ReadValRec(ValRecArgs* a) override {
    if (!a->id || id_ != a->id) return 0;
    const Key k = a->mode == 3 ? KeyOf(a->args, 2) : Key{};
    const std::u16string v = a->rec ? a->rec->GetVal() : u"";
    prev[k] = cells[k];
    cells[k] = v;
    return 1;
  }
  // Sets a value as a change would: the old one becomes the previous one.
  void Change(const std::u16string& row, const std::u16string& col, const std::u16string& v) {
    prev[{row, col}] = cells[{row, col}];
    cells[{row, col}] = v;
  }

private:
  static Key KeyOf(EXml* args, size_t from) {
    auto at = [&](size_t i) -> std::u16string {
      EXml* e = args && i < args->GetChildCount(nullptr) ? args->GetChildAt(i) : nullptr;
      return e ? e->GetVal() : u"";
    };
    return {at(from), at(from + 1)};
  }
  std::u16string id_;
};

class DocRun : public WithMariaDb<DocScrTest> {
protected:
  void SetUp() override {
    DocScrTest::SetUp();
    // The libraries the page loads by name come from a folder of the program's libraries
    // without the control libraries (ZO*.so) but the input field's.
    namespace fs = std::filesystem;
    for (const fs::directory_entry& e : fs::directory_iterator(TestProgramDir())) {
      const std::string name = e.path().filename().string();
      if (e.path().extension() == ".so" && (name.rfind("ZO", 0) != 0 || name == "ZOinp.so"))
        fs::create_symlink(e.path(), fs::path(libs_.Path()) / name);
    }
    api.libDir = libs_.Path();
    if (ApiTblDouble* current = ApiTblDouble::Current()) current->libDir = libs_.Path();
    srv.onExec = [this](const std::vector<PeerTree>& batch) { return Answer(batch); };
    wnd.srvPag = u"127.0.0.1:" + FromUtf8(std::to_string(srv.Port()));
  }
  void TearDown() override {
    pag.reset();  // the page's database object closes its connection first
    lib_.reset();
    DocScrTest::TearDown();
  }

  // ---- The server's answers ------------------------------------------------------------------
  // Handlers by procedure ("sp"), server function ("xsp", by its function) and page ("read");
  // each gives the data set it fills, or a nameless tree whose children are the sets. A statement without handler runs in MariaDB when sql
  // is set, else it gives an empty data set.
  std::map<std::u16string, PeerHandler> procs;
  std::map<std::u16string, PeerHandler> stmts;  // by data set name
  std::unique_ptr<SqlPeer> sql;

  PeerTree Answer(const std::vector<PeerTree>& batch) {
    {
      std::lock_guard<std::mutex> l(m_);
      batches.push_back(batch);
    }
    PeerTree t;
    t.name = u"exec";
    auto put = [&](PeerTree ds) {
      if (ds.name.empty()) {  // several data sets at once
        for (PeerTree& k : ds.kids) t.kids.push_back(std::move(k));
        return;
      }
      for (PeerTree& k : t.kids)
        if (k.name == ds.name) {
          k = std::move(ds);
          return;
        }
      t.kids.push_back(std::move(ds));
    };
    // "if N(X)='v'" and "if N(X)>'v'": X's rows in this batch's answer so far.
    auto holds = [&](const std::u16string& cond) {
      if (cond.empty()) return true;
      const size_t open = cond.find(u"N("), close = cond.find(u')');
      if (cond.rfind(u"if ", 0) != 0 || open == std::u16string::npos || close == std::u16string::npos) return false;
      const std::u16string ds = cond.substr(open + 2, close - open - 2);
      const bool greater = cond[close + 1] == u'>';
      const long want = std::stol(ToUtf8(cond.substr(close + 3, cond.size() - close - 4)));
      long have = 0;
      for (const PeerTree& k : t.kids)
        if (k.name == ds)
          for (const PeerTree& r : k.kids) have += r.name.size() > 1 && r.name[0] == u'r';
      return greater ? have > want : have == want;
    };
    for (const PeerTree& q : batch) {
      if (q.name == u"stmt" && q.kids.size() > 2 && !holds(q.kids[2].value)) continue;
      const std::u16string a0 = q.kids.empty() ? u"" : q.kids[0].value;
      const std::u16string a1 = q.kids.size() > 1 ? q.kids[1].value : u"";
      if (q.name == u"stmt") {
        auto h = stmts.find(a1);
        if (h != stmts.end()) {
          put(h->second(q));
        } else if (sql) {
          PeerTree one = sql->RunBatch({q});
          for (PeerTree& k : one.kids) put(std::move(k));
        } else {
          put(DataSet(a1));
        }
      } else if (q.name == u"sp" || q.name == u"read") {
        auto h = procs.find(a0);
        if (h != procs.end()) put(h->second(q));
      } else if (q.name == u"xsp") {
        auto h = procs.find(a1);
        if (h != procs.end()) put(h->second(q));
      }
    }
    return t;
  }
  // Every request the server received, batch by batch.
  std::vector<std::vector<PeerTree>> Batches() {
    std::lock_guard<std::mutex> l(m_);
    return batches;
  }
  void ClearBatches() {
    std::lock_guard<std::mutex> l(m_);
    batches.clear();
  }
  // The requests of every batch in order, as "name|arg|arg...".
  std::vector<std::u16string> Requests() {
    std::vector<std::u16string> out;
    for (const auto& b : Batches())
      for (const PeerTree& q : b) {
        std::u16string s = q.name;
        for (const PeerTree& k : q.kids) s += u"|" + k.value;
        out.push_back(s);
      }
    return out;
  }

  // ---- The page ----------------------------------------------------------------------------------
  // The library page's script class: ValidOpDate(date), UserInfo(what) and Init(page).
  std::u16string libScript =
      u"class Main { fun Main { } fun ValidOpDate(d) { if (d&=\"\") return \"2024-05-17\"; return d; } "
      u"fun UserInfo(w) { return \"B1\"; } fun Init(p) { var r; setXml(r,\"libToFrn\",\"\"); return r; } }";
  // Writes the page for the definition, with the library page in place, and runs its Main.
  void Open(const std::u16string& def, const std::u16string& params = u"") {
    const std::u16string text = Gen(def);
    ASSERT_EQ(Compile(text), "");
    lib_ = ZPage(u"<pag><script>" + libScript + u"</script></pag>");
    wnd.root = pag.get();
    ASSERT_NE(lib_->ScrObj, nullptr) << "the library compiles";
    Frn().scr->RunMain(lib_->ScrObj, nullptr);
    zchar path[kPagPathMax];
    ASSERT_TRUE(GetPagPath(&wnd, u"libOrvath", kPathServer, path));
    lib_->PagPath = path;
    pag->LibPags.push_back(std::move(lib_));
    pag->PrmTxt = params;
    // A main window's page takes its parameters from the command line: the page stands in
    // a window with an opener, as a page opened with parameters does.
    wnd.SetOwner(params.empty() ? nullptr : &opener_);
    Bridge().cmds.clear();
    ASSERT_EQ(Frn().scr->RunMain(pag->ScrObj, nullptr), 1);
  }
  // Runs a function of the page's script to its end, resuming while it waits for the server;
  // each message box takes the next answer (then "1") and is kept in `shown` as
  // "text|title|buttons".
  void Run(const std::u16string& call, std::deque<std::u16string> answers = {}) {
    RunToEnd(call, [&](const Posted& p) {
      posted.push_back(p);
      if (p.code != 12) return;
      shown.push_back(p.p[0] + u"|" + p.p[1] + u"|" + p.p[2] + (p.p[3] != u"(null)" ? u"|" + p.p[3] : u""));
      std::u16string a = u"1";
      if (!answers.empty()) {
        a = answers.front();
        answers.pop_front();
      }
      wnd.SetVntRet(a.c_str());
    });
    for (const Posted& p : Actions()) posted.push_back(p);
  }
  // A page value (the variable store holds the placeholders' values) and a path below it.
  // A value as frn.set writes it: into the page's control element of that id (an input
  // field from ZOinp.so beside the test program), else into the variable.
  void Put(const zchar* id, const std::u16string& v) {
    if (ObjetoX* x = ObjetoX::From(Base::FindElmById(pag.get(), id))) x->SetVal(v.c_str());
    else pag->VarLst->GetChild(id, 0, 1, 0)->SetVal(v.c_str());
  }
  void PutAt(std::initializer_list<const zchar*> path, const std::u16string& v) {
    EXml* e = pag->VarLst;
    for (const zchar* p : path) e = e->GetChild(p, 0, 1, 0);
    e->SetVal(v.c_str());
  }
  std::u16string VarAt(std::initializer_list<const zchar*> path) {
    EXml* e = pag->VarLst;
    for (const zchar* p : path) {
      e = e ? e->GetChild(p, 0, 0, 0) : nullptr;
    }
    return e ? e->GetVal() : u"(none)";
  }

  // A field or grid element in the page's edit group, answering before the placeholders.
  DocCellElm* AddCell(const std::u16string& id) {
    Grupo* into = pag->EdtGrp ? static_cast<Grupo*>(pag->EdtGrp) : pag.get();
    auto* e = new DocCellElm(&wnd, into, id);
    into->InsChild(0, e);
    return e;
  }
  // The grid of that id with n entry rows and the empty last row.
  DocCellElm* Grid(const std::u16string& id, int n) {
    DocCellElm* g = AddCell(id);
    g->rows = n + 1;
    return g;
  }
  static std::u16string At(DocCellElm* g, const std::u16string& row, const std::u16string& col) {
    return g->cells[{row, col}];
  }
  static void Cells(DocCellElm* g, const std::u16string& row,
                    const std::vector<std::pair<const zchar*, const zchar*>>& cells) {
    for (auto [c, v] : cells) g->cells[{row, c}] = v;
  }

  SrvPeer srv;
  std::vector<std::u16string> shown;
  std::vector<Posted> posted;  // every action the runs posted to the window
  std::vector<std::vector<PeerTree>> batches;

private:
  TempDir libs_;  // the program's libraries but the control libraries
  std::mutex m_;
  std::unique_ptr<PagZ> lib_;
  RecordingVnt2 opener_;
};
