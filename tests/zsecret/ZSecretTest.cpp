// ZSecret.so as the framework uses it: loaded by name from the program's folder, against a
// private session bus with gnome-keyring, with a locked one, with no provider, with no bus.
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "SecStoreLib.h"
#include "shared/ztext.h"
#include "support/SecretBus.h"
#include "zapi/zsecret/Keyring.h"

namespace {

// secret-tool's answer for the key, or "<none>".
std::string ToolLookup(const SecretBus& bus, const std::string& server, const std::string& user) {
  std::string out;
  const int rc = bus.Run({"secret-tool", "lookup", "server", server, "user", user}, &out);
  return rc == 0 ? out : "<none>";
}

class ZSecretTest : public ::testing::Test {
protected:
  Store lib;
};

TEST_F(ZSecretTest, StoreLookupReplaceDelete_AgainstKeyring) {
  SecretBus bus(SecretBus::Provider::Keyring);
  ASSERT_TRUE(bus.Ok()) << bus.Reason();
  ASSERT_TRUE(lib.Ok());

  EXPECT_EQ(lib.Get(u"10.0.0.5", u"ana"), u"<none>");
  ASSERT_EQ(lib.store(u"10.0.0.5", u"ana", u"s3cret"), 1);
  EXPECT_EQ(lib.Get(u"10.0.0.5", u"ana"), u"s3cret");
  EXPECT_EQ(ToolLookup(bus, "10.0.0.5", "ana"), "s3cret");

  // A second store replaces the item rather than adding one beside it.
  ASSERT_EQ(lib.store(u"10.0.0.5", u"ana", u"n3w"), 1);
  std::string all;
  bus.Run({"secret-tool", "search", "--all", "server", "10.0.0.5", "user", "ana"}, &all);
  size_t items = 0;
  for (size_t at = all.find("[/"); at != std::string::npos; at = all.find("[/", at + 1)) ++items;
  EXPECT_EQ(items, 1u) << all;
  EXPECT_EQ(lib.Get(u"10.0.0.5", u"ana"), u"n3w");

  ASSERT_EQ(lib.del(u"10.0.0.5", u"ana"), 1);
  EXPECT_EQ(lib.Get(u"10.0.0.5", u"ana"), u"<none>");
  EXPECT_EQ(ToolLookup(bus, "10.0.0.5", "ana"), "<none>");
  // Nothing left to delete is no failure.
  EXPECT_EQ(lib.del(u"10.0.0.5", u"ana"), 1);
}

TEST_F(ZSecretTest, KeysAndTexts_AgainstKeyring) {
  SecretBus bus(SecretBus::Provider::Keyring);
  ASSERT_TRUE(bus.Ok()) << bus.Reason();
  ASSERT_TRUE(lib.Ok());

  // Both keys take part: the same user on two servers, two users on one server.
  ASSERT_EQ(lib.store(u"srvA", u"ana", u"pa"), 1);
  ASSERT_EQ(lib.store(u"srvB", u"ana", u"pb"), 1);
  ASSERT_EQ(lib.store(u"srvA", u"luis", u"pl"), 1);
  EXPECT_EQ(lib.Get(u"srvA", u"ana"), u"pa");
  EXPECT_EQ(lib.Get(u"srvB", u"ana"), u"pb");
  EXPECT_EQ(lib.Get(u"srvA", u"luis"), u"pl");
  EXPECT_EQ(lib.Get(u"srva", u"ana"), u"<none>");

  // UTF-16 outside, UTF-8 in the store: secret-tool sees the UTF-8 bytes.
  const std::u16string wide = u"p\u00e4ss \u20ac \U0001F511";
  ASSERT_EQ(lib.store(u"//h\u00f6st/pages", u"Jos\u00e9", wide.c_str()), 1);
  EXPECT_EQ(lib.Get(u"//h\u00f6st/pages", u"Jos\u00e9"), wide);
  EXPECT_EQ(ToolLookup(bus, ToUtf8(u"//h\u00f6st/pages"), ToUtf8(u"Jos\u00e9")), ToUtf8(wide));

  // A password that does not fit the buffer is not cut: -1 and an empty output.
  EXPECT_EQ(lib.Get(u"srvA", u"ana", 3), u"pa");
  EXPECT_EQ(lib.Get(u"srvA", u"ana", 2), u"<none>");

  // Blank keys would match whatever is stored later under the same blank.
  EXPECT_EQ(lib.store(u"", u"ana", u"x"), 0);
  EXPECT_EQ(lib.store(u"srvA", nullptr, u"x"), 0);
  EXPECT_EQ(lib.Get(nullptr, u"ana"), u"<none>");
  EXPECT_EQ(lib.del(u"", u""), 0);
}

// Each way of having no usable store answers at once, with no prompt and no D-Bus
// timeout (25 s by default) waited out.
TEST_F(ZSecretTest, NoStore_AnswersAtOnce) {
  struct Row {
    SecretBus::Provider provider;
    bool lock;  // store an item first, then lock the default collection
    const char* note;
  } rows[] = {
      {SecretBus::Provider::NoBus, false, "bus address names a socket that does not exist"},
      {SecretBus::Provider::NoProvider, false, "bus with no secret service to activate"},
      {SecretBus::Provider::NoCollection, false, "keyring without a default collection"},
      {SecretBus::Provider::Keyring, true, "default collection locked: unlocking would prompt"},
  };
  ASSERT_TRUE(lib.Ok());
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    SecretBus bus(r.provider, 20);
    ASSERT_TRUE(bus.Ok()) << bus.Reason();
    if (r.lock) {
      ASSERT_EQ(lib.store(u"10.0.0.5", u"ana", u"old"), 1);
      ASSERT_TRUE(bus.LockDefault());
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(lib.Get(u"10.0.0.5", u"ana"), u"<none>");
    EXPECT_EQ(lib.store(u"10.0.0.5", u"ana", u"s3cret"), 0);
    EXPECT_EQ(lib.del(u"10.0.0.5", u"ana"), r.provider == SecretBus::Provider::NoCollection);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(ms, 1000) << "a prompt or a timeout was waited for";
  }
}

// Without DBUS_SESSION_BUS_ADDRESS the bus is the runtime folder's "bus" socket, as under a
// systemd user session; with neither there is no store, never an X11 autolaunch.
TEST(SessionBusAddressTest, EnvironmentThenRuntimeSocket) {
  SecretBus bus(SecretBus::Provider::Keyring);  // a real socket at XDG_RUNTIME_DIR/bus
  ASSERT_TRUE(bus.Ok()) << bus.Reason();
  const std::string runtime = bus.Home();
  struct Row {
    const char* address;  // null: unset
    std::string runtimeDir;
    std::string expected;
    const char* note;
  } rows[] = {
      {"unix:path=/x/y", runtime, "unix:path=/x/y", "the address wins"},
      {nullptr, runtime, "unix:path=" + runtime + "/bus", "the runtime socket"},
      {"", runtime, "unix:path=" + runtime + "/bus", "an empty address counts as none"},
      {nullptr, runtime + "/keyring", "", "a runtime folder without a socket"},
      {nullptr, runtime + "/bus.conf", "", "bus.conf is no socket"},
      {nullptr, "", "", "no runtime folder"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    if (r.address) setenv("DBUS_SESSION_BUS_ADDRESS", r.address, 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", r.runtimeDir.c_str(), 1);
    EXPECT_EQ(zsecret::SessionBusAddress(), r.expected);
  }
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  unsetenv("XDG_RUNTIME_DIR");
}

TEST_F(ZSecretTest, NoAddressNoSocket_IsNoStore) {
  SecretBus bus(SecretBus::Provider::NoBus);
  ASSERT_TRUE(lib.Ok());
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_EQ(lib.Get(u"10.0.0.5", u"ana"), u"<none>");
  EXPECT_EQ(lib.store(u"10.0.0.5", u"ana", u"s3cret"), 0);
  EXPECT_EQ(lib.del(u"10.0.0.5", u"ana"), 0);
}

}  // namespace
