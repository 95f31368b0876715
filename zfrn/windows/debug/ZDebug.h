// ZDebug: the debugger's watch panel below the stopped script in the source editor: the
// variables the stopped run saw, one row of name and value each, scrolled in both
// directions.
#pragma once

#include "zfrn/windows/debug/ScrDebug2.h"
#include "zfrn/windows/editor/ScrLeaf.h"

// The panel shares element kind 32 with the plug-in hosts: code that needs a host asks for
// its class (AsCtlHost), never for the kind alone.
class ZDebug : public ScrLeaf {
public:
  static constexpr int kFntSize = 17;
  static constexpr int kNameGap = 5;    // pixels before each name
  static constexpr int kValueGap = 15;  // from the widest name's end to every value

  // Copies the pairs and breakpoints of the stopped state (null: none); the three bars on.
  ZDebug(ScrDebug* stopped, EvntLst* lst, Vnt2* wnd, Base* parent);
  ~ZDebug() override = default;

  int GetElmType() override { return kKindCtl; }                               // 2
  // The scroll bar under the point; the panel itself takes nothing.
  Base* GetElmAt(int x, int y) override;                                       // 14
  // Measures every pair with the panel's font at size 17 and fits the bars; without a
  // context one is made for the call.
  void Layout(DevCon* dc) override;                                            // 15
  // The rest of the row and a row of its own: as high as the content and 5 more, at most a
  // third of what the parent's visible area leaves below the rows before it.
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll, int wrap,
                   DevCon* dc) override;                                       // 16
  int HandleMouseLDown(VnEvntM* m) override;                                   // 25
  int HandleMouseDblClk(VnEvntM* m) override;                                  // 27
  int HandleMouseMove(VnEvntM* m) override;                                    // 30
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
  int GetCellW() override { return charW_; }                                   // 100
  int GetCellH() override { return lineH_; }                                   // 101
  int GetColsWidth(int, int count) override { return count * charW_; }        // 121
  int GetRowsHeight(int first, int count, int* extra) override;                // 122

  // A new stop: the pairs and breakpoints become the state's, and the panel is laid out
  // again.
  void Refresh(ScrDebug* stopped);
  ScrDebug2& GetState() { return dbg_; }
  int GetWidestName() const { return wideName_; }

private:
  // The panel's font selected into the context.
  void SelectFnt(DevCon* dc);

  ScrDebug2 dbg_;     // the copy shown
  int charW_ = 0;
  int lineH_ = 0;     // the font's line height plus 1
  int wideName_ = 0;  // pixels of the widest name
};
