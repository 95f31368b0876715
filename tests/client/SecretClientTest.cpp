// The whole client beside a secret service that holds its bus name and never answers: the
// password lookup at the start and the store at the exit each cost the store's bound at
// most, shortened here by the test setting, instead of GLib's default of 25 s for each of
// their D-Bus calls. The program runs from a folder of its own that also holds ZSecret.so.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "support/SecretBus.h"

namespace {

using namespace client_run;

const std::string kSecretProg = kDir + "/prog_secret";
constexpr int kBoundMs = 2000;

// config.zpl of the example with the password given ("" asks the store at the start).
void WriteSecretCfg(const std::string& password) {
  std::string cfg = Slurp(kExamples + "/config.zpl");
  SetAttTxt(&cfg, "local", kExamples);
  SetAttTxt(&cfg, "frame", "_zs_frame");
  SetAttTxt(&cfg, "password", password);
  Spit(kSecretProg + "/config.zpl", cfg);
  unlink((kSecretProg + "/fileMono").c_str());
}

long long MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
      .count();
}

class SecretClientTest : public ::testing::Test {
public:
  void SetUp() override {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    setenv("ZELV_DB_WAIT_MS", std::to_string(kBoundMs).c_str(), 1);
  }
  void TearDown() override { unsetenv("ZELV_DB_WAIT_MS"); }
};

TEST_F(SecretClientTest, AHungSecretServiceHoldsNeitherTheStartNorTheExit) {
  SecretBus bus(SecretBus::Provider::Hung, 90);
  ASSERT_TRUE(bus.Ok()) << bus.Reason();
  {
    SCOPED_TRACE("the lookup of an empty password at the start");
    WriteSecretCfg("");
    const auto t0 = std::chrono::steady_clock::now();
    Client c("secretstart", "", "/", kSecretProg);
    const std::string w = c.Frame(20);
    ASSERT_FALSE(w.empty()) << "the frame shows";
    EXPECT_LT(MsSince(t0), 6000) << "the frame showed late";
    ASSERT_TRUE(c.CloseBox(w));
    EXPECT_EQ(c.Wait(20), 1);
    EXPECT_EQ(c.SanitizerReport(), "");
  }
  {
    SCOPED_TRACE("the store of the file's password at the exit");
    WriteSecretCfg("pw");
    Client c("secretexit", "", "/", kSecretProg);
    const std::string w = c.FrameShown();
    ASSERT_FALSE(w.empty());
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(c.CloseBox(w));
    EXPECT_EQ(c.Wait(20), 1);
    EXPECT_LT(MsSince(t0), 6000) << "the exit waited on the store";
    EXPECT_EQ(c.SanitizerReport(), "");
    EXPECT_EQ(XPathIn(kSecretProg + "/config.zpl", "string(//*[local-name()='user']/@password)"), "")
        << "the file never holds the password";
  }
}

}  // namespace
