// Frames of compiled code, their layout and their reuse.
#include "Frame.h"

#include <algorithm>

#include "Class.h"
#include "FlatFun.h"
#include "FlatLoop.h"
#include "Funcion.h"
#include "ScrCtx.h"
#include "Script2.h"
#include "scr/ScrDebug.h"
#include "shared/ztext.h"

// A pass without a debugger is direct in every mode but one-step. With a debugger attached, one
// breakpoint mark is enough to make it resumable, and so are the step-over and step-into modes.
bool PassIsDirect(int mode, ScrDebug* dbg, bool anyStop) {
  if (mode == kModeOneStep) return false;
  if (!dbg) return true;
  return !anyStop && mode != kModeStepOver && mode != kModeStepInto;
}

// ---- Frame -------------------------------------------------------------------------------
Frame::Frame(Code* code) : code_(code) {
  // Must come before Make, which sizes the frame's arrays from the code's counts: parsing the body
  // can still add locals, cells and state words.
  if (code->lazy) code->lazy->ExpandBody();
  Make();
}

Frame::~Frame() { DropPtrs(); }

void Frame::DropPtr(int i) {
  // The slots are void*, so the kind flag picks the type whose destructor runs. Deleting a frame
  // drops its own pointers in turn, so a whole chain of unfinished calls goes with the outermost
  // one.
  if (ptrObject_[i]) delete static_cast<Objeto*>(ptrs_[i]);
  else delete static_cast<Frame*>(ptrs_[i]);
  ptrs_[i] = nullptr;
}

void Frame::Make() {
  // Runs while nPtrs_ and ptrObject_ still describe the old array; once the counts below are
  // overwritten, the loop would cover the wrong range.
  DropPtrs();
  nVars_ = code_->VarCount();
  nCells_ = code_->CellCount();
  nInts_ = code_->IntCount();
  nPtrs_ = code_->PtrCount();
  vars_ = std::make_unique<Variable[]>(static_cast<size_t>(nVars_));
  cells_ = std::make_unique<Variable[]>(static_cast<size_t>(nCells_));
  ints_ = std::make_unique<int[]>(static_cast<size_t>(nInts_));
  ptrs_ = std::make_unique<void*[]>(static_cast<size_t>(nPtrs_));
  ptrObject_ = code_->ptrObject_;
  for (int i = 0; i < nVars_; ++i) {
    Variable& v = vars_[i];
    v.SetNameRef(code_->VarName(i));
    v.SetByRef(code_->VarByRef(i));
    // Slot and code are what VarRef::Of later compares to turn a variable found by name into a
    // frame slot.
    v.SetDecl(Variable::kDeclFrame, i, code_);
  }
}

void Frame::SetSelf(Objeto* o) {
  self = o;
  members = o ? o->VarData() : nullptr;
  memberCount = o ? o->VarCount() : 0;
}

// A change in any one count rebuilds all the arrays, so variable values are lost along with
// progress. With equal counts the frame keeps everything it holds.
void Frame::Fit() {
  if (nVars_ == code_->VarCount() && nCells_ == code_->CellCount() && nInts_ == code_->IntCount() &&
      nPtrs_ == code_->PtrCount())
    return;
  Make();
  runState = 0, ok = 1, cursor = 0, bodyInProg = false;
}

void Frame::Renew() {
  for (int i = 0; i < nVars_; ++i) vars_[i].Fresh(code_->VarByRef(i));
  if (sweep) {
    for (int i = 0; i < nCells_; ++i)
      if (cells_[i].Holds()) cells_[i].Clear();
    sweep = false;
  }
  // The state words need no clearing: every node sets its own when it starts afresh, and
  // an activation starts every node afresh.
  DropPtrs();
  if (res.Holds()) res.Clear();
  if (scratch.Holds()) scratch.Clear();
  runState = 0, ok = 1, cursor = 0, bodyInProg = false;
  rt = nullptr, rtFrame = nullptr;
}

// ---- Code --------------------------------------------------------------------------------
Code::Code() = default;

Code::~Code() {
  // The destructor body runs before the members go, so the frames are deleted while the names they
  // refer to still exist.
  for (Frame* f : spare_) delete f;
}

Code::Flats& Code::Made() {
  if (!flats_) flats_ = std::make_unique<Flats>();
  return *flats_;
}

void Code::SetProg(int st, std::unique_ptr<NumOp[]> prog) {
  if (st < 0) return;
  const size_t at = static_cast<size_t>(st);
  std::vector<std::unique_ptr<NumOp[]>>& progs = Made().progs;
  // Slots skipped by the growth stay null, which reads as no program: storing at 5 in an empty
  // list makes six entries, 0 to 4 null.
  if (at >= progs.size()) progs.resize(at + 1);
  progs[at] = std::move(prog);
}

const FlatLoop* Code::LoopAt(int st) const {
  return flats_ && st >= 0 && static_cast<size_t>(st) < flats_->loops.size()
             ? flats_->loops[static_cast<size_t>(st)].get()
             : nullptr;
}

const FlatLoop* Code::SetLoop(int st, std::unique_ptr<FlatLoop> loop) {
  if (st < 0) return nullptr;
  const size_t at = static_cast<size_t>(st);
  std::vector<std::unique_ptr<FlatLoop>>& loops = Made().loops;
  if (at >= loops.size()) loops.resize(at + 1);
  loops[at] = std::move(loop);
  return loops[at].get();
}

void Code::SetFun(FlatState state, std::unique_ptr<FlatFun> fun) {
  Flats& made = Made();
  made.funState = state;
  made.fun = std::move(fun);
}

// The old count is the first index of the new room: with 3 cells, asking for 2 returns 3 and
// leaves 5.
int Code::AddCells(int n) {
  const int at = nCells_;
  nCells_ += n;
  return at;
}

int Code::AddInts(int n) {
  const int at = nInts_;
  nInts_ += n;
  return at;
}

int Code::AddPtrs(int n) {
  const int at = nPtrs_;
  nPtrs_ += n;
  ptrObject_.resize(static_cast<size_t>(nPtrs_), false);
  return at;
}

void Code::MarkPtrObject(int i) {
  if (i >= 0 && i < nPtrs_) ptrObject_[static_cast<size_t>(i)] = true;
}

// Names are short: they share blocks that double from 32 characters.
const zchar* Code::KeepName(const zchar* name) {
  const size_t n = TxtLen(name) + 1;
  if (n > nameLeft_) {
    // The newest block's size is recovered as used plus free characters. Starting from 16, the
    // first block gets 32, the next 64, up to 4096; a longer name gets a block of its own length.
    // What was free in the older block is left unused, since moving names would break the pointers
    // already given out.
    const size_t last = names_.empty() ? 16 : static_cast<size_t>(nameAt_ - names_.back().get()) + nameLeft_;
    const size_t room = std::max(n, std::min<size_t>(2 * last, 4096));
    names_.push_back(std::make_unique<zchar[]>(room));
    nameAt_ = names_.back().get();
    nameLeft_ = room;
  }
  zchar* at = nameAt_;
  std::copy(name, name + n, at);
  nameAt_ += n;
  nameLeft_ -= n;
  return at;
}

int Code::AddVar(const zchar* name, bool byRef) {
  if (!name) name = u"";
  vars_.push_back({KeepName(name), nullptr});
  byRef_.push_back(byRef ? 1 : 0);
  return static_cast<int>(vars_.size()) - 1;
}

void Code::Fit() {
  vars_.shrink_to_fit();
  byRef_.shrink_to_fit();
  ptrObject_.shrink_to_fit();
}

void Code::CutTo(const Head& h) {
  vars_.resize(static_cast<size_t>(h.vars));
  byRef_.resize(static_cast<size_t>(h.vars));
  nCells_ = h.cells;
  nInts_ = h.ints;
  nPtrs_ = h.ptrs;
  ptrObject_.resize(static_cast<size_t>(h.ptrs));
  // Flat forms are found by state word index, and the body parsed again will hand out the same
  // indexes to its new nodes, so the old forms must not survive.
  flats_.reset();
  Fit();
}

int Code::BindCls(int i, Script* cls) {
  if (vars_[i].cls) return 0;
  vars_[i].cls = cls;
  return 1;
}

Frame* Code::TakeNew(Objeto* self) {
  Frame* f = new Frame(this);
  f->SetSelf(self);
  return f;
}

Frame& Code::Home() {
  if (!home_) home_ = std::make_unique<Frame>(this);
  home_->Fit();
  return *home_;
}

// ---- Variable references -----------------------------------------------------------------
VarRef VarRef::Of(Variable* found, const Code* code) {
  VarRef r;
  if (!found) return r;
  // A frame variable of another code does not match here and ends as kFixed, referring to that one
  // cell instead of a slot in the asking activation.
  if (found->DeclKind() == Variable::kDeclFrame && found->DeclCode() == code) return InFrame(found->DeclSlot());
  r.decl = found;
  if (found->DeclKind() == Variable::kDeclMember) {
    // decl stays set for members too, because In falls back on it when the slot lies beyond the
    // instance's member count.
    r.kind = kMember;
    r.slot = found->DeclSlot();
    return r;
  }
  r.kind = kFixed;
  return r;
}

const zchar* VarRef::Name(const Code* code) const {
  if (kind == kFrame) return code->VarName(slot);
  return decl ? decl->GetName() : u"";
}

int VarRef::BindCls(Code* code, Script* cls) const {
  if (kind == kFrame) return code->BindCls(slot, cls);
  return decl ? decl->SetObjCls(cls) : 0;
}

bool VarRef::HasMethod(const Code* code, const zchar* name) const {
  if (kind != kFrame) return decl && decl->HasMethod(name);
  return Variable::ClsHasMethod(code->VarCls(slot), name);
}


// ---- Debugger lists ----------------------------------------------------------------------
namespace {
// With rtFrame set, rt is a node and the listing climbs from it in the caller's frame, coming back
// here at that code's root; without it, rt lists its own variables and the chain ends.
void ContinueRt(Frame& f, ScrDebug* dbg) {
  if (f.rt && f.rtFrame) ListDbgVars(f.rt, *f.rtFrame, dbg);
  else if (f.rt) f.rt->AddDbgVars(dbg);
}
}  // namespace

void ListDbgVars(Script2* n, Frame& f, ScrDebug* dbg) {
  if (!dbg) return;
  for (Script2* x = n; x;) {
    if (x->ListDbg(f, dbg)) return;  // a function goes on to its caller itself
    Script2* up = x->GetParent();
    // A parent of another code would read this frame's slots by the wrong layout, so the climb
    // stops at the code's edge and goes on through rt.
    if (!up || up->GetCode() != x->GetCode()) break;  // the root of the code
    x = up;
  }
  ContinueRt(f, dbg);
}

void ListDbgCaller(Frame& f, ScrDebug* dbg) { ContinueRt(f, dbg); }
