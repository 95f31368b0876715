// The menu tree: merging pages' menus, the shortcut search and the actions a node posts.
#include "zfrn/pages/menu/menu.h"

#include <string_view>

#include "shared/ztext.h"
#include "win/Zwnd.h"
#include "zfrn/pages/menu/ParseScut.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"

namespace {

// A present, non-empty attribute value; null otherwise.
const zchar* Val(Elm* e, const zchar* name) {
  Att* a = e ? e->FindAtt(name) : nullptr;
  const zchar* v = a ? a->GetStr(kSlotText) : nullptr;
  return v && *v ? v : nullptr;
}

// Elements only: text runs, comments and processing instructions are no items.
bool IsItem(Elm* e) {
  const zchar* n = e ? e->GetName() : nullptr;
  return n && *n && *n != u'!' && *n != u'?';
}

bool HasItems(Elm* e) {
  for (size_t i = 0; e && i < e->GetChildCnt(); ++i) {
    if (IsItem(e->GetChild(i))) return true;
  }
  return false;
}

// The node of the tree that the item merges into: the one of the same name, else a leaf
// that runs the same built-in command (two pages naming one command differently show it
// once); null for a separator or a new item.
menu* MergeTarget(menu* tree, Elm* item) {
  const zchar* name = Val(item, u"name");
  if (!name) return nullptr;
  const zchar* cmd = HasItems(item) ? nullptr : Val(item, u"macro");
  menu* same = nullptr;
  for (size_t k = 0; k < tree->GetChildCnt(); ++k) {
    menu* n = tree->GetNode(k);
    const zchar* own = Val(n, u"name");
    if (!own) continue;
    if (TxtCmp(own, name) == 0) return n;
    const zchar* ownCmd = Val(n, u"macro");
    if (!same && cmd && ownCmd && !HasItems(n) && TxtCmp(ownCmd, cmd) == 0) same = n;
  }
  return same;
}

void Merge(menu* tree, Elm* src, int depth) {
  if (!tree || !src || depth >= kMaxXmlDepth) return;
  for (size_t i = 0; i < src->GetChildCnt(); ++i) {
    Elm* item = src->GetChild(i);
    if (!IsItem(item)) continue;
    menu* node = MergeTarget(tree, item);
    if (!node) {
      node = static_cast<menu*>(tree->NvoElm());
      node->Obj::Copy(item);
      node->CopyAtts(item);
    } else if (const zchar* scut = Val(item, u"scut"); scut && !Val(node, u"scut")) {
      // The first source's attributes stay; a shortcut only the later one gives is shown too.
      node->Elm::SetAtt(u"scut", scut);
    }
    if (const zchar* scut = Val(node, u"scut")) {
      ParseScut(scut, &node->Shift, &node->Ctrl, &node->Alt, &node->Key);
    }
    Merge(node, item, depth + 1);
  }
}

bool Matches(const menu* n, int shift, int ctrl, int alt, int key) {
  if (n->Shift != shift || n->Ctrl != ctrl || n->Alt != alt || n->Key == 0) return false;
  return key == n->Key || (key >= 'a' && key <= 'z' && shift && key == n->Key + 32);
}

menu* Find(menu* node, int shift, int ctrl, int alt, int key, int depth) {
  if (!node || depth >= kMaxXmlDepth) return nullptr;
  if (Matches(node, shift, ctrl, alt, key)) return node;
  for (size_t i = 0; i < node->GetChildCnt(); ++i) {
    if (menu* hit = Find(node->GetNode(i), shift, ctrl, alt, key, depth + 1)) return hit;
  }
  return nullptr;
}

// The attribute of each action code, in posting order.
struct ActAtt {
  int code;
  const zchar* att;
};
constexpr ActAtt kActs[] = {
    {0, u"macro"}, {3, u"pag"}, {4, u"mainPag"}, {5, u"dialog"}, {6, u"xml"},
};

void Post(Vnt2* wnd, MenuPost how, int code, int num, const zchar* t1, const zchar* t2) {
  if (how == MenuPost::kPostAction) {
    wnd->PostAction(code, num, t1, t2, nullptr);
    return;
  }
  if (VnEvntGrp* q = wnd->GetEvnts()) {
    q->AddAction(code, num, t1, t2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr);
  }
  if (Zwnd* z = wnd->GetZwnd()) z->Wake(0);
}

}  // namespace

XmlSch* menu::NvoElm() {
  auto* child = new menu;
  child->SetParent(this);
  child->SetDoc(GetDoc());
  AddElm(child);
  return child;
}

menu* menu::GetNode(size_t index) const {
  Elm* c = GetChild(index);
  return dynamic_cast<menu*>(c);
}

void AddMenuTree(menu* tree, Elm* src) { Merge(tree, src, 0); }

int NormScutKey(int key, int ctrl) {
  if (key >= 1001 && key <= 1999) key -= 1000;
  if (key >= 3001 && key <= 3999) key -= ctrl ? 3000 : 2000;
  return key;
}

menu* MenuFindScut(menu* node, int shift, int ctrl, int alt, int key) {
  return Find(node, shift, ctrl, alt, NormScutKey(key, ctrl), 0);
}

int MenuPostAction(Elm* node, Vnt2* wnd, MenuPost how, int code) {
  if (!node || !wnd) return 0;
  for (const ActAtt& a : kActs) {
    if (a.code != code) continue;
    const zchar* v = Val(node, a.att);
    if (!v) return 0;
    if (code == 0) {
      const zchar* name = Val(node, u"name");
      Post(wnd, how, 0, TxtToInt(v), nullptr, name ? name : u"");
    } else {
      Post(wnd, how, code, 0, v, nullptr);
    }
    return 1;
  }
  return 0;
}

int MenuPostActions(Elm* node, Vnt2* wnd, MenuPost how) {
  int n = 0;
  for (const ActAtt& a : kActs) n += MenuPostAction(node, wnd, how, a.code);
  return n;
}
