// CtlBase: the operations every control has in common, and the control's common fields.
#pragma once

#include <cstddef>
#include <string>

#include "ZDefs.h"
#include "ctl/BotonVrt.h"

class VnEvnt;
class color;

// A built-in default of an attribute, used when neither the element nor the style sheet
// gives one.
struct CtlAttDefault {
  const zchar* name;
  const zchar* value;
};

// Helpers of the common attribute texts.
namespace ctl {
// A switch attribute is off when it exists and begins with "0", "N" or "n".
bool IsOff(const zchar* value);
// The number at position index (0 or 1) of a comma-separated pair such as "dim" or "brdr":
// the leading digits of the text before or after the first comma; 0 when absent.
int PairNum(const zchar* text, int index);
// Marks an event consumed: the done state, then the event's own propagation.
void Consume(VnEvnt* e);
}  // namespace ctl

// Every control of every library derives from this class. It adds no virtual operation,
// so the derived control's slots stay those of BotonVrt; it answers every slot with the
// common behaviour, and leaves pure the ones each control must give (CalcLayout,
// WriteValRec, ReadValRec, AddFormVal, WriteHtml and Paint). The host is never owned.
class CtlBase : public BotonVrt {
public:
  // typeName is the tag the library serves; the defaults table is searched by exact name
  // and must outlive the control.
  CtlBase(ObjBs* host, const zchar* typeName, const CtlAttDefault* defaults, size_t count);

  // ---- Slots with the common behaviour, in slot order ---------------------------------
  ObjBs* GetHost() override;                                                     // 0
  const zchar* GetTypeName() override;                                           // 1
  void ApplyAtts() override {}                                                   // 2
  void ExecStart() override {}                                                   // 3
  void Reload() override {}                                                      // 4
  int IsEmpty() override;                                                        // 5
  int GetTxtHeight() override;                                                   // 6
  const zchar* GetVal(int, int, int) override { return nullptr; }                // 7
  void SetValEx(const zchar*, int, int) override {}                              // 8
  void SetValXml(EXml*) override {}                                              // 9
  void SetVal(const zchar*) override {}                                          // 10
  void OnChildAtt(const zchar*, const zchar*, const zchar*) override {}          // 11
  void CopyValFrom(BotonVrt*) override {}                                        // 12
  // The element's or the style sheet's value, else the built-in default, else "".
  const zchar* GetAtt(const zchar* name) override;                               // 13
  int OnKey(VnEvntK*, int, Base**) override { return 0; }                        // 14
  int OnMouseDown(VnEvntM* m) override;                                          // 15 consumes
  int OnMouseUp(VnEvntM* m) override;                                            // 16 consumes
  int OnDblClick(VnEvntM*) override { return 0; }                                // 17
  int OnRMouseDown(VnEvntM*) override { return 0; }                              // 18
  int OnRMouseUp(VnEvntM*) override { return 0; }                                // 19
  int OnMouseMove(VnEvntM* m) override;                                          // 20 consumes
  int OnMouseWheel(VnEvntM*) override { return 0; }                              // 21
  int GetFocusState() override;                                                  // 22
  int SetFocusState(int state, int a, int b) override;                           // 23
  int CanFocus() override;                                                       // 24
  int GetCurIndex() override { return 1; }                                       // 25
  int SetCurPos(const zchar*, const zchar*, int, const zchar*) override { return 1; }  // 26
  void RecvNotify(Base*, int, int) override {}                                   // 27
  int GetMaxChars() override;                                                    // 28
  int GetColsWidth(int, int) override { return 0; }                              // 29
  int GetRowsHeight(int, int) override { return 0; }                             // 30
  int DsgnDelTxt(int record, int pos, int count) override;                       // 31
  int DsgnDelSel() override;                                                     // 32
  int DsgnApplyEvnt(int undo) override;                                          // 33
  int DsgnSetVal(int, int, Evento*) override { return 0; }                       // 34
  int DsgnSetStr(int code, const zchar* text, Evento* ev) override;              // 35
  // "ObjSize", "ObjColor", "ObjFont" and "ObjPrm"; 0 for any other name.
  int GetScrProp(const zchar* name, const zchar* sub, zchar* buf, int capacity, EXml* out,
                 int* outFlag) override;                                         // 36
  // "setObjSize", "setObjColor", "setObjFont" and "setObjPrm".
  void SetScrProp(const zchar* name, const zchar* sub, const zchar* value, EXml* elm) override;  // 37
  int SelectFnt(int emphasis, DevCon* dc, const zchar* fnt) override;            // 38
  const zchar* GetEdtPagName() override;                                         // 39 "_zs_edt" + type name
  void MeasureContent(int*, int*, DevCon*, int) override {}                      // 40
  int PasteTxt(const zchar*) override { return 0; }                              // 42
  int DelSel() override { return 0; }                                            // 43
  int RecvLinkData(int, int, int, int, int, EXml*, const zchar*) override { return 0; }  // 44
  const zchar* GetItemTxt(int, const zchar*, int) override { return nullptr; }   // 45
  void SetItems(EXml*) override {}                                               // 46
  EXml* GetCurItem() override { return nullptr; }                                // 47
  int ExecDefault(int) override { return 0; }                                    // 50
  void XchgValXml(EXml*, int) override {}                                        // 52
  int SortRows(const zchar*, const zchar*, const zchar*, EXml*) override { return 0; }  // 54
  int GetBtnFocus() override { return 0; }                                       // 55
  int ExecCmd(int, int, const zchar*) override { return 0; }                     // 56
  const zchar* GetToolTip() override;                                            // 57
  int SetImgData(const zchar*, int, const void*) override { return 0; }          // 58
  int SetImg(const zchar*) override { return 0; }                                // 59
  void ShowCurItem() override {}                                                 // 60
  void SelItem(int, int, const zchar*, int) override {}                          // 61
  int SetDataSrc(const zchar*, void*, TblRowFn, BotonVrt**) override { return 0; }  // 62
  int WriteRowsXml(EXml*, EXml*) override { return 0; }                          // 63
  int HasChildElms() override { return 0; }                                      // 64
  int PrintTbl(EXml*) override { return 0; }                                     // 65

protected:
  ~CtlBase() = default;

  // The disabled look of a face: "disClrBrdr" (when set) for the border, "disFntClr" for the
  // text, "disClr" for the background, else the background darker by 15.
  void DisabledLook(color* fg, color* bg, std::u16string* border);
  // The page editor's selection over the element (its anchor set apart from the caret): both
  // colours darker by 128. True when the element is selected.
  bool SelectedLook(color* fg, color* bg);

  // Runs the element's own script of that attribute (copied first: the script may change
  // it); false when there is none.
  bool RunOwnScript(const zchar* att);

  // The attributes the script colours edit: ClrCache[kClrPen + component] and so on.
  enum ClrAtt : int { kClrPen = 0, kClrBack = 3, kClrBorder = 6 };

  ObjBs* Host;           // not owned
  int FocusState = 0;    // 0 not focused, 1 focused; controls may use further values
  int Deleted = 0;       // set by the designer operations, never reset
  int TxtHeight = 0;     // content height kept by the layout
  int ClrCache[9] = {};  // red, green, blue of "clr", "bclr", "clrBrdr" as last read
  // "ObjPrm"/"setObjPrm" read and write an attribute "elem" like any other, for the
  // controls that have no columns behind that name.
  bool ElemIsAtt = false;

private:
  const zchar* typeName_;
  const CtlAttDefault* defaults_;
  size_t defaultCount_;
  std::u16string edtPag_;  // GetEdtPagName's text
};
