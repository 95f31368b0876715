// Line elements: placement, painting of plain and etched bars, the design caret and keys,
// script properties and HTML output.
#include "zfrn/elements/Line.h"

#include <algorithm>
#include <string>

#include "draw/DevCon.h"
#include "draw/color.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "xml/EXml.h"
#include "zfrn/elements/BaseP.h"
#include "zfrn/elements/Evento.h"
#include "zfrn/elements/Flow.h"
#include "zfrn/elements/Paint3d.h"
#include "zfrn/pages/group/VirtGrp.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/TxtBuf.h"

namespace {

// Draws a horizontal or vertical bar as one caret unit of a page and lets an editor or a script
// change it. The attributes are the source of truth: placement and painting first reread them into
// Thick, Cols, Rows and Etched, so a value stored by a script shows at the next pass. The caret
// index (0 or 1) and Anchor together hold the selection, which covers the whole line when the two
// differ. Deleting just sets a flag and reports an event to the parent group. Script writes
// compute the new attribute text, record old and new where an event applies, then store it and
// repaint.
enum : int { kChrCtrlT = 20, kVkPgUp = 33, kVkPgDn = 34, kVkHome = 36, kVkLeft = 37,
             kVkUp = 38, kVkRight = 39, kVkDown = 40, kVkDelete = 46 };

// Decimal text of a number, in the 16-bit form that attributes and script buffers take.
std::u16string Num(int v) { return FromUtf8(std::to_string(v)); }

// The buffer must already hold a terminated text, since the new one goes behind it. Nothing is
// written when no character fits beside the terminator.
void Append(zchar* buf, int size, const std::u16string& t) {
  if (!buf || size <= 0) return;
  const size_t used = TxtLen(buf);
  if (used + 1 >= static_cast<size_t>(size)) return;
  TxtCpyN(buf + used, t.c_str(), static_cast<size_t>(size) - used);
}

// Overwrites what the buffer held, where Append keeps it; GetScrProp uses both, depending on the
// property.
void Replace(zchar* buf, int size, const std::u16string& t) {
  if (!buf || size <= 0) return;
  TxtCpyN(buf, t.c_str(), static_cast<size_t>(size));
}

// The attribute a colour sub-name names: "Pn" the pen, "Bk" the background, "Br" the
// border; null for any other.
const zchar* ClrAtt(const zchar* part, int** cache, Line* l) {
  // The first letter is the component that CompIndex reads, so "gBk" picks bclr here and index 1
  // there. The cache pointer is written on a match alone, so callers start it at null.
  if (!part || TxtLen(part) != 3) return nullptr;
  const zchar* s = part + 1;
  if (TxtCmp(s, u"Pn") == 0) { *cache = l->ClrPn; return u"clr"; }
  if (TxtCmp(s, u"Bk") == 0) { *cache = l->ClrBk; return u"bclr"; }
  if (TxtCmp(s, u"Br") == 0) { *cache = l->ClrBr; return u"clrBrdr"; }
  return nullptr;
}

int CompIndex(const zchar* part) {
  if (!part || !*part) return -1;
  return part[0] == u'r' ? 0 : part[0] == u'g' ? 1 : part[0] == u'b' ? 2 : -1;
}

// The components of a colour text; -1 each when it is absent or empty.
void Components(const zchar* text, int out[3]) {
  // Set before anything can fail, so a missing window or an unreadable colour leaves -1 in the
  // three places.
  out[0] = out[1] = out[2] = -1;
  MnjWin* win = Frn().win;
  if (!win || !text || !*text) return;
  if (color* c = win->NvoClrTxt(text)) {
    c->GetRgb(&out[0], &out[1], &out[2]);
    win->DelClr(c);
  }
}

// Parts of a font text with 0 for whatever is absent, unlike ParseFntText, which reports an absent
// size as -1.
struct FntParts {
  std::u16string face;
  int size = 0, bold = 0, italic = 0, underline = 0, j = 0;
};

// Splits at the first comma: "Arial,12bi" gives face Arial, size 12, bold and italic. Without a
// comma the whole text is the face, where ParseFntText would report none. Of several j and c flags
// the last one counts.
FntParts ReadFnt(const zchar* fnt) {
  FntParts f;
  if (!fnt) return f;
  const zchar* comma = TxtChr(fnt, u',');
  if (!comma) {
    f.face = fnt;
    return f;
  }
  f.face.assign(fnt, static_cast<size_t>(comma - fnt));
  f.size = TxtToInt(comma + 1);
  for (const zchar* p = comma + 1; *p; ++p) {
    switch (*p) {
      case u'b': f.bold = 1; break;
      case u'i': f.italic = 1; break;
      case u's': f.underline = 1; break;
      case u'j': f.j = 1; break;
      case u'c': f.j = 0; break;
      default: break;
    }
  }
  return f;
}

}  // namespace

Line::Line(int vertical, EvntLst* lst, Vnt2* wnd, Base* parent)
    : BaseE(lst, wnd, parent), Vertical(vertical ? 1 : 0) {
  SetStr(kSlotName, Vertical ? u"vLine" : u"hLine");
  CaretIdx = 0;
  // -1 means no selection; 0 or 1 would be the caret index at which one began.
  Anchor = -1;
}

Line* NvoLine(int vertical, EvntLst* lst, Vnt2* wnd, Base* parent) {
  return new Line(vertical, lst, wnd, parent);
}

void Line::LoadXml(Elm* src, int) { LoadKeepInvisible(this, src); }

// A missing "dim" must not count as "0,0": the line would then be neither given a height nor
// painted.
bool Line::NoSpace() {
  if (!FindAtt(u"dim")) return false;
  int a, b;
  ParseInt2(OwnAtt(u"dim"), &a, &b);
  return a == 0 && b == 0;
}

// Turns 0 into the defaults: thickness 1, one row, -1 for no column count. Thick has to be read
// before Rows, which it raises: g 3 with dim "2,1" gives Cols 2 and Rows 3.
void Line::ReadAtts() {
  Thick = TxtToInt(OwnAtt(u"g"));
  if (Thick == 0) Thick = 1;
  int a, b;
  ParseInt2(OwnAtt(u"dim"), &a, &b);
  Cols = a == 0 ? -1 : a;
  Rows = b == 0 ? 1 : b;
  Rows = std::max(Rows, Thick);
  Etched = TxtToInt(OwnAtt(u"type")) == 2;
}

// ---- Placement and painting -------------------------------------------------------------

void Line::PlaceInFlow(int* col, int* row, int* right, int, int avail, int scroll, int wrap,
                       DevCon*) {
  ReadAtts();
  const bool none = NoSpace();
  if (Vertical) {
    PlaceCell(col, row, right, avail, scroll, wrap, 1, -99, 0, 0);
    return;
  }
  // An etched line is 2 high whatever "dim" says, because Paint draws it as two one-pixel lines.
  const int height = none ? -99 : Etched ? 2 : Rows;
  PlaceCell(col, row, right, avail, scroll, wrap, Cols < 0 ? -2 : Cols, height, 0, 0);
}

// Covers the box in strips, background around a centred bar, rather than filling it whole and
// drawing over it. A line without space returns before any colour is made.
void Line::Paint(int selected, int, DevCon* dc, int cl, int ct, int cr, int cb) {
  MnjWin* win = Frn().win;
  if (!dc || !win || NoSpace()) return;
  ReadAtts();
  // The line shows as selected when the caller says so or when its own anchor and caret differ.
  const bool sel = selected || (Anchor != -1 && Anchor != CaretIdx);
  // An own value that is empty counts as absent and the parent is asked; with no answer there
  // either, the text is empty and fill draws nothing.
  auto resolve = [&](const zchar* name) -> std::u16string {
    const zchar* own = OwnAtt(name);
    if (own && *own) return own;
    const zchar* up = Parent ? Parent->GetAtt(name) : nullptr;
    return up ? up : u"";
  };
  std::u16string bar = resolve(u"clr"), around = resolve(u"bclr");
  // Selection is shown by exchanging bar and background; the etched shades below derive from the
  // exchanged background too.
  if (sel) std::swap(bar, around);
  int x, y, w, h;
  GetWndBox(this, &x, &y, &w, &h);
  // Skipping sizes of 0 or less lets the callers below pass strip sizes by plain subtraction, even
  // where the bar is thicker than the box.
  auto fill = [&](const std::u16string& clr, int fx, int fy, int fw, int fh) {
    if (fw <= 0 || fh <= 0 || clr.empty()) return;
    if (HBRUSH b = dc->GetBrushStr(clr.c_str())) {
      dc->SelBrush(b);
      dc->FillRect(fx, fy, fw, fh, cl, ct, cr, cb);
    }
  };
  // Two separate colours are made from the same text because ScalePct changes the object it is
  // called on.
  color* light = win->NvoClrTxt(around.c_str());
  color* dark = win->NvoClrTxt(around.c_str());
  if (light) light->ScalePct(-80);
  if (dark) dark->ScalePct(67);
  if (!Vertical) {
    // With h 10 and Thick 3 the bar starts at 3: 3 pixels of background above it and 4 below, so
    // an odd pixel goes underneath.
    const int off = std::max((h - Thick) / 2, 0);
    fill(around, x, y, w, off);
    fill(around, x, y + off + Thick, w, h - off - Thick);
    // The insets bring the ends of the bar in to where a centred vertical line of the same
    // thickness would stand in the end columns. A column 20 wide and Thick 2 give 9. A line
    // starting in column 0 has no left inset, and one without a column count has no right inset.
    int li = 0, ri = 0;
    if (BaseP* p = ParentP()) {
      int b0, a0;
      if (Col != 0) li = std::max((p->MeasureCols(Col, 1, &b0, &a0, p->W) - Thick) / 2, 0);
      if (Cols > 0) {
        ri = std::max((p->MeasureCols(Col + Cols - 1, 1, &b0, &a0, p->W) - Thick) / 2, 0);
      }
    }
    // The two lines must follow the background fills above: in a box 2 high with Thick 1 the lower
    // fill covers y + 1, where the light line goes.
    if (Etched) {
      if (dark) {
        dc->SelPen(dc->GetPen(1, dark));
        dc->DrawLineH(x + li, y, w - li, cl, ct, cr, cb);
      }
      if (light) {
        dc->SelPen(dc->GetPen(1, light));
        dc->DrawLineH(x + li, y + 1, w - li, cl, ct, cr, cb);
      }
    } else {
      fill(around, x, y + off, li, Thick);
      fill(around, x + w - ri, y + off, ri, Thick);
      fill(bar, x + li, y + off, w - li - ri, Thick);
    }
  } else {
    // The same centring across the width: w 20 and Thick 2 put the bar at 9 with 9 pixels left on
    // either side. It runs the full height, without insets.
    const int off = std::max((w - Thick) / 2, 0);
    fill(around, x, y, off, h);
    fill(around, x + off + Thick, y, w - off - Thick, h);
    fill(bar, x + off, y, Thick, h);
  }
  // Both colours belong to this call and go back to the window that made them, so a return added
  // above must release them as well.
  win->DelClr(light);
  win->DelClr(dark);
}

// ---- Editing ----------------------------------------------------------------------------

const zchar* Line::GetEdtPagName() {
  if (!GetCaretState()) return nullptr;
  return Vertical ? u"_zs_edtLiV" : u"_zs_edtLiH";
}

// The line counts as one carriage return, in step with its length of 1. A selection therefore
// takes in the whole line or none of it.
void Line::WriteTxt(TxtBuf* buf, int selOnly) {
  if (!buf) return;
  if (selOnly && (Anchor == -1 || Anchor == CaretIdx)) return;
  buf->AddChr(u'\r');
}

// Returns the number of units removed, 0 or 1. The one unit sits at position 0, so any other
// position removes nothing. If the parent is no VirtGrp, the line is still marked but no event is
// made.
int Line::DelTxt(int record, int pos, int count) {
  if (pos != 0 || count <= 0) return 0;
  if (record) {
    if (VirtGrp* g = dynamic_cast<VirtGrp*>(Parent)) g->NvoEvntElm(this, 0, 0, 0, 1);
  }
  Deleted = 1;
  return 1;
}

// Returns 1 even when there was no selection, so the result does not tell whether the line was
// marked; Deleted does.
int Line::DelSel(int all) {
  if (!all && (Anchor == -1 || Anchor == CaretIdx)) return 1;
  if (VirtGrp* g = dynamic_cast<VirtGrp*>(Parent)) g->NvoEvntElm(this, 0, 0, 0, 1);
  Deleted = 1;
  return 1;
}

int Line::ApplyEvnt(int, Evento* ev) {
  if (!ev || (ev->Kind != kKindVLine && ev->Kind != kKindHLine)) return 0;
  Deleted = 1;
  return 1;
}

// Deletes forward, hence the caret must stand before the line. Ctrl+Delete comes as a key-down and
// Ctrl+T as character 20. The parent is invalidated, not just the line, and the key is marked
// done.
int Line::HandleKey(VnEvntK* key, int design, Base**) {
  if (!key || !design || !GetCaretState() || CaretIdx != 0) return 0;
  int code, kind, shift, ctrl, alt;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  const bool del = (kind == kKeyDown && code == kVkDelete && ctrl) ||
                   (kind == kKeyChar && code == kChrCtrlT);
  if (!del) return 0;
  DelTxt(1, 0, 1);
  Invalidate(Parent);
  MarkDone(key);
  return 1;
}

// ---- Caret ------------------------------------------------------------------------------

void Line::ShowCaret(int scroll) {
  if (!CaretState) return;
  int x, y, w, h;
  GetWndBox(this, &x, &y, &w, &h);
  // In overwrite mode the caret spans the line it stands before; otherwise it is 3 pixels wide.
  const int cw = Wnd && Wnd->IsOverwrite() ? w : 3;
  ShowCaretAt(CaretIdx == 1 ? x + w : x, y, cw, h, scroll);
}

// Gives the end as -1 unless the raw index is asked for; SetCaretPos accepts either form.
int Line::GetCaretPos(int raw) {
  if (raw) return CaretIdx;
  return CaretIdx >= 1 ? -1 : 0;
}

// Numbers of 0 or more are cut to 1. A negative code outside the cases, such as the -3 that
// MoveCaret passes, keeps the index and just shows the caret again. Code -8 reads Anchor before
// clearing it, so callers must leave it set.
int Line::SetCaretPos(int pos) {
  switch (pos) {
    case -1: case -4: case -6: CaretIdx = 1; break;
    case -2: case -5: case -7: CaretIdx = 0; break;
    case -8:
      CaretIdx = std::clamp(Anchor, 0, 1);
      Anchor = -1;
      Selected = 0;
      break;
    default:
      if (pos >= 0) CaretIdx = std::min(pos, 1);
      break;
  }
  CaretState = 1;
  ShowCaret(1);
  return 1;
}

// Returns 0 when the key does not move the caret inside the line, that is for anything but Left
// from 1 or Right from 0 once no selection is being dropped.
int Line::MoveCaret(int key, int kind, int shift, int, int) {
  const bool hadAnchor = Anchor != -1;
  if (shift && Anchor == -1) {
    Anchor = CaretIdx;
    Base* root = EditArea();
    Selected = root && HasSel(root) ? 0 : 1;
  }
  // A key without shift drops the selection instead of moving on: the caret goes to the end that
  // lies in the key's direction. With Anchor 0 and caret 1, Left returns to 0 through -8, while
  // Right clears the anchor and stays at 1.
  if (!shift && Anchor != -1) {
    const bool back = kind == kKeyDown && (key == kVkPgUp || key == kVkHome || key == kVkLeft ||
                                           key == kVkUp);
    const bool toAnchor = back ? CaretIdx > Anchor : CaretIdx < Anchor;
    if (!toAnchor) Anchor = -1;
    Invalidate(this);
    return SetCaretPos(toAnchor ? -8 : -3);
  }
  if (kind != kKeyDown) return 0;
  if (key == kVkLeft && CaretIdx == 1) SetCaretPos(0);
  else if (key == kVkRight && CaretIdx == 0) SetCaretPos(1);
  else return 0;
  // A selection that began, grew or shrank changes the colours Paint uses, so the line is
  // repainted.
  if (hadAnchor || Anchor != -1) Invalidate(this);
  return 1;
}

// The horizontal position plays no part. Moving upwards, or a point above the bottom edge, puts
// the caret before the line; a point at or under that edge puts it after.
int Line::SetCaretAt(int key, int kind, int, int y) {
  int bx, by, bw, bh;
  GetWndBox(this, &bx, &by, &bw, &bh);
  const bool up = kind == kKeyDown && (key == kVkUp || key == kVkPgUp);
  return SetCaretPos(up || y < by + bh ? 0 : -1);
}

// Gives a point just outside the line in the key's direction, from which the caret can be placed
// elsewhere. A caret after the line counts as standing at the start of the next row, so its points
// use that row's left edge. A key not listed leaves x and y as passed in and still returns 1.
int Line::GetCaretExitPt(int key, int kind, int* x, int* y) {
  if (!x || !y || kind != kKeyDown) return 0;
  int bx, by, bw, bh;
  GetWndBox(this, &bx, &by, &bw, &bh);
  const bool after = CaretIdx == 1;
  const int rowStart = GetAbsColX(Parent, 0);
  switch (key) {
    case kVkUp:
    case kVkPgUp:
      *x = after ? rowStart : bx;
      *y = after ? by + bh - 1 : by - 1;
      break;
    case kVkLeft:
      *x = after ? rowStart : bx - 1;
      *y = after ? by + bh : by;
      break;
    case kVkRight:
      *x = after ? rowStart : bx + 1;
      *y = after ? by + bh : by;
      break;
    case kVkDown:
    case kVkPgDn: {
      *x = after ? rowStart : bx;
      // From after the line, Down must also pass the row the caret counts as being on. With by
      // 100, bh 10, spacing 2 and a next row of 15, y is 127; from before the line it is 112.
      int next = 0;
      if (after) {
        if (BaseScr* p = Base::As<BaseScr>(Parent)) next = p->GetRowsHeight(Row + 1, 1, nullptr);
      }
      *y = by + ParentSpacing() + bh + next;
      break;
    }
    default:
      break;
  }
  return 1;
}

// ---- Script properties ------------------------------------------------------------------

int Line::GetScrProp(const zchar* name, const zchar* part, zchar* buf, int size, EXml*, int*) {
  if (!name) return 0;
  const std::u16string sub = part ? part : u"";
  if (TxtCmp(name, u"ObjSize") == 0) {
    int a, b;
    ParseInt2(OwnAtt(u"dim"), &a, &b);
    // Reports the defaults ReadAtts would use for 0, but not the raising of the row count to the
    // thickness.
    if (sub == u"h") Append(buf, size, Num(b == 0 ? 1 : b));
    else Append(buf, size, Num(a == 0 ? -1 : a));
    return 1;
  }
  if (TxtCmp(name, u"ObjColor") == 0) {
    const int comp = CompIndex(part);
    if (comp < 0) return 1;
    int* cache = nullptr;
    const zchar* att = ClrAtt(part, &cache, this);
    int v = -1;
    if (att) {
      // Refreshes the cache from the own attribute, so a colour inherited from the parent reads as
      // -1.
      Components(OwnAtt(att), cache);
      v = cache[comp];
    }
    Replace(buf, size, Num(v));
    return 1;
  }
  if (TxtCmp(name, u"ObjFont") == 0) {
    const FntParts f = ReadFnt(OwnAtt(u"fnt"));
    if (sub == u"font") Replace(buf, size, f.face);
    else if (sub == u"fnth") Replace(buf, size, Num(f.size));
    else if (sub == u"fb") Replace(buf, size, Num(f.bold));
    else if (sub == u"fi") Replace(buf, size, Num(f.italic));
    else if (sub == u"fs") Replace(buf, size, Num(f.underline));
    return 1;
  }
  if (TxtCmp(name, u"ObjPrm") == 0) {
    int a, b;
    ParseInt2(OwnAtt(u"brdr"), &a, &b);
    if (sub == u"w") {
      Append(buf, size, Num(std::max(a, 0)));
    } else if (sub == u"h") {
      Append(buf, size, Num(b));
    } else if (sub == u"g" || sub == u"id" || sub == u"hk" || sub == u"type") {
      const zchar* v = OwnAtt(sub.c_str());
      if (v) Append(buf, size, v);
      else Replace(buf, size, u"");
    }
    return 1;
  }
  return 0;
}

// The font, size and colour branches rebuild the whole attribute from its present text with one
// part changed, since a script sets one part at a time.
void Line::SetScrProp(const zchar* name, const zchar* part, const zchar* value, EXml*) {
  if (!name) return;
  const std::u16string sub = part ? part : u"";
  BaseP* p = ParentP();
  // Must run before SetAtt, as it reads the old value from the attribute itself. A null old text
  // tells an absent value from an empty one. Without a page parent nothing is recorded, yet the
  // change still goes through.
  auto record = [&](int code, const zchar* att, const zchar* newText) {
    const zchar* old = OwnAtt(att);
    const std::u16string keep = old ? old : u"";
    if (p) p->NvoEvntCStr(code, newText, old ? keep.c_str() : nullptr, this);
  };
  if (TxtCmp(name, u"setObjSize") == 0) {
    // The other number is kept as stored: "2,1" with part h and value 4 becomes "2,4".
    int a, b;
    ParseInt2(OwnAtt(u"dim"), &a, &b);
    (sub == u"h" ? b : a) = TxtToInt(value);
    const std::u16string dim = Num(a) + u"," + Num(b);
    record(1, u"dim", dim.c_str());
    SetAtt(u"dim", dim.c_str());
  } else if (TxtCmp(name, u"setObjColor") == 0) {
    const int comp = CompIndex(part);
    int* cache = nullptr;
    const zchar* att = ClrAtt(part, &cache, this);
    if (comp < 0 || !att) return;
    Components(OwnAtt(att), cache);
    cache[comp] = TxtToInt(value);
    const int code = TxtCmp(att, u"clr") == 0 ? 3 : 4;
    // Once the last component is set to -1 the attribute is removed, and the line takes the
    // parent's colour again.
    if (cache[0] == -1 && cache[1] == -1 && cache[2] == -1) {
      record(code, att, nullptr);
      SetAtt(att, nullptr);
    } else {
      MnjWin* win = Frn().win;
      // Components still unset become 255: setting red to 10 on a line without a colour gives 10,
      // 255, 255.
      auto c255 = [](int v) { return v < 0 ? 255 : v; };
      color* c = win ? win->NvoClrRgb(c255(cache[0]), c255(cache[1]), c255(cache[2])) : nullptr;
      if (!c) return;
      const std::u16string text = c->GetTxt();
      win->DelClr(c);
      record(code, att, text.c_str());
      SetAtt(att, text.c_str());
    }
  } else if (TxtCmp(name, u"setObjFont") == 0) {
    FntParts f = ReadFnt(OwnAtt(u"fnt"));
    if (sub == u"font") {
      f.face = value ? value : u"";
      while (!f.face.empty() && f.face.back() == u' ') f.face.pop_back();
    } else if (sub == u"fnth") {
      f.size = TxtToInt(value);
    } else if (sub == u"fb") {
      f.bold = TxtToInt(value);
    } else if (sub == u"fi") {
      f.italic = TxtToInt(value);
    } else if (sub == u"fs") {
      f.underline = TxtToInt(value);
    } else {
      return;
    }
    zchar spec[kFntSpecMax];
    // Underline comes before italic in this parameter list, the reverse of the order in FntParts.
    FmtFntSpec(spec, f.face.c_str(), f.size, f.bold, f.underline, f.italic, f.j);
    // With no part left the attribute goes away altogether; a bare ",0" would otherwise remain as
    // its text.
    const bool empty = f.face.empty() && f.size == 0 && !f.bold && !f.italic && !f.underline && !f.j;
    record(5, u"fnt", empty ? nullptr : spec);
    if (empty) {
      while (FindAtt(u"fnt")) SetAtt(u"fnt", nullptr);
    } else {
      SetAtt(u"fnt", spec);
    }
  } else if (TxtCmp(name, u"setObjPrm") == 0) {
    if (!sub.empty()) SetAtt(sub.c_str(), value);
  } else {
    return;
  }
  Invalidate(this);
}

// ---- HTML -------------------------------------------------------------------------------

int Line::WriteHtml(HtmlArgs* args) {
  EXml* node = args ? args->node : nullptr;
  if (!node) return 1;
  const zchar* clr = GetAttUp(this, u"clr", 0);
  const zchar* bclr = GetAttUp(this, u"bclr", 0);
  int x, y, w, h;
  GetWndBox(this, &x, &y, &w, &h);
  if (!Vertical) {
    EXml* hr = WriteHtmlElm(u"hr", node);
    if (!hr) return 1;
    zchar style[300];
    if (FmtCssStyle(clr, bclr, nullptr, 0, 0, 0, style, 300) && style[0]) {
      hr->SetAttVal(u"style", style);
    }
    hr->SetAttVal(u"_style", u"height:1px; ");
    return 1;
  }
  EXml* vr = node->AddChild(u"_vr", u"&nbsp;");
  if (!vr) return 1;
  vr->SetAttVal(u"x", Num(x).c_str());
  vr->SetAttVal(u"y", Num(y).c_str());
  vr->SetAttVal(u"w", u"1");
  vr->SetAttVal(u"h", Num(h).c_str());
  if (clr && *clr) {
    // A colour starting with # is used as it stands; other texts are taken as components, so
    // "10,20,30" becomes rgb(10,20,30).
    std::u16string s = clr[0] == u'#' ? u"border-color:" + std::u16string(clr) + u"; "
                                      : u"border-color:rgb(" + std::u16string(clr) + u"); ";
    s += u"border-left-style:solid; border-left-width:1px ";
    vr->SetAttVal(u"_style", s.c_str());
  }
  return 1;
}
