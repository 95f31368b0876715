// The source editor and debugger window: opening, closing with the text handed back, the
// editor's window services and its frame commands.
#include "zfrn/windows/secondary/VntEdXml.h"

#include <string>

#include "shared/ztext.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "zfrn/windows/editor/Doc.h"
#include "zfrn/windows/editor/EdtX.h"
#include "zfrn/windows/secondary/GrpVntEdXml.h"

namespace {

// Wraps the source editor in a window and turns window services and script commands into calls on
// the editor element or its document. Most methods fetch the editor through the root and fall back
// to a fixed answer when there is none. While debugging, many changing commands answer 1 without
// acting. The text returns to the opener through Close or, if that did not run, through the root's
// destructor; Close sets the root's NoHandBack so that it does not happen twice.
constexpr size_t kNameMax = 300;  // the result buffer of "FileName"

// Kind 4 is the number Vnt2::DestroySecondary looks for in the child slot, so the two must stay
// equal.
const VntSec::Kind kEdtKind{4, VntEdXml::kCfgFile, true, true};

// "\9" stands for a tab in the text a script inserts.
std::u16string Tabs(const zchar* text) {
  // A backslash, a 9 and then b give a tab and b; a backslash before anything else is kept, and a
  // null text gives an empty one.
  std::u16string out;
  for (const zchar* p = text; p && *p; ++p) {
    if (p[0] == u'\\' && p[1] == u'9') {
      out += u'\t';
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace

VntEdXml::VntEdXml(int mode, const zchar* pagName, const zchar* id, const zchar* clr,
                   const zchar* bclr, ScrDebug* dbg, Vnt2* owner)
    : VntSec(kEdtKind, owner), debug_(mode == 1 ? 1 : 0) {
  const WinPlace p = OpeningPlace();
  MakeZwnd(p);
  SetTitle(owner ? owner->GetPagName(1, 3) : nullptr);
  // The root is built after the platform window exists and before ShowPlaced makes the result
  // visible.
  SetRoot(new GrpVntEdXml(this, debug_, pagName, id, clr, bclr, dbg));
  ShowPlaced(p);
  EndBuilding();
}

// The root's destructor may still hand the text back, and it finds the opener through this window,
// so the root goes first.
VntEdXml::~VntEdXml() { DelRoot(); }

GrpVntEdXml* VntEdXml::GetEdtRoot() const { return static_cast<GrpVntEdXml*>(GetRoot()); }

EdtX* VntEdXml::GetEdt() const { return GetEdtRoot() ? GetEdtRoot()->GetEdt() : nullptr; }

void VntEdXml::AfterInput() {
  if (GrpVntEdXml* r = GetEdtRoot()) r->ShowLnCol();
}

int VntEdXml::OnClose(unsigned, ZWParam, ZLParam) {
  EdtX* e = GetEdt();
  if (!e) return 0;
  const zchar* t = e->GetDoc()->GetText();
  const std::u16string text = t ? t : u"";
  // The answer is 1 when the text fails its check, and 0 when it passes or there is no editor.
  return e->CheckPag(text.c_str()) ? 0 : 1;
}

int VntEdXml::StorePag(int, const zchar* msg) {
  EdtX* e = GetEdt();
  if (debug_ || !e) return 1;
  // The message appears only after a successful save and only if it has any text.
  if (e->SavePag(0, nullptr) && msg && *msg) SetMsgBar(1, msg);
  return 1;
}

int VntEdXml::Undo() { return debug_ || !GetEdtRoot() ? 1 : GetEdtRoot()->UndoEdt(); }
int VntEdXml::Redo() { return debug_ || !GetEdtRoot() ? 1 : GetEdtRoot()->RedoEdt(); }
// Copying changes nothing in the text, so unlike its neighbours it also works while debugging.
int VntEdXml::Copy() { return GetEdtRoot() ? GetEdtRoot()->CopyEdt() : 0; }
int VntEdXml::Paste() { return debug_ || !GetEdtRoot() ? 1 : GetEdtRoot()->PasteEdt(); }
int VntEdXml::CutSel() { return debug_ || !GetEdtRoot() ? 1 : GetEdtRoot()->CutEdt(); }
int VntEdXml::Del() { return debug_ || !GetEdtRoot() ? 1 : GetEdtRoot()->DelEdt(); }

int VntEdXml::ToggleFntJ() { return debug_ ? 1 : VntSec::ToggleFntJ(); }

const zchar* VntEdXml::GetPagName(int, int) {
  EdtX* e = GetEdt();
  return e ? e->GetPagName().c_str() : nullptr;
}

int VntEdXml::NewPag() {
  EdtX* e = GetEdt();
  if (debug_ || !e) return 1;
  e->NewPag();
  // The title is read back from the editor because NewPag takes no name from the caller.
  SetTitle(e->GetPagName().c_str());
  return 1;
}

int VntEdXml::SavePagAs(const zchar* name, int, int existCheck, int* exists) {
  EdtX* e = GetEdt();
  if (debug_ || !e) return 1;
  int found = 0;
  const int r = e->SavePagAs(name, existCheck, &found);
  if (exists) *exists = found;
  // With existCheck set and the name already taken, the old title stays; in the other cases the
  // window takes the new name.
  if (!(existCheck && found == 1)) SetTitle(name);
  return r;
}

int VntEdXml::SelFromTo(int from, int to) {
  EdtX* e = GetEdt();
  if (!e) return 0;
  e->GetDoc()->Select(from, to);
  Base::Invalidate(e);
  e->ShowCaret(1);
  return 1;
}

int VntEdXml::MoveToLine(int line) {
  EdtX* e = GetEdt();
  if (!e) return 0;
  e->GetDoc()->MoveToLine(line);
  Base::Invalidate(e);
  e->ShowCaret(1);
  return 1;
}

const zchar* VntEdXml::GetSrchOpt(int i) {
  EdtX* e = GetEdt();
  return e ? e->GetDoc()->GetSrchOpt(i) : nullptr;
}

const zchar* VntEdXml::Search(int mode, const zchar* text, const zchar* a, const zchar* b,
                              const zchar* c, const zchar* d) {
  CloseChildren();
  EdtX* e = GetEdt();
  // The empty string only signals success; null means no hit or no editor.
  return e && e->Search(mode, text, a, b, c, d) ? u"" : nullptr;
}

int VntEdXml::OpenFile(const zchar* name) {
  EdtX* e = GetEdt();
  if (debug_ || !e) return 1;
  e->OpenPag(name);
  SetTitle(name);
  CloseChildren();
  return 1;
}

int VntEdXml::Close(int apply, int level) {
  GrpVntEdXml* root = GetEdtRoot();
  // A debugging window refuses here, before the flag, the placement or the opener is touched.
  if (debug_) return 0;
  // Set whatever apply says: with apply 0 the text is dropped, and the destructor must not hand it
  // over after all.
  if (root) root->NoHandBack = 1;
  SaveWinPlace();
  // A text that fails its check ends the close here, so the opener is not asked to act and the
  // window stays.
  if (apply && root && !root->ApplyEdit(level)) return 0;
  PostOwner(9);
  return 1;
}

int VntEdXml::OpenPag(const zchar* name, int, int, int, const zchar*, const zchar*,
                      const zchar*, const zchar*, const zchar*, const zchar*) {
  EdtX* e = GetEdt();
  return e ? e->OpenPag(name) : 0;
}

int VntEdXml::ExecFrnCmd(int, int, int* ok, int*, int*, ScrDebug*, EXml* result) {
  const std::u16string& name = GetCmdName();
  EXml* args = GetCmdLst();
  // Stays null for a missing or empty list; each command below copes with that.
  const zchar* first = args && args->GetChildCount(nullptr) > 0 ? args->GetChildAt(0)->GetVal() : nullptr;
  int r = 0;
  if (name == u"messageBar") {
    SetMsgBar(1, first ? first : u"");
    r = 1;
  } else if (name == u"FileName") {
    const zchar* n = owner_ ? owner_->GetPagName(0, 3) : nullptr;
    // A name of 299 characters plus its terminator just fits the 300; a longer one leaves the
    // result unset, though the command still reports 1.
    if (result && n && TxtLen(n) < kNameMax) result->SetVal(n);
    r = 1;
  } else if (name == u"set") {
    if (EdtX* e = GetEdt()) {
      const std::u16string text = Tabs(first);
      // Without an argument the text is empty, so the selection is replaced by nothing.
      e->GetDoc()->ReplaceSel(text.c_str(), 0);
      Base::Invalidate(e);
      e->Layout(nullptr);
      e->ShowCaret(1);
    }
    r = 1;
  }
  // An unknown command name leaves r at 0, reported both here and as the return value.
  if (ok) *ok = r;
  return r;
}
