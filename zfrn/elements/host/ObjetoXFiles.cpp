// The host interface of the plug-in host element, slots 64 to 76: server files, pictures
// and local files by the picture-name rule, the date and number formats, measuring, and the
// painters controls share.
#include <string>

#include "api/ApiTbl.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "zfrn/elements/Paint3d.h"
#include "zfrn/elements/host/ObjetoX.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

bool Found(const zchar* v) { return v && *v; }

constexpr const zchar* kTimeMask = u" HH:MM:SS.NNN +ZZ:ZZ";

}  // namespace

// ==== Files and pictures =====================================================================

int ObjetoX::LoadSrvFile(const zchar* name, int kind, int wait) {
  return Wnd ? Wnd->ReadSrvFile(name, static_cast<uint32_t>(kind), wait, this) : 0;
}

HIMG ObjetoX::LoadImgFile(const zchar* name, int temp, uint32_t* crc) {
  return LoadImg(name, temp, crc);
}

int ObjetoX::DelImg(HIMG image) {
  MnjWin* win = Frn().win;
  return win && image ? win->DelImg(image) : 0;
}

void ObjetoX::DelFile(const zchar* name, int temp) {
  // As for a save: one plain name inside its folder; the "_" prefixes that reach the local
  // and the program folder, patterns, ".." and absolute paths delete nothing.
  ApiTbl* api = Frn().api;
  if (!api || !Wnd || !name || name[0] == u'_' || !IsSafeFileName(name)) return;
  zchar path[kPagPathMax];
  if (!GetPagPath(Wnd, name, temp ? kPathTemp : kPathImg, path)) return;
  for (zchar* c = path; *c; ++c) {
    if (*c == u'/') *c = u'\\';
  }
  api->FileDel(path);
}

void ObjetoX::SaveFile(const zchar* name, const void* bytes, int length, int temp) {
  SaveImgFile(name, bytes, length, temp);
}

// ==== Formats ==================================================================================

const zchar* ObjetoX::GetDateFmt(int time) {
  if (const zchar* own = OwnAtt(u"fmt"); Found(own)) return own;
  if (hasDateFmt_) return dateFmt_.c_str();
  if (const zchar* t = Wnd ? Wnd->Translate(u"_z_datefmt") : nullptr; Found(t)) return t;
  const zchar* cfg = Wnd ? Wnd->GetCfg(u"user", u"dateFmt", 0) : nullptr;
  // The first call that comes this far decides for the element's life, time or not.
  dateFmt_ = Found(cfg) ? cfg : u"CCYY-MM-DD";
  if (time) dateFmt_ += kTimeMask;
  hasDateFmt_ = 1;
  return dateFmt_.c_str();
}

const zchar* ObjetoX::GetNumberFmt() {
  if (const zchar* own = OwnAtt(u"fmt"); Found(own)) return own;
  if (hasNumberFmt_) return numberFmt_.c_str();
  if (const zchar* t = Wnd ? Wnd->Translate(u"_z_numberfmt") : nullptr; Found(t)) return t;
  const zchar* cfg = Wnd ? Wnd->GetCfg(u"user", u"numberFmt", 0) : nullptr;
  numberFmt_ = Found(cfg) ? cfg : u"1,000.00";
  hasNumberFmt_ = 1;
  return numberFmt_.c_str();
}

// ==== Measuring and painting ===================================================================

void ObjetoX::Remeasure(int, int) { Layout(nullptr); }

int ObjetoX::SetContentDim(int width, int height, DevCon* dc) {
  ContentW = width;
  ContentH = height;
  return UpdScrollBars(dc);
}

void ObjetoX::DrawFrame3D(int x, int y, int w, int h, int thickness, int style, int kind,
                          const zchar* faceClr, const zchar* borderClr, DevCon* dc, int cl,
                          int ct, int cr, int cb) {
  PaintCtlFrame(x, y, w, h, thickness, style, kind, faceClr, borderClr, dc, cl, ct, cr, cb);
}

void ObjetoX::PaintStdBox(int flag, int noGapFill, const zchar* txtClr, const zchar* faceClr,
                          DevCon* dc, int cl, int ct, int cr, int cb) {
  if (!dc) return;
  // The box is the text band; what the element has beyond it is the extra height.
  const int extra = H - GetTxtHeight(dc);
  BaseP::PaintStdBox(flag, noGapFill, extra > 0 ? extra : 0, txtClr, faceClr, dc, cl, ct, cr, cb);
}

void ObjetoX::PaintScrollBars(DevCon* dc, int cl, int ct, int cr, int cb) {
  BaseScr::PaintScrollBars(dc, cl, ct, cr, cb);
}
