// WzrdIndexW: the web portal's index page, one HTML document holding the whole portal (the
// header with its search box and tab bar, a division per tab, and the client objects that
// drive the tabs and talk to the web engine).
//
// The page is a page file whose script class Main has one web function, ini, which builds
// the HTML line by line. The writers are split by what they write: WzrdIndexW.cpp (entry,
// page frame, style rules, the static body), WzrdIndexWShell.cpp (Doc and the tabs always
// present), WzrdIndexWObjects.cpp (search, sources, menu, page frame and registration).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ZDefs.h"

class EXml;
class Zdbs;

// Writes the portal of the definition def (child 1 holds "tbl", the page title; child 2 a
// "pag" whose "tit" is the header caption; child 4 the languages, "lang" and "Lang" per
// child). 1 with the page text as out's value; 0 when the title is empty, a child is
// missing or writing failed, out untouched. The connection and the page path are not used.
int WzrdIndexW(EXml* out, EXml* def, Zdbs* cnc, const zchar* path);

// One run of the portal writer.
struct WzrdIndexWCtx {
  struct Lang {
    std::u16string code, name;
  };
  std::u16string title, caption;
  std::vector<Lang> langs;  // the first is the start language
};

// Appends fixed lines, one addXml line each, with the marks of WzrdDocWCtx::Js (@TR:label@,
// @JTR:label@ for a label inside a JavaScript literal); throws std::logic_error on a bad mark.
void WzrdIndexWBlock(std::u16string& out, std::u16string_view block);

// The client objects, in the page's order: Doc, then (after the message methods) Home,
// then Language, Reference and Config, then the global functions, Server, the resize
// functions and the page globals. Each appends addXml lines to out.
void WzrdIndexWDoc(std::u16string& out);
void WzrdIndexWHome(std::u16string& out);
// SrchSr, Source, Erp and Page (WzrdIndexWObjects.cpp), then Register.
void WzrdIndexWObjects(std::u16string& out);
void WzrdIndexWRegister(std::u16string& out);
void WzrdIndexWTabs(const WzrdIndexWCtx& c, std::u16string& out);
void WzrdIndexWFunctions(std::u16string& out);
// The web address the portal names in its footer and home texts.
inline constexpr zchar kPortalAddress[] = u"www.zelvarine.com";
