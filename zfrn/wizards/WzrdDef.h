// What every wizard shares around its definition: the one name check, the definition-child
// accessors, and the guards that free scratch trees and close the measurer on every way out.
#pragma once

#include <string_view>

#include "ZDefs.h"

class EXml;
struct ApiTbl;
struct XmlTbl;

// Which characters a name may hold besides letters (any script), digits and "_".
enum class WzrdName {
  Plain,  // element ids, events, dialogs, columns: spliced into handler calls and code
  List,   // also "," (a list of columns)
  Table,  // also ".", never "..": a table name with its schema
  Page,   // also "-" and ".", never "..": a page or report name ("rep-1.zpl")
};

// 1 when the text is a non-empty name of that kind. Names go unescaped into attribute
// names, handler calls, script code and SQL, where any other character would give a page
// that does not parse or a statement that does something else.
bool WzrdIsName(std::u16string_view text, WzrdName kind = WzrdName::Plain);

// The value of the child at index n, the empty text when there is none (never null).
const zchar* WzrdChildTxt(EXml* elm, int n);
// The integer value of the first child with that name, 0 when there is none.
int WzrdChildVal(EXml* elm, const zchar* name);

// A scratch element made through the factory table and deleted with it when the guard
// goes; Get() is null when the table could not make one.
class WzrdElm {
public:
  explicit WzrdElm(XmlTbl* xml);
  ~WzrdElm();
  WzrdElm(const WzrdElm&) = delete;
  WzrdElm& operator=(const WzrdElm&) = delete;
  EXml* Get() const { return elm_; }
  EXml* operator->() const { return elm_; }
  explicit operator bool() const { return elm_ != nullptr; }

private:
  XmlTbl* xml_ = nullptr;  // not owned
  EXml* elm_ = nullptr;
};

// Opens the platform's text measurer and closes it when the guard goes (null-safe).
class WzrdMsr {
public:
  explicit WzrdMsr(ApiTbl* api);
  ~WzrdMsr();
  WzrdMsr(const WzrdMsr&) = delete;
  WzrdMsr& operator=(const WzrdMsr&) = delete;
  ApiTbl* Api() const { return api_; }

private:
  ApiTbl* api_ = nullptr;  // not owned
};
