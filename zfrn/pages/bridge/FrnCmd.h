// The frame-command protocol: what a command runs on, how it reads its arguments, asks and
// sets element values and posts window actions, and the table the dispatcher runs by name.
#pragma once

#include <cstddef>
#include <string>

#include "ZDefs.h"

class Base;
class EXml;
class PagZ;
class ScrDebug;
class Vnt2;

// What a command runs on: the page whose script called it, the window that shows it (its
// own window; the owner window is the one that opened it), the argument list (one child
// per argument, in call order) and the result element the caller supplies. Any of them may
// be null; a command then does what it can and leaves the result as it came. The six
// values of the engine's call (mode, restart, success flag, suspend flag, step count,
// debugger state) are handed on unchanged; a command that makes the script wait sets *wait.
struct FrnCmdCtx {
  Base* pag = nullptr;
  Vnt2* own = nullptr;
  EXml* args = nullptr;
  EXml* result = nullptr;
  int mode = 0;
  int restart = 0;
  int* ok = nullptr;
  int* wait = nullptr;
  int* steps = nullptr;
  ScrDebug* dbg = nullptr;
  int localPage = 0;  // the page was read from a local location, not from a server
  const zchar* name = nullptr;  // the command's own name, which property commands pass on
  PagZ* page = nullptr;  // pag as the page element, when the caller knows it is one
  // The caller's room for a plain answer (a name and a value, nothing else), or null; a
  // command that answers into it sets *inRoom to 1 and leaves result as it was.
  EXml* room = nullptr;
  int* inRoom = nullptr;
  // Arg(0) as the call has just set it up, or null: FirstTxt reads it in place of asking
  // the list, which the command has not changed yet.
  EXml* arg0 = nullptr;

  // Argument i: its value text (null when there is no argument i), its decimal value (an
  // optional sign and leading digits; 0 otherwise), the argument itself.
  const zchar* Txt(size_t i) const;
  int Int(size_t i) const;
  EXml* Arg(size_t i) const;
  size_t Count() const;
  // Txt(0), asked before the command changes the argument list.
  const zchar* FirstTxt() const;
  // The owner window when there is one, else the own window.
  Vnt2* OwnerOrOwn() const;
  // The page as the page element; null for any other element.
  PagZ* Page() const;

  // The result's value; null gives the empty text.
  void SetRes(const zchar* text) const;
  void SetResInt(int v) const;
  // Makes the calling script pause after this command.
  void Suspend() const;

  // Value query (an element's value into the result) and value update (an element takes
  // the value) through the page's elements; 1 when an element answered.
  int Query(int mode, const zchar* id, const zchar* extra, EXml* list) const;
  int Update(int mode, const zchar* id, EXml* value, EXml* list, int idxA, int idxB) const;
  // The same update offered to another element (the enclosing page of "set2").
  int UpdateOn(Base* target, int mode, const zchar* id, EXml* value, EXml* list, int idxA,
               int idxB) const;

  // "_strDlg" followed by n stands for dialog string n of the page (0 when no digits
  // follow): its text, null when there is no such string. Other names come back as given.
  const zchar* DlgName(const zchar* name) const;
};

// Queues an action on the window's event queue and wakes it: the code, the first
// parameter and parameters 2 to 8 (texts, each may be null) and an XML item the event
// copies. Nothing without a window. 1 when queued.
int PostFrnAction(Vnt2* wnd, int code, const zchar* p1 = nullptr, const zchar* p2 = nullptr,
                  const zchar* p3 = nullptr, const zchar* p4 = nullptr,
                  const zchar* p5 = nullptr, const zchar* p6 = nullptr,
                  const zchar* p7 = nullptr, const zchar* p8 = nullptr, EXml* xml = nullptr);

// A command of the table: 1 when its branch ran (every branch runs once its name matched).
using FrnCmdFn = int (*)(FrnCmdCtx& ctx);
struct FrnCmdRow {
  const zchar* name;
  FrnCmdFn run;
};

// The command of a name across every family (exact, case-sensitive, whole names); null
// when the name is none of them. Found through an index built once.
FrnCmdFn FindFrnCmd(const zchar* name);
