// XmlObj: the parsing element, and the parser of document text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zfrn/xml/Elm.h"

// One hand-written pass over UTF-16 text that keeps the source layout (white space before
// tags and attributes, quote characters) in slots, so that a parsed text writes back in
// its own layout. Every failure is recorded once on the root document with its position.
class XmlObj : public Elm {
public:
  ~XmlObj() override = default;
  // Creates a child, appends it and returns it; the parser makes every node through it.
  virtual XmlObj* NvoElm() = 0;

  // Parses the content of this element up to and including its end tag, or to the end of
  // the text. pos, ok and line (CR characters passed) are the caller's parse state.
  void ParseContent(size_t* pos, const zchar* text, int* ok, size_t len, size_t* line,
                    int decode);
  // Parses one start tag, comment or processing instruction at *pos (on the "<") into
  // this fresh element; 1 when content and an end tag follow. contentStart is where the
  // enclosing content began, runStart where the white space before the tag began.
  int ParseElm(size_t contentStart, size_t runStart, size_t* pos, const zchar* text, int* ok,
               size_t len, size_t* line, int decode);
  // A text run at *pos: 1 when a text node was made; white space between tags is skipped.
  int ParseText(size_t* pos, const zchar* text, size_t len, int decode);
  // 1 when an end tag stands at *pos (ok is cleared when it is not this element's).
  int ParseEndTag(size_t* pos, const zchar* text, int* ok, size_t len);

private:
  struct ParseCtx;  // one parse's state shared by every node it makes

  void ParseContentAt(size_t* pos, const zchar* text, int* ok, size_t len, size_t* line,
                      int decode, int depth, ParseCtx& ctx);
  int ParseElmAt(size_t contentStart, size_t runStart, size_t* pos, const zchar* text, int* ok,
                 size_t len, size_t* line, int decode, ParseCtx& ctx);
  int ParseTextAt(size_t* pos, const zchar* text, size_t len, int decode, ParseCtx& ctx);
  void ParseAtts(size_t* pos, const zchar* text, int* ok, size_t len, int decode, bool pi,
                 ParseCtx& ctx);
  // A new child made by NvoElm whose slots come from the parse's pool.
  XmlObj* NewNode(ParseCtx& ctx, uint32_t strs, uint32_t ints);
};
