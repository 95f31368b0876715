/*
 * Carries one print job from an empty temporary file to its destination. NewSurface opens the file
 * and gives cairo a stream whose output arrives through Write; StartDoc then disables the owner
 * window, and EndDoc closes the file and either renames it onto the target or submits it to the
 * queue. The descriptor and the temporary name are the shared state: Discard clears both, so it
 * can be called again without harm. The surface has to be finished before EndDoc, because cairo
 * writes the end of the PDF at that point, and the PrnDoc has to outlive it.
 */
#include "zapi/print/PrnDoc.h"

#include <cairo-pdf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "shared/ztext.h"

namespace zapi {

namespace {

// The process's file-creation mask, read without changing it.
mode_t CurrentUmask() {
  // umask() can only report the mask by setting another one, which would briefly affect files made
  // by other threads. The value is octal, and 022 stands in when no such line is found.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0) return mode_t(std::strtoul(line.c_str() + 6, nullptr, 8));
  return 022;
}

// "/a.pdf" gives "/", "out.pdf" gives "." and "/x/y/a.pdf" gives "/x/y".
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string TempFolder() {
  const char* t = g_get_tmp_dir();
  return t && *t ? t : "/tmp";
}

}  // namespace

PrnDoc::PrnDoc(PrnTarget target, GtkWidget* disable)
    : target_(std::move(target)), owner_(disable) {
  // The reference keeps the widget's memory valid until the destructor, even if the window is
  // destroyed first.
  if (owner_) g_object_ref(owner_);
}

PrnDoc::~PrnDoc() {
  Discard();
  EnableOwner(true);
  if (owner_) g_object_unref(owner_);
}

cairo_surface_t* PrnDoc::NewSurface(double widthPt, double heightPt) {
  if (fd_ >= 0) return nullptr;
  // Beside the target, so that the finished file replaces it in one step.
  std::string folder = target_.kind == PrnTarget::Kind::File ? FolderOf(target_.path)
                                                             : TempFolder();
  std::string pattern = folder + "/.zelv-print-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error_ = std::string("cannot write in ") + folder + ": " + std::strerror(errno);
    return nullptr;
  }
  temp_ = name.data();
  // mkostemp creates the file for its owner alone. The finished file should have ordinary
  // permissions, so a mask of 022 gives 0644. A spooled file keeps the narrow mode.
  if (target_.kind == PrnTarget::Kind::File) fchmod(fd_, 0666 & ~CurrentUmask());
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(Write, this, widthPt, heightPt);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    error_ = "cannot make the document";
    Discard();
    return nullptr;
  }
  return s;
}

cairo_status_t PrnDoc::Write(void* self, const unsigned char* data, unsigned length) {
  auto* doc = static_cast<PrnDoc*>(self);
  // write may take only part of the data, so the loop goes on with the rest. After one failure,
  // later calls fail at once and the first reason is kept.
  while (length > 0 && doc->fd_ >= 0 && !doc->writeFailed_) {
    ssize_t n = ::write(doc->fd_, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      doc->writeFailed_ = true;
      doc->error_ = std::string("cannot write the document: ") + std::strerror(errno);
      break;
    }
    data += n;
    length -= unsigned(n);
  }
  return length == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

int PrnDoc::StartDoc(const zchar* name) {
  if (fd_ < 0) return 0;
  title_ = name && *name ? ToUtf8(name) : std::string("Zelvarine");
  EnableOwner(false);
  return 1;
}

int PrnDoc::EndDoc(int pages) {
  // Comes first so that the owner is usable again on each path out of here.
  EnableOwner(true);
  if (fd_ < 0) return 0;
  // A negative page count ends the job as failed. fsync brings out write errors that the system
  // had put off, before the file replaces anything.
  bool ok = pages >= 0 && !writeFailed_ && fsync(fd_) == 0;
  close(fd_);
  fd_ = -1;
  if (!ok) {
    if (error_.empty()) error_ = std::string("cannot write the document: ") + std::strerror(errno);
    Discard();
    return 0;
  }
  // A document without pages prints nothing.
  if (pages == 0) {
    Discard();
    return 1;
  }
  if (target_.kind == PrnTarget::Kind::File) {
    if (std::rename(temp_.c_str(), target_.path.c_str()) != 0) {
      error_ = std::string("cannot write ") + target_.path + ": " + std::strerror(errno);
      Discard();
      return 0;
    }
    // The temporary name no longer exists, so Discard is left with nothing to remove.
    temp_.clear();
    return 1;
  }
  // The temporary file is removed once Submit returns, whether or not it gave a job id.
  int id = TheSpooler().Submit(target_.queue, temp_, title_, target_.options, &error_);
  Discard();
  return id > 0 ? 1 : 0;
}

void PrnDoc::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

// Only what this job disabled is enabled again: a window that was off stays off.
void PrnDoc::EnableOwner(bool on) {
  if (!owner_) return;
  if (on && disabled_) {
    gtk_widget_set_sensitive(owner_, TRUE);
    disabled_ = false;
  } else if (!on && !disabled_ && gtk_widget_get_sensitive(owner_)) {
    gtk_widget_set_sensitive(owner_, FALSE);
    disabled_ = true;
  }
}

}  // namespace zapi
