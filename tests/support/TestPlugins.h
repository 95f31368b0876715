// The test program folder of the control plug-ins ZOzt.so and ZOlist.so, and pointing the
// platform doubles' loader at it.
#pragma once

#include <unistd.h>

#include <string>

#include "support/ApiTblDouble.h"

// <folder of the running test>/zfrn_windows_e2e; a test that loads them depends on the
// targets ZOzt and ZOlist.
inline std::string TestPluginDir() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  const std::string p(buf, n > 0 ? static_cast<size_t>(n) : 0);
  return p.substr(0, p.rfind('/')) + "/zfrn_windows_e2e";
}

// The loader asks the double constructed last, which may be the XML library's own: both
// look in the plug-in folder.
inline void UseTestPlugins(ApiTblDouble& api) {
  api.libDir = TestPluginDir();
  if (ApiTblDouble* current = ApiTblDouble::Current()) current->libDir = TestPluginDir();
}
