// The spooler over CUPS: destinations, their media and margins, and jobs.
#include <cups/cups.h>

#include <cstdlib>
#include <memory>

#include "zapi/print/Spooler.h"

namespace zapi {

namespace {

// "queue/instance" into its parts.
void SplitName(const std::string& name, std::string* queue, std::string* instance) {
  // Only the first slash splits: "office/draft" gives queue "office" and instance "draft". Without
  // a slash, substr(0, npos) takes the whole name and the instance is empty.
  size_t slash = name.find('/');
  *queue = name.substr(0, slash);
  *instance = slash == std::string::npos ? std::string() : name.substr(slash + 1);
}

// CUPS frees destinations as a counted array, so a single one is released as an array of one.
struct DestDeleter {
  void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestDeleter>;

struct InfoDeleter {
  void operator()(cups_dinfo_t* i) const { cupsFreeDestInfo(i); }
};
using InfoPtr = std::unique_ptr<cups_dinfo_t, InfoDeleter>;

// The lookup shared by Find, Defaults, Margins and Submit. It gives null for an empty name, an
// empty queue part such as "/draft", or a destination CUPS does not know. An absent instance goes
// to CUPS as a null pointer, not as an empty string.
DestPtr Named(const std::string& name) {
  if (name.empty()) return nullptr;
  std::string queue, instance;
  SplitName(name, &queue, &instance);
  if (queue.empty()) return nullptr;
  return DestPtr(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(),
                                  instance.empty() ? nullptr : instance.c_str()));
}

// Joins queue and instance with a slash again, the form SplitName takes apart, so a listed name
// can be passed back to Find or Submit.
PrnDest ToDest(const cups_dest_t& d) {
  PrnDest out;
  out.name = d.name ? d.name : "";
  if (d.instance) out.name += std::string("/") + d.instance;
  const char* uri = cupsGetOption("device-uri", d.num_options, d.options);
  if (!uri) uri = cupsGetOption("printer-uri-supported", d.num_options, d.options);
  out.port = uri ? uri : "";
  // Stays 0 when the queue reports no type, which makes the printer local below.
  unsigned type = 0;
  if (const char* t = cupsGetOption("printer-type", d.num_options, d.options))
    type = unsigned(std::strtoul(t, nullptr, 10));
  out.attributes = (type & CUPS_PRINTER_REMOTE) ? kPrnAttrNetwork : kPrnAttrLocal;
  if (d.is_default) out.attributes |= kPrnAttrDefault;
  if (const char* shared = cupsGetOption("printer-is-shared", d.num_options, d.options))
    if (std::string(shared) == "true") out.attributes |= kPrnAttrShared;
  return out;
}

class CupsSpooler final : public Spooler {
public:
  std::vector<PrnDest> List() override {
    cups_dest_t* dests = nullptr;
    int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::vector<PrnDest> out;
    for (int i = 0; i < n; ++i) out.push_back(ToDest(dests[i]));
    // ToDest has copied the strings into the result, so the array can go.
    cupsFreeDests(n, dests);
    return out;
  }

  bool Find(const std::string& name, PrnDest* dest) override {
    DestPtr d = Named(name);
    if (!d) return false;
    if (dest) *dest = ToDest(*d);
    return true;
  }

  PrnDefaults Defaults(const std::string& name) override {
    PrnDefaults out;
    DestPtr d = Named(name);
    if (!d) return out;
    if (const char* t = cupsGetOption("printer-type", d->num_options, d->options))
      out.mono = !(std::strtoul(t, nullptr, 10) & CUPS_PRINTER_COLOR);
    InfoPtr info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, d.get()));
    cups_size_t size;
    // size is filled only when the call succeeds; otherwise width and length keep their initial
    // values. CUPS measures in hundredths of a millimetre: A4 is 21000 by 29700.
    if (info && cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, d.get(), info.get(),
                                        CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
      out.width = size.width;
      out.length = size.length;
    }
    return out;
  }

  // Takes and returns hundredths of a millimetre. An unknown printer or unmatched paper leaves the
  // margins as PrnMargins initialises them.
  PrnMargins Margins(const std::string& name, int width, int length) override {
    PrnMargins out;
    DestPtr d = Named(name);
    if (!d) return out;
    InfoPtr info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, d.get()));
    cups_size_t size;
    if (info && cupsGetDestMediaBySize(CUPS_HTTP_DEFAULT, d.get(), info.get(), width, length,
                                       CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
      out.left = size.left;
      out.right = size.right;
      out.top = size.top;
      out.bottom = size.bottom;
    }
    return out;
  }

  int Submit(const std::string& name, const std::string& file, const std::string& title,
             const PrnOptions& options, std::string* error) override {
    DestPtr d = Named(name);
    if (!d) {
      if (error) *error = "no such printer";
      return 0;
    }
    // The queue's own options (those of an instance among them) come first, ours over them.
    cups_option_t* opts = nullptr;
    int n = 0;
    for (int i = 0; i < d->num_options; ++i)
      n = cupsAddOption(d->options[i].name, d->options[i].value, n, &opts);
    // cupsAddOption replaces a value already stored under the same name and returns the new count,
    // so a repeated "media" leaves n unchanged.
    for (const auto& [key, value] : options) n = cupsAddOption(key.c_str(), value.c_str(), n, &opts);
    // Takes the bare queue name, since the instance's options are already merged into opts.
    int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, d->name, file.c_str(), title.c_str(), n, opts);
    cupsFreeOptions(n, opts);
    if (id <= 0 && error) *error = cupsLastErrorString() ? cupsLastErrorString() : "";
    return id > 0 ? id : 0;
  }
};

// Borrowed, not owned: whoever sets it keeps the object alive while it is in use. Null selects
// CUPS.
Spooler* chosen = nullptr;

}  // namespace

Spooler& TheSpooler() {
  static CupsSpooler cups;
  return chosen ? *chosen : cups;
}

void SetSpooler(Spooler* spooler) { chosen = spooler; }

}  // namespace zapi
