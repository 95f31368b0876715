// Fuzz entry: a page in design mode pastes whatever block another program put under the
// private clipboard target. However damaged, the paste must leave a tree whose elements
// know their parents, and undo must take it all back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "support/ClrMnjWin.h"
#include "support/RecordingVnt2.h"
#include "zfrn/elements/Evento.h"
#include "zfrn/elements/text/Texto.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

bool Linked(Base* g, int depth) {
  if (depth > kMaxElmDepth) return false;
  for (size_t i = 0; i < g->GetChildCnt(); ++i) {
    Base* c = g->GetChildAt(i);
    if (!c) continue;
    if (c->Parent != g || !Linked(c, depth + 1)) return false;
  }
  return true;
}

size_t Count(Base* g) {
  size_t n = 1;
  for (size_t i = 0; i < g->GetChildCnt(); ++i) {
    if (Base* c = g->GetChildAt(i)) n += Count(c);
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  static ClrMnjWin win;
  Frn().win = &win;
  RecordingVnt2 wnd;
  auto pag = std::make_unique<Grupo>(nullptr, &wnd, nullptr, 10, 20);
  pag->PageFlag = pag->EdtRootFlag = 1;
  pag->W = 400;
  pag->H = 300;
  auto* grp = static_cast<Grupo*>(pag->InsChild(0, new Grupo(pag->Evnts, &wnd, pag.get(), 0, 0)));
  grp->SetDim(-1, 8, 10, 20);
  Texto* t = grp->NvoTexto(-1);
  t->InsStyledTxt(0, u"ab", nullptr, nullptr, -1, -1, -1, -1, nullptr, nullptr);
  pag->Layout(nullptr);
  t->SetCaretPos(1);
  const size_t before = Count(pag.get());

  wnd.zwnd.priv.assign(reinterpret_cast<const char*>(data), size);
  wnd.zwnd.clip.assign(1, u'x');  // one character, as a plain text beside the block
  wnd.zwnd.hasClip = true;
  if (pag->PasteEdt() != 1) std::abort();
  if (!Linked(pag.get(), 0)) std::abort();
  while (pag->Evnts->UndoChain) {
    pag->UndoEdt();
    pag->Cleanup();
  }
  if (!Linked(pag.get(), 0)) std::abort();
  if (Count(pag.get()) > before) std::abort();  // what was pasted went again
  Frn().win = nullptr;
  return 0;
}
