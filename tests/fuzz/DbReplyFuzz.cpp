// Fuzz entry: server replies read by the database clients: an exec's reply merged into the
// reply tree, both generations' cursor answers turned into a table's answer, and a page
// answer of a session.
//
// Input: the payload of the one compressed frame the server sends back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ClsDb7.h"
#include "ClsDb8.h"
#include "ObjDb7.h"
#include "ObjDb8.h"
#include "Zdb8s2.h"
#include "common/DbEnv.h"
#include "support/CncPipe.h"
#include "support/XmlTree.h"

namespace {

XmlPtr Elm() { return XmlPtr(LinkedXml().NvoElm()); }

// A connected object whose server answers with the payload once.
ObjExtern* Connected(ClsExtern& cls, CncPipe& pipe, const std::vector<uint8_t>& payload) {
  CncPipe::QueueOpen(&pipe);
  ObjExtern* o = cls.NvoObj(nullptr);
  XmlPtr arg = Elm(), res = Elm();
  arg->SetVal(u"srv:h");
  o->BeginCall(u"connect");
  o->AddArg(arg.get());
  int ok = 0, wait = 0;
  o->Invoke(1, 1, &ok, &wait, nullptr, nullptr, nullptr, res.get());
  CncPipe::ClearOpenQueue();
  pipe.FeedFrame(payload);
  return o;
}

void Call(ObjExtern* o, const zchar* method, std::initializer_list<const zchar*> args) {
  XmlPtr res = Elm();
  std::vector<XmlPtr> held;
  o->BeginCall(method);
  for (const zchar* a : args) {
    held.push_back(Elm());
    held.back()->SetVal(a);
    o->AddArg(held.back().get());
  }
  int ok = 0, wait = 0;
  o->Invoke(1, 1, &ok, &wait, nullptr, nullptr, nullptr, res.get());
}

void Rows(int (*provider)(void*, EXml*, EXml*), ObjExtern* o, const zchar* code) {
  XmlPtr req = Elm(), ans = Elm();
  req->AddChild(u"c", code);
  req->AddChild(u"c", u"2");
  provider(o, req.get(), ans.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static HostCtx host = [] {
    HostCtx h;
    h.Api = LinkedApi().Tbl();
    h.Cnc = CncPipe::Tbl();
    h.Xml = &LinkedXml();
    return h;
  }();
  zdb::Env().host = &host;
  if (size > 65536) return 0;
  const std::vector<uint8_t> payload(data, data + size);
  {
    // One object reads the payload three times: as an exec's reply, then as the answers of
    // a load and of a page of previous rows.
    ClsDb8 cls;
    CncPipe pipe(CncPipe::Mode::Split);
    ObjExtern* o = Connected(cls, pipe, payload);
    pipe.FeedFrame(payload);
    pipe.FeedFrame(payload);
    Call(o, u"exec", {});
    Call(o, u"get", {u"d", u"a"});
    Rows(&ObjDb8Edt::Provider, o, u"1");
    Rows(&ObjDb8Edt::Provider, o, u"3");
    cls.DelObj(o);
  }
  {
    ClsDb7 cls;
    CncPipe pipe(CncPipe::Mode::Split);
    ObjExtern* o = Connected(cls, pipe, payload);
    pipe.FeedFrame(payload);
    Call(o, u"edittable", {u"CUR", u"2", u"grid"});
    Rows(&ObjDb7Edt::Provider, o, u"1");
    Rows(&ObjDb7Edt::Provider, o, u"2");
    cls.DelObj(o);
  }
  {
    CncPipe p(CncPipe::Mode::Split);
    CncPipe::QueueOpen(&p);
    p.FeedFrame(payload);
    Zdb8s2 ses(0);
    XmlPtr roles = Elm(), tree = Elm();
    int length = 0, empty = 0, modif = 0;
    zchar* gbl = nullptr;
    const zchar *file = nullptr, *role = nullptr, *company = nullptr;
    ses.GetPag(u"//h/x", 0, &length, &empty, &modif, &gbl, nullptr, &file, &role, roles.get(), &company,
               nullptr, nullptr, 0, tree.get(), 0);
    delete[] gbl;
    CncPipe::ClearOpenQueue();
  }
  return 0;
}
