// GrpVntDlg: the root group of a dialog's content: its menu bar, tool bar, page and status
// bar, built from the page.
#pragma once

#include "zfrn/pages/root/GrpBaseP2.h"

class BasePag;
class GrpMenu;
class GrpTool;
class PagP2;
class PagZ;
class VntDlg;

// The parts are children of the root, in the order menu bar, tool bar, page, status bar;
// each bar is present only when the page has the matching element. The mouse routing and
// the part that holds the input are the content root's.
class GrpVntDlg : public GrpBaseP2 {
public:
  explicit GrpVntDlg(VntDlg* wnd);
  ~GrpVntDlg() override;

  // ---- Building ----
  // Makes the page holder and loads the named page into its page by the window's road
  // (server pages, the page cache; the target is the dialog text the page keeps, the
  // window's dialog strings become the page's own), sets the caption and the colours, then
  // makes the bars of the page's "menu", "tools" and "statusBar" elements. The extra height
  // of the bars.
  int BuildParts(const zchar* name, const zchar* target, const zchar* txtClr,
                 const zchar* bkClr);
  // Lays the page out at its natural size and gives it, its holder and the root that size; the content
  // width and height, 60 more each (90 % of the opener's client area less 60 for an empty
  // page).
  void FitPage(int openerClientW, int openerClientH, int* w, int* h);

  // ---- Element interface ----
  // The parts in stages kept in the event's state: an active menu bar, an active tool bar,
  // the page, the menu bar, the tool bar; then Ctrl+C, Ctrl+V and Ctrl+X.
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  void ApplyAtts() override;                                                   // 47
  int WriteValRec(ValRecArgs* args) override;                                  // 81
  int ReadValRec(ValRecArgs* args) override;                                   // 82
  // The tool bar's while it holds the input, else the page holder's (the active page's).
  int UndoEdt() override;                                                      // 126
  int RedoEdt() override;                                                      // 127
  int CopyEdt() override;                                                      // 128
  int PasteEdt() override;                                                     // 129
  int CutEdt() override;                                                       // 130
  int DelEdt() override;                                                       // 131
  Base* GetPagHolder() override;
  // The holder's page; level 3 the embedded page that holds the focus, else the page.
  Base* GetCurPag(int level) override;

  // ---- Parts ----
  PagZ* Page() const { return pag_; }
  PagP2* Holder() const { return holder_; }
  GrpMenu* GetMenuBar() const { return menu_; }
  GrpTool* GetToolBar() const { return tool_; }
  GrpStts* GetSttBar() const { return StatusBar; }

private:
  int PartCmd(int (VirtGrp::*toolCmd)(), int (BasePag::*holderCmd)(int, int, int));

  VntDlg* dlg_;              // not owned: the window
  PagP2* holder_ = nullptr;  // the page holder (a child)
  PagZ* pag_ = nullptr;      // the holder's page
  GrpMenu* menu_ = nullptr;  // the bars (children), null when the page has none
  GrpTool* tool_ = nullptr;
};
