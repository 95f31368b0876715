/*
 * Answers printer queries from the lists a test has filled and records submitted jobs instead of
 * printing them. Submit looks the queue up through Find, and tests then inspect the recorded jobs,
 * whose options keep their order and duplicates.
 */
#include "FakeSpooler.h"

#include <fstream>
#include <sstream>

std::string FakeJob::Option(const std::string& name) const {
  std::string v;
  for (const auto& [k, value] : options)
    if (k == name) v = value;
  return v;
}

bool FakeJob::Has(const std::string& name) const {
  for (const auto& o : options)
    if (o.first == name) return true;
  return false;
}

bool FakeSpooler::Find(const std::string& name, zapi::PrnDest* dest) {
  for (const zapi::PrnDest& d : dests)
    if (d.name == name) {
      if (dest) *dest = d;
      return true;
    }
  return false;
}

zapi::PrnDefaults FakeSpooler::Defaults(const std::string& name) {
  auto it = defaults.find(name);
  return it == defaults.end() ? zapi::PrnDefaults{} : it->second;
}

zapi::PrnMargins FakeSpooler::Margins(const std::string&, int, int) { return margins; }

// Reads the document at once, so the copy outlasts the file. The job number is the count of jobs
// so far, 1 for the first; 0 means refused, by the switch or for an unknown queue, and records
// nothing.
int FakeSpooler::Submit(const std::string& name, const std::string& file,
                        const std::string& title, const zapi::PrnOptions& options,
                        std::string* error) {
  if (refuse || !Find(name, nullptr)) {
    if (error) *error = "refused";
    return 0;
  }
  FakeJob j{name, title, options, file, {}};
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  j.bytes = s.str();
  jobs.push_back(j);
  return int(jobs.size());
}
