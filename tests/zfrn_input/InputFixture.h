// Input tests: pages of real groups built from short XML texts, with leaves that take the
// focus and record the keys and calls they get, and a script for the page so that queued
// calls can be read back from the window's queue.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/RecordingMnjScr.h"
#include "zfrn/pages/status/GrpStts.h"
#include "zfrn/windows/base/VnEvnt2.h"
#include "zfrn/windows/base/VntEvntGrp2.h"
#include "zfrn_elements/ElmFixture.h"

// A leaf in the page flow ("f"): "n" grid columns (1 when absent), focusable unless its
// "can" is "0", of the element kind "kind" (a plug-in control when absent). It takes the
// keys whose codes its "take" names ("9" or "13,40"), keeps the first key when "keep" is
// set, answers ExecDefault with its "dflt" number and names its property page "edt". It
// records the mouse kinds it gets; "press" takes presses and releases, "keepPress" keeps
// them.
class FocusLeaf : public BaseE {
public:
  FocusLeaf(EvntLst* lst, Vnt2* wnd, Base* parent) : BaseE(lst, wnd, parent) {}

  int Focus = 0;
  int Can = 1;
  std::vector<int> keys;       // codes offered, in order
  std::vector<int> execs;      // ExecById calls
  int keepOnce = 0;
  int Kind = kKindCtl;
  std::vector<int> mouse;      // mouse kinds received
  int resumes = 0, suspends = 0;

  int GetElmType() override { return Kind; }
  int GetCols() override { return Cols(); }
  int GetLineCols() override { return Cols(); }
  void PlaceInFlow(int* col, int* row, int* right, int, int avail, int scroll, int wrap,
                   DevCon*) override {
    PlaceCell(col, row, right, avail, scroll, wrap, Cols(), -99, -99, 0);
  }
  void PlaceRow(int* bottom, int, int avail, int, DevCon*) override { PlaceCellRow(bottom, avail); }
  void Paint(int, int, DevCon*, int, int, int, int) override {}
  void LoadXml(Elm* src, int) override {
    SetAttsFrom(src, 0);
    const zchar* can = OwnAtt(u"can");
    Can = !(can && can[0] == u'0');
    keepOnce = OwnAtt(u"keep") != nullptr;
    if (const zchar* k = OwnAtt(u"kind")) Kind = TxtToInt(k);
  }
  const zchar* GetEdtPagName() override { return OwnAtt(u"edt"); }
  void ResumeFocus(int) override { ++resumes; }
  void SuspendFocus(int) override { ++suspends; }
  int HandleMouseLDown(VnEvntM* m) override { return Mouse(m, kMouseLDown); }
  int HandleMouseLUp(VnEvntM* m) override { return Mouse(m, kMouseLUp); }
  int HandleMouseDblClk(VnEvntM* m) override { return Mouse(m, kMouseDblClk); }
  int HandleMouseRDown(VnEvntM* m) override { return Mouse(m, kMouseRDown); }
  int HandleMouseRUp(VnEvntM* m) override { return Mouse(m, kMouseRUp); }
  int HandleMouseMove(VnEvntM* m) override { return Mouse(m, kMouseMove); }
  const zchar* GetToolTip(int*, int*) override { return OwnAtt(u"tip"); }
  const zchar* GetId() override {
    const zchar* id = OwnAtt(u"id");
    return id ? id : u"";
  }
  int GetFocus() override { return Focus; }
  int CanFocus(int) override { return Can; }
  int SetFocus(int state, int, int) override {
    if (state && !Can) return 0;
    Focus = state;
    return state ? 1 : 0;
  }
  int HandleKey(VnEvntK* key, int, Base**) override {
    int kind = 0;
    const int code = key->GetKey(&kind);
    keys.push_back(code);
    if (keepOnce) {
      keepOnce = 0;
      key->Keep = 1;
      key->SetKeep();
      return 0;
    }
    const std::u16string take = OwnAtt(u"take") ? OwnAtt(u"take") : u"";
    size_t at = 0;
    while (at < take.size()) {
      size_t end = take.find(u',', at);
      if (end == std::u16string::npos) end = take.size();
      if (TxtToInt(take.substr(at, end - at).c_str()) == code) {
        MarkDone(key);
        return 1;
      }
      at = end + 1;
    }
    return 0;
  }
  int ExecById(const zchar*, const zchar*, const zchar*, int internal, const zchar*) override {
    execs.push_back(internal);
    return 1;
  }
  int ExecDefault(int) override { return TxtToInt(OwnAtt(u"dflt")); }

private:
  int Mouse(VnEvntM* m, int kind) {
    mouse.push_back(kind);
    if (OwnAtt(u"keepPress")) {
      m->Keep = 1;
      return 0;
    }
    if (!OwnAtt(u"press")) return 0;
    MarkDone(m, this);
    return 1;
  }
  int Cols() {
    const zchar* n = OwnAtt(u"n");
    return n ? TxtToInt(n) : 1;
  }
};

class InputTest : public ElmTest {
protected:
  void SetUp() override {
    ElmTest::SetUp();
    Frn().scr = &mgr;
  }

  // A page of real groups: "grp" groups, "br" line breaks, "f" focus leaves, "sp" blanks.
  // The page gets a script object, so that its calls queue.
  std::unique_ptr<GrpPag> Pag(const std::u16string& xml) {
    auto pag = std::make_unique<GrpPag>(&wnd, 10, 20);
    XmlDct doc;
    EXPECT_TRUE(doc.Parse(xml.c_str(), 1)) << "bad test page";
    for (size_t i = 0; i < doc.GetChildCnt(); ++i) {
      Elm* root = doc.GetChild(i);
      if (U16(root->GetName()) != u"pag") continue;
      pag->CopyAtts(root);
      if (!pag->FindAtt(u"dim")) pag->SetDim(0, 0, 10, 20);
      Fill(root, pag.get());
    }
    wnd.root = pag.get();
    wnd.scripts[pag.get()] = {Script(), {0, 1, 0}};
    return pag;
  }
  static Objeto* Script() { return reinterpret_cast<Objeto*>(0x5C12); }

  // The element with that id, as the class the test expects.
  template <class T = FocusLeaf>
  T* Leaf(Base* pag, const zchar* id) {
    return dynamic_cast<T*>(Base::FindElmById(pag, id));
  }

  // The call texts of the script events now in the window's queue, in queue order.
  std::vector<std::u16string> Queued() {
    std::vector<std::u16string> out;
    auto* q = static_cast<VntEvntGrp2*>(wnd.GetEvnts());
    for (int i = 0; i < q->GetCount(); ++i) {
      auto* s = dynamic_cast<VnEvntS*>(q->GetAt(i));
      if (!s) continue;
      Objeto* scr = nullptr;
      const zchar* call = nullptr;
      int resume = 0, value = 0;
      ScrDebug* dbg = nullptr;
      s->GetScr(&scr, &call, &resume, &value, &dbg);
      out.push_back(call ? call : u"");
    }
    return out;
  }

  // A key as the window hands it to its root: a copy of a queued key event.
  struct Key {
    Key(int code, int kind, int shift = 0, int ctrl = 0, int alt = 0)
        : src(code, kind, shift, ctrl, alt) {}
    VnEvntK* Copy() { return src.GetCopy(); }
    bool Done() const { return src.State == kEvntDone; }
    VnEvntK2 src;
  };
  // Sends the key through the page in run mode; true when it came back done.
  bool Send(Base* pag, int code, int kind, int shift = 0, int ctrl = 0, int alt = 0) {
    Key k(code, kind, shift, ctrl, alt);
    pag->HandleKey(k.Copy(), 0, nullptr);
    return k.Done();
  }

  RecordingMnjScr mgr;

  // Builds the children of src into the group: "grp", "toolBar" and "menuBar" become plain
  // groups of that tag, "statusBar" the status bar, "br" line breaks, "sp" blanks, any other
  // tag a focus leaf of that tag.
  void Fill(Elm* src, Base* into) {
    auto* g = static_cast<Grupo*>(into);
    for (size_t i = 0; i < src->GetChildCnt(); ++i) {
      Elm* c = src->GetChild(i);
      const std::u16string tag = U16(c->GetName());
      if (tag.empty() || tag[0] == u'?' || tag[0] == u'!') continue;
      Base* e = nullptr;
      if (tag == u"statusBar") {
        auto* bar = new GrpStts(g->Evnts, &wnd, into);
        into->InsChild(into->GetChildCnt(), bar);
        bar->LoadXml(c, 0);
        continue;
      }
      if (tag == u"pag") {
        auto* sub = new GrpPag(&wnd, 10, 20);
        into->InsChild(into->GetChildCnt(), sub);
        sub->CopyAtts(c);
        Fill(c, sub);
        continue;
      }
      if (tag == u"grp" || tag == u"toolBar" || tag == u"menuBar") {
        auto* sub = new Grupo(g->Evnts, &wnd, into, 0, 0);
        into->InsChild(into->GetChildCnt(), sub);
        sub->Obj::Copy(c);
        sub->CopyAtts(c);
        Fill(c, sub);
        continue;
      }
      if (tag == u"br") e = new CR_LF(g->Evnts, &wnd, into);
      else if (tag == u"sp") e = new Blanco(g->Evnts, &wnd, into, 1);
      else e = new FocusLeaf(g->Evnts, &wnd, into);
      into->InsChild(into->GetChildCnt(), e);
      e->LoadXml(c, 0);
    }
  }
};
