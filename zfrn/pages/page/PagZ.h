// PagZ: the page element: one loaded page with its style sheet, its script object and the
// lists its frame commands use.
#pragma once

#include "scr/Script.h"
#include "zfrn/elements/PagCss.h"
#include "zfrn/pages/group/Grupo.h"

class EXml;
class GrpR;
class Objeto;

// A page root and an edit root, tag "pag". The four lists are XML-library elements made
// through the factory table at construction (none without one) and deleted with the page.
class PagZ : public Grupo, public PagCss {
public:
  PagZ(int rightPag, EvntLst* lst, Vnt2* wnd, Base* parent);
  ~PagZ() override;

  // ---- Style sheet ----
  const zchar* GetCssAtt(const zchar* name, const zchar* tag, const zchar* style,
                         int mode) override;
  void GetCssFnt(zchar* face, int* size, int* bold, int* underline, int* italic, int* j,
                 const zchar* tag, const zchar* style, int mode) override;
  // The page's style sheet from a "css" element: its own entries, replaced by the "css" of
  // the style-sheet page its "pag" names, read from the local copy folder. 1 when a sheet
  // page was read; 0 without a name or when the name is refused.
  int LoadCss(Elm* css);

  // ---- Script ----
  // Releases the page's script object.
  void DelScrObjs();
  ScrPage AsScrPage() { return static_cast<ScrPage>(this); }
  // Queues one call of the page's script with its breakpoints for the window's event step,
  // never running it here; then a focus the focused element can no longer take moves on and
  // the page repaints. 1; a page without a script object drops the call.
  int CallScr(const zchar* call);

  // ---- State ----
  int RightPag = 0;   // the page part of a book
  int EdtOk = 1;      // the page may be edited
  Objeto* ScrObj = nullptr;  // owned through the script manager
  EXml* ArgLst = nullptr;    // owned through the factory table: frame-command arguments
  EXml* VarLst = nullptr;    // the page variables
  EXml* DlgLst = nullptr;    // values handed to dialogs
  EXml* CssLst = nullptr;    // the style sheet's entries
  Grupo* EdtGrp = nullptr;   // not owned (a child): the group design mode works in
  GrpR* RepGrp = nullptr;    // owned: the page's report, not one of its children
};
