// Menu trees from texts, dumps of trees and queues, and bars under a root group.
#include "MenuFixture.h"

#include "zfrn/windows/base/VnEvnt2.h"
#include "zfrn/windows/base/VntEvntGrp2.h"

namespace {

std::string Narrow(const zchar* t) {
  std::string s;
  // A null text gives an empty string, and a character outside ASCII becomes one '?', which keeps
  // the expected texts plain.
  for (; t && *t; ++t) s += *t < 128 ? static_cast<char>(*t) : '?';
  return s;
}

}  // namespace

void MenuTest::Merge(menu* tree, const std::u16string& xml) {
  XmlDct doc;
  // A failed ASSERT leaves this function alone; the test that called it runs on with the tree as
  // it was.
  ASSERT_TRUE(doc.Parse(xml.c_str(), 1)) << "bad test page";
  for (size_t i = 0; i < doc.GetChildCnt(); ++i) {
    Elm* pag = doc.GetChild(i);
    for (size_t k = 0; pag && k < pag->GetChildCnt(); ++k) {
      Elm* c = pag->GetChild(k);
      // Children with other names are skipped. AddMenuTree runs once for each menu element, so
      // several in one text merge like several pages.
      if (U16(c->GetName()) == u"menu") AddMenuTree(tree, c);
    }
  }
}

std::string MenuTest::Dump(Elm* node) {
  std::string out;
  for (size_t i = 0; node && i < node->GetChildCnt(); ++i) {
    Elm* c = node->GetChild(i);
    if (!out.empty()) out += ' ';
    Att* a = c->FindAtt(u"name");
    out += a ? Narrow(a->GetStr(kSlotText)) : "-";
    if (c->GetChildCnt()) out += "(" + Dump(c) + ")";
  }
  return out;
}

std::vector<std::string> MenuTest::Actions(Vnt2& w) {
  std::vector<std::string> out;
  auto* q = static_cast<VntEvntGrp2*>(w.GetEvnts());
  // Reads by position and removes nothing, so a second call sees the same actions again along with
  // any new ones.
  for (int i = 0; VnEvnt* e = q->GetAt(i); ++i) {
    if (e->GetType() != kEvntAction) continue;
    const zchar* t[8];
    const int code = static_cast<VnEvntA*>(e)->GetArgs(t, nullptr);
    out.push_back(std::to_string(code) + " " + Narrow(t[0]) + " " + Narrow(t[1]));
  }
  return out;
}

GrpMenu* MenuTest::Bar(const std::u16string& xml) {
  root = std::make_unique<Grupo>(nullptr, &wnd, nullptr, -1, -1);
  auto* bar = new GrpMenu(root->Evnts, &wnd, root.get());
  root->InsChild(0, bar);
  root->Elm::SetAtt(u"clr", u"0,0,0");
  root->Elm::SetAtt(u"bclr", u"200,200,200");
  // The order matters: the items are built from the merged tree, and the layout needs both the
  // items and the root's size.
  Merge(bar->GetTree(), xml);
  bar->BuildItems();
  wnd.root = root.get();
  root->W = 600;
  root->H = 25;
  root->Layout(nullptr);
  return bar;
}

std::unique_ptr<VnEvntK> Key(int code, int kind, int shift, int ctrl, int alt) {
  return std::make_unique<VnEvntK2>(code, kind, shift, ctrl, alt);
}
