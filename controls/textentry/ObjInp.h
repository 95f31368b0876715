// ObjInp: the input field of the page tag "inp", a formatted field of one line or several.
#pragma once

#include <string>

#include "ZDefs.h"
#include "controls/textentry/ObjEdtTxt.h"

// The engine with its own focus and mouse handling, paste and delete, the value records,
// the link to a list or combo, its layout and its web and report output. A field of one
// row ("dim" "5,1", the default) is a single-line entry; one of several rows multi-line.
class ObjInp final : public ObjEdtTxt {
public:
  explicit ObjInp(ObjBs* host);
  ~ObjInp() = default;

  // ORDER BotonVrt (the slots the input field gives itself)
  void ApplyAtts() override;                                                   // 2
  const zchar* GetVal(int raw, int edtArg, int spare) override;                // 7
  void SetValEx(const zchar* text, int display, int limit) override;           // 8
  void SetValXml(EXml* node) override;                                         // 9
  void SetVal(const zchar* text) override;                                     // 10
  void CopyValFrom(BotonVrt* other) override;                                  // 12
  int OnKey(VnEvntK* key, int flag, Base** out) override;                      // 14
  // The first click focuses, the next one on the focused field starts editing.
  int OnMouseDown(VnEvntM* m) override;                                        // 15
  int OnMouseUp(VnEvntM* m) override;                                          // 16
  // Gaining keeps the edit; losing runs "OnLeave", then commits with the change script.
  int SetFocusState(int state, int a, int b) override;                         // 23
  // Another element took the input: the text stays as it is, without a change script.
  void RecvNotify(Base* sender, int a, int b) override;                        // 27
  // 1-5 as every control; 7 sets "step".
  int DsgnSetStr(int code, const zchar* text, Evento* ev) override;            // 35
  int SelectFnt(int emphasis, DevCon* dc, const zchar* fnt) override;          // 38
  void MeasureContent(int* width, int* height, DevCon* dc, int flag) override;  // 40
  // Out: the margins, the columns, the box height and the layout value kept for painting.
  void CalcLayout(int* left, int* top, int* right, int* bottom, int* cols, int* height,
                  int* kept, DevCon* dc) override;                             // 41
  // The text replaces the field's content: 0 when not focused, 1 otherwise.
  int PasteTxt(const zchar* text) override;                                    // 42
  int DelSel() override;                                                       // 43
  int RecvLinkData(int a, int b, int c, int d, int e, EXml* item,
                   const zchar* column) override;                              // 44
  int WriteValRec(EXml* rec, const zchar* line, int b, int kind, EXml* args) override;  // 48
  // The record is value; idxB, the last argument, is the mode: -1 replaces the value with
  // the record's fields, above 0 appends a line, else replaces the value.
  int ReadValRec(int a, int b, int c, int d, int e, EXml* value, int s1, int s2, int kind,
                 EXml* args, int idxA, int idxB) override;                     // 49
  void AddFormVal(EXml* form, int a, int b) override;                          // 51
  void XchgValXml(EXml* node, int read) override;                              // 52
  // Mode 1: a form's "input" or "password"; else the report's "font" or a "div" of lines.
  int WriteHtml(int mode, int spare, EXml* parent) override;                   // 53
  void Paint(int flag, int state, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 66

  // ORDER ObjEdtTxt
  int GetRows() override;                                                      // 67
  int GetTxtLines() override;                                                  // 68
  void MatchItem() override {}                                                 // 69
  // "OnEnter" on every commit; "OnChange" when the stored value changed.
  int FireChange(int scope) override;                                          // 70
};

// The number text of web and report output: digits and one point of the plain text,
// "decimals" digits after it (all below 0), grouped by the separator code (0 ",", ".";
// 1 ".", ","; 2 " ", ","; 3 "'", "."; 4 "'", ","; 5 the integer part alone). Out holds
// kNumCodeSize characters.
inline constexpr int kNumCodeSize = 300;
void FmtNumCode(zchar* out, int unused, const zchar* text, int decimals, int code);
// The separator code of a number format: the code itself, or the code whose separators a
// sample such as "1,000.00" shows; 0 when absent.
int NumFmtCode(const zchar* fmt);
