// The window's event queue and its event step against the bare minimum: a std::deque behind
// a std::mutex for the queue, and the bare queue for the step. The queue's lock is the
// platform's own auto-reset event; key events are served to a window that takes them.
#include <benchmark/benchmark.h>

#include <deque>
#include <mutex>

#include "api/ApiTbl.h"
#include "win/VntZ.h"
#include "zapi/tables/Threads.h"
#include "zfrn/windows/base/VnEvnt2.h"
#include "zfrn/windows/base/VntEvntGrp2.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// The platform's events, the only slots the queue uses.
ApiTbl* Events() {
  // The lambda runs once, on the first call, and the static keeps the table alive to the end of
  // the program, so the returned pointer can be stored freely. a{} leaves the slots that are not
  // assigned here null; code that calls another service through this table would call a null
  // pointer.
  static ApiTbl t = [] {
    ApiTbl a{};
    a.EvntNvo = zapi::EvntNvo;
    a.EvntSet = zapi::EvntSet;
    a.EvntReset = zapi::EvntReset;
    a.EvntWait = zapi::EvntWait;
    a.EvntDel = zapi::EvntDel;
    return a;
  }();
  return &t;
}

// Has to divide both kEvents and kKeys. The outer loops step by kBatch and add a full batch each
// time, so with a batch of 7 they would handle more events than SetItemsProcessed reports.
constexpr int kBatch = 10;         // events in the queue at a time
// With batches of ten this makes 100,000 rounds of filling and emptying the queue per iteration.
constexpr int kEvents = 1000000;   // per run

// Adds ten key and mouse events (one file-data event among them overtakes), then serves them.
void BM_VntEvntGrp2_AddServe(benchmark::State& state) {
  VntEvntGrp2 q(Events(), nullptr);
  for (auto _ : state) {
    for (int n = 0; n < kEvents; n += kBatch) {
      for (int i = 0; i < kBatch; ++i) {
        // The test for 5 comes first because 5 is odd and would otherwise become a mouse event. A
        // batch is keys at 0, 2, 4, 6 and 8, mouse moves at 1, 3, 7 and 9, and one file-data
        // event. The loop after it serves until GetFirst gives null, so each batch starts on an
        // empty queue.
        if (i == 5) q.AddFileData(u"f", 0, nullptr);
        else if (i & 1) q.AddMouse(kMouseMove, i, n, 0, 0, 0);
        else q.AddKey(i, kKeyChar, 0, 0, 0);
      }
      while (VnEvnt* e = q.GetFirst()) q.DelEvnt(e);
    }
  }
  // One item is an event both added and served, so the rate covers the pair and not a single queue
  // operation.
  state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_VntEvntGrp2_AddServe)->Unit(benchmark::kMillisecond);

// The same adds and serves through a deque and a mutex (no priorities kept).
void BM_DequeMutex_AddServe(benchmark::State& state) {
  // The deque holds raw pointers and owns the events until they are popped; the serving loop then
  // deletes them. Each batch is drained completely, so none is left when q goes out of scope.
  std::deque<VnEvnt*> q;
  std::mutex m;
  // The caller's new is evaluated before the call, so the allocation happens outside the lock and
  // only push_back is done under it.
  auto add = [&](VnEvnt* e) {
    std::lock_guard<std::mutex> l(m);
    q.push_back(e);
  };
  for (auto _ : state) {
    for (int n = 0; n < kEvents; n += kBatch) {
      for (int i = 0; i < kBatch; ++i) {
        // The mix must stay the same as in BM_VntEvntGrp2_AddServe, position by position, or the
        // two results stop being comparable.
        if (i == 5) add(new VnEvntI2(u"f", 0, nullptr));
        else if (i & 1) add(new VnEvntM2(kMouseMove, i, n, 0, 0, 0));
        else add(new VnEvntK2(i, kKeyChar, 0, 0, 0));
      }
      for (;;) {
        VnEvnt* e = nullptr;
        {
          // The guard's block ends before the delete, so the event is freed with the mutex
          // released. The break on an empty deque leaves the endless loop, and the guard's
          // destructor unlocks on that way out too.
          std::lock_guard<std::mutex> l(m);
          if (q.empty()) break;
          e = q.front();
          q.pop_front();
        }
        delete e;
      }
    }
  }
  // Counted the same way as for the window's queue, so the items per second of both can be set
  // side by side.
  state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_DequeMutex_AddServe)->Unit(benchmark::kMillisecond);

// A window that takes every key event; the services are never reached by the step.
class KeyWnd final : public Vnt2 {
public:
  // Apart from the key and mouse handlers, the overrides return constants or do nothing, so no
  // page work can slip into the timing.
  int GetKind() override { return 0; }
  int OnPaint(DevCon*, int, int, int, int) override { return 0; }
  int OnSetFocus(unsigned, ZWParam, ZLParam) override { return 0; }
  int OnKillFocus(unsigned, ZWParam, ZLParam) override { return 0; }
  int OnSize(unsigned, ZWParam, ZLParam) override { return 0; }
  int OnTimer(int, int, ZLParam) override { return 0; }
  int SetMenuLock() override { return 0; }
  int ClrMenuLock() override { return 0; }
  int FocusOnKey(int) override { return 0; }
  int Reserved28() override { return 0; }
  int OnDestroy(unsigned, ZWParam, ZLParam) override { return 0; }
  int OnClose(unsigned, ZWParam, ZLParam) override { return 0; }
  // Marking the event done and returning 1 is all the work a key gets here. Anything added to this
  // handler is paid 100,000 times per iteration and would be read as the cost of the step.
  int OnKeyEvnt(VnEvntK* e) override {
    MarkDone(e);
    return 1;
  }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  int RunDebug(int, ScrDebug*, int) override { return 0; }
  int IsModal() override { return 0; }
  Base* GetRootGrp() override { return nullptr; }
  Base* GetPag(int) override { return nullptr; }
  const zchar* GetRootAtt(const zchar*, int) override { return nullptr; }
  // Taken like a key, although BM_OnUser_KeyEvents queues keys only.
  int OnMouseEvnt(VnEvntM* e) override { MarkDone(e); return 1; }
  // Unlike the key and mouse handlers, this one neither marks the event done nor returns 1.
  int OnFileEvnt(VnEvntI*) override { return 0; }
  int OpenMacroDlg(const zchar*) override { return 0; }
  int StorePag(int, const zchar*) override { return 0; }
  int Undo() override { return 0; }
  int Redo() override { return 0; }
  int Copy() override { return 0; }
  int Paste() override { return 0; }
  int CutSel() override { return 0; }
  int Del() override { return 0; }
  int FindNext() override { return 0; }
  int ToggleFntJ() override { return 0; }
  int IsMenuLock() override { return 0; }
  void Relayout() override {}
  void SetCapture(Base*) override {}
  void RelCapture() override {}
  void SetCursor(int) override {}
  void SetMouseHold(int) override {}
  void SetMouseOff(int) override {}
  void SetProgress(int) override {}
  const zchar* GetPagName(int, int) override { return u""; }
  const zchar* GetXmlTxt(int, int) override { return nullptr; }
  int* GetBreaks(int, int*) override { return nullptr; }
  int NewPag() override { return 0; }
  int SavePagAs(const zchar*, int, int, int*) override { return 0; }
  int SelFromTo(int, int) override { return 0; }
  int MoveToLine(int) override { return 0; }
  const zchar* GetSrchOpt(int) override { return nullptr; }
  const zchar* Search(int, const zchar*, const zchar*, const zchar*, const zchar*,
                      const zchar*) override { return nullptr; }
  int OpenFile(const zchar*) override { return 0; }
  void ToggleSplit() override {}
  int SetEdtMode(int, int, int) override { return 0; }
  void SetMsgBar(int, const zchar*) override {}
  void GetClientDim(int*, int*) override {}
  void SetTitle(const zchar*) override {}
  void SetFocus(Base*, int) override {}
  int Close(int, int) override { return 0; }
  Zwnd* NvoWndPopup(const zchar*, int, int, int, int, VntZ*) override { return nullptr; }
  Zwnd* NvoWndDlg(int, const zchar*, int, int, int, int, VntZ*) override { return nullptr; }
  const zchar* GetSrvPag() override { return u""; }
  void SetSrvPag(const zchar*, int) override {}
  const zchar* GetCfg(const zchar*, const zchar*, int) override { return nullptr; }
  int SetCfg(const zchar*, const zchar*, const zchar*) override { return 0; }
  void ClosePopups(int) override {}
  int InsElm(const zchar*) override { return 0; }
  int OpenHome(int) override { return 0; }
  int OpenPag(const zchar*, int, int, int, const zchar*, const zchar*, const zchar*,
              const zchar*, const zchar*, const zchar*) override { return 0; }
  void Exit() override {}
  const zchar* GetSelEdtPag() override { return nullptr; }
  int RebuildBars() override { return 0; }
  GrpR* GetRepGrp(int) override { return nullptr; }
  int SetPagCaret(int) override { return 0; }
  int SetPagTxt(const zchar*, const zchar*, const zchar*, const int*, int, int, int,
                int) override { return 0; }
  const zchar* GetPagTit() override { return nullptr; }
  void SetPagTit(const zchar*) override {}
  const zchar* GetPagAtt(const zchar*) override { return nullptr; }
  void SetPagAtt(const zchar*, const zchar*) override {}
  const zchar* GetCmdArg(int) override { return nullptr; }
  int GetObjProp(const zchar*, const zchar*, zchar*, int, EXml*, int*) override { return 0; }
  int SetObjProp(const zchar*, const zchar*, const zchar*, EXml*) override { return 0; }
  int GetGrpProp(const zchar*, const zchar*, zchar*, int) override { return 0; }
  int SetGrpProp(const zchar*, const zchar*, const zchar*) override { return 0; }
  int WriteValRec(ValRecArgs*) override { return 0; }
  int ReadValRec(ValRecArgs*) override { return 0; }
  int LoadXmlVals(EXml*) override { return 0; }
  void SetCmdName(const zchar*) override {}
  void AddCmdArg(EXml*) override {}
  int ExecFrnCmd(int, int, int*, int*, int*, ScrDebug*, EXml*) override { return 0; }
  // Returns 1 where the neighbouring command stubs return 0.
  int ExecFrnCmdLst(const zchar*, EXml*, EXml*) override { return 1; }
  int GetPagPrm(EXml*, EXml*) override { return 0; }
  int PostAction(int, int, const zchar*, const zchar*, const zchar*) override { return 0; }
  int ExecMenuCmd(int, int, const zchar*) override { return 0; }
  int ReadSrvFile(const zchar*, uint32_t, int, Base*) override { return 0; }
  void OnSrvFile(const zchar*, int, const void*) override {}
  const zchar* GetEmpName() override { return u""; }
  void SetEmpName(const zchar*) override {}
  void RelayoutMain() override {}
  Zdbs* NvoCnc() override { return nullptr; }
  void DelCnc(Zdbs*) override {}
  EXml* GetSession() override { return nullptr; }
  void ClrSession() override {}
  // Hands back the caller's own pointer, so the result lives only as long as the text passed in.
  const zchar* Translate(const zchar* t) override { return t; }
  int GetDocType(const zchar*, EXml*) override { return 0; }
  const zchar* GetToolDim() override { return nullptr; }
#pragma GCC diagnostic pop
};

// A tenth of kEvents: 10,000 batches of ten per iteration. Both key benchmarks use it, so their
// times compare directly.
constexpr int kKeys = 100000;

// 100,000 key events, queued ten at a time as typing queues them, each served by one event
// step (no platform window: the wakes go nowhere).
void BM_OnUser_KeyEvents(benchmark::State& state) {
  // Set before the window is constructed, so the event table is already in place for the
  // constructor and for every step in the loop.
  Frn().api = Events();
  KeyWnd w;
  for (auto _ : state) {
    // Receives what OnUser writes through its first argument; the benchmark does not read it.
    int r;
    for (int n = 0; n < kKeys; n += kBatch) {
      for (int i = 0; i < kBatch; ++i) w.GetEvnts()->AddKey('a', kKeyChar, 0, 0, 0);
      // A fixed count and not a test for an empty queue: ten steps for ten keys, which relies on
      // one step serving one event. If a step served fewer, the queue would grow from batch to
      // batch and the timing would drift.
      for (int i = 0; i < kBatch; ++i) w.OnUser(&r, 0, 0);
    }
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
  Frn().api = nullptr;
}
BENCHMARK(BM_OnUser_KeyEvents)->Unit(benchmark::kMillisecond);

// The same events taken out of the bare queue.
void BM_BareQueue_KeyEvents(benchmark::State& state) {
  // A queue of its own with the same events table but no window, so the time by which
  // BM_OnUser_KeyEvents exceeds this one is the share of the event step.
  VntEvntGrp2 q(Events(), nullptr);
  for (auto _ : state) {
    for (int n = 0; n < kKeys; n += kBatch) {
      for (int i = 0; i < kBatch; ++i) q.AddKey('a', kKeyChar, 0, 0, 0);
      // GetFirst gives null on an empty queue, which is not tested here because exactly ten keys
      // were added just before. Keep the two loop counts equal, or DelEvnt would be handed that
      // null.
      for (int i = 0; i < kBatch; ++i) q.DelEvnt(q.GetFirst());
    }
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_BareQueue_KeyEvents)->Unit(benchmark::kMillisecond);

}  // namespace
