// Element copies and the binary snapshot "ver1.0" (the editor's private clipboard form).
#include "zfrn/xml/Elmn.h"

#include <string>

#include "shared/ztext.h"

namespace {

constexpr zchar kVersion[] = u"ver1.0";
// The markers are negative, so they cannot be mistaken for a slot index, which is written from
// zero upwards.
constexpr int32_t kEndAttInts = -1;
constexpr int32_t kEndAttTexts = -2;
constexpr int32_t kEndInts = -3;
constexpr int32_t kEndTexts = -4;
constexpr int32_t kEndChildren = -5;
constexpr int32_t kSeparator = 999999;
constexpr int32_t kEndList = 999;
// A snapshot never names slots beyond this; a larger index is damage, not data.
constexpr int32_t kMaxSlot = 1024;

// Only slots that hold something are written, as index and value pairs. Integers are cut to their
// low 32 bits before the zero test, so 0x100000005 is written as 5 and 0x100000000 is left out.
// Empty slots at the end are not recorded, so an element read back may have fewer slots than its
// source.
void WriteSlots(const Obj* o, TxtBuf* buf, int32_t endInts, int32_t endTexts) {
  for (size_t j = 0; j < o->IntCnt(); ++j) {
    int32_t v = static_cast<int32_t>(static_cast<uint32_t>(o->GetInt(j)));
    if (!v) continue;
    buf->PutInt(static_cast<int32_t>(j));
    buf->PutInt(v);
  }
  buf->PutInt(endInts);
  for (size_t j = 0; j < o->StrCnt(); ++j) {
    if (!o->GetStr(j)) continue;
    buf->PutInt(static_cast<int32_t>(j));
    buf->PutTxt(o->GetStr(j));
  }
  buf->PutInt(endTexts);
}

// Record order is kind, attribute count, attributes, integer slots, text slots, child count, child
// records, the end mark and the separator. ReadRecord depends on this order, so both must change
// together.
void WriteRecord(Elm* e, TxtBuf* buf, int depth) {
  if (depth > kMaxXmlDepth) return;
  buf->PutInt(Elmn::KindOf(e));
  buf->PutInt(static_cast<int32_t>(e->GetAttCnt()));
  for (size_t i = 0; i < e->GetAttCnt(); ++i) {
    Att* a = e->GetAtt(i);
    // The name goes ahead of the slots so that the reader can drop an earlier attribute of that
    // name first. It is written again as text slot 0, and that pair is what names the attribute on
    // reading.
    buf->PutTxt(a->GetName() ? a->GetName() : u"");
    WriteSlots(a, buf, kEndAttInts, kEndAttTexts);
  }
  WriteSlots(e, buf, kEndInts, kEndTexts);
  // Slot 11 holds the kind plus one, so a group (kind 0) has 1 there, while an element without the
  // slot gives 0 and keeps its children.
  bool group = e->GetInt(kIntKind) == kElmnKindGroup + 1;
  size_t kids = group ? 0 : e->GetChildCnt();
  buf->PutInt(static_cast<int32_t>(kids));
  for (size_t i = 0; i < kids; ++i) WriteRecord(e->GetChild(i), buf, depth + 1);
  buf->PutInt(kEndChildren);
  buf->PutInt(kSeparator);
}

// Integer pairs up to the end marker; other negative indexes are skipped with their value.
bool ReadInts(Obj* o, TxtBuf* buf, int32_t end) {
  for (;;) {
    int32_t j, v;
    if (!buf->GetInt(&j)) return false;
    if (j == end) return true;
    if (!buf->GetInt(&v)) return false;
    // The value has been consumed by now, so skipping an unknown negative index leaves the reader
    // at the next pair.
    if (j < 0) continue;
    // This is tested before SetInt because the slot array grows to the index; one damaged number
    // could otherwise demand a huge array.
    if (j > kMaxSlot) return false;
    o->SetInt(static_cast<size_t>(j), v);
  }
}

bool ReadTexts(Obj* o, TxtBuf* buf, int32_t end) {
  std::u16string text;
  for (;;) {
    int32_t j;
    if (!buf->GetInt(&j)) return false;
    if (j == end) return true;
    if (!buf->GetTxt(&text)) return false;
    if (j < 0) continue;
    if (j > kMaxSlot) return false;
    o->SetStr(static_cast<size_t>(j), text.c_str(), text.size());
  }
}

// The caller has read the kind, and it must read the separator afterwards; this stops after the
// end mark of the children. A false return leaves whatever was read so far in the element.
bool ReadRecord(Elm* e, TxtBuf* buf, int depth) {
  if (depth > kMaxXmlDepth) return false;
  int32_t atts;
  if (!buf->GetInt(&atts) || atts < 0) return false;
  std::u16string name;
  for (int32_t i = 0; i < atts; ++i) {
    if (!buf->GetTxt(&name)) return false;
    if (e->FindAtt(name.c_str())) {
      // Going backwards keeps the indexes still to be visited valid after a deletion. With names
      // a, b, a the first a goes and the result is b, a.
      for (size_t k = e->GetAttCnt(); k-- > 0;) {
        if (e->GetAtt(k)->GetName() && name == e->GetAtt(k)->GetName()) e->DelAtt(k);
      }
    }
    Att* a = e->InsAtt(e->GetAttCnt(), new Att);
    if (!ReadInts(a, buf, kEndAttInts) || !ReadTexts(a, buf, kEndAttTexts)) return false;
  }
  if (!ReadInts(e, buf, kEndInts) || !ReadTexts(e, buf, kEndTexts)) return false;
  int32_t kids;
  if (!buf->GetInt(&kids) || kids < 0) return false;
  for (int32_t i = 0; i < kids; ++i) {
    int32_t kind, sep;
    if (!buf->GetInt(&kind)) return false;
    Elmn* child = new Elmn(kind, nullptr, e);
    // The child is attached before it is filled, so when its record turns out damaged it is freed
    // along with its parent.
    e->AddElm(child);
    if (!ReadRecord(child, buf, depth + 1)) return false;
    if (!buf->GetInt(&sep) || sep != kSeparator) return false;
  }
  int32_t mark;
  return buf->GetInt(&mark) && mark == kEndChildren;
}

}  // namespace

// ---- Elmn --------------------------------------------------------------------------------

Elmn::Elmn(int kind, const Elm* src, Elm* parent) : Elmn(kind, src, parent, 0) {}

// The document pointer is set before the children are made, since each of them takes it from this
// element. Children that would lie deeper than kMaxXmlDepth are left out without an error.
Elmn::Elmn(int kind, const Elm* src, Elm* parent, int depth) {
  SetParent(parent);
  SetDoc(parent ? parent->GetDoc() : nullptr);
  if (src) {
    // Elm::Copy hides the one-argument version, hence the qualification; this step takes the slots
    // alone.
    Obj::Copy(src);
    CopyAtts(src);
    bool kids = kind != kElmnKindGroup && kind != kElmnKindClose && depth < kMaxXmlDepth;
    for (size_t i = 0; kids && i < src->GetChildCnt(); ++i) {
      const Elm* child = src->GetChild(i);
      AddElm(new Elmn(KindOf(child), child, this, depth + 1));
    }
  }
  // This must follow Obj::Copy, which brings the source's own slot 11 along. Kind 8888 is stored
  // as 8889, and the write also gives the element the 12 integer slots that KindOf asks for.
  SetInt(kIntKind, static_cast<int64_t>(kind) + 1);
}

int Elmn::KindOf(const Elm* e) {
  return e && e->IntCnt() >= 12 ? static_cast<int>(e->GetInt(kIntKind) - 1) : -1;
}

// ---- Snapshot ----------------------------------------------------------------------------

void WriteElmBin(Elm* element, TxtBuf* buf) {
  if (element && buf) WriteRecord(element, buf, 0);
}

int ReadElmBin(Elm* element, TxtBuf* buf) {
  return element && buf && ReadRecord(element, buf, 0) ? 1 : 0;
}

const unsigned char* ElmnLst::WriteBin(size_t* len) {
  TxtBuf* buf = GetBuf();
  buf->Empty();
  // Holds the place of the total length, which is patched in once the last marker is written.
  buf->PutInt(0);
  buf->PutTxt(kVersion);
  for (size_t i = 0; i < GetChildCnt(); ++i) WriteRecord(GetChild(i), buf, 0);
  // The end marker stands where the next record's kind would, so 999 cannot serve as the kind of a
  // copy.
  buf->PutInt(kEndList);
  buf->PatchInt(0, static_cast<int32_t>(buf->BinLen()));
  if (len) *len = buf->BinLen();
  return buf->GetBin();
}

int ElmnLst::ReadBin(const void* block, size_t size) {
  XmlSch::Clear();
  TxtBuf* buf = GetBuf();
  std::u16string version;
  bool ok = buf->SetBin(block, size) && buf->GetTxt(&version) && version == kVersion;
  while (ok) {
    int32_t kind, sep;
    if (!buf->GetInt(&kind)) {
      ok = false;
      break;
    }
    if (kind == kEndList) {
      // The marker must also be the last thing in the block; bytes after it make the whole block
      // refused.
      ok = buf->ReadPos() == buf->BinEnd();
      break;
    }
    Elmn* copy = new Elmn(kind, nullptr, this);
    AddElm(copy);
    ok = ReadRecord(copy, buf, 0) && buf->GetInt(&sep) && sep == kSeparator;
  }
  if (!ok) {
    XmlSch::Clear();
    buf->Empty();
  }
  return ok ? 1 : 0;
}
