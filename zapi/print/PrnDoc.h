// PrnDoc: the job behind a printer context. The context draws a PDF into a temporary
// file; the finished document is moved to the file printer's file or sent to the
// spooler, and an abandoned one leaves nothing behind.
#pragma once

#include <cairo.h>
#include <gtk/gtk.h>

#include <string>

#include "zapi/draw/PrnJob.h"
#include "zapi/print/Spooler.h"

namespace zapi {

struct PrnTarget {
  enum class Kind { File, Queue };
  Kind kind = Kind::Queue;
  std::string path;    // File: the file the document becomes
  std::string queue;   // Queue: the spooler's printer
  PrnOptions options;  // Queue: the job's options
};

class PrnDoc final : public PrnJob {
public:
  // disable: the window kept disabled while a document runs, or null.
  PrnDoc(PrnTarget target, GtkWidget* disable);
  ~PrnDoc() override;
  PrnDoc(const PrnDoc&) = delete;
  PrnDoc& operator=(const PrnDoc&) = delete;

  // A PDF surface of the paper, in points, writing to the job's temporary file; null
  // when the file could not be made (the reason in Error()).
  cairo_surface_t* NewSurface(double widthPt, double heightPt);

  int StartDoc(const zchar* name) override;
  int EndDoc(int pages) override;

  const std::string& Error() const { return error_; }

private:
  static cairo_status_t Write(void* self, const unsigned char* data, unsigned length);
  void Discard();
  void EnableOwner(bool on);

  PrnTarget target_;
  std::string temp_;              // the temporary file while it exists
  int fd_ = -1;
  bool writeFailed_ = false;
  std::string title_;             // the document's name (UTF-8)
  GtkWidget* owner_ = nullptr;    // referenced while the job lives
  bool disabled_ = false;         // the owner was disabled by this job
  std::string error_;
};

}  // namespace zapi
