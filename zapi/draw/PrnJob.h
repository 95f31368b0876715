// PrnJob: where a printer context's document goes once it is drawn; the printing layer
// provides it, the drawing context only calls it.
#pragma once

#include "ZDefs.h"

class PrnJob {
public:
  virtual ~PrnJob() = default;
  // A document starts on the context: 1 when it may be drawn.
  virtual int StartDoc(const zchar* name) = 0;
  // The document's surface is finished (its file complete) after pages ended pages: the
  // job hands it on. pages -1: the surface failed and the document is dropped. 1 on
  // success.
  virtual int EndDoc(int pages) = 0;
};
