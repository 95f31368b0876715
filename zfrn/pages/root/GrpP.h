// GrpP: the root group of the page window: the frame page's content with its menu bar, tool
// bar, status bar and the page holder where the working pages open.
#pragma once

#include <string>

#include "zfrn/pages/root/GrpBaseP2.h"

class BasePag;
class GrpMenu;
class GrpTool;

// The logout marker: opening it opens the start page again with the logout flag.
inline constexpr zchar kLogoutPag[] = u"$%$%logout%$%$";

// The page window builds it empty, sets StartPag, loads the frame page's first "grp" into it
// (LoadXml ends with ApplyAtts) and keeps copies of the frame page's "menu" and "tools".
class GrpP : public GrpBaseP2 {
public:
  explicit GrpP(Vnt2* wnd);
  // The base definitions, then the group with its children.
  ~GrpP() override;

  using GrpBaseP2::OpenPag;

  // ---- Element interface (slot order) ----
  int GetElmType() override { return kKindPagRoot; }                          // 2
  // The children in order; a non-zero state stops at the first that takes the focus. The
  // last child's answer.
  int SetFocus(int state, int key, int flag) override;                         // 19
  // Five stages kept in the event's state: a focused menu bar, a focused tool bar, the page
  // holder, the menu bar's shortcuts, the tool bar's; a held key resumes where it stopped.
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  // Default colours and font, the parts by tag, then the start page or pages. A frame page
  // without a page holder ends the process (exit code 0).
  void ApplyAtts() override;                                                   // 47
  void ToggleSplit() override;                                                 // 66
  void OpenEditor(Base** page, Base** elm, Base** overlay) override;           // 80
  int WriteValRec(ValRecArgs* args) override;                                  // 81
  int ReadValRec(ValRecArgs* args) override;                                   // 82
  // The window shows the design caret there.
  void SetCaret(int x, int y, int w, int h) override;                          // 113
  // The tool bar's while it holds the input, else the page holder's.
  int UndoEdt() override;                                                      // 126
  int RedoEdt() override;                                                      // 127
  int CopyEdt() override;                                                      // 128
  int PasteEdt() override;                                                     // 129
  int CutEdt() override;                                                       // 130
  int DelEdt() override;                                                       // 131
  int FindEdt() override;                                                      // 132
  Base* GetPagHolder() override;
  // The holder's page followed to its innermost active page; null without one.
  Base* GetCurPag(int level) override;

  // ---- The page window's operations ----
  // Opens a page in the holder: a name with "%" as two pages, the logout marker as the
  // start page, the index flag in a book's index part (the bars stay). Then the bars, the
  // layout and a repaint. A null name does nothing.
  void OpenPag(const zchar* name, int a3, int a4, int indexFlag, Base** out, const zchar* a7,
               const zchar* a8, const zchar* a9, const zchar* a10, const zchar* a11,
               const zchar* a12);
  // The menu bar and tool bar from the base definitions and the pages shown; 0 when the
  // holder shows no page, which leaves built bars as they are (the first build still shows
  // the base definitions).
  int UpdateBars();
  // The status bar's "coord" item from the design caret (none without it).
  void UpdateCoord();
  // Takes copies of the frame page's "menu" and "tools" (null keeps none).
  void SetBaseDefs(Elm* menuDef, Elm* toolsDef);

  // ---- State ----
  std::u16string StartPag;     // the configuration's start page; "A%B" names two pages
  Elm* BaseMenu = nullptr;     // owned copies of the frame page's definitions
  Elm* BaseTools = nullptr;
  BasePag* PagHolder = nullptr;  // not owned: a child of the root's tree
  int BarsBuilt = 0;             // 1 once UpdateBars has filled the bars

private:
  GrpMenu* Menu() const;
  GrpTool* Tools() const;
  int PartCmd(int (VirtGrp::*toolCmd)(), int (BasePag::*holderCmd)(int, int, int), bool toolResult);
};

// "Ln 999, Col 999" with the line and the column each right-aligned in three characters
// (a longer number shows its first three digits), into out (16 characters).
void FmtCaretCoord(int line, int col, zchar* out);
