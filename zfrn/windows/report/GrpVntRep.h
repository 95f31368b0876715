// GrpVntRep: the root group of the report viewer: its bars, the viewed report page, the
// page counter, page navigation by keys, wheel and numbered commands, and the report
// commands scripts address to the viewer.
#pragma once

#include <string>

#include "zfrn/windows/secondary/GrpVntSec.h"

class EXml;
class GrpR;
class GrpStts;
class PagZ;

// Numbered commands of the viewer's menus and tools.
enum RepViewCmd : int {
  kRepFirst = 31,
  kRepPrev = 32,
  kRepNext = 33,
  kRepLast = 34,
  kRepPrint = 37,
};

// The secondary windows' bars with a third separator, the viewed page as the content and
// the status bar; the frame page "_zs_print" fills the bars. Left and Right never move the
// focus between the root's children.
class GrpVntRep : public GrpVntSec {
public:
  // The bars and the viewed page, report page 1 built into it. The report stays its page's.
  GrpVntRep(GrpR* rep, Vnt2* wnd);
  // Clears the report: no pages, no copy links, a new empty first page.
  ~GrpVntRep() override;

  // The menu bar first, then the viewer's page keys; other keys go to the viewed page.
  int HandleKey(VnEvntK* key, int design, Base** out) override;  // 24
  // 31-34 first, previous, next and last page (always rebuilt), 37 print with the dialog.
  int ExecCmd(int code, int arg, const zchar* text) override;    // 41
  // The report takes the holder's place: the viewer shows no page holder of its own.
  Base* GetPagHolder() override;
  Base* GetCurPag(int level) override;

  // The wheel once the page left it: below 1 the previous page, else the next. 1 when the
  // page changed.
  int WheelPage(int value);
  // The report command of that name with the values of the children of args from index
  // first on as its arguments. 1.
  int ExecRepCmd(const zchar* name, EXml* args, size_t first, EXml* result);

  // "999 / 999" with the page number right-aligned before the bar and the count after it;
  // four digits take the blank beside the bar, more are cut to four.
  static std::u16string PageNoTxt(int number, int count);
  // Writes the counter into the status bar.
  void ShowPageNo();
  // Rebuilds the page at the current index, sizes the viewer to it and gives it the focus.
  void ShowRepPag();
  // The viewed page's laid-out content size with its insets.
  void ContentSize(int* w, int* h);
  // The viewed page's place in the root for a content of w x h.
  void SizeView(int w, int h);

  GrpR* Rep = nullptr;      // not owned: the page that made it keeps it
  int Index = 0;            // the page shown, from 0
  PagZ* View = nullptr;     // the content: the page report pages are rebuilt into
  GrpStts* Stts = nullptr;  // the status bar: its item "coord" shows the counter

private:
  // The index moves to page: 1 when it changed.
  int MoveTo(int index);
  // The export command: every page into one export tree, written to a file or the
  // clipboard.
  void Export(EXml* args, size_t first);
};
