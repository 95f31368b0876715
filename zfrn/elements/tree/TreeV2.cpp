// The menu tree element: construction, loading with the role filter, pictures, commands and
// the tree editor, layout, painting and the positioned-element slots.
//
// Sections:
//   Construction and loading
//   Pictures
//   Commands and the tree editor
//   Layout
//   Painting
//   Positioned-element slots
#include "zfrn/elements/tree/TreeV2.h"

#include <algorithm>
#include <exception>
#include <string>

#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "zfrn/elements/Scroll.h"
#include "zfrn/elements/tree/TreeDc.h"
#include "zfrn/elements/tree/TreeScr.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Loads page XML into arbol2 nodes under one invisible root, lays them out, paints them, and turns
// commands into node moves, page requests and attribute edits. CurNode ties the steps together:
// loading clears it, Layout picks one when there is none, the walks, the search and the editor
// commands move it, and painting receives it as the current node. Row sizes come from ReadMetrics,
// and the margins from the DrawCtl call that both Layout and Paint make before they use them. Page
// requests and events are passed up to the parent element.
bool Empty(const zchar* s) { return !s || !*s; }

constexpr const zchar* kDefFace = u"MS Sans Serif";

// A font text's face and size over the default; a text without a face keeps the default.
void FontOf(const zchar* text, std::u16string* face, int* size) {
  if (Empty(text)) return;
  std::u16string f;
  int sz = -1, b, u, i, j;
  if (!ParseFntText(text, &f, &sz, &b, &u, &i, &j) || f.empty()) return;
  *face = f;
  // The face can change while the size stays: a size of 0 or less keeps the one the caller worked
  // out from the row height.
  if (sz > 0) *size = sz;
}

}  // namespace

// ============================================================================
// Construction and loading
// ============================================================================

TreeV2::TreeV2(EvntLst* lst, Vnt2* wnd, Base* parent) : BaseScr(lst, wnd, parent) {
  SetStr(kSlotName, u"tree");
  AddScrollBars(2, 0);
}

TreeV2::~TreeV2() {
  // The nodes go first: their search editors still see a whole element above them.
  CurNode = nullptr;
  Elm::Clear();
}

TreeV2* NvoTreeV2(EvntLst* lst, Vnt2* wnd, Base* parent) { return new TreeV2(lst, wnd, parent); }

// Null before anything is loaded, and also when the first child is no arbol2, so callers test it.
arbol2* TreeV2::Root() const { return dynamic_cast<arbol2*>(GetFirstChild()); }

// A part of dimImg that is 0 takes its default. Parts 40, 30, 0, 0 give an icon width of 40, a top
// row of 30, an indent of 19 and a row of 16, and the result is 0 because the last two were not
// both given; LoadXml then loads no folder pictures.
int TreeV2::ReadMetrics() {
  int d[4] = {0, 0, 0, 0};
  ParseDim(OwnAtt(u"dimImg"), &d[0], &d[1], &d[2], &d[3]);
  TopIcoW = d[0] ? d[0] : 28;
  TopRowH = d[1] ? d[1] : 28;
  Indent = d[2] ? d[2] : 19;
  RowH = d[3] ? d[3] : 16;
  return d[2] != 0 && d[3] != 0;
}

void TreeV2::LoadXml(Elm* src, int) {
  // The pointer goes before the nodes it may point at are cleared. A null src therefore leaves an
  // empty tree with no current node.
  CurNode = nullptr;
  XmlSch::Clear();
  ClrFntCache();
  IcoFolderO = IcoFolderC = IcoBranch = nullptr;
  if (!src) return;
  try {
    Obj::Copy(src);
    CopyAtts(src);
    const int pictures = ReadMetrics();
    auto* root = new arbol2(nullptr, this);
    // The root joins the element before Build runs, so nodes built before an exception already
    // hang in the tree and are kept.
    AddElm(root);
    root->Open = 1;
    EXml* roles = Wnd ? Wnd->GetMainXml() : nullptr;
    const zchar* user = Wnd ? Wnd->GetCfg(u"user", u"name", 0) : nullptr;
    arbol2::Build(root, src, roles, user);
    arbol2::UnhideUsed(root);
    if (pictures) {
      IcoFolderO = LoadIco(u"_IndFolderO.png");
      IcoFolderC = LoadIco(u"_IndFolderC.png");
      IcoBranch = LoadIco(u"_IndBranch.png");
    }
  } catch (const std::exception&) {
    // What was built so far stays.
  }
}

void TreeV2::SetAttsFrom(Elm* src, int) {
  if (!src) return;
  // A tree's source is its page element; another tree hands over its nodes' elements.
  auto* other = dynamic_cast<TreeV2*>(src);
  arbol2* from = other ? other->Root() : nullptr;
  // Loading a tree from itself would clear the very nodes it is about to read.
  if (other == this) return;
  if (!from) {
    LoadXml(src, 0);
    return;
  }
  LoadXml(from, 0);
  // LoadXml copied the attributes of the other tree's root node, not those of the other tree. They
  // are taken from the element here, and the metrics are read again because dimImg may now differ.
  Obj::Copy(src);
  CopyAtts(src);
  ReadMetrics();
}

// ============================================================================
// Pictures
// ============================================================================

HIMG TreeV2::LoadIco(const zchar* name) { return Pics.LoadIco(this, name); }

Grupo* TreeV2::NvoSearchEdt() {
  auto* g = new Grupo(nullptr, Wnd, this, 1, 20);
  g->PlainEdt = 1;
  g->EdtRootFlag = 1;
  g->Elm::SetAtt(u"clr", u"0,0,0");
  g->Elm::SetAtt(u"bclr", u"255,255,255");
  // The search box uses the font of the nested rows, fnt2, then fnt, then Arial 16.
  const zchar* fnt = OwnAtt(u"fnt2");
  if (Empty(fnt)) fnt = OwnAtt(u"fnt");
  g->Elm::SetAtt(u"fnt", Empty(fnt) ? u"Arial,16" : fnt);
  g->SetTxt(u"");
  g->SetCaretState(0);
  return g;
}

int TreeV2::SetImgData(const zchar* name, int size, const void* bytes) {
  arbol2::SetImgData(Root(), name, size, bytes, this);
  return 0;
}

// ============================================================================
// Commands and the tree editor
// ============================================================================

void TreeV2::OpenReq(const TreePagReq& req, int show) {
  // A walk that found no node to go to leaves the request unfilled, and nothing is opened.
  if (!req.produced || (Empty(req.pag) && Empty(req.doc))) return;
  // This element dies when the call returns, so whoever receives it through OpenPag must copy what
  // it wants to keep.
  Elm doc;
  if (!Empty(req.doc)) {
    doc.SetStr(kSlotName, u"doc");
    doc.SetStr(kSlotText, req.doc);
  }
  OpenPag(req.pag ? req.pag : u"", req.param, Empty(req.doc) ? nullptr : &doc, show);
}

int TreeV2::ExecCmd(int code, int arg, const zchar* text) {
  switch (code) {
    case 35:
    case 36: {
      TreePagReq req;
      if (code == 35) WalkPrev(&req);
      else WalkNext(&req);
      // The page opens with show 0 only when the focus state is 1 and arg is not 0.
      OpenReq(req, FocusSt == 1 && arg != 0 ? 0 : 1);
      Invalidate(this);
      return 1;
    }
    case 38: {
      if (!Wnd) return 0;
      Vnt2::CmdIo& io = Wnd->GetCmdIo();
      int pos = io.val;
      const zchar* p = text ? text : io.GetTxt();
      // The text may lie in the command block's own storage, and the writing operations hand p
      // back unchanged. The copy keeps it valid until SetTxt has taken it.
      std::u16string in = p ? p : u"";
      // A null text stays null instead of becoming the empty copy, since EdtOp passes the pointer
      // on to SetAtt as it is.
      p = p ? in.c_str() : nullptr;
      const int r = EdtOp(arg, &pos, &p);
      if (!r) return 0;
      io.val = pos;
      io.SetTxt(p);
      return 1;
    }
    default:
      return 0;
  }
}

// Operations 1 to 9 read from the current node, 11 to 19 change it, 20 counts its children, 21
// adds a child and 22 removes the node. Answers come back in *pos or *p. An unknown code, 10
// included, changes nothing and still returns 1; 0 means there was no current node or no place for
// the answer.
int TreeV2::EdtOp(int op, int* pos, const zchar** p) {
  arbol2* cur = CurNode;
  if (!cur || !pos || !p) return 0;
  // Indexed by op - 1, so operation 5 reads place 4, param. The null places belong to operations 3
  // and 4, which answer in *pos and have their own cases.
  static const zchar* const kReads[] = {u"txt", u"pag", nullptr, nullptr, u"param", u"roles",
                                        u"user", u"img", u"doc"};
  // Indexed by op - 12, so operation 18 sets place 6, img. The null places belong to operations 13
  // and 14, which are handled apart.
  static const zchar* const kSets[] = {u"pag", nullptr, nullptr, u"param", u"roles", u"user",
                                       u"img", u"doc"};
  auto blank = [](const zchar* t) {
    for (const zchar* c = t; c && *c; ++c) {
      if (*c != u' ' && *c != u'\t') return false;
    }
    return true;
  };
  switch (op) {
    case 1: case 2: case 5: case 6: case 7: case 8: case 9:
      *p = cur->Att(kReads[op - 1]);
      return 1;
    case 3: {
      *pos = arbol2::HotChar(cur);
      return 1;
    }
    case 4:
      // The place among the siblings; for a node without a parent *pos keeps the value it came
      // with.
      if (arbol2* up = cur->Up()) {
        for (size_t i = 0; i < up->KidCnt(); ++i) {
          if (up->Kid(i) == cur) *pos = static_cast<int>(i);
        }
      }
      return 1;
    case 11:
      // An empty title is ignored and the old one stays, unlike the attributes below, which take
      // an empty text as given.
      if (!Empty(*p)) cur->SetAtt(u"txt", *p);
      Invalidate(this);
      return 1;
    case 12: case 15: case 16: case 17: case 18: case 19: {
      const zchar* name = kSets[op - 12];
      cur->SetAtt(name, *p);
      // A new picture name shows its picture.
      if (op == 18) {
        const zchar* img = cur->Att(u"img");
        if (Empty(img)) {
          // The node owns its copy of the name and must free it, while the picture belongs to
          // Pics, so only the pointer to it is dropped.
          delete[] cur->ImgName;
          cur->ImgName = nullptr;
          cur->Img = nullptr;
        } else {
          arbol2::SetImg(cur, img, this);
        }
      }
      Invalidate(this);
      return 1;
    }
    case 13: {
      // Only the first character is used: "File" sets "F". A space, a tab or no text counts as
      // blank and passes null instead.
      const zchar hk[2] = {*p ? (*p)[0] : zchar(0), 0};
      cur->SetAtt(u"hk", blank(hk) ? nullptr : hk);
      Invalidate(this);
      return 1;
    }
    case 14:
      if (arbol2* up = cur->Up(); up && !Empty(*p)) {
        const long at = TxtToLong(*p);
        // With three siblings the places 0 to 2 are accepted; 3 or a negative number leaves the
        // order as it is.
        if (at >= 0 && static_cast<size_t>(at) < up->KidCnt()) up->MoveChild(static_cast<int>(at), cur);
      }
      Invalidate(this);
      return 1;
    case 20:
      *pos = static_cast<int>(cur->KidCnt());
      return 1;
    case 21: {
      // The new child takes the element name of its first sibling, so a list keeps one kind of
      // element.
      const zchar* name = cur->KidCnt() ? cur->Kid(0)->GetName() : nullptr;
      auto* n = new arbol2(cur, this);
      n->SetStr(kSlotName, Empty(name) ? u"branch" : name);
      n->SetStr(kSlotWsStart, u"\r");
      // Build, which is given the roles, does not run for this node, so it takes over its parent's
      // Allowed.
      n->Allowed = cur->Allowed;
      cur->AddElm(n);
      cur->Open = 1;
      CurNode = n;
      return 1;
    }
    case 22: {
      arbol2* up = cur->Up();
      if (!up) return 1;  // the invisible root stays
      size_t at = 0;
      while (at < up->KidCnt() && up->Kid(at) != cur) ++at;
      up->DelElm(at);
      // The place now holds the following sibling. Among A, B and C, removing B at place 1 makes C
      // current; removing C at place 2 leaves two children, so the parent becomes current.
      CurNode = at < up->KidCnt() ? up->Kid(at) : up;
      Invalidate(this);
      return 1;
    }
    default:
      return 1;
  }
}

void TreeV2::WalkNext(TreePagReq* req) {
  arbol2* root = Root();
  if (!root) return;
  // A closed branch is opened first, so that the step forward goes into its children instead of
  // past them.
  if (CurNode && !CurNode->Open && CurNode->HasKids()) {
    CurNode->Open = 1;
    Layout(nullptr);
  }
  arbol2* next = arbol2::NextVis(root, CurNode);
  if (!next) return;
  CurNode = next;
  if (req) req->From(next, 0);
}

void TreeV2::WalkPrev(TreePagReq* req) {
  arbol2* root = Root();
  if (!root || !CurNode) return;
  arbol2* prev = arbol2::PrevVis(root, CurNode);
  // A closed branch before the node is entered at its last node.
  for (int guard = 0; prev && prev != CurNode && !prev->Open && prev->HasKids() && guard < kMaxXmlDepth; ++guard) {
    // Once the branch is open, PrevVis gives a node inside it, which may be a closed branch in
    // turn. The loop goes on down until it meets an open node or one without children, for at most
    // kMaxXmlDepth rounds.
    prev->Open = 1;
    Layout(nullptr);
    prev = arbol2::PrevVis(root, CurNode);
  }
  // With nothing before the current node, it stays current and the request stays unfilled, so no
  // page is opened again.
  if (!prev || prev == CurNode) return;
  CurNode = prev;
  if (req) req->From(prev, 0);
}

void TreeV2::SelectHit(arbol2* result) {
  arbol2* root = Root();
  if (!root || !result) return;
  int found = 0;
  arbol2* first = nullptr;
  arbol2::MarkPath(root, result->Att(u"pag"), result->Att(u"param"), &found, &first);
  // Without a match the current node stays where it was.
  if (first) CurNode = first;
}

int TreeV2::ExecCopy() {
  const zchar* pag = CurNode ? CurNode->Att(u"pag") : nullptr;
  // The page name is copied, not the title, so a node that only groups others gives 0.
  if (Empty(pag) || !Wnd || !Wnd->GetZwnd()) return 0;
  Wnd->GetZwnd()->SetClipTxt(pag, -1, 0);
  return 1;
}

int TreeV2::ExecFind() {
  arbol2* root = Root();
  arbol2* box = root ? arbol2::OpenSearch(root) : nullptr;
  if (!box) return 1;
  CurNode = box;
  int x, y, w, h;
  // GetCaretRect measures CurNode, so the box has to be current before the view is scrolled to it.
  GetCaretRect(&x, &y, &w, &h);
  ScrollIntoView(&x, &y, w, h);
  SyncBookPart(1);
  if (Parent) {
    Parent->Layout(nullptr);
    Invalidate(Parent);
  }
  return 1;
}

const zchar* TreeV2::GetToolTip(int* x, int* y) {
  if (!x || !y) return nullptr;
  int bx;
  GetWndBox(this, &bx, nullptr, nullptr, nullptr);
  return arbol2::GetTipAt(Root(), *x, *y, bx, W);
}

void TreeV2::GetCaretRect(int* x, int* y, int* w, int* h) {
  int a = 0, b = 0, c = 0, d = 0;
  // Without a current node the rectangle is all zeros.
  if (CurNode) arbol2::GetCaretRect(CurNode, &a, &b, &c, &d);
  if (x) *x = a;
  if (y) *y = b;
  if (w) *w = c;
  if (h) *h = d;
}

// ============================================================================
// Layout
// ============================================================================

void TreeV2::GetFonts(DevCon* dc, int underline, HFONT* nested, HFONT* top) {
  std::u16string nFace = kDefFace, tFace = kDefFace;
  // The default size is 13/16 of the row height, rounded down: rows of 16 and 28 give 13 and 22.
  int nSize = RowH * 13 / 16, tSize = TopRowH * 13 / 16;
  const zchar* fnt2 = OwnAtt(u"fnt2");
  // Both font attributes hang on fnt2: without it, fnt is not read here and both levels keep the
  // default face and size.
  if (!Empty(fnt2)) {
    FontOf(fnt2, &nFace, &nSize);
    FontOf(OwnAtt(u"fnt"), &tFace, &tSize);
  }
  if (nested) *nested = dc ? dc->GetFnt(nFace.c_str(), nSize, 0, 0, 0, underline) : nullptr;
  if (top) *top = dc ? dc->GetFnt(tFace.c_str(), tSize, 0, 0, 0, underline) : nullptr;
}

namespace {

// The face of the element's control border, measured or drawn.
struct Face {
  int kind = 0, width = 0;
};

Face ReadFace(Base* e) {
  Face f;
  ParseInt2(e->OwnAtt(u"brdr") ? e->OwnAtt(u"brdr") : Base::GetAttUp(e, u"brdr", 1), &f.width, &f.kind);
  // A negative width would move the edges outwards, so it counts as 0.
  f.width = std::max(f.width, 0);
  return f;
}

}  // namespace

void TreeV2::Layout(DevCon* given) {
  TreeDc hold(given);
  DevCon* dc = hold.get();
  arbol2* root = Root();
  // The rows are placed before the content size is known, and that size can change the scroll bars
  // or the scroll position the rows were placed with. A second pass then places them again. Two
  // passes are the limit, so bars that keep changing each other cannot hold the loop.
  for (int pass = 0; pass < 2; ++pass) {
    int bx, by;
    GetWndBox(this, &bx, &by, nullptr, nullptr);
    const Face f = ReadFace(this);
    const zchar* face = nullptr;
    int size = 16, bold = 0, italic = 0, under = 0;
    GetDefFnt(&face, &size, &bold, &italic, &under);
    if (dc) {
      // The 0 after the margins makes this call measure only; it fills the four margins that the
      // origin and height below are worked out from.
      dc->DrawCtl(f.kind, bx, by, W, H, f.width, u"", u"", u"", u"", 0, u"", face, size, bold,
                  &MarginL, &MarginT, &MarginR, &MarginB, 0, 0, 0, 0, 0);
    }
    HFONT nested = nullptr, top = nullptr;
    GetFonts(dc, 0, &nested, &top);
    if (dc) dc->SelFnt(nested);
    if (!root) {
      ContentW = ContentH = 0;
      UpdScrollBars(dc);
      return;
    }
    if (!CurNode) {
      CurNode = arbol2::FirstVis(root);
      // A first node that is also the only one to see is opened at once, so the tree does not
      // start as a single closed row.
      if (CurNode && (root->KidCnt() == 1 || CurNode == arbol2::LastVis(root))) CurNode->Open = 1;
    }
    TreeLayoutCtx lc;
    // A box at 100 with a frame of 0, a margin of 2 and a scroll of 30 puts the origin at 72, so
    // scrolled rows start left of or above the box and are cut by the clip when painted.
    lc.ox = bx + Frame + MarginL - NetScrollX();
    lc.oy = by + Frame + MarginT - NetScrollY();
    lc.width = W;
    // The logo fills the height the content area leaves.
    lc.height = H - MarginT - MarginB - Frame;
    lc.indent = Indent;
    lc.rowH = RowH;
    lc.topIcoW = TopIcoW;
    lc.topRowH = TopRowH;
    lc.nested = nested;
    lc.top = top;
    lc.dc = dc;
    // The calls share lc: runY and contentW build up from one top node to the next and give the
    // content size after the last.
    for (size_t i = 0; i < root->KidCnt(); ++i) arbol2::Layout(root->Kid(i), nullptr, lc);
    ContentW = lc.contentW;
    // Rows start below a 20-pixel band, which the content includes.
    ContentH = lc.runY + 20;
    // UpdScrollBars may move the scroll position even when it reports no change, so the old
    // position is kept for comparison.
    const int sx = ScrollX, sy = ScrollY;
    const int changed = UpdScrollBars(dc);
    if (!changed && sx == ScrollX && sy == ScrollY) break;
  }
}

void TreeV2::PlaceInFlow(int* col, int* row, int* right, int, int avail, int scroll, int wrap,
                         DevCon*) {
  int d[4];
  ParseDim(OwnAtt(u"dim"), &d[0], &d[1], &d[2], &d[3]);
  BaseP* p = ParentP();
  const int cellH = p ? p->GetCellH() : 0;
  // The product is taken in 64 bits and capped at 1 << 30, so a huge row count cannot overflow the
  // int. Three rows with a cell height of 20 give 60; a count of 0 or less passes -99 instead.
  const long long h = static_cast<long long>(d[1]) * cellH;
  const int height = d[1] <= 0 ? -99 : static_cast<int>(std::min<long long>(h, 1 << 30));
  PlaceCell(col, row, right, avail, scroll, wrap, d[0], height, -99, d[0] == -1);
}

// ============================================================================
// Painting
// ============================================================================

int TreeV2::RightLimit() {
  int bx;
  GetWndBox(this, &bx, nullptr, nullptr, nullptr);
  return bx + W + ScrollX;
}

void TreeV2::Paint(int, int design, DevCon* dc, int cl, int ct, int cr, int cb) {
  arbol2* root = Root();
  if (!root || !dc) return;
  int bx, by;
  GetWndBox(this, &bx, &by, nullptr, nullptr);
  auto inherited = [&](const zchar* name) -> const zchar* {
    const zchar* v = OwnAtt(name);
    return v ? v : GetAttUp(this, name, 1);
  };
  const zchar* bclr = inherited(u"bclr");
  if (!bclr) bclr = GetAtt(u"bclr");
  const zchar* clr = inherited(u"clr");
  if (!clr) clr = GetAtt(u"clr");
  // The area around the border shows what lies behind the tree, so its colour is asked from above
  // before the tree's own is used.
  const zchar* outside = GetAttUp(this, u"bclr", 1);
  if (!outside) outside = bclr;

  TreePaintCtx pc;
  GetFonts(dc, 0, &pc.nested, &pc.top);
  GetFonts(dc, 1, &pc.nestedU, &pc.topU);
  dc->SelFnt(pc.nested);

  const Face f = ReadFace(this);
  const zchar* face = nullptr;
  int size = 16, bold = 0, italic = 0, under = 0;
  GetDefFnt(&face, &size, &bold, &italic, &under);
  // In design the two colours change places for the control itself; the content area is filled
  // with bclr again further down.
  const zchar* bg = design ? clr : bclr;
  const zchar* fg = design ? bclr : clr;
  dc->DrawCtl(f.kind, bx, by, W, H, f.width, outside, inherited(u"clrBrdr"), bg, fg, 0, u"",
              face, size, bold, &MarginL, &MarginT, &MarginR, &MarginB, 1, cl, ct, cr, cb);

  // These edges need the margins that DrawCtl has just filled in.
  pc.cl = std::max(cl, bx + Frame + MarginL);
  pc.ct = std::max(ct, by + Frame + MarginT);
  // The clip is inclusive, hence the -1: a box at 10, 200 wide, with a right margin of 2 and no
  // bar, ends at pixel 207.
  pc.cr = std::min(cr, bx + W - 1 - VBarSpace() - MarginR);
  pc.cb = std::min(cb, by + H - 1 - HBarSpace() - MarginB);
  pc.bkBrush = dc->GetBrushStr(bclr);
  pc.bkPen = dc->GetPenStr(1, bclr);
  pc.active = IsActive();
  dc->SelBrush(pc.bkBrush);
  const int ix = bx + Frame + MarginL, iy = by + Frame + MarginT;
  const int iw = W - Frame - MarginL - MarginR, ih = H - Frame - MarginT - MarginB;
  // A clip that misses the content area leaves right below left or bottom below top; the fill and
  // the nodes are then skipped.
  if (pc.cr >= pc.cl && pc.cb >= pc.ct && iw > 0 && ih > 0) {
    dc->FillRect(ix, iy, iw, ih, pc.cl, pc.ct, pc.cr, pc.cb);
  }

  pc.curAct = inherited(u"bclrCurAct");
  pc.curIna = inherited(u"bclrCurIna");
  pc.fntClr = inherited(u"fntClr");
  if (!pc.fntClr) pc.fntClr = u"0,0,0";
  pc.fntClrCurAct = inherited(u"fntClrCurAct");
  // By default the current node's text in an active tree takes the tree's background colour, and
  // black in an inactive one.
  if (!pc.fntClrCurAct) pc.fntClrCurAct = bclr;
  pc.fntClrCurIna = inherited(u"fntClrCurIna");
  if (!pc.fntClrCurIna) pc.fntClrCurIna = u"0,0,0";
  pc.cur = CurNode;
  pc.right = RightLimit();
  pc.sepX = bx + Indent + 5;
  pc.bk = bclr;
  pc.dc = dc;
  if (pc.cr >= pc.cl && pc.cb >= pc.ct) arbol2::PaintList(root, pc);
  // The bars get the caller's clip, because the narrowed one leaves out the very space they stand
  // in.
  PaintScrollBars(dc, cl, ct, cr, cb);
}

// ============================================================================
// Positioned-element slots
// ============================================================================

int TreeV2::GetCols() {
  int d[4];
  ParseDim(OwnAtt(u"dim"), &d[0], &d[1], &d[2], &d[3]);
  return d[0];
}

int TreeV2::SetCaretState(int code) {
  switch (code) {
    case 1: CaretState = 1; break;
    case 2: CaretState = 2; break;
    // Codes 3 and 4 only change a caret that is already on: from 2, code 3 gives 1, but from 0 it
    // stays 0. Codes 1 and 2 turn it on from any state, and the codes not listed turn it off.
    case 3: CaretState = CaretState ? 1 : 0; break;
    case 4: CaretState = CaretState ? 2 : 0; break;
    default: CaretState = 0; break;
  }
  return CaretState;
}

void TreeV2::ResumeFocus(int design) {
  arbol2::ResumeEdt(Root());
  BaseScr::ResumeFocus(design);
  Invalidate(this);
}

void TreeV2::SuspendFocus(int design) {
  arbol2::SuspendEdt(Root());
  BaseScr::SuspendFocus(design);
  Invalidate(this);
}

int TreeV2::SetFocus(int state, int, int) {
  // Gaining the input does not bring the search boxes' editing back; that is left to ResumeFocus.
  FocusSt = state;
  // Losing the input ends the search boxes' editing.
  if (!state) arbol2::SuspendEdt(Root());
  return FocusSt;
}

Base* TreeV2::GetFocusElm(int) { return IsActive() ? this : nullptr; }

int TreeV2::IsActive() {
  BaseP* p = ParentP();
  // The tree's own state is not enough: the parent must also name it as the child holding the
  // input, so a tree without a parent is not active.
  return FocusSt == 1 && p && p->IsFocusChild(this, 0, 0);
}

int TreeV2::IsEditing() { return CurNode && CurNode->IsSearch() && CurNode->IsEditing(); }

void TreeV2::SetId(const zchar* id) { Elm::SetAtt(u"id", id); }

int TreeV2::GetBrdr() {
  int a, b;
  ParseInt2(OwnAtt(u"brdr"), &a, &b);
  return a;
}

int TreeV2::GetRows() {
  int d[4];
  ParseDim(OwnAtt(u"dim"), &d[0], &d[1], &d[2], &d[3]);
  return d[1];
}

void TreeV2::SetRows(int rows) {
  int d[4];
  ParseDim(OwnAtt(u"dim"), &d[0], &d[1], &d[2], &d[3]);
  // SetDim takes all four parts, so the other three are read first and written back unchanged.
  SetDim(d[0], rows, d[2], d[3]);
}

void TreeV2::SetCols(int cols) {
  int d[4];
  ParseDim(OwnAtt(u"dim"), &d[0], &d[1], &d[2], &d[3]);
  SetDim(cols, d[1], d[2], d[3]);
}

int TreeV2::MeasureTxt(DevCon* dc) {
  HFONT nested = nullptr;
  GetFonts(dc, 0, &nested, nullptr);
  // The nested font stays selected in dc afterwards; the result is what SelFnt returns.
  return dc ? dc->SelFnt(nested) : 0;
}

void TreeV2::NotifyAll(Base* sender, int a, int b) {
  if (BaseP* p = ParentP()) p->NotifyAll(sender, a, b);
}

void TreeV2::ClrBarHilite() {
  if (BaseP* p = ParentP()) p->ClrBarHilite();
}

int TreeV2::OpenPag(const zchar* pag, const zchar* param, Elm* doc, int show) {
  // The name "_z_search" is no page to open, so it stops here and does not reach the parent.
  if (pag && TxtCmp(pag, u"_z_search") == 0) return 0;
  BaseP* p = ParentP();
  return p ? p->OpenPag(pag, param, doc, show) : 0;
}

void TreeV2::SyncBookPart(int showIdx) {
  if (BaseP* p = ParentP()) p->SyncBookPart(showIdx);
}

void TreeV2::GetDefFnt(const zchar** face, int* size, int* bold, int* italic, int* underline) {
  TreeScr::DefFnt(this, face, size, bold, italic, underline);
}

int TreeV2::MeasureCols(int first, int count, int* before, int* after, int) {
  // A tree has no extra space to report around its columns, so both values are 0 and the width
  // alone counts.
  if (before) *before = 0;
  if (after) *after = 0;
  return GetColsWidth(first, count);
}

int TreeV2::MeasureRows(int first, int count, int* above, int* baseline, int* below, int* spacing,
                        int) {
  for (int* v : {above, baseline, below, spacing}) {
    if (v) *v = 0;
  }
  return GetRowsHeight(first, count, nullptr);
}

int TreeV2::NvoEvntCVal(int code, int newValue, int oldValue, Base* elm) {
  BaseP* p = ParentP();
  return p ? p->NvoEvntCVal(code, newValue, oldValue, elm) : 0;
}

int TreeV2::NvoEvntCStr(int code, const zchar* newText, const zchar* oldText, Base* elm) {
  BaseP* p = ParentP();
  return p ? p->NvoEvntCStr(code, newText, oldText, elm) : 0;
}
