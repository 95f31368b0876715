// Fuzz entry: the text area driven by random keys, pastes, mouse presses and external
// texts, checked against a plain model of its text, caret and selection.
//
// Input: byte 0 the wrap width in characters, byte 1 the length of the first text, then
// that many characters (from a small alphabet), then pairs of bytes, an operation and its
// argument. Keys the model cannot follow (those that depend on the layout, the mouse, undo
// and redo) are each followed by Ctrl+End and Right, which put the caret at the end with
// no selection. Checked: the text after every operation; every painting splits the text
// into lines no wider than the area, losing nothing but the one space or CR of a break; and
// at the end, undoing everything gives back the text the records start from, and redoing
// everything the text at the top of the records.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/RecordingDevCon.h"
#include "support/RecordingMnjWin.h"
#include "support/RecordingVnt2.h"
#include "support/TestEvnt.h"
#include "support/TestGrp.h"
#include "zapi/draw/color2.h"
#include "zfrn/elements/textarea/ATxt.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

constexpr int kCw = RecordingDevCon::kCharWidth;
constexpr int kLh = RecordingDevCon::kLineHeight;
constexpr size_t kMaxOps = 400;
const std::u16string kAlphabet = u"abc  xy\r/'\"\tZ\u00e9";

void Require(bool ok) {
  if (!ok) std::abort();
}

class FuzzWin : public RecordingMnjWin {
public:
  DevCon* NvoDevCon(HWND) override { return new RecordingDevCon; }
  void DelDevCon(DevCon* dc) override { delete dc; }
  int PlayBeep(int) override { return 1; }
};

// What the area should hold: its text, caret and selection, typed as its key table says.
struct Model {
  std::u16string text;
  size_t caret = 0;
  long selStart = -1, selEnd = -1;
  bool overwrite = false;
  std::u16string clip;

  bool HasSel() const { return selStart >= 0 && selEnd > selStart; }
  void ClrSel() { selStart = selEnd = -1; }
  void DelSel() {
    text.erase(static_cast<size_t>(selStart), static_cast<size_t>(selEnd - selStart));
    caret = static_cast<size_t>(selStart);
    ClrSel();
  }
  void Del() {
    if (HasSel()) DelSel();
    else if (caret < text.size()) text.erase(caret, 1);
  }
  void Put(zchar c) {
    if (HasSel()) DelSel();
    if (overwrite && caret < text.size()) text[caret] = c;
    else text.insert(caret, 1, c);
    ++caret;
  }
  // The end step of the arrow and paging keys.
  void Moved(size_t old, bool shift) {
    if (caret == old) return;
    if (!shift) return ClrSel();
    if (!HasSel()) {
      selStart = static_cast<long>(std::min(old, caret));
      selEnd = static_cast<long>(std::max(old, caret));
      return;
    }
    if (selEnd == static_cast<long>(old)) selEnd = static_cast<long>(caret);
    else if (selStart == static_cast<long>(old)) selStart = static_cast<long>(caret);
    if (selStart > selEnd) std::swap(selStart, selEnd);
    if (selStart == selEnd) ClrSel();
  }
};

struct Rig {
  FuzzWin win;
  RecordingVnt2 wnd;
  TestGrp host{nullptr, &wnd, nullptr, 10, 20};
  ATxt area{host.Evnts, &wnd, &host};
  TxtEdt* ed = area.GetTxtEdt();
  Model m;
  int width = 0;

  int Key(int key, int kind = kKeyDown, int shift = 0, int ctrl = 0, int alt = 0) {
    TestKeyEvnt e(key, kind, shift, ctrl, alt);
    return ed->HandleKey(&e, 0, nullptr);
  }
  void Resync() {
    Key(35, kKeyDown, 0, 1);
    Key(39);
    m.text = ed->GetTxt();
    m.caret = m.text.size();
    m.ClrSel();
  }
  void Mouse(int (TxtEdt::*slot)(VnEvntM*), int kind, int x, int y) {
    TestMouseEvnt e(kind, x, y);
    (ed->*slot)(&e);
  }
  // The lines painted: the text, cut where a break dropped a space or a CR, or nothing.
  void CheckPaint() {
    RecordingDevCon dc;
    color2 fg(0, 0, 0), bg(255, 255, 255);
    // The clip reaches above the area, so that lines scrolled out of view are drawn too.
    ed->PaintArea(0, 0, width, 1 << 20, &fg, &bg, &dc, 0, -(1 << 20), width - 1, (1 << 20) - 1);
    int ox, oy, cw, ch;
    ed->GetRect(&ox, &oy, &cw, &ch);
    std::map<int, std::u16string> byLine;
    for (const auto& t : dc.texts) byLine[(t.y - 1 - oy) / kLh] += t.text;
    const size_t count = static_cast<size_t>(std::max(ch / kLh, 1));
    std::vector<std::u16string> lines(count);
    for (auto& [i, s] : byLine) {
      Require(i >= 0 && static_cast<size_t>(i) < count);
      lines[static_cast<size_t>(i)] = s;
    }
    const int wrapChars = std::max((width - 3 - area.VBarSpace()) / kCw, 1);
    const std::u16string& text = m.text;
    std::set<size_t> at = {0};
    for (size_t i = 0; i < lines.size(); ++i) {
      Require(static_cast<int>(lines[i].size()) <= wrapChars);
      std::set<size_t> next;
      for (size_t p : at) {
        if (text.compare(p, lines[i].size(), lines[i]) != 0) continue;
        const size_t e = p + lines[i].size();
        next.insert(e);
        if (e < text.size() && (text[e] == u' ' || text[e] == u'\r')) next.insert(e + 1);
      }
      at = std::move(next);
    }
    Require(at.count(text.size()) == 1);
  }
};

std::u16string Chars(const uint8_t* p, size_t n) {
  std::u16string s;
  for (size_t i = 0; i < n; ++i) s.push_back(kAlphabet[p[i] % kAlphabet.size()]);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  FrnCtx saved = Frn();
  {
    Rig r;
    Frn().win = &r.win;
    r.width = (data[0] % 24) * kCw + 3;
    size_t i = 2;
    const size_t first = std::min<size_t>(data[1] % 48, size - i);
    r.m.text = Chars(data + i, first);
    i += first;
    r.ed->SetTxt(r.m.text.c_str());
    r.ed->Place(0, 0, 0, 0, r.width, 6 * kLh, 0, 0, 0, 0, 0, nullptr);
    r.ed->SetCaretState(1);
    std::u16string base = r.m.text;  // what the records start from
    int edits = 0;
    r.Resync();
    for (size_t ops = 0; i + 1 < size && ops < kMaxOps; i += 2, ++ops) {
      const int op = data[i] % 17, arg = data[i + 1];
      const bool shift = arg & 1;
      Model& m = r.m;
      const size_t old = m.caret;
      switch (op) {
        case 0: {
          // A typed tab is refused; a typed CR is Enter.
          const zchar c = kAlphabet[static_cast<size_t>(arg) % kAlphabet.size()];
          r.Key(c, kKeyChar);
          if (c != u'\t') m.Put(c);
          ++edits;
          break;
        }
        case 1:
          r.Key(13, arg & 2 ? kKeyDown : kKeyChar);
          m.Put(u'\r');
          ++edits;
          break;
        case 2:
          r.Key(8, kKeyChar);
          if (m.caret > 0) {
            --m.caret;
            m.Del();
          }
          ++edits;
          break;
        case 3:
          r.Key(46);
          m.Del();
          ++edits;
          break;
        case 4:
          r.Key(37, kKeyDown, shift);
          if (shift) {
            if (m.caret > 0) --m.caret;
            m.Moved(old, true);
          } else {
            if (m.HasSel() && m.caret == static_cast<size_t>(m.selEnd)) m.caret = static_cast<size_t>(m.selStart);
            else if (m.caret > 0) --m.caret;
            m.ClrSel();
          }
          break;
        case 5:
          r.Key(39, kKeyDown, shift);
          if (shift) {
            if (m.caret < m.text.size()) ++m.caret;
            m.Moved(old, true);
          } else {
            if (m.HasSel() && m.caret == static_cast<size_t>(m.selStart)) m.caret = static_cast<size_t>(m.selEnd);
            else if (m.caret < m.text.size()) ++m.caret;
            m.ClrSel();
          }
          break;
        case 6:
          r.Key(arg & 2 ? 35 : 36, kKeyDown, shift, 1);
          m.caret = arg & 2 ? m.text.size() : 0;
          m.Moved(old, shift);
          break;
        case 7:
          r.Key(45);
          m.overwrite = !m.overwrite;
          break;
        case 8: {
          // A paste of a few characters; line feeds go, tabs become three spaces.
          std::u16string clip = Chars(data + i, std::min<size_t>(arg % 6, size - i));
          if (arg & 64) clip += u"\r\n";
          r.wnd.zwnd.clip = clip;
          r.wnd.zwnd.hasClip = true;
          r.Key(arg & 2 ? 45 : 'V', kKeyDown, arg & 2 ? 1 : 0, arg & 2 ? 0 : 1);
          std::u16string in;
          for (zchar c : clip) {
            if (c == u'\n') continue;
            if (c == u'\t') in += u"   ";
            else in.push_back(c);
          }
          if (m.HasSel()) m.DelSel();
          m.text.insert(m.caret, in);
          m.caret += in.size();
          ++edits;
          break;
        }
        case 9:
          r.Key(arg & 2 ? 45 : 'C', kKeyDown, 0, 1);
          break;
        case 10:
          r.Key(arg & 2 ? 46 : 'X', kKeyDown, arg & 2 ? 1 : 0, arg & 2 ? 0 : 1);
          if (m.HasSel()) m.DelSel();
          ++edits;
          break;
        case 11: {
          size_t e = m.caret;
          while (e < m.text.size() && m.text[e] != u' ') ++e;
          while (e < m.text.size() && m.text[e] == u' ') ++e;
          r.Key(46, kKeyDown, 0, 1);
          m.text.erase(m.caret, e - m.caret);
          m.ClrSel();
          ++edits;
          break;
        }
        case 12: {
          // Keys whose moves follow the layout.
          static const int keys[] = {33, 34, 35, 36, 38, 40, 37, 39};
          const int k = keys[(arg >> 1) % 8];
          r.Key(k, kKeyDown, shift, k == 37 || k == 39);
          r.Resync();
          break;
        }
        case 13:
          if (arg & 2) r.Key(25, kKeyChar, 0, 1);
          else r.Key(arg & 4 ? 'Z' : 8, arg & 4 ? kKeyDown : kKeySysDown, 0, arg & 4, !(arg & 4));
          r.Resync();
          break;
        case 14: {
          r.CheckPaint();
          const int x = (arg & 15) * kCw - 4, y = (arg >> 4) * kLh / 2 - 8;
          r.Mouse(&TxtEdt::HandleMouseLDown, kMouseLDown, x, y);
          TestMouseEvnt move(kMouseMove, x + (arg % 5) * kCw, y + (arg % 3) * kLh);
          static_cast<Base&>(r.area).HandleMouseMove(&move);
          r.Mouse(&TxtEdt::HandleMouseLUp, kMouseLUp, x, y);
          if (arg & 128) r.Mouse(&TxtEdt::HandleMouseDblClk, kMouseDblClk, x, y);
          if (arg & 64) r.Mouse(&TxtEdt::HandleMouseWheel, kMouseWheel, 0, arg & 32 ? 120 : -120);
          r.Resync();
          break;
        }
        case 15:
          r.CheckPaint();
          break;
        case 16:
          // Replaced from outside by another text, or the edit ended and begun again: the
          // records start over. The same text again keeps them.
          if (arg & 1) {
            const std::u16string t = Chars(data + i, std::min<size_t>(arg % 9, size - i));
            if (t != m.text) {
              base = t;
              edits = 0;
            }
            m.text = t;
            r.ed->SetTxt(t.c_str());
          } else {
            r.ed->EndEdt();
            r.ed->SetCaretState(1);
            m.overwrite = false;
            base = m.text;
            edits = 0;
          }
          r.Resync();
          break;
      }
      Require(r.ed->GetTxt() == m.text);
    }
    r.CheckPaint();
    // Redo to the top, then every record back and forth (an edit over a selection makes two).
    const int records = 2 * edits + 1;
    for (int k = 0; k < records; ++k) r.Key(25, kKeyChar, 0, 1);
    const std::u16string top = r.ed->GetTxt();
    for (int k = 0; k < records; ++k) r.Key('Z', kKeyDown, 0, 1);
    Require(r.ed->GetTxt() == base);
    for (int k = 0; k < records; ++k) r.Key(25, kKeyChar, 0, 1);
    Require(r.ed->GetTxt() == top);
  }
  Frn() = saved;
  return 0;
}
