// GrpStts: the status bar, a group of status items in one row.
#pragma once

#include "zfrn/pages/group/Grupo.h"

class MensajeDePie;
class ObjStt;

// Tag "statusBar", column spec 10 and row spec 17. Its children are the items built from
// the source's "sttMnsj", "sttNote", "sttProgress" and "sttFig" children; the message item
// takes the width the others leave.
class GrpStts : public Grupo {
public:
  GrpStts(EvntLst* lst, Vnt2* wnd, Base* parent);
  ~GrpStts() override;

  // Replaces the bar and its items by those of the source; other child tags are skipped.
  void LoadXml(Elm* src, int valFlag) override;                                // 40

  // The first item whose "id" equals id exactly gets the text; nothing repaints here but a
  // note whose text changed.
  void SetSttTxt(const zchar* id, const zchar* text);
  // The message item rebuilds its caption from the configuration.
  void SetInfoTxt();
  // The "time" item shows the platform's local time as HH:MM.
  void ShowClock();
  // The first item with that tag, or null.
  ObjStt* FindItem(const zchar* tag);
};

// A new item of the tag's kind, or null for a tag that names none.
ObjStt* NvoObjStt(const zchar* tag, EvntLst* lst, Vnt2* wnd, Base* parent);
