// The element factory of groups and what a group builds from and writes back to a page:
// loading from XML, plain text in and out, value records and the HTML export tree.
#include <algorithm>
#include <string>

#include "scr/MnjScr.h"
#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/elements/Flow.h"
#include "zfrn/elements/Line.h"
#include "zfrn/elements/host/ObjetoX.h"
#include "zfrn/elements/text/Texto.h"
#include "zfrn/elements/toolbar/GrpTool.h"
#include "zfrn/elements/tree/TreeV2.h"
#include "zfrn/pages/bridge/MnjFrnScr2.h"
#include "zfrn/pages/book/ZBook.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/pages/holder/PagP2.h"
#include "zfrn/pages/menu/GrpMenu.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/report/Header.h"
#include "zfrn/pages/report/HtmlWriter.h"
#include "zfrn/pages/status/GrpStts.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/windows/frame/FrnEntry.h"
#include "zfrn/xml/TxtBuf.h"

namespace {

// Turns a parsed page tree or plain text into the live children of a group and sends their content
// back out. LoadXml empties the group, asks NvoChildByTag for an element per source tag and lets
// that element load itself, so nested groups recurse; a script or css tag also acts on the
// enclosing page. SetTxt builds texts, tabs and line breaks instead. The writers go over the
// children in order and hand them a shared buffer, a value record by position, or the group's own
// table node.
bool Is(const zchar* a, const zchar* b) { return a && TxtCmp(a, b) == 0; }

// The page a group's content belongs to: the group itself when it is one, else the nearest
// page up the chain.
PagZ* PageOf(Grupo* g) { return dynamic_cast<PagZ*>(Base::GetPag(g)); }

// The text a script element holds: its first child's text, the empty text without
// children, null when that child carries no text slot.
const zchar* ScriptTxt(Elm* src) {
  if (src->GetChildCnt() == 0) return u"";
  Elm* c = src->GetChild(0);
  return c && c->StrCnt() >= 2 ? c->GetStr(kSlotText) : nullptr;
}

}  // namespace

// ============================================================================
// The factory
// ============================================================================

Base* Grupo::NvoCtl(int index, const zchar* tag, const zchar* dll) {
  // The control has to exist before the element joins the group: when GetCtl gives none, the
  // wrapper is deleted here and null tells NvoChildByTag to fall back to an Invisible.
  auto* ctl = new ObjetoX(tag, dll, Evnts, Wnd, this);
  if (!ctl->GetCtl()) {
    delete ctl;
    return nullptr;
  }
  // A starting value only: for a control made from a source tag, NvoChildByTag replaces it with
  // the source's own leading white space.
  ctl->SetStr(kSlotWsStart, u"\r");
  // A negative index appends.
  const size_t at = index < 0 ? GetChildCnt() : static_cast<size_t>(index);
  return InsChild(at, ctl);
}

void Grupo::CompileScript(Elm* src) {
  PagZ* page = PageOf(this);
  if (!page) return;
  const zchar* text = ScriptTxt(src);
  FrnCtx& f = Frn();
  if (!f.bridge) f.bridge = new MnjFrnScr2;
  MnjScr* scr = GetMnjScr();
  // The old objects go before ScrSrc is overwritten, because they were compiled from that text.
  // They go even when there is no new text or no engine, so the page does not keep running a
  // replaced script. With one source and one object per page, a later script element takes the
  // place of an earlier one.
  page->DelScrObjs();
  if (!text || !scr) return;
  // The engine reads the text again when a run-time error quotes it, so the page keeps it
  // for as long as the object it compiled.
  page->ScrSrc = text;
  int ok = 1;
  page->ScrObj = scr->NvoObjScr(static_cast<int>(src->GetLine()), page->ScrSrc.c_str(), &ok,
                                page->AsScrPage(), page->Breaks.data(),
                                static_cast<int>(page->Breaks.size()));
}

// Makes the element for a source tag and appends it; its content is left to the caller, which runs
// LoadXml on the result. A null or nameless source gives null.
Base* Grupo::NvoChildByTag(Elm* src) {
  if (!src || src->StrCnt() == 0 || !src->GetName()) return nullptr;
  const zchar* tag = src->GetName();
  const size_t end = GetChildCnt();
  Base* made = nullptr;
  if (Is(tag, u"pag") || Is(tag, u"grp")) {
    // Groups leave here, before the white-space copy at the end of the method.
    return InsChild(end, new Grupo(Evnts, Wnd, this, 0, 0));
  } else if (Is(tag, u"header")) {
    made = InsChild(end, new Header(Evnts, Wnd, this));
  } else if (Is(tag, u"txt")) {
    made = NvoTexto(-1);
  } else if (Is(tag, u"br")) {
    made = InsChild(end, NvoCR_LF(Evnts, Wnd, this));
  } else if (Is(tag, u"tab")) {
    made = NvoTab(-1, 1);
  } else if (Is(tag, u"sp")) {
    made = InsChild(end, NvoBlanco(Evnts, Wnd, this, 1));
  } else if (Is(tag, u"script")) {
    made = new Zscript(src, Evnts, Wnd, this);
    CompileScript(src);
    // The count is read again because end was taken before the script was compiled.
    InsChild(GetChildCnt(), made);
  } else if (Is(tag, u"Book") || Is(tag, u"book") || Is(tag, u"ZBook")) {
    made = InsChild(end, NvoZBook(Evnts, Wnd, this));
  } else if (Is(tag, u"Page") || Is(tag, u"page")) {
    made = InsChild(end, NvoPagP2(0, Evnts, Wnd, this));
  } else if (Is(tag, u"toolBar")) {
    made = InsChild(end, new GrpTool(Evnts, Wnd, this));
  } else if (Is(tag, u"menuBar")) {
    made = InsChild(end, new GrpMenu(Evnts, Wnd, this));
  } else if (Is(tag, u"hLine") || Is(tag, u"vLine")) {
    made = InsChild(end, NvoLine(Is(tag, u"vLine"), Evnts, Wnd, this));
  } else if (Is(tag, u"statusBar")) {
    made = InsChild(end, new GrpStts(Evnts, Wnd, this));
  } else if (Is(tag, u"tree")) {
    made = InsChild(end, NvoTreeV2(Evnts, Wnd, this));
  } else if (Is(tag, u"css")) {
    made = InsChild(end, new Zcss(src, Evnts, Wnd, this));
    if (PagZ* page = PageOf(this)) page->LoadCss(src);
  } else if (Is(tag, u"menu") || Is(tag, u"tools") ||
             (TxtLen(tag) >= 3 && TxtCmpN(tag, u"!--", 3) == 0)) {
    // Comment tags are matched by their first three characters, so a name such as "!--x" lands
    // here too.
    made = InsChild(end, new Invisible(src, Evnts, Wnd, this));
  } else {
    // Any other tag is tried as a control, with the library named by "dll" if there is one. If no
    // control comes of it, an Invisible built from the source stands in its place.
    const Att* dll = src->FindAtt(u"dll");
    made = NvoCtl(-1, tag, dll ? dll->GetStr(kSlotText) : nullptr);
    if (!made) made = InsChild(end, new Invisible(src, Evnts, Wnd, this));
  }
  if (made) made->SetStr(kSlotWsStart, src->GetStr(kSlotWsStart));
  return made;
}

// ============================================================================
// Building from XML and from plain text
// ============================================================================

void Grupo::LoadXml(Elm* src, int valFlag) {
  // The group is emptied before the null check, so loading from null leaves it without children.
  DelChildren();
  Elm::Clear();
  if (!src) return;
  Obj::Copy(src);
  CopyAtts(src);
  ClrFntCache();
  // Nested groups load their own content; a tree deeper than a page can hold stops here.
  if (GetDepth() < kMaxXmlDepth) {
    // The child is already in the group when it loads. Values come last: a group's LoadXml starts
    // by clearing it, which would wipe anything copied earlier. They are copied only between equal
    // names, since the factory may have made another kind of element than the source names.
    auto build = [&](Elm* c) {
      Base* e = NvoChildByTag(c);
      if (!e) return;
      e->LoadXml(c, valFlag);
      if (BaseE* be = Base::AsE(e)) be->ApplyAtts();
      if (valFlag && e->GetName() && c->GetName() && TxtCmp(e->GetName(), c->GetName()) == 0) {
        if (BaseE* be = Base::AsE(e)) be->CopyValFrom(dynamic_cast<Base*>(c));
      }
    };
    for (size_t i = 0; i < src->GetChildCnt(); ++i) {
      Elm* c = src->GetChild(i);
      if (!c) continue;
      // A "TXT" wrapper gets no element of its own; its children are built straight into this
      // group, in place.
      if (Is(c->GetName(), u"TXT")) {
        for (size_t k = 0; k < c->GetChildCnt(); ++k) {
          if (Elm* gc = c->GetChild(k)) build(gc);
        }
      } else {
        build(c);
      }
    }
  }
  ApplyAtts();
}

void Grupo::SetAttsFrom(Elm* src, int) {
  SetDim(1, -1, 0, 0);
  ClrFntCache();
  // With a null source only the dimension and font cache resets happen; children and attributes
  // stay. With a source the old children are dropped and none are built from it, unlike LoadXml.
  if (!src) return;
  DelChildren();
  Elm::Clear();
  Obj::Copy(src);
  CopyAtts(src);
}

void Grupo::SetTxt(const zchar* text) {
  DelChildren();
  const std::u16string copy = text ? text : u"";
  auto texto = [&](size_t from, size_t to) {
    const std::u16string run = copy.substr(from, to - from);
    InsChild(GetChildCnt(), new Texto(Evnts, Wnd, this, run.c_str(), nullptr, -1, -1, -1, -1, 0,
                                      nullptr, nullptr));
  };
  size_t start = 0;
  // Runs one step past the end, where c is 0, so that the last run of text is flushed. Null or
  // empty input therefore still yields one empty text.
  for (size_t i = 0; i <= copy.size(); ++i) {
    const zchar c = i < copy.size() ? copy[i] : 0;
    if (c == u'\t') {
      if (i > start) texto(start, i);
      size_t n = 0;
      while (i + n < copy.size() && copy[i + n] == u'\t') ++n;
      // A run of tabs becomes one element with a count. For "a\t\tb", i is 1 and n is 2: after
      // NvoTab(-1, 2), i moves to 2 and start to 3, where "b" begins.
      NvoTab(-1, static_cast<int>(n));
      i += n - 1;
      start = i + 1;
    } else if (c == u'\r') {
      // No check for an empty run here, unlike at a tab: "a\r\rb" gives "a", a break, an empty
      // text, a break and "b".
      texto(start, i);
      InsChild(GetChildCnt(), NvoCR_LF(Evnts, Wnd, this));
      start = i + 1;
    } else if (c == 0) {
      texto(start, i);
    }
  }
}

void Grupo::WriteTxt(TxtBuf* buf, int selOnly) {
  if (!buf) return;
  int ci = -1;
  // If no child holds the caret, the selection flag is dropped and the whole group is written
  // below.
  Base* holder = selOnly ? GetCaretChild(this, &ci) : nullptr;
  if (selOnly && holder) {
    // Without an anchor here the selection lies inside the caret child.
    const int a = Anchor < 0 ? ci : Anchor;
    // The anchor may stand on either side of the caret: with ci 1 and an anchor of 4, children 1
    // to 4 are written, and with the two swapped the same ones in the same order.
    const int lo = std::min(ci, a), hi = std::max(ci, a);
    for (int i = lo; i <= hi; ++i) {
      if (BaseE* e = Base::AsE(GetChildAt(static_cast<size_t>(i)))) e->WriteTxt(buf, 1);
    }
    return;
  }
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    if (BaseE* e = Base::AsE(GetChildAt(i))) e->WriteTxt(buf, 0);
  }
}

// ============================================================================
// Value records and HTML
// ============================================================================

void Grupo::XchgValXml(EXml* node, int read) {
  if (!node) return;
  size_t index = 0;
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    BaseE* e = Base::AsE(GetChildAt(i));
    if (!e) continue;
    // Records are matched by position alone, so reading and writing must skip the same children.
    // For TXT, control, TXT, control the controls use records 0 and 1. The index advances even
    // when no record was obtained, which keeps later children aligned.
    if (Is(e->GetName(), u"TXT")) continue;
    if (EXml* rec = node->GetOrAddChildAt(index)) e->XchgValXml(rec, read);
    ++index;
  }
}

// Returns 0 only when a child does, which ends the export at every group above; having nothing to
// write into counts as 1.
int Grupo::WriteHtml(HtmlArgs* args) {
  if (!args || !args->node) return 1;
  EXml* table = WriteHtmlElm(u"table", args->node);
  if (!table) return 1;
  int bw = 0, kind = 0;
  ParseInt2(GetAtt(u"brdr"), &bw, &kind);
  // Only zero or not matters: a first number of 3 still gives a one-pixel black border.
  if (bw != 0) {
    table->SetAttVal(u"_style",
                     u"border-width:1px; border-style:solid; border-color:rgb(0,0,0); ");
  }
  const zchar* bclr = GetAtt(u"bclr");
  if (bclr && *bclr) {
    zchar hex[100];
    ClrToHtml(bclr, hex, 100);
    table->SetAttVal(u"bgcolor", hex);
  }
  // The children write into this group's table through a copy, so the caller's args still point at
  // the outer node for the siblings that follow.
  HtmlArgs inner = *args;
  inner.node = table;
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    BaseE* e = Base::AsE(GetChildAt(i));
    if (e && !e->WriteHtml(&inner)) return 0;
  }
  return 1;
}
