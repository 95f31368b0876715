// REP: report methods forwarded to the script bridge, and the reading of page settings.
#include "RepObj.h"

#include <cmath>
#include <vector>

#include "ScrCtx.h"
#include "scr/MnjFrnScr.h"
#include "shared/ztext.h"
#include "xml/EXml.h"

namespace {

// Collects a report call argument by argument and then forwards it to the script bridge. BeginCall
// empties the list and keeps the method name, AddArg fills the next slot, and Invoke finds the
// name in the table and reads the slots through Text and Elm. These calls must come in that order,
// because the list, the count and the name are shared state of the object. Page settings are first
// parsed into a plain record, which SetPage then spreads over one bridge call.
const zchar kEmpty[] = u"";

// ORDER RepMethod
enum RepMethod : int {
  // The values index kRepMethods, so both lists must change together and in the same order. The
  // assertion below compares only their lengths and would not notice two swapped names.
  kSetSource, kSource, kExe, kRst, kSet, kGetAtt, kSetAtt, kNewPag, kWinUp, kWin, kPrint,
  kPage, kExport, kRepMethodCount
};
const zchar* const kRepMethods[] = {u"setSource", u"source", u"exe",    u"rst",  u"set",
                                    u"getAtt",    u"setAtt", u"newPag", u"Win",  u"win",
                                    u"print",     u"page",   u"export"};
static_assert(sizeof(kRepMethods) / sizeof(kRepMethods[0]) == kRepMethodCount);

int FindMethod(const zchar* name) {
  if (!name) return -1;
  for (int i = 0; i < kRepMethodCount; ++i)
    if (TxtCmp(name, kRepMethods[i]) == 0) return i;
  return -1;
}

// A decimal number in hundredths, truncated toward zero. The nudge keeps values written
// with two decimals exact (0.29 is 28.999... in binary).
int Hundredths(const zchar* text) {
  double v = TxtToDbl(text) * 100.0;
  v += v < 0 ? -1e-7 : 1e-7;
  // Written as a negation so that a NaN, which fails both comparisons, also gives 0. The bound
  // keeps the conversion inside the range of int.
  if (!(v > -2e9 && v < 2e9)) return 0;
  return static_cast<int>(std::trunc(v));
}

// "a,b,c": up to n numbers in hundredths; missing ones are 0.
void HundredthsList(const zchar* text, int* out[], int n) {
  // Each number is read from the rest of the text, then the pointer moves past the next comma.
  // "8.5,11" gives 850 and 1100; "1" with four outputs gives 100, 0, 0, 0.
  const zchar* p = text;
  for (int i = 0; i < n; ++i) {
    *out[i] = p ? Hundredths(p) : 0;
    if (p) {
      p = TxtChr(p, ',');
      if (p) ++p;
    }
  }
}

bool FirstIs(const zchar* v, zchar a, zchar b) { return v[0] == a || v[0] == b; }

bool StartsWith(const zchar* s, const zchar* prefix) {
  return TxtCmpN(s, prefix, TxtLen(prefix)) == 0;
}

}  // namespace

// ===== Page settings ==========================================================================

RepPageSet ParseRepPage(const zchar* const* texts, int count) {
  // Texts may be positional, keyed, or positional first and keyed after; the first recognised key
  // ends the positional part. Texts beyond the twentieth are ignored.
  RepPageSet s;
  bool keyed = false;
  int pos = 0;
  if (count > 20) count = 20;
  for (int i = 0; i < count; ++i) {
    const zchar* t = texts[i] ? texts[i] : kEmpty;
    // A key is recognised only when a value follows it.
    auto key = [&](const zchar* k) -> const zchar* {
      size_t n = TxtLen(k);
      // The comparison comes first: once the prefix matches, t has at least n characters and t[n]
      // can be read. A bare "copies=" is therefore no key and counts as a positional text if no
      // key came before.
      return TxtCmpN(t, k, n) == 0 && t[n] ? t + n : nullptr;
    };
    const zchar* v;
    bool hit = true;
    if ((v = key(u"printer="))) {
      s.printer = v;
      s.hasPrinter = true;
    } else if ((v = key(u"paper="))) {
      // A word other than these three leaves the paper as it was.
      if (StartsWith(v, u"letter")) s.paper = 1;
      else if (StartsWith(v, u"legal")) s.paper = 2;
      else if (StartsWith(v, u"size")) s.paper = 0;
    } else if ((v = key(u"size="))) {
      int* o[] = {&s.width, &s.length};
      HundredthsList(v, o, 2);
    } else if ((v = key(u"border="))) {
      // Keyed margins run left, top, right, bottom, unlike the positional ones: in
      // "border=1,2,3,4" the 2 is the top margin, while the second positional margin is the right
      // one.
      int* o[] = {&s.left, &s.top, &s.right, &s.bottom};
      HundredthsList(v, o, 4);
    } else if ((v = key(u"F="))) {
      int* o[] = {&s.scaleX, &s.scaleY};
      HundredthsList(v, o, 2);
    } else if ((v = key(u"landscape="))) {
      s.landscape = FirstIs(v, 'Y', 'y');
    } else if ((v = key(u"color="))) {
      // The sense is reversed: "color=N" sets monochrome, and any other value clears it.
      s.monochrome = FirstIs(v, 'N', 'n');
    } else if ((v = key(u"collate="))) {
      s.collate = FirstIs(v, 'Y', 'y');
    } else if ((v = key(u"pages="))) {
      int* o[] = {&s.firstPage, &s.lastPage};
      HundredthsList(v, o, 2);
      // The list reader delivers hundredths, so page numbers are scaled back: "pages=2,5" is read
      // as 200 and 500 and ends as 2 and 5. "pages=3" leaves the last page at 0.
      s.firstPage /= 100;
      s.lastPage /= 100;
    } else if ((v = key(u"mult="))) {
      s.multiple = TxtToInt(v);
    } else if ((v = key(u"copies="))) {
      s.copies = TxtToInt(v);
    } else if ((v = key(u"prompt="))) {
      s.prompt = FirstIs(v, 'Y', 'y');
    } else if ((v = key(u"@emp="))) {
      s.headerAlign = v[0] == 'R' ? 2 : v[0] == 'C' ? 1 : 0;
    } else if ((v = key(u"Orvath="))) {
      s.hideWebAddr = FirstIs(v, 'N', 'n');
    } else if ((v = key(u"name="))) {
      s.docName = v;
      s.hasDocName = true;
    } else {
      hit = false;
    }
    if (hit) {
      keyed = true;
      continue;
    }
    if (keyed) continue;  // after the first key, other texts mean nothing
    // Positional, by the count among positional arguments. The margins here run left,
    // right, top, bottom.
    int* const hundredths[] = {&s.width, &s.length, &s.left,   &s.right,
                               &s.top,   &s.bottom, &s.scaleX, &s.scaleY};
    int* const integers[] = {&s.landscape, &s.reserved,    &s.monochrome,
                             &s.prompt,    &s.headerAlign, &s.hideWebAddr};
    // Position 0 is the paper, 1 to 8 index the hundredths and 9 to 14 the integers: position 3
    // sets the left margin, position 9 landscape. Printer, copies, page range, collation, mult and
    // document name can be set only by key.
    if (pos == 0) s.paper = TxtToInt(t);
    else if (pos <= 8) *hundredths[pos - 1] = Hundredths(t);
    else if (pos <= 14) *integers[pos - 9] = TxtToInt(t);
    ++pos;
  }
  return s;
}

// ===== The class ==============================================================================

ClsExtern* NvoClsReporte(ScrPage) { return new ClsReporte; }

// The list is made before the object and belongs to it until its destructor. Without a list no
// object is made, which is why the methods use args_ unchecked.
ObjExtern* ClsReporte::NvoObj(ScrPage page) {
  EXml* args = NvoArgList();
  return args ? new ObjRep(page, this, args) : nullptr;
}

int ClsReporte::IsMethod(const zchar* name) { return FindMethod(name) >= 0 ? 1 : 0; }

// ===== The object =============================================================================

ObjRep::ObjRep(ScrPage page, ClsReporte* cls, EXml* args) : page_(page), args_(args), cls_(cls) {}

ObjRep::~ObjRep() { DelArgList(args_); }

void ObjRep::BeginCall(const zchar* method) {
  args_->Clear();
  count_ = 0;
  method_ = method ? method : u"";
}

// A null argument still takes a slot, as empty text, so later arguments keep their positions.
// Elements with attributes or children are copied whole because setSource reads attributes and set
// passes children on; a plain value needs only its text.
void ObjRep::AddArg(EXml* arg) {
  EXml* child = args_->GetOrAddChildAt(static_cast<size_t>(count_));
  if (!child) return;
  if (!arg) child->SetVal(kEmpty);
  else if (arg->GetChildCount(nullptr) == 0 && arg->GetAttCount() == 0) child->SetVal(arg->GetVal());
  else child->Copy(arg);
  ++count_;
}

const zchar* ObjRep::Text(int i) {
  EXml* e = Elm(i);
  return e ? e->GetVal() : kEmpty;
}

// The count of the current call decides, not the number of children in the list. Indexes must not
// be negative.
EXml* ObjRep::Elm(int i) { return i < count_ ? args_->GetChildAt(static_cast<size_t>(i)) : nullptr; }

void ObjRep::SetSource() {
  MnjFrnScr* bridge = ScrBridge();
  if (!bridge) return;
  EXml* def = Elm(0);
  const zchar* defText = def ? def->GetVal() : kEmpty;
  const zchar* name = def ? def->GetAttVal(u"sPag") : kEmpty;
  int sameCrc = def ? def->GetAttInt(u"sameCrc") : 0;
  int sameCssCrc = def ? def->GetAttInt(u"sameCssCrc") : 0;
  // A definition unchanged on the server is read from its local copy.
  if (sameCrc) {
    const zchar* local = nullptr;
    if (!bridge->ReadPag(page_, name, &local) || !local) local = kEmpty;
    defText = local;
  }
  // SavePag below receives the text already unescaped, so a local copy is used as it stands;
  // unescaping it a second time would consume backslashes that belong to the text.
  std::u16string text = sameCrc ? std::u16string(defText) : UnescCopy(defText);
  if (!sameCrc || !sameCssCrc) {
    const zchar* cssName = sameCssCrc || !def ? nullptr : def->GetAttValOrNull(u"css");
    // The style text has its own checksum flag, so either part can be stored without the other; a
    // null tells SavePag which part is not supplied.
    std::u16string css = sameCssCrc || !def ? std::u16string() : UnescCopy(def->GetAttVal(u"csspag"));
    // Only freshly fetched texts are stored.
    bridge->SavePag(page_, sameCrc ? nullptr : name, text.c_str(), cssName,
                    sameCssCrc ? nullptr : css.c_str());
  }
  bridge->NvoRep(page_, text.c_str());
}

void ObjRep::SetPage() {
  std::vector<const zchar*> texts;
  for (int i = 0; i < count_ && i < 20; ++i) texts.push_back(Text(i));
  RepPageSet s = ParseRepPage(texts.data(), static_cast<int>(texts.size()));
  // A scale of 0, as when none was given, is sent as 100, the value that "F=1,1" produces. The
  // bridge is used unchecked because Invoke returns earlier when there is none.
  ScrBridge()->SetRepPage(s.hasPrinter ? s.printer.c_str() : nullptr, s.paper, s.width,
                          s.length, s.left, s.right, s.top, s.bottom, s.scaleX ? s.scaleX : 100,
                          s.scaleY ? s.scaleY : 100, s.landscape, s.reserved, s.monochrome,
                          s.prompt, s.headerAlign, s.hideWebAddr, s.copies, s.firstPage,
                          s.lastPage, s.collate, s.multiple,
                          s.hasDocName ? s.docName.c_str() : nullptr, page_);
}

// Every call finishes at once, so ok is set before anything else and the stepping arguments are
// ignored. An unknown method returns 0 and leaves result untouched.
int ObjRep::Invoke(int, int, int* ok, int*, int*, ScrDebug*, const zchar*, EXml* result) {
  if (ok) *ok = 1;
  int m = FindMethod(method_.c_str());
  if (m < 0) return 0;
  MnjFrnScr* bridge = ScrBridge();
  // Every method but setSource needs the bridge; without one they only answer.
  if (!bridge && m != kSetSource && m != kSource) {
    if (result) result->SetVal(m == kGetAtt || m == kSetAtt ? kEmpty : u"ok");
    return 1;
  }
  const zchar* answer = u"ok";
  switch (m) {
    case kSetSource:
    case kSource: SetSource(); break;
    case kRst: bridge->ClrRep(page_); break;
    case kExe: bridge->ExecRepSec(page_, Text(0)); break;
    case kSet: {
      std::u16string value = UnescCopy(Text(1));
      EXml* elm = Elm(1);
      // The element is passed on only when it has children; a plain value travels as text alone.
      if (elm && elm->GetChildCount(nullptr) == 0) elm = nullptr;
      bridge->SetRepVal(page_, Text(0), value.c_str(), elm);
      break;
    }
    case kGetAtt: {
      answer = bridge->GetRepAtt(page_, Text(0), Text(1));
      if (!answer) answer = kEmpty;
      break;
    }
    case kSetAtt:
      bridge->SetRepAtt(page_, Text(0), Text(1), Text(2));
      answer = kEmpty;
      break;
    case kNewPag: bridge->AddRepPag(page_); break;
    case kWinUp:
    case kWin: bridge->ShowRep(page_); break;
    // Null means that no argument was given, which the bridge can tell from an empty text.
    case kPrint: bridge->PrintRep(page_, count_ > 0 ? Text(0) : nullptr); break;
    case kPage: SetPage(); break;
    // Export returns here because the bridge is handed result itself; going on to the common
    // ending would overwrite it with "ok".
    case kExport: bridge->ExportRep(page_, args_, result); return 1;
  }
  if (result) result->SetVal(answer);
  return 1;
}
