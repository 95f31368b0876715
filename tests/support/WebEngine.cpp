// The stand-in web engine: generated page scripts run in the real script engine.
#include "support/WebEngine.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "HostCtx.h"
#include "api/ApiTbl.h"
#include "scr/MnjScr.h"
#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/NetCnc.h"
#include "support/RecordingMnjFrnScr.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"

namespace {

// Runs page scripts for tests in the script engine loaded as Zscr. One process-wide record holds
// the XML table, host record, error bridge and script manager; it is built on first use and shared
// by every WebEngine, which itself keeps just its script object and last error text. Loading cuts
// the script out of the page, compiles it and runs Main; Call then starts a function and resumes
// it when the bridge's busy callback signals a wake. The bridge's reports are emptied before each
// load or call, so an error text covers that one alone.
ScrPage Page() { return reinterpret_cast<ScrPage>(7); }

// The bridge of the engine's pages: it keeps their error reports and records nothing else.
class EngineBridge : public RecordingMnjFrnScr {
public:
  EngineBridge() { keepCalls = false; }
  int ShowErr(ScrPage, const zchar* text, int pos) override {
    Note(std::u16string(text ? text : u"") + u" at " + FromUtf8(std::to_string(pos)));
    return 1;
  }
  void ShowSrtErr(ScrPage, const zchar* text, int) override { Note(text ? text : u""); }
  // The reports since the last call, taken.
  std::u16string Take() {
    std::lock_guard<std::mutex> l(m_);
    std::u16string e;
    // Swapping under the lock empties the store in the same step, so no report is lost or handed
    // out twice.
    e.swap(errors_);
    return e;
  }

private:
  void Note(const std::u16string& e) {
    std::lock_guard<std::mutex> l(m_);
    if (!errors_.empty()) errors_ += u"\n";
    errors_ += e;
  }
  std::mutex m_;
  std::u16string errors_;
};

// Everything the libraries may keep: made once, never destroyed.
struct Process {
  Process() {
    OpenXmlH(&xml, &NetCnc(), api.Tbl());
    host.Api = api.Tbl();
    host.Cnc = &NetCnc();
    host.Xml = &xml;
    // A flag of 0 counts as a wake. It is counted under the mutex that Call waits with, so it
    // cannot slip in between Call's check and its sleep.
    bridge.onVntBusy = [this](ScrPage, int flag, int) {
      std::lock_guard<std::mutex> l(m);
      if (!flag) ++wakes;
      cv.notify_all();
    };
    // If the library or its entry point is not found, mgr stays null and LoadScript reports it.
    if (void* lib = api.Tbl()->LibLoad(u"Zscr", 0)) {
      auto nvo = reinterpret_cast<NvoMnjScrFn>(api.Tbl()->LibGetProc(lib, "NvoMnjScr"));
      if (nvo) mgr = nvo(&bridge, &host);
    }
  }
  XmlTbl xml{};
  ApiTblDouble api;
  HostCtx host{};
  EngineBridge bridge;
  MnjScr* mgr = nullptr;
  std::mutex m;
  std::condition_variable cv;
  int wakes = 0;
};

Process& Proc() {
  static Process* p = new Process();
  return *p;
}

EXml* FieldsElm(const WebEngine::Fields& fields, const zchar* name) {
  EXml* e = Proc().xml.NvoElm();
  e->SetName(name);
  for (const auto& [n, v] : fields) e->AddChild(n.c_str(), v.c_str());
  // Runs after the fields are added, so that it covers them. The caller deletes the element.
  e->EscTree();
  return e;
}

}  // namespace

WebEngine::WebEngine() { Proc(); }

XmlTbl& WebEngine::Xml() { return Proc().xml; }

MnjScr* WebEngine::Mgr() { return Proc().mgr; }

WebEngine::~WebEngine() { Unload(); }

void WebEngine::SetServer(int port) {
  Process& p = Proc();
  // The bridge is shared, so the address holds for every WebEngine in the process.
  p.bridge.srvAddr = u"127.0.0.1:" + FromUtf8(std::to_string(port));
  p.bridge.hasSrvAddr = true;
}

void WebEngine::Unload() {
  if (obj_ && Proc().mgr) Proc().mgr->DelObjScr(obj_);
  obj_ = nullptr;
}

std::u16string WebEngine::ScriptOf(const std::u16string& pageText) {
  static const std::u16string kOpen = u"<![CDATA[", kClose = u"]]></script>", kSplit = u"]]]]><![CDATA[>";
  const size_t tag = pageText.find(u"<script>");
  if (tag == std::u16string::npos) return u"";
  const size_t from = pageText.find(kOpen, tag);
  if (from == std::u16string::npos) return u"";
  // The end marker includes the closing tag, so the "]]>" inside a split section does not cut the
  // script short.
  const size_t to = pageText.find(kClose, from);
  if (to == std::u16string::npos) return u"";
  std::u16string out = pageText.substr(from + kOpen.size(), to - from - kOpen.size());
  // A "]]>" of the script is written as two sections: "]]" + "]]><![CDATA[" + ">".
  for (size_t at = 0; (at = out.find(kSplit, at)) != std::u16string::npos; at += 3) out.replace(at, kSplit.size(), u"]]>");
  return out;
}

bool WebEngine::Load(const std::u16string& pageText) {
  const std::u16string script = ScriptOf(pageText);
  if (script.empty()) {
    error_ = u"the page has no script";
    return false;
  }
  return LoadScript(script);
}

bool WebEngine::LoadScript(const std::u16string& script) {
  Unload();
  error_.clear();
  Process& p = Proc();
  if (!p.mgr) {
    error_ = u"Zscr.so not loaded";
    return false;
  }
  p.bridge.Take();
  int ok = 0;
  obj_ = p.mgr->NvoObjScr(0, script.c_str(), &ok, Page(), nullptr, 0);
  // A failed Main drops the object, which leads into the same error path as a failed compile.
  if (obj_ && !p.mgr->RunMain(obj_, nullptr)) Unload();
  if (!obj_) {
    error_ = p.bridge.Take();
    if (error_.empty()) error_ = ok ? u"no class Main" : u"compile error";
    return false;
  }
  return true;
}

std::u16string WebEngine::Call(const zchar* fun, const Fields& form, const Fields& header) {
  Process& p = Proc();
  // error_ is left alone here and still tells why the load failed.
  if (!obj_) return u"<not done>";
  p.bridge.Take();
  EXml* args = p.xml.NvoElm();
  // a and b come first, so the form and the headers are the third and fourth arguments.
  args->AddChild(u"a", nullptr);
  args->AddChild(u"b", nullptr);
  EXml* eForm = FieldsElm(form, u"eForm");
  EXml* eHeader = FieldsElm(header, u"eHeader");
  args->AddChildCopy(eForm, 0);
  args->AddChildCopy(eHeader, 0);
  // args holds copies, so the two originals are deleted here.
  p.xml.DelElm(eForm);
  p.xml.DelElm(eHeader);
  EXml* res = p.xml.NvoElm();
  int done = 0, steps = 0, passes = 0;
  int seen;
  {
    std::lock_guard<std::mutex> l(p.m);
    // Read before the first run: a wake that arrives during the run is then already newer, and the
    // wait below returns at once.
    seen = p.wakes;
  }
  int r = p.mgr->ExecFun(obj_, fun, 0, 1, &done, &steps, nullptr, nullptr, res, args);
  // A step that waits for the server returns early; the reply's reader wakes the window.
  while (r && !done && ++passes < 200) {
    std::unique_lock<std::mutex> l(p.m);
    // There are at most 199 resumes, each after a wait of up to 5 seconds. A timeout leaves done
    // at 0, which gives "<not done>".
    if (!p.cv.wait_for(l, std::chrono::seconds(5), [&] { return p.wakes > seen; })) break;
    seen = p.wakes;
    // Released before the script runs on, because the busy callback locks the same mutex.
    l.unlock();
    r = p.mgr->ExecFun(obj_, nullptr, 0, 0, &done, &steps, nullptr, nullptr, res, args);
  }
  std::u16string v = done ? std::u16string(res->GetVal()) : u"<not done>";
  p.xml.DelElm(res);
  p.xml.DelElm(args);
  error_ = p.bridge.Take();
  return v;
}
