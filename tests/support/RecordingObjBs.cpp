// RecordingObjBs: the element maps and the records of every slot.
#include "support/RecordingObjBs.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "shared/ztext.h"

namespace {

// Writes null as "(null)" so that the log tells it apart from an empty text, which becomes an
// empty field.
std::u16string T(const zchar* s) { return s ? std::u16string(s) : std::u16string(u"(null)"); }
// Decimal text for a log field, sign included: -1 becomes "-1".
std::u16string N(long long v) { return FromUtf8(std::to_string(v)); }

// The result points into the string held by the map, so it holds until that entry is changed or
// removed. A null name and an unknown name both give null.
const zchar* Find(const RecordingObjBs::Atts& m, const zchar* name) {
  if (!name) return nullptr;
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second.c_str();
}

// A null or empty value removes the attribute, as the element's setter does.
void Store(RecordingObjBs::Atts& m, const zchar* name, const zchar* value) {
  // A null name can't serve as a map key, so the call changes nothing.
  if (!name) return;
  // Because of this an attribute written through Store is never found as an empty string; a test
  // that fills the map directly can still put one there.
  if (!value || !*value) m.erase(name);
  else m[name] = value;
}

}  // namespace

// Joins the fields with '|' into one log line: {"SetAtt", "id", ""} becomes "SetAtt|id|". The
// separator depends on the line being non-empty, so the first field must be a non-empty name, as
// it is in the calls here. Count relies on that name standing first.
void RecordingObjBs::Rec(std::initializer_list<std::u16string> fields) {
  std::u16string line;
  for (const std::u16string& f : fields) line += (line.empty() ? u"" : u"|") + f;
  calls.push_back(std::move(line));
}

// Compares the part before the first '|' with the name, so "Redraw|0" counts for "Redraw" while
// "SetParentAtt|..." does not count for "SetAtt". For a line without fields, find gives npos and
// substr takes the whole line.
int RecordingObjBs::Count(const std::u16string& name) const {
  int n = 0;
  for (const std::u16string& c : calls) n += c.substr(0, c.find(u'|')) == name;
  return n;
}

// Looks at the element's own attributes alone, without the fallbacks of GetStyleAtt and GetAtt,
// and logs nothing.
const zchar* RecordingObjBs::Att(const std::u16string& name) const { return Find(atts, name.c_str()); }

Zwnd* RecordingObjBs::GetZwnd() { return nullptr; }
void RecordingObjBs::ExecDropDown(EXml*) { Rec({u"ExecDropDown"}); }
int RecordingObjBs::ExecEditSearch() {
  Rec({u"ExecEditSearch"});
  return 1;
}
int RecordingObjBs::IsDropOpen() { return dropOpen; }
int RecordingObjBs::SetPrnHdr(DevCon*) {
  Rec({u"SetPrnHdr"});
  return 0;
}
// Passes the five values and this control's current item to the linked hosts, redraws each one and
// lets it notify its own links in turn. With A and B linked to each other, A marks itself, B
// receives the data and then skips A because A is still marked, so the round ends.
int RecordingObjBs::NotifyLinks(int a, int b, int c, int d, int e) {
  Rec({u"NotifyLinks", N(a), N(b), N(c), N(d), N(e)});
  EXml* item = control ? control->GetCurItem() : nullptr;
  // A host already in the middle of notifying doesn't start again. The call has been logged by
  // then, so the repeat still shows in calls.
  if (linking_) return 0;
  linking_ = 1;
  for (const Link& l : linked) {
    // Skips links without a host or control, and hosts that are still notifying further up the
    // call chain.
    if (!l.host || !l.host->control || l.host->linking_) continue;
    // An empty column name is handed over as null. The item is that of the sending host, not of
    // the receiver.
    l.host->control->RecvLinkData(a, b, c, d, e, item, l.column.empty() ? nullptr : l.column.c_str());
    l.host->Redraw(0);
    l.host->NotifyLinks(a, b, c, d, e);
  }
  // Without this reset every later call on this host would be logged and then stop at the check
  // above.
  linking_ = 0;
  return 0;
}
// Has the same effect on children as DelChildren, but a log name of its own, so tests can tell
// which one was used.
void RecordingObjBs::DelItems() {
  Rec({u"DelItems"});
  children.clear();
}
int RecordingObjBs::LoadElmnLst(const zchar* name) {
  Rec({u"LoadElmnLst", T(name)});
  // The one list name answered is "elmn"; another name or null gives -1.
  if (!name || TxtCmp(name, u"elmn") != 0) return -1;
  // Without a control or an XML source there is nowhere to put rows, yet the answer is still 0, as
  // after a load.
  if (!control || !xml) return 0;
  // One row "r<i>" per child, its attributes copied, "txt" under the name "c0".
  EXml* rows = xml->NvoElm();
  // For example, a first child with id "a" and txt "X" becomes row "r0" with id "a" and c0 "X".
  // The child's tag and text fields are not carried over.
  for (size_t i = 0; i < children.size(); ++i) {
    std::u16string tag = u"r";
    tag += N(static_cast<long long>(i));
    EXml* row = rows->AddChild(tag.c_str(), nullptr);
    for (const auto& [att, value] : children[i].atts)
      row->SetAttVal(att == u"txt" ? u"c0" : att.c_str(), value.c_str());
  }
  // The rows are deleted right after this call, so the order matters: the control has to get them
  // while they still exist.
  control->SetItems(rows);
  xml->DelElm(rows);
  return 0;
}
int RecordingObjBs::GetCaretState() { return caretState; }
void RecordingObjBs::Redraw(int target) { Rec({u"Redraw", N(target)}); }

// The element's own value comes first, then grpStyles for the tag "grp", or styles for any other
// tag or null.
const zchar* RecordingObjBs::GetStyleAtt(const zchar* name, const zchar* tag) {
  const zchar* own = Find(atts, name);
  // An own value that is empty counts as not set and falls through to the style maps.
  if (own && *own) return own;
  return Find(tag && std::u16string_view(tag) == u"grp" ? grpStyles : styles, name);
}

// Ignores the name and answers from the configured font fields. The outputs are all ints, and
// underline comes before italic here while GetElmFnt has them the other way round, so swapped
// arguments would compile unnoticed.
const zchar* RecordingObjBs::GetFnt(const zchar*, int* size, int* bold, int* underline,
                                    int* italic, int* j) {
  if (size) *size = fontSize;
  if (bold) *bold = fontBold;
  if (underline) *underline = fontUnderline;
  if (italic) *italic = fontItalic;
  if (j) *j = fontJ;
  return fontFace.c_str();
}

// Only "fmt" has a fallback: when the element has none of its own, fmtKind 2 gives winDateFmt and
// 1 gives winNumberFmt, as long as that text is not empty. Any other name gives the own value or
// null.
const zchar* RecordingObjBs::GetAtt(const zchar* name, int, int fmtKind) {
  const zchar* own = Find(atts, name);
  if (own || !name || TxtCmp(name, u"fmt") != 0) return own;
  if (fmtKind == 2 && !winDateFmt.empty()) return winDateFmt.c_str();
  if (fmtKind == 1 && !winNumberFmt.empty()) return winNumberFmt.c_str();
  return nullptr;
}

// Logs the request as it came, before Store interprets it: setting "id" to null logs
// "SetAtt|id|(null)" and removes the attribute.
void RecordingObjBs::SetAtt(const zchar* name, const zchar* value) {
  Rec({u"SetAtt", T(name), T(value)});
  Store(atts, name, value);
}
void RecordingObjBs::DelAtt(const zchar* name) {
  Rec({u"DelAtt", T(name)});
  // The erase needs a real key; a null name is logged and nothing more.
  if (name) atts.erase(name);
}
const zchar* RecordingObjBs::GetParentAtt(const zchar* name) { return Find(parentAtts, name); }
void RecordingObjBs::SetParentAtt(const zchar* name, const zchar* value) {
  Rec({u"SetParentAtt", T(name), T(value)});
  Store(parentAtts, name, value);
}
void RecordingObjBs::DelParentAtt(const zchar* name) {
  Rec({u"DelParentAtt", T(name)});
  if (name) parentAtts.erase(name);
}
// Answers from the same map as GetParentAtt, with no walk up through further ancestors, so a test
// sets inherited values in parentAtts.
const zchar* RecordingObjBs::GetParentAttInh(const zchar* name) { return Find(parentAtts, name); }
int RecordingObjBs::IsModifiable() { return modifiable; }
int RecordingObjBs::IsAvailable() { return available; }
int RecordingObjBs::IsVisible() { return visible; }
const zchar* RecordingObjBs::GetTag() { return tag.c_str(); }
int RecordingObjBs::GetChildCount() { return static_cast<int>(children.size()); }

// An index outside the children gives null, the same answer as for a missing attribute.
const zchar* RecordingObjBs::GetChildAtt(int index, const zchar* name) {
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return Find(children[static_cast<size_t>(index)].atts, name);
}

// Takes the first child whose id matches. If that child lacks the attribute the result is null,
// even when a later child with the same id has it.
const zchar* RecordingObjBs::FindChildAtt(const zchar* id, const zchar* name) {
  // Counted ahead of the null check, so lookups that find nothing are included. The lookup is
  // tracked by this counter and not in calls.
  ++findChildAttCalls;
  if (!id) return nullptr;
  for (Child& c : children) {
    const zchar* cid = Find(c.atts, u"id");
    if (cid && TxtCmp(cid, id) == 0) return Find(c.atts, name);
  }
  return nullptr;
}

// A null or empty id still appends a child, but one without an id attribute, so it can be reached
// by index and not through FindChildAtt or SetChildAtt.
void RecordingObjBs::AddChild(const zchar* id) {
  Rec({u"AddChild", T(id)});
  Child c;
  Store(c.atts, u"id", id);
  children.push_back(c);
}

// Changes the first child with this id and stops. An unknown id adds no child; the call then shows
// up in the log alone.
void RecordingObjBs::SetChildAtt(const zchar* id, const zchar* name, const zchar* value) {
  Rec({u"SetChildAtt", T(id), T(name), T(value)});
  if (!id) return;
  for (Child& c : children) {
    const zchar* cid = Find(c.atts, u"id");
    if (cid && TxtCmp(cid, id) == 0) {
      Store(c.atts, name, value);
      return;
    }
  }
}

const zchar* RecordingObjBs::GetChildTxt(int index) {
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  const std::u16string& t = children[static_cast<size_t>(index)].text;
  // No text and a bad index look the same to the caller: both give null.
  return t.empty() ? nullptr : t.c_str();
}

const zchar* RecordingObjBs::GetChildTag(int index) {
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[static_cast<size_t>(index)].tag.c_str();
}

void RecordingObjBs::DelChildren() {
  Rec({u"DelChildren"});
  children.clear();
}

// Null texts are kept as empty ones, and a null attribute name is skipped by Store. If both names
// are equal the second pair is applied last and decides, so an empty second value removes the
// first.
void RecordingObjBs::AddChildElm(const zchar* childTag, const zchar* text, const zchar* name1,
                                 const zchar* value1, const zchar* name2, const zchar* value2) {
  Rec({u"AddChildElm", T(childTag), T(text), T(name1), T(value1), T(name2), T(value2)});
  Child c;
  c.tag = childTag ? childTag : u"";
  c.text = text ? text : u"";
  Store(c.atts, name1, value1);
  Store(c.atts, name2, value2);
  children.push_back(c);
}

// Fills the outputs that are not null and also returns the cell height.
int RecordingObjBs::GetParentView(int* x, int* y, int* w, int* h, int* cellW, int* cellH) {
  const ParentView& v = parentView;
  if (x) *x = v.x;
  if (y) *y = v.y;
  if (w) *w = v.w;
  if (h) *h = v.h;
  if (cellW) *cellW = v.cellW;
  if (cellH) *cellH = v.cellH;
  return v.cellH;
}

int RecordingObjBs::GetPageFocus() { return pageFocus; }

void RecordingObjBs::GetElmFnt(const zchar** face, int* size, int* bold, int* italic,
                               int* underline) {
  if (face) *face = fontFace.c_str();
  if (size) *size = fontSize;
  if (bold) *bold = fontBold;
  if (italic) *italic = fontItalic;
  if (underline) *underline = fontUnderline;
}

// The font text is not parsed: the configured font is the answer whatever is passed in.
void RecordingObjBs::ParseFnt(const zchar*, const zchar** face, int* size, int* bold,
                              int* italic, int* underline) {
  GetElmFnt(face, size, bold, italic, underline);
}

int RecordingObjBs::IsFocused() { return focused; }
int RecordingObjBs::ShowFocus() {
  Rec({u"ShowFocus"});
  return 0;
}
void RecordingObjBs::SetFocus() { Rec({u"SetFocus"}); }
int RecordingObjBs::NotifyAll() {
  Rec({u"NotifyAll"});
  return 0;
}
void RecordingObjBs::ClearTxtUndo() { Rec({u"ClearTxtUndo"}); }
int RecordingObjBs::NvoEvntCVal(int code, int newValue, int oldValue) {
  Rec({u"NvoEvntCVal", N(code), N(newValue), N(oldValue)});
  return 1;
}
int RecordingObjBs::NvoEvntCStr(int code, const zchar* newText, const zchar* oldText) {
  Rec({u"NvoEvntCStr", N(code), T(newText), T(oldText)});
  return 1;
}
int RecordingObjBs::NvoEvntElm(int a, int b, int c, int d) {
  Rec({u"NvoEvntElm", N(a), N(b), N(c), N(d)});
  return 1;
}
int RecordingObjBs::GetSelAnchor() { return selAnchor; }
// Stores the index, so the next GetSelAnchor returns it.
void RecordingObjBs::SetSelAnchor(int index) {
  Rec({u"SetSelAnchor", N(index)});
  selAnchor = index;
}
int RecordingObjBs::GetCaretPos() { return caretPos; }
// Just logged: caretPos keeps the value the test gave it, unlike the anchor above.
int RecordingObjBs::SetCaretPos(int code) {
  Rec({u"SetCaretPos", N(code)});
  return 1;
}

void RecordingObjBs::GetPaintDim(int* col, int* row, int* x, int* y, int* w, int* h, int* extra,
                                 int* cellX, int* cellW, int* rowY, int* rowH, int* rowSpacing,
                                 int* vbarW, int* hbarH) {
  // These cell and row outputs have no configured values and are set to 0, so a caller never reads
  // them uninitialised.
  for (int* p : {cellX, cellW, rowY, rowH, rowSpacing})
    if (p) *p = 0;
  // The parameters hide the fields of the same name, so this-> is needed to read the configured
  // value.
  if (vbarW) *vbarW = this->vbarW;
  if (hbarH) *hbarH = this->hbarH;
  const int v[7] = {paintDim.col, paintDim.row, paintDim.x, paintDim.y, paintDim.w, paintDim.h,
                    paintDim.extra};
  // Has to list the outputs in the same order as v, since the loop pairs them by index.
  int* out[7] = {col, row, x, y, w, h, extra};
  for (int i = 0; i < 7; ++i)
    if (out[i]) *out[i] = v[i];
}

BotonVrt* RecordingObjBs::FindNextSameTag(int) { return nullptr; }
TxtEdt* RecordingObjBs::GetTxtEdt(int) { return txtEdt; }
void RecordingObjBs::RunScr(const zchar* text) { Rec({u"RunScr", T(text)}); }

// Gives the same three configured heights for every range of rows; first and count matter to the
// log alone.
int RecordingObjBs::MeasureRows(int first, int count, int* above, int* baseline, int* below, int) {
  Rec({u"MeasureRows", N(first), N(count)});
  if (above) *above = rowAbove;
  if (baseline) *baseline = rowBelowBase;
  if (below) *below = rowBelow;
  return 0;
}

int RecordingObjBs::ResetScroll() {
  Rec({u"ResetScroll"});
  return 0;
}

void RecordingObjBs::GetScrollState(int* barW, int* hOff, int* hPos, int* hasH, int* hShown,
                                    int* vOff, int* vPos, int* hasV, int* vShown) {
  const int v[9] = {scroll.barW, scroll.hOff, scroll.hPos, scroll.hasH, scroll.hShown,
                    scroll.vOff, scroll.vPos, scroll.hasV, scroll.vShown};
  // Paired by index with v above, so a new value must go at the same place in both arrays and the
  // size and loop bound must grow with them.
  int* out[9] = {barW, hOff, hPos, hasH, hShown, vOff, vPos, hasV, vShown};
  for (int i = 0; i < 9; ++i)
    if (out[i]) *out[i] = v[i];
}

int RecordingObjBs::MoveScroll(int vertical, int op, int pos) {
  Rec({u"MoveScroll", N(vertical), N(op), N(pos)});
  return 0;
}
void RecordingObjBs::SetScrollGrid(int fixCols, int fixRows, int fixLastCols, int fixLastRows,
                                   int cols, int rows) {
  Rec({u"SetScrollGrid", N(fixCols), N(fixRows), N(fixLastCols), N(fixLastRows), N(cols), N(rows)});
}
// Logs the position passed in, with 0 for a null pointer, and leaves x and y unchanged.
int RecordingObjBs::ScrollIntoView(int* x, int* y, int w, int h) {
  Rec({u"ScrollIntoView", N(x ? *x : 0), N(y ? *y : 0), N(w), N(h)});
  return 0;
}
void RecordingObjBs::AddScrollBars(int which, int hidden) { Rec({u"AddScrollBars", N(which), N(hidden)}); }
void RecordingObjBs::AddTxtScrollBars(int which, int hidden) {
  Rec({u"AddTxtScrollBars", N(which), N(hidden)});
}
void RecordingObjBs::SetKeyHold(int on) { Rec({u"SetKeyHold", N(on)}); }
void RecordingObjBs::SetMouseHold(int on) { Rec({u"SetMouseHold", N(on)}); }
int RecordingObjBs::IsBtnFocused() { return btnFocused; }
int RecordingObjBs::IsPosByScr() { return posByScr; }
int RecordingObjBs::LoadSrvFile(const zchar* name, int kind, int wait) {
  Rec({u"LoadSrvFile", T(name), N(kind), N(wait)});
  return 0;
}
// Images are looked up by name and temp together. The handle is the entry's position in the map
// plus 1, so the first entry gives 1 and a hit is never null. It is a number for comparing, not a
// real image, and adding entries to localImgs later can shift it.
HIMG RecordingObjBs::LoadImgFile(const zchar* name, int temp, uint32_t* crc) {
  Rec({u"LoadImgFile", T(name), N(temp)});
  auto it = localImgs.find({name ? name : u"", temp});
  // A miss writes 0, so the caller's old checksum doesn't remain.
  if (crc) *crc = it == localImgs.end() ? 0 : it->second;
  if (it == localImgs.end()) return nullptr;
  ++liveImgs;
  return reinterpret_cast<HIMG>(static_cast<uintptr_t>(std::distance(localImgs.begin(), it) + 1));
}
// Balances the count kept by LoadImgFile: after two loads and one delete liveImgs is 1, and 0 at
// the end means that each loaded image was given back. A null handle is logged but not counted.
int RecordingObjBs::DelImg(HIMG image) {
  Rec({u"DelImg"});
  if (image) --liveImgs;
  return 0;
}
void RecordingObjBs::DelFile(const zchar* name, int temp) { Rec({u"DelFile", T(name), N(temp)}); }
void RecordingObjBs::SaveFile(const zchar* name, const void*, int length, int temp) {
  Rec({u"SaveFile", T(name), N(length), N(temp)});
}

// The element's own fmt is returned as it stands, even when a time is asked for; the time part is
// added to the configured dateFmt alone.
const zchar* RecordingObjBs::GetDateFmt(int time) {
  const zchar* own = Find(atts, u"fmt");
  if (own) return own;
  if (!time) return dateFmt.c_str();
  // Kept in a member because the caller gets a pointer to it. The next call that builds a time
  // format replaces the text behind that pointer.
  dateFmtTime_ = dateFmt + u" HH:MM:SS.NNN +ZZ:ZZ";
  return dateFmtTime_.c_str();
}

const zchar* RecordingObjBs::GetNumberFmt() {
  const zchar* own = Find(atts, u"fmt");
  return own ? own : numberFmt.c_str();
}

void RecordingObjBs::Remeasure(int a, int b) { Rec({u"Remeasure", N(a), N(b)}); }
int RecordingObjBs::SetContentDim(int width, int height, DevCon*) {
  Rec({u"SetContentDim", N(width), N(height)});
  return 0;
}
// The device context and the last four ints are left out of the log line, so tests compare
// position, style and colours alone.
void RecordingObjBs::DrawFrame3D(int x, int y, int w, int h, int thickness, int style, int kind,
                                 const zchar* faceClr, const zchar* borderClr, DevCon*, int, int,
                                 int, int) {
  Rec({u"DrawFrame3D", N(x), N(y), N(w), N(h), N(thickness), N(style), N(kind), T(faceClr),
       T(borderClr)});
}
int RecordingObjBs::PaintBkgnd(int x, int y, int w, int h, int foreground, DevCon*, int, int, int,
                               int) {
  Rec({u"PaintBkgnd", N(x), N(y), N(w), N(h), N(foreground)});
  return 1;
}
void RecordingObjBs::PaintStdBox(int flag, int noGapFill, const zchar* txtClr, const zchar* faceClr,
                                 DevCon*, int, int, int, int) {
  Rec({u"PaintStdBox", N(flag), N(noGapFill), T(txtClr), T(faceClr)});
}
void RecordingObjBs::PaintScrollBars(DevCon*, int, int, int, int) { Rec({u"PaintScrollBars"}); }

// ---- TxtEdtDouble ------------------------------------------------------------------------------

void TxtEdtDouble::SetTxt(const zchar* t) {
  // The caret stays where it was, which may now be past the end of the new text; HandleKey allows
  // for that.
  text = t ? t : u"";
  calls.push_back(u"SetTxt|" + text);
}

int TxtEdtDouble::EndEdt() {
  calls.push_back(u"EndEdt");
  // Leaves edit mode but keeps text and caret, so the result can still be read.
  editing = 0;
  return 1;
}

int TxtEdtDouble::SetCaretPos(int code) {
  calls.push_back(u"SetCaretPos|" + N(code));
  // -1 means the end: for "abc" the caret becomes 3. Codes from 0 up are taken as positions
  // without a check against the length, and other negative codes are logged without moving the
  // caret.
  if (code == -1) caret = static_cast<int>(text.size());
  else if (code >= 0) caret = code;
  return 1;
}

int TxtEdtDouble::SetCaretState(int state) {
  calls.push_back(u"SetCaretState|" + N(state));
  // The state also decides whether HandleKey accepts keys: 0 turns typing off. The selection
  // anchor is dropped on every call, even if the state stays the same.
  editing = state;
  selAnchor = -1;
  return 1;
}

void TxtEdtDouble::Clear() {
  calls.push_back(u"Clear");
  text.clear();
  caret = 0;
}

void TxtEdtDouble::GetRect(int* x, int* y, int* w, int* h) {
  int* out[4] = {x, y, w, h};
  for (int i = 0; i < 4; ++i)
    if (out[i]) *out[i] = rect[i];
}

int TxtEdtDouble::Count(const std::u16string& name) const {
  int n = 0;
  for (const std::u16string& c : calls) n += c.substr(0, c.find(u'|')) == name;
  return n;
}

// A small editor for character keys: code 8 deletes the character before the caret and codes from
// 32 up are inserted at it. With "abc" and the caret at 3, code 8 leaves "ab" and caret 2. It
// returns 1 when the text changed and 0 when the key is left to others.
int TxtEdtDouble::HandleKey(VnEvntK* key, int state, Base**) {
  if (!key) return 0;
  int code = 0, kind = 0, shift = 0, ctrl = 0, alt = 0;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  // Logged before the checks below, so keys that are turned down appear too.
  calls.push_back(u"HandleKey|" + N(code) + u"|" + N(state));
  if (!editing || kind != kKeyChar) return 0;
  // SetTxt and SetCaretPos can leave the caret outside the text, and insert or erase beyond the
  // end would throw.
  const size_t at = static_cast<size_t>(std::clamp(caret, 0, static_cast<int>(text.size())));
  if (code == 8) {
    // Nothing stands before the caret, so the key is not taken; at - 1 would wrap round on the
    // unsigned type.
    if (at == 0) return 0;
    text.erase(at - 1, 1);
    caret = static_cast<int>(at) - 1;
  } else if (code >= 32) {
    text.insert(at, 1, static_cast<zchar>(code));
    caret = static_cast<int>(at) + 1;
  } else {
    return 0;
  }
  // Reached after a change to the text only, so a key that returns 0 is never marked here.
  MarkDone(key);
  return 1;
}

// Logs the four box values that have names; the other arguments are dropped, and rect, which
// GetRect reports, is not updated.
void TxtEdtDouble::Place(int, int, int x, int y, int w, int h, int, int, int, int, int, DevCon*) {
  calls.push_back(u"Place|" + N(x) + u"|" + N(y) + u"|" + N(w) + u"|" + N(h));
}

void TxtEdtDouble::SetCellH(int h) { calls.push_back(u"SetCellH|" + N(h)); }

void TxtEdtDouble::SetAtt(const zchar* name, const zchar* value) {
  calls.push_back(u"SetAtt|" + T(name) + u"|" + T(value));
}

void TxtEdtDouble::PaintElm(int focused, int state, DevCon*, int, int, int, int) {
  calls.push_back(u"PaintElm|" + N(focused) + u"|" + N(state));
}
