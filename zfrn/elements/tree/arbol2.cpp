// Menu tree nodes: building through the role filter, visibility, walks, hot keys, hit tests,
// layout, the current node's keys, the search box and pictures.
//
// Sections:
//   Construction and helpers
//   Building and visibility
//   Walking
//   Hot keys, hits and the caret row
//   Layout
//   Keys
//   The search box
//   Pictures
#include "zfrn/elements/tree/arbol2.h"

#include <algorithm>
#include <string>
#include <vector>

#include "draw/DevCon.h"
#include "shared/zstring2.h"
#include "shared/ztext.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/elements/tree/TreeV2.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

constexpr const zchar* kAdminRole = u"%%%Superintendnt%%%";
constexpr const zchar* kSearchPag = u"_z_search";
// In characters. UserMarkOf treats a longer list as naming nobody, so the node then depends on its
// roles and its parent alone.
constexpr size_t kMaxUserList = 290;

// Virtual keys and characters the nodes read.
enum : int {
  kVkBack = 8, kVkTab = 9, kVkEnter = 13, kVkEsc = 27, kVkSpace = 32, kVkLeft = 37,
  kVkRight = 39, kVkDelete = 46, kVkV = 86, kVkF2 = 113,
};

// Names starting with "!" or "?" belong to comments, declarations and processing instructions;
// these and nameless nodes must not become menu rows.
bool IsElementNode(const Elm* e) {
  const zchar* n = e ? e->GetName() : nullptr;
  return n && n[0] && n[0] != u'!' && n[0] != u'?';
}

bool Empty(const zchar* s) { return !s || !*s; }

// Splits a comma list into its tokens, empty ones included.
std::vector<std::u16string> Tokens(const zchar* list) {
  // Nothing is trimmed: "a,,b" gives "a", "" and "b", and "a, b" gives " b" with its blank. A null
  // or empty list still gives one empty token, which is why callers test for emptiness first.
  std::vector<std::u16string> out;
  std::u16string cur;
  for (const zchar* p = list; p && *p; ++p) {
    if (*p == u',') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += *p;
    }
  }
  out.push_back(cur);
  return out;
}

bool IsAdmin(EXml* roles) {
  if (!roles) return false;
  for (size_t i = 0; i < roles->GetChildCount(nullptr); ++i) {
    EXml* r = roles->GetChildAt(i);
    if (r && TxtCmp(r->GetVal(), kAdminRole) == 0) return true;
  }
  return false;
}

// Roles must match exactly, case included, unlike user names in UserMarkOf.
bool IsRole(EXml* roles, const std::u16string& token) {
  if (!roles) return false;
  for (size_t i = 0; i < roles->GetChildCount(nullptr); ++i) {
    EXml* r = roles->GetChildAt(i);
    if (r && token == r->GetVal()) return true;
  }
  return false;
}

// -1 for "-user", 1 for "user" (both ignoring case), 0 when no token names the user.
int UserMarkOf(const zchar* list, const zchar* user) {
  if (Empty(user) || Empty(list) || TxtLen(list) > kMaxUserList) return 0;
  const std::u16string minus = std::u16string(u"-") + user;
  // The first token that names the user decides: for user u1, "-u1,u1" gives -1 and "u1,-u1" gives
  // 1.
  for (const std::u16string& t : Tokens(list)) {
    if (TxtCmpNoCase(t.c_str(), minus.c_str()) == 0) return -1;
    if (TxtCmpNoCase(t.c_str(), user) == 0) return 1;
  }
  return 0;
}

}  // namespace

// ============================================================================
// Construction and helpers
// ============================================================================

void TreePagReq::From(arbol2* n, int asHit) {
  // A null node leaves the request as it was, with produced unset. Str turns absent attributes
  // into empty text.
  if (!n) return;
  pag = n->Str(u"pag");
  param = n->Str(u"param");
  doc = n->Str(u"doc");
  produced = 1;
  // Callers that pass 0 get an ordinary request even for a search result; NavKey passes 1 so that
  // HandleKey can tell the two apart.
  hit = asHit ? n->Hit : 0;
}

// This sets only the link upwards and the depth. The new node is not yet among the parent's
// children, so whoever creates it must also call AddElm.
arbol2::arbol2(arbol2* parent, TreeV2* owner) : Owner(owner) {
  if (parent) {
    Depth = parent->Depth + 1;
    SetParent(parent);
    SetDoc(parent->GetDoc());
  }
}

arbol2::~arbol2() {
  // ImgName is the array made by SetImg and Edt the editor made in Layout; both belong to the
  // node. Img is left alone, because the tree keeps its pictures for its own lifetime.
  delete[] ImgName;
  ImgName = nullptr;
  delete Edt;
  Edt = nullptr;
}

XmlSch* arbol2::NvoElm() {
  auto* child = new arbol2(this, Owner);
  AddElm(child);
  return child;
}

// The casts in Kid and Up are unchecked, so a node of another class must not be added to this
// tree. NvoElm keeps to that by creating arbol2 children.
arbol2* arbol2::Kid(size_t i) const { return static_cast<arbol2*>(GetChild(i)); }
arbol2* arbol2::Up() const { return static_cast<arbol2*>(GetParent()); }

const zchar* arbol2::Att(const zchar* name) const {
  const ::Att* a = FindAtt(name);
  return a ? a->GetStr(kSlotText) : nullptr;
}

// Unlike Att this does not answer null, so callers can read the first character straight away, as
// HotChar does.
const zchar* arbol2::Str(const zchar* name) const {
  const zchar* v = Att(name);
  return v ? v : u"";
}

int arbol2::IsSearch() const { return TxtCmp(Str(u"pag"), kSearchPag) == 0; }
// The editor is made at the box's first layout; until then a search box counts as not editing.
int arbol2::IsEditing() const { return Edt && Edt->GetCaretState() != 0; }

void arbol2::SetEditing(int on) {
  if (Edt) Edt->SetCaretState(on ? 1 : 0);
}

// ============================================================================
// Building and visibility
// ============================================================================

namespace {

void BuildAt(arbol2* parent, Elm* src, EXml* roles, const zchar* user, bool admin, int depth) {
  if (depth >= kMaxXmlDepth) return;
  for (size_t i = 0; i < src->GetChildCnt(); ++i) {
    Elm* s = src->GetChild(i);
    if (!IsElementNode(s)) continue;
    // The attributes must be copied before the picture, roles and user are read from the new node,
    // and its Allowed must be settled before its children are built, since they inherit it.
    auto* n = new arbol2(parent, parent->Owner);
    parent->AddElm(n);  // in place at once, so that a failure below leaves no orphan
    n->Obj::Copy(s);
    n->CopyAtts(s);
    const zchar* img = n->Att(u"img");
    if (!Empty(img)) arbol2::SetImg(n, img, n->Owner);
    const zchar* list = n->Att(u"roles");
    // Permission starts from the parent and roles can only add to it: below an allowed parent a
    // child is allowed even if none of its own roles match. Below a barred parent, one matching
    // role is enough.
    bool allowed = parent->Allowed != 0;
    if (!Empty(list)) {
      for (const std::u16string& t : Tokens(list)) allowed = allowed || admin || IsRole(roles, t);
    } else {
      allowed = allowed || admin;
    }
    n->Allowed = allowed;
    n->Hidden = !allowed;
    // A user mark overrules the roles in both directions, and the children inherit the result.
    // Administrators get no mark, so "-user" does not hide a node from them.
    n->UserMark = admin ? 0 : UserMarkOf(n->Att(u"user"), user);
    if (n->UserMark == 1) {
      n->Allowed = 1;
      n->Hidden = 0;
    } else if (n->UserMark == -1) {
      n->Allowed = 0;
      n->Hidden = 1;
    }
    BuildAt(n, s, roles, user, admin, depth + 1);
  }
}

}  // namespace

void arbol2::Build(arbol2* parent, Elm* src, EXml* roles, const zchar* user) {
  if (!parent || !src) return;
  BuildAt(parent, src, roles, user, IsAdmin(roles), parent->Depth);
  // Only a build directly under the root goes on to add the logo; filling a branch that has a
  // parent ends here.
  if (parent->GetParent() || !parent->Owner) return;
  // The logo closes the top level, when its picture exists.
  TreeV2* tree = parent->Owner;
  HIMG logo = tree->LoadIco(u"_IndLogo.png");
  Base::Invalidate(tree);
  if (!logo) return;
  auto* n = new arbol2(parent, tree);
  n->Logo = 1;
  n->Img = logo;
  parent->AddElm(n);
}

void arbol2::UnhideUp(arbol2* node) {
  // The climb ends at the first ancestor already shown. A node marked -1 stays hidden, but the
  // climb continues above it.
  for (arbol2* n = node; n && n->Hidden; n = n->Up()) {
    if (n->UserMark != -1) n->Hidden = 0;
  }
}

void arbol2::UnhideUsed(arbol2* node) {
  // Depth first with an explicit stack: the tree is as deep as the page allowed.
  std::vector<arbol2*> todo{node};
  while (!todo.empty()) {
    arbol2* n = todo.back();
    todo.pop_back();
    if (!n) continue;
    for (size_t i = 0; i < n->KidCnt(); ++i) {
      arbol2* c = n->Kid(i);
      // A hidden branch is shown when one of its children is. With A and B hidden and C shown in A
      // > B > C, the visit to A changes nothing; the visit to B shows B and then climbs to show A.
      if (c->Visible() && n->Hidden && n->UserMark != -1) {
        n->Hidden = 0;
        UnhideUp(n->Up());
      }
    }
    for (size_t i = n->KidCnt(); i-- > 0;) todo.push_back(n->Kid(i));
  }
}

// ============================================================================
// Walking
// ============================================================================

arbol2* arbol2::FirstVis(arbol2* node) {
  if (!node || node->Hidden) return nullptr;
  // Only an open root is searched; a node that has a parent answers itself, whether open or not.
  // So the result is the first shown top-level node, and a closed or childless root answers
  // itself.
  if (!node->Open || !node->HasKids() || node->GetParent()) return node;
  for (size_t i = 0; i < node->KidCnt(); ++i) {
    if (arbol2* f = FirstVis(node->Kid(i))) return f;
  }
  return nullptr;
}

arbol2* arbol2::LastVis(arbol2* node) {
  // The logo is passed over, so End lands on the last real node. An open branch is followed down
  // to its last shown descendant.
  if (!node || node->Hidden || node->Logo) return nullptr;
  if (!node->Open || !node->HasKids()) return node;
  for (size_t i = node->KidCnt(); i-- > 0;) {
    if (arbol2* l = LastVis(node->Kid(i))) return l;
  }
  // An open branch whose children are all hidden ends with itself.
  return node->GetParent() ? node : nullptr;
}

namespace {

// The shown nodes below list (list itself excluded) in display order.
void Shown(arbol2* list, std::vector<arbol2*>& out, bool withLogo, int depth = 0) {
  // A hidden node drops out with its whole branch, and a closed one keeps its row but hides what
  // is below. Layout goes through the nodes in the same order, so neighbours in this list are
  // neighbours on screen.
  if (!list || depth >= kMaxXmlDepth) return;
  for (size_t i = 0; i < list->KidCnt(); ++i) {
    arbol2* c = list->Kid(i);
    if (c->Hidden || (c->Logo && !withLogo)) continue;
    out.push_back(c);
    if (c->Open) Shown(c, out, withLogo, depth + 1);
  }
}

}  // namespace

arbol2* arbol2::NextVis(arbol2* list, arbol2* cur) {
  if (!cur) return FirstVis(list);
  std::vector<arbol2*> shown;
  // Without the logo, so moving down stops at the last real node. Null means no next row, or that
  // cur is not on show because a branch above it is closed; HandleKey then leaves the current node
  // alone.
  Shown(list, shown, false);
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == cur) return i + 1 < shown.size() ? shown[i + 1] : nullptr;
  }
  return nullptr;
}

arbol2* arbol2::PrevVis(arbol2* list, arbol2* cur) {
  if (!cur) return FirstVis(list);
  std::vector<arbol2*> shown;
  // With the logo, so that moving up from it reaches the last real node. The first row answers
  // itself.
  Shown(list, shown, true);
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == cur) return i ? shown[i - 1] : cur;
  }
  return nullptr;
}

void arbol2::CloseAll(arbol2* node) {
  std::vector<arbol2*> todo{node};
  while (!todo.empty()) {
    arbol2* n = todo.back();
    todo.pop_back();
    if (!n) continue;
    // The whole branch is closed and not just its top, so opening it again shows one level.
    n->Open = 0;
    for (size_t i = 0; i < n->KidCnt(); ++i) todo.push_back(n->Kid(i));
  }
}

int arbol2::Holds(arbol2* n, arbol2* node) {
  for (arbol2* p = node; p; p = p->Up()) {
    // A node holds itself; CloseOthers and HitTest build on that.
    if (p == n) return 1;
  }
  return 0;
}

int arbol2::CloseOthers(arbol2* list, arbol2* node) {
  if (!list || !node) return 0;
  int found = 0;
  // Goes down the path to node and closes the siblings at each level. With A > B as the path, A's
  // siblings are closed first, then B's, and the loop stops at B, whose own children stay as they
  // are. If node is not below list, everything below list is closed and the answer is 0.
  for (arbol2* at = list; at;) {
    arbol2* next = nullptr;
    for (size_t i = 0; i < at->KidCnt(); ++i) {
      arbol2* c = at->Kid(i);
      if (Holds(c, node)) next = c;
      else CloseAll(c);
    }
    if (next) found = 1;
    at = next && next != node ? next : nullptr;
  }
  return found;
}

// ============================================================================
// Hot keys, hits and the caret row
// ============================================================================

int arbol2::HotChar(arbol2* n) {
  if (!n) return 0;
  const zchar* hk = n->Str(u"hk");
  // An explicit "hk" wins over the first letter of the label. Without either the result is 0,
  // which HasKey rejects.
  if (*hk) return hk[0];
  const zchar* txt = n->Str(u"txt");
  return txt[0];
}

namespace {

// Only the node's character goes through FoldChar; key is compared as it comes, so letters must
// arrive as capitals.
bool HasKey(arbol2* n, int key) {
  const int c = arbol2::HotChar(n);
  return c && arbol2::FoldChar(c) == key;
}

// A single match opens its branch or produces its page.
void Take(arbol2* n, TreePagReq* req) {
  if (n->HasKids()) n->Open = 1;
  else if (req) req->From(n, 0);
}

}  // namespace

arbol2* arbol2::HotKey(arbol2* list, int key, arbol2* cur, TreePagReq* req) {
  if (!list) return nullptr;
  if (!cur) return FirstVis(list);
  if (cur->Up() == list) {
    // With the current node open, the key looks among its children, whose own branches are closed
    // first. A single match is opened or requested, several only select the first, and no match
    // selects the first shown child.
    if (cur->Open && cur->HasKids()) {
      for (size_t i = 0; i < cur->KidCnt(); ++i) CloseAll(cur->Kid(i));
      arbol2* first = nullptr;
      arbol2* firstVis = nullptr;
      int count = 0;
      for (size_t i = 0; i < cur->KidCnt(); ++i) {
        arbol2* c = cur->Kid(i);
        if (c->Hidden) continue;
        if (!firstVis) firstVis = c;
        if (!HasKey(c, key)) continue;
        if (!first) first = c;
        ++count;
      }
      if (!first) return firstVis;
      if (count == 1) Take(first, req);
      return first;
    }
    const size_t n = list->KidCnt();
    size_t at = 0;
    int count = 0;
    for (size_t i = 0; i < n; ++i) {
      arbol2* c = list->Kid(i);
      if (c == cur) at = i;
      if (c->Visible() && HasKey(c, key)) ++count;
    }
    // The search starts after the current node and wraps round, reaching the node itself last:
    // with 5 nodes and at = 3 the order is 4, 0, 1, 2, 3. Repeated presses so step through nodes
    // sharing a key, and a sole match is taken even when it is already current.
    for (size_t k = 1; k <= n; ++k) {
      arbol2* c = list->Kid((at + k) % n);
      if (c->Hidden || !HasKey(c, key)) continue;
      if (count == 1) Take(c, req);
      return c;
    }
    return nullptr;
  }
  // The current node lies deeper, so open branches are searched until its parent becomes list; the
  // key is then matched among its siblings by the code above.
  if (!list->Open) return nullptr;
  for (size_t i = 0; i < list->KidCnt(); ++i) {
    arbol2* c = list->Kid(i);
    if (c->Hidden) continue;
    if (arbol2* r = HotKey(c, key, cur, req)) return r;
  }
  return nullptr;
}

int arbol2::GetCaretRect(arbol2* n, int* x, int* y, int* w, int* h) {
  // The outputs stay untouched for a null node. With an icon of 28, a TextW of 52 and an indent of
  // 19 the width is 28 + 52 + 19 + 5 = 104.
  if (!n) return 0;
  *x = n->X;
  *y = n->Y;
  *w = n->IcoW + n->TextW + n->Indent + 5;
  *h = n->LineH;
  return 1;
}

namespace {

bool OnExpander(arbol2* n, int x, int y) {
  // The box is centred on the row whatever its height: a row of 16 takes y from Y + 4 to Y + 13, a
  // row of 28 from Y + 10 to Y + 19, and x from X + 4 to X + 12 in both.
  const int m = n->LineH / 2;
  return x >= n->X + 4 && x < n->X + 13 && y >= n->Y + m - 4 && y <= n->Y + n->LineH - m + 5;
}

}  // namespace

const zchar* arbol2::GetTipAt(arbol2* list, int x, int y, int left, int width) {
  std::vector<arbol2*> shown;
  Shown(list, shown, true);
  for (arbol2* n : shown) {
    const bool label = x >= n->X + 15 && x < left + width && y > n->Y && y <= n->Y + n->LineH;
    // Positions come from the last Layout. A row without the attribute does not end the search.
    if (!OnExpander(n, x, y) && !label) continue;
    if (const zchar* tip = n->Att(u"tooltip")) return tip;
  }
  return nullptr;
}

int arbol2::HitTest(arbol2* list, int x, int y, int dbl, int left, int width, arbol2** cur) {
  if (!cur) return 0;
  std::vector<arbol2*> shown;
  Shown(list, shown, true);
  arbol2* old = *cur;
  int changed = 0;
  for (arbol2* n : shown) {
    const bool onExp = OnExpander(n, x, y);
    const bool onLabel = x >= n->X + 15 && x < left + width && y > n->Y && y < n->Y + n->LineH;
    // A box being edited is left out, so that a double click inside its text does not fold the
    // results away.
    if ((onExp || (dbl && onLabel)) && !(n->IsSearch() && n->IsEditing())) {
      if (n->Open) {
        // Closing the branch would leave the current node on a row no longer shown, so the
        // selection moves up to the branch itself.
        const bool below = *cur && *cur != n && Holds(n, *cur);
        CloseAll(n);
        if (below) *cur = n;
      } else {
        n->Open = 1;
      }
      changed = 1;
    }
    if (onLabel && *cur != n) {
      *cur = n;
      changed = 1;
    }
    // shown was collected before the change and no longer matches the tree, so no further row is
    // tested. The answer 1 tells the caller that a layout is due.
    if (changed) break;
  }
  // Selecting another node ends the editing of the box that was current, so keys do not keep going
  // to it.
  if (*cur != old && old && old->IsSearch() && old->IsEditing()) old->SetEditing(0);
  return changed;
}

// ============================================================================
// Layout
// ============================================================================

void arbol2::Layout(arbol2* n, int* parentDesc, TreeLayoutCtx& lc) {
  // A hidden node takes no row and its branch is not visited; its old coordinates stay, so callers
  // must filter by Hidden before using them.
  if (!n || n->Hidden) return;
  n->OrgX = lc.ox;
  n->OrgY = lc.oy;
  const bool top = n->Depth <= 1;
  n->IcoW = top ? lc.topIcoW : lc.indent;
  n->LineH = top ? lc.topRowH : lc.rowH;
  n->Indent = lc.indent;
  if (n->Logo) {
    n->IcoW = 60;
    // The logo fills what is left of the height, with at least 70: at height 600, runY 300 gives
    // 280, while runY 550 would leave 30 and gives 70. The 20 is the top margin also used for Y.
    const int rest = lc.height - lc.runY - 20;
    n->LineH = rest > 70 ? rest : 70;
  }
  DevCon* dc = lc.dc;
  int tw = 0, th = 0;
  // Without a device context the label measures 0, leaving TextW at 2 and TextH at 0.
  if (dc) {
    dc->SelFnt(top ? lc.top : lc.nested);
    dc->GetTxtDim(&tw, &th, n->Str(u"txt"), -1);
  }
  n->TextW = tw + 2;
  n->TextH = th;
  // Top-level nodes start at the origin and each level adds one indent: with 19, a node of depth 3
  // starts 38 to the right.
  n->X = lc.ox + lc.indent * (n->Depth - 1);
  n->Y = lc.oy + lc.runY + 20;
  n->W = tw + n->IcoW + lc.indent * n->Depth + 6;
  lc.contentW = std::max(lc.contentW, n->W);
  lc.runY += n->LineH;
  n->Row = lc.row++;
  n->DescCnt = 0;
  if (n->Open && n->Depth < kMaxXmlDepth) {
    for (size_t i = 0; i < n->KidCnt(); ++i) Layout(n->Kid(i), &n->DescCnt, lc);
  }
  n->H = lc.runY + lc.oy - n->Y;
  // Top-level branches other than the logo are followed by a gap of 16, added after their
  // children: a closed one of height 28 moves runY on by 44.
  if (n->Depth == 1 && !n->Logo) {
    n->H += 16;
    lc.runY += 16;
  }
  // Counts the node and its shown descendants: a closed node adds 1 to its parent, an open one
  // with three closed children adds 4.
  if (parentDesc) *parentDesc += n->DescCnt + 1;
  if (!n->IsSearch() || !n->Owner) return;

  // The search box's editor sits right of its icon.
  TreeV2* tree = n->Owner;
  const bool made = !n->Edt;
  if (made) {
    n->Edt = tree->NvoSearchEdt();
    if (!n->Edt) return;
  }
  Grupo* g = n->Edt;
  // Node coordinates are window pixels, the editor's are relative to the tree, hence the
  // subtraction of ox and oy. With LineH 28 and TextH 16 the editor starts (28 - 16 - 6) / 2 + 3 =
  // 6 below the top of the row. The width ends 10 before the right edge and cannot go below 0.
  const int ex = n->X + n->IcoW + n->Indent;
  g->X = ex - lc.ox;
  g->Y = std::max((n->LineH - n->TextH - 6) / 2, 0) + n->Y - lc.oy + 3;
  g->W = std::max(lc.ox + lc.width - ex - 10, 0);
  g->H = std::max(n->TextH, 0);
  g->Layout(dc);
  if (made && n->HasKids()) {
    g->SetCaretPos(-1);
    g->SetCaretState(0);
  }
}

// ============================================================================
// Keys
// ============================================================================

int arbol2::NavKey(arbol2* list, int key, int kind, int shift, int ctrl, int alt, arbol2** cur,
                   arbol2* root, int focus, int* layout, TreePagReq* req, VnEvntK* e) {
  // Finds the current node by going down through open branches and lets it act on the key; list is
  // the level being searched. *layout and the answer 1 tell the caller that the key was taken.
  if (!focus || !list || !cur) return 0;
  const bool bare = !shift && !ctrl && !alt;
  for (size_t i = 0; i < list->KidCnt(); ++i) {
    arbol2* n = list->Kid(i);
    if (n->Hidden) continue;
    if (n != *cur) {
      if (n->Open && NavKey(n, key, kind, shift, ctrl, alt, cur, root, focus, layout, req, e)) return 1;
      continue;
    }
    // The editor comes first, because Space, Enter and the arrows mean text editing while the box
    // is active.
    if (n->Edt && EdtKey(n, key, kind, shift, ctrl, alt, layout, e)) {
      *layout = 1;
      return 1;
    }
    // Enter and, on a childless node, Space produce a request. Nodes without a document that have
    // no page or are a search box also open here, since there is no page to show for them.
    if (bare && kind == kKeyChar && (key == kVkEnter || (key == kVkSpace && !n->HasKids()))) {
      if (req) req->From(n, 1);
      const zchar* pag = n->Str(u"pag");
      if (!n->Open && (!*pag || n->IsSearch()) && !*n->Str(u"doc")) n->Open = 1;
      *layout = 1;
      return 1;
    }
    if (bare && kind == kKeyDown) {
      if (key == kVkSpace) {
        if (n->Open) CloseAll(n);
        else if (n->HasKids()) n->Open = 1;
        *layout = 1;
        return 1;
      }
      // Left closes an open node, otherwise goes to its parent. The depth test keeps the root,
      // which is not shown, from becoming current; at the top level the selection goes to the
      // first shown node of the list.
      if (key == kVkLeft) {
        if (n->Open) {
          CloseAll(n);
        } else if (n->Depth > 1) {
          *cur = n->Up();
        } else {
          arbol2* before = nullptr;
          for (size_t k = 0; k < i; ++k) {
            arbol2* c = list->Kid(k);
            if (c->Visible()) {
              before = c;
              break;
            }
          }
          if (before) *cur = before;
        }
        *layout = 1;
        return 1;
      }
      // Right takes two presses to go down a level: the first opens the branch and stays, the
      // second enters its first shown child.
      if (key == kVkRight) {
        if (!n->Open) {
          if (n->HasKids()) n->Open = 1;
        } else {
          for (size_t k = 0; k < n->KidCnt(); ++k) {
            if (n->Kid(k)->Visible()) {
              *cur = n->Kid(k);
              break;
            }
          }
        }
        *layout = 1;
        return 1;
      }
    }
    // Any other key of the current node goes on below it.
    return n->Open ? NavKey(n, key, kind, shift, ctrl, alt, cur, root, focus, layout, req, e) : 0;
  }
  return 0;
}

int arbol2::EdtKey(arbol2* n, int key, int kind, int shift, int ctrl, int alt, int* layout,
                   VnEvntK* e) {
  Grupo* g = n ? n->Edt : nullptr;
  if (!g) return 0;
  const bool editing = g->GetCaretState() != 0;
  const bool bare = !shift && !ctrl && !alt;
  if (kind == kKeyDown && key == kVkF2 && bare) {
    if (!editing) {
      g->SetCaretPos(-1);
      g->SetCaretState(1);
      return 1;
    }
    g->SetCaretState(0);
    return 0;  // the tree sees F2 too
  }
  // Tested before the editing check below, so pasting also works on a box that is merely selected,
  // and starts the editing.
  if (kind == kKeyDown && key == kVkV && ctrl && !shift && !alt) {
    Zwnd* z = n->Owner && n->Owner->Wnd ? n->Owner->Wnd->GetZwnd() : nullptr;
    const zchar* clip = z ? z->GetClipTxt(0) : nullptr;
    if (clip) {
      std::u16string text;
      // Copying ends at the first character outside 32 to 254, so only the first line of a longer
      // clipboard text is used. The result replaces the old text.
      for (const zchar* p = clip; *p && *p >= 32 && *p <= 254; ++p) text += *p;
      g->SetTxt(text.c_str());
      g->Layout(nullptr);
      g->SetCaretPos(-1);
      g->SetCaretState(1);
      if (layout) *layout = 1;
      return 1;
    }
  }
  // A box that is not being edited gives the remaining keys back to NavKey, so arrows and Enter
  // act on the tree.
  if (!editing) return 0;
  if (kind == kKeyDown && key == kVkEsc) {
    g->SetCaretState(0);
    return 1;
  }
  if (kind == kKeyDown && key == kVkEnter) {
    g->SetCaretState(0);
    Search(n, g->GetTxt());
    if (layout) *layout = 1;
    return 1;
  }
  const bool typed = kind == kKeyChar && key != 3 && key != kVkBack && key != kVkTab &&
                     key != kVkEnter && key != kVkEsc && !(shift && key == kVkSpace) &&
                     !(ctrl && !alt) && !(alt && !ctrl);
  if (typed || (kind == kKeyDown && (key == kVkRight || key == kVkDelete))) {
    if (!g->GetCaretState()) g->SetCaretState(1);
  }
  // Mode 1 is the editing mode of text-entry groups: in run mode a group only offers the key
  // to its children, and the box has none, so nothing typed would arrive.
  if (e) g->HandleKey(e, 1, nullptr);
  // Also for keys the editor had no use for: while editing, they must not move the selection.
  return 1;
}

// ============================================================================
// The search box
// ============================================================================

namespace {

struct Found {
  std::u16string txt, pag, param;
};

void CollectHits(arbol2* n, const zchar* text, std::vector<Found>& out, int depth) {
  // Stopping at search boxes keeps the results of earlier searches from being found again.
  if (!n || depth >= kMaxXmlDepth || n->IsSearch()) return;
  const zchar* txt = n->Str(u"txt");
  const zchar* pag = n->Str(u"pag");
  // A node gives at most one result and the label has precedence. A match in the page name alone
  // shows both: txt "Stock" with pag "p_stk" becomes "Stock (p_stk)", while the third field keeps
  // the bare label.
  if (*txt && FindTxtNoCase(text, txt)) {
    out.push_back({txt, pag, txt});
  } else if (*pag && FindTxtNoCase(text, pag)) {
    const std::u16string label = *txt ? std::u16string(txt) + u" (" + pag + u")" : std::u16string(pag);
    out.push_back({label, pag, txt});
  }
  for (size_t i = 0; i < n->KidCnt(); ++i) {
    arbol2* c = n->Kid(i);
    // Nodes hidden by the role filter are skipped with their branches, so a search does not reveal
    // them.
    if (c->Visible() && !c->Logo) CollectHits(c, text, out, depth + 1);
  }
}

}  // namespace

void arbol2::Search(arbol2* box, const zchar* text) {
  if (!box) return;
  std::vector<Found> hits;
  // The search covers the box's parent and everything shown below it, which for a top-level box is
  // the whole menu. The results hold copies of the texts and no node pointers, so the old result
  // nodes can be deleted next.
  CollectHits(box->Up() ? box->Up() : box, text, hits, 0);
  while (box->GetChildCnt()) box->DelElm(box->GetChildCnt() - 1);
  for (const Found& f : hits) {
    auto* r = new arbol2(box, box->Owner);
    r->SetStr(kSlotName, u"hit");
    r->SetAtt(u"txt", f.txt.c_str());
    r->SetAtt(u"pag", f.pag.c_str());
    r->SetAtt(u"param", f.param.c_str());
    r->Hit = 1;
    box->AddElm(r);
  }
  // The box opens to show its results and closes when there are none.
  box->Open = hits.empty() ? 0 : 1;
}

void arbol2::MarkPath(arbol2* n, const zchar* pag, const zchar* txt, int* found, arbol2** first) {
  if (!n || n->Hidden || n->Depth >= kMaxXmlDepth) return;
  auto same = [](const zchar* a, const zchar* b) {
    // An absent attribute equals an empty one.
    return (Empty(a) && Empty(b)) || (a && b && TxtCmp(a, b) == 0);
  };
  for (size_t i = 0; i < n->KidCnt(); ++i) {
    arbol2* c = n->Kid(i);
    int below = 0;
    // Children come first, so below tells whether the branch contains a match, and a match deeper
    // down is recorded in *first before its ancestor. The caller must set *first to null, since
    // only a null value is filled.
    MarkPath(c, pag, txt, &below, first);
    const bool match = !c->Hit && same(c->Att(u"pag"), pag) && same(c->Att(u"txt"), txt);
    if (match && first && !*first) *first = c;
    // Matches and the branches leading to them open, the others close. Search results are left
    // out, as they carry the same page name as the node they stand for.
    if ((match || below) && !c->Hit) {
      c->Open = 1;
      if (found) *found = 1;
    } else {
      c->Open = 0;
    }
  }
}

arbol2* arbol2::OpenSearch(arbol2* n) {
  arbol2* last = nullptr;
  std::vector<arbol2*> todo{n};
  while (!todo.empty()) {
    arbol2* at = todo.back();
    todo.pop_back();
    if (!at) continue;
    // Boxes in closed branches count too, but not those without a layout so far, as they have no
    // editor. Every editor found is emptied and set to editing; the last one in tree order is
    // returned, or null.
    if (at->Edt) {
      at->Edt->SetTxt(u"");
      at->Edt->SetCaretState(1);
      last = at;
    }
    for (size_t i = at->KidCnt(); i-- > 0;) todo.push_back(at->Kid(i));
  }
  return last;
}

// Regaining the focus ends editing just as losing it does, so a box does not resume by itself.
void arbol2::ResumeEdt(arbol2* n) { SuspendEdt(n); }

void arbol2::SuspendEdt(arbol2* n) {
  std::vector<arbol2*> todo{n};
  while (!todo.empty()) {
    arbol2* at = todo.back();
    todo.pop_back();
    if (!at) continue;
    if (at->Edt) at->Edt->SetCaretState(0);
    for (size_t i = 0; i < at->KidCnt(); ++i) todo.push_back(at->Kid(i));
  }
}

// ============================================================================
// Pictures
// ============================================================================

int arbol2::SetImg(arbol2* n, const zchar* name, TreeV2* tree) {
  if (!n || !name) return 0;
  n->ImgFw = name[0] == u'_';
  // "_x.png" sets ImgFw and is kept as "x.png", while LoadIco below receives the full name with
  // its underscore.
  const zchar* keep = n->ImgFw ? name + 1 : name;
  zchar* copy = new zchar[TxtLen(keep) + 1];
  TxtCpy(copy, keep);
  // Freed only after the copy is made, so name may point into the old ImgName.
  delete[] n->ImgName;
  n->ImgName = copy;
  n->Img = tree ? tree->LoadIco(name) : nullptr;
  if (tree) Base::Invalidate(tree);
  return 1;
}

// Without a tree there is no picture store to deliver to, and the answer is 0.
int arbol2::SetImgData(arbol2* n, const zchar* name, int size, const void* bytes, TreeV2* tree) {
  // The file is stored once and serves every node that waits for it.
  return tree ? DeliverImg(n, tree, tree->Pics, name, size, bytes) : 0;
}
