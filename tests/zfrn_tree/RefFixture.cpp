// The reference tree tests' windows, sessions and helpers.
#include "RefFixture.h"

#include <vector>

RefSrv::RefSrv() {
  // The context is copied before any field is overwritten, so that the destructor can put back
  // what was installed earlier.
  saved_ = Frn();
  OpenXmlH(&xml, &NetCnc(), api.Tbl());
  Frn().api = api.Tbl();
  Frn().cnc = &NetCnc();
  Frn().xml = &xml;
  host.Api = api.Tbl();
  host.Cnc = &NetCnc();
  host.Xml = &xml;
  zdb::Env().host = &host;
}

RefSrv::~RefSrv() {
  // The peer's threads read nothing of ours, but every connection ends before it goes.
  AllEnded();
  // The environment holds a pointer to the host member, so it is reset before that member is
  // destroyed.
  zdb::Env() = zdb::DbEnv{};
  Frn() = saved_;
}

// Both callbacks capture this object, so the window must not ask for or release a session after it
// is gone. A null session is not counted, which lets tests compare made with released to find one
// that was not given back.
void RefSrv::Serve(RecordingVnt2* w) {
  w->srvPag = u"127.0.0.1:" + FromUtf8(std::to_string(srv.Port()));
  w->makeSession = [this]() -> Zdbs* {
    if (noSession) return nullptr;
    Zdbs* s = mgr.NvoZdbs(3);
    if (s) {
      s->SetLogin(u"ana", u"pw", u"boss", u"es");
      ++made;
    }
    return s;
  };
  w->releaseSession = [this](Zdbs* s) {
    mgr.DelZdbs(s);
    ++released;
  };
}

bool RefSrv::AllEnded() {
  return srv.WaitFor([&] {
    for (const PeerSession& s : srv.Sessions())
      if (!s.ended) return false;
    return true;
  });
}

RefTest::RefTest() {
  Frn().win = &win;
  owner = std::make_unique<RecordingVnt2>();
  owner->pagNames[0] = u"invoice";
  wnd = std::make_unique<RecordingVnt2>();
  wnd->SetOwner(owner.get());
  Serve(wnd.get());
  pag = std::make_unique<FocusPag>(wnd.get());
  pag->W = 400;
  pag->H = 600;
  wnd->root = pag.get();
}

// The page was built on the window and the window points to its owner, so they go in the reverse
// order of their making.
RefTest::~RefTest() {
  pag.reset();
  wnd.reset();
  owner.reset();
}

Ref2* RefTest::Make(int edit, int w, int h) {
  // The tree of an earlier call is dropped first, so the new one is again the page's only child.
  pag->DelChildren();
  ref = new Ref2(edit, pag->Evnts, wnd.get(), pag.get());
  pag->InsChild(0, ref);
  ref->X = 0;
  ref->Y = 0;
  ref->W = w;
  ref->H = h;
  // The page places it at the same size when it lays itself out.
  ref->SetDim(w / 10, h / 20, 0, 0);
  RecordingDevCon dc;
  ref->Layout(&dc);
  return ref;
}

namespace {

// node-list -> node ("," node)*; node -> label ("[" node-list "]")?
void ParseNodes(const std::u16string& t, size_t* at, PeerTree& into, int depth) {
  // One node is read per pass. For "A[a1,a2],B" the pass for A meets "[" and recurses, the inner
  // call reads a1 and a2 and stops at "]", then the outer one eats "]" and "," and goes on to B.
  // At depth 64 the call returns without reading, and the rest of the text is dropped.
  while (*at < t.size() && depth < 64) {
    std::u16string label;
    while (*at < t.size() && t[*at] != u',' && t[*at] != u'[' && t[*at] != u']') label += t[(*at)++];
    PeerTree& n = into.Add(u"n");
    n.Set(u"id", u"id-" + label).Set(u"txt", label);
    if (*at < t.size() && t[*at] == u'[') {
      ++*at;
      ParseNodes(t, at, n, depth + 1);
      if (*at < t.size() && t[*at] == u']') ++*at;
    }
    if (*at < t.size() && t[*at] == u',') {
      ++*at;
      continue;
    }
    return;
  }
}

}  // namespace

PeerTree RefNodes(const std::u16string& text) {
  PeerTree root;
  root.name = u"root";
  size_t at = 0;
  if (!text.empty()) ParseNodes(text, &at, root, 0);
  return root;
}

std::u16string RefTest::Rows() {
  std::u16string out;
  RefTre* root = ref ? ref->Root() : nullptr;
  if (!root) return out;
  std::vector<RefTre*> todo;
  // Children are pushed last to first, so the stack hands them back in display order, parents
  // before their children. The root is not listed, so when it is current no label has brackets.
  for (size_t i = root->KidCnt(); i-- > 0;) todo.push_back(root->Kid(i));
  while (!todo.empty()) {
    RefTre* n = todo.back();
    todo.pop_back();
    if (!out.empty()) out += u",";
    const std::u16string label = n->Label();
    out += n == ref->CurNode ? u"[" + label + u"]" : label;
    if (n->Open) {
      for (size_t i = n->KidCnt(); i-- > 0;) todo.push_back(n->Kid(i));
    }
  }
  return out;
}

// Unlike Rows, this also looks inside closed nodes. It returns the first match in display order,
// or null, and passes over the root, which has no parent.
RefTre* RefTest::Node(const std::u16string& label) {
  std::vector<RefTre*> todo{ref->Root()};
  while (!todo.empty()) {
    RefTre* n = todo.back();
    todo.pop_back();
    if (!n) continue;
    if (n->GetParent() && n->Label() == label) return n;
    for (size_t i = n->KidCnt(); i-- > 0;) todo.push_back(n->Kid(i));
  }
  return nullptr;
}

int RefTest::Key(int code, int kind, int shift, int ctrl, int alt) {
  TestKeyEvnt e(code, kind, shift, ctrl, alt);
  ref->HandleKey(&e, 0, nullptr);
  // Tells whether the tree marked the event as handled, not whether anything changed.
  return e.State == kEvntDone;
}
