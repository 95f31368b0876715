// GrpVntEdXml: the root group of the source editor window: bars, the editor element, the
// watch panel while debugging, the caret position on the status bar, the debug keys and the
// text handed back to the owner.
#pragma once

#include "zfrn/windows/secondary/GrpVntSec.h"

class EdtX;
class ScrDebug;
class ZDebug;

// Menu commands of the editor's frame page.
enum EdtCmd : int { kEdtBreak = 38, kEdtResume = 39, kEdtStepOver = 40, kEdtStepInto = 41 };

class GrpVntEdXml : public GrpVntSec {
public:
  // mode 1 debugs the stopped state dbg (copied by the editor and the panel); with an id the
  // editor selects that element's id attribute; pagName null takes the owner's page.
  GrpVntEdXml(Vnt2* wnd, int mode, const zchar* pagName, const zchar* id, const zchar* clr,
              const zchar* bclr, ScrDebug* dbg);
  // Hands the text back (ApplyEdit 0) unless the window did or a debug key ran the script.
  ~GrpVntEdXml() override;

  // Bars and editor as the secondary windows route keys, then the debug keys; the status
  // text follows.
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  // 38 toggles the caret line's breakpoint; debugging, 39-41 resume and step; editing, any
  // other number closes the window (and gives 0).
  int ExecCmd(int code, int arg, const zchar* text) override;                  // 41
  // Every child's attributes, then the status text.
  void ApplyAtts() override;                                                   // 47
  int UndoEdt() override;                                                      // 126
  int RedoEdt() override;                                                      // 127
  // With CR LF line ends.
  int CopyEdt() override;                                                      // 128
  int PasteEdt() override;                                                     // 129
  // The selection goes to the clipboard as it stands, with CR line ends.
  int CutEdt() override;                                                       // 130
  int DelEdt() override;                                                       // 131

  // The caret position on the status bar's "coord" item.
  void ShowLnCol();
  // F5 (and Escape typed) resumes, F10 as a system key steps over, F11 steps into: the
  // owner runs the script with the editor's breakpoints. A new stop moves the panel, the
  // marker and the caret to it. The owner's answer; 1 for any other key, which runs nothing.
  int RunDebugKey(int key, int kind);
  // The text and breakpoints go to the owner as its pending page text when the text checks;
  // 0 (the caret on the error) when not.
  int ApplyEdit(int mode);

  EdtX* GetEdt() const { return edt_; }
  ZDebug* GetPanel() const { return panel_; }
  int IsDebug() const { return debug_; }
  int NoHandBack = 0;  // the window handed the text back itself, or a debug key ran

protected:
  void OnContentDone() override { ShowLnCol(); }
  int RouteLast(VnEvntK* key, int code, int kind, int shift, int ctrl) override;

private:
  // Repaint, layout and the caret after the document changed.
  void Refresh();

  int debug_ = 0;
  EdtX* edt_ = nullptr;      // children
  ZDebug* panel_ = nullptr;
};
