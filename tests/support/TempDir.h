// A fresh temporary folder per test, removed with everything in it.
#pragma once

#include <string>

#include "ZDefs.h"

class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // The folder joined with a relative name, as a system path and as a table path.
  std::string Sys(const std::string& name) const { return path_ + "/" + name; }
  std::u16string Wide(const std::string& name) const;

  // Writes and reads whole files directly, beside the layer under test.
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

private:
  std::string path_;
};
