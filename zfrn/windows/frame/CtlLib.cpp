// Loading control plug-ins by tag, with the plain-name rule.
#include "zfrn/windows/frame/CtlLib.h"

#include "api/ApiTbl.h"
#include "zfrn/windows/frame/FrnCtx.h"

// Turns an element's tag into a control made by a plug-in library. CtlLibLst::Find gives the tag's
// entry, and its NvoCtl takes a name from LibName, loads the module and binds its entry points
// once for all later calls. The list hangs on FrnCtx, and FreeAll has to run before it is deleted,
// or the modules stay loaded.
std::u16string CtlLib::LibName(const zchar* tag, const zchar* dll) {
  std::u16string name;
  if (dll) {
    name = dll;
    for (zchar& c : name)
      if (c == u'/') c = u'\\';
  } else {
    name = u"ZO";
    if (tag) name += tag;
  }
  if (name.empty() || name.size() > kMaxName) return {};
  for (zchar c : name) {
    const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                       (c >= u'0' && c <= u'9') || c == u'_';
    if (!plain) return {};
  }
  return name;
}

BotonVrt* CtlLib::NvoCtl(ObjBs* host, const zchar* dll) {
  FrnCtx& f = Frn();
  if (!nvo_ && !failed_) {
    const std::u16string name = LibName(tag_.c_str(), dll);
    void* module = name.empty() || !f.api ? nullptr : f.api->LibLoad(name.c_str(), 0);
    if (module) {
      module_ = module;
      nvo_ = reinterpret_cast<NvoObjDLLFn>(f.api->LibGetProc(module, "NvoObjDLL"));
      del_ = reinterpret_cast<DelObjDLLFn>(f.api->LibGetProc(module, "DelObjDLL"));
    }
    // Also reached when the module loaded but lacks NvoObjDLL; module_ stays set, so FreeAll still
    // frees it.
    if (!nvo_) failed_ = 1;
  }
  if (!nvo_) return nullptr;
  return nvo_(tag_.c_str(), host, f.win, f.host);
}

CtlLibLst::~CtlLibLst() {
  for (CtlLib* l : libs_) delete l;
}

CtlLib* CtlLibLst::Find(const zchar* tag) {
  const std::u16string key = tag ? tag : u"";
  for (CtlLib* l : libs_)
    if (l->tag_ == key) return l;
  libs_.push_back(new CtlLib(key.c_str()));
  return libs_.back();
}

void CtlLibLst::FreeAll(ApiTbl* api) {
  for (CtlLib* l : libs_) {
    if (l->module_ && api) api->LibFree(l->module_);
    delete l;
  }
  // Emptied so that the destructor does not delete the entries again.
  libs_.clear();
}

CtlLibLst* GetCtlLibLst() {
  FrnCtx& f = Frn();
  if (!f.ctlLibs) f.ctlLibs = new CtlLibLst;
  return f.ctlLibs;
}
