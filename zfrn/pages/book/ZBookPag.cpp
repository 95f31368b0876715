// The book's page-holder operations: what the window and the page root ask of a book is
// answered by its page part's page.
#include <string>

#include "zfrn/pages/book/ZBook.h"
#include "zfrn/pages/holder/PagP2.h"
#include "zfrn/pages/page/PagZ.h"

namespace {

// Carries out what is asked of a book on the page shown in its page part, so most methods fetch
// that page, stop early when there is none, and forward the call. Two lookups decide which page
// answers: PartPag finds it whichever part is active, while GetPag gives null as long as the index
// is active, which keeps edit commands and value reads away from a page without the input. Loading
// goes through a PagLoadArgs record and is followed by SetFocus on the page. PagName and SecName
// hold the names that later reloads and saves use.
const zchar* AttOf(PagZ* pag, const zchar* name) {
  if (!pag) return u"";
  const Att* a = pag->FindAtt(name);
  return a ? a->GetStr(kSlotText) : nullptr;
}

}  // namespace

PagZ* ZBook::GetPag() { return PagActive ? PartPag() : nullptr; }

int ZBook::LoadPart(const zchar* name, int startFlag) {
  PagZ* pag = PartPag();
  if (!pag) return 0;
  PagLoadArgs a;
  a.name = name ? name : u"";
  a.params = u"";
  a.wzrdKind = u"";
  a.startFlag = startFlag;
  a.repaint = 0;
  return pag->LoadPag(a);
}

const zchar* ZBook::GetPagXml(int, int level) {
  PagZ* pag = PartPag();
  return pag ? pag->GetXmlTxt(level) : nullptr;
}

// A kind of 0 is refused, so callers inside the book pass 1. The result is the page part's focus
// state, not whether the load succeeded.
int ZBook::ReloadPag(int, int kind, int) {
  if (kind == 0 || !Part) return 0;
  LoadPart(PagName.c_str(), 0);
  PagZ* pag = PartPag();
  if (pag) pag->SetFocus(1, 0, 0);
  // Runs after the load because the test must see the new page's content; with AutoAct 0 the
  // active part stays as it was.
  if (AutoAct) PagActive = PartHasContent();
  return Part->GetFocus();
}

void ZBook::LoadPagByName(const zchar* name) {
  // A non-empty rpage wins over the name passed in, which is then ignored and not stored in
  // PagName.
  const zchar* rpage = OwnAtt(u"rpage");
  if (rpage && *rpage) {
    ExecStart();
  } else if (Part && name && *name) {
    PagName = name;
    ReloadPag(0, 1, 0);
    // ReloadPag has just focused the page and may have set PagActive, so the index is made active
    // again afterwards.
    ActivateIdx();
  }
  // The window's holder takes the input with its index active, as a press on the index
  // would give it: the tree walks only while the root reports the book as holding it.
  if (Idx) SetFocusChild(Idx, 1, nullptr);
}

int ZBook::SavePagAs(const zchar* name, int mode, int noOverwrite, int* exists) {
  // The mode picks the name to keep, and SavePag picks the same one from it: mode 0 with "b" sets
  // SecName to "b", leaves PagName alone and saves as "b". A null name saves under the name
  // already kept.
  std::u16string& kept = mode ? PagName : SecName;
  if (name && kept != name) kept = name;
  AutoAct = 0;
  return SavePag(mode, noOverwrite, exists);
}

int ZBook::SavePag(int kind, int noOverwrite, int* exists) {
  PagZ* pag = PartPag();
  if (!pag) return 0;
  // A copy, so the pointer handed to the page stays valid even if the book's own name changes
  // during the save.
  const std::u16string name = kind ? PagName : SecName;
  return pag->SavePagAs(name.c_str(), 0, noOverwrite, exists);
}

int ZBook::NewPag() {
  PagName.clear();
  LoadPart(u"", 0);
  if (PagZ* pag = PartPag()) pag->SetFocus(1, 0, 0);
  return 1;
}

int ZBook::OpenHome(int, int, int) {
  PagName.clear();
  if (PagZ* pag = PartPag()) {
    pag->SetCaretState(0);
    LoadPart(u"", 0);
    pag->SetFocus(1, 0, 0);
  }
  // Comes after the page's SetFocus so that the index is the later of the two to be given the
  // focus, before ExecStart opens the start page.
  if (Idx) Idx->SetFocus(1, 0, 0);
  ExecStart();
  return 1;
}

void ZBook::OpenIdxPag(const zchar* name, int flag, Base** out) {
  PagZ* pag = PartPag();
  if (!flag || !pag) return;
  // The named page is loaded into the overlay, yet focus and out go to the page beneath it. When
  // flag is 0 or there is no page, out is left untouched.
  PagZ* over = pag->NvoOvlPag();
  PagLoadArgs a;
  a.name = name ? name : u"";
  a.params = u"";
  a.wzrdKind = u"";
  a.repaint = 1;
  over->LoadPag(a);
  pag->SetFocus(1, 0, 0);
  Layout(nullptr);
  Invalidate(this);
  if (out) *out = pag;
}

int ZBook::OpenPag(const zchar* name, const zchar* second, int, int useSecond, int,
                   Base** out, int level, const zchar* host, const zchar* port,
                   const zchar* user, const zchar* password, const zchar* role,
                   const zchar* language, int keepPrm) {
  PagZ* pag = PartPag();
  if (level == 0 || !pag) return 0;
  PagLoadArgs a;
  // The name and pathKind switch together: useSecond 1 loads second with pathKind 1, useSecond 0
  // loads name with pathKind 0.
  a.name = useSecond ? second : name;
  a.params = u"";
  a.wzrdKind = u"";
  a.pathKind = useSecond ? 1 : 0;
  a.startFlag = 1;
  a.repaint = 0;
  a.host = host;
  a.port = port;
  a.user = user;
  a.password = password;
  a.role = role;
  a.language = language;
  a.keepPrm = keepPrm;
  pag->LoadPag(a);
  pag->SetFocus(1, 0, 0);
  if (out) *out = pag;
  // Means the request reached a page; the result of LoadPag is not passed on.
  return 1;
}

void ZBook::SetDsgnMode(int on, int kind, int keepTxt) {
  if (kind == 0 || !PartHasContent()) return;
  Part->SetDsgnMode(on, 0, keepTxt);
}

void ZBook::InsNewElm(const zchar* name, int, int) {
  if (PagZ* pag = PartPag()) pag->InsNewElm(name);
}

GrpR* ZBook::GetRepGrp(int) {
  PagZ* pag = PartPag();
  return pag ? pag->RepGrp : nullptr;
}

// Takes the command as a member pointer so all edit commands share one active-page check. The
// result is 1 even when the index is active and nothing ran.
int ZBook::EdtCmd(int (VirtGrp::*cmd)()) {
  if (PagZ* pag = GetPag()) (pag->*cmd)();
  return 1;
}

int ZBook::UndoEdt(int, int, int) { return EdtCmd(&VirtGrp::UndoEdt); }
int ZBook::RedoEdt(int, int, int) { return EdtCmd(&VirtGrp::RedoEdt); }
int ZBook::CopyEdt(int, int, int) { return EdtCmd(&VirtGrp::CopyEdt); }
int ZBook::PasteEdt(int, int, int) { return EdtCmd(&VirtGrp::PasteEdt); }
int ZBook::CutEdt(int, int, int) { return EdtCmd(&VirtGrp::CutEdt); }
int ZBook::DelEdt(int, int, int) { return EdtCmd(&VirtGrp::DelEdt); }
int ZBook::FindEdt(int, int, int) { return EdtCmd(&VirtGrp::FindEdt); }

int ZBook::SetSelFnt(int, int, int) {
  if (PagZ* pag = GetPag()) pag->ToggleFntJ();
  return 1;
}

int* ZBook::GetScrObj(int* count, int, int) {
  PagZ* pag = PartPag();
  if (count) *count = pag ? static_cast<int>(pag->Breaks.size()) : 0;
  // Points into the page's own vector, so it is valid only until Breaks is changed or the page
  // goes away; the caller must not free it.
  return pag && !pag->Breaks.empty() ? pag->Breaks.data() : nullptr;
}

int ZBook::SetPagCaretPos(int pos) {
  PagZ* pag = PartPag();
  return pag && pag->GetCaretState() ? pag->SetCaretPos(pos) : 0;
}

int ZBook::SetPagData(const zchar* name, const zchar* text, const zchar* path, const int* bps,
                      int count, int activate, int design, int flag) {
  PagZ* pag = PartPag();
  if (!flag || !pag) return 0;
  // The page takes text before name, the reverse of this method's order. The flag only gates the
  // call, and 0 is passed in its place.
  pag->SetPagData(text, name, path, bps, count, activate, design, 0);
  return 1;
}

const zchar* ZBook::GetTit() { return AttOf(PartPag(), u"tit"); }

void ZBook::SetTit(const zchar* text) {
  if (PagZ* pag = PartPag()) pag->Elm::SetAtt(u"tit", text);
}

const zchar* ZBook::GetPagAtt(const zchar* name, int, int) { return AttOf(PartPag(), name); }

void ZBook::SetPagAtt(const zchar* name, const zchar* value, int) {
  PagZ* pag = PartPag();
  if (!pag) return;
  // The qualified call runs Elm's SetAtt directly, bypassing any override in a derived class.
  pag->Elm::SetAtt(name, value);
  Invalidate(pag);
}

int ZBook::GetObjProp(const zchar* prop, const zchar* part, zchar* buf, int size, EXml* result,
                      int* flag) {
  PagZ* pag = PartPag();
  if (!pag) {
    if (buf && size > 0) buf[0] = 0;
    return 0;
  }
  return pag->GetObjProp(prop, part, buf, size, result, flag);
}

int ZBook::SetObjProp(const zchar* prop, const zchar* part, const zchar* value, EXml* result) {
  PagZ* pag = PartPag();
  if (!pag) return 0;
  pag->SetObjProp(prop, part, value, result);
  Invalidate(pag);
  return 1;
}

int ZBook::GetGrpProp(const zchar* prop, const zchar* part, zchar* buf, int size) {
  // Cleared before the page check so the caller reads an empty string, not old buffer contents,
  // when there is no page.
  if (buf && size > 0) buf[0] = 0;
  PagZ* pag = PartPag();
  if (!pag) return 0;
  pag->GetGrpProp(prop, part, nullptr, buf, size);
  return 1;
}

int ZBook::SetGrpProp(const zchar* prop, const zchar* part, const zchar* value) {
  PagZ* pag = PartPag();
  if (!pag) return 0;
  pag->SetGrpProp(prop, part, nullptr, value);
  Invalidate(pag);
  return 1;
}

int ZBook::LoadXmlVals(EXml* record) {
  PagZ* pag = GetPag();
  // With the index active this reports 1 and leaves the record untouched, whereas GetVar reports 0
  // in the same state.
  return pag ? pag->LoadXmlVals(record) : 1;
}

int ZBook::GetVar(int, EXml* result, EXml* path) {
  PagZ* pag = GetPag();
  return pag ? pag->GetVar(result, path) : 0;
}

int ZBook::RunDebug(int mode, ScrDebug* dbg, int) {
  PagZ* pag = PartPag();
  return pag ? pag->RunDebug(mode, dbg, 0) : 0;
}
