// GrpVntDlg: the root group of a dialog's content: its menu bar, tool bar, page and status
// bar, built from the page.
#pragma once

#include "zfrn/pages/root/GrpBaseP2.h"

class GrpMenu;
class GrpTool;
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
  // Makes the page and loads the named page into it (the target is the dialog text the
  // page's frame commands use), sets the caption and the colours, then makes the bars of
  // the page's "menu", "tools" and "statusBar" elements. The extra height of the bars.
  int BuildParts(const zchar* name, const zchar* target, const zchar* txtClr,
                 const zchar* bkClr);
  // Lays the page out at its natural size and gives it and the root that size; the content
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
  // The tool bar's while it holds the input, else the page's.
  int UndoEdt() override;                                                      // 126
  int RedoEdt() override;                                                      // 127
  int CopyEdt() override;                                                      // 128
  int PasteEdt() override;                                                     // 129
  int CutEdt() override;                                                       // 130
  int DelEdt() override;                                                       // 131
  // ORDER Container: the page holds itself, and is the page at every level.
  Base* GetPagHolder() override;
  Base* GetCurPag(int level) override;

  // ---- Parts ----
  PagZ* Page() const { return pag_; }
  GrpMenu* GetMenuBar() const { return menu_; }
  GrpTool* GetToolBar() const { return tool_; }
  GrpStts* GetSttBar() const { return StatusBar; }

private:
  int PartCmd(int (VirtGrp::*cmd)());

  VntDlg* dlg_;              // not owned: the window
  PagZ* pag_ = nullptr;      // the page (a child)
  GrpMenu* menu_ = nullptr;  // the bars (children), null when the page has none
  GrpTool* tool_ = nullptr;
};
