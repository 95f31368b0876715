// VntEdXml: the source editor and debugger window: the XML source of its owner's page in the
// editor element, read-only with the watch panel while a stopped script is debugged.
#pragma once

#include "zfrn/windows/secondary/VntSec.h"

class EdtX;
class GrpVntEdXml;

// Kind 4; its placement lives in "configEdt.zpl". The owner (normally the page window) holds
// it as its one child window. Editing (mode 0) hands the text back to the owner when the
// window closes; debugging (mode 1) resumes and steps the owner's stopped script.
class VntEdXml : public VntSec {
public:
  static constexpr const zchar* kCfgFile = u"configEdt.zpl";

  // The owner's page source (pagName null) or the named page; an element id selects its id
  // attribute; clr and bclr are the owner's root colours; dbg the stopped state (copied).
  VntEdXml(int mode, const zchar* pagName, const zchar* id, const zchar* clr,
           const zchar* bclr, ScrDebug* dbg, Vnt2* owner);
  ~VntEdXml() override;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // ORDER VntZ
  // A text that fails the page check keeps the window open with the caret on the error.
  int OnClose(unsigned msg, ZWParam wParam, ZLParam lParam) override;           // 31

  // ORDER Vnt2 (what differs from the secondary windows' code)
  // Editing only: the page saved; a non-empty message on the message bar on success.
  int StorePag(int level, const zchar* msg) override;
  // Editing only; debugging answers 1 and does nothing.
  int Undo() override;
  int Redo() override;
  int Copy() override;
  int Paste() override;
  int CutSel() override;
  int Del() override;
  // 1 while debugging, else the root font's "j" flag (read, not changed).
  int ToggleFntJ() override;
  const zchar* GetPagName(int what, int level) override;
  int NewPag() override;
  int SavePagAs(const zchar* name, int mode, int existCheck, int* exists) override;
  int SelFromTo(int from, int to) override;
  int MoveToLine(int line) override;
  const zchar* GetSrchOpt(int i) override;
  // The window's children close first; "" when the search found, null when not.
  const zchar* Search(int mode, const zchar* text, const zchar* a, const zchar* b,
                      const zchar* c, const zchar* d) override;
  int OpenFile(const zchar* name) override;
  // Debugging: nothing. Else the text is handed back when apply asks (a failing check keeps
  // the window open, 0), the placement saved and action 9 posted to the owner.
  int Close(int apply, int level) override;
  int OpenPag(const zchar* name, int mode, int second, int indexFlag, const zchar* a7,
              const zchar* a8, const zchar* a9, const zchar* a10, const zchar* a11,
              const zchar* a12) override;
  // "messageBar" (text), "FileName" (the owner's page name into the result) and "set" (the
  // text, "\9" read as a tab, in place of the selection); 1 for these, 0 for other names.
  int ExecFrnCmd(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* dbg,
                 EXml* result) override;
#pragma GCC diagnostic pop

  GrpVntEdXml* GetEdtRoot() const;
  EdtX* GetEdt() const;
  int IsDebug() const { return debug_; }

protected:
  void AfterInput() override;

private:
  int debug_ = 0;
};
