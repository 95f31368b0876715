// The tree tests' window, page and helpers.
#include "TreeFixture.h"

namespace {

// A search editor that records the texts it is given and holds none itself.
class RecEdt : public Grupo {
public:
  // The log belongs to the tree that is also passed as parent, so it must outlive the editor.
  RecEdt(Vnt2* wnd, Base* parent, std::vector<std::u16string>* log)
      : Grupo(nullptr, wnd, parent, 1, 20), log_(log) {}
  void SetTxt(const zchar* text) override {
    log_->push_back(U16(text));
    Grupo::SetTxt(text);
  }

private:
  std::vector<std::u16string>* log_;  // not owned
};

// Appends the labels below n depth first, parent before children. With all set it also goes into
// closed branches; without it, just into open ones. The root passed in is not written itself.
void Walk(arbol2* n, std::u16string& out, bool all) {
  for (size_t i = 0; i < n->KidCnt(); ++i) {
    arbol2* c = n->Kid(i);
    // A hidden node is skipped with everything below it, whatever its children's own flags say.
    if (c->Hidden) continue;
    if (!out.empty()) out += u",";
    out += c->Logo ? u"@" : U16(c->Str(u"txt"));
    if (all || c->Open) Walk(c, out, all);
  }
}

}  // namespace

// Lets the real tree build its editor, carries the settings over to a recording one and deletes
// the first, so the recording editor is set up as the real one would be. The copying has to come
// before the delete.
Grupo* RecTreeV2::NvoSearchEdt() {
  Grupo* base = TreeV2::NvoSearchEdt();
  auto* g = new RecEdt(Wnd, this, &edtTexts);
  g->PlainEdt = base->PlainEdt;
  g->EdtRootFlag = base->EdtRootFlag;
  g->CopyAtts(base);
  delete base;
  return g;
}

RecTreeV2* TreeTest::Make(const std::u16string& xml, int w, int h) {
  // The parsed text ends with this function, while the tests go on using the tree, so nodes must
  // not point into it.
  XmlDct doc;
  EXPECT_EQ(doc.Parse(xml.c_str(), 1), 1) << "bad test tree";
  Elm* src = nullptr;
  for (size_t i = 0; i < doc.GetChildCnt() && !src; ++i) {
    if (U16(doc.GetChild(i)->GetName()) == u"tree") src = doc.GetChild(i);
  }
  tree = new RecTreeV2(pag->Evnts, wnd.get(), pag.get());
  pag->InsChild(pag->GetChildCnt(), tree);
  // Loading comes before the look at "dim", since that attribute arrives with the source. Without
  // a tree element nothing is loaded and the tree stays empty.
  if (src) tree->LoadXml(src, 0);
  // The page places it at the same size when it lays itself out.
  if (!tree->OwnAtt(u"dim")) tree->SetDim(w / 10, h / 20, 0, 0);
  // The default 240 x 400 gives SetDim 24 and 20, and the pixel box set here matches it.
  tree->X = 0;
  tree->Y = 0;
  tree->W = w;
  tree->H = h;
  RecordingDevCon dc;
  tree->Layout(&dc);
  return tree;
}

void TreeTest::Roles(std::initializer_list<const char16_t*> names) {
  EXml* roles = wnd->GetMainXml();
  ASSERT_NE(roles, nullptr);
  roles->DelChildren();
  for (const char16_t* r : names) roles->AddChild(u"rol", r);
}

// Unlike Visible(), this leaves out the children of closed branches, so it shows which branches
// are open as well as the current node.
std::u16string TreeTest::Rows() {
  std::u16string out;
  arbol2* root = tree ? tree->Root() : nullptr;
  if (!root) return out;
  std::vector<arbol2*> todo;
  // Children go on the stack last to first, so that the first is popped first and the labels come
  // out in tree order.
  for (size_t i = root->KidCnt(); i-- > 0;) todo.push_back(root->Kid(i));
  while (!todo.empty()) {
    arbol2* n = todo.back();
    todo.pop_back();
    if (n->Hidden) continue;
    if (!out.empty()) out += u",";
    const std::u16string label = n->Logo ? u"@" : U16(n->Str(u"txt"));
    out += n == tree->CurNode ? u"[" + label + u"]" : label;
    if (n->Open) {
      for (size_t i = n->KidCnt(); i-- > 0;) todo.push_back(n->Kid(i));
    }
  }
  return out;
}

std::u16string TreeTest::Visible() {
  std::u16string out;
  if (tree && tree->Root()) Walk(tree->Root(), out, true);
  return out;
}

// Finds the first node in tree order with this label, hidden and closed ones included, or null.
// The root has no parent and is passed over. A tree must have been made before the call.
arbol2* TreeTest::Node(const std::u16string& label) {
  std::vector<arbol2*> todo{tree->Root()};
  while (!todo.empty()) {
    arbol2* n = todo.back();
    todo.pop_back();
    if (!n) continue;
    if (n->GetParent() && U16(n->Str(u"txt")) == label) return n;
    for (size_t i = n->KidCnt(); i-- > 0;) todo.push_back(n->Kid(i));
  }
  return nullptr;
}

// Goes straight to the tree, past the page, and answers 1 when the tree marked the event as done.
int TreeTest::Key(int code, int kind, int shift, int ctrl, int alt) {
  TestKeyEvnt e(code, kind, shift, ctrl, alt);
  tree->HandleKey(&e, 0, nullptr);
  return e.State == kEvntDone;
}

int TreeTest::Click(int x, int y) {
  TestMouseEvnt m(kMouseLDown, x, y);
  tree->HandleMouseLDown(&m);
  return m.State == kEvntDone;
}

int TreeTest::DblClick(int x, int y) {
  TestMouseEvnt m(kMouseDblClk, x, y);
  tree->HandleMouseDblClk(&m);
  return m.State == kEvntDone;
}
