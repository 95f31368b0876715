// The reference tree element: construction with the server exchange, loading, commands,
// zoom, save, layout, painting and the caret.
//
// Sections:
//   Construction and the server exchange
//   Commands, zoom and save
//   Layout and painting
//   Caret and focus
//   Positioned-element slots
#include "zfrn/elements/tree/Ref2.h"

#include <algorithm>
#include <string>

#include "db/Zdbs.h"
#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/elements/tree/TreeDc.h"
#include "zfrn/elements/tree/TreeScr.h"
#include "zfrn/elements/tree/arbol2.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Shows a tree of entries fetched from the server and lets the user walk, edit, zoom and save it.
// The constructor sends the page name through Exchange and builds the RefTre root from the reply;
// Save writes the tree into a request and sends it the same way. CurNode is the shared state:
// commands, WalkNext and WalkPrev, copying, the caret and painting all work from it. SetZoom sets
// the row sizes, Layout turns them into positions, margins and content size, and Paint relies on
// those results.
constexpr const zchar* kNamedReq = u"SrvReference";

bool Empty(const zchar* s) { return !s || !*s; }

// Two elements of the XML library, deleted through it.
class ReqPair {
public:
  // Both pointers stay null when the XML library or its constructor function is not there, so test
  // req before using it.
  ReqPair() {
    XmlTbl* x = Frn().xml;
    if (x && x->NvoElm) {
      req = x->NvoElm();
      reply = x->NvoElm();
    }
  }
  ~ReqPair() {
    XmlTbl* x = Frn().xml;
    if (x && x->DelElm) {
      x->DelElm(req);
      x->DelElm(reply);
    }
  }
  ReqPair(const ReqPair&) = delete;
  ReqPair& operator=(const ReqPair&) = delete;
  EXml* req = nullptr;
  EXml* reply = nullptr;
};

}  // namespace

// ============================================================================
// Construction and the server exchange
// ============================================================================

Ref2::Ref2(int edit, EvntLst* lst, Vnt2* wnd, Base* parent) : BaseScr(lst, wnd, parent) {
  EdtOn = edit ? 1 : 0;
  EdtAllowed = EdtOn;
  SetStr(kSlotName, u"tree");
  // The pair lives until the constructor ends, which keeps the reply alive while Build reads it
  // further down.
  ReqPair rq;
  if (rq.req) {
    Vnt2* owner = wnd ? wnd->GetOwner() : nullptr;
    const zchar* pag = owner ? owner->GetPagName(0, 3) : nullptr;
    rq.req->SetAtt(u"pag", pag ? pag : u"");
    Exchange(rq.req, rq.reply);
  }
  LoadXml(nullptr, 0);
  // Root() looks at the first child only, so no other child may come before this one.
  auto* root = new RefTre(nullptr, this);
  AddElm(root);
  root->Open = 1;
  root->Build(rq.reply ? rq.reply->GetChildAt(0) : nullptr);
  IcoFolderO = LoadIco(u"_IndFolderO.png");
  IcoFolderC = LoadIco(u"_IndFolderC.png");
  IcoBranch = LoadIco(u"_IndBranch.png");
  SetFocus(1, 0, 0);
  // An empty tree makes the root itself current; WalkNext, WalkPrev and Layout have to cope with
  // that or with null.
  CurNode = root->KidCnt() ? root->Kid(0) : root;
  AddScrollBars(2, 0);
}

Ref2::~Ref2() {
  // CurNode points into the tree without owning it, so it is dropped before the nodes are cleared.
  CurNode = nullptr;
  Elm::Clear();
}

RefTre* Ref2::Root() const { return dynamic_cast<RefTre*>(GetFirstChild()); }

// Nonzero only when the server path was resolved and the request ran. Once a session is obtained
// it is given back on success and failure alike.
int Ref2::Exchange(EXml* request, EXml* reply) {
  if (!Wnd) return 0;
  Zdbs* ses = Wnd->NvoCnc();
  if (!ses) return 0;
  zchar loc[kPagPathMax];
  const int resolved = GetPagPath(Wnd, u"", kPathServer, loc);
  const int ran = resolved && ses->ExecNamedReq(kNamedReq, loc, request, reply);
  Wnd->DelCnc(ses);
  return ran;
}

// Ignores its arguments: the look of this element is fixed here and not read from a source.
void Ref2::LoadXml(Elm*, int) {
  SetStr(kSlotName, u"tree");
  Elm::SetAtt(u"brdr", u"2.1");
  Elm::SetAtt(u"bclr", u"#FFFFFF");
  Elm::SetAtt(u"close", u"N");
  SetZoom(kBaseZoom);
}

void Ref2::SetAttsFrom(Elm* src, int) {
  if (!src || src == this) return;
  Obj::Copy(src);
  CopyAtts(src);
  // Fonts cached under the former attributes may no longer fit the copied ones.
  ClrFntCache();
}

HIMG Ref2::LoadIco(const zchar* name) { return Pics.LoadIco(this, name); }

int Ref2::SetImgData(const zchar* name, int size, const void* bytes) {
  if (RefTre* root = Root()) root->SetImgData(name, size, bytes);
  return 0;
}

// ============================================================================
// Commands, zoom and save
// ============================================================================

void Ref2::SetZoom(int level) {
  ZoomLvl = std::max(level, static_cast<int>(kBaseZoom));
  // Integer division scales each size from ZoomLvl: 13 gives an indent of 19 and rows of 16 and
  // 28, 14 gives 20, 17 and 30.
  Indent = ZoomLvl * 19 / 13;
  RowH = ZoomLvl * 16 / 13;
  TopIcoW = TopRowH = ZoomLvl * 28 / 13;
}

int Ref2::ExecCmd(int code, int, const zchar*) {
  // Without editing, code 50 and codes 53 to 57 are refused with 0. Everything else returns 1,
  // even a code that the switch does not handle.
  if (!EdtOn && (code == 50 || (code >= 53 && code <= 57))) return 0;
  RefTre* root = Root();
  switch (code) {
    case 58:
      if (ZoomLvl > kBaseZoom) SetZoom(ZoomLvl - 1);
      Invalidate(this);
      break;
    case 59:
      SetZoom(ZoomLvl + 1);
      Invalidate(this);
      break;
    case 60:
    case 61:
      // EdtCmd gets the address of CurNode so that it can move the current entry. Codes 60 and 61
      // repaint whatever it returns, the group below only on a nonzero result.
      RefTre::EdtCmd(root, code, &CurNode);
      Invalidate(this);
      break;
    case 53: case 54: case 55: case 56: case 71: case 72:
      if (RefTre::EdtCmd(root, code, &CurNode)) Invalidate(this);
      break;
    default:
      break;
  }
  return 1;
}

int Ref2::Save() {
  RefTre* root = Root();
  ReqPair rq;
  if (!root || !rq.req) return 0;
  rq.req->SetAtt(u"pag", u"index");
  root->WriteSave(rq.req->GetChild(u"save", 0, 1, 0));
  const int ran = Exchange(rq.req, rq.reply);
  // A failed exchange is said so: "Save" would tell the user the tree was kept.
  if (Wnd) Wnd->SetMsgBar(1, ran ? u"Save" : u"Save failed: no connection to the server");
  return ran;
}

void Ref2::OpenReq(const TreePagReq& req, int show) {
  // A request that was not produced, or that names neither a page nor a document, opens nothing.
  if (!req.produced || (Empty(req.pag) && Empty(req.doc))) return;
  Elm doc;
  if (!Empty(req.doc)) {
    doc.SetStr(kSlotName, u"doc");
    doc.SetStr(kSlotText, req.doc);
  }
  // doc is a local element, so the pointer passed on is good only until OpenPag returns.
  OpenPag(req.pag ? req.pag : u"", req.param, Empty(req.doc) ? nullptr : &doc, show);
}

// Without a real current entry this only selects the first one and leaves req untouched; the next
// call is the one that moves on and produces a request.
void Ref2::WalkNext(TreePagReq* req) {
  RefTre* root = Root();
  if (!root || !CurNode || CurNode == root) {
    if (root && root->KidCnt()) CurNode = root->Kid(0);
    return;
  }
  // Opening a closed branch first makes its first child the next visible entry, so the walk enters
  // branches and does not skip them.
  if (!CurNode->Open && CurNode->HasKids()) {
    CurNode->Open = 1;
    Layout(nullptr);
  }
  RefTre* next = root->NextVis(CurNode);
  if (!next) return;
  CurNode = next;
  next->Produce(req);
}

void Ref2::WalkPrev(TreePagReq* req) {
  RefTre* root = Root();
  if (!root || !CurNode || CurNode == root) return;
  RefTre* prev = root->PrevVis(CurNode);
  // Stepping back onto a closed branch opens it and looks again, since its last child is now the
  // visible entry before CurNode. If that child is a closed branch too, it is opened in turn,
  // until the entry found is a leaf or already open. The guard bounds the number of openings.
  for (int guard = 0; prev && prev != CurNode && !prev->Open && prev->HasKids() && guard < kMaxXmlDepth; ++guard) {
    prev->Open = 1;
    Layout(nullptr);
    prev = root->PrevVis(CurNode);
  }
  if (!prev || prev == CurNode) return;
  CurNode = prev;
  prev->Produce(req);
}

int Ref2::ExecCopy() {
  const zchar* pag = CurNode ? CurNode->Att(u"pag") : nullptr;
  if (Empty(pag) || !Wnd || !Wnd->GetZwnd()) return 0;
  Wnd->GetZwnd()->SetClipTxt(pag, -1, 0);
  return 1;
}

const zchar* Ref2::GetToolTip(int* x, int* y) {
  if (!x || !y) return nullptr;
  return RefTre::GetTipAt(Root(), *x, *y, ClientRight());
}

// ============================================================================
// Layout and painting
// ============================================================================

void Ref2::GetFonts(DevCon* dc, int underline, HFONT* small, HFONT* large) {
  // The font takes 13/16 of the row height, rounded down: a row of 16 gives 13, a top row of 28
  // gives 22. Without a device context the handles are null.
  if (small) *small = dc ? dc->GetFnt(u"MS Sans Serif", RowH * 13 / 16, 0, 0, 0, underline) : nullptr;
  if (large) *large = dc ? dc->GetFnt(u"MS Sans Serif", TopRowH * 13 / 16, 0, 0, 0, underline) : nullptr;
}

// The first x beyond the client area, in window coordinates. It depends on MarginR, which DrawCtl
// fills in, so Layout calls it only after that.
int Ref2::ClientRight() {
  int bx;
  GetWndBox(this, &bx, nullptr, nullptr, nullptr);
  return bx + W - Frame - MarginR - VBarSpace();
}

namespace {

// The element's own "brdr" wins over the inherited one, and a negative width is raised to 0.
void FaceOf(Base* e, int* kind, int* width) {
  const zchar* b = e->OwnAtt(u"brdr");
  if (!b) b = Base::GetAttUp(e, u"brdr", 1);
  ParseInt2(b, width, kind);
  *width = std::max(*width, 0);
}

}  // namespace

void Ref2::Layout(DevCon* given) {
  TreeDc hold(given);
  DevCon* dc = hold.get();
  RefTre* root = Root();
  // The scroll bars depend on the content size, while the entries' origin and right edge depend on
  // the scroll bars and offsets. A second pass runs only if UpdScrollBars reports a change or
  // moved the offsets; the limit of two keeps a bar that comes and goes from looping forever.
  for (int pass = 0; pass < 2; ++pass) {
    int bx, by, kind, width;
    GetWndBox(this, &bx, &by, nullptr, nullptr);
    FaceOf(this, &kind, &width);
    const zchar* face = nullptr;
    int size = 16, bold = 0, italic = 0, under = 0;
    GetDefFnt(&face, &size, &bold, &italic, &under);
    if (dc) {
      // Called here for the margins it stores, which the origin and ClientRight below need; Paint
      // repeats the call with its colours and clip.
      dc->DrawCtl(kind, bx, by, W, H, width, u"", u"", u"", u"", 0, u"", face, size, bold, &MarginL,
                  &MarginT, &MarginR, &MarginB, 0, 0, 0, 0, 0);
    }
    HFONT small = nullptr, large = nullptr;
    GetFonts(dc, 0, &small, &large);
    if (dc) dc->SelFnt(small);
    if (!root) return;
    // Picks a current entry when there is none, and opens it if it is the sole entry at the top
    // level.
    if (!CurNode && root->KidCnt()) {
      CurNode = root->Kid(0);
      if (root->KidCnt() == 1) CurNode->Open = 1;
    }
    RefLayoutCtx lc;
    // The scroll offsets are already taken off the origin, so entries are placed where they appear
    // in the window.
    lc.ox = bx + Frame + MarginL - NetScrollX();
    lc.oy = by + Frame + MarginT - NetScrollY();
    lc.right = ClientRight();
    lc.indent = Indent;
    lc.rowH = RowH;
    lc.topIcoW = TopIcoW;
    lc.topRowH = TopRowH;
    lc.small = small;
    lc.large = large;
    lc.dc = dc;
    // The root gets no row of its own; its children share lc, which gathers the widest entry and
    // the running height.
    for (size_t i = 0; i < root->KidCnt(); ++i) RefTre::Layout(root->Kid(i), nullptr, lc);
    ContentW = lc.widest;
    ContentH = lc.runY;
    const int sx = ScrollX, sy = ScrollY;
    if (!UpdScrollBars(dc) && sx == ScrollX && sy == ScrollY) break;
  }
}

void Ref2::PlaceInFlow(int* col, int* row, int* right, int, int avail, int scroll, int wrap,
                       DevCon*) {
  // A "dim" given to the element places it as a group; else it is the working area of the
  // reference window and takes the rest of the row and the room left below it.
  const zchar* dim = OwnAtt(u"dim");
  if (!dim) {
    PlaceCell(col, row, right, avail, scroll, wrap, -1, -1, -99, 1);
    return;
  }
  int d[4];
  ParseDim(dim, &d[0], &d[1], &d[2], &d[3]);
  BaseP* p = ParentP();
  const int cellH = p ? p->GetCellH() : 0;
  // Multiplied in 64 bits and capped at 1 << 30, so a huge row count cannot overflow int. Three
  // rows of 20 give 60.
  const long long h = static_cast<long long>(d[1]) * cellH;
  const int height = d[1] <= 0 ? -99 : static_cast<int>(std::min<long long>(h, 1 << 30));
  PlaceCell(col, row, right, avail, scroll, wrap, d[0], height, -99, d[0] == -1);
}

void Ref2::Paint(int, int design, DevCon* dc, int cl, int ct, int cr, int cb) {
  if (!dc) return;
  // The caret is brought up to date at each paint, as scrolling or layout may have moved the
  // current entry.
  UpdCaret();
  RefTre* root = Root();
  if (!root) return;
  int bx, by, kind, width;
  GetWndBox(this, &bx, &by, nullptr, nullptr);
  FaceOf(this, &kind, &width);
  const zchar* own = OwnAtt(u"bclr");
  const zchar* up = GetAttUp(this, u"bclr", 1);
  const zchar* bclr = own ? own : up ? up : u"#FFFFFF";
  // The colour outside the control prefers the inherited background, while the inside prefers the
  // element's own.
  const zchar* outside = up ? up : bclr;
  const zchar* clr = OwnAtt(u"clr");
  if (!clr) clr = GetAttUp(this, u"clr", 1);
  if (!clr) clr = u"0,0,0";
  const zchar* brdrClr = OwnAtt(u"clrBrdr");
  if (!brdrClr) brdrClr = GetAttUp(this, u"clrBrdr", 1);
  const zchar* face = nullptr;
  int size = 16, bold = 0, italic = 0, under = 0;
  GetDefFnt(&face, &size, &bold, &italic, &under);
  // In design mode text and background colours change places. The call also refreshes the margins
  // that the clip below is built from.
  dc->DrawCtl(kind, bx, by, W, H, width, outside, brdrClr, design ? clr : bclr, design ? bclr : clr,
              0, u"", face, size, bold, &MarginL, &MarginT, &MarginR, &MarginB, 1, cl, ct, cr, cb);

  RefPaintCtx pc;
  GetFonts(dc, 0, &pc.small, &pc.large);
  GetFonts(dc, 1, &pc.smallU, &pc.largeU);
  pc.active = IsActive();
  pc.bkBrush = dc->GetBrushStr(bclr);
  pc.selBrush = dc->GetBrushStr(pc.active ? u"255,255,111" : u"212,208,200");
  pc.bkPen = dc->GetPenStr(1, bclr);
  pc.cur = CurNode;
  pc.right = ClientRight();
  pc.bk = bclr;
  pc.dc = dc;
  pc.cl = std::max(cl, bx + Frame + MarginL);
  pc.ct = std::max(ct, by + Frame + MarginT);
  pc.cr = std::min(cr, bx + W - 1 - VBarSpace() - MarginR);
  pc.cb = std::min(cb, by + H - 1 - HBarSpace() - MarginB);
  // The clip bounds are inclusive, so equal values still leave one pixel to paint.
  if (pc.cr >= pc.cl && pc.cb >= pc.ct) {
    RefTre::PaintList(root, pc);
    // Below the last entry the background goes on.
    const int end = by + Frame + MarginT - NetScrollY() + ContentH;
    const int bottom = by + H - MarginB - HBarSpace();
    // Without this fill, old pixels would remain under a tree shorter than its box, for instance
    // after a branch is closed.
    if (end < bottom) {
      dc->SelBrush(pc.bkBrush);
      const int ix = bx + Frame + MarginL;
      dc->FillRect(ix, end, std::max(pc.right - ix, 0), bottom - end, pc.cl, pc.ct, pc.cr, pc.cb);
    }
  }
  // The bars get the caller's full clip, because the inner clip above leaves out the space they
  // occupy.
  PaintScrollBars(dc, cl, ct, cr, cb);
}

// ============================================================================
// Caret and focus
// ============================================================================

void Ref2::CaretRect(int* x, int* y, int* w, int* h) {
  int cx = 0, cy = 0, cw = 0, ch = 0;
  if (CurNode && CurNode->GetParent()) CurNode->GetCaretRect(&cx, &cy, &cw, &ch, ClientRight());
  // Clipped to the client area in window coordinates.
  int bx, by;
  GetWndBox(this, &bx, &by, nullptr, nullptr);
  // Cuts the caret to the visible part: with cx = 100, cw = 50 and a right edge of 130 the width
  // becomes 30. A caret wholly outside yields four zeros.
  const int l = std::max(cx, bx + Frame + MarginL), t = std::max(cy, by + Frame + MarginT);
  const int r = std::min(cx + cw, ClientRight()), b = std::min(cy + ch, by + H - MarginB - HBarSpace());
  *x = *y = *w = *h = 0;
  if (r > l && b > t) {
    *x = l;
    *y = t;
    *w = r - l;
    *h = b - t;
  }
}

void Ref2::UpdCaret() {
  int x, y, w, h;
  CaretRect(&x, &y, &w, &h);
  const int edit = CurNode && CurNode->Edt;
  // Leaves early when neither the rectangle nor the editing state changed, so ordinary repaints do
  // not set the caret again.
  if (x == CaretX && y == CaretY && w == CaretW && h == CaretH && (CaretState == 1) == (edit != 0)) return;
  SetCaretState(edit ? 1 : 0);
}

int Ref2::SetCaretState(int code) {
  // Stored before the base class acts, so the fields describe the current entry by then; UpdCaret
  // later compares against them.
  CaretRect(&CaretX, &CaretY, &CaretW, &CaretH);
  return Base::SetCaretState(code);
}

void Ref2::ResumeFocus(int) {
  Base::ResumeFocus(1);
  if (Wnd && Wnd->GetZwnd()) {
    int bx, by;
    GetWndBox(this, &bx, &by, nullptr, nullptr);
    // The whole box is repainted because Paint chooses the selection colour by IsActive.
    Wnd->GetZwnd()->Invalidate(bx, by, W, H);
  }
}

void Ref2::SuspendFocus(int) {
  Base::SuspendFocus(1);
  if (Wnd && Wnd->GetZwnd()) {
    int bx, by;
    GetWndBox(this, &bx, &by, nullptr, nullptr);
    Wnd->GetZwnd()->Invalidate(bx, by, W, H);
  }
}

int Ref2::SetFocus(int state, int, int) {
  FocusSt = state;
  return FocusSt;
}

Base* Ref2::GetFocusElm(int) { return IsActive() ? this : nullptr; }

// Needs both its own state to be 1 and the parent to count it as the focus child; without a parent
// it is never active.
int Ref2::IsActive() {
  BaseP* p = ParentP();
  return FocusSt == 1 && p && p->IsFocusChild(this, 0, 0);
}

// ============================================================================
// Positioned-element slots
// ============================================================================

void Ref2::NotifyAll(Base* sender, int a, int b) {
  if (BaseP* p = ParentP()) p->NotifyAll(sender, a, b);
}

void Ref2::ClrBarHilite() {
  if (BaseP* p = ParentP()) p->ClrBarHilite();
}

int Ref2::OpenPag(const zchar* pag, const zchar* param, Elm* doc, int show) {
  BaseP* p = ParentP();
  return p ? p->OpenPag(pag, param, doc, show) : 0;
}

void Ref2::SyncBookPart(int showIdx) {
  if (BaseP* p = ParentP()) p->SyncBookPart(showIdx);
}

void Ref2::GetDefFnt(const zchar** face, int* size, int* bold, int* italic, int* underline) {
  TreeScr::DefFnt(this, face, size, bold, italic, underline);
}

// Reports no column extents to a caller that measures it as a grid; null outputs are skipped.
int Ref2::MeasureCols(int, int, int* before, int* after, int) {
  if (before) *before = 0;
  if (after) *after = 0;
  return 0;
}

int Ref2::MeasureRows(int, int, int* above, int* baseline, int* below, int* spacing, int) {
  for (int* v : {above, baseline, below, spacing}) {
    if (v) *v = 0;
  }
  return 0;
}
