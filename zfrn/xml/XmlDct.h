// XmlDct, a whole document with its text buffer and error mark, and XmlSchema.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zfrn/xml/TxtBuf.h"
#include "zfrn/xml/XmlSch.h"

class EXml;
class MnjScr;

// Error codes of parsing and validation; XmlDct::ErrTxt gives their texts.
enum XmlErr : int {
  kErrNone = 0,
  kErrElement = 1,      // validation: element not admitted
  kErrNoType = 2,
  kErrBadDecl = 4,      // a value check on something that is no simpleType (no text)
  kErrBadType = 5,
  kErrNamespace = 6,
  kErrAttribute = 8,
  kErrNoBase = 11,      // restriction without base type (no text)
  kErrPlacement = 12,   // text running to the end of the input
  kErrNoEq = 13,
  kErrEndTag = 14,
  kErrMissingAtt = 15,
  kErrNoQuestion = 16,
  kErrQuote = 17,
  kErrTagEnd = 18,
  kErrMinimum = 19,
  kErrNoSchema = 20,
  kErrOpenText = 21,
  kErrMisplaced = 22,   // empty name, stray end tag, nesting too deep
};
inline constexpr int kErrCodeCount = 23;

// A document owns its tree, its TxtBuf and its schema documents. Only the first error of
// its life is kept; parsing again does not clear it.
class XmlDct : public XmlSch {
public:
  // owner: the page element on whose window errors are shown; may be null.
  explicit XmlDct(XmlSch* owner = nullptr);
  ~XmlDct() override;

  // Clears the tree and parses text (null: the TxtBuf's text) as the document's content.
  // Returns the ok flag; without any text 0.
  int Parse(const zchar* text, int decode);
  // Records code at pos on the root document above element, unless it holds one already;
  // a document with an owner shows the text. Returns 1.
  static int SetErr(Elm* element, int code, size_t pos);
  const zchar* GetErrTxt() const { return ErrTxt(errCode_); }
  static const zchar* ErrTxt(int code);
  int GetErrCode() const { return errCode_; }
  size_t GetErrPos() const { return static_cast<size_t>(errPos_); }
  // Appends text (nothing for null) and one CR to the TxtBuf.
  void AddLine(const zchar* text);
  // Writes the document into its emptied TxtBuf; the text lives until the next write.
  // Null when nothing was written.
  const zchar* WriteTxt();
  // Compile-checks every script element from element on; the first failure's site id,
  // absolute position and message come back. 1 when all compile.
  int VerifyScripts(Elm* element, int* errId, size_t* pos, const zchar** errText);
  // Validates the whole document: an inline schema first, then every top-level node while
  // the running result (the document's validated flag) stays 1.
  static int Validate(XmlDct* doc);
  // Fills the buffer with the built-in page schema and parses it (decoding entities).
  int LoadPageSchema();
  // The source tree as XML text with the source element as the root (re-indented unless
  // keepLayout). This document should be empty.
  const zchar* GetExmlTxt(EXml* src, int keepLayout);

  TxtBuf* GetBuf() { return &buf_; }
  XmlSch* GetOwner() const { return owner_; }

private:
  uint64_t errPos_ = 0;
  int32_t errCode_ = 0;
  int32_t reserved_ = 0;
  TxtBuf buf_;
  XmlSch* owner_ = nullptr;  // not owned
};

// A compiled schema document, held in the list of the element that loaded it.
class XmlSchema : public XmlDct {
public:
  // key: the namespace key (the prefix that declared it), copied; may be null.
  explicit XmlSchema(const zchar* key);
  ~XmlSchema() override;
  const zchar* GetKey() const { return key_; }
  int GetMetaFlag() const { return meta_; }
  void SetMetaFlag(int v) { meta_ = v; }

private:
  int32_t meta_ = 0;
  zchar* key_ = nullptr;  // owned
};

// Parses text (decoding entities) and copies its top-level nodes into dst, which is
// cleared first (keeping its name); parse errors are ignored. Null text only clears.
void ParseTxtExml(const zchar* text, EXml* dst);

// ---- Seams that the framework fills at start ----
// Shows a document's first error for its owner: on the owner's window message bar when it
// has one, then the window manager's beep.
using XmlErrShowFn = void (*)(XmlSch* owner, const zchar* text);
void SetXmlErrShow(XmlErrShowFn fn);

// The script manager for compile checks: the framework's GetMnjScr, which loads the script
// engine on first need. Without it (or when it gives null) no script can be checked.
using GetMnjScrFn = MnjScr* (*)();
void SetGetMnjScr(GetMnjScrFn fn);
