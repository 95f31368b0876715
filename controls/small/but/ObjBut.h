// ObjBut: the push button of the "but" tag: plain or toggle, default button, hot key,
// 3-D or flat face, and its HTML form.
#pragma once

#include "ZDefs.h"
#include "controls/common/CtlBase.h"

// The button keeps its press and toggle state; the host is not owned. Its click runs the
// element's "OnEnter", else its "OnChange", through the host.
class ObjBut final : public CtlBase {
public:
  explicit ObjBut(ObjBs* host);

  // ---- Slots of its own, in slot order ------------------------------------------------
  const zchar* GetVal(int display, int b, int spare) override;                   // 7 "1" or "0"
  void SetValEx(const zchar* text, int a, int b) override;                       // 8
  void SetVal(const zchar* text) override;                                       // 10
  const zchar* GetAtt(const zchar* name) override;                               // 13
  int OnKey(VnEvntK* key, int flag, Base** out) override;                        // 14 1 when taken
  int OnMouseDown(VnEvntM* m) override;                                          // 15
  int OnMouseUp(VnEvntM* m) override;                                            // 16
  int SetFocusState(int state, int a, int b) override;                           // 23
  int DsgnSetStr(int code, const zchar* text, Evento* ev) override;              // 35 and code 7
  void CalcLayout(int* left, int* top, int* right, int* bottom, int* columns, int* height,
                  int* descent, DevCon* dc) override;                            // 41
  int PasteTxt(const zchar* text) override;                                      // 42
  int WriteValRec(EXml* rec, const zchar* extra, int b, int kind, EXml* args) override;  // 48
  int ReadValRec(int a, int b, int c, int d, int e, EXml* value, int spare1, int spare2,
                 int kind, EXml* args, int idxA, int idxB) override;             // 49
  int ExecDefault(int flag) override;                                            // 50
  void AddFormVal(EXml* form, int a, int b) override;                            // 51 toggles
  int WriteHtml(int mode, int spare, EXml* parent) override;                     // 53
  int GetBtnFocus() override { return FocusState; }                              // 55
  void Paint(int focused, int mode, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                           // 66

  int IsToggle();
  int GetPressed() const { return Pressed; }

private:
  enum class Hold { kKey, kMouse };
  // The press ends: a plain button comes up, a toggle switches; the hold ends and the click
  // runs.
  void Release(Hold hold, VnEvnt* e);
  void Click();
  int IsDefault();
  const zchar* Caption();
  void PaintFace(int focused, int mode, DevCon* dc, const int clip[4]);

  int Indent = 0;        // pixels left of the face, for the centred width only
  int ToggleState = 0;   // a toggle's value: 1 on, 0 off
  int Pressed = 0;       // drawn pressed; a toggle also while on
  // The key hold was started by the button's own press (Space, Enter, the hot key or the
  // default button): only then may a key-up switch a toggle.
  bool KeyHeld = false;
};
