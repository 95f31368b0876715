// menu: a node of a window's menu tree, merged from the "menu" elements of its pages, with
// the shortcut its "scut" names; the merge, the shortcut search and the posted actions.
#pragma once

#include "zfrn/xml/XmlSch.h"

class Elm;
class Vnt2;

// A node carries the tag, texts and attributes of the item it was copied from and its
// sub-menu as children; the root of a tree is a node without attributes.
class menu : public XmlSch {
public:
  menu() = default;
  ~menu() override = default;

  // A new empty node appended as the last child.
  XmlSch* NvoElm() override;
  // The node's child at the index as a node; null past the end or for a child that is none.
  menu* GetNode(size_t index) const;

  // What "scut" parsed to; key 0 is no shortcut.
  int Shift = 0;
  int Ctrl = 0;
  int Alt = 0;
  int Key = 0;
};

// Merges the items of src (a page's "menu" element) into tree: an item finds the child of
// the same "name" (exact; an item without a name never merges, so separators stay), else it
// is appended as a copy without children; the first source to define a name keeps its
// attributes. A non-empty "scut" of the node is parsed each time. Nesting deeper than the
// document limit is not merged.
void AddMenuTree(menu* tree, Elm* src);

// Key codes from the platform's extended range: 1001-1999 lose 1000, then 3001-3999 lose
// 3000 with Ctrl down, else 2000.
int NormScutKey(int key, int ctrl);

// The first node of the subtree, the given one first and then its children depth first,
// whose shortcut matches the event: the same three flags, a key that is not 0 and equals the
// code, or a lower-case letter typed with Shift whose capital the node holds. The code is
// normalised first. Null when none matches.
menu* MenuFindScut(menu* node, int shift, int ctrl, int alt, int key);

// How a node's actions reach its window: straight into the window's own queue, followed by
// a wake-up of its platform window, or through the window's PostAction service.
enum class MenuPost : int { kOwnQueue, kPostAction };

// Posts the node's actions in their fixed order, each only when its attribute is present and
// not empty: "macro" (code 0 with the number and the item's name), "pag" (3), "mainPag" (4),
// "dialog" (5), "xml" (6). The number of actions posted.
int MenuPostActions(Elm* node, Vnt2* wnd, MenuPost how);
// Posts the one action of a code (0 macro, 3 pag, 4 mainPag, 5 dialog, 6 xml) when the
// node's attribute for it is present and not empty; 1 when posted.
int MenuPostAction(Elm* node, Vnt2* wnd, MenuPost how, int code);
