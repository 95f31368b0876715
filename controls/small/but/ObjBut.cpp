// ObjBut: the button's value, keys and mouse, layout, painting and HTML.
//
// Sections: attributes and value | press and release | layout | painting | HTML
#include "controls/small/but/ObjBut.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "controls/common/CtlLib.h"
#include "controls/common/EntryHelp.h"
#include "ctl/ObjBs.h"
#include "draw/DevCon.h"
#include "draw/color.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/VnEvnt.h"
#include "xml/EXml.h"

namespace {

const CtlAttDefault kDefaults[] = {
    {u"brdr", u"5"},          {u"clr", u"50,50,50"},    {u"bclr", u"210,210,210"},
    {u"clrBrdr", u"210,210,210"}, {u"fnt", u"Arial,15"},
};

// Character codes, compared with the code of a kKeyChar event in OnKey.
constexpr int kSpace = 32, kEnter = 13;

bool Found(const zchar* s) { return s && *s; }

std::u16string Dec(long long v) { return FromUtf8(std::to_string(v)); }

// The colour objects of one paint, freed with it.
struct Colours {
  // Read once, so Make and the destructor work with the same window. Without a window Make gives
  // null, and PaintFace falls back on the attributes' text.
  MnjWin* win = CtlWin();
  color* txt = nullptr;
  color* bk = nullptr;
  color* outer = nullptr;
  color* border = nullptr;
  // This also runs when PaintFace throws, as the stack unwinds before Paint's catch is entered.
  ~Colours() {
    if (!win) return;
    for (color* c : {txt, bk, outer, border}) win->DelClr(c);
  }
  color* Make(const zchar* text) { return win ? win->NvoClrTxt(text) : nullptr; }
};

}  // namespace

// ---- Attributes and value -------------------------------------------------------------------

ObjBut::ObjBut(ObjBs* host) : CtlBase(host, u"but", kDefaults, std::size(kDefaults)) {
  if (!Host) return;
  // Caption falls back on the id, so a button with no text shows "but" until it is given another
  // id.
  Host->SetAtt(u"id", u"but");
  // A single number: CalcLayout reads it as 7 columns and, for want of a comma, 0 rows.
  Host->SetAtt(u"dim", u"7");
}

// Without a style value of its own the button takes the group's background.
const zchar* ObjBut::GetAtt(const zchar* name) {
  // bclr alone takes this path. An empty style value counts as none, so the search goes from the
  // button's own style to the group's and then to CtlBase.
  if (Host && name && TxtCmp(name, u"bclr") == 0) {
    const zchar* own = Host->GetStyleAtt(name, GetTypeName());
    if (Found(own)) return own;
    const zchar* grp = Host->GetStyleAtt(name, u"grp");
    if (Found(grp)) return grp;
  }
  return CtlBase::GetAtt(name);
}

// The attribute is read at each call and not cached, so a new step value takes effect at the next
// key, click or paint.
int ObjBut::IsToggle() { return Host && TxtToInt(Host->GetAtt(u"step", 0, 0)) != 0 ? 1 : 0; }
int ObjBut::IsDefault() { return Host && TxtToInt(Host->GetAtt(u"default", 0, 0)) != 0 ? 1 : 0; }

// The result may be null, when there is no host or neither attribute is found; callers check for
// it before they copy or measure the text.
const zchar* ObjBut::Caption() {
  if (!Host) return nullptr;
  const zchar* text = Host->GetAtt(u"text", 0, 0);
  return Found(text) ? text : Host->GetAtt(u"id", 0, 0);
}

// ToggleState is written for toggles alone, so a button that has been plain from the start reads
// "0", pressed or not.
const zchar* ObjBut::GetVal(int, int, int) { return ToggleState ? u"1" : u"0"; }

void ObjBut::SetValEx(const zchar* text, int, int) { SetVal(text); }

// A toggle's value is on for any number but 0, so that its face and its record stay "1"/"0".
void ObjBut::SetVal(const zchar* text) {
  // A toggle's two fields are set together because its face follows its value: "5" turns both to
  // 1. For a plain button the text is ignored and the face comes up. No script runs and no redraw
  // is asked for here.
  if (IsToggle()) ToggleState = Pressed = TxtToInt(text ? text : u"") != 0 ? 1 : 0;
  else Pressed = 0;
}

int ObjBut::WriteValRec(EXml* rec, const zchar*, int, int, EXml*) {
  if (rec) rec->SetVal(GetVal(0, 0, 0));
  return 1;
}

int ObjBut::ReadValRec(int, int, int, int, int, EXml* value, int, int, int, EXml*, int, int) {
  SetVal(value ? value->GetVal() : nullptr);
  return 1;
}

void ObjBut::AddFormVal(EXml* form, int, int) {
  // A plain button has no value to send. A toggle that is off is still written, as "0", under its
  // id.
  if (!form || !Host || !IsToggle()) return;
  const zchar* id = Host->GetAtt(u"id", 0, 0);
  if (Found(id)) form->AddChild(id, GetVal(0, 0, 0));
}

// The text is dropped; the answer tells just whether the button has the focus.
int ObjBut::PasteTxt(const zchar*) { return FocusState != 0 ? 1 : 0; }

int ObjBut::DsgnSetStr(int code, const zchar* text, Evento* ev) {
  // Code 7 writes step, the attribute IsToggle reads, and so can turn a plain button into a
  // toggle. Other codes go to the base class.
  if (code != 7) return CtlBase::DsgnSetStr(code, text, ev);
  if (!Host) return 0;
  Host->SetAtt(u"step", text);
  Host->Redraw(0);
  return 1;
}

// ---- Press and release ------------------------------------------------------------------------

void ObjBut::Click() {
  // OnChange runs when RunOwnScript returns 0 for OnEnter, so one click does not run both after a
  // success.
  if (!RunOwnScript(u"OnEnter")) RunOwnScript(u"OnChange");
}

void ObjBut::Release(Hold hold, VnEvnt* e) {
  // The new state is in place and the hold is over before Click runs, so a script that reads the
  // value of a toggle going from off to on finds "1". The redraw comes after the script and so
  // shows what it changed as well. Host must not be null; OnKey and OnMouseUp check it.
  if (IsToggle()) ToggleState = Pressed = ToggleState == 1 ? 0 : 1;
  else Pressed = 0;
  if (hold == Hold::kKey) {
    KeyHeld = false;
    Host->SetKeyHold(0);
  } else {
    Host->SetMouseHold(0);
  }
  Click();
  Host->Redraw(0);
  ctl::Consume(e);
}

int ObjBut::OnKey(VnEvntK* key, int flag, Base**) {
  if (!key || !Host) return 0;
  try {
    int code = 0, kind = 0, shift = 0, ctrl = 0, alt = 0;
    key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
    const int caret = Host->GetCaretState();
    const bool usable = Host->IsModifiable() && Host->IsAvailable() && Host->IsVisible();
    // The default button may take Enter without having the focus, but not while another button has
    // it: then IsBtnFocused is not 0 and Enter is left to that button.
    const bool candidate = IsDefault() && usable && (FocusState == 1 || Host->IsBtnFocused() == 0);
    // Space needs the focus; Enter also works for the default button, and not together with Ctrl.
    const bool pressKey = flag == 0 && usable && kind == kKeyChar &&
                          ((code == kSpace && FocusState == 1) ||
                           (code == kEnter && !ctrl && (FocusState == 1 || candidate)));
    const zchar* hk = Host->GetAtt(u"hk", 0, 0);
    // The attribute's first letter is raised to upper case, so "s" and "S" both answer to code 83,
    // with Alt down and neither Shift nor Ctrl.
    const bool hotKey = !caret && Found(hk) && code != 0 && code == ChrUpper(hk[0]) &&
                        kind == kKeySysDown && alt && !shift && !ctrl && Host->GetPageFocus() != 0;
    // usable is tested again for the hot key, whose own condition leaves it out.
    if ((pressKey || hotKey) && usable) {
      Host->SetFocus();
      FocusState = 1;
      // A press only prepares the click, which Release runs at the key-up. A key that repeats
      // while held sets the same state again and does not click twice. A toggle keeps its face
      // until then, since its Pressed mirrors its value.
      if (!IsToggle()) Pressed = 1;
      KeyHeld = true;
      Host->SetKeyHold(1);
      Host->Redraw(0);
      Host->ShowFocus();
      ctl::Consume(key);
      return 1;
    }
    // Any key's release lifts a pressed plain button; a toggle switches only at the end of
    // a hold its own press began, so that releasing the key that brought the focus here
    // (Tab, Alt) changes nothing.
    const bool release = kind == kKeyUp || kind == kKeySysUp;
    const bool toggle = IsToggle();
    if (release && Host->IsModifiable() && Host->IsVisible() &&
        (toggle ? FocusState != 0 && KeyHeld : Pressed == 1)) {
      Release(Hold::kKey, key);
      return 1;
    }
  } catch (...) {
    // A key that cannot be handled is left to the host.
  }
  return 0;
}

int ObjBut::OnMouseDown(VnEvntM* m) {
  if (!m || !Host) return 0;
  // A button that cannot take the focus still consumes the event, but nothing is pressed.
  if (CanFocus() == 0) {
    ctl::Consume(m);
    return 1;
  }
  if (m->State == 0) {
    // The first pass focuses and asks for the event again; the face goes down in the next.
    Host->SetFocus();
    m->Keep = 1;
    m->SetKeep();
    m->State = 1;
    m->DelCopy();
    return 0;
  }
  // A negative state is brought to 1 and goes straight on to the press, without the extra pass
  // that state 0 needs.
  if (m->State < 0) {
    m->State = 1;
    m->DelCopy();
  }
  SetFocusState(1, 0, 0);
  // A toggle stays as it is here: Pressed stands for its value, which Release switches when the
  // mouse comes up.
  if (Host->IsModifiable() && !IsToggle()) Pressed = 1;
  Host->SetMouseHold(1);
  Host->Redraw(0);
  ctl::Consume(m);
  return 1;
}

int ObjBut::OnMouseUp(VnEvntM* m) {
  if (!m || !Host) return 0;
  if ((Pressed == 1 || IsToggle()) && Host->IsModifiable() && Host->IsAvailable() &&
      Host->IsVisible()) {
    Release(Hold::kMouse, m);
    return 1;
  }
  // The hold begun by the mouse press ends even when no click follows; 0 leaves the event to the
  // host.
  Host->SetMouseHold(0);
  return 0;
}

int ObjBut::SetFocusState(int state, int, int) {
  if (!Host) return 1;
  if (state == 0) {
    // OnLeave runs while FocusState is still 1, so a script that asks for the button's focus finds
    // it there. Any other non-zero state is cleared without the script.
    if (FocusState == 1) RunOwnScript(u"OnLeave");
    if (FocusState == 0) return 1;
    FocusState = 0;
    // Ending the hold with the focus keeps a later key-up, meant for another control, from
    // switching a toggle.
    KeyHeld = false;
    Host->SetKeyHold(0);
    Host->Redraw(0);
    return 1;
  }
  // Setting the state it already has costs no redraw.
  if (state == FocusState) return 1;
  FocusState = state;
  Host->Redraw(0);
  return 1;
}

int ObjBut::ExecDefault(int) {
  // This sets up the same state as a key press in OnKey and runs no script. The click follows at
  // the key-up, which OnKey passes to Release because Pressed and KeyHeld are set.
  if (!Host || !IsDefault()) return 0;
  Host->SetFocus();
  Pressed = 1;
  FocusState = 1;
  KeyHeld = true;
  Host->SetKeyHold(1);
  Host->Redraw(0);
  return 1;
}

// ---- Layout -------------------------------------------------------------------------------------

void ObjBut::CalcLayout(int* left, int* top, int* right, int* bottom, int* columns, int* height,
                        int* descent, DevCon* dc) {
  const zchar* dim = Host ? Host->GetAtt(u"dim", 0, 0) : nullptr;
  int cols = ctl::PairNum(dim, 0);
  // Rows are read only after a comma: "7" gives 0 rows, "7,2" gives 2.
  const int rows = dim && TxtChr(dim, ',') ? ctl::PairNum(dim, 1) : 0;
  // Reset at each layout, because the centred width alone sets it and an old value would shift the
  // face.
  Indent = 0;
  int x = 0, y = 0, w = 0, h = 0;
  if (Host)
    Host->GetPaintDim(nullptr, nullptr, &x, &y, &w, &h, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr, nullptr);
  // The font must be in dc before the metrics and the caption are measured; without a dc the
  // measures stay 0.
  SelectFnt(0, dc, nullptr);
  int avg = 0, line = 0, d = 0, internal = 0, e = 0;
  int tw = 0, th = 0;
  if (dc) {
    dc->GetFntMetrics(&avg, &line, &d, &internal, &e);
    const zchar* caption = Caption();
    if (Found(caption)) dc->GetTxtDim(&tw, &th, caption, -1);
  }
  // Gives the parent view's left edge and width, and returns its unit. The callers divide by the
  // unit, so 0 is turned into 1.
  auto cell = [&](int* px, int* pw) {
    int vx = 0, vy = 0, vw = 0, vh = 0, u = 0, ch = 0;
    if (Host) Host->GetParentView(&vx, &vy, &vw, &vh, &u, &ch);
    if (px) *px = vx;
    if (pw) *pw = vw;
    return u == 0 ? 1 : u;
  };
  // A width of -1 centres the button in the parent view by making it wide and indenting the face.
  // With x = px = 0, pw = 800, u = 10 and tw = 60, v is 100, cols is (350 - 30 + 100 + 5) / 10 =
  // 42 and Indent is 420 - 100 = 320.
  if (cols == -1) {
    int px = 0, pw = 0;
    const int u = cell(&px, &pw);
    const int v = tw + 4 * u;
    cols = (((2 * (px - x) + pw - v) / 2) - 30 + v + u / 2) / u;
    Indent = std::max(0, cols * u - v);
  }
  const int border = ctl::PairNum(GetAtt(u"brdr"), 0);
  int m[4] = {0, 0, 0, 0};
  // Called for the margins it leaves in m. It takes Indent, so the centred width is worked out
  // first, while the fitted width below needs m and comes after.
  if (dc)
    dc->DrawCtl(0, x + Indent, y, w - Indent, rows, border, u"", u"", u"", u"", 0, nullptr, nullptr,
                0, 0, &m[0], &m[1], &m[2], &m[3], 0, 0, 0, 0, 0);
  // A width of -2 fits the caption plus two units and the margins, rounded to the nearest unit.
  // With u = 10, margins of 3 and 3 and tw = 60 it is (5 + 3 + 20 + 3 + 60) / 10 = 9.
  if (cols == -2) {
    const int u = cell(nullptr, nullptr);
    cols = (u / 2 + m[0] + 2 * u + m[2] + tw) / u;
  }
  // Any of the results may be left out by passing null.
  int* out[4] = {left, top, right, bottom};
  for (int i = 0; i < 4; ++i)
    if (out[i]) *out[i] = m[i];
  if (columns) *columns = cols;
  // The one pixel less must match H in PaintFace, which fits the caption into this height. A text
  // height of 19 with margins of 3 and 3 gives 24.
  TxtHeight = th - 1 + m[1] + m[3];
  if (height) *height = TxtHeight;
  if (descent) *descent = d + m[3] + e;
}

// ---- Painting ------------------------------------------------------------------------------------

void ObjBut::Paint(int focused, int mode, DevCon* dc, int clipLeft, int clipTop, int clipRight,
                   int clipBottom) {
  if (!dc || !Host) return;
  const int clip[4] = {clipLeft, clipTop, clipRight, clipBottom};
  try {
    PaintFace(focused, mode, dc, clip);
  } catch (...) {
    // A paint that fails leaves the face as far as it got.
  }
}

void ObjBut::PaintFace(int focused, int mode, DevCon* dc, const int clip[4]) {
  const int cl = clip[0], ct = clip[1], cr = clip[2], cb = clip[3];
  Colours c;
  // The shading below changes these objects and not the attributes they were made from.
  c.txt = c.Make(GetAtt(u"clr"));
  c.bk = c.Make(GetAtt(u"bclr"));
  c.outer = c.Make(GetAtt(u"bclrEx"));
  c.border = c.Make(GetAtt(u"clrBrdr"));
  const zchar* no3D = GetAtt(u"no3D");
  const bool flat = no3D && TxtCmp(no3D, u"Y") == 0;
  // The flat frame has the same kind whether pressed or not, so a darker face shows the press.
  if (flat && Pressed == 1 && c.bk) c.bk->Shade(15);
  const int caret = Host->GetCaretState();
  const bool defaultLook = IsDefault() && !caret && mode == 0;
  const bool focusLook = FocusState == 1 && !caret && mode == 0;
  const int border = ctl::PairNum(GetAtt(u"brdr"), 0);
  const int anchor = Host->GetSelAnchor();
  // An anchor that is set and differs from the caret position means a selection: text and face are
  // shaded, and focused goes on to the background strips.
  if (anchor != -1 && anchor != Host->GetCaretPos()) {
    focused = 1;
    if (c.txt) c.txt->Shade(128);
    if (c.bk) c.bk->Shade(128);
  }

  int row = 0, x = 0, y = 0, w = 0, h = 0, kept = 0;
  Host->GetPaintDim(nullptr, &row, &x, &y, &w, &h, &kept, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
  int ra = 0, rowBelow = 0, rb = 0;
  Host->MeasureRows(row, 1, &ra, &rowBelow, &rb, 0);
  // S is the spare height, B the part below the face and A the part above. With h = 40, TxtHeight
  // = 24, rowBelow = 12 and kept = 7 they are 16, 5 and 11. The clamps hold them at 0 or more when
  // the face is taller than its room.
  const int S = std::max(0, h - TxtHeight);
  const int B = std::min(S, std::max(0, rowBelow - kept));
  const int A = S - B;
  const int fx = x + Indent, fy = y + A, fw = w - Indent;

  int kind = 0;
  // Focus outranks the default look, and each look has a pressed form. With a caret or a mode
  // other than 0 the kind stays 0.
  if (!caret && mode == 0) {
    if (focusLook) kind = Pressed ? 22 : 21;
    else if (defaultLook) kind = Pressed ? 23 : 20;
    else kind = Pressed ? 24 : 0;
  }
  int m[4] = {0, 0, 0, 0};
  if (flat) {
    if (focusLook && c.border) c.border->Shade(15);
    const zchar* b = c.border ? c.border->GetTxt() : GetAtt(u"clrBrdr");
    const std::u16string bt = b ? b : u"";
    dc->DrawCtl(4, fx, fy, fw, TxtHeight, border, bt.c_str(), bt.c_str(), bt.c_str(), bt.c_str(), 0,
                nullptr, nullptr, 0, 0, &m[0], &m[1], &m[2], &m[3], 1, cl, ct, cr, cb);
  } else {
    dc->DrawCtl(kind, fx, fy, fw, TxtHeight, border, GetAtt(u"bclrEx"), GetAtt(u"clrBrdr"),
                GetAtt(u"bclr"), u"", 0, nullptr, nullptr, 0, 0, &m[0], &m[1], &m[2], &m[3], 1, cl, ct,
                cr, cb);
  }
  // Taken from the colour objects after the shading, so that the text passed on matches what is
  // painted.
  const zchar* txtTxt = c.txt ? c.txt->GetTxt() : GetAtt(u"clr");
  const std::u16string txtClr = txtTxt ? txtTxt : u"";
  const zchar* bkTxt = c.bk ? c.bk->GetTxt() : GetAtt(u"bclr");
  const std::u16string bkClr = bkTxt ? bkTxt : u"";

  if (mode != 0) {
    Host->PaintStdBox(0, 0, txtClr.c_str(), bkClr.c_str(), dc, cl, ct, cr, cb);
  } else {
    SelectFnt(0, dc, nullptr);
    int avg = 0, line = 0, D = 0, internal = 0, E = 0;
    dc->GetFntMetrics(&avg, &line, &D, &internal, &E);
    if (c.txt) dc->SetTxtClr(c.txt);
    if (c.bk) dc->SetBkClr(c.bk);
    const zchar* capTxt = Caption();
    const std::u16string caption = capTxt ? capTxt : u"";
    int TW = 0, TH = 0;
    if (!caption.empty()) dc->GetTxtDim(&TW, &TH, caption.c_str(), -1);
    int H = TH - 1;
    const int X0 = fx + m[0], Y0 = fy + m[1], CW = w - Indent - m[0] - m[2];
    // Pressed adds one pixel, which moves the caption right, and V below moves it down. With CW =
    // 94 and TW = 60 the gap is 17, or 18 when pressed.
    const int G = std::max(0, Pressed + (CW - TW) / 2);
    int RG = CW - G - TW;
    // A caption wider than the face is cut on the right: CW = 50 and TW = 60 give G = 0 and RG =
    // -10, so TW becomes 50 and RG 0.
    if (RG < 0) {
      TW += RG;
      RG = 0;
    }
    const int V = std::max(0, Pressed + (TxtHeight - H - m[1] - m[3]) / 2);
    int BG = TxtHeight - V - H - m[1] - m[3];
    if (BG < 0) {
      H += BG;
      BG = 0;
    }
    dc->SelBrush(c.bk ? dc->GetBrush(c.bk) : dc->GetBrushStr(bkClr.c_str()));
    auto fill = [&](int fx2, int fy2, int w2, int h2) {
      if (w2 > 0 && h2 > 0) dc->FillRect(fx2, fy2, w2, h2, cl, ct, cr, cb);
    };
    // Four rectangles around the caption's box: above, below, left and right. The box itself is
    // left to DrawTxt, so the face is not filled first and then written over.
    fill(X0, Y0, CW, V);
    fill(X0, Y0 + V + H, CW, BG);
    fill(X0, Y0 + V, G, H);
    fill(x + w - m[2] - RG, Y0 + V, RG, H);
    if (!caption.empty())
      dc->DrawTxt(caption.c_str(), X0 + G, Y0 + V - 1, std::max(X0 + G, cl), std::max(Y0 + V, ct),
                  std::min(x + w - m[2] - 1, cr), std::min(y + h - 1 - BG - m[3], cb), -1, 0);
    // The hot key's letter is underlined, matched as typed, then in the other case.
    const zchar* hk = Host->GetAtt(u"hk", 0, 0);
    if (Found(hk) && !caption.empty()) {
      const zchar k = hk[0];
      size_t n = caption.find(k);
      if (n == std::u16string::npos && k >= u'a') n = caption.find(static_cast<zchar>(k - 32));
      if (n == std::u16string::npos && k <= u'Z') n = caption.find(static_cast<zchar>(k + 32));
      if (n != std::u16string::npos) {
        int w1 = 0, w2 = 0, hh = 0;
        // The letter's place is the difference of two prefix widths. For "v" in "Save", n is 2:
        // "Sa" gives the left end of the line and "Sav" the right.
        dc->GetTxtDim(&w1, &hh, caption.c_str(), static_cast<int>(n));
        dc->GetTxtDim(&w2, &hh, caption.c_str(), static_cast<int>(n + 1));
        // fill uses the brush selected last, so the text colour may be selected only after the
        // face has been filled.
        dc->SelBrush(c.txt ? dc->GetBrush(c.txt) : dc->GetBrushStr(txtClr.c_str()));
        fill(X0 + G + w1, Y0 + V + H - D - E + 1, w2 - w1, (H + 15) / 15 + 1);
      }
    }
    if (flat && focusLook)
      dc->DrawFocusRect(fx + 2, fy + 2, fw - 4, TxtHeight - 4, u"50,50,50", cl, ct, cr, cb);
  }
  auto strip = [&](int sx, int sy, int sw, int sh) {
    if (sw > 0 && sh > 0) Host->PaintBkgnd(sx, sy, sw, sh, focused, dc, cl, ct, cr, cb);
  };
  // The host's background goes where the face does not reach: above it, below it, and over the
  // full height of the indent at its left.
  strip(fx, y, fw, A);
  strip(fx, y + A + TxtHeight, fw, B);
  strip(x, y, Indent, S + TxtHeight);
}

// ---- HTML ------------------------------------------------------------------------------------------

int ObjBut::WriteHtml(int mode, int, EXml* parent) {
  if (!parent || !Host) return 1;
  const zchar* capTxt = Caption();
  const std::u16string caption = capTxt ? capTxt : u"";
  const std::u16string txt = GetAtt(u"clr"), bk = GetAtt(u"bclr"), fnt = GetAtt(u"fnt");
  // "Arial,15" gives the face Arial and the size 15. Without a comma the whole text is the face
  // and the size is 0. The letters b and i are looked for after the comma, so those in a face name
  // do not count.
  const size_t comma = fnt.find(u',');
  const std::u16string face = fnt.substr(0, comma);
  const std::u16string after = comma == std::u16string::npos ? u"" : fnt.substr(comma + 1);
  const int size = comma == std::u16string::npos ? 0 : TxtToInt(after.c_str());
  const int bold = after.find(u'b') != std::u16string::npos;
  const int italic = after.find(u'i') != std::u16string::npos;
  zchar css[ctl::kCssSize] = {};
  ctl::WriteCssStyle(txt.c_str(), bk.c_str(), face.c_str(), size, bold, italic, 0, css);
  int x = 0, y = 0, w = 0, h = 0;
  Host->GetPaintDim(nullptr, nullptr, &x, &y, &w, &h, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
  EXml* e = nullptr;
  // Mode 1 writes a working input button, any other mode a text element with a raised border that
  // looks like one.
  if (mode == 1) {
    e = parent->AddChild(u"input", nullptr);
    if (!e) return 1;
    e->SetAttVal(u"type", u"button");
    e->SetAttVal(u"value", caption.c_str());
    if (css[0]) e->SetAttVal(u"style", css);
  } else {
    e = parent->AddChild(u"font", caption.c_str());
    if (!e) return 1;
    if (css[0]) e->SetAttVal(u"style", css);
    e->SetAttVal(u"_style", u"border-width:2px; border-style:outset; border-color:rgb(0,0,0); ");
    e->SetAttVal(u"_style", u"text-align:center; ");
  }
  // Both forms take the same box; e is not null here, as each branch returns when its element
  // could not be added.
  e->SetAttVal(u"style", (u"width:" + Dec(w) + u"px; ").c_str());
  e->SetAttVal(u"x", Dec(x).c_str());
  e->SetAttVal(u"y", Dec(y).c_str());
  e->SetAttVal(u"w", Dec(w).c_str());
  e->SetAttVal(u"h", Dec(h).c_str());
  return 1;
}
