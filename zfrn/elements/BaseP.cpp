// Positioned elements: construction, picture files and the standard control box.
#include "zfrn/elements/BaseP.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "api/ApiTbl.h"
#include "draw/DevCon.h"
#include "draw/color.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

// Loads and saves the picture files of positioned elements and paints the standard box of a
// control. Both file methods pass the name through PicturePath, which checks it before joining it
// to a folder, and then work through the shared API table. Loading goes on to build an image
// through the main window object, while saving may create a missing folder and try once more.
// Painting stands apart from this: it derives a caption position and a vertical band from the
// element's size, margins and row, then fills around them.
BaseP::BaseP(EvntLst* lst, Vnt2* wnd, Base* parent) : BaseV(lst, wnd, parent) {
  MarkAs(this, true);
}

BaseP::~BaseP() { MarkAs(this, false); }

// ---- Picture files ----------------------------------------------------------------------

namespace {

bool IsSep(zchar c) { return c == u'/' || c == u'\\'; }

}  // namespace

// A picture name from a page or the server must stay inside the folder it is joined to:
// no "..", no absolute path, no drive letter, no wildcard. The "_" and "__" prefixes that
// pick the local or the program folder are allowed.
int IsSafeFileName(const zchar* name) {
  if (!name || !*name) return 0;
  const zchar* p = name;
  // The prefix is skipped before the separator test, so "_/x" is refused like "/x", and a bare "_"
  // is refused as empty.
  if (p[0] == u'_') p += p[1] == u'_' ? 2 : 1;
  if (!*p || IsSep(*p)) return 0;
  const zchar* part = p;
  // The terminator ends a part just as a separator does, so the last part is tested too. "a/../b"
  // fails at its second separator, while "a..b" passes because that part is four characters long.
  for (const zchar* q = p;; ++q) {
    if (*q == u':' || *q == u'*' || *q == u'?') return 0;
    if (!*q || IsSep(*q)) {
      if (q - part == 2 && part[0] == u'.' && part[1] == u'.') return 0;
      if (!*q) break;
      part = q + 1;
    }
  }
  return 1;
}

namespace {

// The resolved, backslash-separated path of a picture name, or false when refused.
bool PicturePath(Vnt2* wnd, const zchar* name, int temporary, zchar* out) {
  // The name is checked before it is joined. The out buffer must hold kPagPathMax characters, as
  // both callers provide.
  if (!wnd || !IsSafeFileName(name)) return false;
  if (!GetPagPath(wnd, name, temporary ? kPathTemp : kPathImg, out)) return false;
  for (zchar* c = out; *c; ++c) {
    if (*c == u'/') *c = u'\\';
  }
  return true;
}

}  // namespace

HIMG BaseP::LoadImg(const zchar* name, int temporary, uint32_t* crc) {
  zchar path[kPagPathMax];
  ApiTbl* api = Frn().api;
  if (!api || !PicturePath(Wnd, name, temporary, path)) return nullptr;
  std::unique_ptr<unsigned char[]> bytes;
  int count = 0;
  void* f = api->FileOpen(path, 1, 1);
  if (f) {
    const uint32_t size = api->FileGetSize(f);
    // The upper bound keeps the later casts to int from overflowing. An empty file, a failed
    // allocation or a failed read leaves count at 0.
    if (size > 0 && size <= 0x7FFFFFFFu) {
      bytes.reset(new (std::nothrow) unsigned char[size]);
      if (bytes && api->FileRead(f, bytes.get(), static_cast<int>(size), -1)) count = static_cast<int>(size);
    }
  }
  api->FileClose(f);
  static const unsigned char kNone = 0;
  // The checksum is written even when nothing was read, then over zero bytes. It is not written
  // when the path was refused, so the caller should initialise it.
  if (crc) *crc = api->CrcCalc(count ? bytes.get() : &kNone, count);
  if (count < 1) return nullptr;
  MnjWin* win = Frn().win;
  return win ? win->NvoImgFromBuf(bytes.get(), static_cast<unsigned>(count), path) : nullptr;
}

int BaseP::SaveImgFile(const zchar* name, const void* bytes, int size, int temporary) {
  zchar path[kPagPathMax];
  ApiTbl* api = Frn().api;
  // Names starting with "_" can be loaded but not saved, which keeps writes out of the folders
  // those prefixes pick.
  if (!api || !name || name[0] == u'_' || !PicturePath(Wnd, name, temporary, path)) return 0;
  if (size < 0) size = 0;
  static const unsigned char kNone = 0;
  // Null bytes are saved as an empty file, whatever size says.
  const void* data = bytes ? bytes : &kNone;
  const size_t length = bytes ? static_cast<size_t>(size) : 0;
  if (api->BinSave(path, data, length)) return 1;
  // A missing folder is made only for data that looks like a file.
  const unsigned char* b = static_cast<const unsigned char*>(bytes);
  if (size < 1 || !b || b[0] == 0) return 0;
  std::u16string folder = path;
  const size_t cut = folder.find_last_of(u"/\\");
  if (cut == std::u16string::npos || cut == 0) return 0;
  folder.resize(cut);
  api->DirMake(folder.c_str());
  // The result of DirMake is not looked at; this second save decides the outcome.
  return api->BinSave(path, data, length) ? 1 : 0;
}

// ---- Standard control box ---------------------------------------------------------------

void BaseP::PaintStdBox(int flag, int noGapFill, int extra, const zchar* txtClr,
                        const zchar* faceClr, DevCon* dc, int cl, int ct, int cr, int cb) {
  if (!dc) return;
  int x, y;
  GetWndBox(this, &x, &y, nullptr, nullptr);
  const zchar* id = GetId();
  const zchar* caption = id && *id ? id : u"but";
  MeasureTxt(dc);
  int cw = 0, ch = 0;
  dc->GetTxtDim(&cw, &ch, caption, -1);
  const zchar* bg = OwnAtt(u"bclr");
  if (!bg) bg = GetAttUp(this, u"bclr", 1);

  // A borderless box whose face is the background is darkened so that it stays visible.
  std::u16string face = faceClr ? faceClr : u"";
  MnjWin* win = Frn().win;
  // Parsed colours are compared, not their texts, so two spellings of one colour still match.
  if (GetBrdr() == 0 && win && bg && faceClr) {
    color* f = win->NvoClrTxt(faceClr);
    color* b = win->NvoClrTxt(bg);
    if (f && b && f->IsEqual(b)) {
      f->ScalePct(90);
      face = f->GetTxt();
    }
    win->DelClr(f);
    win->DelClr(b);
  }

  const int th = GetTxtHeight(dc);
  const int inner = W - MarginL - MarginR;
  // With W 100, margins of 5 and a caption of 41, the left gap is 25, or 24 when flag is set. The
  // correction changes only odd remainders.
  const int e = flag && W % 2 == 0 ? 1 : 0;
  const int lg = std::max((inner - cw - e + 1) / 2, 0);
  const int shown = std::min(cw, std::max(inner - lg, 0));  // a caption wider than the box is cut
  const int tg = std::max((th - MarginT - MarginB - ch + 1) / 2, 0);

  extra = std::max(extra, 0);
  int below = 0;
  if (BaseP* p = ParentP()) {
    int a, bl, bw, s;
    p->MeasureRows(Row, 1, &a, &bl, &bw, &s, p->H);
    // The extra height is split around the band. With extra 10, bw 8 and VOff 5, 3 pixels go below
    // and 7 above; without a positioned parent all of it goes above.
    below = std::clamp(bw - VOff, 0, extra);
  }
  const int above = extra - below;
  const int band = y + above;
  const int boxH = th + extra;

  auto fill = [&](const zchar* clr, int fx, int fy, int fw, int fh) {
    // The strips below are plain differences and may come out zero or negative, so such sizes are
    // skipped here.
    if (!clr || fw <= 0 || fh <= 0) return;
    dc->SelBrush(dc->GetBrushStr(clr));
    dc->FillRect(fx, fy, fw, fh, cl, ct, cr, cb);
  };
  const int capX = x + MarginL + lg, capY = band + MarginT + tg;
  // Four strips surround the caption: left, right, above and below. The caption's own rectangle is
  // left to the text drawing.
  if (!noGapFill) {
    const zchar* f = face.c_str();
    fill(f, x, band, capX - x, th);
    fill(f, capX + shown, band, x + W - (capX + shown), th);
    fill(f, capX, band, shown, capY - band);
    fill(f, capX, capY + ch, shown, band + th - (capY + ch));
  }
  fill(bg, x, y, W, above);
  fill(bg, x, band + th, W, below);
  if (GetBrdr() == 0) dc->Draw3dFrameStr(x, y, W, boxH, 0, u"0,0,0", u"0,0,0", cl, ct, cr, cb);
  dc->SetTxtClrStr(txtClr);
  dc->SetBkClrStr(face.c_str());
  // The clip is the overlap of the paint area and the box. Edges are inclusive, hence the -1: x 10
  // and W 100 end at 109.
  dc->DrawTxt(caption, capX, capY, std::max(cl, x), std::max(ct, y), std::min(cr, x + W - 1),
              std::min(cb, y + boxH - 1), -1, 1);
}
