// ZOlist.so for tests: a list control for the "list" tag that keeps rowset items, one text
// per row, a current row, and draws its rows; the drop-down window's list in the tests.
#include <algorithm>
#include <string>
#include <vector>

#include "ZDefs.h"
#include "controls/common/CtlBase.h"
#include "controls/common/CtlLib.h"
#include "ctl/ObjBs.h"
#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/VnEvnt.h"
#include "xml/AXml.h"
#include "xml/EXml.h"

namespace {

constexpr int kRowH = 16;   // pixels per row
constexpr int kCharW = 8;   // pixels per character of the measured width
// Windows virtual key codes of the two arrows that OnKey handles.
enum : int { kVkUp = 38, kVkDown = 40 };

// One set for the whole library, shared by its lists. The numbers just grow, so a test should
// compare values read before and after.
struct Counts {
  int made = 0;
  int deleted = 0;
  int shown = 0;  // ShowCurItem calls
};
Counts counts;

// The control works on two things, the row texts and the index of the current row. The index is -1
// for none, but an arrow key on an empty list sets it to 0, so code that reads the current text
// must check it against the number of rows.
class ListCtl final : public CtlBase {
public:
  explicit ListCtl(ObjBs* host) : CtlBase(host, u"list", nullptr, 0) {}
  ~ListCtl() { CtlDelElm(item_); }

  // Items of a rowset: the first attribute of each row, or its "c0".
  void SetItems(EXml* rowset) override {
    // A null rowset simply empties the list.
    rows_.clear();
    for (size_t i = 0; rowset && i < rowset->GetChildCount(nullptr); ++i) {
      EXml* r = rowset->GetChildAt(i);
      // Taken by position, whatever its name. A missing row or a row without attributes still adds
      // an empty text, so list indexes keep matching rowset indexes.
      AXml* a = r ? r->GetAttAt(0) : nullptr;
      rows_.push_back(a ? a->GetVal() : u"");
    }
    cur_ = rows_.empty() ? -1 : 0;
  }
  void SelItem(int row, int, const zchar* text, int makeCurrent) override {
    // The upper bound limits how far one call can grow the list. Within it, gaps are filled with
    // empty rows: row 3 on a list of one row adds rows 1 and 2 as empty texts.
    if (row < 0 || row > 100000) return;
    if (static_cast<size_t>(row) >= rows_.size()) rows_.resize(static_cast<size_t>(row) + 1);
    rows_[static_cast<size_t>(row)] = text ? text : u"";
    if (makeCurrent) cur_ = row;
  }
  // Reads a row's text, after replacing it when text is given. The result points into the row
  // itself, so it holds only until that row or the list changes.
  const zchar* GetItemTxt(int row, const zchar* text, int column) override {
    if (row < 0 || static_cast<size_t>(row) >= rows_.size() || column != 0) return nullptr;
    if (text) rows_[static_cast<size_t>(row)] = text;
    return rows_[static_cast<size_t>(row)].c_str();
  }
  int GetCurIndex() override { return cur_; }
  // A null or out-of-range row clears the current one instead of failing; the return value is 1
  // either way.
  int SetCurPos(const zchar* row, const zchar*, int, const zchar*) override {
    const int r = row ? TxtToInt(row) : -1;
    cur_ = r >= 0 && static_cast<size_t>(r) < rows_.size() ? r : -1;
    return 1;
  }
  void ShowCurItem() override {
    // Counted before the check, so calls made with no current row are included.
    ++counts.shown;
    int x = 0, y = cur_ * kRowH;
    if (cur_ >= 0) Host->ScrollIntoView(&x, &y, 1, kRowH);
  }
  const zchar* GetVal(int, int, int) override {
    return cur_ >= 0 && static_cast<size_t>(cur_) < rows_.size() ? rows_[static_cast<size_t>(cur_)].c_str()
                                                                 : u"";
  }
  EXml* GetCurItem() override {
    // The previous answer is freed on each call, so a caller must neither delete the item nor keep
    // it past the next call. The destructor frees the last one.
    CtlDelElm(item_);
    item_ = cur_ >= 0 ? CtlNvoElm() : nullptr;
    if (item_) item_->SetAttVal(u"c0", GetVal(0, 0, 0));
    return item_;
  }
  void MeasureContent(int* w, int* h, DevCon*, int) override {
    size_t widest = 0;
    for (const auto& r : rows_) widest = std::max(widest, r.size());
    // Paint starts the text 2 pixels in, so the extra 4 leave 2 on either side. Five characters
    // give 5 * 8 + 4 = 44, and two rows give a height of 32.
    if (w) *w = static_cast<int>(widest) * kCharW + 4;
    if (h) *h = static_cast<int>(rows_.size()) * kRowH;
  }
  void CalcLayout(int* l, int* t, int* r, int* b, int* cols, int* height, int*, DevCon*) override {
    // A negative border counts as 0. With "dim" at "10,2" and a border of 1 the result is 10
    // columns and a height of 2 * 16 + 2 = 34.
    const int brdr = std::max(ctl::PairNum(Host->GetAtt(u"brdr", 0, 0), 0), 0);
    *l = *t = *r = *b = brdr;
    const zchar* dim = Host->GetAtt(u"dim", 0, 0);
    // Keeps the first non-empty value; later layouts leave it as it is.
    if (dimSeen_.empty() && dim) dimSeen_ = dim;
    *cols = ctl::PairNum(dim, 0);
    *height = ctl::PairNum(dim, 1) * kRowH + 2 * brdr;
  }
  int OnMouseDown(VnEvntM* m) override {
    int col, row, x, y, w, h;
    Host->GetPaintDim(&col, &row, &x, &y, &w, &h, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr);
    int kind, mx, my;
    m->GetMouse(&kind, &mx, &my);
    const int hit = (my - y) / kRowH;
    // The test on my is needed because integer division rounds toward zero: a click 5 pixels above
    // the list would give hit 0 and select the first row. A click below the last row keeps the
    // current one, but is consumed too.
    if (my >= y && hit < static_cast<int>(rows_.size())) cur_ = hit;
    ctl::Consume(m);
    return 1;
  }
  int OnKey(VnEvntK* key, int, Base**) override {
    int code, kind, shift, ctrl, alt;
    key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
    if (kind != kKeyDown || (code != kVkUp && code != kVkDown)) return 0;
    const int last = static_cast<int>(rows_.size()) - 1;
    // On an empty list last is -1, and std::clamp needs an upper bound not below the lower one,
    // hence the max. With no current row, Up and Down both lead to row 0; at either end the key is
    // consumed without a move.
    cur_ = std::clamp(cur_ + (code == kVkDown ? 1 : -1), 0, std::max(last, 0));
    ctl::Consume(key);
    return 1;
  }
  // "dimSeen": the "dim" of the first layout, for the tests.
  int GetScrProp(const zchar* name, const zchar* sub, zchar* buf, int capacity, EXml* out,
                 int* outFlag) override {
    if (!name || TxtCmp(name, u"dimSeen") != 0) {
      return CtlBase::GetScrProp(name, sub, buf, capacity, out, outFlag);
    }
    if (buf && capacity > 0) TxtCpyN(buf, dimSeen_.c_str(), static_cast<size_t>(capacity));
    return 1;
  }
  int WriteValRec(EXml*, const zchar*, int, int, EXml*) override { return 0; }
  int ReadValRec(int, int, int, int, int, EXml*, int, int, int, EXml*, int, int) override {
    return 0;
  }
  void AddFormVal(EXml*, int, int) override {}
  int WriteHtml(int, int, EXml*) override { return 1; }
  void Paint(int, int, DevCon* dc, int cl, int ct, int cr, int cb) override {
    if (!dc) return;
    int col, row, x, y, w, h;
    Host->GetPaintDim(&col, &row, &x, &y, &w, &h, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr);
    // The background goes first, since the rows are drawn over it. Rows beyond the box are still
    // passed on, and the clip edges given to DrawTxt limit what shows.
    dc->SelBrush(dc->GetBrushStr(GetAtt(u"bclr")));
    dc->FillRect(x, y, w, h, cl, ct, cr, cb);
    for (size_t i = 0; i < rows_.size(); ++i) {
      const int ry = y + static_cast<int>(i) * kRowH;
      const bool current = static_cast<int>(i) == cur_;
      dc->SetTxtClrStr(current ? u"255,255,255" : GetAtt(u"clr"));
      dc->SetBkClrStr(current ? u"10,36,106" : GetAtt(u"bclr"));
      dc->DrawTxt(rows_[i].c_str(), x + 2, ry, cl, ct, cr, cb, -1, 0);
    }
  }

private:
  std::vector<std::u16string> rows_;
  int cur_ = -1;
  std::u16string dimSeen_;
  EXml* item_ = nullptr;  // GetCurItem's answer, owned
};

}  // namespace

ZEXPORT BotonVrt* NvoObjDLL(const zchar*, ObjBs* host, MnjWin* win, HostCtx* ctx) {
  BotonVrt* c = CtlNvoObj<ListCtl>(host, win, ctx);
  // Counted on success only, so made minus deleted gives the lists still alive.
  if (c) ++counts.made;
  return c;
}

// The deletion names the concrete type that NvoObjDLL made, so a list has to come back to this
// library to be freed.
ZEXPORT void DelObjDLL(BotonVrt* ctl) {
  if (!ctl) return;
  ++counts.deleted;
  CtlDelObj<ListCtl>(ctl);
}

// For the tests: made and deleted lists, and how often a list showed its current row.
ZEXPORT void ZOlistCounts(int* made, int* deleted, int* shown) {
  // Each pointer may be null when the caller does not need that number.
  if (made) *made = counts.made;
  if (deleted) *deleted = counts.deleted;
  if (shown) *shown = counts.shown;
}
