// WEB: request selectors handed to the host's web-request function.
#include "WebObj.h"

#include <new>

#include "HostCtx.h"
#include "ScrCtx.h"
#include "scr/MnjFrnScr.h"
#include "shared/ztext.h"
#include "xml/EXml.h"

namespace {

// Invoke has its own branch for each of these names, so a method must be added in both places: a
// name listed only here would pass IsMethod and still get 0 from Invoke.
const zchar* const kWebMethods[] = {u"ok",    u"getHeaders", u"getFormData", u"setHttpHeader",
                                    u"write", u"fileName",   u"error"};

// Selectors of the host's web-request function.
enum WebSel : int { kSelHeaders = 0, kSelFormData = 1, kSelHttpHeader = 2, kSelWrite = 3 };

bool Is(const std::u16string& a, const zchar* b) { return TxtCmp(a.c_str(), b) == 0; }

}  // namespace

ClsExtern* NvoClsWeb(ScrPage) { return new ClsWeb; }

ObjExtern* ClsWeb::NvoObj(ScrPage page) {
  EXml* args = NvoArgList();
  if (!args) return nullptr;
  MnjFrnScr* bridge = ScrBridge();
  // Without a bridge the object is still made with a null request, and Invoke hands that null on
  // to the host's function.
  void* request = bridge ? bridge->GetWebReq(page) : nullptr;
  return new (std::nothrow) ObjWeb(page, this, args, request);
}

int ClsWeb::IsMethod(const zchar* name) {
  if (!name) return 0;
  for (const zchar* m : kWebMethods)
    if (TxtCmp(name, m) == 0) return 1;
  return 0;
}

ObjWeb::ObjWeb(ScrPage page, ClsWeb* cls, EXml* args, void* request)
    : page_(page), request_(request), args_(args), cls_(cls) {}

ObjWeb::~ObjWeb() { DelArgList(args_); }

void ObjWeb::BeginCall(const zchar* method) {
  method_ = method ? method : u"";
  // AddArg appends, so without this the arguments of the previous call would stand before the new
  // ones.
  args_->Clear();
}

void ObjWeb::AddArg(EXml* arg) {
  // The child count is the first free index: after Clear the first argument goes to 0, the next to
  // 1.
  EXml* child = args_->GetOrAddChildAt(args_->GetChildCount(nullptr));
  if (child) child->SetVal(arg ? arg->GetVal() : u"");
}

int ObjWeb::Invoke(int, int, int* ok, int*, int*, ScrDebug*, const zchar*, EXml* result) {
  // Set before the name is looked at, so an unknown method shows only in the return value 0.
  if (ok) *ok = 1;
  reply_.clear();
  HostCtx* host = GetScrCtx().host;
  WebReqFn web = host ? host->WebReq : nullptr;
  // The request methods: with no web-request function (the desktop client) they do nothing.
  auto request = [&](int selector, EXml* elm) {
    if (web && elm) web(request_, selector, elm);
    return 1;
  };
  if (Is(method_, u"getHeaders")) return request(kSelHeaders, result);
  if (Is(method_, u"getFormData")) return request(kSelFormData, result);
  // This method and "write" send the argument list out, where the two get methods pass the result
  // element to be filled.
  if (Is(method_, u"setHttpHeader")) return request(kSelHttpHeader, args_);
  if (Is(method_, u"write")) return request(kSelWrite, args_);
  if (Is(method_, u"ok")) {
    reply_ = host && host->SrvMode ? u"1" : u"0";
    if (result) result->SetVal(reply_.c_str());
    return 1;
  }
  if (Is(method_, u"fileName")) {
    MnjFrnScr* bridge = ScrBridge();
    // Asked again on each call, unlike the request handle, and a null answer becomes an empty
    // text.
    const zchar* file = bridge ? bridge->GetWebFile(page_) : nullptr;
    if (result) result->SetVal(file ? file : u"");
    return 1;
  }
  if (Is(method_, u"error")) {
    if (result) result->SetVal(error_.c_str());
    return 1;
  }
  return 0;
}
