// VntCfg: what a window keeps of its configuration (document, file, the path text it last
// handed out, the marks of the password rules), the default configuration text, and the
// copy of document nodes into XML-library elements.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ZDefs.h"

class Elm;
class EXml;
class XmlDct;

// The configuration used when no usable file exists, one text per line; each is written
// followed by a single CR.
inline constexpr size_t kCfgDefaultLineCount = 7;
extern const zchar* const kCfgDefaultLines[kCfgDefaultLineCount];

// A window's configuration state; the window's own code (VntCfg.cpp) works on it. The
// password-not-saved mark is the window's own (Vnt2::IsPwdNotSaved).
struct VntCfg {
  VntCfg();
  ~VntCfg();
  VntCfg(const VntCfg&) = delete;
  VntCfg& operator=(const VntCfg&) = delete;

  std::unique_ptr<XmlDct> doc;  // null until LoadCfg
  std::u16string path;          // the file the document came from and is saved to
  std::u16string pathTxt;       // the text GetPathTxt handed out last
  std::u16string curDir;        // the current folder, '/' separated, once asked for
  int pwdSession = 0;           // the password belongs to this run only (a script's server)
  int noticed = 0;              // the notice that no password store works was given
  // Values set for this run only: saving writes what the document held before them.
  struct SessionVal {
    std::u16string section, key;
    bool had = false;        // the key was in the document before
    std::u16string before;   // its value then
    std::u16string now;      // the value of this run
  };
  std::vector<SessionVal> session;
};

// Copies a node of the document model into an XML-library element: each attribute (a null
// value for an attribute without one), then each child by name, recursively; deeper than
// the document model's nesting limit nothing more is copied.
void CopyElmToXml(Elm* node, EXml* dst);
