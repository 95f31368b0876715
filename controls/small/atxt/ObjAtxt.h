// ObjAtxt: the text area ("atxt"), a multi-line field whose text the host's editor holds.
#pragma once

#include <optional>
#include <string>

#include "ZDefs.h"
#include "controls/common/CtlBase.h"

class EXml;
class TxtEdt;

// The control decides when editing starts and ends and what happens to the text then
// (snapshot, Escape restores, a blank text is emptied, "OnEnter"/"OnChange"), which keys
// go to the editor and which run page scripts, and paints the frame around the editor's
// area. Its value is always the editor's text.
class ObjAtxt final : public CtlBase {
public:
  explicit ObjAtxt(ObjBs* host);
  ~ObjAtxt();

  // ORDER BotonVrt (the slots the text area gives itself)
  void ApplyAtts() override;                                                   // 2
  const zchar* GetVal(int raw, int edtArg, int spare) override;                // 7
  // "capital" upper-cases a-z and 224-254 but 247; a null text reaches the editor as is.
  void SetValEx(const zchar* text, int display, int limit) override;           // 8
  void SetValXml(EXml* node) override;                                         // 9
  void SetVal(const zchar* text) override;                                     // 10
  void CopyValFrom(BotonVrt* other) override;                                  // 12
  int OnKey(VnEvntK* key, int flag, Base** out) override;                      // 14
  // The first click focuses; a further one edits unless it falls on a scroll bar.
  int OnMouseDown(VnEvntM* m) override;                                        // 15
  int OnMouseUp(VnEvntM* m) override;                                          // 16
  int OnDblClick(VnEvntM* m) override;                                         // 17
  int OnMouseMove(VnEvntM* m) override;                                        // 20
  int OnMouseWheel(VnEvntM* m) override;                                       // 21
  // States 2 and 3 (suspended) are kept as 2.
  int SetFocusState(int state, int a, int b) override;                         // 23
  void RecvNotify(Base* from, int a, int b) override;                          // 27
  int GetRowsHeight(int, int count) override { return count * LineH; }   // 30
  void MeasureContent(int* width, int* height, DevCon* dc, int flag) override;  // 40
  void CalcLayout(int* left, int* top, int* right, int* bottom, int* cols, int* height,
                  int* kept, DevCon* dc) override;                             // 41
  // Tabs become blanks, line feeds go, and "nc" cuts (with a beep).
  int PasteTxt(const zchar* text) override;                                    // 42
  int DelSel() override;                                                       // 43
  int RecvLinkData(int a, int b, int c, int d, int e, EXml* item,
                   const zchar* column) override;                              // 44
  int WriteValRec(EXml* out, const zchar* line, int b, int mode, EXml* params) override;  // 48
  int ReadValRec(int a, int b, int c, int d, int e, EXml* node, int s1, int s2, int mode,
                 EXml* params, int idxA, int idxB) override;                   // 49
  void AddFormVal(EXml* form, int a, int b) override;                          // 51
  void XchgValXml(EXml* node, int toCtl) override;                             // 52
  int WriteHtml(int mode, int spare, EXml* parent) override;                   // 53
  void Paint(int flag, int state, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 66

  // For the tests.
  int Editing() const { return EditState; }
  EXml* Fields() const { return LinkFields; }

private:
  std::u16string Text();
  bool ReadOnly();
  bool Capital();
  void Snapshot();
  void CleanBlank();
  void FireChange();
  void EndEdit();
  int FnKey(VnEvntK* e, int code, int kind, int shift, int ctrl);
  int Kept(const zchar* border, int rows);

  int EditState = 0;   // 0 not editing, 1 editing, 2 editing while the focus is suspended
  int LineH = 0;       // one line of the font
  int MarginL = 0, MarginT = 0, MarginR = 0, MarginB = 0;  // the frame's room
  int KeptBelow = 0;   // the below-baseline value of the last layout
  std::optional<std::u16string> SnapTxt;  // the text when editing began
  std::optional<std::u16string> OldVal;   // the text before the last outside change
  EXml* LinkFields = nullptr;  // owned: the linked control's "field" values
  TxtEdt* Editor = nullptr;    // the host's, not owned
};
