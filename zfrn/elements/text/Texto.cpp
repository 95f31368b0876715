// The styled text element: construction, attribute resolution, text access, the run-list
// operations of the whole text, painting and HTML output.
#include "zfrn/elements/text/Texto.h"

#include <algorithm>
#include <string>
#include <vector>

#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/elements/BaseP.h"
#include "zfrn/elements/Evento.h"
#include "zfrn/xml/TxtBuf.h"

namespace {

// Implements a text whose content and attributes live in its runs. Reading joins the runs or asks
// them in order, and writing an attribute goes to all of them. Normalize and MergeRuns reduce the
// list, while JoinTxt takes over the runs of another text. Paint and WriteHtml walk the laid-out
// pieces, cut them into run parts with PartsOf and spread the free width by AlignMode. WriteTxtIdx
// must run before SetCaretAtOffset, which needs the end offset it stores.
bool Found(const zchar* v) { return v && *v; }
bool Is(const zchar* a, const zchar* b) { return a && TxtCmp(a, b) == 0; }

void Put(int* p, int v) {
  if (p) *p = v;
}

}  // namespace

// ---- Construction -----------------------------------------------------------------------

Texto::Texto(EvntLst* lst, Vnt2* wnd, Base* parent) : GrpElemTxt(lst, wnd, parent) {
  MarkAs(this, true);
  SetIdRole(IdRole::kLeaf);  // the attribute slots, for its runs' id
  SetStr(kSlotName, u"TXT");
}

Texto::Texto(EvntLst* lst, Vnt2* wnd, Base* parent, const zchar* text, const zchar* face,
             int size, int bold, int underline, int italic, int mode, const zchar* clr,
             const zchar* bclr)
    : Texto(lst, wnd, parent) {
  // InsStyledTxt ends in the virtual Normalize, which can be called from this constructor because
  // the object is already a Texto; in the base constructor it would still be pure.
  AlignMode = mode;
  InsStyledTxt(0, text, nullptr, face, size, bold, underline, italic, clr, bclr);
}

Texto::~Texto() {
  Pieces.Clear();
  MarkAs(this, false);
}

// A negative index appends. The new text has no runs yet.
Texto* BaseE::NvoTexto(int index) {
  auto* t = new Texto(Evnts, Wnd, this);
  const size_t at = index < 0 ? GetChildCnt() : static_cast<size_t>(index);
  InsChild(at, t);
  return t;
}

// ---- Attributes -------------------------------------------------------------------------

const zchar* Texto::GetAtt(const zchar* name) {
  // The result is never null. The text's own value is read just for clr, and just while the
  // group's uniform font is off; after that come the styles seen from the parent, then fixed
  // defaults.
  if (!name || !*name) return u"";
  const zchar* v = nullptr;
  if (GetGrpUnfont(Parent) == 0 && Is(name, u"clr")) v = OwnAtt(name);
  if (Found(v)) return v;
  if (Parent) {
    v = BaseP::FindStyleAtt(Parent, name, u"txt", OwnAtt(u"style"), 0);
    if (Found(v)) return v;
  }
  if (Is(name, u"clr")) return u"75,75,75";
  if (Is(name, u"bclr")) return u"246,246,246";
  if (Is(name, u"fnt")) return u"Arial,16";
  return u"";
}

const zchar* Texto::GetFnt(int* size, int* bold, int* underline, int* italic, int* j) {
  // A text has no single font, as its runs carry their own, so each part is answered as unknown.
  for (int* p : {size, bold, underline, italic, j}) Put(p, -1);
  return nullptr;
}

// The first run with a non-empty id names the whole text; null when no run has one.
const zchar* Texto::GetId() {
  for (int i = 0; i < RunCnt(); ++i) {
    const zchar* id = Run(i)->OwnAtt(u"id");
    if (Found(id)) return id;
  }
  return nullptr;
}

// The first run that has the attribute decides, even with an empty value, so an empty answer means
// present and null means that no run has it.
const zchar* Texto::GetRunAtt(const zchar* name) {
  for (int i = 0; i < RunCnt(); ++i) {
    if (const Att* a = Run(i)->FindAtt(name)) {
      const zchar* v = a->GetStr(kSlotText);
      return v ? v : u"";
    }
  }
  return nullptr;
}

void Texto::SetRunsAtt(const zchar* name, const zchar* value) {
  for (int i = 0; i < RunCnt(); ++i) Run(i)->Elm::SetAtt(name, value);
}

int Texto::GetAttById(const zchar* id, const zchar* name, EXml* result, const zchar*,
                      const zchar*) {
  const zchar* own = GetId();
  if (!own || !id || TxtCmp(own, id) != 0) return 0;
  const zchar* v = GetRunAtt(name);
  if (result) result->SetVal(v ? v : u"");
  // 1 means the id belongs to this text, even if the attribute was missing and the result is
  // empty.
  return 1;
}

int Texto::SetAttById(const zchar* id, const zchar* name, const zchar* value, EXml*,
                      const zchar*, const zchar*) {
  const zchar* own = GetId();
  if (!own || !id || TxtCmp(own, id) != 0) return 0;
  // Goes to all runs, not just the one that carries the id. The runs are not measured again here.
  SetRunsAtt(name, value);
  Invalidate(this);
  return 1;
}

// Appends one run per call and clears nothing, so repeated calls build the text in call order.
void Texto::LoadXml(Elm* src, int) { AddRun(-1, src); }

const zchar* Texto::GetEdtPagName() { return GetCaretState() ? u"_zs_edttxt" : nullptr; }

// ---- Text -------------------------------------------------------------------------------

const zchar* Texto::GetTxt() {
  // The pointer returned refers to this shared buffer, which the next call rewrites; copy the text
  // if it must outlast that.
  joined_.clear();
  for (int i = 0; i < RunCnt(); ++i) {
    if (const zchar* t = Run(i)->GetTxt()) joined_ += t;
  }
  return joined_.c_str();
}

int Texto::GetLen() {
  int n = 0;
  for (int i = 0; i < RunCnt(); ++i) n += Run(i)->Len();
  return n;
}

int Texto::IsEmpty() {
  for (int i = 0; i < RunCnt(); ++i) {
    if (Run(i)->Len() > 0) return 0;
  }
  return 1;
}

void Texto::WriteTxt(TxtBuf* buf, int selOnly) {
  if (!buf) return;
  const std::u16string t = GetTxt();
  if (!selOnly) {
    buf->AddTxt(t.c_str());
    return;
  }
  // A negative anchor means no selection. The caret may stand before the anchor, hence min and
  // max, and both ends are clamped to the text: anchor 8 and caret 3 in a text of 6 characters
  // give characters 3 to 6.
  if (Anchor < 0) return;
  const int n = static_cast<int>(t.size());
  const int a = std::clamp(std::min(Anchor, CaretIdx), 0, n);
  const int b = std::clamp(std::max(Anchor, CaretIdx), 0, n);
  if (b > a) buf->AddTxt(t.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)).c_str());
}

void Texto::WriteTxtIdx(TxtBuf* buf) {
  if (!buf) return;
  buf->AddTxt(GetTxt());
  // The buffer's length after this text, which is the end offset of the text within the joined
  // output.
  TxtOff = static_cast<int>(buf->TxtChars());
}

int Texto::SetCaretAtOffset(int offset) {
  // Past this text's end, so the caller can ask the next one. An offset before its start is
  // clamped to 0 below, so texts have to be asked in the order they were written.
  if (offset > TxtOff) return 0;
  if (Parent) Parent->SetCaretState(0);
  const int n = GetLen();
  // A text of 4 characters that ends at offset 10 starts at 6, so offset 8 puts the caret at 2.
  // The length must not have changed since WriteTxtIdx.
  CaretIdx = std::clamp(offset - (TxtOff - n), 0, n);
  SetCaretPos(CaretIdx);
  return 1;
}

int Texto::GetCaretLnCol(int* col, int*) {
  // Adds to the caller's count: the whole length while the caret is elsewhere, or the caret index
  // where it stands. The return value tells which case it was.
  if (col) *col += CaretState ? CaretIdx : GetLen();
  return CaretState;
}

int Texto::GetIndent(int* count) {
  const zchar* t = GetTxt();
  int n = 0;
  while (t[n] == u' ' || t[n] == u'\t') ++n;
  Put(count, n);
  // 0 when nothing but blanks was found, which includes an empty text.
  return t[n] ? 1 : 0;
}

void Texto::MeasureRange(int* count, int* w, int* h, DevCon* dc, int from, int to) {
  int c = 0, width = 0, height = 0, start = 0;
  for (int i = 0; i < RunCnt(); ++i) {
    ElemTxt* r = Run(i);
    const int len = r->Len();
    const int a = std::max(from, start), b = std::min(to, start + len);
    if (b > a) {
      int pl = 0, pw = 0, ph = 0;
      // An end of -1 asks for the whole run. For runs of 3 and 4 characters, the range 2 to 5
      // measures 2-3 of the first and 0-2 of the second; widths add up and the largest height
      // counts.
      r->MeasurePart(&pl, &pw, &ph, dc, a - start, b - start == len && a == start ? -1 : b - start);
      c += pl;
      width += pw;
      height = std::max(height, ph);
    }
    start += len;
  }
  Put(count, c);
  Put(w, width);
  Put(h, height);
}

// ---- Runs -------------------------------------------------------------------------------

namespace {

// A copy of a run for another text: attributes, children, offset and extent.
ElemTxt* CopyRun(ElemTxt* src, Texto* owner) {
  auto* run = new ElemTxt(owner);
  run->Elm::Copy(src, 0);
  for (size_t i = 0; i < run->GetChildCnt(); ++i) run->GetChild(i)->SetParent(run);
  run->TxtChanged();
  run->VOff = src->VOff;
  // The extent is taken over from the source, so the copy is not measured. The caller still has to
  // set the parent and document.
  run->W = src->W;
  run->H = src->H;
  run->Depth = src->Depth;
  return run;
}

}  // namespace

void Texto::Normalize() {
  // Walks backwards so that a deletion does not move the runs still to be checked. Empty runs go
  // first, which lets equal runs on either side of one meet in the merge below.
  for (int i = RunCnt(); i-- > 0;) {
    if (Run(i)->Len() == 0) DelElm(static_cast<size_t>(i));
  }
  for (int i = 0; i + 1 < RunCnt();) {
    ElemTxt* a = Run(i);
    ElemTxt* b = Run(i + 1);
    if (!a->IsSameStyle(b)) {
      ++i;
      continue;
    }
    const std::u16string joined = std::u16string(a->GetTxt() ? a->GetTxt() : u"") +
                                  (b->GetTxt() ? b->GetTxt() : u"");
    a->SetTxt(joined.c_str(), -1);
    a->Measure(nullptr);
    // The index stays put after a merge, so the grown run is compared with its next neighbour and
    // three equal runs end as one.
    DelElm(static_cast<size_t>(i) + 1);
  }
}

// Merges like Normalize, but keeps empty runs and does not call Measure on a merged run.
int Texto::MergeRuns() {
  for (int i = 0; i + 1 < RunCnt();) {
    ElemTxt* a = Run(i);
    ElemTxt* b = Run(i + 1);
    if (!a->IsSameStyle(b)) {
      ++i;
      continue;
    }
    const std::u16string joined = std::u16string(a->GetTxt() ? a->GetTxt() : u"") +
                                  (b->GetTxt() ? b->GetTxt() : u"");
    a->SetTxt(joined.c_str(), -1);
    DelElm(static_cast<size_t>(i) + 1);
  }
  return 1;
}

int Texto::JoinTxt(Texto* first, Texto* next) {
  if (!first || !next || first == next) return 0;
  if (next->GetCaretState()) {
    // Computed before any run is added, while the first text still has its old length: 5
    // characters there and caret 2 in the next give 7.
    const int at = first->GetLen() + next->GetCaretIdx();
    next->SetCaretState(0);
    first->SetCaretState(1);
    first->SetCaretIdx(at);
  }
  for (int i = 0; i < next->RunCnt(); ++i) {
    // Runs are copied, since a run is constructed for its owning text. Equal runs at the seam stay
    // separate until a merge is called.
    ElemTxt* run = CopyRun(next->Run(i), first);
    run->SetParent(first);
    run->SetDoc(first->GetDoc());
    first->AddElm(run);
  }
  // The second text stays in place as an element without runs.
  for (size_t n = next->GetChildCnt(); n > 0; n = next->GetChildCnt()) next->DelElm(n - 1);
  return 1;
}

// ---- Painting and HTML ------------------------------------------------------------------

void Texto::Origin(int* x, int* y) {
  int ox = 0, oy = 0;
  if (BaseP* p = ParentP()) {
    // Pieces are placed relative to the parent's content, so its origin is added and its scroll
    // position taken off; without such a parent both are 0.
    BaseP::GetOrigin(p, &ox, &oy);
    ox -= p->NetScrollX();
    oy -= p->NetScrollY();
  }
  *x = ox;
  *y = oy;
}

namespace {

bool HiddenTxt(Texto* t) {
  for (int i = 0; i < t->RunCnt(); ++i) {
    const zchar* v = t->Run(i)->OwnAtt(u"visible");
    // The first run with a non-empty value speaks for the whole text, and later runs are not
    // asked.
    if (Found(v)) return v[0] == u'0' || v[0] == u'N' || v[0] == u'n';
  }
  return false;
}

// One part of a piece: a run's characters [from, to) with its measured width.
struct Part {
  ElemTxt* run;
  // runStart counts from the start of the text, from and to count from the start of the run.
  int runStart, from, to, w;
};

std::vector<Part> PartsOf(Texto* t, const ElemTxtImp* p, DevCon* dc) {
  std::vector<Part> parts;
  int start = 0;
  for (int i = 0; i < t->RunCnt(); ++i) {
    ElemTxt* r = t->Run(i);
    const int len = r->Len();
    const int a = std::max(p->Start, start), b = std::min(p->End, start + len);
    if (b > a) {
      int pl, pw, ph;
      r->MeasurePart(&pl, &pw, &ph, dc, a - start, a == start && b == start + len ? -1 : b - start);
      parts.push_back({r, start, a - start, b - start, pw});
    }
    start += len;
  }
  return parts;
}

}  // namespace

void Texto::Paint(int inverse, int design, DevCon* dc, int cl, int ct, int cr, int cb) {
  if (!dc) return;
  int ox, oy;
  Origin(&ox, &oy);
  // A hidden text still goes through PaintPart outside design mode, with its characters switched
  // off.
  const bool paintText = !HiddenTxt(this) || design;
  int align = 0;
  for (int i = 0; i < RunCnt(); ++i) {
    const zchar* v = Run(i)->OwnAtt(u"align");
    if (Found(v)) {
      align = Is(v, u"R") ? 1 : 0;
      break;
    }
  }
  for (int k = 0; k < Pieces.Count(); ++k) {
    const ElemTxtImp* p = Pieces.Get(k);
    std::vector<Part> parts = PartsOf(this, p, dc);
    int total = 0;
    for (const Part& q : parts) total += q.w;
    // Clamped because the measured parts can be wider than the piece.
    const int freeW = std::max(p->W - total, 0);
    // A piece 101 wide with parts of 60 leaves 41; centred, left is 20 and rest 21. The first
    // part's box grows by left and the last one's by rest, so together they fill the piece.
    const int left = AlignMode == 1 ? freeW : AlignMode == 2 ? freeW / 2 : 0;
    const int rest = freeW - left;
    int x = p->X + ox;
    for (size_t i = 0; i < parts.size(); ++i) {
      const Part& q = parts[i];
      const bool first = i == 0, last = i + 1 == parts.size();
      const int w = q.w + (first ? left : 0) + (last ? rest : 0);
      // Inverse painting passes -1 as the anchor, so no selection is drawn. The left share is also
      // added to the first part's CellL, which moves its characters and not just its box.
      q.run->PaintPart(paintText, inverse, q.runStart, inverse ? -1 : Anchor, CaretIdx, q.from,
                       q.to, x, p->Y + oy, w, p->H, CellL + (first ? left : 0), CellR, CellT,
                       RowDepth, CellB, align, dc, cl, ct, cr, cb);
      x += w;
    }
  }
}

// Returns 1 in every case, also when nothing is written. Widths and positions are computed as in
// Paint, so a change to the alignment there belongs here too.
int Texto::WriteHtml(HtmlArgs* args) {
  if (!args || !args->node || HiddenTxt(this)) return 1;
  int ox, oy;
  Origin(&ox, &oy);
  for (int k = 0; k < Pieces.Count(); ++k) {
    const ElemTxtImp* p = Pieces.Get(k);
    std::vector<Part> parts = PartsOf(this, p, args->dc);
    int total = 0;
    for (const Part& q : parts) total += q.w;
    const int freeW = std::max(p->W - total, 0);
    const int left = AlignMode == 1 ? freeW : AlignMode == 2 ? freeW / 2 : 0;
    const int rest = freeW - left;
    int x = p->X + ox;
    for (size_t i = 0; i < parts.size(); ++i) {
      const Part& q = parts[i];
      const int w = q.w + (i == 0 ? left : 0) + (i + 1 == parts.size() ? rest : 0);
      q.run->WriteHtmlPart(args->node, q.from, q.to, x, p->Y + oy, w, p->H);
      x += w;
    }
  }
  return 1;
}
