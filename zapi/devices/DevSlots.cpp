// The service-table slots of line devices and raw ports.
#include <memory>

#include "devices/LineDev.h"
#include "devices/RawPort.h"
#include "tables/Slots.h"

namespace zapi {

namespace {

// The cast is unchecked, so the pointer must be one DevOpen returned and DevClose has not yet
// deleted.
LineDev* AsDev(void* device) { return static_cast<LineDev*>(device); }

}  // namespace

extern "C" {

void* DevOpen(int portNumber, int* openFailed, int bufferChars, int baud, int dataBits, int parity,
              int stopBits, int strip, int simulate, int parallel, void* notifyContext,
              void* notifyObject) {
  LineDevOptions opt;
  opt.portNumber = portNumber;
  opt.parallel = parallel != 0;
  opt.bufferChars = bufferChars;
  opt.line = LineSettings{baud, dataBits, parity, stopBits};
  opt.strip = strip != 0;
  opt.simulate = simulate != 0;
  opt.notifyContext = notifyContext;
  opt.notifyObject = notifyObject;
  // On failure this is null: openFailed gets 1 and the result is null. Otherwise the caller owns
  // the device until DevClose.
  std::unique_ptr<LineDev> dev = LineDev::Open(opt);
  if (openFailed) *openFailed = dev ? 0 : 1;
  return dev.release();
}

int DevClose(void* device) {
  delete AsDev(device);
  return 1;
}

int DevWrite(void* device, const zchar* text, int length, int end1, int end2) {
  return device ? AsDev(device)->Write(text, length, end1, end2) : 0;
}

int DevListen(void* device, const zchar* handlerName, int terminator1, int terminator2) {
  return device && AsDev(device)->Listen(handlerName, terminator1, terminator2) ? 1 : 0;
}

// Without a device the empty text is still allocated with new[], so the caller releases either
// result the same way.
zchar* DevGetLine(void* device) { return device ? AsDev(device)->TakeLine() : new zchar[1]{0}; }

// A 5-character line needs bufferChars of at least 6; with less, the result is 0 and the line
// stays kept.
int DevGetLineBuf(void* device, zchar* buffer, int bufferChars) {
  return device && AsDev(device)->TakeLineInto(buffer, bufferChars) ? 1 : 0;
}

int DevGetLineLen(void* device) { return device ? AsDev(device)->LineLen() : 0; }

// Converted to Handle* before void*, because PortWrite casts back to exactly that type before its
// dynamic_cast. Indexes 0-2 open LPT1-LPT3, 3-6 COM1-COM4.
void* PortOpen(int index) { return static_cast<Handle*>(RawPort::Open(index).release()); }

int PortWrite(void* port, const zchar* data, int count) {
  auto* raw = dynamic_cast<RawPort*>(static_cast<Handle*>(port));
  return raw && raw->Write(data, count) ? 1 : 0;
}

}  // extern "C"

}  // namespace zapi
