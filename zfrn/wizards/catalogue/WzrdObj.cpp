// The catalogue form objects: construction over the layout tree, measuring, placing and
// the XML of groups and fields.
//
// Sections: helpers; the base; fields (measure, place, XML); images; groups.
#include "zfrn/wizards/catalogue/WzrdObj.h"

#include <algorithm>

#include "api/ApiTbl.h"
#include "shared/ztext.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/WzrdDef.h"
#include "zfrn/wizards/WzrdOut.h"

// ---- Helpers -------------------------------------------------------------------------------

namespace {

int Int(const std::u16string& t) { return TxtToInt(t.c_str()); }
// Rounds up for positive values and truncates toward zero otherwise: 73 over 10 gives 8, -15 over
// 10 gives -1.
int CeilDiv(int v, int d) { return v > 0 ? (v + d - 1) / d : v / d; }

// Climbs the parent links to the top object, whose msrFnt and msrSeen the whole tree shares. The
// cast needs that top object to be a group, so a field must not be measured without a parent.
WzrdGrp& Root(WzrdObj& o) {
  WzrdObj* root = &o;
  while (root->parent) root = root->parent;
  return static_cast<WzrdGrp&>(*root);
}
// The platform makes a font on every change, so a font is set only when it differs from
// the one the form set last.
void SetFnt(WzrdObj& o, const std::u16string& fnt) {
  std::u16string& last = Root(o).msrFnt;
  if (last == fnt) return;
  // The name is recorded even when there is no platform call to make, because Dim builds its keys
  // from it.
  last = fnt;
  ApiTbl* api = Frn().api;
  if (api && api->MsrSetFnt) api->MsrSetFnt(fnt.c_str());
}
// The extent of the text in the measuring font; 0 and 0 when it cannot be measured. Every
// field measures the reference text and most measure their name twice: the form keeps
// what it measured by font and text.
void Dim(WzrdObj& o, const std::u16string& text, int* w, int* h) {
  WzrdGrp& root = Root(o);
  // The font is part of the key because the same text measures differently in another font, so
  // SetFnt has to run before Dim. The line break keeps the font name and the text apart.
  std::u16string key = root.msrFnt;
  key.push_back(u'\n');
  key.append(text);
  if (auto it = root.msrSeen.find(key); it != root.msrSeen.end()) {
    *w = it->second.first;
    *h = it->second.second;
    return;
  }
  ApiTbl* api = Frn().api;
  *w = *h = 0;
  if (!api || !api->MsrGetDim || !api->MsrGetDim(w, h, text.c_str(), -1)) *w = *h = 0;
  // A failed measurement is kept as 0 and 0 too, so the same font and text are not tried again on
  // this form.
  root.msrSeen.emplace(std::move(key), std::make_pair(*w, *h));
}

// The part of the text after the n-th ';' (n from 1), up to the next; empty when absent.
std::u16string Part(const std::u16string& text, int n) {
  // For "a;b;c", n = 1 gives "b", n = 2 gives "c" and n = 3 gives an empty text. The piece before
  // the first ';' cannot be reached this way.
  size_t at = 0;
  for (int i = 0; i < n; ++i) {
    at = text.find(u';', at);
    if (at == std::u16string::npos) return u"";
    ++at;
  }
  const size_t end = text.find(u';', at);
  return text.substr(at, end == std::u16string::npos ? std::u16string::npos : end - at);
}

EXml* Entry(EXml* styles, const zchar* name) { return styles ? styles->GetChild(name, 0, 0, 0) : nullptr; }

// The event list "name=handler;..." as a map element in order; a repeated name keeps the
// last handler. A piece without "=", with an empty name or a name that an attribute cannot
// carry is left out.
class Events {
public:
  explicit Events(const std::u16string& list) : map_(Frn().xml) {
    if (!map_) return;
    size_t at = 0;
    // The test includes the end of the list, so an empty list or a trailing ';' yields one more
    // empty piece, which the '=' test drops. The step to end + 1 then ends the loop.
    while (at <= list.size()) {
      size_t end = list.find(u';', at);
      if (end == std::u16string::npos) end = list.size();
      const std::u16string piece = list.substr(at, end - at);
      // Splits at the first '=', so a handler may itself contain '='. It cannot contain ';', which
      // ends the piece.
      const size_t eq = piece.find(u'=');
      if (eq != std::u16string::npos && WzrdIsName(std::u16string_view(piece).substr(0, eq)))
        map_->GetChild(piece.substr(0, eq).c_str(), 0, 1, 1)->SetVal(piece.substr(eq + 1).c_str());
      at = end + 1;
    }
  }
  bool Has(const zchar* name) const { return map_ && map_->GetChild(name, 0, 0, 0); }
  // Gives 0 when there is no map, which also keeps the loop in Write from touching it.
  size_t Count() const { return map_ ? map_->GetChildCount(nullptr) : 0; }
  void Write(WzrdOut& out) const {
    for (size_t i = 0; i < Count(); ++i) out.Att(map_->GetChildAt(i)->GetName(), map_->GetChildAt(i)->GetVal());
  }

private:
  WzrdElm map_;
};

}  // namespace

// ---- The base ------------------------------------------------------------------------------

WzrdObj::WzrdObj(EXml* e, EXml* styles, const zchar* kind, WzrdGrp* p)
    : elem(e), kindStyle(Entry(styles, kind)), txtStyle(Entry(styles, u"txt")), parent(p) {}

std::u16string WzrdObj::Att(const zchar* name) const { return elem ? elem->GetAttVal(name) : u""; }
int WzrdObj::AttInt(const zchar* name) const { return Int(Att(name)); }

// The element's own fnt wins, then the style entry: the kind's for which = 0, the label's "txt"
// entry otherwise. The fixed font is the last resort, so the result is never empty.
std::u16string WzrdObj::GetFnt(int which) const {
  std::u16string f = Att(u"fnt");
  if (!f.empty()) return f;
  EXml* style = which == 0 ? kindStyle : txtStyle;
  if (style && *style->GetAttVal(u"fnt")) return style->GetAttVal(u"fnt");
  return u"Arial,16";
}

std::u16string WzrdObj::Brdr() const {
  std::u16string b = Att(u"brdr");
  if (b.empty() && kindStyle) b = kindStyle->GetAttVal(u"brdr");
  return b;
}

// Runs last in the Measure methods. It replaces the raw text width they left in labelW with one in
// columns, and it can raise the height but not lower it. Without a name, both stay as they were.
void WzrdObj::MeasureLabel() {
  const std::u16string name = Att(u"name");
  if (name.empty()) return;
  SetFnt(*this, GetFnt(1));
  int lw, lh;
  Dim(*this, name, &lw, &lh);
  // Ten measured units make one column and two columns are added as a gap: a text 73 wide gives 8
  // + 2 = 10.
  labelW = CeilDiv(lw, 10) + 2;
  height = std::max(height, lh + 2);
}

// s, p and w are running maxima shared by the siblings, while h is overwritten with this object's
// own height. With the label column at 5 and a label 10 wide, the input column becomes at least
// 15.
void WzrdObj::ArrangeLeaf(int* s, int* p, int* h, int* w) {
  *s = std::max(*s, kWzrdLabelX);
  labelX = *s;
  *p = std::max(*p, labelX + labelW);
  inputX = *p;
  *w = std::max(*w, width);
  *h = height;
}

// ---- Fields --------------------------------------------------------------------------------

void WzrdFld::Measure() {
  const std::u16string obj = Att(u"obj");
  labelW = width = height = 0;
  // The cap applies to nc alone. Types 2 and 3 then override it with fixed widths, a negative
  // width becomes 8 and 1 becomes 2, while 0 stays 0.
  width = std::min(AttInt(u"nc"), kWzrdMaxCols);
  const int type = AttInt(u"type");
  if (type == 2) width = 10;
  else if (type == 3) width = 15;
  else if (width < 0) width = 8;
  else if (width == 1) width = 2;
  const std::u16string prm = Att(u"objParams");
  // Only an inp whose objParams starts with '1' can take several rows: "1;3" sets rows to 3. A
  // count of 1 or less leaves rows unchanged.
  if (obj == u"inp" && !prm.empty() && prm[0] == u'1') {
    const int r = Int(Part(prm, 1));
    if (r > 1) rows = r;
  }
  SetFnt(*this, GetFnt(0));
  int w, h;
  Dim(*this, kWzrdRefTxt, &w, &h);
  // Scales the width by how wide the reference text came out against kWzrdRefW: at one and a half
  // times that, 10 becomes 15. Multiplying first keeps the integer division from losing the ratio.
  // An unmeasured text leaves the width unscaled.
  if (w != 0) width = w * width / kWzrdRefW;
  Dim(*this, Att(u"name"), &labelW, &height);
  height = height ? height : 20;
  // Rows multiply the text height before the border is added, so the border counts once: height
  // 16, 3 rows and border 1 give 48 + 2 + 2 = 52.
  if (rows > 1) height *= rows;
  height += 2 * Int(Brdr()) + 2;
  if (obj == u"edt" || obj == u"cmb") width += 2, height += 4;
  MeasureLabel();
}

void WzrdFld::Arrange(int* s, int* p, int* h, int* w) { ArrangeLeaf(s, p, h, w); }

void WzrdFld::WriteDim(WzrdOut& out) {
  out.Raw(u" dim=\"").Int(width).Chr(u',').Int(rows).Chr(u'"');
}

void WzrdChck::WriteDim(WzrdOut& out) { out.Raw(u" dim=\"2,16\""); }

// Writes the label on one line and the control on the next. It needs the columns set by Arrange.
// Handlers listed in evnts take precedence: a default is written only where the list has none of
// that name.
void WzrdFld::WriteXml(int depth, WzrdOut& out) {
  const std::u16string obj = Att(u"obj"), id = Att(u"id"), name = Att(u"name"), dscr = Att(u"dscr");
  const std::u16string style = Att(u"style"), fmt = Att(u"fmt"), tblPg = Att(u"tblPg");
  const std::u16string prm = Att(u"objParams"), nc = Att(u"nc");
  const int type = AttInt(u"type");
  const bool key = AttInt(u"pk") != 0;
  const Events ev(Att(u"evnts"));
  const bool isInp = obj == u"inp", isEdt = obj == u"edt", isCmb = obj == u"cmb";

  out.Tabs(depth + 2).Empty(u"tab");
  if (obj != u"but" && !name.empty()) {
    out.Open(u"txt");
    // The label is as wide as the distance to the input column, which lines up the inputs of one
    // group. No dim is written when that distance is not positive.
    if (inputX - labelX > 0) out.Att(u"dim", inputX - labelX);
    if (!style.empty()) out.Att(u"style", style);
    out.End().Xml(name).Close(u"txt").Empty(u"tab");
  }
  out.Eol().Tabs(depth + 1).Open(obj);
  if (!id.empty()) out.Att(u"id", id);
  WriteDim(out);
  if (isInp || isEdt) {
    switch (type) {
      case 1: out.Att(u"type", u"number").Att(u"nd", Att(u"nd")); break;
      case 2: out.Att(u"type", u"number").Att(u"nd", u"-1"); break;
      case 3: out.Att(u"type", u"timestamp"); break;
      case 4: out.Att(u"type", u"capital"); break;
      case 5: out.Att(u"type", u"folio"); break;
      case 6: out.Att(u"type", u"password"); break;
      default: break;
    }
    if (!fmt.empty()) out.Att(u"fmt", fmt);
    if (Int(nc) != 0) out.Att(u"nc", nc);
    else if (type == 2) out.Att(u"nc", u"17");
    if (isInp && !prm.empty() && prm[0] == u'1') {
      // The two separators count only when text follows them.
      const size_t a = prm.find(u';');
      const size_t b = a == std::u16string::npos ? a : prm.find(u';', a + 1);
      if (a != std::u16string::npos && a + 1 < prm.size() && b != std::u16string::npos && b + 1 < prm.size()) {
        // The first number is cut out with the second still behind it, so this relies on TxtToInt
        // stopping at the ';'. "1;3;40" writes nr="3,40".
        const int r = Int(prm.substr(a + 1)), n = Int(prm.substr(b + 1));
        if (r >= 2 && n >= 1) out.Raw(u" nr=\"").Int(r).Chr(u',').Int(n).Chr(u'"');
      }
    }
  } else if (obj == u"but") {
    if (!name.empty()) out.Att(u"text", name);
  } else if (obj == u"img") {
    out.Att(u"bPx", u"Y");
    if (auto* img = dynamic_cast<WzrdImg*>(this); img && img->image) out.Att(u"img", *img->image);
  }
  if (!dscr.empty()) out.Att(u"tooltip", dscr);
  if (obj == u"chck") out.Att(u"YN", prm.empty() ? u"10" : prm);
  if (isInp || isEdt || isCmb) {
    if (isEdt) {
      // Without a handler of its own the button takes the first that fits: the date dialog for
      // type 3, the search for a key, then the dialog of tblPg.
      if (!ev.Has(u"OnButton")) {
        if (type == 3) out.Att(u"OnButton", u"DialogCond(_zs_date," + id + u")");
        else if (key) out.Att(u"OnButton", u"Search()");
        else if (!tblPg.empty()) out.Att(u"OnButton", u"DialogCond(" + tblPg + u"," + id + u")");
      }
    }
    // A key field searches on F9, a date field opens the date dialog: an edt key date gets
    // the search, like every key, and keeps the date dialog on its button.
    if (key && isEdt && !ev.Has(u"OnF9")) out.Att(u"OnF9", u"Search()");
    else if (type == 3 && !ev.Has(u"OnF9")) out.Att(u"OnF9", u"DialogCond(_zs_date," + id + u")");
    if ((isInp || isEdt) && !tblPg.empty() && !ev.Has(u"OnF10"))
      out.Att(u"OnF10", u"DialogCond(" + tblPg + u"," + id + u")");
  }
  // An addlElm of exactly "Y" suppresses the default handler. Otherwise a change in a key field
  // searches for the match and a change elsewhere updates the field, with a further argument of 1
  // for a cmb.
  if (obj != u"but" && obj != u"img" && Att(u"addlElm") != u"Y" && !ev.Has(u"OnChange")) {
    if (key) out.Att(u"OnChange", u"Srch(match)");
    else out.Att(u"OnChange", u"Update(" + id + (isCmb ? u",1)" : u")"));
  }
  if (obj == u"img" && ev.Count()) out.Att(u"available", u"Y");
  // Comes after the defaults. The Has tests above keep OnButton, OnF9, OnF10 and OnChange from
  // being written twice on one element.
  ev.Write(out);
  if (!style.empty()) out.Att(u"style", style);
  else if (key) out.Att(u"style", u"PK");
  out.EndEmpty();
  if (!tblPg.empty()) {
    std::u16string s;
    // A cmb passes a longer argument list, whose ending depends on whether both the second and
    // third parts of objParams are filled: "1;2;b;c" gets the one ending in 2.
    if (isCmb) s = !Part(prm, 2).empty() && !Part(prm, 3).empty() ? u",,11112" : u",,11111";
    out.Empty(u"sp").Open(u"img").Att(u"id", u"FKimg").Att(u"dim", u"30,20").Att(u"bPx", u"Y");
    out.Att(u"available", u"Y").Att(u"img", u"_Find.png").Att(u"OnEnter", u"DialogCond(" + tblPg + u"," + id + s + u")");
    out.Raw(u" />");
  }
  out.Empty(u"br").Eol();
}

// ---- Images --------------------------------------------------------------------------------

WzrdImg::WzrdImg(EXml* e, EXml* styles, WzrdGrp* p) : WzrdFld(e, styles, u"img", p) {
  // "logo.png;120;40" gives the image name logo.png and the size 120 by 40. With no name before
  // the first ';', image stays null and WriteXml leaves out the img attribute.
  const std::u16string prm = Att(u"objParams");
  const std::u16string name = prm.substr(0, prm.find(u';'));
  if (!name.empty()) image = std::make_unique<std::u16string>(name);
  imgW = Int(Part(prm, 1));
  imgH = Int(Part(prm, 2));
}

void WzrdImg::Measure() {
  labelW = height = 0;
  // The width comes from the image and not from nc: 120 gives 12 columns, then scaled like a
  // field's.
  width = CeilDiv(imgW, 10);
  SetFnt(*this, GetFnt(0));
  int w, h;
  Dim(*this, kWzrdRefTxt, &w, &h);
  if (w != 0) width = w * width / kWzrdRefW;
  Dim(*this, Att(u"name"), &labelW, &height);
  // A given image height replaces the text height: 40 with border 1 gives 40 + 2 + 2 = 44.
  // Otherwise the text height counts, or 20 if that is 0.
  height = (imgH >= 1 ? imgH : height ? height : 20) + 2 * Int(Brdr()) + 2;
  MeasureLabel();
}

void WzrdImg::WriteDim(WzrdOut& out) {
  // Writes the size as given in objParams, not the measured width and height, which serve the
  // layout.
  out.Raw(u" dim=\"").Int(imgW).Chr(u',').Int(imgH).Chr(u'"');
}

// ---- Groups --------------------------------------------------------------------------------

WzrdGrp::WzrdGrp(int main, EXml* e, EXml* styles, WzrdGrp* p)
    : WzrdObj(e, styles, main ? u"MainGrp" : u"IntGrp", p), isMain(main) {
  if (!elem) return;
  // This changes the layout tree itself: an element without obj is marked as a group from here on.
  if (!*elem->GetAttVal(u"obj")) elem->SetAttVal(u"obj", u"grp");
  // Builds the tree recursively through nested groups. Each child keeps a pointer to this group as
  // its parent, so the group must stay at its address while the children live.
  for (size_t i = 0; i < elem->GetChildCount(nullptr); ++i) {
    EXml* c = elem->GetChildAt(i);
    const std::u16string k = c->GetAttVal(u"obj");
    std::unique_ptr<WzrdObj> o;
    if (k == u"grp") o = std::make_unique<WzrdGrp>(0, c, styles, this);
    else if (k == u"inp") o = std::make_unique<WzrdInp>(c, styles, this);
    else if (k == u"edt") o = std::make_unique<WzrdEdt>(c, styles, this);
    else if (k == u"cmb") o = std::make_unique<WzrdCmb>(c, styles, this);
    else if (k == u"bot" || k == u"but") o = std::make_unique<WzrdBot>(c, styles, this);
    else if (k == u"ratio") o = std::make_unique<WzrdRatio>(c, styles, this);
    else if (k == u"chck") o = std::make_unique<WzrdChck>(c, styles, this);
    else if (k == u"img") o = std::make_unique<WzrdImg>(c, styles, this);
    // An element with an unknown obj creates nothing and is left out, so count can be smaller than
    // the number of child elements.
    if (o) children.push_back(std::move(o));
  }
  count = static_cast<int>(children.size());
}

// Sets no size for the group itself; Arrange derives that from the children.
void WzrdGrp::Measure() {
  for (auto& c : children) c->Measure();
}

// The columns l and in are local, so each group aligns its own children. The first pass finds the
// widest label and input, since early children have not yet seen the later ones.
void WzrdGrp::Arrange(int* s, int* p, int* hOut, int* wMax) {
  const int hs = kindStyle ? Int(kindStyle->GetAttVal(u"hSpace")) : 0;
  const std::u16string brdr = Brdr();
  const size_t comma = brdr.find(u',');
  // The border text holds the border and then an optional margin: "2,5" gives b = 2 and m = 5.
  // Without a comma the margin is 0.
  const int b = Int(brdr), m = comma == std::u16string::npos ? 0 : Int(brdr.substr(comma + 1));
  int l = 0, in = 0, h = 0, w = 0, total = 20;
  for (auto& c : children) c->Arrange(&l, &in, &h, &w);
  // The second pass places every child at the columns the first one found.
  for (auto& c : children) {
    c->Arrange(&l, &in, &h, &w);
    // The child has just overwritten h, so this adds that child's own height. Summing in the first
    // pass as well would count each child twice.
    total += h + hs;
  }
  labelW = labelX = inputX = 0;
  // With w = 20, in = 15 and m = 5 this is (350 + 10 + 41) / 10 = 40.
  width = (10 * (w + in) + 2 * m + 41) / 10;
  // Turns the sum into steps of 20 and adds one: a total of 70 with b = 2 gives 75, rounded up to
  // 4 steps, so 5.
  height = CeilDiv(total + 2 * b + 1, 20) + 1;
  // Through wMax a nested group grows to the widest sibling; the parent's second pass gives that
  // width to the groups placed before it too.
  width = std::max(width, *wMax);
  *s = std::max(*s, kWzrdLabelX);
  labelX = *s;
  *p = std::max(*p, labelX);
  inputX = *p;
  *wMax = std::max(*wMax, width);
  *hOut = height;
}

void WzrdGrp::WriteDim(WzrdOut& out) {
  if (isMain) out.Raw(u" dim=\"1,-1,10,20\"");
  else out.Raw(u" dim=\"").Int(width).Chr(u',').Int(height).Raw(u",10,20\"");
}

void WzrdGrp::WriteXml(int depth, WzrdOut& out) {
  const std::u16string id = Att(u"id"), name = Att(u"name"), style = Att(u"style");
  // The description stands in as the title when the group has no name.
  const std::u16string title = name.empty() ? Att(u"dscr") : name;
  out.Tabs(depth + 1).Open(u"grp");
  if (!id.empty()) out.Att(u"id", id);
  else if (isMain) out.Att(u"id", u"z_MainGrp");
  WriteDim(out);
  if (isMain) out.Att(u"unfont", u"0");
  if (!title.empty()) out.Att(u"tit", title);
  // The paging, delete and exit keys go on the outermost group alone, which also takes the MainGrp
  // style whatever its own style says.
  if (depth == 0) {
    out.Att(u"OnPgUp", u"Srch(prv)").Att(u"OnPgDn", u"Srch(nxt)").Att(u"OnCtrIni", u"Srch(ini)");
    out.Att(u"OnCtrEnd", u"Srch(end)").Att(u"OnCtrDel", u"Delete()").Att(u"OnEnter", u"Exit()");
    out.Att(u"style", u"MainGrp");
  } else {
    out.Att(u"style", style.empty() ? u"IntGrp" : style);
  }
  out.End();
  if (isMain) out.Empty(u"br");
  out.Eol();
  for (auto& c : children) c->WriteXml(depth + 1, out);
  out.Tabs(depth + 1).Close(u"grp");
  if (!isMain) out.Empty(u"br").Empty(u"br");
  out.Eol();
}

void WzrdGrp::WritePag(WzrdOut& out) {
  // The order matters: Arrange uses the sizes from Measure, and WriteXml uses the columns and
  // sizes from Arrange. The maxima start at 0, and what they end up holding is not needed here.
  Measure();
  int s = 0, p = 0, h = 0, w = 0;
  Arrange(&s, &p, &h, &w);
  WriteXml(0, out);
}
