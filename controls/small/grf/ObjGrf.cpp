// ObjGrf: the chart's value, palettes, slots and layout.
//
// Sections: numbers and palettes | construction | value slots | input | layout
#include "controls/small/grf/ObjGrf.h"

#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>

#include "controls/common/CtlLib.h"
#include "ctl/ObjBs.h"
#include "shared/ztext.h"
#include "win/VnEvnt.h"
#include "xml/AXml.h"
#include "xml/EXml.h"

// ---- Numbers and palettes ---------------------------------------------------------------

namespace grf {

// Turns a value tree into a chart ready to paint. TakeValue, which every setter reaches, replaces
// the owned copy in Data and calls Prepare, and Prepare writes missing names and colours into that
// copy and derives Kind, the counts and the bounds from it. Kind stays kNothing unless the type is
// known and a "categories" child exists. CalcLayout stores the face margins that GetTxtHeight adds
// later, so the layout comes first. Numbers read from the tree go through the reader below, where
// missing or non-finite text counts as 0.
double ReadNum(const zchar* text) {
  if (!text) return 0;
  const double v = TxtToDbl(text);
  return std::isfinite(v) ? v : 0;
}

namespace {

constexpr int kPaletteSize = 20;

// ORDER palettes: the columns "1" to "4", then "5", then the one of every other value.
// Palette "2" is palette "1" reversed, so it is not stored.
constexpr const zchar* kPalettes[5][kPaletteSize] = {
    {u"139,184,198", u"0,164,197", u"84,125,143", u"0,137,183", u"105,152,175",
     u"0,110,165", u"20,86,130", u"38,81,144", u"27,117,112", u"20,105,60",
     u"88,193,101", u"30,66,35", u"158,206,94", u"227,232,90", u"252,242,83",
     u"252,188,88", u"200,116,54", u"243,115,68", u"239,52,59", u"208,89,94"},
    {u"200,225,255", u"255,200,225", u"255,255,200", u"200,255,255", u"255,200,200",
     u"200,255,200", u"200,200,255", u"255,225,200", u"255,255,225", u"255,200,255",
     u"225,255,255", u"225,200,200", u"200,225,200", u"255,225,255", u"200,200,225",
     u"200,225,225", u"225,200,225", u"200,200,200", u"225,225,225", u"225,225,255"},
    {u"21,27,84", u"43,84,126", u"21,27,141", u"0,65,194", u"72,99,160",
     u"21,105,199", u"53,126,199", u"0,32,194", u"82,123,196", u"105,96,235",
     u"101,158,199", u"72,138,199", u"100,149,237", u"149,185,199", u"56,172,236",
     u"130,202,236", u"180,207,236", u"175,220,236", u"53,45,126", u"43,133,213"},
    {u"1,66,122", u"255,213,4", u"75,75,75", u"150,150,150", u"2,99,183",
     u"255,255,8", u"120,120,120", u"200,200,200", u"0,46,85", u"179,149,3",
     u"50,50,50", u"110,110,110", u"2,132,244", u"255,255,100", u"175,175,175",
     u"230,230,230", u"0,33,61", u"128,107,2", u"35,35,35", u"65,65,65"},
    {u"60,100,148", u"150,61,59", u"121,146,68", u"99,77,126", u"57,134,155",
     u"194,117,53", u"73,120,177", u"179,74,71", u"145,175,83", u"119,93,151",
     u"70,161,185", u"231,140,65", u"126,155,200", u"202,126,125", u"174,198,131",
     u"155,137,179", u"124,187,207", u"248,170,121", u"182,195,220", u"221,182,181"},
};

}  // namespace

const zchar* PaletteClr(const zchar* clrSet, int entry) {
  // The second modulo brings negative entries into range as well: 23 gives 3, and -1 gives (-1 +
  // 20) % 20 = 19.
  entry = ((entry % kPaletteSize) + kPaletteSize) % kPaletteSize;
  // Just a one-character text can pick a palette; null, empty or longer texts such as "12" become
  // 0 and reach the default.
  const zchar c = clrSet && clrSet[0] && !clrSet[1] ? clrSet[0] : 0;
  switch (c) {
    case '1': return kPalettes[0][entry];
    // Entry 0 reads index 19 of the first palette, entry 19 reads index 0.
    case '2': return kPalettes[0][kPaletteSize - 1 - entry];
    case '3': return kPalettes[1][entry];
    case '4': return kPalettes[2][entry];
    case '5': return kPalettes[3][entry];
    default: return kPalettes[4][entry];
  }
}

}  // namespace grf

namespace {

const CtlAttDefault kDefaults[] = {
    {u"brdr", u"1,0"},           {u"clr", u"50,50,50"},      {u"bclr", u"255,255,255"},
    {u"clrBrdr", u"210,210,210"}, {u"fnt", u"Arial,15"},
};

bool Is(const zchar* a, const zchar* b) { return a && TxtCmp(a, b) == 0; }

size_t CountOf(EXml* e) { return e ? e->GetChildCount(nullptr) : 0; }

// The cap keeps the cast to int from overflowing on a huge count.
int ClampCount(size_t n) { return n > 100000000 ? 100000000 : static_cast<int>(n); }

// The attribute, written with the generated text when the element has none.
void FillMissing(EXml* e, const zchar* name, const std::u16string& text) {
  // An attribute that is already there is left alone, so preparing the same tree twice changes
  // nothing the second time.
  if (e && !e->FindAtt(name)) e->SetAttVal(name, text.c_str());
}

std::u16string Numbered(const zchar* prefix, size_t n) {
  return prefix + FromUtf8(std::to_string(n));
}

}  // namespace

// ---- Construction --------------------------------------------------------------------------

ObjGrf::ObjGrf(ObjBs* host) : CtlSmall(host, u"grf", kDefaults, std::size(kDefaults)) {
  // Both attributes are stored in the host, so without one there is nothing to set.
  if (!Host) return;
  Host->SetAtt(u"id", u"Graph");
  Host->SetAtt(u"dim", u"23,185");
}

ObjGrf::~ObjGrf() { CtlDelElm(Data); }

// ---- Value slots ---------------------------------------------------------------------------

int ObjGrf::Prepare() {
  // Everything is reset before the early returns below, so a cleared or unknown value leaves no
  // numbers of the previous one behind.
  MaxVal = MinVal = Total = 0;
  CatCount = SerCount = 0;
  Kind = kNothing;
  if (!Data) return Kind;
  const zchar* type = Data->GetAttValOrNull(u"type");
  const bool bars = Is(type, u"bar") || Is(type, u"line");
  const bool pie = Is(type, u"pie") || Is(type, u"donut");
  EXml* cats = bars || pie ? Data->GetChild(u"categories", 0, 0, 0) : nullptr;
  if (!cats) return Kind;
  Kind = Is(type, u"bar") ? kBar : Is(type, u"line") ? kLine : Is(type, u"pie") ? kPie : kDonut;

  // Colours go by series for bars and lines, by category for pies; each use takes the
  // next palette entry.
  const zchar* clrSet = GetAtt(u"clrSet");
  int cursor = 0;
  CatCount = ClampCount(CountOf(cats));
  for (int i = 0; i < CatCount; ++i) {
    EXml* cat = cats->GetChildAt(static_cast<size_t>(i));
    FillMissing(cat, u"name", Numbered(u"Elm ", static_cast<size_t>(i) + 1));
    // The cursor moves on only when a colour is written: if the second of three categories has its
    // own, the first gets entry 0 and the third entry 1.
    if (pie && cat && !cat->FindAtt(u"clr")) cat->SetAttVal(u"clr", grf::PaletteClr(clrSet, cursor++));
  }
  EXml* series = Data->GetChild(u"series", 0, 0, 0);
  SerCount = ClampCount(CountOf(series));
  if (bars) {
    for (int j = 0; j < SerCount; ++j) {
      EXml* s = series->GetChildAt(static_cast<size_t>(j));
      if (!s) continue;
      FillMissing(s, u"name", Numbered(u"Serie ", static_cast<size_t>(j) + 1));
      if (!s->FindAtt(u"clr")) s->SetAttVal(u"clr", grf::PaletteClr(clrSet, cursor++));
      // Values beyond the last category are ignored: five values over three categories count as
      // three.
      const size_t n = std::min(CountOf(s), static_cast<size_t>(CatCount));
      for (size_t m = 0; m < n; ++m) {
        EXml* v = s->GetChildAt(m);
        const double x = grf::ReadNum(v ? v->GetVal() : nullptr);
        // Both bounds start at 0, so zero is inside them even when all values lie on one side of
        // it.
        MaxVal = std::max(MaxVal, x);
        MinVal = std::min(MinVal, x);
      }
    }
    // Bounds go out to whole numbers only when the maximum is above 1: 7.2 and -3.5 become 8 and
    // -4, while a maximum of 0.8 leaves both as they are.
    if (MaxVal > 1) {
      MaxVal = std::ceil(MaxVal);
      MinVal = std::floor(MinVal);
    }
  } else if (SerCount > 0) {
    // Pies and donuts use the first series alone, though SerCount keeps the full count. A null
    // child is harmless, as FillMissing and CountOf both accept it.
    EXml* s = series->GetChildAt(0);
    FillMissing(s, u"name", u"Serie 1");
    const size_t n = std::min(CountOf(s), static_cast<size_t>(CatCount));
    for (size_t m = 0; m < n; ++m) {
      EXml* v = s->GetChildAt(m);
      // Absolute values keep the sum from cancelling out: -3 and 5 add up to 8.
      Total += std::fabs(grf::ReadNum(v ? v->GetVal() : nullptr));
    }
  }
  return Kind;
}

void ObjGrf::TakeValue(EXml* node) {
  // The copy is made before the old tree is freed, because node may be Data itself, as when
  // CopyValFrom is given this same chart.
  EXml* copy = node ? CtlNvoElmCopy(node) : nullptr;
  CtlDelElm(Data);
  Data = copy;
  try {
    // Prepare sets Kind before it fills in names and colours, so after an exception Kind has to be
    // put back to kNothing.
    Prepare();
  } catch (...) {
    // A value that cannot be prepared draws nothing.
    Kind = kNothing;
  }
}

int ObjGrf::GetTxtHeight() {
  const zchar* dim = Host ? Host->GetAtt(u"dim", 0, 0) : nullptr;
  // The margins are those of the last CalcLayout, and 0 before the first.
  return ctl::PairNum(dim, 1) + Margins[1] + Margins[3];
}

void ObjGrf::SetValXml(EXml* node) {
  TakeValue(node);
  if (Host) Host->Redraw(0);
}

void ObjGrf::CopyValFrom(BotonVrt* other) {
  // Only another chart of this library has a value tree to copy.
  if (!other || !Is(other->GetTypeName(), u"grf")) return;
  // The type name alone does not prove the class; when the cast fails, the present value stays.
  auto* chart = dynamic_cast<ObjGrf*>(other);
  if (chart) TakeValue(chart->Data);
}

int ObjGrf::WriteValRec(EXml* rec, const zchar*, int, int, EXml*) {
  // The record receives the prepared tree, including names and colours that Prepare filled in.
  if (rec) rec->Copy(Data);
  return 1;
}

int ObjGrf::ReadValRec(int, int, int, int, int, EXml* value, int, int, int, EXml*, int, int) {
  SetValXml(value);
  return 1;
}

void ObjGrf::XchgValXml(EXml* node, int read) {
  // A nonzero read takes the value in, and a null node then empties the chart; otherwise the
  // chart's tree is copied out into node.
  if (read) SetValXml(node);
  else if (node) node->Copy(Data);
}

// ---- Input -----------------------------------------------------------------------------------

int ObjGrf::OnDblClick(VnEvntM* m) {
  // The chart takes every double click, so that the host does not run the script again.
  if (Host && CanFocus() == 1 && Host->IsModifiable() == 1) RunOwnScript(u"OnMouseD");
  ctl::Consume(m);
  return 1;
}

// The text is dropped; with the focus the paste is still reported as handled.
int ObjGrf::PasteTxt(const zchar*) { return FocusState != 0 ? 1 : 0; }

// ---- Layout ------------------------------------------------------------------------------------

void ObjGrf::CalcLayout(int* left, int* top, int* right, int* bottom, int* columns, int* height,
                        int* descent, DevCon* dc) {
  const zchar* dim = Host ? Host->GetAtt(u"dim", 0, 0) : nullptr;
  if (columns) *columns = ctl::PairNum(dim, 0);
  if (descent) *descent = 0;
  // This fills Margins, so it must run before the heights below are added up.
  MeasureFace(dc, Margins);
  TxtHeight = ctl::PairNum(dim, 1) + Margins[3] + Margins[1];
  if (height) *height = TxtHeight;
  // With "dim" at "23,185" and margins of 1, the height is 187 and the descent 187 / 6 + 1 = 32.
  if (descent) *descent = TxtHeight / 6 + Margins[3];
  int* out[4] = {left, top, right, bottom};
  for (int i = 0; i < 4; ++i)
    if (out[i]) *out[i] = Margins[i];
}
