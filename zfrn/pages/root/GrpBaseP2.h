// GrpBaseP and GrpBaseP2: the root group of a window's content, with its bars, the part
// that holds the keyboard input and the mouse routing of the window.
#pragma once

#include "zfrn/pages/group/Grupo.h"

class GrpStts;

// The layer between the group and the window roots; it adds nothing.
class GrpBaseP : public Grupo {
public:
  using Grupo::Grupo;
  ~GrpBaseP() override = default;
};

// Input part codes.
enum InPart : int { kPartNone = 0, kPartTool = 1, kPartMenu = 2, kPartPag = 3 };

// A group without parent whose box is the window's client area; it owns the window's
// edit-event list. The derived roots (page window, dialog, source editor, report viewer,
// reference window) fill the three bar references when they take their content and answer
// the page holder and the current page.
class GrpBaseP2 : public GrpBaseP {
public:
  explicit GrpBaseP2(Vnt2* wnd);
  ~GrpBaseP2() override;

  // As a group lays out, but the bars and their separator lines fit their content; no ruler,
  // no frame, no fixed content size.
  void Layout(DevCon* dc) override;                                            // 15
  // Presses record the element that took them, which alone receives the release.
  int HandleMouseLDown(VnEvntM* m) override;                                   // 25
  int HandleMouseLUp(VnEvntM* m) override;                                     // 26
  // In design mode opens the property page of the element under the pointer.
  int HandleMouseDblClk(VnEvntM* m) override;                                  // 27
  int HandleMouseRDown(VnEvntM* m) override;                                   // 28
  int HandleMouseRUp(VnEvntM* m) override;                                     // 29
  // The capture element alone, else the element under the pointer with its tool tip.
  int HandleMouseMove(VnEvntM* m) override;                                    // 30
  // The children without frame or background: line breaks, blanks and tabs last, as cells.
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
  // 1 when the element is the part that holds the input; 0 while the window lacks the
  // keyboard focus.
  int IsFocusChild(Base* child, int a, int b) override;                        // 102
  void SetFocusChild(Base* child, int on, Base* via) override;                 // 103
  void KillFocusChild(Base* child, int all, Base* via) override;               // 104
  void NotifyAll(Base* sender, int a, int b) override;                         // 105
  // The menu titles lose their hover and the tools their highlight; nothing repaints.
  void ClrBarHilite() override;                                                // 106

  // ORDER Container: the two operations after the group's, left to the derived roots.
  // The book or embedded page holder that shows the pages; null here.
  virtual Base* GetPagHolder();
  // The page that takes the input at the level; null here.
  virtual Base* GetCurPag(int level);

  // ---- Services ----
  // Gives the input back to the part that holds it; while a child window or the report
  // viewer is open only suspends the whole content.
  void ResumePartFocus();
  // The message item: mode 999 shows the text once, 998 clears it when it is still shown,
  // other modes are the highlight flag. Repaints the bar when anything changed.
  void SetSttMsg(int mode, const zchar* text);
  // The progress item's state; the bar is repainted.
  void SetSttProgress(int state);

  // ---- State ----
  Base* Capture = nullptr;     // not owned: receives every mouse move while set
  Base* LPress = nullptr;      // not owned: took the last left press; gets the release
  Base* RPress = nullptr;      // not owned: the same for the right button
  int Part = kPartNone;        // the part that holds the keyboard input
  Base* MenuBar = nullptr;     // not owned: parts of the root's own tree, null when missing
  Base* ToolBar = nullptr;
  GrpStts* StatusBar = nullptr;

private:
  // The separator lines and bars before a child is placed: empty bars and the lines that
  // only lead to them take no space.
  void FitBar(size_t index);
  void BeforePlace(size_t index) override { FitBar(index); }
  // The release goes to the element that took the press alone, which is then forgotten
  // unless the event is kept.
  int ReleaseTo(VnEvntM* m, Base** target, bool left);
  // A button press routed as a group routes it when it lies in the root; the element that
  // took it becomes the target unless the event is kept. Left presses close the drop-downs.
  int Press(VnEvntM* m, Base** target, bool left);
};
