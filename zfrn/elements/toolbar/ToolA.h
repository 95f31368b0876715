// ToolA: the address tool, a labelled box in which the user types the name of a page to
// open, with the navigation history to choose from.
#pragma once

#include <string>

#include "zfrn/elements/toolbar/Tool.h"

class Grupo;
class VntCmb;

// Index
//   1. Element slots
//   2. The rules behind them: keys, presses, the history list, focus, layout, painting
//
// The editing is the inner text-entry group's; the tool decides when the box takes and
// gives up the keyboard and what Enter, Esc, Tab and the arrows mean. Enter opens the typed
// page through the window's action 3, marking the page to be recorded in the history once
// it is shown (the tool is rebuilt with it). "modify" starting with "N" makes the box
// read-only. Coordinates of the drop-down button are relative to the tool.
class ToolA : public Tool {
public:
  // The default width, in toolbar columns, of a tool without its own "dim".
  static constexpr int kDefaultCols = 40;

  using Tool::Tool;
  // Deletes the inner box.
  ~ToolA() override;

  // ==== 1. Element slots ====================================================================
  // The first number of the own "dim": columns of the toolbar's grid.
  int GetCols() override;                                                      // 5
  void ResumeFocus(int design) override;                                       // 11
  void SuspendFocus(int design) override;                                      // 12
  Base* GetElmAt(int x, int y) override;                                       // 14
  void Layout(DevCon* dc) override;                                            // 15
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll,
                   int wrap, DevCon* dc) override;                             // 16
  int GetFocus() override { return FocusState; }                               // 18
  int SetFocus(int state, int key, int flag) override;                         // 19
  // The box gives up the caret.
  void RecvNotify(Base* sender) override;                                      // 21
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  int HandleMouseLDown(VnEvntM* m) override;                                   // 25
  int HandleMouseLUp(VnEvntM* m) override;                                     // 26
  void ShowCaret(int scroll) override;                                         // 32
  void CloseDropDown(int accept) override;                                     // 37
  // Copies the definition and makes the inner box again, showing the window's page text;
  // a page marked for the history is recorded now.
  void LoadXml(Elm* src, int valFlag) override;                                // 40
  const zchar* GetToolTip(int* x, int* y) override;                            // 42
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
  int ExecUndo() override;                                                     // 73
  int ExecRedo() override;                                                     // 74
  int ExecCopy() override;                                                     // 75
  int ExecPaste() override;                                                    // 76
  int ExecCut() override;                                                      // 77
  int ExecDel() override;                                                      // 78

  // ==== 2. The rules ========================================================================
  // Opens the history drop-down below the box (nothing when read-only or without entries).
  void OpenHistory();
  VntCmb* GetHist() const { return Hist; }
  // "modify" begins with "N".
  int ReadOnly();
  // The toolbar's parent holds this tool as the part with the window's input.
  int HoldsInput();
  // The box's text.
  const zchar* BoxTxt();

  int FocusState = 0;   // 0 idle, 1 the box holds the window's input
  int DropReq = 0;      // a press on the drop-down button, taken by the release
  int BtnX = 0;         // the drop-down button, relative to the tool
  int BtnY = 0;
  int BtnW = 0;
  int BtnH = 0;
  int Opening = 0;      // 1 while the history list is being shown
  Grupo* Box = nullptr; // owned: the inner text-entry group
  VntCmb* Hist = nullptr;  // owned: the open history list window
  int PaintX = 0;       // the tool's window position at the last paint
  int PaintY = 0;
  int LabelW = 0;       // from the layout
  int BoxW = 0;
  int BoxH = 0;
  int VOff = 0;
  int Insets[4] = {0, 0, 0, 0};  // of the box frame's painter

private:
  // The page's exit script, queued for its window; 1 when the page has one.
  int QueueExit();
  // The box takes the window's input for this tool.
  void TakeInput();
  // Leaves the box: focus state 0, editing ended, the input given back, all repainted.
  void Leave();
  void SetBoxTxt(const zchar* text);
  // The name of the page shown, as it is typed into the box (ShortPagName).
  std::u16string ShownName();
  // Box edits outside editing: the text replaced, the caret at its end, editing started.
  int ReplaceAndEdit(const zchar* text);
  void RepaintWindow();
  // Forgets the history list window and has it closed.
  void CloseHistWnd();
};
