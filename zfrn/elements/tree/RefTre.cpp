// Reference tree nodes: building from the server's reply and writing back, navigation, the
// keys of the current node, hot keys, the structural commands and pictures.
//
// Sections:
//   Construction and helpers
//   Building and saving
//   Navigation
//   Keys and commands
//   Pictures
#include "zfrn/elements/tree/RefTre.h"

#include <algorithm>
#include <vector>

#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/elements/tree/Ref2.h"
#include "zfrn/elements/tree/TreeImgs.h"
#include "zfrn/elements/tree/arbol2.h"
#include "zfrn/windows/base/VnEvnt.h"

namespace {

// Builds the reference tree's nodes from a reply, writes them back for saving, and moves through
// or edits them. Build and WriteSave handle the same attributes, so a new one must be added to
// both to survive a save. Display order comes from Shown, which NextVis and PrevVis search;
// ShownBelow applies the same open-ancestor rule before NavKey and HotKey act. The key and command
// methods change open states, the current node and a page request, and leave layout and page
// opening to the caller.
enum : int { kVkEnter = 13, kVkSpace = 32, kVkLeft = 37, kVkRight = 39 };

// The attributes a node keeps from the reply and sends back, in that order.
constexpr const zchar* kKept[] = {u"id", u"txt", u"hk", u"img", u"ref", u"page"};

bool Empty(const zchar* s) { return !s || !*s; }

}  // namespace

// ============================================================================
// Construction and helpers
// ============================================================================

RefTre::RefTre(RefTre* parent, Ref2* owner) : Owner(owner) {
  // The node points at its parent here but is not yet in the parent's child list; the creator must
  // follow with AddElm or InsElm. A node without a parent stays at Depth 0.
  if (parent) {
    Depth = parent->Depth + 1;
    SetParent(parent);
    SetDoc(parent->GetDoc());
  }
}

RefTre::~RefTre() {
  delete[] ImgName;
  ImgName = nullptr;
}

XmlSch* RefTre::NvoElm() {
  auto* child = new RefTre(this, Owner);
  AddElm(child);
  return child;
}

const zchar* RefTre::Att(const zchar* name) const {
  const ::Att* a = FindAtt(name);
  return a ? a->GetStr(kSlotText) : nullptr;
}

const zchar* RefTre::Str(const zchar* name) const {
  const zchar* v = Att(name);
  return v ? v : u"";
}

void RefTre::Produce(TreePagReq* req) const {
  if (!req) return;
  req->pag = Str(u"pag");
  req->param = Str(u"param");
  req->doc = Str(u"doc");
  req->produced = 1;
}

void RefTre::SetLabel(const std::u16string& text) {
  // Blanks and entities are the label's own characters here: no decoding, no trimming.
  if (text.empty()) {
    SetAtt(u"txt", nullptr);
    return;
  }
  ::Att* a = FindAtt(u"txt");
  if (!a) a = SetAtt(u"txt", u"x");
  if (a) a->SetStr(kSlotText, text.c_str(), text.size());
}

// ============================================================================
// Building and saving
// ============================================================================

void RefTre::Build(EXml* src) {
  if (!src) return;
  // Depth first with an explicit list of (node, element) pairs, bounded by the depth limit.
  struct Job {
    RefTre* node;
    EXml* src;
  };
  std::vector<Job> todo{{this, src}};
  while (!todo.empty()) {
    const Job j = todo.back();
    todo.pop_back();
    for (const zchar* name : kKept) j.node->SetAtt(name, j.src->GetAttVal(name));
    const zchar* img = j.node->Att(u"img");
    if (!Empty(img)) {
      // A leading underscore sets ImgFw and is dropped from ImgName, while LoadIco gets the full
      // name: "_a.png" is kept as "a.png" with ImgFw 1.
      j.node->ImgFw = img[0] == u'_';
      const zchar* keep = j.node->ImgFw ? img + 1 : img;
      j.node->ImgName = new zchar[TxtLen(keep) + 1];
      TxtCpy(j.node->ImgName, keep);
      if (j.node->Owner) {
        j.node->Img = j.node->Owner->LoadIco(img);
        Base::Invalidate(j.node->Owner);
      }
    }
    // A node at the depth limit keeps its attributes and picture but gets no children.
    if (j.node->Depth >= kMaxXmlDepth) continue;
    const size_t n = j.src->GetChildCount(nullptr);
    std::vector<Job> kids;
    for (size_t i = 0; i < n; ++i) {
      EXml* c = j.src->GetChildAt(i);
      if (!c) continue;
      auto* k = new RefTre(j.node, j.node->Owner);
      j.node->AddElm(k);
      kids.push_back({k, c});
    }
    // Pushed backwards because jobs are taken from the end: of a, b, c the next one out is a.
    // AddElm has already fixed their order in the tree.
    for (size_t i = kids.size(); i-- > 0;) todo.push_back(kids[i]);
  }
}

void RefTre::WriteSave(EXml* dst) {
  struct Job {
    RefTre* node;
    EXml* dst;
  };
  std::vector<Job> todo{{this, dst}};
  while (!todo.empty()) {
    const Job j = todo.back();
    todo.pop_back();
    if (!j.dst) continue;
    j.dst->SetAtt(u"id", j.node->Str(u"id"));
    j.dst->SetAtt(u"txt", j.node->Str(u"txt"));
    for (const zchar* name : {u"hk", u"img", u"ref", u"page"}) j.dst->SetAtt(name, j.node->Att(name));
    for (size_t i = 0; i < j.node->KidCnt(); ++i) {
      todo.push_back({j.node->Kid(i), j.dst->GetChildByCode(u'r', static_cast<int>(i), 0, 1, 0)});
    }
  }
}

// ============================================================================
// Navigation
// ============================================================================

void RefTre::Shown(RefTre* list, std::vector<RefTre*>& out) {
  if (!list) return;
  std::vector<RefTre*> todo;
  // The children of list are taken whatever its own Open says; only deeper levels depend on Open.
  // If A is open with child A1 and B follows, the result is A, A1, B.
  for (size_t i = list->KidCnt(); i-- > 0;) todo.push_back(list->Kid(i));
  while (!todo.empty()) {
    RefTre* n = todo.back();
    todo.pop_back();
    out.push_back(n);
    if (n->Open) {
      for (size_t i = n->KidCnt(); i-- > 0;) todo.push_back(n->Kid(i));
    }
  }
}

RefTre* RefTre::FirstVis() {
  if (GetParent()) return this;
  return KidCnt() ? Kid(0) : nullptr;
}

// Follows last children downward while nodes are open. A closed or childless start node is its own
// answer, so the root must be open for End to reach a row.
RefTre* RefTre::LastVis() {
  RefTre* n = this;
  for (int i = 0; i < kMaxXmlDepth && n->Open && n->HasKids(); ++i) n = n->Kid(n->KidCnt() - 1);
  return n;
}

RefTre* RefTre::NextVis(RefTre* cur) {
  std::vector<RefTre*> shown;
  Shown(this, shown);
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == cur) return i + 1 < shown.size() ? shown[i + 1] : nullptr;
  }
  return nullptr;
}

RefTre* RefTre::PrevVis(RefTre* cur) {
  std::vector<RefTre*> shown;
  Shown(this, shown);
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == cur) return i ? shown[i - 1] : cur;
  }
  return nullptr;
}

int RefTre::Contains(RefTre* node) {
  for (RefTre* p = node; p; p = p->Up()) {
    if (p == this) return 1;
  }
  return 0;
}

void RefTre::CloseAll() {
  std::vector<RefTre*> todo{this};
  while (!todo.empty()) {
    RefTre* n = todo.back();
    todo.pop_back();
    n->Open = 0;
    for (size_t i = 0; i < n->KidCnt(); ++i) todo.push_back(n->Kid(i));
  }
}

// Walks down to node, closing the whole subtree of each sibling off that path. Nodes on the path
// and below node keep their state; a node outside this subtree gives 0.
int RefTre::CloseOthers(RefTre* node) {
  if (!Contains(node)) return 0;
  for (RefTre* at = this; at && at != node;) {
    RefTre* next = nullptr;
    for (size_t i = 0; i < at->KidCnt(); ++i) {
      RefTre* c = at->Kid(i);
      if (c->Contains(node)) next = c;
      else c->CloseAll();
    }
    at = next;
  }
  return 1;
}

// ============================================================================
// Keys and commands
// ============================================================================

namespace {

// The current node, when it is shown below list.
bool ShownBelow(RefTre* list, RefTre* cur) {
  // Neither cur's nor list's own Open counts; only the nodes between them must be open.
  if (!cur || cur == list || !list->Contains(cur)) return false;
  for (RefTre* p = cur->Up(); p && p != list; p = p->Up()) {
    if (!p->Open) return false;
  }
  return true;
}

// The first character of "hk" wins over that of the label; with both empty the terminating 0 is
// folded.
int HotOf(RefTre* n) {
  const zchar* hk = n->Str(u"hk");
  const int c = *hk ? hk[0] : n->Str(u"txt")[0];
  return arbol2::FoldChar(c);
}

void TakeSingle(RefTre* n, TreePagReq* req) {
  if (n->HasKids()) {
    n->Open = 1;
  } else {
    n->Produce(req);
  }
}

}  // namespace

int RefTre::NavKey(RefTre* list, int key, int kind, int shift, int ctrl, int alt, RefTre** cur,
                   RefTre* root, int focus, int* layout, TreePagReq* req) {
  if (!focus || !list || !cur || !ShownBelow(list, *cur) || shift || ctrl || alt) return 0;
  RefTre* n = *cur;
  auto done = [&] {
    if (layout) *layout = 1;
    return 1;
  };
  if (kind == kKeyChar && (key == kVkEnter || (key == kVkSpace && !n->HasKids()))) {
    n->Produce(req);
    if (!n->Open && !*n->Str(u"pag") && !*n->Str(u"doc")) n->Open = 1;
    return done();
  }
  if (kind != kKeyDown) return 0;
  // A space pressed on an open node acts as Left and on a closed one as Right, so it toggles a
  // node with children.
  if (key == kVkSpace) key = n->Open ? kVkLeft : kVkRight;
  if (key == kVkLeft) {
    // Left closes an open node with its whole subtree. A closed one passes to its parent, but at
    // Depth 1 that is the hidden root, so the first shown node is taken instead.
    if (n->Open) n->CloseAll();
    else if (n->Depth <= 1) *cur = root ? root->FirstVis() : n;
    else *cur = n->Up();
    return done();
  }
  if (key == kVkRight) {
    if (!n->HasKids()) return done();
    if (!n->Open) n->Open = 1;
    else *cur = n->Kid(0);
    return done();
  }
  return 0;
}

RefTre* RefTre::HotKey(RefTre* list, int key, RefTre* cur, TreePagReq* req) {
  if (!list) return nullptr;
  if (!cur) return list->FirstVis();
  if (!ShownBelow(list, cur)) return nullptr;
  RefTre* sibs = cur->Up();
  if (cur->Open && cur->HasKids()) {
    // An open node's children are searched, after each has been closed; without a match the first
    // child becomes the result.
    for (size_t i = 0; i < cur->KidCnt(); ++i) cur->Kid(i)->CloseAll();
    RefTre* first = nullptr;
    int count = 0;
    for (size_t i = 0; i < cur->KidCnt(); ++i) {
      if (HotOf(cur->Kid(i)) != key) continue;
      if (!first) first = cur->Kid(i);
      ++count;
    }
    if (!first) return cur->Kid(0);
    if (count == 1) TakeSingle(first, req);
    return first;
  }
  const size_t n = sibs->KidCnt();
  size_t at = 0;
  int count = 0;
  for (size_t i = 0; i < n; ++i) {
    if (sibs->Kid(i) == cur) at = i;
    if (HotOf(sibs->Kid(i)) == key) ++count;
  }
  // Starts after the current node and wraps round to end with it: with 4 siblings and at 2 the
  // order is 3, 0, 1, 2. Since cur is a sibling, n is at least 1.
  for (size_t k = 1; k <= n; ++k) {
    RefTre* c = sibs->Kid((at + k) % n);
    if (HotOf(c) != key) continue;
    if (count == 1) TakeSingle(c, req);
    return c;
  }
  return nullptr;
}

int RefTre::EdtCmd(RefTre* list, int code, RefTre** cur) {
  if (!list || !cur) return 0;
  int changed = 0;
  for (size_t i = 0; i < list->KidCnt(); ++i) {
    RefTre* c = list->Kid(i);
    // Set before the descent below, which enters only open nodes: 60 goes on into the levels it
    // has just opened, while 61 stops at the closed node and leaves deeper states alone.
    if (code == 60) c->Open = 1;
    if (code == 61) c->Open = 0;
    if (c == *cur) {
      switch (code) {
        case 53: {
          auto* n = new RefTre(c, c->Owner);
          n->SetLabel(u"New");
          c->AddElm(n);
          c->Open = 1;
          *cur = n;
          return 1;
        }
        case 54:
        case 55: {
          auto* n = new RefTre(list, list->Owner);
          n->SetLabel(u"New");
          // With the current node at index 2, code 54 inserts at 3, after it, and 55 at 2, pushing
          // it down.
          list->InsElm(code == 54 ? i + 1 : i, n);
          list->Open = 1;
          *cur = n;
          return 1;
        }
        case 56:
          // The current node must move off the deleted one: to the previous sibling, or to list
          // when the first child went, which may be the hidden root.
          list->DelElm(i);
          *cur = i ? list->Kid(i - 1) : list;
          return 1;
        case 71:
          // Moves stay among siblings: the last child cannot go down nor the first up, and 0 tells
          // that nothing moved.
          if (i + 1 >= list->KidCnt()) return 0;
          list->MoveChild(static_cast<int>(i + 1), c);
          return 1;
        case 72:
          if (i == 0) return 0;
          list->MoveChild(static_cast<int>(i - 1), c);
          return 1;
        default:
          break;
      }
    }
    if (c->Open && c->Depth < kMaxXmlDepth && EdtCmd(c, code, cur)) {
      if (code != 60 && code != 61) return 1;
      changed = 1;
    }
  }
  return changed;
}

// ============================================================================
// Pictures
// ============================================================================

int RefTre::SetImgData(const zchar* name, int size, const void* bytes) {
  // Without an owner there is no picture store to deliver to.
  return Owner ? DeliverImg(this, Owner, Owner->Pics, name, size, bytes) : 0;
}
