// The catalogue page's script: the view as the script writer reads it, and the writer.
#pragma once

#include <string>
#include <vector>

class EXml;
class WzrdOut;

struct ViewCol {
  std::u16string id, obj, name, type, defView, objParams, addlElm;
  int pk = 0;
};

struct ViewDef {
  std::u16string tbl, sysTable, vfyDelSql, extraCode, initialCode;
  int per = 0;
  int bZ7 = 0;
  EXml* changesLog = nullptr;  // not owned
  std::vector<ViewCol> cols;   // every entry of cols, in order
  std::vector<size_t> data;    // the data columns: indices into cols
  std::vector<ViewCol> keys;   // the key list, in key order
  bool addl = false;           // some entry's addlElm starts with "Y"
  bool Sys() const { return sysTable == u"Y"; }
};

// The script from "InstallDriver" to the change history, each line behind its tabs, as the
// text of the page's script element (CDATA-split by the caller). False when the deletion
// check names a parameter that is no name.
bool WriteViewScript(const ViewDef& d, WzrdOut& out);
