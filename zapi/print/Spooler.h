// Spooler: the system's printers and their jobs (CUPS), behind one interface so that a
// test can stand in for a print server.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zapi {

// Printer attributes of a list record, numbered as the spooler records number them.
enum : unsigned {
  kPrnAttrDefault = 0x0004,
  kPrnAttrShared = 0x0008,
  kPrnAttrNetwork = 0x0010,
  kPrnAttrLocal = 0x0040,
};

struct PrnDest {
  std::string name;         // the queue, "queue/instance" for an instance (UTF-8)
  std::string port;         // where the queue sends its jobs; may be empty
  unsigned attributes = 0;  // kPrnAttr* bits
};

// A printer's defaults: its default paper in hundredths of a mm (0 x 0 unknown) and
// whether it prints colour.
struct PrnDefaults {
  int width = 0;
  int length = 0;
  bool mono = false;
};

// The unprintable edges of a paper, hundredths of a mm, paper held portrait.
struct PrnMargins {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

using PrnOptions = std::vector<std::pair<std::string, std::string>>;

class Spooler {
public:
  virtual ~Spooler() = default;
  // The local and connected printers; empty when there are none or no print server.
  virtual std::vector<PrnDest> List() = 0;
  virtual bool Find(const std::string& name, PrnDest* dest) = 0;
  virtual PrnDefaults Defaults(const std::string& name) = 0;
  // width and length in hundredths of a mm, portrait.
  virtual PrnMargins Margins(const std::string& name, int width, int length) = 0;
  // Sends a PDF file as a job; the job's id, or 0 with the reason in *error.
  virtual int Submit(const std::string& name, const std::string& file,
                     const std::string& title, const PrnOptions& options,
                     std::string* error) = 0;
};

// The spooler printing uses: CUPS unless a test set another.
Spooler& TheSpooler();
// Test seam: the spooler to use from now on (not owned); null goes back to CUPS.
void SetSpooler(Spooler* spooler);

}  // namespace zapi
