// The script manager.
#include "MnjScr2.h"

#include <memory>

#include "Class.h"
#include "Funcion.h"
#include "PrbScr.h"
#include "Run.h"
#include "ScrCtx.h"
#include "scr/ObjExtern.h"
#include "xml/EXml.h"

Objeto* MnjScr2::NvoObjScr(int firstLine, const zchar* source, int* ok, ScrPage page,
                           const int* breakpoints, int breakpointCount) {
  int local = 1;
  if (!ok) ok = &local;
  *ok = 1;
  auto root = std::make_unique<Class>(firstLine, source, ok, page, breakpoints, breakpointCount);
  if (!*ok) return nullptr;  // the error was shown through the bridge
  Class* main = root->FindCls(u"Main");
  if (!main) return nullptr;  // a unit without Main: no script object, ok stays 1
  Objeto* obj = new Objeto(main);
  root.release();  // lives on as the parent of Main until DelObjScr
  return obj;
}

void MnjScr2::DelObjScr(Objeto* obj) {
  if (!obj) return;
  Class* cls = obj->FindCls(nullptr);
  Script2* root = cls ? cls->GetParent() : nullptr;
  delete obj;
  delete (root ? root : cls);
}

int MnjScr2::ParseScr(const zchar* source, ScrPage page, int* siteId, int* position,
                      const zchar** message) {
  int ok = 1;
  Class root(0, source, &ok, page, nullptr, 0);
  int site = 0, pos = 0;
  const int code = root.GetErr(&site, &pos);
  if (siteId) *siteId = site;
  if (position) *position = pos;
  if (message) *message = site ? ScrErrText(code) : u"";
  return ok;
}

int MnjScr2::RunMain(Objeto* obj, ScrDebug* debug) { return RunMainOf(obj, debug); }

int MnjScr2::RunDebug(Objeto* obj, int mode, int restart, int* done, int* steps, ScrDebug* debug,
                      void*, EXml* result) {
  if (!obj) return 1;
  return RunStep(obj, mode, restart, done, steps, debug, result);
}

ScrCallText ParseCallText(const zchar* call) {
  ScrCallText c;
  const std::u16string text = call ? call : u"";
  const size_t open = text.find(u'(');
  c.name = text.substr(0, open);
  if (open == std::u16string::npos) return c;
  c.hasArgs = true;
  std::u16string arg;
  bool quoted = false;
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
  if (restart) {
    const ScrCallText c = ParseCallText(call);
    if (Funcion* f = obj->FindFun(c.name.c_str())) {
      PushCall(obj, f);
      for (const std::u16string& a : c.args) f->SetNextArgTxt(a.c_str());
      if (args)
        for (size_t i = 2; i < args->GetChildCount(nullptr); ++i) f->SetNextArgXml(args->GetChildAt(i));
    }
  }
  return RunStep(obj, mode, restart, done, steps, debug, result);
}

int MnjScr2::RunTest(ScrDebug* debug) { return PrbScr(debug) ? 1 : 0; }

void MnjScr2::SendTick(ObjExtern* obj) {
  if (obj) obj->RunTick();
}
