// The source editor element: construction, layout, the caret, keys, mouse and wheel,
// painting, the clipboard, search and the help of the word at the caret.
//
// Index
//   1. Construction
//   2. Layout and placement
//   3. The caret
//   4. Keys
//   5. Mouse and wheel
//   6. Painting
//   7. Clipboard and search
//   8. Help
#include "zfrn/windows/editor/EdtX.h"

#include <algorithm>
#include <string>
#include <vector>

#include "draw/DevCon.h"
#include "scr/ScrDebug.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/editor/SrcDoc.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Shows page source in an element and lets the user edit it: the document in doc_ holds the text,
// caret and selection, while the element holds scroll position and cell size. Key and mouse
// handlers pass keys, or points turned into column and line, to the document, then invalidate and
// show the caret again, with a new layout where the text or its metrics may have changed. Layout
// sets charW_ and lineH_, on which the mapping between points and text rests. Debug mode keeps
// navigation, search and breakpoints but shuts out the editing keys and paste.
enum : int {
  kVkBack = 8, kVkShift = 16, kVkCtrl = 17, kVkAlt = 18, kVkPgUp = 33, kVkPgDn = 34,
  kVkUp = 38, kVkDown = 40, kVkIns = 45, kVkDel = 46, kVkF2 = 113, kVkF3 = 114, kVkF9 = 120,
  kVkOem7 = 222,
};
constexpr zchar kCr = u'\r';
constexpr zchar kLf = u'\n';
constexpr int kCaretBar = 3;       // caret width in insert mode
constexpr int kFntDefault = 27;    // the configured size when the window gives none
constexpr int kWheelSteps = 3;
constexpr int kFntStep = 2;
constexpr int kClsMax = 300;       // FindVarClass's output buffer
constexpr int kClsLenLimit = 298;  // a longer class name is no answer

// Texts as the configuration table gives them when a key is absent.
constexpr const zchar* kDfltBkgnd = u"255,255,255";
constexpr const zchar* kDfltText = u"0,0,0";
constexpr const zchar* kDfltClr1 = u"0,0,200";
constexpr const zchar* kDfltClr2 = u"0,100,0";
constexpr const zchar* kDfltClr4 = u"150,0,0";

void Consume(VnEvnt* e) { MarkDone(e); }

}  // namespace

// ==== 1. Construction =========================================================================

EdtX::EdtX(int mode, ScrDebug* dbg, const zchar* pagName, const zchar* id, EvntLst* lst,
           Vnt2* wnd, Base* parent)
    : ScrLeaf(lst, wnd, parent), debug_(mode), doc_(std::make_unique<doc2>()) {
  SetStr(kSlotName, u"edtXml");
  stopLine_ = dbg ? dbg->GetStopLine() : 0;
  doc_->SetWinMgr(Frn().win);

  std::u16string text;
  std::vector<int> marks;
  bool hasText = false;
  // Without a page name the text, breakpoints and names come from the window's owner; with one,
  // the source is loaded by that name and no breakpoints are set.
  if (!pagName) {
    if (Vnt2* owner = Wnd ? Wnd->GetOwner() : nullptr) {
      if (const zchar* t = owner->GetXmlTxt(0, 1)) {
        text = t;
        hasText = true;
      }
      int count = 0;
      if (int* bps = owner->GetBreaks(1, &count); bps && count > 0) marks.assign(bps, bps + count);
      const zchar* n = owner->GetPagName(0, 3);
      pagName_ = n ? n : u"";
      const zchar* p = owner->GetPagName(1, 3);
      pagPath_ = p ? p : u"";
    }
  } else {
    pagName_ = pagName;
    std::u16string resolved;
    LoadPagSrc(this, pagName, &text, &pagPath_, &resolved);
    hasText = !text.empty();
  }
  if (hasText) doc_->SetText(text.c_str(), marks.empty() ? nullptr : marks.data(),
                             static_cast<int>(marks.size()));

  // For the id btn the text sought is id="btn", quotes included. The three N values leave whole
  // word, match case and replace off, since an option is on when its text begins with S, s, Y or
  // y.
  if (id && *id) {
    const std::u16string find = u"id=\"" + std::u16string(id) + u"\"";
    doc_->SetSrchOpt(1, find.c_str(), u"N", u"N", u"N", u"");
    Invalidate(this);
    ShowCaret(1);
  }

  AddScrollBars(2, 0);
  // A setting that gives zero or less falls back to the default. The size has to be in place
  // before the Layout below, which measures the font with it.
  fntSize_ = TxtToInt(Cfg(u"fontSize", u"27").c_str());
  if (fntSize_ <= 0) fntSize_ = kFntDefault;
  doc_->SetFntSize(fntSize_);

  Layout(nullptr);
  ShowCaret(1);
  Invalidate(this);
}

EdtX::~EdtX() = default;

Doc* EdtX::GetDoc() { return doc_.get(); }

std::u16string EdtX::Cfg(const zchar* key, const zchar* dflt) {
  // An empty value is no setting either: a colour or size must say something.
  const zchar* v = Wnd ? Wnd->GetCfg(u"edtxml", key, 0) : nullptr;
  return v && *v ? v : dflt;
}

// ==== 2. Layout and placement =================================================================

void EdtX::Layout(DevCon* dc) {
  MnjWin* win = Frn().win;
  DevCon* own = nullptr;
  // Without a caller's device context one is made here and given back at the end. If none can be
  // had, the previous cell size still serves for the content size, and the scroll bars are left as
  // they are.
  if (!dc && win) dc = own = win->NvoDevCon(nullptr);
  if (dc) {
    dc->SelFnt(dc->GetFnt(u"Courier New", fntSize_, 0, 0, 0, 0));
    int cw = 0, lh = 0;
    dc->GetFntDim(&cw, &lh);
    charW_ = std::max(cw, 1);
    lineH_ = std::max(lh, 1);
  }
  int widest = 0, lines = 0;
  doc_->LayTokens(&widest, &lines);
  // With cells of 8 by 16, a widest line of 80 columns and 100 lines give 640 plus the gutter by
  // 1600.
  ContentW = widest * std::max(charW_, 1) + kGutter;
  ContentH = lines * std::max(lineH_, 1);
  if (dc) {
    FaceOfBox(0, 0, dc, 0, 0, 0, 0);
    UpdScrollBars(dc);
  }
  if (own) win->DelDevCon(own);
}

void EdtX::PlaceInFlow(int* col, int* row, int* right, int, int avail, int scroll, int wrap,
                       DevCon*) {
  PlaceCell(col, row, right, avail, scroll, wrap, -1, -1, -99, 1);
}

// The font is fixed-width, so the first column does not matter: 3 columns of 8 pixels are 24. Rows
// work the same way with lineH_.
int EdtX::GetColsWidth(int, int count) { return count * charW_; }

int EdtX::GetRowsHeight(int, int count, int* extra) {
  if (extra) *extra = 0;
  return count * lineH_;
}

// ==== 3. The caret ============================================================================

void EdtX::PointToColLine(int x, int y, int* col, int* line) {
  // The inverse of GetCaretRect. With charW_ 8 and ScrollX 16, a point 20 pixels right of the
  // gutter is column (20 + 16) / 8 = 4. The result is not bounded here, so a point beyond the text
  // gives a column or line beyond it too.
  int ax = 0, ay = 0;
  GetTextArea(&ax, &ay, nullptr, nullptr);
  const int cw = std::max(charW_, 1), lh = std::max(lineH_, 1);
  *col = (x - ax - kGutter + ScrollX) / cw;
  *line = (y - ay + ScrollY) / lh;
}

void EdtX::GetCaretRect(int* x, int* y, int* w, int* h) {
  int col = 0, line = 0;
  doc_->GetCaretPos(&col, &line);
  int ax = 0, ay = 0;
  GetTextArea(&ax, &ay, nullptr, nullptr);
  // Stored in the element's own fields even when every out pointer is null; ShowCaret relies on
  // that to refresh them. Column 4 with 8-pixel cells and ScrollX 16 lies 16 pixels right of the
  // gutter.
  CaretX = ax + kGutter + col * charW_ - ScrollX;
  CaretY = ay + line * lineH_ - ScrollY;
  CaretW = overwrite_ ? charW_ : kCaretBar;
  CaretH = lineH_;
  if (x) *x = CaretX;
  if (y) *y = CaretY;
  if (w) *w = CaretW;
  if (h) *h = CaretH;
}

int EdtX::GetCaretPos(int) { return doc_->ClampCaret(); }

void EdtX::ShowCaret(int scroll) {
  int x, y, w, h;
  GetCaretRect(&x, &y, &w, &h);
  if (scroll) {
    // The box to bring into view is widened by the gutter on the left and by scrollMargin_ above
    // and below: a 16-pixel line at y 500 with margin 100 asks for y 400 and height 216. The
    // margin serves one scroll and is then reset.
    int sx = x - kGutter, sy = y - scrollMargin_;
    ScrollIntoView(&sx, &sy, w + kGutter, h + 2 * scrollMargin_);
    scrollMargin_ = 0;
    // Scrolling may have moved the text, so the rectangle is computed afresh before SetCaretState
    // clips it.
    GetCaretRect(nullptr, nullptr, nullptr, nullptr);
  }
  SetCaretState(1);
}

int EdtX::SetCaretState(int code) {
  // State 1 is an active caret and 2 one put aside by SuspendFocus. Code 3 clips the rectangle in
  // these two states alone; code 1 does so in any state.
  const bool held = CaretState == 1 || CaretState == 2;
  if (code == 1 || (code == 3 && held)) {
    // The caret never shows over the gutter, the bars or outside the element.
    int ax, ay, aw, ah;
    GetTextArea(&ax, &ay, &aw, &ah);
    const int l = std::max(CaretX, ax + kGutter), t = std::max(CaretY, ay);
    const int r = std::min(CaretX + CaretW, ax + aw), b = std::min(CaretY + CaretH, ay + ah);
    // A caret 8 wide that starts 5 pixels before the end of the gutter is cut to 3. One with
    // nothing left inside the text area becomes an empty rectangle at 0, 0.
    if (r > l && b > t) {
      CaretX = l;
      CaretY = t;
      CaretW = r - l;
      CaretH = b - t;
    } else {
      CaretX = CaretY = CaretW = CaretH = 0;
    }
  }
  return Base::SetCaretState(code);
}

void EdtX::ResumeFocus(int) {
  // Undoes SuspendFocus and nothing else; a caret in another state is left alone.
  if (CaretState != 2) return;
  SetCaret(CaretX, CaretY, CaretW, CaretH);
  CaretState = 1;
}

void EdtX::SuspendFocus(int) {
  if (CaretState != 1) return;
  // The empty rectangle goes to SetCaret, while CaretX to CaretH keep the real one for
  // ResumeFocus.
  SetCaret(0, 0, 0, 0);
  CaretState = 2;
}

void EdtX::ApplyAtts() {
  // In debug mode the stop line becomes the execution line and the caret goes to its start, so the
  // scroll below brings that line into view.
  if (debug_) {
    doc_->SetExecLine(stopLine_, 1);
    doc_->SetCaretXY(0, stopLine_, nullptr, 0);
  }
  // Asks for 100 pixels of surrounding text above and below the caret line.
  scrollMargin_ = 100;
  ShowCaret(1);
  scrollMargin_ = 0;
}

void EdtX::KeepCaretInView() {
  int x, y, w, h;
  GetCaretRect(&x, &y, &w, &h);
  int ax, ay, aw, ah;
  GetTextArea(&ax, &ay, &aw, &ah);
  if (y < ay) y = ay;
  else if (y + h > ay + ah) y = ay + ah - h;
  int col = 0, line = 0;
  PointToColLine(x, y, &col, &line);
  doc_->SetCaretXY(col, line, nullptr, 1);
  ShowCaret(1);
}

void EdtX::Refresh(int layout, int scroll) {
  // Layout comes first because ShowCaret works with the cell size it sets.
  if (layout) Layout(nullptr);
  Invalidate(this);
  ShowCaret(scroll);
}

// ==== 4. Keys =================================================================================

int EdtX::HandleKey(VnEvntK* e, int, Base**) {
  if (!e) return 0;
  int key = 0, kind = 0, shift = 0, ctrl = 0, alt = 0;
  e->GetKeyAll(&key, &kind, &shift, &ctrl, &alt);
  const bool down = kind == kKeyDown;
  if (key == 0) return 0;
  // These keys return unconsumed on their own, before the document is asked about them.
  if (down && (key == kVkShift || key == kVkCtrl || key == kVkAlt || key == kVkOem7)) return 0;

  // Shift+Delete cuts: the selection is copied before the deletion below removes it.
  if (down && key == kVkDel && shift && !ctrl && !debug_) CopySel();

  // Has to come before NavKey, which is handed the same keys together with ctrl. The view scrolls
  // first and the caret then follows it; the closing ShowCaret gets 0 because KeepCaretInView has
  // already scrolled.
  if (down && ctrl && (key == kVkUp || key == kVkDown)) {
    Scroll(1, key == kVkUp ? 0 : 1, 0);
    KeepCaretInView();
    Invalidate(this);
    Layout(nullptr);
    ShowCaret(0);
    Consume(e);
    return 1;
  }
  // Navigation is tried before editing and works in debug mode as well. The text is repainted when
  // the document reports a change through changed; otherwise the caret is simply shown at its new
  // place.
  if (!alt) {
    int changed = 0;
    if (doc_->NavKey(key, kind, shift, ctrl, &changed)) {
      if (changed) Invalidate(this);
      Layout(nullptr);
      ShowCaret(1);
      Consume(e);
      return 1;
    }
    if (down && (key == kVkPgUp || key == kVkPgDn)) {
      int ah = 0;
      GetTextArea(nullptr, nullptr, nullptr, &ah);
      // ScrollY goes in by address, so the document can move the view along with the caret by the
      // visible height.
      if (doc_->PageKey(key, kind, shift, &ScrollY, ah, lineH_, &changed)) {
        if (changed) Invalidate(this);
        Layout(nullptr);
        ShowCaret(1);
        Consume(e);
        return 1;
      }
    }
  }
  // In debug mode EditKey is not called at all, and the key falls through to the tests below.
  if (!debug_ && doc_->EditKey(key, kind, shift, ctrl, alt, overwrite_)) {
    Refresh(1, 1);
    Consume(e);
    return 1;
  }
  // No debug test here: breakpoints can be toggled while the script is stopped.
  if (down && key == kVkF9) {
    doc_->ToggleBreak();
    Invalidate(this);
    Consume(e);
    return 1;
  }
  // With Alt held the key comes as a system key, so the test is for kKeySysDown and not for down.
  // The key is consumed even when there was nothing to undo.
  if (!debug_ && alt && key == kVkBack && kind == kKeySysDown && !ctrl && !shift) {
    if (doc_->Undo()) Refresh(1, 1);
    Consume(e);
    return 1;
  }
  if (down && ctrl && key == kVkIns && !alt && !shift) {
    // With nothing selected the key stays unconsumed for others to handle.
    if (!CopySel()) return 0;
    Consume(e);
    return 1;
  }
  if (!debug_ && down && shift && key == kVkIns && !ctrl && !alt) {
    PasteClip();
    Consume(e);
    return 1;
  }
  if (!debug_ && down && key == kVkIns && !shift && !ctrl && !alt) {
    // The flag changes the caret from a 3-pixel bar to a whole cell and is passed to EditKey with
    // later keys.
    overwrite_ = !overwrite_;
    Layout(nullptr);
    ShowCaret(1);
    Consume(e);
    return 1;
  }
  if (down && key == kVkF2 && !alt && !shift) {
    // Ctrl turns the request from showing one help entry in the message bar into copying all
    // entries for the word.
    if (!ShowHelp(ctrl)) return 0;
    Consume(e);
    return 1;
  }
  if (down && key == kVkF3) {
    // Shift is passed as the backward flag, so Shift+F3 searches towards the start.
    doc_->FindNext(shift);
    Invalidate(this);
    ShowCaret(1);
    Consume(e);
    return 1;
  }
  return 0;
}

// ==== 5. Mouse and wheel ======================================================================

int EdtX::HandleMouseLDown(VnEvntM* m) {
  if (!m) return 0;
  int kind, x, y;
  m->GetMouse(&kind, &x, &y);
  // The scroll bars lie inside the element and get their presses first, before the point is taken
  // as a text position.
  if (Base* bar = GetScrollBarAt(x, y)) return bar->HandleMouseLDown(m);
  int col = 0, line = 0;
  PointToColLine(x, y, &col, &line);
  doc_->SetCaretXY(col, line, nullptr, 1);
  ShowCaret(1);
  // Captured so that a drag leaving the element still reports its moves here; HandleMouseLUp
  // releases it.
  if (Wnd) Wnd->SetCapture(this);
  dragging_ = 1;
  MarkDone(m, this);
  Invalidate(this);
  return 1;
}

int EdtX::HandleMouseMove(VnEvntM* m) {
  if (!m || !dragging_) return 0;
  int kind, x, y;
  m->GetMouse(&kind, &x, &y);
  int col = 0, line = 0;
  PointToColLine(x, y, &col, &line);
  int changed = 0;
  // The anchor is set while the document has no selection and left alone once it has one, so that
  // the drag extends from where it began.
  doc_->SetCaretXY(col, line, &changed, doc_->HasSel() ? 0 : 1);
  ShowCaret(1);
  if (changed) Invalidate(this);
  MarkDone(m, this);
  return 1;
}

int EdtX::HandleMouseLUp(VnEvntM* m) {
  const int was = dragging_;
  dragging_ = 0;
  // Runs even without a drag, and drops the selection only if it is empty, so a plain click leaves
  // none behind.
  doc_->ClrSel(1);
  if (!was) return 0;
  if (Wnd) Wnd->RelCapture();
  MarkDone(m, this);
  return 1;
}

int EdtX::HandleMouseDblClk(VnEvntM* m) {
  doc_->SelWord();
  if (Wnd && Wnd->GetZwnd()) {
    int x, y, w, h;
    GetWndBox(this, &x, &y, &w, &h);
    Wnd->GetZwnd()->Invalidate(x, y, w, h);
  }
  MarkDone(m, this);
  return 1;
}

int EdtX::HandleMouseWheel(VnEvntM* m) {
  if (!m) return 0;
  int kind, first, wheel, shift, ctrl, alt;
  m->GetMouseAll(&kind, &first, &wheel, &shift, &ctrl, &alt);
  if (ctrl && !shift && !alt) {
    // A positive wheel value takes 2 off the size and any other adds 2, so 27 becomes 25 or 29. At
    // either limit the size stays equal and the layout is skipped, yet the event is still
    // consumed.
    const int size = std::clamp(fntSize_ + (wheel > 0 ? -kFntStep : kFntStep), kFntMin, kFntMax);
    if (size != fntSize_) {
      fntSize_ = size;
      doc_->SetFntSize(size);
      Layout(nullptr);
      ShowCaret(1);
      Invalidate(this);
    }
    Consume(m);
    return 1;
  }
  int moved = 0;
  if (shift && !ctrl && !alt) {
    // Forward when the wheel and the first value have the same sign.
    const bool fwd = (wheel > 0 && first > 0) || (wheel < 0 && first < 0);
    for (int i = 0; i < kWheelSteps; ++i) moved |= Scroll(0, fwd ? 1 : 0, 0);
  } else {
    for (int i = 0; i < kWheelSteps; ++i) moved |= Scroll(1, wheel > 0 ? 1 : 0, 0);
  }
  // One step that scrolled is enough. When none of the three did, the event stays unconsumed and 0
  // is returned.
  if (moved) {
    Invalidate(this);
    Consume(m);
  }
  ShowCaret(0);
  return moved;
}

// ==== 6. Painting =============================================================================

void EdtX::Paint(int inverse, int, DevCon* dc, int cl, int ct, int cr, int cb) {
  if (!dc) return;
  FaceOfBox(inverse, 1, dc, cl, ct, cr, cb);
  int x, y, w, h;
  GetTextArea(&x, &y, &w, &h);
  // Read at each paint, so a changed setting shows at the next repaint. The strings are local
  // copies that keep the pointers valid through the call below.
  const std::u16string bk = Cfg(u"bclrScript", kDfltBkgnd), tx = Cfg(u"clrfntScript", kDfltText),
                       c1 = Cfg(u"clrfntScript1", kDfltClr1), c2 = Cfg(u"clrfntScript2", kDfltClr2),
                       c4 = Cfg(u"clrfntScript3", kDfltClr4);
  doc_->Paint(x, y, w, h, ScrollX, ScrollY, dc, bk.c_str(), tx.c_str(), c1.c_str(), c2.c_str(),
              c4.c_str());
  // Painted last, so that the bars lie over the text.
  PaintScrollBars(dc, cl, ct, cr, cb);
}

// ==== 7. Clipboard and search =================================================================

int EdtX::CopySel() {
  const zchar* sel = doc_->GetSelText();
  if (!sel || !*sel) return 0;
  std::u16string out;
  for (const zchar* p = sel; *p; ++p) {
    out += *p;
    // The document ends lines with CR alone, while the clipboard gets CR LF: A, CR, B goes out as
    // A, CR, LF, B.
    if (*p == kCr) out += kLf;
  }
  if (Zwnd* z = Wnd ? Wnd->GetZwnd() : nullptr) z->SetClipTxt(out.c_str(), -1, 0);
  return 1;
}

int EdtX::PasteClip() {
  if (debug_) return 1;
  Zwnd* z = Wnd ? Wnd->GetZwnd() : nullptr;
  const zchar* clip = z ? z->GetClipTxt(0) : nullptr;
  if (!clip) return 1;
  std::u16string text;
  for (const zchar* p = clip; *p; ++p) {
    // The reverse of CopySel: dropping LF turns CR LF back into the document's single CR.
    if (*p != kLf) text += *p;
  }
  doc_->ReplaceSel(text.c_str(), 0);
  Refresh(1, 1);
  return 1;
}

int EdtX::Search(int mode, const zchar* text, const zchar* wholeWord, const zchar* matchCase,
                 const zchar* replace, const zchar* replacement) {
  int r = 1;
  // Mode 2 sets the options, lays out again and returns the result of the search that follows.
  // Other modes return what SetSrchOpt gives when there is a text, and with an empty text repeat
  // the search with the options already set.
  if (mode == 2) {
    doc_->SetSrchOpt(mode, text, wholeWord, matchCase, replace, replacement);
    Refresh(1, 1);
    r = doc_->FindNext(0);
  } else if (text && *text) {
    r = doc_->SetSrchOpt(mode, text, wholeWord, matchCase, replace, replacement);
  } else {
    r = doc_->FindNext(0);
  }
  Invalidate(this);
  ShowCaret(1);
  return r;
}

// ==== 8. Help =================================================================================

namespace {

// Words of FindVarClass end at these; the class name at the document's delimiters.
bool IsTokEnd(zchar c) { return c == u'\t' || c == kLf || c == kCr || c == u' ' || c == u'='; }
// Unlike IsTokEnd it leaves out the equals sign, because FindVarClass must skip blanks without
// stepping over the sign it looks for.
bool IsBlank(zchar c) { return c == u'\t' || c == kLf || c == kCr || c == u' '; }

}  // namespace

std::u16string LnColTxt(int line, int col) {
  auto field = [](int v) {
    const std::u16string digits = FromUtf8(std::to_string(v));
    return std::u16string(digits.size() < 4 ? 4 - digits.size() : 0, u' ') + digits;
  };
  return u"Ln " + field(line) + u", Col " + field(col);
}

int FindVarClass(zchar* cls, const zchar* var, const zchar* text) {
  // Finds the first assignment of a new object to var: with var o, the text "o=new Foo" puts Foo
  // in cls. The output is written only when 1 is returned, and the caller's buffer must hold at
  // least 298 characters.
  if (!cls || !var || !*var || !text) return 0;
  const std::u16string_view t(text), v(var);
  const size_t n = t.size();
  size_t i = 0;
  while (i < n) {
    while (i < n && IsTokEnd(t[i])) ++i;
    const size_t start = i;
    while (i < n && !IsTokEnd(t[i])) ++i;
    // At the end of the text the word can be empty, which never equals v, as v is not empty here.
    // After a later mismatch the scan resumes at i, just behind this word, so the words that j ran
    // over are tested as well.
    if (t.substr(start, i - start) != v) continue;
    size_t j = i;
    while (j < n && IsBlank(t[j])) ++j;
    if (j >= n || t[j] != u'=') continue;
    ++j;
    while (j < n && IsBlank(t[j])) ++j;
    const size_t w = j;
    while (j < n && !IsTokEnd(t[j])) ++j;
    if (t.substr(w, j - w) != u"new") continue;
    while (j < n && IsBlank(t[j])) ++j;
    const size_t c = j;
    while (j < n && !IsDocDelim(t[j])) ++j;
    const size_t len = j - c;
    // The longest name accepted has 297 characters, so its terminator lands at index 297, within
    // the kClsMax buffer.
    if (len == 0 || len >= static_cast<size_t>(kClsLenLimit)) continue;
    std::copy(t.begin() + static_cast<std::ptrdiff_t>(c), t.begin() + static_cast<std::ptrdiff_t>(j), cls);
    cls[len] = 0;
    return 1;
  }
  return 0;
}

int EdtX::ShowHelp(int copy) {
  int col = 0, line = 0;
  doc_->GetCaretPos(&col, &line);
  const zchar* at = doc_->GetWordAt(col, line);
  if (!at || !*at) return 0;
  std::u16string word = at;
  // Help entries are looked up by class, so the variable before the first dot is replaced: if o
  // was assigned a new Foo, o.Run becomes Foo.Run. Without such an assignment the word stays as
  // written.
  if (const size_t dot = word.find(u'.'); dot != std::u16string::npos) {
    zchar cls[kClsMax];
    const std::u16string var = word.substr(0, dot);
    if (FindVarClass(cls, var.c_str(), doc_->GetText())) word = std::u16string(cls) + word.substr(dot);
  }
  if (!copy) {
    ShowHelpNext(word.c_str());
    return 1;
  }
  // Two entries A and B give CR, A, CR, B, CR, CR. An entry's tx2 attribute is preferred, and its
  // value is used when tx2 is absent or empty.
  std::u16string out(1, kCr);
  const size_t n = help_ ? help_->GetChildCount(nullptr) : 0;
  for (size_t i = 0; i < n; ++i) {
    EXml* h = help_->GetChildAt(i);
    if (!h || word != h->GetName()) continue;
    const zchar* tx2 = h->GetAttVal(u"tx2");
    out += tx2 && *tx2 ? tx2 : h->GetVal();
    out += kCr;
  }
  out += kCr;
  if (MnjWin* win = Frn().win) win->SetClipTxt(out.c_str(), -1, 0);
  return 1;
}

void EdtX::ShowHelpNext(const zchar* word) {
  const std::u16string w = word ? word : u"";
  // A different word starts again at its first entry; the same word goes on from the counter.
  if (w != lastHelp_) helpCtr_ = 0;
  std::vector<EXml*> hits;
  const size_t n = help_ ? help_->GetChildCount(nullptr) : 0;
  for (size_t i = 0; i < n; ++i) {
    EXml* h = help_->GetChildAt(i);
    if (h && w == h->GetName()) hits.push_back(h);
  }
  lastHelp_ = w;
  // A word without help clears the message bar.
  if (hits.empty()) {
    if (Wnd) Wnd->SetMsgBar(0, u"");
    return;
  }
  // Falls back to the first entry if the counter no longer lies within the hits.
  const int k = helpCtr_ < static_cast<int>(hits.size()) ? helpCtr_ : 0;
  std::string head = "(";
  head += std::to_string(k + 1);
  head += '/';
  head += std::to_string(hits.size());
  head += ") ";
  const std::u16string shown = FromUtf8(head) + hits[static_cast<size_t>(k)]->GetVal();
  // Repeated requests walk through the entries and wrap: three hits show (1/3), (2/3), (3/3) and
  // then (1/3) again.
  helpCtr_ = k + 1 < static_cast<int>(hits.size()) ? k + 1 : 0;
  if (Wnd) Wnd->SetMsgBar(0, shown.c_str());
}
