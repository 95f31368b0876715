// Elmn, a detached copy of a page element with its kind, ElmnLst, and the binary snapshot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zfrn/xml/XmlDct.h"

// Kinds copied without their children: groups (0) and the copy that closes a group.
inline constexpr int kElmnKindGroup = 0;
inline constexpr int kElmnKindClose = 8888;

// A copy of a page element; integer slot 11 holds its kind plus one.
class Elmn : public XmlSch {
public:
  // An empty copy below parent (not appended); with a source, its slots, attributes and,
  // unless the kind is 0 or 8888, its children as copies of their own kinds.
  Elmn(int kind, const Elm* src, Elm* parent);
  // Integer slot 11 minus one; -1 when the element has fewer than 12 integer slots.
  static int KindOf(const Elm* e);

private:
  Elmn(int kind, const Elm* src, Elm* parent, int depth);
};

// A document whose children are Elmn copies; its TxtBuf holds the snapshot being written
// or read. Snapshot: a little-endian block of its total length, "ver1.0", one record per
// copy and the end marker 999.
class ElmnLst : public XmlDct {
public:
  ElmnLst() = default;
  ~ElmnLst() override = default;

  // Writes the snapshot of the children into the emptied TxtBuf; *len gets its length.
  const unsigned char* WriteBin(size_t* len);
  // Replaces the children by the copies of a snapshot block of size bytes. A block that is
  // damaged (a length or marker that does not fit, another version) is refused with 0 and
  // leaves the list empty.
  int ReadBin(const void* block, size_t size);

private:
  [[maybe_unused]] int32_t word_ = 0;  // kept for the layout of the copy list; never read
};

// One element record (its kind first).
void WriteElmBin(Elm* element, TxtBuf* buf);
// The rest of a record whose kind was read: attributes, slots and child records; 0 when
// the block is damaged.
int ReadElmBin(Elm* element, TxtBuf* buf);
