// TreeImgs: the picture index of a tree element (menu or reference tree), and the loading
// and storing of node pictures that both trees share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ZDefs.h"
#include "ZHandles.h"
#include "zfrn/elements/BaseP.h"

class EXml;

// Pictures are decoded once per name and owned here until the tree goes: the index is an
// XML element with one child per picture, named by the name exactly as asked for, whose
// integer attribute "I" is the picture's place in the array. The array grows by kGrowBy
// entries, new entries null.
class TreeImgs {
public:
  static constexpr int kGrowBy = 1000;

  // The index is made through the framework's XML table; without one pictures are still
  // kept, but never found again by name.
  TreeImgs();
  // Releases every picture through the window manager and the index through the table.
  ~TreeImgs();
  TreeImgs(const TreeImgs&) = delete;
  TreeImgs& operator=(const TreeImgs&) = delete;

  // The picture entered under exactly that name; null when none.
  HIMG Find(const zchar* name) const;
  // Enters a decoded picture under the name at the next place (the count of entries before
  // it), growing the array when needed; the picture is owned from here on. Returns it.
  HIMG Add(const zchar* name, HIMG img);
  int GetCap() const { return static_cast<int>(Imgs.size()); }
  // The picture at a place of the array; null out of range.
  HIMG At(int i) const { return i >= 0 && i < GetCap() ? Imgs[static_cast<size_t>(i)] : nullptr; }

  // A picture by name for the element: "_" names are framework pictures read without the
  // "_" from the picture folder, other names page pictures from the folder received files
  // go to. A page picture, and a framework picture that could not be read, are also asked
  // of the server (the answer comes later as file data). Null for an empty name or when
  // nothing could be decoded.
  HIMG LoadIco(BaseP* elm, const zchar* name);
  // A picture file the server sent for a node that waits for it: stored under the name
  // without its leading "_" (a framework file then, else a received page picture; the save
  // refuses every name that would leave the picture folders), decoded again from what was
  // stored and entered under the file name. Null when it was not stored or not decoded.
  HIMG StoreSrvFile(BaseP* elm, const zchar* name, int size, const void* bytes);

  EXml* ImgMap = nullptr;    // owned, deleted through the XML table
  std::vector<HIMG> Imgs;    // owned pictures; its size is the capacity

private:
  int count_ = 0;            // entries made (the index's child count when it exists)
};

// 1 when the two names are equal ignoring case; null equals nothing.
int SameImgName(const zchar* a, const zchar* b);

// Hands a picture file from the server to the nodes below n (n included) that wait for it,
// by their ImgName ignoring case; the subtree of a node that took it is not searched. The
// file is stored once through the element's pictures and the element repainted. 1 when a
// node took it; 0 too when the name could not be stored.
template <class Node>
int DeliverImg(Node* n, BaseP* elm, TreeImgs& pics, const zchar* name, int size, const void* bytes) {
  if (!n || !elm || !name) return 0;
  HIMG stored = nullptr;
  int taken = 0;
  std::vector<Node*> todo{n};
  while (!todo.empty()) {
    Node* at = todo.back();
    todo.pop_back();
    if (at->ImgName && SameImgName(at->ImgName, name)) {
      if (!stored) stored = pics.StoreSrvFile(elm, name, size, bytes);
      if (!stored) return taken;
      at->Img = stored;
      taken = 1;
      continue;
    }
    for (size_t i = at->KidCnt(); i-- > 0;) todo.push_back(at->Kid(i));
  }
  if (taken) Base::Invalidate(elm);
  return taken;
}
