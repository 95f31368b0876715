// The frame commands for files, editors and tools, as rows of a command table that the
// page's frame-command dispatcher runs by name.
#pragma once

#include <cstddef>
#include <string>

#include "ZDefs.h"
#include "zfrn/pages/bridge/FrnCmd.h"

class Base;
class EXml;
class Vnt2;

// The page's wizard runner (page, result, argument list), installed once pages run page and
// script generators; until then "wizard" does nothing.
using FrnWzrdFn = int (*)(Base* pag, EXml* result, EXml* args);
void SetFileCmdWzrd(FrnWzrdFn fn);

// ORDER FileCmds: the names in the order they are listed for the dispatcher.
inline constexpr size_t kFileCmdCount = 18;
extern const FrnCmdRow kFileCmds[kFileCmdCount];
// The row of a command name (exact, case-sensitive); null when it is none of these.
const FrnCmdRow* FindFileCmd(const zchar* name);

// Editing allowed on a page: its edit mark, and the session value temp/_z_bGblA (asked of
// the page's window, else of wnd) absent, empty or beginning with "1". 0 without a page.
int PagEdtAllowed(Base* pag, Vnt2* wnd);

// Where a name that a page script gives may be written, resolved as a path of the window
// (kind 0 for pages, 2 for exported files) into *path. A name joined to one of the client's
// folders ("_" or "__", or any relative name of kind 2) stays inside it: no "." or ".."
// component, no drive letter, no wildcard. An absolute local name is the script's own file
// and stays allowed. Whatever the form, a target in the program folder is never one of the
// client's own files: a library (".so"), a configuration file ("config*.zpl"), "history" or
// the program. Server locations are the server's matter. 0 when refused.
int SafeTarget(Vnt2* wnd, const zchar* name, int kind, std::u16string* path);
