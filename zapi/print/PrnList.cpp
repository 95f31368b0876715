// The service table's printer list: sizes, records and names.
#include "zapi/print/PrnList.h"

#include <cstring>
#include <string>
#include <vector>

#include "shared/ztext.h"
#include "tables/Slots.h"
#include "zapi/print/Spooler.h"

namespace zapi {

namespace {

struct Texts {
  std::u16string name, port;
  unsigned attributes;
};

std::vector<Texts> Printers() {
  std::vector<Texts> out;
  for (const PrnDest& d : TheSpooler().List())
    out.push_back({FromUtf8(d.name), FromUtf8(d.port), d.attributes});
  return out;
}

// Bytes the records of these printers take; none at all for no printer.
size_t BytesFor(const std::vector<Texts>& printers) {
  if (printers.empty()) return 0;
  size_t n = sizeof(PrnListHead) + printers.size() * sizeof(PrnRecord);
  for (const Texts& t : printers) n += (t.name.size() + 1 + t.port.size() + 1) * sizeof(zchar);
  return n;
}

uint32_t PutText(unsigned char* base, size_t* at, const std::u16string& text) {
  uint32_t offset = uint32_t(*at);
  std::memcpy(base + *at, text.c_str(), (text.size() + 1) * sizeof(zchar));
  *at += (text.size() + 1) * sizeof(zchar);
  return offset;
}

}  // namespace

extern "C" {

void PrnEnumSize(unsigned* bytesNeeded, unsigned* count) {
  std::vector<Texts> printers = Printers();
  size_t bytes = BytesFor(printers);
  if (bytesNeeded) *bytesNeeded = bytes > 0xFFFFFFFFu ? 0 : unsigned(bytes);
  if (count) *count = bytes > 0xFFFFFFFFu ? 0 : unsigned(printers.size());
}

// The list is asked again: printers that came since the size was asked are in it when
// they fit, and a list that no longer fits fails rather than being cut.
int PrnEnum(void* buffer, int bufferBytes, int /*count*/) {
  std::vector<Texts> printers = Printers();
  size_t bytes = BytesFor(printers);
  if (bytes == 0) {
    if (buffer && bufferBytes >= int(sizeof(PrnListHead)))
      std::memset(buffer, 0, sizeof(PrnListHead));
    return 1;
  }
  if (!buffer || bufferBytes < 0 || size_t(bufferBytes) < bytes) return 0;
  auto* base = static_cast<unsigned char*>(buffer);
  PrnListHead head{kPrnListMagic, uint32_t(printers.size()), uint32_t(bytes), 0};
  std::memcpy(base, &head, sizeof head);
  size_t at = sizeof head + printers.size() * sizeof(PrnRecord);
  for (size_t i = 0; i < printers.size(); ++i) {
    PrnRecord r{};
    r.nameOffset = PutText(base, &at, printers[i].name);
    r.portOffset = PutText(base, &at, printers[i].port);
    r.attributes = printers[i].attributes;
    std::memcpy(base + sizeof head + i * sizeof r, &r, sizeof r);
  }
  return 1;
}

const zchar* PrnGetName(int index, int count, const void* records) {
  if (!records || index < 0 || index >= count) return nullptr;
  PrnListHead head;
  std::memcpy(&head, records, sizeof head);
  if (head.magic != kPrnListMagic || uint32_t(index) >= head.count) return nullptr;
  PrnRecord r;
  std::memcpy(&r, static_cast<const unsigned char*>(records) + sizeof head + index * sizeof r,
              sizeof r);
  if (r.nameOffset >= head.bytes || r.nameOffset % sizeof(zchar)) return nullptr;
  return reinterpret_cast<const zchar*>(static_cast<const unsigned char*>(records) +
                                        r.nameOffset);
}

}  // extern "C"

}  // namespace zapi
