// Tool: the common base of toolbar items, with the keyboard shortcut and the action a tool
// runs.
#pragma once

#include "zfrn/elements/BaseP.h"

// A toolbar item (tag "tool"), made only by the toolbar when it loads its tools; the parent
// is the toolbar. Its action opens a frame dialog ("dialog"), queues a numbered window
// command ("macro") and calls a page script function ("OnMouseL"), in that order.
class Tool : public BaseP {
public:
  // The toolbar's edit-event list and window, the toolbar as parent; tag "tool", toggle flag
  // set.
  Tool(EvntLst* lst, Vnt2* wnd, Base* toolbar);
  ~Tool() override = default;

  int GetElmType() override { return kKindTool; }                             // 2
  int GetCols() override { return 1; }                                         // 5
  // The element default, then pressed and hover cleared and the tool repainted.
  void SuspendFocus(int design) override;                                      // 12
  void PlaceInFlow(int*, int*, int*, int, int, int, int, DevCon*) override {}  // 16
  void Paint(int, int, DevCon*, int, int, int, int) override {}                // 44
  // Drops the font cache; with a source, name, texts and attributes become copies of its.
  void SetAttsFrom(Elm* src, int mode) override;                               // 46
  int GetCaretExitPt(int key, int kind, int* x, int* y) override;              // 62

  void SetId(const zchar*) override {}                                         // 93
  int GetBrdr() override { return 0; }                                         // 94
  int GetRows() override { return 0; }                                         // 95
  void SetRows(int) override {}                                                // 96
  void SetCols(int) override {}                                                // 97
  int GetTxtHeight(DevCon*) override { return 0; }                             // 98
  int MeasureTxt(DevCon*) override { return 0; }                               // 99
  int GetCellW() override { return 0; }                                        // 100
  int GetCellH() override { return 0; }                                        // 101
  int IsFocusChild(Base*, int, int) override { return 0; }                     // 102
  void SetFocusChild(Base*, int, Base*) override {}                            // 103
  void KillFocusChild(Base*, int, Base*) override {}                           // 104
  void NotifyAll(Base*, int, int) override {}                                  // 105
  void ClrBarHilite() override {}                                              // 106
  int OpenPag(const zchar*, const zchar*, Elm*, int) override { return 0; }    // 107
  int ExecOnExit() override { return 0; }                                      // 108
  void SyncBookPart(int) override {}                                           // 109
  void GetDefFnt(const zchar** face, int* size, int* bold, int* italic,
                 int* underline) override;                                     // 110
  int IsPwdInput() override { return 0; }                                      // 111
  void SetFntItem(int, int, const zchar*) override {}                          // 112
  void SetCaret(int x, int y, int w, int h) override { BaseP::SetCaret(x, y, w, h); }  // 113
  int ScrollIntoView(int* x, int* y, int w, int h) override {                  // 114
    return BaseP::ScrollIntoView(x, y, w, h);
  }
  int MeasureCols(int, int, int*, int*, int) override { return 0; }            // 115
  int MeasureRows(int, int, int* above, int* baseline, int* below, int* spacing,
                  int) override;                                               // 116
  void AddCellExtent(int, int, int, int, int, int) override {}                 // 117
  int PaintBkgnd(int, int, int, int, int, DevCon*, int, int, int, int) override { return 0; }  // 118
  int NvoEvntCVal(int, int, int, Base*) override { return 0; }                 // 119
  int NvoEvntCStr(int, const zchar*, const zchar*, Base*) override { return 0; }  // 120

  // Runs the tool's action; 1.
  int Fire();
  // Fills the shortcut from "scut": "Shift", "Ctrl" and "Alt" words followed by more text
  // set their modifiers; "+" names the key: a key name or else the one character after it
  // (letters upper-cased). A later key replaces an earlier one; none leaves the key 0.
  void ParseScut();

  // The colour of the attribute: the tool's own value, else the first up the parents, else
  // the element default.
  const zchar* ClrUp(const zchar* name);
  // The tool's own value of the attribute when it is present and not empty; else null.
  const zchar* Val(const zchar* name) const;

  int Pressed = 0;      // between a press and its release
  int Hover = 0;        // the mouse is over the tool, which holds the capture
  int BtnDown = 0;      // set with pressed
  int ScShift = 0;      // the shortcut's modifiers and virtual key (0 none)
  int ScCtrl = 0;
  int ScAlt = 0;
  int ScKey = 0;
  int ToggleFlag = 0;   // 1 for every tool a toolbar makes
  int ToggleState = 0;  // flipped by each run of the action when the flag is set
};

// The key of a shortcut text as Tool::ParseScut reads it, with its modifiers.
void ParseToolScut(const zchar* text, int* shift, int* ctrl, int* alt, int* key);
