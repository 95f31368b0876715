// WzrdViewCtx: the catalogue wizard's record (the view definition, its style map, layout
// tree and key list) and the entries that fill it and write the catalogue page from it.
#pragma once

#include <cstddef>
#include <string>

#include "ZDefs.h"

class EXml;

struct WzrdViewCtx {
  // Groups never nest: a grp column at depth 1 ends the level. The period input "z_per"
  // opens the first group that holds a field, and *per becomes 0 once it is added.
  void BuildLayout(int depth, EXml* dst, size_t* index, EXml* cols, int* per);
  // One child per key position 1, 2, ... (the first column of that pk), named by its id,
  // with its type as value and attribute obj; a gap ends the list.
  void BuildKeys();

  std::u16string eol = u"\r";
  std::u16string indent = u"\t";
  EXml* layout = nullptr;  // owned; deleted by the caller through XmlTbl::DelElm
  EXml* styles = nullptr;  // owned, as layout: the parsed style page and the style entries
  EXml* cols = nullptr;    // not owned: the view's cols
  EXml* view = nullptr;    // not owned: the view definition
  EXml* keys = nullptr;    // owned, as layout
};

// Makes the three trees, parses the style page text (null: none) into the style map and
// adds its entries MainGrp, IntGrp, txt, inp and edt. Gives ctx.
WzrdViewCtx* WzrdViewLoad(WzrdViewCtx* ctx, EXml* view, const zchar* styleText);
// The catalogue page as out's value: 1; 0 when the view is refused (no key column, a name
// that is not one, a failure while writing), with out untouched. The measurer is closed and
// the work trees freed on every way out.
int WzrdView(WzrdViewCtx* ctx, EXml* out);

// The slots ViewLoad, View and ViewDel of Wzrds(): the record made, loaded, written from and
// deleted with its three trees.
void* WzrdViewNew(EXml* view, const zchar* styleText);
void WzrdViewRun(void* model, EXml* out);
void WzrdViewDel(void* model);
