// Raw ports: index mapping, byte output and closing through the file slot.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "Pty.h"
#include "files/Files.h"
#include "tables/Slots.h"

namespace {

// Drives the raw port calls against plain files and a pseudo-terminal, then reads back what
// arrived. The tests that open a port first point its ZELV_ setting at the target, then write
// through the returned slot. File contents are compared only after FileClose.
TEST(PortOpen, IndexOutsideZeroToSixGivesNull) {
  EXPECT_EQ(zapi::PortOpen(-1), nullptr);
  EXPECT_EQ(zapi::PortOpen(7), nullptr);
}

TEST(PortOpen, MapsIndexesToLptAndComAndNeedsAnExistingPort) {
  TempDir dir;
  struct Case {
    int index;
    const char* port;
  };
  // Indexes 0 to 2 stand for LPT1 to LPT3 and 3 to 6 for COM1 to COM4, so the cases take both ends
  // of each range.
  const Case cases[] = {{0, "LPT1"}, {2, "LPT3"}, {3, "COM1"}, {6, "COM4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    const std::string file = dir.Sys(c.port);
    ::setenv((std::string("ZELV_") + c.port).c_str(), file.c_str(), 1);
    EXPECT_EQ(zapi::PortOpen(c.index), nullptr) << "existing ports only";
    dir.Write(c.port, "");
    void* port = zapi::PortOpen(c.index);
    ASSERT_TRUE(port);
    EXPECT_EQ(zapi::PortOpen(c.index), nullptr) << "not shared";
    const std::u16string text(c.port, c.port + std::strlen(c.port));
    EXPECT_EQ(zapi::PortWrite(port, text.c_str(), -1), 1);
    zapi::FileClose(port);
    EXPECT_EQ(dir.Read(c.port), c.port);
  }
}

TEST(PortWrite, LowEightBitsOfEachUnit) {
  TempDir dir;
  ::setenv("ZELV_LPT1", dir.Sys("lpt").c_str(), 1);
  dir.Write("lpt", "");
  void* port = zapi::PortOpen(0);
  ASSERT_TRUE(port);
  EXPECT_EQ(zapi::PortWrite(port, u"AB", -1), 1);
  // Only the low byte goes out: 0x141 gives 0x41, 0x20ac gives 0xac.
  const zchar wide[] = {0x141, 0x00e9, 0x20ac, 0};
  EXPECT_EQ(zapi::PortWrite(port, wide, 3), 1);
  // A length of 0 succeeds without output, -1 means up to the terminating zero, and -2 is refused.
  EXPECT_EQ(zapi::PortWrite(port, u"xyz", 0), 1);
  EXPECT_EQ(zapi::PortWrite(port, u"xyz", -2), 0);
  EXPECT_EQ(zapi::PortWrite(nullptr, u"AB", -1), 0);
  zapi::FileClose(port);
  EXPECT_EQ(dir.Read("lpt"), std::string("AB\x41\xe9\xac", 5));
}

TEST(PortWrite, SerialPortGetsTheBytes) {
  Pty pty;
  pty.BindAs("COM2");
  void* port = zapi::PortOpen(4);
  ASSERT_TRUE(port);
  EXPECT_EQ(zapi::PortWrite(port, u"AB", -1), 1);
  EXPECT_EQ(pty.Receive(2), "AB");
  zapi::FileClose(port);
}

}  // namespace
