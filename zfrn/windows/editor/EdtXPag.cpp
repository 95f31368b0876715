// The source editor's page commands: checking the text, opening a page by name, a new page,
// saving through a session of the window and saving under another name.
#include <string>
#include <vector>

#include "api/ApiTbl.h"
#include "db/Zdbs.h"
#include "shared/ztext.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/editor/EdtX.h"
#include "zfrn/windows/editor/SrcDoc.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/SchemaText.h"
#include "zfrn/xml/XmlDct.h"

namespace {

constexpr size_t kNewPathMax = 512;  // the new page's path, terminator included
constexpr zchar kNewName[] = u"NewPage";
constexpr zchar kNewFile[] = u"NewPage.zpl";

std::u16string Slashed(std::u16string s) {
  for (zchar& c : s) {
    if (c == u'\\') c = u'/';
  }
  return s;
}

// The text as the XML writer lays it out; the text itself when it does not parse.
std::u16string Normalised(const zchar* text) {
  XmlDct d(nullptr);
  if (!text || !d.Parse(text, 1)) return text ? text : u"";
  const zchar* out = d.WriteTxt();
  return out ? out : u"";
}

}  // namespace

void EdtX::LoadPagSrc(Base* parent, const zchar* name, std::u16string* text, std::u16string* path,
                      std::u16string* resolved) {
  PagZ pag(0, nullptr, parent ? parent->Wnd : nullptr, parent);
  PagReq req;
  req.name = name ? name : u"";
  const zchar* t = pag.PrepLoadPag(req);
  *text = t ? t : u"";
  *path = pag.PagPath;
  *resolved = pag.PagName;
}

void EdtX::SetWndTitle(const zchar* text) {
  if (Wnd) Wnd->SetTitle(text);
}

void EdtX::SetOwnerPagName(const std::u16string& name) {
  Vnt2* owner = Wnd ? Wnd->GetOwner() : nullptr;
  auto* pag = owner ? dynamic_cast<PagZ*>(owner->GetPag(0)) : nullptr;
  if (!pag) return;
  Base* act = pag->GetActivePag(1);
  if (!act || act == pag) pag->PagName = Slashed(name);
  else SetActivePagName(pag, name.c_str(), 2);
}

int EdtX::CheckPag(const zchar* text) {
  XmlDct d(this);
  if (!text || !*text) return 0;
  int ok = d.Parse(text, 1) && XmlDct::Validate(&d) ? 1 : 0;
  size_t at = ok ? 0 : d.GetErrPos();
  if (ok) {
    int id = 0;
    size_t pos = 0;
    const zchar* msg = nullptr;
    if (!d.VerifyScripts(&d, &id, &pos, &msg)) {
      ok = 0;
      at = pos;
    }
  }
  if (!ok) {
    doc_->SetCaret(static_cast<int>(std::min<size_t>(at, static_cast<size_t>(doc_->TextLen()))));
    doc_->UpdCaretPos();
    ShowCaret(1);
  }
  return ok;
}

int EdtX::OpenPag(const zchar* name) {
  if (!name || debug_) return 1;
  pagName_ = name;
  std::u16string text, path, resolved;
  LoadPagSrc(this, name, &text, &path, &resolved);
  const std::u16string shown = Normalised(text.c_str());
  doc_->ClrUndo();
  doc_->SetText(shown.c_str(), nullptr, 0);
  doc_->SetCaret(0);
  doc_->ClrSel(0);
  Layout(nullptr);
  ShowCaret(1);
  pagPath_ = path;
  SetWndTitle(pagPath_.c_str());
  pagName_ = resolved;
  SetOwnerPagName(pagName_);
  Invalidate(this);
  return 1;
}

void EdtX::NewPag() {
  pagName_ = kNewName;
  const size_t cut = pagPath_.find_last_of(u"/\\:");
  std::u16string folder = cut == std::u16string::npos ? u"" : pagPath_.substr(0, cut + 1);
  // A folder that would not leave room for the file name is no place for the new page.
  if (folder.size() + TxtLen(kNewFile) >= kNewPathMax) folder.clear();
  pagPath_ = folder + kNewFile;
  doc_->NewPagTxt();
  doc_->ClrUndo();
  doc_->ClrSel(0);
  SetWndTitle(kNewName);
  SetOwnerPagName(pagPath_);
  Layout(nullptr);
  ShowCaret(1);
  Invalidate(this);
}

int EdtX::SavePagAs(const zchar* name, int keep, int* exists) {
  if (name && pagName_ == name) return SavePag(keep, exists);
  pagName_ = name ? name : u"";
  if (name) {
    const zchar* p = Wnd ? Wnd->GetPathTxt(name, kPathServer) : nullptr;
    pagPath_ = p ? p : u"";
  } else {
    pagPath_.clear();
  }
  SetOwnerPagName(pagPath_);
  const int r = SavePag(keep, exists);
  ShowCaret(1);
  return r;
}

int EdtX::SavePag(int keep, int* exists) {
  // A session of the window, as every page load and save takes: its login rule gives the
  // stored password only to the configured server, whatever location the page names.
  Zdbs* s = Wnd ? Wnd->NvoCnc() : nullptr;
  if (!s) return 0;
  int r = 0;
  const zchar* t = doc_->GetText();
  const std::u16string text = t ? t : u"";
  if (CheckPag(text.c_str())) {
    const std::u16string out = Normalised(text.c_str());
    r = s->PutFile(pagPath_.c_str(), out.c_str(), -1, nullptr, keep, exists) == 1 ? 1 : 0;
  }
  Wnd->DelCnc(s);
  return r;
}
