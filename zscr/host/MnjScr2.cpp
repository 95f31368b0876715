// The script manager.
#include "MnjScr2.h"

#include <memory>
#include <new>

#include "Class.h"
#include "Funcion.h"
#include "PrbScr.h"
#include "Run.h"
#include "ScrCtx.h"
#include "scr/MnjFrnScr.h"
#include "scr/ObjExtern.h"
#include "xml/EXml.h"

namespace {
// What runs out of memory outside a statement (making the instance, preparing a call)
// fails the call; the page is told when there is one.
void ShowNoMemory(ScrPage page) noexcept {
  // Building the message allocates too and may throw again; since this function is noexcept,
  // letting that escape would end the process, so it is swallowed and the page simply gets no
  // message.
  try {
    if (MnjFrnScr* bridge = ScrBridge(); bridge && page) {
      std::u16string msg = ScrErrText(kMsgNoMemory);
      msg += u": ";
      bridge->ShowErr(page, msg.c_str(), 0);
    }
  } catch (...) {
  }
}

ScrPage PageOf(Objeto* obj) { return obj ? obj->GetOwnerPag() : nullptr; }
}  // namespace

// Failure takes two forms: a null return with ok 0 means the source did not compile or memory ran
// out, while null with ok 1 means there is no Main class. A caller that passes no ok pointer
// cannot tell them apart.
Objeto* MnjScr2::NvoObjScr(int firstLine, const zchar* source, int* ok, ScrPage page,
                           const int* breakpoints, int breakpointCount) {
  int local = 1;
  if (!ok) ok = &local;
  *ok = 1;
  try {
    auto root = std::make_unique<Class>(firstLine, source, ok, page, breakpoints, breakpointCount);
    if (!*ok) return nullptr;  // the error was shown through the bridge
    Class* main = root->FindCls(u"Main");
    if (!main) return nullptr;  // a unit without Main: no script object, ok stays 1
    // The unique_ptr still holds the class tree here, so if making the object throws, the tree is
    // freed on the way to the handler.
    Objeto* obj = new Objeto(main);
    root.release();  // lives on as the parent of Main until DelObjScr
    return obj;
  } catch (const std::bad_alloc&) {
    *ok = 0;
    ShowNoMemory(page);
    return nullptr;
  }
}

void MnjScr2::DelObjScr(Objeto* obj) {
  if (!obj) return;
  // The class and its parent are fetched before the object goes, because the lookup runs on the
  // object. Deleting the parent frees the root that NvoObjScr released.
  Class* cls = obj->FindCls(nullptr);
  Script2* root = cls ? cls->GetParent() : nullptr;
  delete obj;
  delete (root ? root : cls);
}

// Compiles into a temporary root that is gone before the message is fetched; only the numeric
// code, site and position outlive it. The message is empty when site is 0.
int MnjScr2::ParseScr(const zchar* source, ScrPage page, int* siteId, int* position,
                      const zchar** message) {
  int ok = 1, site = 0, pos = 0, code = 0;
  try {
    Class root(0, source, &ok, page, nullptr, 0);
    code = root.GetErr(&site, &pos);
  } catch (const std::bad_alloc&) {
    ok = 0, site = kErrNoMemory, pos = 0, code = kMsgNoMemory;
    ShowNoMemory(page);
  }
  if (siteId) *siteId = site;
  if (position) *position = pos;
  if (message) *message = site ? ScrErrText(code) : u"";
  return ok;
}

int MnjScr2::RunMain(Objeto* obj, ScrDebug* debug) {
  try {
    return RunMainOf(obj, debug);
  } catch (const std::bad_alloc&) {
    ShowNoMemory(PageOf(obj));
    return 0;
  }
}

int MnjScr2::RunDebug(Objeto* obj, int mode, int restart, int* done, int* steps, ScrDebug* debug,
                      void*, EXml* result) {
  if (!obj) return 1;
  try {
    return RunStep(obj, mode, restart, done, steps, debug, result);
  } catch (const std::bad_alloc&) {
    ShowNoMemory(PageOf(obj));
    // The run is reported as finished, so a caller that steps until done does not continue a run
    // that failed.
    if (done) *done = 1;
    return 0;
  }
}

// Splits in one pass with a quote flag: "f(a,'b,c')" gives the name f and the arguments "a" and
// "b,c", as the comma inside quotes does not separate.
ScrCallText ParseCallText(const zchar* call) {
  ScrCallText c;
  const std::u16string text = call ? call : u"";
  const size_t open = text.find(u'(');
  c.name = text.substr(0, open);
  if (open == std::u16string::npos) return c;
  c.hasArgs = true;
  std::u16string arg;
  bool quoted = false;
  // The index runs one past the text so that an unclosed call still delivers its last argument:
  // "f(a" yields "a".
  for (size_t i = open + 1;; ++i) {
    const bool end = i >= text.size();
    const zchar ch = end ? 0 : text[i];
    if (!end && ch == u'\'') quoted = !quoted;
    if (end || (!quoted && (ch == u',' || ch == u')'))) {
      if (arg.size() >= 2 && arg.front() == u'\'' && arg.back() == u'\'') arg = arg.substr(1, arg.size() - 2);
      c.args.push_back(arg);
      arg.clear();
      if (end || ch == u')') break;
      continue;
    }
    arg += ch;
  }
  return c;
}

int MnjScr2::ExecFun(Objeto* obj, const zchar* call, int mode, int restart, int* done, int* steps,
                     ScrDebug* debug, void*, EXml* result, EXml* args) {
  if (!obj) return 1;
  try {
    // Only a restart parses the text and pushes the call; later steps of the same run go straight
    // to RunStep. An unknown function pushes nothing, yet RunStep is still called.
    if (restart) {
      const ScrCallText c = ParseCallText(call);
      if (Funcion* f = obj->FindFun(c.name.c_str())) {
        PushCall(obj, f);
        for (const std::u16string& a : c.args) f->SetNextArgTxt(a.c_str());
        // XML arguments follow the text ones, starting at the third child: of five children, those
        // at 2, 3 and 4 are passed.
        if (args)
          for (size_t i = 2; i < args->GetChildCount(nullptr); ++i) f->SetNextArgXml(args->GetChildAt(i));
      }
    }
    return RunStep(obj, mode, restart, done, steps, debug, result);
  } catch (const std::bad_alloc&) {
    ShowNoMemory(PageOf(obj));
    if (done) *done = 1;
    return 0;
  }
}

int MnjScr2::RunTest(ScrDebug* debug) { return PrbScr(debug) ? 1 : 0; }

void MnjScr2::SendTick(ObjExtern* obj) {
  if (obj) obj->RunTick();
}
