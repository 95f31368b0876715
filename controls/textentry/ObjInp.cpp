// ObjInp: the input field's values, focus, mouse, paste and layout.
#include "controls/textentry/ObjInp.h"

#include <algorithm>
#include <string>

#include "controls/common/CtlFrame.h"
#include "controls/common/CtlLib.h"
#include "controls/common/FmtEntry.h"
#include "ctl/ObjBs.h"
#include "ctl/TxtEdt.h"
#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/VnEvnt.h"
#include "xml/EXml.h"

namespace {

bool Set(const zchar* v) { return v && *v; }
std::u16string Str(const zchar* s) { return s ? std::u16string(s) : std::u16string(); }

// The first and second number of a "lines,characters" pair; the second 0 when absent.
void Pair(const zchar* text, int* a, int* b) {
  *a = ctl::PairNum(text, 0);
  *b = ctl::PairNum(text, 1);
}

}  // namespace

ObjInp::ObjInp(ObjBs* host) : ObjEdtTxt(host, u"inp") {
  typedMark = 1;
  btnWidth = 0;
  // "dim" holds the columns and then the rows, so "5,1" is five columns by one row; CalcLayout and
  // GetRows read the two numbers back.
  if (Host) {
    Host->SetAtt(u"id", u"inp");
    Host->SetAtt(u"dim", u"5,1");
  }
  xmlData = CtlNvoElm();
}

// ---- Values --------------------------------------------------------------------------------------

void ObjInp::ApplyAtts() {
  if (!Host) return;
  if (GetRows() > 1) Host->AddTxtScrollBars(2, 0);
  else Host->AddTxtScrollBars(0, 1);
  const zchar* text = Host->GetChildTxt(0);
  if (text && Edt()) {
    const std::u16string t = text;
    SetValEx(t.c_str(), 1, 1);
  }
}

const zchar* ObjInp::GetVal(int raw, int edtArg, int) { return GetValTxt(raw, edtArg); }

void ObjInp::SetValEx(const zchar* text, int display, int limit) {
  const std::u16string t = Str(text);  // text may be one of the engine's own buffers
  // A null text goes on as null and not as the empty copy, which keeps the two cases apart for the
  // engine.
  SetValTxt(text ? t.c_str() : nullptr, display, limit);
}

void ObjInp::SetValXml(EXml* node) { SetVal(node ? node->GetVal() : u""); }

void ObjInp::SetVal(const zchar* text) { SetValEx(text, 0, 1); }

void ObjInp::CopyValFrom(BotonVrt* other) {
  if (!other) return;
  // Copied before SetValEx stores anything; a null value of the other control becomes the empty
  // text.
  const std::u16string v = Str(other->GetVal(1, 0, 0));
  SetValEx(v.c_str(), 1, 1);
}

int ObjInp::FireChange(int scope) { return RunChangeScript(scope); }

int ObjInp::GetRows() { return ctl::PairNum(Host ? Host->GetAtt(u"dim", 0, 0) : nullptr, 1); }
int ObjInp::GetTxtLines() { return GetRows(); }

// ---- Keys, focus and mouse -----------------------------------------------------------------------

int ObjInp::OnKey(VnEvntK* key, int flag, Base** out) {
  // HandleKey answers through the key record: the result is 1 when it leaves State at kEvntDone,
  // and a null key gives 0.
  HandleKey(1, key, flag, out);
  return key && key->State == kEvntDone ? 1 : 0;
}

// FocusState is 0 without focus; a gained state is stored as given, except that 3 becomes 2. A
// repeated 1 or 2 just redraws. Losing the focus commits a running edit before the state drops to
// 0.
int ObjInp::SetFocusState(int state, int, int) {
  if (!Host) return 1;
  TxtEdt* ed = Edt();
  const bool editing = ed && ed->GetCaretState();
  if (state != 0) {
    if (state != FocusState) {
      FocusState = state == 3 ? 2 : state;
      if (editing) ed->SetCaretState(FocusState == 1 ? 1 : 2);
    }
  } else {
    // "OnLeave" belongs to state 1; a field left from state 2 goes straight on to the commit.
    if (FocusState == 1) {
      const zchar* leave = Host->GetAtt(u"OnLeave", 0, 0);
      if (Set(leave)) {
        // The script runs from a copy, so the text stays valid even if the script changes the
        // attribute.
        const std::u16string text = leave;
        Host->RunScr(text.c_str());
      }
    }
    // Tested again because the script may have led back here: if a nested call already dropped the
    // focus, nothing is committed twice.
    if (FocusState != 0) {
      if (editing && !Host->GetCaretState()) {
        // The order matters: the typed text is stored first, then the change script runs, and only
        // then does KeepVal take the new value as the start of the next edit.
        ed->EndEdt();
        CommitTxt();
        ed->SetCaretPos(0);
        Host->ClearTxtUndo();
        FireChange(0);
        KeepVal();
      }
      // Cleared after the commit, so the change script still finds the field marked as focused.
      FocusState = 0;
      if (ed) ed->SetCaretState(0);
    }
  }
  Host->Redraw(0);
  return 1;
}

// Ends the edit but leaves FocusState alone. A later loss of focus then finds no caret and skips
// both the commit and the change script, while a click on the still focused field can start a new
// edit.
void ObjInp::RecvNotify(Base*, int, int) {
  TxtEdt* ed = Edt();
  if (!Host || !FocusState || !ed || !ed->GetCaretState()) return;
  KeepVal();
  Host->ClearTxtUndo();
  ed->SetCaretState(0);
  Host->Redraw(0);
}

int ObjInp::OnMouseDown(VnEvntM* m) {
  if (Host && m && CanFocus()) {
    TxtEdt* ed = Edt();
    // Read before SetFocus below; afterwards it would be true for the first click too, and that
    // click would already start the edit.
    const bool wasFocused = FocusState != 0 && Host->IsFocused();
    if (!wasFocused) {
      Host->SetFocus();
      SetFocusState(1, 0, 0);
    }
    Host->NotifyAll();
    if (wasFocused && ed && Host->IsModifiable() && !ed->GetCaretState()) {
      // The value and the undo list are reset before the caret appears, so the new edit starts
      // from the stored text.
      KeepVal();
      Host->ClearTxtUndo();
      int kind = 0, x = 0, y = 0;
      m->GetMouse(&kind, &x, &y);
      // A press on the scroll bar scrolls without starting the edit; the editor still receives it
      // below.
      if (!ed->IsOnScrollBar(x, y)) ed->SetCaretState(1);
    }
    if (ed) ed->HandleMouseLDown(m);
    Host->Redraw(0);
  }
  ctl::Consume(m);
  return 1;
}

int ObjInp::OnMouseUp(VnEvntM* m) {
  TxtEdt* ed = Edt();
  if (ed && ed->GetCaretState()) ed->HandleMouseLUp(m);
  return 1;
}

// ---- Designer and fonts ----------------------------------------------------------------------------

int ObjInp::DsgnSetStr(int code, const zchar* text, Evento* ev) {
  if (code != 7) return CtlBase::DsgnSetStr(code, text, ev);
  if (!Host) return 0;
  Host->SetAtt(u"step", text);
  Host->Redraw(0);
  return 1;
}

int ObjInp::SelectFnt(int emphasis, DevCon* dc, const zchar*) {
  if (!dc || !Host) return 0;
  int size = 0, bold = 0, underline = 0, italic = 0, j = 0;
  const zchar* face = Host->GetFnt(u"inp", &size, &bold, &underline, &italic, &j);
  // 700 is the usual weight of a bold font, 0 leaves the weight to the default. Emphasis is shown
  // as an underline, even when the field's own font has none.
  selFnt = dc->GetFnt(face, size, 0, bold ? 700 : 0, italic, underline || emphasis ? 1 : 0);
  return dc->SelFnt(selFnt);
}

// ---- Layout and painting ---------------------------------------------------------------------------

void ObjInp::MeasureContent(int*, int*, DevCon* dc, int) { PlaceEdt(dc); }

void ObjInp::CalcLayout(int* left, int* top, int* right, int* bottom, int* cols, int* height,
                        int* kept, DevCon* dc) {
  if (!Host) return;
  const int columns = ctl::PairNum(Host->GetAtt(u"dim", 0, 0), 0);
  const int rows = GetRows();
  const zchar* brdr = GetAtt(u"brdr");
  int lineH = 0, descent = 0, extLead = 0;
  ctl::MeasureFrame(this, Host, dc, brdr, {&marginLeft, &marginTop, &marginRight, &marginBottom}, &lineH,
                    &descent, &extLead);
  // With margins of 2 above and below, three rows and a line height of 16, the box is 2 + 48 + 2 =
  // 52 high.
  TxtHeight = marginTop + rows * lineH + marginBottom;
  // Counts every row but one: with a border of 1, three rows of 16, descent 4 and external leading
  // 1 it is 1 + 32 + 4 + 1 = 38.
  const int keptBelow = ctl::BorderWidth(brdr) + (rows - 1) * lineH + descent + extLead;
  ctl::PutLayout({marginLeft, marginTop, marginRight, marginBottom, columns, TxtHeight, keptBelow}, left,
                 top, right, bottom, cols, height, kept);
}

void ObjInp::Paint(int flag, int state, DevCon* dc, int clipLeft, int clipTop, int clipRight,
                   int clipBottom) {
  PaintBox(flag, state, dc, clipLeft, clipTop, clipRight, clipBottom);
}

// ---- Paste and delete --------------------------------------------------------------------------------

namespace {

// The pasted text laid out in lines of at most perLine characters (0: no limit): a carriage
// return starts a line while one more is allowed, line feeds go, a tab is three blanks as
// far as they fit, and a full line wraps onto the next one (or, with cut, the rest of the
// line is dropped).
std::u16string LayLines(const std::u16string& t, int lines, int perLine, bool cut) {
  // With two lines of three characters "abcde" becomes "abc", a carriage return and "de"; with cut
  // it becomes "abc".
  std::u16string out;
  // Bounds the growth: ten characters give at most 51. Wrapping adds at most one return per
  // character, but tabs triple, so a long run of tabs can reach the limit.
  const size_t limit = 2 * t.size() + 31;
  int line = 0, col = 0;
  bool skipping = false;
  auto room = [&] { return perLine <= 0 || col < perLine; };
  for (size_t i = 0; i < t.size() && out.size() < limit; ++i) {
    const zchar c = t[i];
    if (c == '\n') continue;
    // The dropped rest ends at the text's next carriage return, which then goes through the line
    // test below like any other.
    if (skipping) {
      if (c != '\r') continue;
      skipping = false;
    }
    if (c == '\r' && line + 1 < lines) {
      out.push_back('\r');
      ++line;
      col = 0;
      continue;
    }
    if (c == '\t') {
      // Near the edge the tab shrinks: at column 4 of 5 it adds one blank.
      for (int k = 0; k < 3 && room(); ++k, ++col) out.push_back(' ');
    } else if (room()) {
      out.push_back(c);
      ++col;
    }
    if (perLine > 0 && col >= perLine) {
      // Looks past line feeds to what follows the full line. If that is a carriage return, no wrap
      // is added, so "abc", return, "de" at three per line gets no empty line between; at the end
      // of the text nothing is added either.
      size_t j = i + 1;
      while (j < t.size() && t[j] == '\n') ++j;
      if (j < t.size() && t[j] != '\r') {
        if (!cut && line + 1 < lines) {
          out.push_back('\r');
          ++line;
          col = 0;
        } else {
          skipping = true;
        }
      }
    }
  }
  // A tab added in the last round can overshoot the limit by a few blanks.
  if (out.size() > limit) out.resize(limit);
  return out;
}

}  // namespace

int ObjInp::PasteTxt(const zchar* text) {
  int res = 0;
  // No editor means the paste is refused, and res then holds the result to return.
  TxtEdt* ed = BeginPaste(text, &res);
  if (!ed) return res;
  std::u16string t = text;
  if (TypeIs(u"number")) {
    std::u16string buf = t;
    buf.push_back(0);
    ctl::KeepNumChars(buf.data());
    // Reading back up to the terminator gives t the length of the text that was shortened in
    // place.
    t = buf.c_str();
    const int nd = TxtToInt(Own(u"nd"));
    const size_t point = t.find(u'.');
    // For "12.3456" and nd 2 the point is at 2 and four decimals exceed two, so RoundNumTxt gets
    // 4, the index of the last digit to keep. Shorter fractions stay as typed.
    if (Set(Own(u"nd")) && nd >= 0 && point != std::u16string::npos &&
        t.size() - point - 1 > static_cast<size_t>(nd)) {
      buf = t;
      buf.push_back(0);
      buf.push_back(0);  // the carry may make the text one longer
      ctl::RoundNumTxt(static_cast<int>(point) + nd, buf.data());
      t = buf.c_str();
      if (!t.empty() && t.back() == '.') t.pop_back();  // nd 0: no point left
    }
  }
  size_t len = t.size();
  const int nc = TxtToInt(Own(u"nc"));
  if (nc > 0 && static_cast<size_t>(nc) < len) len = static_cast<size_t>(nc);
  bool done = false;
  if (len) {
    std::u16string taken = t.substr(0, len);
    // A one-row field takes the text up to the first tab or line break: "ab", tab, "cd" gives
    // "ab". Without one, find_first_of gives npos and substr keeps everything.
    if (GetRows() <= 1) taken = taken.substr(0, taken.find_first_of(u"\t\n\r"));
    ed->SetTxt(taken.c_str());
    done = true;
  }
  int lines = 0, perLine = 0;
  Pair(Own(u"nr"), &lines, &perLine);
  if (lines != 0) {
    const zchar* parte = Own(u"PartePaste");
    // A line count in "nr" hands over a second text, laid out from t and not from the piece taken
    // above.
    ed->SetTxt(LayLines(t, lines, perLine, parte && parte[0] == 'N').c_str());
    done = true;
  }
  // Reached when t is empty and "nr" gives no lines, so an empty paste still sets the empty text.
  if (!done) ed->SetTxt(t.c_str());
  return EndPaste(ed);
}

int ObjInp::DelSel() {
  // 0 means the field has no focus; a focused field that may not be changed answers 1 and keeps
  // its text.
  if (!Host || !FocusState) return 0;
  TxtEdt* ed = Edt();
  if (!ed || !Host->IsModifiable() || !Host->IsAvailable()) return 1;
  // The value is kept before Clear, while the old text is still there.
  KeepVal();
  Host->ClearTxtUndo();
  ed->Clear();
  ed->Layout();
  ed->SetCaretState(1);
  ed->SetCaretPos(-1);
  Host->Redraw(0);
  return 1;
}
