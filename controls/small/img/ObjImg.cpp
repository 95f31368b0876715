// ObjImg: the image box's picture, size, press and release, painting and HTML.
//
// Sections: attributes and value | the picture | press and release | layout and painting | HTML
#include "controls/small/img/ObjImg.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "HostCtx.h"
#include "api/ApiTbl.h"
#include "controls/common/CtlLib.h"
#include "ctl/ObjBs.h"
#include "draw/DevCon.h"
#include "draw/color.h"
#include "shared/PathName.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/VnEvnt.h"
#include "xml/EXml.h"

namespace {

// Shows a named picture in a box that can be pressed like a button. SetImg only records the name
// and asks for a redraw; the next normal Paint calls Load, which reads the local file and asks the
// server when needed, and SetImgData stores delivered bytes and swaps the picture in. Name,
// BuiltIn, Loaded and Picture carry that state between the calls. A press sets Pressed, and the
// scripts run at the release. Measure gives layout and painting the same size.
constexpr int kSpace = 32, kEnter = 13;
constexpr int kCurDirMax = 992;  // characters of the current folder in the HTML source

bool Found(const zchar* s) { return s && *s; }
bool Is(const zchar* a, const zchar* b) { return a && TxtCmp(a, b) == 0; }
std::u16string Dec(long long v) { return FromUtf8(std::to_string(v)); }

// The n-th comma-separated number of a text, 0 when missing.
int NthNum(const zchar* text, int n) {
  // Each round steps past one comma: for "30,20", n = 1 reads 20, while n = 2 finds no second
  // comma, so p turns null and the result is 0.
  const zchar* p = text;
  for (int i = 0; p && i < n; ++i) {
    p = TxtChr(p, ',');
    if (p) ++p;
  }
  return p ? TxtToInt(p) : 0;
}

// A path for a file address: blanks, "%", "#" and "?" would end or change it.
std::u16string UrlPath(const std::u16string& path) {
  // Each source character is looked at once, so the "%" of an inserted code is not encoded again:
  // "a b#1" becomes "a%20b%231".
  std::u16string out;
  for (zchar c : path) {
    switch (c) {
      case ' ': out += u"%20"; break;
      case '%': out += u"%25"; break;
      case '#': out += u"%23"; break;
      case '?': out += u"%3F"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

// ---- Attributes and value -------------------------------------------------------------------

ObjImg::ObjImg(ObjBs* host) : CtlBase(host, u"img", nullptr, 0) {
  std::fill(std::begin(ClrCache), std::end(ClrCache), -1);
  if (!Host) return;
  Host->SetAtt(u"id", u"img");
  Host->SetAtt(u"dim", u"30,20");
  // This makes Measure read "dim" as pixels instead of columns.
  Host->SetAtt(u"bPx", u"1");
  // CanFocus refuses a box whose "available" is empty, so a new box needs this to be pressed at
  // all.
  Host->SetAtt(u"available", u"Y");
  Host->SetAtt(u"img", u"_Find.png");
}

// The picture is released through the host, so the host must still exist here.
ObjImg::~ObjImg() { FreePicture(); }

// The result is never null, which Paint relies on when it builds strings straight from it. An
// empty style value counts as missing and gets the default, if there is one.
const zchar* ObjImg::GetAtt(const zchar* name) {
  if (!name) return u"";
  const zchar* v = Host ? Host->GetStyleAtt(name, GetTypeName()) : nullptr;
  if (Found(v)) return v;
  if (Is(name, u"clr")) return u"50,50,50";
  if (Is(name, u"bclr")) return u"255,255,255";
  if (Is(name, u"fnt")) return u"Arial,15";
  return v && (Is(name, u"brdr") || Is(name, u"clrBrdr")) ? v : u"";
}

void ObjImg::ApplyAtts() {
  const zchar* img = Host ? Host->GetAtt(u"img", 0, 0) : nullptr;
  // A null attribute keeps the current picture here, whereas Reload passes the null on and clears
  // it.
  if (img) SetImg(img);
}

void ObjImg::Reload() { SetImg(Host ? Host->GetAtt(u"img", 0, 0) : nullptr); }

// Null means no name at all, which differs from an empty name. The pointer leads into Name and
// holds only until the name changes.
const zchar* ObjImg::GetVal(int, int, int) { return HasName ? Name.c_str() : nullptr; }
void ObjImg::SetVal(const zchar* text) { SetImg(text); }
void ObjImg::SetValEx(const zchar* text, int, int) { SetVal(text); }

void ObjImg::CopyValFrom(BotonVrt* other) {
  if (!other) return;
  const zchar* v = other->GetVal(0, 0, 0);
  // The text belongs to the other control, so it is copied before this box changes anything.
  const std::u16string keep = v ? v : u"";
  // Null is passed on as null, so that copying from a control without a value clears the picture
  // instead of setting an empty name.
  SetValEx(v ? keep.c_str() : nullptr, 0, 1);
}

int ObjImg::WriteValRec(EXml* rec, const zchar*, int, int, EXml*) {
  if (rec) rec->SetVal(GetVal(0, 0, 0));
  return 1;
}

int ObjImg::ReadValRec(int, int, int, int, int, EXml* value, int, int, int, EXml*, int, int) {
  SetImg(value ? value->GetVal() : nullptr);
  return 1;
}

int ObjImg::PasteTxt(const zchar*) { return FocusState != 0 ? 1 : 0; }

int ObjImg::GetScrProp(const zchar* name, const zchar* sub, zchar* buf, int capacity, EXml* out,
                       int* outFlag) {
  if (Is(name, u"ObjFont")) return 0;
  if (Is(name, u"ObjPrm") && Is(sub, u"available") && Host) {
    const zchar* v = Host->GetAtt(u"available", 0, 0);
    if (!Found(v) && buf && capacity > 0) {
      // An image box without "available" cannot take the focus: it reads as off.
      size_t len = 0;
      while (len < static_cast<size_t>(capacity) && buf[len]) ++len;
      // The "N" goes behind any text already in buf, and only if it fits with its terminator:
      // after "abc" it needs a capacity of at least 5.
      if (len + 1 < static_cast<size_t>(capacity)) TxtCpyN(buf + len, u"N", capacity - len);
      return 1;
    }
  }
  return CtlBase::GetScrProp(name, sub, buf, capacity, out, outFlag);
}

void ObjImg::SetScrProp(const zchar* name, const zchar* sub, const zchar* value, EXml* elm) {
  if (Is(name, u"setObjFont")) return;
  CtlBase::SetScrProp(name, sub, value, elm);
}

// ---- The picture ------------------------------------------------------------------------------

std::u16string ObjImg::FileName() const {
  if (!HasName) return u"";
  std::u16string f = BuiltIn ? Name.substr(1) : Name;
  // "_Find.png" gives "Find.png". A refused name becomes empty, and Load and SetImgData both stop
  // on an empty name before they touch a file.
  return IsConfinedName(f.c_str()) ? f : u"";
}

void ObjImg::FreePicture() {
  if (Picture && Host) Host->DelImg(Picture);
  Picture = nullptr;
}

int ObjImg::SetImg(const zchar* name) {
  if (!name) {
    // Without a name there is nothing to load at the next paint either.
    FreePicture();
    Loaded = 0;
    HasName = false;
    Name.clear();
    return 0;
  }
  // The same name keeps the loaded picture and does not ask the server again; Reload has this
  // effect too while the attribute is unchanged.
  if (HasName && Name == name) {
    if (Host) Host->Redraw(0);
    return 1;
  }
  BuiltIn = name[0] == u'_' ? 1 : 0;
  Name = name;
  HasName = true;
  FreePicture();
  // With Loaded at 0 and no picture, the next normal Paint calls Load.
  Loaded = 0;
  if (Host) Host->Redraw(0);
  return 1;
}

// A built-in picture comes from the local "img" folder and from the server only when it is
// missing there; any other from "temp", always asked of the server with the local copy's CRC.
void ObjImg::Load(DevCon* dc) {
  // Set before anything can fail, so a missing file is not looked for and requested again at every
  // paint.
  Loaded = 1;
  const std::u16string file = FileName();
  if (file.empty() || !Host) return;
  uint32_t crc = 0;
  Picture = Host->LoadImgFile(file.c_str(), BuiltIn ? 0 : 1, &crc);
  if (!BuiltIn || !Picture)
    Host->LoadSrvFile(file.c_str(), static_cast<int>(crc), dc && dc->IsPrn() ? 1 : 0);
}

int ObjImg::SetImgData(const zchar* name, int size, const void* bytes) {
  if (!HasName || !name || !Host) return 0;
  const std::u16string delivered = name[0] == u'_' ? name + 1 : name;
  const std::u16string own = BuiltIn ? Name.substr(1) : Name;
  // Both names are compared without the underscore. A delivery for a picture that has since been
  // replaced by another name is turned away here.
  if (delivered != own) return 0;
  const std::u16string file = FileName();
  if (file.empty()) return 0;
  Host->SaveFile(file.c_str(), bytes, size, BuiltIn ? 0 : 1);
  HIMG fresh = nullptr;
  // For a picture from "temp", a size of 0 deletes the local file and leaves fresh null, so the
  // box ends up without a picture.
  if (name[0] != u'_' && size == 0) {
    Host->DelFile(file.c_str(), 1);
  } else {
    uint32_t crc = 0;
    fresh = Host->LoadImgFile(file.c_str(), BuiltIn ? 0 : 1, &crc);
  }
  // Even when fresh is null the picture counts as loaded; otherwise the redraw below would make
  // Paint call Load and ask the server again.
  Loaded = 1;
  FreePicture();
  Picture = fresh;
  Host->Redraw(0);
  return 1;
}

// ---- Press and release ---------------------------------------------------------------------------

int ObjImg::CanFocus() {
  if (!Host) return 0;
  const zchar* available = Host->GetAtt(u"available", 0, 0);
  // "available" must have a value and not be off; the other three attributes block the focus only
  // when IsOff says so.
  if (!Found(available) || ctl::IsOff(available) || ctl::IsOff(Host->GetAtt(u"visible", 0, 0)) ||
      ctl::IsOff(Host->GetParentAtt(u"available")) || ctl::IsOff(Host->GetParentAtt(u"visible")))
    return 0;
  return 1;
}

void ObjImg::Scripts() {
  RunOwnScript(u"OnEnter");
  RunOwnScript(u"OnChange");
}

// Marks the box as pressed without running scripts; those follow when OnKey or OnMouseUp sees the
// release. Host must not be null, which the callers check first.
void ObjImg::Press(int key) {
  Host->SetFocus();
  FocusState = 1;
  Pressed = 1;
  if (key) Host->SetKeyHold(1);
  else Host->SetMouseHold(1);
  Host->Redraw(0);
}

int ObjImg::OnKey(VnEvntK* key, int flag, Base**) {
  if (!key || !Host) return 0;
  int code = 0, kind = 0, shift = 0, ctrl = 0, alt = 0;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  const bool usable = Host->IsAvailable() && Host->IsModifiable();
  const bool focused = FocusState != 0;
  const bool isDefault = TxtToInt(Host->GetAtt(u"default", 0, 0)) != 0;
  // The space bar needs the focus. Enter without Ctrl also works unfocused when the box is the
  // default one.
  const bool pressKey = flag == 0 && usable && kind == kKeyChar &&
                        ((code == kSpace && focused) || (code == kEnter && !ctrl && (focused || isDefault)));
  const zchar* hk = Host->GetAtt(u"hk", 0, 0);
  // The hot key is Alt with the first character of "hk", compared in upper case, so "f" and "F"
  // both answer to Alt+F.
  const bool hotKey = Found(hk) && ChrUpper(hk[0]) == code && kind == kKeySysDown && alt && !shift &&
                      !ctrl && !Host->GetCaretState() && Host->GetPageFocus();
  // The hot key test does not look at usable itself, so it is checked again here.
  if ((pressKey || hotKey) && usable) {
    Press(1);
    ctl::Consume(key);
    return 1;
  }
  // The key code is not compared: any key released while the box is pressed and focused completes
  // the press.
  if (Pressed && focused && (kind == kKeyUp || kind == kKeySysUp)) {
    // Cleared before the scripts run, so that they find the box already released.
    Pressed = 0;
    Host->SetKeyHold(0);
    Scripts();
    Host->Redraw(0);
    ctl::Consume(key);
    return 1;
  }
  return 0;
}

int ObjImg::OnMouseDown(VnEvntM* m) {
  if (Host && CanFocus()) {
    Host->SetFocus();
    FocusState = 1;
    // A box that cannot be modified still takes the focus, but Pressed stays unset, so OnMouseUp
    // runs no scripts for it.
    if (Host->IsModifiable()) Pressed = 1;
    Host->SetMouseHold(1);
    Host->Redraw(0);
  }
  ctl::Consume(m);
  return 1;
}

int ObjImg::OnMouseUp(VnEvntM* m) {
  // A release without a press is left unconsumed for others to handle.
  if (!Pressed || !Host) return 0;
  Host->SetMouseHold(0);
  Pressed = 0;
  Scripts();
  Host->Redraw(0);
  ctl::Consume(m);
  return 1;
}

int ObjImg::ExecDefault(int) {
  if (!Host || TxtToInt(Host->GetAtt(u"default", 0, 0)) == 0) return 0;
  // This acts like a key press, so the scripts wait for the key's release in OnKey.
  Press(1);
  return 1;
}

int ObjImg::SetFocusState(int state, int, int) {
  if (!Host) return 1;
  if (state > 0) {
    if (state != FocusState) {
      FocusState = state;
      Host->Redraw(0);
    }
    return 1;
  }
  // Negative states change nothing; from here on the state is 0, the loss of the focus.
  if (state < 0) return 1;
  // OnLeave runs while FocusState is still 1. The test after it ends the call if the script has
  // already caused the focus to be taken away.
  if (FocusState == 1) RunOwnScript(u"OnLeave");
  if (FocusState == 0) return 1;
  FocusState = 0;
  Host->SetKeyHold(0);
  Host->Redraw(0);
  return 1;
}

// ---- Layout and painting ---------------------------------------------------------------------------

ObjImg::Size ObjImg::Measure() {
  Size s;
  if (!Host) return s;
  const zchar* dim = Host->GetAtt(u"dim", 0, 0);
  const int w = NthNum(dim, 0), h = NthNum(dim, 1);
  s.border = TxtToInt(GetAtt(u"brdr"));
  // A box without a border still reserves one pixel if it can take the focus, because Paint frames
  // it with 1 while focused and the size must not jump.
  if (s.border == 0) s.border = CanFocus() ? 1 : 0;
  const zchar* bPx = Host->GetAtt(u"bPx", 0, 0);
  s.pixels = bPx && (bPx[0] == u'1' || bPx[0] == u'Y' || bPx[0] == u'y');
  // The third number of the parent's "dim" is the width of one column, 0 when missing.
  const int cell = NthNum(Host->GetParentAtt(u"dim"), 2);
  if (s.pixels) {
    // For "30,20" with a border of 1 this gives 32 by 22.
    s.width = w + 2 * s.border;
    s.height = h + 2 * s.border;
  } else {
    s.width = w * cell;
    s.height = h;
  }
  // Rounded up to whole columns: 32 pixels at 7 per column give (32 + 6) / 7 = 5. The test avoids
  // a division by zero.
  s.columns = cell > 0 ? (s.width + cell - 1) / cell : 0;
  return s;
}

int ObjImg::GetTxtHeight() { return Measure().height; }

void ObjImg::CalcLayout(int* left, int* top, int* right, int* bottom, int* columns, int* height,
                        int* baseline, DevCon* dc) {
  const Size s = Measure();
  if (columns) *columns = s.columns;
  if (height) *height = s.height;
  TxtHeight = s.height;
  // The font has to be selected before its metrics are read for the baseline.
  SelectFnt(0, dc, nullptr);
  int avg = 0, line = 0, descent = 0, internal = 0, external = 0;
  if (dc) dc->GetFntMetrics(&avg, &line, &descent, &internal, &external);
  int x = 0, y = 0, w = 0, h = 0;
  if (Host)
    Host->GetPaintDim(nullptr, nullptr, &x, &y, &w, &h, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr);
  // Called for the four margins it returns; Paint later places the picture with them, so a layout
  // must come before painting.
  if (dc)
    dc->DrawCtl(0, x, y, w, s.height, s.border, u"", u"", u"", u"", 0, nullptr, nullptr, 0, 0,
                &Margins[0], &Margins[1], &Margins[2], &Margins[3], 0, 0, 0, 0, 0);
  int* out[4] = {left, top, right, bottom};
  for (int i = 0; i < 4; ++i)
    if (out[i]) *out[i] = Margins[i];
  if (baseline) *baseline = Margins[3] + descent + external;
}

void ObjImg::Paint(int, int state, DevCon* dc, int clipLeft, int clipTop, int clipRight,
                   int clipBottom) {
  if (!dc || !Host) return;
  MnjWin* win = CtlWin();
  color* txt = win ? win->NvoClrTxt(GetAtt(u"clr")) : nullptr;
  color* bk = win ? win->NvoClrTxt(GetAtt(u"bclr")) : nullptr;
  const std::u16string outer = GetAtt(u"bclrEx"), border = GetAtt(u"clrBrdr"), back = GetAtt(u"bclr");
  int n = TxtToInt(GetAtt(u"brdr"));
  const int caret = Host->GetCaretState();
  const bool isDefault = TxtToInt(Host->GetAtt(u"default", 0, 0)) != 0;
  const bool lit = FocusState != 0 && !caret;
  const int anchor = Host->GetSelAnchor();
  // The colours are shaded when an anchor is set and differs from the caret position, which means
  // the box lies in a selection.
  if (anchor != -1 && anchor != Host->GetCaretPos()) {
    if (txt) txt->Shade(128);
    if (bk) bk->Shade(128);
  }
  int row = 0, x = 0, y = 0, w = 0, h = 0, kept = 0;
  Host->GetPaintDim(nullptr, &row, &x, &y, &w, &h, &kept, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
  int ra = 0, rowBelow = 0, rb = 0;
  Host->MeasureRows(row, 1, &ra, &rowBelow, &rb, 0);
  const Size s = Measure();
  // Divides the height the box does not need: with h = 40 and a box of 22, 18 are spare, and if 5
  // belong below, 13 go above. The lower limit of 0 also keeps the range given to clamp valid.
  const int spare = std::max(0, h - s.height);
  const int below = std::clamp(rowBelow - kept, 0, spare);
  const int above = spare - below;

  int kind = 0;
  if (!caret && state == 0) {
    // The focus goes before the default mark, so a focused default box is drawn as 21 or 22, not
    // 20 or 23.
    if (lit) kind = Pressed ? 22 : 21;
    else if (isDefault) kind = Pressed ? 23 : 20;
    else kind = Pressed ? 24 : 0;
  }
  // The outer colour covers the whole area, spare rows included, so it must come before the box is
  // drawn.
  if (!outer.empty()) {
    dc->SelBrush(dc->GetBrushStr(outer.c_str()));
    dc->FillRect(x, y, w, h, clipLeft, clipTop, clipRight, clipBottom);
  }
  const int faceBorder = n != 0 ? n : lit ? 1 : 0;
  int m[4];
  dc->DrawCtl(kind, x, y + above, std::min(s.width, w) + 1, s.height, faceBorder, outer.c_str(),
              border.c_str(), back.c_str(), nullptr, 0, nullptr, nullptr, 0, 0, &m[0], &m[1], &m[2],
              &m[3], 1, clipLeft, clipTop, clipRight, clipBottom);
  // Follows the rule of Measure, but only after faceBorder was set from the real border. For
  // "30,20" the picture width becomes 32 - 2 * 1 = 30.
  if (n == 0) n = CanFocus() ? 1 : 0;
  if (state != 0) {
    // The picture is given up for the standard box, and clearing Loaded lets the next normal paint
    // load it again.
    FreePicture();
    Loaded = 0;
    Host->PaintStdBox(0, 0, txt ? txt->GetTxt() : GetAtt(u"clr"), bk ? bk->GetTxt() : back.c_str(), dc,
                      clipLeft, clipTop, clipRight, clipBottom);
  } else {
    const int iw = w - Margins[0] - Margins[2], ih = h - Margins[1] - above - Margins[3];
    if (HasName && !Picture && !Loaded) Load(dc);
    int pw = 0, ph = 0;
    if (Picture && win) win->GetImgDim(Picture, &pw, &ph);
    if (iw > 0 && ih > 0 && Picture) {
      // A pressed box shifts its picture one pixel right and down and takes one pixel less of the
      // source.
      const int p = Pressed ? 1 : 0;
      const int dw = s.pixels ? std::min(s.width, w) - 2 * n : std::min(s.width, w) - Margins[0] - Margins[2];
      const int dh = s.pixels ? std::min(s.height, h) - 2 * n : std::min(s.height, h) - Margins[1] - Margins[3];
      dc->DrawImg(Picture, x + Margins[0] + p, y + Margins[1] + above + p, dw, dh, 0, 0, pw - p, ph - p,
                  clipLeft, clipTop, clipRight + 1, clipBottom + 1, dc->IsPrn() ? outer.c_str() : nullptr);
    }
  }
  if (win) {
    // Both colour objects were obtained from the window for this paint alone and go back to it
    // here.
    win->DelClr(txt);
    win->DelClr(bk);
  }
}

// ---- HTML ---------------------------------------------------------------------------------------------

// "src" is a file address: "file://", the absolute current folder (it begins with "/"), then
// the picture's folder and name.
int ObjImg::WriteHtml(int, int, EXml* parent) {
  if (!parent || !Host) return 1;
  EXml* e = parent->AddChild(u"img", nullptr);
  if (!e) return 1;
  // The buffer starts as zeros, so if the folder cannot be asked for, the path simply begins at
  // "/img/" or "/temp/".
  zchar cur[kCurDirMax + 1] = {};
  HostCtx* ctx = CtlCtx();
  if (ctx && ctx->Api && ctx->Api->DirGetCur) ctx->Api->DirGetCur(cur, kCurDirMax + 1);
  std::u16string path = cur;
  // In the folder "/app", "_Find.png" becomes "/app/img/Find.png" and "a.png" becomes
  // "/app/temp/a.png".
  if (HasName) path += (BuiltIn ? u"/img/" + Name.substr(1) : u"/temp/" + Name);
  e->SetAttVal(u"src", (u"file://" + UrlPath(path)).c_str());
  int x = 0, y = 0, w = 0, h = 0;
  Host->GetPaintDim(nullptr, nullptr, &x, &y, &w, &h, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
  e->SetAttVal(u"style", (u"width:" + Dec(w) + u"px; ").c_str());
  e->SetAttVal(u"alt", u" ");
  e->SetAttVal(u"x", Dec(x).c_str());
  e->SetAttVal(u"y", Dec(y).c_str());
  e->SetAttVal(u"w", Dec(w).c_str());
  e->SetAttVal(u"h", Dec(h).c_str());
  e->SetAttVal(u"_style", u"border-width:2px; border-style:outset; border-color:rgb(0,0,0); ");
  return 1;
}
