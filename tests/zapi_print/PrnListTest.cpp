// The service table's printer list, from a stand-in print server and from CUPS itself.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "FakeSpooler.h"
#include "shared/ztext.h"
#include "tables/Slots.h"
#include "zapi/print/PrnList.h"

namespace {

using namespace zapi;

std::vector<unsigned char> Fill(unsigned* count) {
  unsigned bytes = 0;
  PrnEnumSize(&bytes, count);
  std::vector<unsigned char> buf(bytes);
  EXPECT_EQ(PrnEnum(buf.data(), int(bytes), int(*count)), 1);
  return buf;
}

TEST(PrnList, RecordsNamePortAndAttributes) {
  FakeSpooler sp;
  sp.dests = {{"Accounts", "ipp://printhost/ipp/print", kPrnAttrNetwork | kPrnAttrDefault},
              {"Labels/wide", "usb://Maker/Model", kPrnAttrLocal},
              {"Stock \xc3\xa9tage", "", kPrnAttrLocal | kPrnAttrShared}};
  unsigned count = 0;
  std::vector<unsigned char> buf = Fill(&count);
  ASSERT_EQ(count, 3u);
  const char* names[] = {"Accounts", "Labels/wide", "Stock \xc3\xa9tage"};
  for (unsigned i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const zchar* n = PrnGetName(int(i), int(count), buf.data());
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(ToUtf8(n), names[i]);
    PrnRecord r;
    std::memcpy(&r, buf.data() + sizeof(PrnListHead) + i * sizeof r, sizeof r);
    EXPECT_EQ(ToUtf8(reinterpret_cast<const zchar*>(buf.data() + r.portOffset)), sp.dests[i].port);
    EXPECT_EQ(r.attributes, sp.dests[i].attributes);
  }
  EXPECT_EQ(PrnGetName(3, 3, buf.data()), nullptr) << "index equal to the count";
  EXPECT_EQ(PrnGetName(-1, 3, buf.data()), nullptr);
  EXPECT_EQ(PrnGetName(2, 2, buf.data()), nullptr) << "the caller's count limits too";
  EXPECT_EQ(PrnGetName(0, 3, nullptr), nullptr);

  // A copy of the buffer is as good as the original.
  std::vector<unsigned char> copy = buf;
  buf.assign(buf.size(), 0xEE);
  EXPECT_EQ(ToUtf8(PrnGetName(1, 3, copy.data())), "Labels/wide");
}

TEST(PrnList, BuffersThatDoNotFitOrHoldNoList) {
  FakeSpooler sp;
  sp.dests = {{"A", "p", 0}};
  unsigned bytes = 0, count = 0;
  PrnEnumSize(&bytes, &count);
  ASSERT_EQ(count, 1u);
  std::vector<unsigned char> buf(bytes + 16, 0);
  EXPECT_EQ(PrnEnum(buf.data(), int(bytes) - 1, 1), 0) << "one byte short";
  EXPECT_EQ(PrnEnum(nullptr, 0, 1), 0);
  EXPECT_EQ(PrnGetName(0, 1, buf.data()), nullptr) << "a buffer that was never filled";

  // A printer that came between the two calls is listed when the room allows; one that
  // does not fit fails the call instead of being cut.
  sp.dests.push_back({"B", "q", 0});
  EXPECT_EQ(PrnEnum(buf.data(), int(bytes), 1), 0);
  std::vector<unsigned char> big(4096);
  EXPECT_EQ(PrnEnum(big.data(), int(big.size()), 1), 1);
  EXPECT_EQ(ToUtf8(PrnGetName(0, 2, big.data())), "A");
  EXPECT_EQ(ToUtf8(PrnGetName(1, 2, big.data())), "B");
  // A printer that went: the records say how many there are.
  sp.dests.clear();
  std::vector<unsigned char> zeros(4096, 0);
  EXPECT_EQ(PrnEnum(zeros.data(), int(zeros.size()), 2), 1);
  EXPECT_EQ(PrnGetName(0, 2, zeros.data()), nullptr);
}

TEST(PrnList, NoPrintersMeansAnEmptyList) {
  FakeSpooler sp;
  unsigned bytes = 7, count = 7;
  PrnEnumSize(&bytes, &count);
  EXPECT_EQ(bytes, 0u);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(PrnEnum(nullptr, 0, 0), 1);
}

// The real client library: a print server that cannot be reached gives no printer and no
// error; whatever this machine has, the list and its names agree.
TEST(PrnList, CupsWithoutAServerListsNothing) {
  cupsSetServer("127.0.0.1:1");  // a closed port on this machine
  unsigned bytes = 7, count = 7;
  PrnEnumSize(&bytes, &count);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(bytes, 0u);
  EXPECT_FALSE(TheSpooler().Find("Anything", nullptr));
  cupsSetServer(nullptr);
}

TEST(PrnList, CupsListAndNamesAgree) {
  unsigned count = 0;
  std::vector<unsigned char> buf = Fill(&count);
  for (unsigned i = 0; i < count; ++i) EXPECT_NE(PrnGetName(int(i), int(count), buf.data()), nullptr);
  EXPECT_EQ(PrnGetName(int(count), int(count), buf.data()), nullptr);
}

}  // namespace
