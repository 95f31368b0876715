// ZSecret.so against a secret service that holds its bus name and never answers: every
// call, the first D-Bus call of it included, ends at the bound, shortened for this program.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "SecStoreLib.h"
#include "support/SecretBus.h"

namespace {

constexpr int kBoundMs = 2000;
// Set before the library reads it (once, at its first call).
const bool kShortened = setenv("ZELV_DB_WAIT_MS", std::to_string(kBoundMs).c_str(), 0) == 0;

long long Took(const std::function<void()>& call) {
  const auto t0 = std::chrono::steady_clock::now();
  call();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
      .count();
}

TEST(ZSecretHungTest, EachCallEndsAtTheBoundWithNoStore) {
  ASSERT_TRUE(kShortened);
  Store lib;
  ASSERT_TRUE(lib.Ok());
  SecretBus bus(SecretBus::Provider::Hung, 30);
  ASSERT_TRUE(bus.Ok()) << bus.Reason();
  struct Row {
    std::function<bool()> call;  // true when it answered as with no store
    const char* note;
  } rows[] = {
      {[&] { return lib.Get(u"10.0.0.5", u"ana") == u"<none>"; }, "lookup"},
      {[&] { return lib.store(u"10.0.0.5", u"ana", u"s3cret") == 0; }, "store"},
      {[&] { return lib.del(u"10.0.0.5", u"ana") == 0; }, "delete"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    bool none = false;
    const long long ms = Took([&] { none = r.call(); });
    EXPECT_TRUE(none);
    // One bound for the whole call, however many D-Bus calls it makes.
    EXPECT_GE(ms, kBoundMs - 100);
    EXPECT_LT(ms, kBoundMs + 1000);
  }
}

}  // namespace
