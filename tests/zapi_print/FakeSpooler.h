// A spooler that stands in for a print server: printers a test sets, and the jobs sent
// to them with a copy of each document.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "zapi/print/Spooler.h"

struct FakeJob {
  std::string queue, title;
  zapi::PrnOptions options;
  std::string file;   // the path it was sent from
  std::string bytes;  // the document as sent
  std::string Option(const std::string& name) const;  // the last value, "" when absent
  bool Has(const std::string& name) const;
};

class FakeSpooler final : public zapi::Spooler {
public:
  FakeSpooler() { zapi::SetSpooler(this); }
  ~FakeSpooler() override { zapi::SetSpooler(nullptr); }

  std::vector<zapi::PrnDest> List() override { return dests; }
  bool Find(const std::string& name, zapi::PrnDest* dest) override;
  zapi::PrnDefaults Defaults(const std::string& name) override;
  zapi::PrnMargins Margins(const std::string& name, int width, int length) override;
  int Submit(const std::string& name, const std::string& file, const std::string& title,
             const zapi::PrnOptions& options, std::string* error) override;

  std::vector<zapi::PrnDest> dests;
  std::map<std::string, zapi::PrnDefaults> defaults;
  zapi::PrnMargins margins;  // every printer's, for every paper
  bool refuse = false;       // jobs fail
  std::vector<FakeJob> jobs;
};
