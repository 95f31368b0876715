// ObjCmbBx: the edit box ("edt") and the combo box ("cmb"), one class in two libraries.
#pragma once

#include <string>

#include "ZDefs.h"
#include "controls/common/CtlItems.h"
#include "controls/textentry/ObjEdtTxt.h"

class color;

// The text-entry engine with an item list and a drop-down button. In edit mode the value is
// the typed text and the list only suggests; in combo mode the value is the first cell of
// the chosen item, which typed letters, Ctrl with the arrows and the drop-down list choose.
// Both modes feed their current item to the controls linked to them. The engine's start
// value (keptVal) is the value when an edit or the last change of choice began, its
// previous value (editStartVal) what record mode 3 reports, typedMark its editing flag.
class ObjCmbBx final : public ObjEdtTxt {
public:
  // editMode 1: "edt" with its item list made at once; 0: "cmb".
  ObjCmbBx(ObjBs* host, int editMode);
  ~ObjCmbBx() = default;

  // ORDER BotonVrt (the slots the edit and combo box give themselves)
  // The "elmn" children are the first items.
  void ApplyAtts() override;                                                   // 2
  void ExecStart() override;                                                   // 3
  // Edit mode: the engine's value; combo mode: the current item's text, null for none.
  const zchar* GetVal(int raw, int edtArg, int spare) override;                // 7
  void SetValEx(const zchar* text, int display, int limit) override;           // 8
  // Chooses the last item of that text (and, in edit mode, sets the text).
  void SetVal(const zchar* text) override;                                     // 10
  int OnKey(VnEvntK* key, int flag, Base** out) override;                      // 14
  // A press on the drop button toggles it; its release opens the drop-down list unless the
  // list was open at the press.
  int OnMouseDown(VnEvntM* m) override;                                        // 15
  int OnMouseUp(VnEvntM* m) override;                                          // 16
  int SetFocusState(int state, int a, int b) override;                         // 23
  int GetCurIndex() override { return curIdx; }                                // 25
  // An index, or up to 9 values (quoted with ' where they hold commas) found in the cells
  // from the column on, or in the attribute the column text names.
  int SetCurPos(const zchar* row, const zchar* column, int spare,
                const zchar* values) override;                                 // 26
  void MeasureContent(int* width, int* height, DevCon* dc, int flag) override;  // 40
  void CalcLayout(int* left, int* top, int* right, int* bottom, int* cols, int* height,
                  int* kept, DevCon* dc) override;                             // 41
  int PasteTxt(const zchar* text) override;                                    // 42
  // The linked control's item becomes the item list (its rows renamed, an empty first
  // item with "agrNull"), and item 0 the current one.
  int RecvLinkData(int a, int b, int c, int d, int e, EXml* item,
                   const zchar* column) override;                              // 44
  // Writes cell (row, column) and gives it back; rows outside 0..1,000,000 are refused
  // (null). A null text reads the cell.
  const zchar* GetItemTxt(int row, const zchar* text, int column) override;    // 45
  void SetItems(EXml* rowset) override;                                        // 46
  EXml* GetCurItem() override;                                                 // 47
  int WriteValRec(EXml* out, const zchar* line, int b, int mode, EXml* params) override;  // 48
  int ReadValRec(int a, int b, int c, int d, int e, EXml* node, int s1, int s2, int mode,
                 EXml* params, int idxA, int idxB) override;                   // 49
  void AddFormVal(EXml* form, int a, int b) override;                          // 51
  int WriteHtml(int mode, int spare, EXml* parent) override;                   // 53
  int HasChildElms() override { return 1; }                                    // 64
  void Paint(int flag, int state, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 66

  // ORDER ObjEdtTxt
  int GetRows() override;                                                      // 67
  int GetTxtLines() override { return 1; }                                     // 68
  // The first item of the committed text becomes current and goes to the linked controls.
  void MatchItem() override;                                                   // 69
  // "OnEnter" always, "OnChange" when the value differs from the start value.
  int FireChange(int scope) override;                                          // 70

  // The typed characters that take part in the prefix search.
  static constexpr int kTypedMax = 30;
  // The item list, null until made (for the tests and the benchmarks).
  EXml* Items() const { return items_.List(); }

private:
  bool NullOff();             // "Null" begins with "N": an empty choice is not allowed
  // Chooses the last item whose text is the text (none: -1, or 0 without "Null").
  void SelectByText(const zchar* text, int display);
  // The start value of a change of choice: the value as it is now.
  void KeepChoice();
  // The editor's text after a change of choice, the links, the change test and a redraw.
  void ShowChoice(bool fire);
  void Step(int index);       // the choice moved by a key
  int PrefixSearch(VnEvntK* key, int code, int kind, bool focused, bool modifiable);
  void DrawDropBtn(DevCon* dc, int x, int y, int w, int above, int clipLeft, int clipTop,
                   int clipRight, int clipBottom);
  void PaintCombo(int flag, int state, DevCon* dc, int clipLeft, int clipTop, int clipRight,
                  int clipBottom);

  unsigned editMode_;         // 1 edit mode, 0 combo mode
  int curIdx = 0;             // the current item, -1 for none
  unsigned btnPressed = 0;    // a press that began on the drop button
  int typedCnt = 0;           // characters collected for the prefix search
  unsigned listWasOpen = 0;   // the host's drop-down list was open at the press
  zchar typed[32] = {};
  CtlItems items_;
};
