// LineDev: a serial or parallel port read by its own thread and cut into lines.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "ZDefs.h"
#include "devices/LineSettings.h"

namespace zapi {

// What DevOpen asks for besides the port.
struct LineDevOptions {
  int portNumber = 1;      // COMn / LPTn; values outside 1-9 mean 1
  bool parallel = false;
  int bufferChars = 256;   // holds the longest line plus one
  LineSettings line;
  bool strip = false;      // clear bit 7 of every received byte
  bool simulate = false;   // every read yields the fixed scale reading below
  void* notifyContext = nullptr;  // the page, handed back with each notice
  void* notifyObject = nullptr;   // the framework's script bridge
};

// The fixed reading of the simulation mode, as bytes off the line: STX, two blanks,
// "+30000 kg BRUTO" with bit 7 set on several characters, CR, LF with bit 7 set.
inline constexpr unsigned char kSimulatedLine[20] = {2,   32,  32,  171, 179, 176, 176,
                                                     176, 176, 32,  107, 103, 32,  194,
                                                     82,  213, 84,  79,  13,  138};

class LineDev {
public:
  // Null when the port cannot be opened (missing, busy, or no access).
  static std::unique_ptr<LineDev> Open(const LineDevOptions& opt);
  // Stops the reader (woken at once, then joined), discards pending port input and output
  // and closes the port.
  ~LineDev();
  LineDev(const LineDev&) = delete;
  LineDev& operator=(const LineDev&) = delete;

  // The first length characters (all when negative, never past the text's end) in the
  // ANSI code page, then end1 and end2 where they are not 0. Bytes written; 0 on failure.
  int Write(const zchar* text, int length, int end1, int end2);
  // Keeps the terminators and the handler (null: none) and starts the reader; a reader
  // that already runs is stopped first. False when the thread cannot start.
  bool Listen(const zchar* handler, int terminator1, int terminator2);

  // The kept line as a new[] text (empty when none), and clears it.
  zchar* TakeLine();
  // Copies and clears the kept line when one is kept and is shorter than bufferChars.
  bool TakeLineInto(zchar* buffer, int bufferChars);
  int LineLen();

  int Fd() const { return fd_; }

private:
  LineDev() = default;
  void StopReader();
  void ReaderMain();
  // One read of what the port holds; false when the port reported an error.
  bool ReadStep();
  void CutLines();
  void KeepLine(std::u16string line);
  // Waits on the wake pipe alone; true when woken.
  bool Pause(int ms);

  int fd_ = -1;
  int wake_[2] = {-1, -1};  // self-pipe: a byte makes the reader look at running_
  size_t capacity_ = 0;     // characters held at most, including one terminating place
  bool strip_ = false;
  bool simulate_ = false;
  void* notifyContext_ = nullptr;
  void* notifyObject_ = nullptr;

  // Set before the reader starts and only read by it while it runs.
  zchar term1_ = 0;
  zchar term2_ = 0;
  std::u16string handler_;
  std::u16string held_;  // received, not yet cut into lines (the reader's own)

  std::atomic<bool> running_{false};  // the reader keeps going while set
  std::thread reader_;
  std::mutex lock_;                   // guards line_
  std::condition_variable taken_;     // signalled when line_ is taken or running_ clears
  std::optional<std::u16string> line_;  // the last completed line, until taken
};

}  // namespace zapi
