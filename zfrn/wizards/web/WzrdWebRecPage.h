// The frame that the web record pages (the web table page and the web catalogue page) share:
// the page file around the script, the script's Main, webF, ValidateSession and Page, and
// the fixed parts of webPage; the other web pages take its head and webPage's end.
#pragma once

#include <string>
#include <string_view>

#include "ZDefs.h"

class WzrdOut;

// The XML declaration, the page root with tit, the heading group captioned heading, and the
// line opening the script section. Both texts are entity-escaped.
void WzrdWebRecXml(WzrdOut& w, std::u16string_view tit, std::u16string_view heading);
// The script's InstallDriver line, the class head with its members, Main, webF (the site
// template titled by title, a page-script literal's inside, around a frame of page's
// webPage) and ValidateSession.
void WzrdWebRecHead(std::u16string& o, std::u16string_view title, std::u16string_view page);
// The session check at the top of webF, webPage and Server.
void WzrdWebRecSession(std::u16string& o);
// webPage's reading of the posted data and the asset prefix _z_srv, entity-escaped.
void WzrdWebRecData(std::u16string& o);
// The run of webPage's requests with its error page when they fail.
void WzrdWebRecExec(std::u16string& o);
// Whether the end of webPage carries the commented-out compact join after the CR LF join.
enum class WzrdCompactNote { Without, With };
// The end of webPage of every web page: its lines joined with CR LF, the backslash form
// removed, the page returned.
void WzrdWebPageEnd(std::u16string& o, WzrdCompactNote note);
// The end of webPage (with the compact note) and Page.
void WzrdWebRecEnd(std::u16string& o);
// The HTML lines of webPage up to the body's opening line: the head titled by title (entity-
// escaped) with the style sheet.
void WzrdWebRecHtmlHead(std::u16string& o, const zchar* title);
// The HTML lines of the outer panels and the caption bar: title and the tool bar's seven
// buttons (first, previous, next, last, delete, apply, help).
void WzrdWebRecCaption(std::u16string& o, const zchar* title);
// The class's closing brace, the script section's end and the page root's end.
void WzrdWebRecClose(WzrdOut& w, const std::u16string& script);

// The input kind of the row writers for a definition's type code: text 0, fixed and floating
// numbers 1 (number), date 3 -> 2 (date); any other code a plain input.
int WzrdWebInputKind(int type);
