// The message box: cutting the text into lines, the buttons and their hot keys, painting,
// keys and the mouse.
#include "zfrn/windows/dialogs/VntMnsj.h"

#include <algorithm>

#include "api/ApiTbl.h"
#include "draw/DevCon.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Shows a message box that measures, paints and answers for itself. The constructor makes the
// platform window, splits the text, measures lines and labels once and sizes the box from those
// sums. Painting reuses the stored sizes and records where each button face lies, which repainting
// and mouse hits then rely on. Keys and mouse move one focus index and a pressed flag, and both
// end in the same answer step: the opener gets the button's text and is told to close its
// children. Escape closes without answering, so the opener keeps the empty text set at the start.
enum : int {
  kVkEnter = 13, kVkEscape = 27, kVkSpace = 32, kVkLeft = 37, kVkUp = 38, kVkRight = 39,
  kVkDown = 40,
};

const zchar* kFace = u"Arial";
constexpr int kSize = 16;
const zchar* kFaceGrey = u"225,225,225";

// Folds ASCII letters only: 'y' (121) becomes 'Y' (89). Other codes are compared as they are.
int Upper(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// A null device context, an empty text or a zero length gives 0 by 0, so callers never read unset
// sizes. A len of -1 takes the whole text.
void Measure(DevCon* dc, const std::u16string& t, int len, int* w, int* h) {
  *w = *h = 0;
  if (dc && !t.empty() && len != 0) dc->GetTxtDim(w, h, t.c_str(), len);
}

}  // namespace

VntMnsj::VntMnsj(const zchar* text, const zchar* caption, const zchar* label1,
                 const zchar* label2, const zchar* label3, const zchar*, const zchar*,
                 Vnt2* opener)
    : VntSmall(SmallKind::kMsgBox, opener) {
  const zchar* labels[3] = {label1, label2, label3};
  for (int i = 0; i < 3; ++i) {
    BtnMnsj& b = btns_[i];
    b.answer = std::u16string(1, static_cast<zchar>(u'1' + i));
    const std::u16string l = labels[i] ? labels[i] : u"";
    const size_t amp = l.find(u'&');
    b.label = l;
    // Only the first "&" marks the hot key and is removed: "E&xit" becomes "Exit" with hot 1. In
    // "OK&" nothing follows the mark, so hot stays -1.
    if (amp != std::u16string::npos) {
      b.label.erase(amp, 1);
      if (amp < b.label.size()) b.hot = static_cast<int>(amp);
    }
  }
  int ox = 0, oy = 0, ow = 0, oh = 0;
  if (opener && opener->GetZwnd()) opener->GetZwnd()->GetDim(&ox, &oy, &ow, &oh);
  // Made with no size at first, because its handle goes into the device context that measures the
  // text; the real size is set once the sums are known.
  if (opener) zwnd_ = opener->NvoWndDlg(1, caption ? caption : u"", ox, oy, 0, 0, this);
  Cut(text);

  int widest = 0, sum = 0;
  MnjWin* win = Frn().win;
  DevCon* dc = win ? win->NvoDevCon(zwnd_ ? zwnd_->GetHnd() : nullptr) : nullptr;
  if (dc) dc->SelFnt(dc->GetFnt(kFace, kSize, 0, 0, 0, 0));
  for (const std::u16string& l : lines_) {
    int w = 0, h = 0;
    Measure(dc, l, -1, &w, &h);
    // An empty line is as high as a line of the font.
    if (l.empty() && dc) {
      int bw = 0;
      dc->GetTxtDim(&bw, &h, u" ", 1);
    }
    lineW_.push_back(w);
    lineH_.push_back(h);
    widest = std::max(widest, w);
    sum += h;
  }
  for (BtnMnsj& b : btns_) {
    Measure(dc, b.label, -1, &b.w, &b.h);
    int bh = 0;
    if (b.hot > 0) Measure(dc, b.label, b.hot, &b.before, &bh);
  }
  if (dc) win->DelDevCon(dc);
  // Counts labels up to the first empty one. Keys, mouse and answers reach only indexes below this
  // count.
  used_ = btns_[0].label.empty() ? 0 : btns_[1].label.empty() ? 1 : btns_[2].label.empty() ? 2 : 3;

  const int W = widest + 100;
  // The 200 has to hold the fixed heights of OnPaint: 50 above the text, 40 of white below it,
  // then the grey band with the buttons. Changing those offsets means changing this sum.
  const int T = 200 + sum;
  boxW_ = std::max(W, 350);
  boxH_ = T;
  if (zwnd_) {
    // Placed as if only as wide as the text asks, whatever the minimum width makes it.
    zwnd_->SetDimEx(ox + (ow - W) / 2, oy + (oh - T) / 2, boxW_, boxH_, 0, 0, 0);
    zwnd_->Show(1);
  }
  btns_[0].focused = 1;
  if (opener) opener->SetVntRet(u"");
  focusBtn_ = 0;
  Vnt2::focus_ = 1;
  if (ApiTbl* api = Frn().api; api && api->ThrSleep) api->ThrSleep(10);
}

VntMnsj::~VntMnsj() {
  dying_ = 1;
  if (Vnt2* p = Parent()) p->OnChildClosed(this);
  if (zwnd_) {
    if (MnjWin* win = Frn().win) win->DelVnt(zwnd_);
    zwnd_ = nullptr;
  }
}

// Lines end at a CR or a "|"; "\|" keeps a "|" in the line; the text after the tenth line
// is not shown.
void VntMnsj::Cut(const zchar* text) {
  std::u16string line;
  // A null text is read as empty. The escape is tested before the separator and uses up both
  // characters, so "a\|b|c" gives "a|b" and "c".
  for (const zchar* p = text ? text : u""; *p && lines_.size() < kMaxLines; ++p) {
    if (*p == u'\\' && p[1] == u'|') {
      line += u'|';
      ++p;
    } else if (*p == 13 || *p == u'|') {
      lines_.push_back(line);
      line.clear();
    } else {
      line += *p;
    }
  }
  // The tail after the last separator is a line even when empty: "a|" gives "a" and "", and an
  // empty text gives one empty line.
  if (lines_.size() < kMaxLines) lines_.push_back(line);
}

int VntMnsj::OnKillFocus(unsigned, ZWParam, ZLParam) {
  if (Vnt2* p = Parent()) p->SetFocus(nullptr, 1);
  return 0;
}

// Works from the place the last OnPaint stored. The 30 and 10 are the face's padding and must
// match those in OnPaint and OnMouseEvnt.
void VntMnsj::Repaint(int i) {
  if (i < 0 || i > 2 || !zwnd_) return;
  const BtnMnsj& b = btns_[i];
  zwnd_->Invalidate(b.x, b.y, b.w + 30, b.h + 10);
}

void VntMnsj::Answer(int i) {
  Vnt2* p = Parent();
  if (!p || i < 0 || i >= used_) return;
  // The answer is handed over first, since closing the children deletes this box.
  p->SetVntRet(btns_[i].answer.c_str());
  p->CloseChildren();
}

// ---- Painting ------------------------------------------------------------------------------

int VntMnsj::OnPaint(DevCon* dc, int cl, int ct, int cr, int cb) {
  if (!dc) return 0;
  int cw = 0, ch = 0;
  if (zwnd_) zwnd_->GetClientDim(&cw, &ch);
  HFONT normal = dc->GetFnt(kFace, kSize, 0, 0, 0, 0);
  HFONT under = dc->GetFnt(kFace, kSize, 0, 0, 0, 1);
  dc->SelBrush(dc->GetBrushRgb(255, 255, 255));
  dc->FillRect(0, 0, cw, ch, cl, ct, cr, cb);
  dc->SelFnt(normal);
  dc->SetTxtClrRgb(0, 0, 0);
  dc->SetBkClrRgb(255, 255, 255);
  int y = 50;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const int x = lineW_[i] < cw ? (cw - lineW_[i]) / 2 : 0;
    if (!lines_[i].empty()) dc->DrawTxt(lines_[i].c_str(), x, y, cl, ct, cr, cb, -1, 0);
    y += lineH_[i];
  }
  const int g = y;
  dc->SelBrush(dc->GetBrushRgb(240, 240, 240));
  dc->FillRect(0, g + 40, cw, ch - g - 40, cl, ct, cr, cb);

  const int by = g + 70;
  int row = 80;
  for (int i = 0; i < 3; ++i) {
    if (!btns_[i].label.empty()) row += btns_[i].w + 30;
  }
  // Leaves 20 on each side of every button. One button with a 40 wide label gives 80 + 70 - 40 =
  // 110; in a client width of 350, x is 120 and the face runs from 140 to 210, centred.
  row -= (btns_[0].label.empty() ? 40 : 0) + (btns_[1].label.empty() ? 20 : 0) +
         (btns_[2].label.empty() ? 20 : 0);
  int x = row < cw ? (cw - row) / 2 : 0;
  for (BtnMnsj& b : btns_) {
    if (b.label.empty()) continue;
    b.x = x + 20;
    b.y = by - 5;
    dc->SelBrush(dc->GetBrushStr(kFaceGrey));
    dc->FillRect(b.x, b.y, b.w + 30, b.h + 10, cl, ct, cr, cb);
    const int d = b.pressed ? 1 : 0;
    const int lx = x + 35 + d, ly = by + d;
    dc->SetBkClrStr(kFaceGrey);
    if (b.hot < 0) {
      dc->DrawTxt(b.label.c_str(), lx, ly, cl, ct, cr, cb, -1, 0);
    } else {
      // The label is drawn in up to three pieces so that just the hot character is underlined: for
      // "Exit" with hot 1, "E", then "x" at the stored width of "E", then "it" after the measured
      // width of "x".
      int hh = 0;
      if (b.hot > 0) dc->DrawTxt(b.label.c_str(), lx, ly, cl, ct, cr, cb, b.hot, 0);
      dc->SelFnt(under);
      dc->DrawTxt(b.label.c_str() + b.hot, lx + b.before, ly, cl, ct, cr, cb, 1, 0);
      dc->SelFnt(normal);
      int hotW = 0;
      dc->GetTxtDim(&hotW, &hh, b.label.c_str() + b.hot, 1);
      if (b.hot + 1 < static_cast<int>(b.label.size())) {
        dc->DrawTxt(b.label.c_str() + b.hot + 1, lx + b.before + hotW, ly, cl, ct, cr, cb, -1, 0);
      }
    }
    int il = 0, it = 0, ir = 0, ib = 0;
    dc->DrawCtl(4, b.x, b.y, b.w + 30, b.h + 10, b.pressed ? 3 : 2, kFaceGrey,
                b.focused ? u"28,128,255" : u"173,173,173", kFaceGrey, u"0,0,0", 0, nullptr,
                kFace, kSize, 0, &il, &it, &ir, &ib, 1, cl, ct, cr, cb);
    dc->DrawFocusRect(x + 24, by - 1, b.w + 22, 18, b.focused ? u"0,0,0" : kFaceGrey, cl, ct, cr,
                      cb);
    x += b.w + 50;
  }
  return 0;
}

// ---- Keys and mouse ------------------------------------------------------------------------

int VntMnsj::OnKeyEvnt(VnEvntK* e) {
  if (!e) return 0;
  int code = 0, kind = 0, shift, ctrl, alt;
  e->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  const int old = focusBtn_;
  if (kind == kKeyDown && used_ > 0) {
    // Tested on key down only, because a character event can carry the same number: 37 is the left
    // arrow as a key but "%" as a character. The focus wraps, so with three buttons left from 0
    // goes to 2.
    if (code == kVkLeft || code == kVkUp) focusBtn_ = focusBtn_ > 0 ? focusBtn_ - 1 : used_ - 1;
    if (code == kVkRight || code == kVkDown) focusBtn_ = focusBtn_ + 1 < used_ ? focusBtn_ + 1 : 0;
  }
  // Second pass of a hot key: the first pass set Keep, which skips MarkDone below, so the same
  // event comes back and finds the button already focused.
  if (pending_) {
    pending_ = 0;
    Answer(focusBtn_);
  } else {
    for (int i = 0; i < used_; ++i) {
      const BtnMnsj& b = btns_[i];
      if (b.hot < 0 || Upper(b.label[static_cast<size_t>(b.hot)]) != Upper(code)) continue;
      // Shown pressed first; the next pass of the same event answers.
      const int was = focusBtn_;
      focusBtn_ = i;
      btns_[i].pressed = 1;
      Repaint(was);
      Repaint(i);
      pending_ = 1;
      e->Keep = 1;
      e->SetKeep();
      break;
    }
  }
  if (!pending_ && (code == kVkEnter || code == kVkSpace) && used_ > 0) {
    if (kind == kKeyDown) btns_[focusBtn_].pressed = 1;
    // The release answers only if the press was seen here, so letting go of an Enter that was
    // pressed before the box opened chooses nothing.
    if (kind == kKeyUp && btns_[focusBtn_].pressed) {
      btns_[focusBtn_].pressed = 0;
      Repaint(focusBtn_);
      Answer(focusBtn_);
    }
  }
  if (focusBtn_ != old) {
    btns_[old].focused = 0;
    btns_[focusBtn_].focused = 1;
    Repaint(old);
    Repaint(focusBtn_);
  }
  if (code == kVkEscape && kind == kKeyChar) {
    if (Vnt2* p = Parent()) p->CloseChildren();
  }
  if (!e->Keep) MarkDone(e);
  return 1;
}

int VntMnsj::OnMouseEvnt(VnEvntM* e) {
  if (!e) return 0;
  int kind = 0, x = 0, y = 0;
  e->GetMouse(&kind, &x, &y);
  if (kind == kMouseLDown) {
    for (int i = 0; i < used_; ++i) {
      const BtnMnsj& b = btns_[i];
      // The right and bottom edges are outside: a face at 140 with a 40 wide label takes x from
      // 140 to 209.
      if (x < b.x || x >= b.x + b.w + 30 || y < b.y || y >= b.y + b.h + 10) continue;
      const int was = focusBtn_;
      btns_[was].focused = 0;
      focusBtn_ = i;
      btns_[i].focused = 1;
      btns_[i].pressed = 1;
      Repaint(was);
      Repaint(i);
      break;
    }
  } else if (kind == kMouseLUp && used_ > 0 && btns_[focusBtn_].pressed) {
    // The release answers for the button that took the press; its own position is not looked at.
    btns_[focusBtn_].pressed = 0;
    Repaint(focusBtn_);
    Answer(focusBtn_);
  }
  MarkDone(e);
  return 1;
}
