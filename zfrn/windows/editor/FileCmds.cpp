// The frame commands for files, editors and tools: saving page text, the open-file dialog,
// the editors' navigation and search, the tree and reference editors, font lists, export as
// HTML or text, the wizards, the self-test battery; and where script-named files may go.
//
// Index
//   1. Arguments and targets
//   2. Where script-named files may be written
//   3. The commands
//   4. The table
#include "zfrn/windows/editor/FileCmds.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "draw/DevCon.h"
#include "shared/Escape.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/elements/BaseE.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/report/RepExport.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/SelfTest.h"

// ==== 1. Arguments and targets ===============================================================

// Argument access is the protocol's (FrnCmdCtx, zfrn/pages/bridge).

namespace {

constexpr size_t kPathChars = 300;  // the dialog's and the export's path buffers
constexpr int kBeepRefused = 1000;

bool Is(const zchar* a, const zchar* b) { return a && b && TxtCmp(a, b) == 0; }
bool IsSep(zchar c) { return c == u'/' || c == u'\\'; }

void SetRes(FrnCmdCtx& c, const zchar* text) {
  if (c.result) c.result->SetVal(text ? text : u"");
}

std::u16string Decimal(int v) { return FromUtf8(std::to_string(v)); }

// "r" and the row's index; appended rather than added to a literal, which the optimiser
// takes for an overlapping copy.
std::u16string RowName(int i) {
  std::u16string name = u"r";
  name += Decimal(i);
  return name;
}

}  // namespace

int PagEdtAllowed(Base* pag, Vnt2* wnd) {
  auto* p = dynamic_cast<PagZ*>(pag);
  if (!p || !p->EdtOk) return 0;
  Vnt2* w = p->Wnd ? p->Wnd : wnd;
  const zchar* v = w ? w->GetCfg(u"temp", u"_z_bGblA", 0) : nullptr;
  return !v || !*v || v[0] == u'1' ? 1 : 0;
}

// ==== 2. Where script-named files may be written ============================================

namespace {

// The components of a path; "." and ".." kept as they are.
std::vector<std::u16string> Split(std::u16string_view p) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= p.size(); ++i) {
    if (i < p.size() && !IsSep(p[i])) continue;
    if (i > start) parts.emplace_back(p.substr(start, i - start));
    start = i + 1;
  }
  return parts;
}

// A local path with its "." and ".." components resolved as text, '/' separated.
std::u16string Lexical(std::u16string_view p) {
  std::vector<std::u16string> out;
  for (std::u16string& c : Split(p)) {
    if (c == u".") continue;
    if (c == u"..") {
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(std::move(c));
  }
  std::u16string r = !p.empty() && IsSep(p[0]) ? u"/" : u"";
  for (size_t i = 0; i < out.size(); ++i) {
    if (i) r += u'/';
    r += out[i];
  }
  return r;
}

bool EndsWith(const std::u16string& s, std::u16string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The files the client itself runs on: replacing one would stop it.
bool IsClientFile(const std::u16string& base) {
  if (EndsWith(base, u".so")) return true;
  if (base.compare(0, 6, u"config") == 0 && EndsWith(base, u".zpl")) return true;
  return base == u"history" || base == u"Zelvarine95";
}

// A name below one of the client's folders: relative, with plain components only.
bool StaysInside(std::u16string_view rest) {
  if (rest.empty() || IsSep(rest[0])) return false;
  for (zchar c : rest) {
    if (c == u':' || c == u'*' || c == u'?') return false;
  }
  for (const std::u16string& c : Split(rest)) {
    if (c == u"." || c == u"..") return false;
  }
  return true;
}

}  // namespace

int SafeTarget(Vnt2* wnd, const zchar* name, int kind, std::u16string* path) {
  if (path) path->clear();
  if (!wnd || !name || !*name) return 0;
  const std::u16string_view n(name);
  const bool ownServer = n.size() >= 3 && n[0] == u'_' && IsSep(n[1]) && IsSep(n[2]);
  size_t skip = 0;
  bool joined = false;
  if (n.size() >= 2 && n[0] == u'_' && !ownServer) {
    joined = true;
    skip = n[1] == u'_' && n.size() > 2 ? 2 : 1;
  }
  const std::u16string_view rest = n.substr(skip);
  const bool serverForm = ownServer || (rest.size() >= 2 && IsSep(rest[0]) && IsSep(rest[1]));
  const bool absolute = (!rest.empty() && IsSep(rest[0])) || (rest.size() >= 2 && rest[1] == u':');
  // An exported file with a relative name lies in the program folder.
  if (!joined && kind == kPathProgram && !absolute && !serverForm) joined = true;
  if (joined && !StaysInside(rest)) return 0;

  zchar out[kPagPathMax];
  if (!GetPagPath(wnd, name, kind, out)) return 0;
  const std::u16string resolved = out;
  if (path) *path = resolved;
  if (resolved.size() >= 2 && IsSep(resolved[0]) && IsSep(resolved[1])) return 1;

  const std::u16string target = Lexical(resolved);
  const size_t cut = target.find_last_of(u'/');
  const std::u16string dir = cut == std::u16string::npos ? u"" : target.substr(0, cut);
  const std::u16string base = cut == std::u16string::npos ? target : target.substr(cut + 1);
  const zchar* prog = wnd->GetCmdArg(0);
  if (prog && *prog && Lexical(prog) == dir && IsClientFile(base)) return 0;
  return 1;
}

// ==== 3. The commands ========================================================================

namespace {

FrnWzrdFn g_wzrd = nullptr;

// savePag (path, page text, option): stored through the own window; "script:N" stores a
// text that does not validate too.
int SavePagCmd(FrnCmdCtx& c) {
  const zchar* path = c.Txt(0);
  const zchar* text = c.Txt(1);
  if (!c.own || !path || !*path || !text || !*text) return 1;
  if (!SafeTarget(c.own, path, kPathServer, nullptr)) return 1;
  c.own->SavePagSrv(path, text, Is(c.Txt(2), u"script:N") ? 1 : 0);
  return 1;
}

// openFile (file, filter, folder, title): the chosen path, or "" when cancelled.
int OpenFileCmd(FrnCmdCtx& c) {
  zchar buf[kPathChars] = {};
  if (const zchar* f = c.Txt(0)) {
    const size_t n = std::min(TxtLen(f), kPathChars - 1);
    std::copy(f, f + n, buf);
  }
  Zwnd* z = c.own ? c.own->GetZwnd() : nullptr;
  const int chosen = z ? z->ShowOpenDlg(buf, static_cast<int>(kPathChars), 1, c.Txt(1), c.Txt(2), c.Txt(3)) : 0;
  buf[kPathChars - 1] = 0;
  SetRes(c, chosen ? buf : u"");
  return 1;
}

// SaveAs, saveAs (name, option): "2" when "exist:N" kept an existing file, "1" after a
// save; a failure beeps and leaves the result.
int SaveAsCmd(FrnCmdCtx& c) {
  const zchar* name = c.Txt(0);
  Vnt2* w = c.OwnerOrOwn();
  if (!name || !w) return 1;
  const int check = Is(c.Txt(1), u"exist:N") ? 1 : 0;
  int out = 0;
  if (!w->SavePagAs(name, 3, check, &out)) {
    if (MnjWin* win = Frn().win) win->PlayBeep(kBeepRefused);
    return 1;
  }
  SetRes(c, check && out == 1 ? u"2" : u"1");
  return 1;
}

int SelectFromToCmd(FrnCmdCtx& c) {
  if (Vnt2* w = c.OwnerOrOwn()) w->SelFromTo(c.Int(0), c.Int(1));
  return 1;
}

int GoToLineCmd(FrnCmdCtx& c) {
  if (Vnt2* w = c.OwnerOrOwn()) w->MoveToLine(c.Int(0));
  return 1;
}

int GetSearchCmd(FrnCmdCtx& c) {
  Vnt2* w = c.OwnerOrOwn();
  SetRes(c, w ? w->GetSrchOpt(c.Int(0)) : u"");
  return 1;
}

// setSearch (text, whole word, match case, replace, replacement, mode): mode non-zero
// replaces.
int SetSearchCmd(FrnCmdCtx& c) {
  Vnt2* w = c.OwnerOrOwn();
  const zchar* text = c.Txt(0);
  if (w && text) w->Search(c.Int(5) != 0 ? 2 : 1, text, c.Txt(1), c.Txt(2), c.Txt(3), c.Txt(4));
  return 1;
}


// edttree (operation, text): the window's tree editor acts on the window's in/out record,
// the value starting at the operation; the answer by operation, read from the record.
int EdtTreeCmd(FrnCmdCtx& c) {
  if (!c.own || !PagEdtAllowed(c.pag, c.own)) return 1;
  const int op = c.Int(0);
  const std::u16string text = op > 10 && c.Txt(1) ? c.Txt(1) : u"";
  Vnt2::CmdIo& io = c.own->GetCmdIo();
  io.val = op;
  io.SetTxt(text.c_str());
  if (!c.own->ExecMenuCmd(38, op, text.c_str())) return 1;
  if (op == 3) {
    const zchar one[2] = {static_cast<zchar>(io.val & 0xFFFF), 0};
    SetRes(c, one);
  } else if (op == 4 || op == 20) {
    SetRes(c, Decimal(io.val).c_str());
  } else {
    SetRes(c, io.GetTxt() ? io.GetTxt() : u"");
  }
  return 1;
}

// edtreference (operation): the owner's reference editor acts.
int EdtReferenceCmd(FrnCmdCtx& c) {
  Vnt2* owner = c.own ? c.own->GetOwner() : nullptr;
  if (!owner) return 1;
  owner->ExecMenuCmd(39, c.Int(0), u"");
  SetRes(c, u"");
  return 1;
}

// fonts (): rows r0, r1 ... with the face in "c0".
int FontsCmd(FrnCmdCtx& c) {
  MnjWin* win = Frn().win;
  DevCon* dc = win ? win->NvoDevCon(nullptr) : nullptr;
  if (!dc) return 1;
  const int n = dc->LoadFntLst(0);
  for (int i = 0; i < n; ++i) {
    const zchar* face = dc->GetFntName(i);
    if (!face) break;
    if (!c.result) continue;
    if (EXml* row = c.result->AddChild(RowName(i).c_str(), nullptr)) row->SetAtt(u"c0", face);
  }
  win->DelDevCon(dc);
  return 1;
}

// fontsize (face): rows named by the index of each new size, the size in a child "c0";
// repeated sizes are skipped, a size of 0 ends the list.
int FontSizeCmd(FrnCmdCtx& c) {
  MnjWin* win = Frn().win;
  DevCon* dc = win ? win->NvoDevCon(nullptr) : nullptr;
  if (!dc) return 1;
  const zchar* face = c.Txt(0);
  const int n = face ? dc->LoadFntSizes(face) : 0;
  bool any = false;
  int prev = 0;
  for (int i = 0; i < n; ++i) {
    const int size = dc->GetFntSize(i);
    if (any && size == prev) continue;
    if (size == 0) break;
    any = true;
    prev = size;
    if (!c.result) continue;
    if (EXml* row = c.result->AddChild(RowName(i).c_str(), nullptr)) {
      row->AddChild(u"c0", Decimal(size).c_str());
    }
  }
  win->DelDevCon(dc);
  return 1;
}

bool Tagged(const zchar* t, std::u16string_view tag, size_t minLen) {
  if (!t) return false;
  const std::u16string_view v(t);
  return v.size() >= minLen && v.compare(0, tag.size(), tag) == 0;
}

// export (options ...): the page, or one element of it, as an HTML page or text, to a file
// or the clipboard.
int ExportCmd(FrnCmdCtx& c) {
  int clip = 0, format = 0, inputs = 0;
  const zchar* file = nullptr;
  const zchar* element = nullptr;
  bool tagged = false;
  for (size_t i = 0; i < c.Count(); ++i) {
    const zchar* a = c.Txt(i);
    if (Tagged(a, u"file", 5) && a[4] == u':') {
      file = a + 5;
      clip = 0;
      tagged = true;
    }
    if (Tagged(a, u"element:", 8)) {
      element = a + 8;
      tagged = true;
    }
    if (Tagged(a, u"inputs:", 8)) {
      const zchar k = a[7];
      inputs = k == u'S' || k == u'Y' || k == u's' || k == u'y';
      tagged = true;
    }
    if (Tagged(a, u"clipboard", 9)) {
      clip = 1;
      tagged = true;
    }
    if (Tagged(a, u"format:html", 11)) {
      format = 1;
      tagged = true;
    }
    if (Tagged(a, u"format:text13", 13)) {
      format = 2;
      tagged = true;
    }
  }
  if (!tagged) {
    inputs = c.Int(0) == 0;
    file = c.Txt(1);
    element = c.Txt(2);
  }
  // Without a target there is nothing to do.
  std::u16string target;
  if (!clip) {
    if (!file || !*file || !c.own) return 1;
    std::u16string name = file;
    UnescTxt(name.data());
    name.resize(TxtLen(name.c_str()));
    if (!SafeTarget(c.own, name.c_str(), kPathProgram, &target) || target.empty()) return 1;
    for (zchar& ch : target) {
      if (ch == u'/') ch = u'\\';
    }
  }
  auto* page = dynamic_cast<BaseE*>(c.pag);
  XmlTbl* xml = Frn().xml;
  MnjWin* win = Frn().win;
  if (!page || !xml || !xml->NvoElm) return 1;
  EXml* tree = xml->NvoElm();
  DevCon* dc = win ? win->NvoDevCon(nullptr) : nullptr;
  HtmlArgs args;
  args.inputs = format == 1 ? inputs : 0;
  args.name = element && *element ? element : nullptr;
  args.node = tree;
  args.html = format == 1;
  args.clip = clip;
  args.dc = dc;
  page->WriteHtml(&args);
  ExportRepTbl(clip ? nullptr : target.c_str(), tree, format);
  if (dc) win->DelDevCon(dc);
  xml->DelElm(tree);
  return 1;
}

int WizardCmd(FrnCmdCtx& c) {
  if (g_wzrd) g_wzrd(c.pag, c.result, c.args);
  return 1;
}

// test (battery): "1" when it passes; a failing battery ends the run with exit code 1.
int TestCmd(FrnCmdCtx& c) {
  SetRes(c, RunSelfTest(c.Int(0)) ? u"1" : u"");
  return 1;
}

int TypeCmd(FrnCmdCtx& c) {
  if (c.result) c.result->SetValInt(1);
  return 1;
}

// ZWS, ZNet: accepted names that do nothing.
int NopCmd(FrnCmdCtx&) { return 1; }

}  // namespace

void SetFileCmdWzrd(FrnWzrdFn fn) { g_wzrd = fn; }

// ==== 4. The table ===========================================================================

// ORDER FileCmds
const FrnCmdRow kFileCmds[kFileCmdCount] = {
    {u"savePag", SavePagCmd},         {u"openFile", OpenFileCmd},
    {u"SaveAs", SaveAsCmd},           {u"saveAs", SaveAsCmd},
    {u"selectFromTo", SelectFromToCmd}, {u"goToLine", GoToLineCmd},
    {u"getSearch", GetSearchCmd},     {u"setSearch", SetSearchCmd},
    {u"edttree", EdtTreeCmd},         {u"edtreference", EdtReferenceCmd},
    {u"fonts", FontsCmd},             {u"fontsize", FontSizeCmd},
    {u"export", ExportCmd},           {u"wizard", WizardCmd},
    {u"test", TestCmd},               {u"type", TypeCmd},
    {u"ZWS", NopCmd},                 {u"ZNet", NopCmd},
};
static_assert(sizeof kFileCmds / sizeof kFileCmds[0] == kFileCmdCount);

const FrnCmdRow* FindFileCmd(const zchar* name) {
  if (!name) return nullptr;
  for (const FrnCmdRow& r : kFileCmds) {
    if (TxtCmp(r.name, name) == 0) return &r;
  }
  return nullptr;
}
