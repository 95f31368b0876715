// CtlLibLst and CtlLib: the control plug-in libraries, one entry per element tag.
#pragma once

#include <string>
#include <vector>

#include "ZDefs.h"
#include "ctl/BotonVrt.h"

class ObjBs;
struct ApiTbl;

// One control library: bound on the first element of its tag; a failed load is marked and
// never tried again.
class CtlLib {
public:
  // The longest library name that is loaded.
  static constexpr size_t kMaxName = 64;

  explicit CtlLib(const zchar* tag) : tag_(tag ? tag : u"") {}

  // The control for one element, or null. dll is the element's "dll" attribute or null; it
  // counts only on the first load of the tag. The library name ("/" read as "\", or "ZO"
  // and the tag) must be a plain name of letters, digits and "_", loaded from the program's
  // folder: a page must not name any library on the machine. Anything else fails like a
  // missing library.
  BotonVrt* NvoCtl(ObjBs* host, const zchar* dll);

  const std::u16string& GetTag() const { return tag_; }
  void* GetModule() const { return module_; }
  DelObjDLLFn GetDel() const { return del_; }
  int IsFailed() const { return failed_; }
  // The library name NvoCtl loads for this tag and dll value; empty when it is refused.
  static std::u16string LibName(const zchar* tag, const zchar* dll);

private:
  friend class CtlLibLst;
  std::u16string tag_;          // the lookup key, compared exactly
  void* module_ = nullptr;      // null until loaded
  NvoObjDLLFn nvo_ = nullptr;
  DelObjDLLFn del_ = nullptr;
  int failed_ = 0;
};

// The process-wide list; entries are appended one at a time and never removed.
class CtlLibLst {
public:
  CtlLibLst() = default;
  ~CtlLibLst();  // deletes the entries; modules are freed by FreeAll
  CtlLibLst(const CtlLibLst&) = delete;
  CtlLibLst& operator=(const CtlLibLst&) = delete;

  // The entry of the tag, or a new empty entry appended at the end.
  CtlLib* Find(const zchar* tag);
  int GetCount() const { return static_cast<int>(libs_.size()); }
  CtlLib* GetAt(int i) const { return i >= 0 && i < GetCount() ? libs_[i] : nullptr; }
  // Frees each loaded module and deletes every entry.
  void FreeAll(ApiTbl* api);

private:
  std::vector<CtlLib*> libs_;  // owned
};

// The process-wide list, made on first use.
CtlLibLst* GetCtlLibLst();
