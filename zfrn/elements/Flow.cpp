// Line breaks, separators and invisible elements.
#include <algorithm>
#include <string>

#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "zfrn/elements/BaseP.h"
#include "zfrn/elements/Evento.h"
#include "zfrn/elements/Flow.h"
#include "zfrn/pages/group/VirtGrp.h"
#include "zfrn/pages/holder/BasePag.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/xml/Elmn.h"
#include "zfrn/xml/TxtBuf.h"

namespace {

enum : int { kChrCtrlT = 20, kVkDelete = 46, kVkPgUp = 33, kVkUp = 38, kVkDown = 40,
             kVkPgDn = 34 };
constexpr int kCursorNormal = 0;
constexpr int kCursorSplit = 10;

// Heights are clamped at 0 and a null parent counts as 0, so callers can add the result without a
// test. The four other outputs of MeasureRows are dropped.
int RowHeight(BaseP* p, int row, int avail) {
  int a, b, c, s;
  return p ? std::max(p->MeasureRows(row, 1, &a, &b, &c, &s, avail), 0) : 0;
}

}  // namespace

// ---- CR_LF ------------------------------------------------------------------------------

CR_LF::CR_LF(EvntLst* lst, Vnt2* wnd, Base* parent) : BaseE(lst, wnd, parent) {
  SetIdRole(IdRole::kLeaf);  // answers no lookup by id (slots 81-84 left as they are)
  SetStr(kSlotName, u"br");
}

CR_LF* NvoCR_LF(EvntLst* lst, Vnt2* wnd, Base* parent) { return new CR_LF(lst, wnd, parent); }

void CR_LF::PlaceInFlow(int* col, int* row, int* right, int, int avail, int scroll, int wrap,
                        DevCon*) {
  PlaceCell(col, row, right, avail, scroll, wrap, 1, -99, 0, 1);
}

// MeasureRows gives the extent of the rows above, and one spacing is added before each row, the
// first included. With top 40, Row 2 and spacing 2, Y is 46. Cell keeps the same values as Y and
// H, so change them together.
void CR_LF::PlaceRow(int* bottom, int, int avail, int, DevCon*) {
  BaseP* p = ParentP();
  if (!p) return;
  int a, b, c, spacing = 0;
  const int top = p->MeasureRows(0, Row, &a, &b, &c, &spacing, avail);
  Y = top + (Row + 1) * spacing;
  H = RowHeight(p, Row, avail);
  Cell[2] = Y;
  Cell[3] = H;
  Cell[4] = spacing;
  // An empty line after a break keeps the height of the row that follows.
  const int reach = Y + H + RowHeight(p, Row + 1, avail);
  // The bottom edge only grows here, since other elements may already have pushed it further down.
  if (bottom && *bottom < reach) *bottom = reach;
}

int CR_LF::HandleKey(VnEvntK* key, int design, Base**) {
  if (!key || !design || !GetCaretState()) return 0;
  int code, kind, shift, ctrl, alt;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  // The same command can arrive in two forms, as Delete on key down or as control character 20,
  // and both need Ctrl.
  const bool ctrlDel = (kind == kKeyDown && code == kVkDelete && ctrl) ||
                       (kind == kKeyChar && code == kChrCtrlT && ctrl);
  // The break is removed only with the caret before it. At index 1 the key stays unhandled, with 0
  // returned and no MarkDone.
  if (!ctrlDel || CaretIdx != 0) return 0;
  DelTxt(1, 0, 1);
  // The parent is repainted rather than this element, because losing a break moves what follows
  // it.
  Invalidate(Parent);
  MarkDone(key);
  return 1;
}

int CR_LF::HandleMouseLDown(VnEvntM* m) { return DsgnMouseDown(m); }
int CR_LF::HandleMouseLUp(VnEvntM* m) { return DsgnMouseUp(m); }
int CR_LF::HandleMouseMove(VnEvntM* m) { return DsgnMouseMove(m); }

void CR_LF::CaretRect(int* x, int* y, int* w, int* h) {
  int bx, by, bw, bh;
  GetWndBox(this, &bx, &by, &bw, &bh);
  BaseP* p = ParentP();
  const bool over = Wnd && Wnd->IsOverwrite();
  int b0, a0;
  // Index 0 draws the caret on the break's own box, index 1 at the start of the next row, one
  // spacing below. Insert mode uses a bar 3 wide, overwrite mode the width of the column under the
  // caret.
  if (CaretIdx == 0) {
    *x = bx;
    *y = by;
    *h = bh;
    *w = over && p ? std::max(p->MeasureCols(Col, 1, &b0, &a0, p->W), 0) : 3;
    return;
  }
  *x = GetAbsColX(Parent, 0);
  *y = by + bh + ParentSpacing();
  *h = RowHeight(p, Row + 1, p ? p->H : 0);
  *w = over && p ? std::max(p->MeasureCols(0, 1, &b0, &a0, p->W), 0) : 3;
}

void CR_LF::ShowCaret(int scroll) {
  if (!CaretState) return;
  int x, y, w, h;
  CaretRect(&x, &y, &w, &h);
  ShowCaretAt(x, y, w, h, scroll);
}

void CR_LF::LoadXml(Elm* src, int) { LoadKeepInvisible(this, src); }

void CR_LF::Paint(int inverse, int design, DevCon* dc, int cl, int ct, int cr, int cb) {
  GrpCells* g = dynamic_cast<GrpCells*>(Parent);
  if (!g) return;
  // The break has only positions 0 and 1, so it is selected just when the anchor is set and
  // differs from the caret. Anchor -1 means no selection; WriteTxt, DelSel and CopyXml use the
  // same test.
  const bool hilite = !inverse && Anchor != -1 && Anchor != CaretIdx;
  g->PaintCells(Col, Row, 1, 1, design, 0, hilite ? 1 : 2, dc, cl, ct, cr, cb);
}

void CR_LF::WriteTxt(TxtBuf* buf, int selOnly) {
  if (!buf) return;
  if (selOnly && (Anchor == -1 || Anchor == CaretIdx)) return;
  buf->AddTxt(u"\r\n");
}

void CR_LF::WriteHtmlCell(TxtBuf* buf) {
  if (buf) buf->AddTxt(u"</TR><TR>\r");
}

void CR_LF::WriteTxtIdx(TxtBuf* buf) {
  if (!buf) return;
  buf->AddChr(u'\r');
  // The offset is taken after the break is added, so it points just past it. Here the break counts
  // as one character, while WriteTxt writes two.
  TxtOff = static_cast<int>(buf->TxtChars());
}

// The only deletable position is 0, and a count above 1 still removes just this break. Nothing is
// freed here: Deleted makes IsEmpty answer true.
int CR_LF::DelTxt(int record, int pos, int count) {
  if (pos != 0 || count <= 0) return 0;
  if (record) {
    if (VirtGrp* g = dynamic_cast<VirtGrp*>(Parent)) g->NvoEvntElm(this, 0, 0, 0, 1);
  }
  Deleted = 1;
  return 1;
}

int CR_LF::DelSel(int all) {
  if (!all && (Anchor == -1 || Anchor == CaretIdx)) return 0;
  if (VirtGrp* g = dynamic_cast<VirtGrp*>(Parent)) g->NvoEvntElm(this, 0, 0, 0, 1);
  Deleted = 1;
  return 1;
}

int CR_LF::CopyXml(Elm* list, int selOnly) {
  if (!list || (selOnly && (Anchor == -1 || Anchor == CaretIdx))) return 0;
  list->AddElm(new Elmn(GetElmType(), this, list));
  return 1;
}

int CR_LF::GetCaretPos(int raw) {
  if (raw) return CaretIdx;
  // The end is reported as -1, which SetCaretPos maps back to index 1, so a saved position can be
  // restored.
  return CaretIdx >= 1 ? -1 : 0;
}

// Codes -1, -4 and -6 mean the end, and -2, -5 and -7 the start. Positions from 0 up are capped at
// 1, so 5 becomes 1; other negative codes such as -3 keep the current index.
int CR_LF::SetCaretPos(int pos) {
  switch (pos) {
    case -1: case -4: case -6: CaretIdx = 1; break;
    case -2: case -5: case -7: CaretIdx = 0; break;
    case -8:
      // The anchor is read before it is cleared: the caret returns to where the selection began,
      // or to 0 if there was none.
      CaretIdx = std::clamp(Anchor, 0, 1);
      Anchor = -1;
      Selected = 0;
      break;
    default:
      if (pos >= 0) CaretIdx = std::min(pos, 1);
      else CaretIdx = std::clamp(CaretIdx, 0, 1);
      break;
  }
  CaretState = 1;
  ShowCaret(1);
  return 1;
}

int CR_LF::GetCaretDist(int key, int kind, int x, int y, int* dx, int* dy) {
  int bx, by, bw, bh;
  GetWndBox(this, &bx, &by, &bw, &bh);
  CaretDistBox(key, kind, x, y, dx, dy, bx, by, bw, bh);
  if (kind == kKeyDown && (key == kVkUp || key == kVkPgUp)) return by <= y;
  return y < by + bh - 1 + ParentSpacing();
}

int CR_LF::MoveCaret(int key, int kind, int shift, int ctrl, int) {
  return MoveCaretIn(key, kind, shift, ctrl);
}

int CR_LF::SetCaretAt(int key, int kind, int, int y) {
  int bx, by, bw, bh;
  GetWndBox(this, &bx, &by, &bw, &bh);
  const bool up = kind == kKeyDown && (key == kVkUp || key == kVkPgUp);
  // Upward keys land before the break. Otherwise y decides: with top 100, height 20 and spacing 2,
  // y 121 gives index 0 and y 122 gives index 1.
  return SetCaretPos(up || y < by + bh + ParentSpacing() ? 0 : 1);
}

int CR_LF::GetCaretExitPt(int key, int kind, int* x, int* y) {
  int bx, by, bw, bh;
  GetWndBox(this, &bx, &by, &bw, &bh);
  const int s = ParentSpacing();
  if (CaretIdx == 0) return CaretExitBox(key, kind, x, y, bx, bx, by, bw, bh, s);
  // After the break the caret stands at column 0 of the next row.
  BaseP* p = ParentP();
  const int x0 = GetAbsColX(Parent, 0);
  const bool vert = key == kVkUp || key == kVkPgUp || key == kVkDown || key == kVkPgDn;
  // Sideways moves keep the break's own box, but vertical moves must start from the next row's
  // box, or they would be measured from one row too high.
  if (!vert) return CaretExitBox(key, kind, x, y, x0, bx, by, bw, bh, s);
  return CaretExitBox(key, kind, x, y, x0, x0, by + bh + s, bw, RowHeight(p, Row + 1, p ? p->H : 0), s);
}

int CR_LF::GetCaretLnCol(int* col, int* line) {
  if (CaretState && CaretIdx == 0) return 1;
  if (line) *line += 1;
  if (col) *col = 0;
  return CaretState ? 1 : 0;
}

int CR_LF::GetScrProp(const zchar* name, const zchar*, zchar* buf, int size, EXml*, int*) {
  if (!name || TxtCmp(name, u"BreakExe") != 0) return 0;
  const zchar* exe = OwnAtt(u"exe");
  if (!exe || !*exe) return 0;
  if (buf && size > 0) {
    // The value is appended, so buf must hold terminated text on entry. With size 10 and 9
    // characters used nothing is added, yet the result is still 1.
    const size_t used = TxtLen(buf);
    if (used + 1 < static_cast<size_t>(size)) TxtCpyN(buf + used, exe, static_cast<size_t>(size) - used);
  }
  return 1;
}

void CR_LF::SetScrProp(const zchar* name, const zchar*, const zchar* value, EXml*) {
  if (!name || TxtCmp(name, u"setBreakExe") != 0) return;
  SetAtt(u"exe", value && *value ? value : nullptr);
}

int CR_LF::ApplyEvnt(int, Evento* ev) {
  if (!ev || ev->Kind != kKindCrLf) return 0;
  Deleted = 1;
  return 1;
}

int CR_LF::WriteHtml(HtmlArgs* args) {
  W = 0;
  WriteHtmlElm(u"br", args ? args->node : nullptr);
  return 1;
}

// ---- Separad ----------------------------------------------------------------------------

Separad::Separad(EvntLst* lst, Vnt2* wnd, Base* parent, int width)
    : BaseE(lst, wnd, parent), Width(width) {
  SetIdRole(IdRole::kLeaf);  // answers no lookup by id (slots 81-84 left as they are)
}

void Separad::PlaceInFlow(int* col, int* row, int* right, int, int avail, int, int wrap,
                          DevCon*) {
  PlaceByCols(this, col, row, right, avail, wrap);
}

int Separad::HandleMouseLDown(VnEvntM* m) {
  if (!m) return 0;
  int kind, x, y;
  m->GetMouse(&kind, &x, &y);
  // Capture keeps the moves and the release coming here even when the pointer leaves the narrow
  // bar during a drag.
  if (Wnd) Wnd->SetCapture(this);
  if (BasePag* book = dynamic_cast<BasePag*>(Parent)) book->BeginSplitDrag(x);
  if (Wnd) Wnd->SetCursor(kCursorSplit);
  MarkDone(m, this);
  return 1;
}

int Separad::HandleMouseMove(VnEvntM* m) {
  if (!m) return 0;
  int kind, x, y;
  m->GetMouse(&kind, &x, &y);
  Hover = 1;
  if (Wnd) Wnd->SetCursor(kCursorSplit);
  // This runs on every move over the bar, pressed or not, so telling a drag from plain hovering is
  // left to the parent.
  if (BasePag* book = dynamic_cast<BasePag*>(Parent)) book->DragSplit(x);
  return 1;
}

int Separad::HandleMouseLUp(VnEvntM*) {
  if (Wnd) {
    Wnd->RelCapture();
    Wnd->SetCursor(kCursorNormal);
  }
  Hover = 0;
  if (BasePag* book = dynamic_cast<BasePag*>(Parent)) book->EndSplitDrag();
  return 1;
}

void Separad::Paint(int, int, DevCon* dc, int cl, int ct, int cr, int cb) {
  if (!dc) return;
  const zchar* bclr = OwnAtt(u"bclr");
  // The element's own colour wins over one found through GetAttUp; with neither, nothing is
  // painted.
  if (!bclr) bclr = GetAttUp(this, u"bclr", 1);
  if (!bclr) return;
  int x, y, w, h;
  GetWndBox(this, &x, &y, &w, &h);
  dc->SelBrush(dc->GetBrushStr(bclr));
  dc->FillRect(x, y, w, h, cl, ct, cr, cb);
}

// ---- Invisible --------------------------------------------------------------------------

Invisible::Invisible(Elm* src, EvntLst* lst, Vnt2* wnd, Base* parent) : BaseE(lst, wnd, parent) {
  SetIdRole(IdRole::kLeaf);  // answers no lookup by id (slots 81-84 left as they are)
  CopyFrom(src, 0);
}

void Invisible::CopyFrom(Elm* src, int depth) {
  if (!src) return;
  Obj::Copy(src);
  CopyAtts(src);
  // The root has depth 0, so a limit of 3 would keep depths 0, 1 and 2. The element at the limit
  // keeps its attributes but loses its children, which bounds the recursion.
  if (depth + 1 >= kMaxXmlDepth) return;
  for (size_t i = 0; i < src->GetChildCnt(); ++i) {
    // The child is built with a null source so that its constructor copies nothing. Passing the
    // source there would restart the depth at 0 and defeat the limit.
    Invisible* child = new Invisible(nullptr, Evnts, Wnd, this);
    child->CopyFrom(src->GetChild(i), depth + 1);
    InsChild(GetChildCnt(), child);
  }
}

int Invisible::GetIndent(int* count) {
  if (count) *count = 0;
  return 0;
}
