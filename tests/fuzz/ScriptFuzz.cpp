// Fuzz entry: page scripts, which come from page files, compiled and run.
//
// Input: UTF-8 text (malformed bytes become U+FFFD, "\n" becomes a carriage return). It is
// compiled as a unit; when it compiles (or fails but has a class Main) its Main runs in
// one-step mode for a bounded number of passes, so that endless loops end the run.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Class.h"
#include "Funcion.h"
#include "HostCtx.h"
#include "ScrCtx.h"
#include "Variable.h"
#include "shared/ztext.h"
#include "support/XmlTree.h"

namespace {
constexpr int kPasses = 3000;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  static HostCtx host = [] {
    HostCtx h;
    h.Xml = &LinkedXml();
    return h;
  }();
  GetScrCtx().host = &host;
  std::u16string src = FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  for (char16_t& c : src)
    if (c == u'\n') c = u'\r';
  int ok = 1;
  auto root = std::make_unique<Class>(0, src.c_str(), &ok, nullptr, nullptr, 0);
  int site = 0, pos = 0;
  root->GetErr(&site, &pos);
  if (!ok && (pos < 0 || pos > static_cast<int>(src.size()))) __builtin_trap();  // a position outside the source
  Class* main = root->FindCls(u"Main");
  if (!main) return 0;
  auto obj = std::make_unique<Objeto>(main);
  Funcion* f = obj->FindFun(u"Main");
  if (!f) return 0;
  f->BeginCall(0, nullptr);
  Variable res;
  int wait = 0, restart = 1;
  for (int pass = 0; pass < kPasses; ++pass) {
    int done = 0, steps = 0;
    if (!f->Exec(kModeOneStep, restart, &done, &wait, &steps, obj.get(), nullptr, &res) || done) break;
    restart = 0;
  }
  res.GetTxt();
  return 0;
}
