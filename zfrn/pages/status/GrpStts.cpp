// The status bar: loading its items, texts by id, the caption and the clock.
#include "zfrn/pages/status/GrpStts.h"

#include <cstdio>

#include "api/ApiTbl.h"
#include "shared/ztext.h"
#include "zfrn/pages/status/ObjStt.h"
#include "zfrn/windows/frame/FrnCtx.h"

ObjStt* NvoObjStt(const zchar* tag, EvntLst* lst, Vnt2* wnd, Base* parent) {
  if (!tag) return nullptr;
  if (TxtCmp(tag, u"sttMnsj") == 0) return new MensajeDePie(lst, wnd, parent);
  if (TxtCmp(tag, u"sttNote") == 0) return new NotaDePie(lst, wnd, parent);
  if (TxtCmp(tag, u"sttProgress") == 0) return new ProgressBar(lst, wnd, parent);
  if (TxtCmp(tag, u"sttFig") == 0) return new FigDePie(lst, wnd, parent);
  return nullptr;
}

GrpStts::GrpStts(EvntLst* lst, Vnt2* wnd, Base* parent) : Grupo(lst, wnd, parent, 10, 17) {
  SetStr(kSlotName, u"statusBar");
}

GrpStts::~GrpStts() = default;

// A reload starts from nothing: items, attributes and the font cache go before the source is
// looked at, so a null source leaves an empty bar.
void GrpStts::LoadXml(Elm* src, int) {
  DelChildren();
  Clear();
  ClrFntCache();
  if (!src) return;
  Obj::Copy(src);
  CopyAtts(src);
  for (size_t i = 0; i < src->GetChildCnt(); ++i) {
    Elm* c = src->GetChild(i);
    ObjStt* item = c ? NvoObjStt(c->GetName(), Evnts, Wnd, this) : nullptr;
    if (!item) continue;
    if (auto* m = dynamic_cast<MensajeDePie*>(item)) m->BuildInfo();
    // Appending keeps the source's order, which matters: MensajeDePie::ItemWidth sums the widths
    // from child 1 on and so counts on the message being child 0.
    InsChild(GetChildCnt(), item);
    item->SetStr(kSlotWsStart, c->GetStr(kSlotWsStart));
    item->LoadXml(c, 0);
  }
}

ObjStt* GrpStts::FindItem(const zchar* tag) {
  // The tag is tested in the loop condition, so a null tag skips the loop and gives null.
  for (size_t i = 0; tag && i < GetChildCnt(); ++i) {
    Base* c = GetChildAt(i);
    if (c && c->GetName() && TxtCmp(c->GetName(), tag) == 0) return dynamic_cast<ObjStt*>(c);
  }
  return nullptr;
}

void GrpStts::SetSttTxt(const zchar* id, const zchar* text) {
  if (!id) return;
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    auto* item = dynamic_cast<ObjStt*>(GetChildAt(i));
    const zchar* own = item ? item->OwnAtt(u"id") : nullptr;
    if (!own || TxtCmp(own, id) != 0) continue;
    // A matching item of a kind without its own SetTxt, such as the size grip, ignores the text,
    // and the search still ends there.
    item->SetTxt(text);
    return;
  }
}

void GrpStts::SetInfoTxt() {
  if (auto* m = dynamic_cast<MensajeDePie*>(FindItem(u"sttMnsj"))) m->BuildInfo();
}

void GrpStts::ShowClock() {
  ApiTbl* api = Frn().api;
  if (!api || !api->TimeGet) return;
  int y = 0, mo = 0, d = 0, dow = 0, h = 0, mi = 0, s = 0, ms = 0;
  api->TimeGet(&y, &mo, &d, &dow, &h, &mi, &s, &ms);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", h, mi);
  // Hour 9, minute 5 gives "09:05". Within the same minute NotaDePie::SetTxt finds its text
  // unchanged and returns early, so frequent calls cause no new layout.
  SetSttTxt(u"time", FromUtf8(buf).c_str());
}
