// Zapi.so's Principal against the stand-in framework beside this test.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "api/Entry.h"
#include "standin/ZfrnStandin.h"
#include "tables/Paths.h"

namespace {

// Loads Zapi.so from the build's program folder and the stand-in from this test's folder
// (the same file Zapi's loader finds there, so both see one copy).
class EntryTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string here = zapi::ProgramDir();
    frn_ = dlopen((here + "/Zfrn.so").c_str(), RTLD_NOW);
    ASSERT_NE(frn_, nullptr) << dlerror();
    zapi_ = dlopen((here + "/../Zapi.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(zapi_, nullptr) << dlerror();
    principal_ = reinterpret_cast<ZapiPrincipalFn>(dlsym(zapi_, "Principal"));
    report_ = reinterpret_cast<StandinReportFn>(dlsym(frn_, "StandinGet"));
    setup_ = reinterpret_cast<StandinSetupFn>(dlsym(frn_, "StandinSetup"));
    ASSERT_TRUE(principal_ && report_ && setup_);
  }
  void TearDown() override {
    // TearDown also runs when an assertion stopped SetUp halfway, and one test closes frn_ itself,
    // so either handle may be null here.
    if (zapi_) dlclose(zapi_);
    if (frn_) dlclose(frn_);
  }

  void* frn_ = nullptr;
  void* zapi_ = nullptr;
  ZapiPrincipalFn principal_ = nullptr;
  StandinReportFn report_ = nullptr;
  StandinSetupFn setup_ = nullptr;
};

}  // namespace

TEST_F(EntryTest, RunsTheFrameworkWithFilledTablesAndReturnsItsResult) {
  TempDir dir;
  setup_(37, dir.Sys("scratch.txt").c_str());
  // A named array gives the text one fixed address, which the pointer comparison of baseDir below
  // relies on.
  static const zchar base[] = u"";
  EXPECT_EQ(principal_(nullptr, nullptr, 1, base), 37);

  const StandinReport& r = *report_();
  // The numbers are places in the order of calls: Param is 1 and Principal is 2.
  EXPECT_EQ(r.paramAt, 1) << "Param first";
  EXPECT_EQ(r.principalAt, 2) << "then Principal, once";
  EXPECT_EQ(r.paramFlag, 1);
  EXPECT_GE(r.hostAnswers[0], 0);
  EXPECT_GE(r.hostAnswers[1], 0);
  EXPECT_EQ(r.apiNullSlots, 0) << "every function slot is filled";
  EXPECT_EQ(r.apiReservedSet, 0) << "reserved slots are null";
  EXPECT_EQ(r.cncNullSlots, 0);
  EXPECT_EQ(r.startFlag, 1);
  EXPECT_EQ(r.altDirFlag, 0);
  EXPECT_EQ(r.srvLibFlag, 0);
  EXPECT_EQ(r.srvPort, 0);
  EXPECT_EQ(r.baseDir, base) << "the base folder is kept, not copied";
  EXPECT_EQ(r.roundTrip, 1);
  EXPECT_EQ(r.crcMatches, 1);
  EXPECT_EQ(r.netSlots, 1) << "the connection and compression slots are the real ones";
}

TEST_F(EntryTest, ShutDownFreesTheFramework) {
  setup_(1, nullptr);
  EXPECT_EQ(principal_(nullptr, nullptr, 1, u""), 1);
  // The test gives up its own hold first; otherwise the library would stay loaded whatever
  // Principal did. Setting frn_ to null keeps TearDown from closing it twice.
  dlclose(frn_);
  frn_ = nullptr;
  std::string path = zapi::ProgramDir() + "/Zfrn.so";
  // RTLD_NOLOAD loads nothing: it gives a handle only when the library is still in memory. Such a
  // handle counts as one more hold, so it is closed again below.
  void* still = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_EQ(still, nullptr) << "Principal released its hold on the framework";
  if (still) dlclose(still);
}

TEST_F(EntryTest, RunsAgainAfterShutDownWithFreshTables) {
  // Each round starts the framework anew in the same process, and 0 must come back like any other
  // result. The third argument is 0 here and 1 in the first test, and startFlag has to follow it.
  for (int result : {1, 0, 5}) {
    setup_(result, nullptr);
    EXPECT_EQ(principal_(nullptr, nullptr, 0, u""), result);
    EXPECT_EQ(report_()->startFlag, 0);
    EXPECT_EQ(report_()->apiNullSlots, 0);
  }
}
