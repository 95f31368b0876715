// GrpVntSec: the root group of the secondary windows' content: the two bars under their
// separator lines, the status bar, the frame page that fills them and the parameter tips,
// and the key routing through bars and content that the source editor and the reference
// window share.
#pragma once

#include "zfrn/pages/root/GrpBaseP2.h"

class EXml;
class GrpMenu;
class GrpTool;
class XmlDct;

// Children, in order: a separator line and a line break, the menu bar, another separator
// and line break, the tool bar, what the window class adds (AddContent), the status bar.
// The root's "dim" is -1,-1,10,20; "clr" and "bclr" are the owner's root colours.
class GrpVntSec : public GrpBaseP2 {
public:
  // The bars with the owner's tool-bar "dim" (or the secondary default).
  GrpVntSec(Vnt2* wnd, const zchar* clr, const zchar* bclr);
  ~GrpVntSec() override;

  // The element that takes what the bars leave: the page holder of the root.
  Base* GetPagHolder() override { return Content; }

  // ==== Building ===========================================================================
  // Appends a separator line (type 2) and its line break.
  void AddSeparator();
  // Appends an element after the tool bar; the first becomes the content.
  Base* AddContent(Base* elm);
  // The status bar, last.
  void AddStatusBar();
  // The frame page of that name fills the bars: its first "menu" merged into the emptied
  // menu tree, its first "tools" loaded into the emptied tool bar, its first "statusBar"
  // loaded into the emptied status bar (nearest levels first), and its "paramInfo" becomes
  // the tip list. A missing or unreadable page leaves the bars empty. 1 when a page parsed.
  int LoadFramePag(const zchar* name);
  // The tip list from the page's first "paramInfo": an entry per child, named by its "id",
  // valued by its "txt", with "tx2" to "tx4" from its non-empty "txt2" to "txt4".
  void LoadParamInfo(XmlDct* pag);
  EXml* GetTips() const { return tips_; }

  // ==== Key routing ========================================================================
  // Shift, Ctrl and Alt presses are left alone; a fresh key goes to the menu bar, then the
  // tool bar, while either holds the focus; then to the content (done: the bars lose the
  // focus); then to the menu bar unless it had the key, then to the tool bar; at last to
  // RouteLast. Each stage raises the key's state before it offers the key, so a kept key
  // resumes after the stage that kept it.
  int RouteKey(VnEvntK* key, Base** out);

protected:
  // The content marked the key done.
  virtual void OnContentDone() {}
  // The last stage: what the window class does with a key nobody took. 1 when handled
  // (the key is then marked done and the input goes back to its part).
  virtual int RouteLast(VnEvntK* key, int code, int kind, int shift, int ctrl);
  // Down and Up key-downs without Ctrl move the input to the next or previous row.
  int MoveRow(int code, int kind, int ctrl);

  GrpMenu* Menu = nullptr;  // children: the bars and the content
  GrpTool* Tools = nullptr;
  Base* Content = nullptr;

private:
  EXml* tips_ = nullptr;  // owned through the factory table
  int menuHadKey_ = 0;    // the menu bar had the key being routed in the first stage
};
