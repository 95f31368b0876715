// DeCon2: the page header that a printer context stamps on every page it ends, and the
// web addresses of its suffix.
#include "zapi/draw/PagHdr.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "shared/ztext.h"
#include "zapi/draw/DeCon2.h"

namespace zapi {

namespace {

constexpr char16_t kDefaultSite[] = u"www.zelvarine.com";

struct Sites {
  std::mutex mu;
  bool read = false;
  std::u16string product = kDefaultSite;
  std::u16string maker = kDefaultSite;
};

Sites& TheSites() {
  static Sites s;
  return s;
}

std::u16string Default(bool product) {
  const char* env = std::getenv(product ? "ZELV_SITE_PRODUCT" : "ZELV_SITE_MAKER");
  return env ? FromUtf8(env) : std::u16string(kDefaultSite);
}

void ReadOnce(Sites& s) {
  if (s.read) return;
  s.product = Default(true);
  s.maker = Default(false);
  s.read = true;
}

}  // namespace

std::u16string SiteAddr(int mark) {
  if (mark == 0) return {};
  Sites& s = TheSites();
  std::lock_guard<std::mutex> lock(s.mu);
  ReadOnce(s);
  return mark == 2 ? s.product : s.maker;
}

void SetSiteAddr(int mark, const zchar* address) {
  if (mark == 0) return;
  Sites& s = TheSites();
  std::lock_guard<std::mutex> lock(s.mu);
  ReadOnce(s);
  (mark == 2 ? s.product : s.maker) = address ? std::u16string(address) : Default(mark == 2);
}

}  // namespace zapi

namespace {

int Trunc(double v) {
  if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
  return int(v);
}

}  // namespace

// The header sits in the top margin, centred on its middle, and ends where the widest
// text of the document ended when right-aligned. It is drawn in device units and leaves
// the caller's font and colours as they were.
void DeCon2::DrawPagHdr() {
  if (!isPrn_ || !hdr_ || !cr_ || !horzSize_ || !vertSize_ || !vertRes_) return;
  int leftDev = int((long long)horzRes_ * mL_ / horzSize_);
  int midTop = int((long long)mT_ * vertRes_ / vertSize_) / 2;
  int limit = std::min(horzRes_, rightX_);
  int s = (vertRes_ * 5 / vertSize_) / 2;  // 2.5 mm in device pixels
  int s2 = 4 * s / 5;
  int hdrH = Trunc(std::max(s, 5) * scaleY_ * vertSize_ / vertRes_ / 10.0);
  int sufH = Trunc(std::max(s2, 5) * scaleY_ * vertSize_ / vertRes_ / 10.0);

  ZNatFont* keptFont = font_;
  int keptTxt = txtClr_, keptBk = bkClr_;
  txtClr_ = 0x000000;
  bkClr_ = 0xFFFFFF;
  ZNatFont* hdrFont = GetFnt(u"Arial", hdrH, 0, 0, 0, 0);
  ZNatFont* sufFont = GetFnt(u"Arial", sufH, 0, 0, 0, 0);

  const std::u16string& text = *hdr_;
  int n = int(std::min<size_t>(text.size(), 0x7FFFFFFF));
  font_ = hdrFont;
  int tw = n ? TextWidth(text.c_str(), n) : 0;
  int th = TextHeight();
  std::u16string suffix;
  int sw = 0, sh = 0;
  if (hdrSite_ != 0) {
    suffix = u" -- " + zapi::SiteAddr(hdrSite_);
    font_ = sufFont;
    sw = TextWidth(suffix.c_str(), int(suffix.size()));
    sh = TextHeight();
  }
  int l = limit - sw - tw;
  int x;
  if (hdrAlign_ == 1)
    x = leftDev + std::max(l - leftDev, 0) / 2;
  else if (hdrAlign_ == 2)
    x = l >= 0 ? l : limit != 0 ? 0 : leftDev;
  else
    x = leftDev;

  if (!suffix.empty()) {
    font_ = sufFont;
    TextOut(suffix.c_str(), int(suffix.size()), x + tw, std::max(midTop - sh / 2, 0), 0, 0,
            horzRes_, vertRes_, true);
  }
  font_ = hdrFont;
  TextOut(text.c_str(), n, x, std::max(midTop - th / 2, 0), 0, 0, horzRes_, vertRes_, true);

  font_ = keptFont;
  txtClr_ = keptTxt;
  bkClr_ = keptBk;
}
