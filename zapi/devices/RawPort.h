// RawPort: a write-only handle on a parallel or serial port, for direct output.
#pragma once

#include <memory>

#include "ZDefs.h"
#include "tables/Handle.h"

namespace zapi {

class RawPort final : public Handle {
public:
  // Index 0-2 are LPT1-LPT3, 3-6 COM1-COM4. Null for another index, or when the port is
  // missing or held by someone else. The port's own settings are kept.
  static std::unique_ptr<RawPort> Open(int index);
  ~RawPort() override;

  // count -1: up to the text's end. Each UTF-16 unit goes out as its low 8 bits, then the
  // port is flushed. True when all count bytes went out.
  bool Write(const zchar* data, int count);

private:
  explicit RawPort(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace zapi
