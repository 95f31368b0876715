// BotonVrt: the interface of every control plug-in, its exports and the row-provider type.
#pragma once

#include "ZDefs.h"

class Base;
class DevCon;
class EXml;
class Evento;
class MnjWin;
class ObjBs;
class VnEvntK;
class VnEvntM;
struct HostCtx;

// A table's row provider: the database object answers a request element into an answer
// element; both belong to the table. The result is not read.
using TblRowFn = int (*)(void* user, EXml* request, EXml* answer);

// The control behind a plug-in host element. The host calls these by position, so the
// order is fixed. Texts a control returns stay valid until the control changes them again;
// the host never frees them. Nothing throws across the interface: results are 1 handled,
// 0 not handled, null for no text. There is no destructor slot: a control is destroyed by
// its own library's DelObjDLL. Clip rectangles are left, top, right, bottom, inclusive.
class ZIFACE BotonVrt {
public:
  static constexpr int kSlots = 67;

  // ORDER BotonVrt
  virtual ObjBs* GetHost() = 0;                                                   // 0
  virtual const zchar* GetTypeName() = 0;                                         // 1 the tag it was loaded for
  virtual void ApplyAtts() = 0;                                                   // 2
  virtual void ExecStart() = 0;                                                   // 3
  virtual void Reload() = 0;                                                      // 4
  virtual int IsEmpty() = 0;                                                      // 5
  virtual int GetTxtHeight() = 0;                                                 // 6
  virtual const zchar* GetVal(int display, int b, int spare) = 0;                 // 7
  virtual void SetValEx(const zchar* text, int a, int b) = 0;                     // 8
  virtual void SetValXml(EXml* node) = 0;                                         // 9
  virtual void SetVal(const zchar* text) = 0;                                     // 10
  virtual void OnChildAtt(const zchar* childId, const zchar* name,
                          const zchar* value) = 0;                                // 11
  virtual void CopyValFrom(BotonVrt* other) = 0;                                  // 12
  virtual const zchar* GetAtt(const zchar* name) = 0;                             // 13 never null
  virtual int OnKey(VnEvntK* key, int flag, Base** out) = 0;                      // 14
  virtual int OnMouseDown(VnEvntM* m) = 0;                                        // 15
  virtual int OnMouseUp(VnEvntM* m) = 0;                                          // 16
  virtual int OnDblClick(VnEvntM* m) = 0;                                         // 17
  virtual int OnRMouseDown(VnEvntM* m) = 0;                                       // 18
  virtual int OnRMouseUp(VnEvntM* m) = 0;                                         // 19
  virtual int OnMouseMove(VnEvntM* m) = 0;                                        // 20
  virtual int OnMouseWheel(VnEvntM* m) = 0;                                       // 21
  virtual int GetFocusState() = 0;                                                // 22
  virtual int SetFocusState(int state, int a, int b) = 0;                         // 23
  virtual int CanFocus() = 0;                                                     // 24
  virtual int GetCurIndex() = 0;                                                  // 25
  virtual int SetCurPos(const zchar* row, const zchar* column, int spare,
                        const zchar* values) = 0;                                 // 26
  virtual void RecvNotify(Base* sender, int a, int b) = 0;                        // 27
  virtual int GetMaxChars() = 0;                                                  // 28
  virtual int GetColsWidth(int first, int count) = 0;                             // 29
  virtual int GetRowsHeight(int first, int count) = 0;                            // 30
  virtual int DsgnDelTxt(int record, int pos, int count) = 0;                     // 31
  virtual int DsgnDelSel() = 0;                                                   // 32
  virtual int DsgnApplyEvnt(int undo) = 0;                                        // 33
  virtual int DsgnSetVal(int code, int value, Evento* ev) = 0;                    // 34
  virtual int DsgnSetStr(int code, const zchar* text, Evento* ev) = 0;            // 35
  virtual int GetScrProp(const zchar* name, const zchar* sub, zchar* buf, int capacity,
                         EXml* out, int* outFlag) = 0;                            // 36
  virtual void SetScrProp(const zchar* name, const zchar* sub, const zchar* value,
                          EXml* elm) = 0;                                         // 37
  virtual int SelectFnt(int emphasis, DevCon* dc, const zchar* fnt) = 0;          // 38
  virtual const zchar* GetEdtPagName() = 0;                                       // 39
  virtual void MeasureContent(int* width, int* height, DevCon* dc, int flag) = 0;  // 40
  virtual void CalcLayout(int* left, int* top, int* right, int* bottom, int* extra, int* a,
                          int* b, DevCon* dc) = 0;                                // 41
  virtual int PasteTxt(const zchar* text) = 0;                                    // 42
  virtual int DelSel() = 0;                                                       // 43
  virtual int RecvLinkData(int a, int b, int c, int d, int e, EXml* item,
                           const zchar* column) = 0;                              // 44
  // With a text the list controls store it as cell (row, column); null reads the cell.
  virtual const zchar* GetItemTxt(int row, const zchar* text, int column) = 0;    // 45
  virtual void SetItems(EXml* rowset) = 0;                                        // 46 copied; the host keeps its own
  virtual EXml* GetCurItem() = 0;                                                 // 47
  // Record reads: extra is a text of the command (a line index), kind the record kind.
  virtual int WriteValRec(EXml* rec, const zchar* extra, int b, int kind, EXml* args) = 0;  // 48
  // Record writes: a-e are handed on to ObjBs::NotifyLinks unchanged; idxA and idxB are the
  // command's two indexes (0 and -1 for "set" and the like, the item's position as idxB for
  // "setM"): the table's script flag is idxA, the input field's mode idxB.
  virtual int ReadValRec(int a, int b, int c, int d, int e, EXml* value, int spare1,
                         int spare2, int kind, EXml* args, int idxA, int idxB) = 0;  // 49
  virtual int ExecDefault(int flag) = 0;                                          // 50
  virtual void AddFormVal(EXml* form, int a, int b) = 0;                          // 51
  virtual void XchgValXml(EXml* node, int read) = 0;                              // 52
  virtual int WriteHtml(int mode, int spare, EXml* parent) = 0;                   // 53
  virtual int SortRows(const zchar* id, const zchar* cmd, const zchar* arg,
                       EXml* params) = 0;                                         // 54
  virtual int GetBtnFocus() = 0;                                                  // 55
  virtual int ExecCmd(int code, int arg, const zchar* text) = 0;                  // 56
  virtual const zchar* GetToolTip() = 0;                                          // 57
  virtual int SetImgData(const zchar* name, int size, const void* bytes) = 0;     // 58
  virtual int SetImg(const zchar* name) = 0;                                      // 59
  virtual void ShowCurItem() = 0;                                                 // 60
  virtual void SelItem(int row, int column, const zchar* text, int makeCurrent) = 0;  // 61
  virtual int SetDataSrc(const zchar* headings, void* user, TblRowFn provider,
                         BotonVrt** out) = 0;                                     // 62
  virtual int WriteRowsXml(EXml* mode, EXml* out) = 0;                            // 63
  virtual int HasChildElms() = 0;                                                 // 64
  virtual int PrintTbl(EXml* arg) = 0;                                            // 65
  virtual void Paint(int focused, int state, DevCon* dc, int clipLeft, int clipTop,
                     int clipRight, int clipBottom) = 0;                          // 66

protected:
  ~BotonVrt() = default;
};

// The two exports of every control library, looked up by these names.
// NvoObjDLL: (tag, host, window manager, context) -> a new control bound to the host.
// DelObjDLL: destroys a control of the same library; null does nothing.
using NvoObjDLLFn = BotonVrt* (*)(const zchar* type, ObjBs* host, MnjWin* win, HostCtx* ctx);
using DelObjDLLFn = void (*)(BotonVrt* ctl);
inline constexpr const char* kNvoObjDLLName = "NvoObjDLL";
inline constexpr const char* kDelObjDLLName = "DelObjDLL";
