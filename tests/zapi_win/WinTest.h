// What the window tests share: a display, the window classes, a loop that runs until a
// condition holds, a watchdog that fails a hung test, and xdotool and xclip at hand.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtk/gtk.h>

#include "support/RecordingVntZ.h"
#include "zapi/win/MnjWin2.h"
#include "zapi/win/WinCtx.h"
#include "zapi/win/Zwnd2.h"

// Ends the process when a test runs longer than its limit, so a hung loop fails the run.
class Watchdog {
public:
  explicit Watchdog(int seconds);
  ~Watchdog();

private:
  std::mutex m_;
  std::condition_variable cv_;
  bool done_ = false;
  std::thread t_;
};

// Runs the main loop until pred holds or ms have passed; false on time-out.
bool RunUntil(const std::function<bool()>& pred, int ms = 5000);
// Runs the main loop for a while (events that must not come get their chance).
void RunFor(int ms);

// Runs a program with arguments and waits for it; its exit status.
int RunTool(const std::vector<std::string>& argv);
// Starts a program without waiting, the main loop running meanwhile; its pid.
int StartTool(const std::vector<std::string>& argv, const std::string& stdinText = "");
// Runs a program while the main loop serves it (xclip reading our clipboard); its output.
std::string RunToolServed(const std::vector<std::string>& argv, int ms = 5000);
bool HaveTool(const char* name);

// The X id of a window's top level, for xdotool.
unsigned long XidOf(Zwnd2* w);
// Shows the top level of w, waits until it is mapped and has the keyboard focus.
bool ShowAndFocus(Zwnd2* w);

// A frame and its owner, which a frame never deletes. The window object goes first, so
// that nothing calls the owner once it is gone, however the test ends.
struct TestFrame {
  TestFrame(MnjWin* mgr, const zchar* title, int x, int y, int width, int height,
            Menu* menu = nullptr);
  ~TestFrame();
  TestFrame(const TestFrame&) = delete;
  TestFrame& operator=(const TestFrame&) = delete;

  RecordingVntZ sink;
  MnjWin* mgr;
  Zwnd2* wnd;
};

class WinTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // A sink that sets a flag of the test when the platform window deletes it.
  RecordingVntZ* NewSink(bool* deleted = nullptr) { return new RecordingVntZ(deleted); }

  std::unique_ptr<MnjWin2> mgr_;
  std::unique_ptr<Watchdog> dog_;
};
