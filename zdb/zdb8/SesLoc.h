// Locations of the page-and-file sessions: "//host:port/path" for the server, any other
// text for a local "folder\path".
#pragma once

#include <optional>
#include <string>

#include "ZDefs.h"

struct SesLoc {
  std::optional<std::u16string> folder;  // local form: the text before the last separator
  std::optional<std::u16string> host;    // server form
  std::optional<std::u16string> port;    // server form, after a ':' that precedes the path
  std::optional<std::u16string> path;

  bool IsServer() const { return host || port; }
  bool HasHost() const { return host && !host->empty(); }
  // The port text for connecting: the location's, else "1801".
  std::u16string PortText() const;
};

SesLoc ParseSesLoc(const zchar* text);

// The local file of a location: the folder less a leading '_', a backslash, the path, and
// the default extension when the path has no '.'; every '/' becomes '\'.
std::u16string SesLocalName(const SesLoc& loc, const zchar* defaultExt);

// The path with the default extension when it has no '.'.
std::u16string WithExt(const std::u16string& path, const zchar* defaultExt);
