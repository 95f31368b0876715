// The login password and the password store: read from the file, kept in the store at
// save and looked up at the next start, deleted when it is not to be saved, never kept
// without a store (one notice); then the same against the real ZSecret.so on a private
// secret service.
#include <chrono>
#include <string>

#include "CfgFixture.h"
#include "support/SecretBus.h"

namespace {

enum class Lib { Fake, Failing, Missing };
enum class Act { Save, Logout };

int Notices(const std::string& err) {
  int n = 0;
  for (size_t at = err.find("Zelvarine:"); at != std::string::npos; at = err.find("Zelvarine:", at + 1)) ++n;
  return n;
}

TEST_F(CfgTest, Password_KeptInTheStoreByTheRules) {
  struct Row {
    const char* note;
    const char16_t* filePw;  // user/password in config.zpl
    const char16_t* stored;  // the store's item before the start; null: none
    Lib lib;
    const zchar* markKey;    // "_password" key set after the load, with markValue
    const zchar* markValue;
    const char16_t* setPw;   // a password set after the load (a login page's), or null
    Act act;
    const char16_t* loaded;  // the password the login reads after the load
    const char16_t* kept;    // the store's item afterwards
    int notices;
    const char16_t* reloaded;  // the password the next start reads
  } rows[] = {
      {"a file password moves to the store", u"s3cret", nullptr, Lib::Fake, nullptr, nullptr,
       nullptr, Act::Save, u"s3cret", u"s3cret", 0, u"s3cret"},
      {"a stored password comes back", u"", u"old", Lib::Fake, nullptr, nullptr, nullptr,
       Act::Save, u"old", u"old", 0, u"old"},
      {"the file's password wins and replaces it", u"new", u"old", Lib::Fake, nullptr, nullptr,
       nullptr, Act::Save, u"new", u"new", 0, u"new"},
      {"a password typed in the run is kept", u"", nullptr, Lib::Fake, nullptr, nullptr,
       u"typed", Act::Save, u"", u"typed", 0, u"typed"},
      {"Save N deletes the item", u"", u"old", Lib::Fake, u"Save", u"N", nullptr, Act::Save,
       u"old", u"<none>", 0, u""},
      {"logout with the mark deletes the item", u"", u"old", Lib::Fake, u"Save", u"N", nullptr,
       Act::Logout, u"old", u"<none>", 0, u""},
      {"logout without the mark keeps it", u"", u"old", Lib::Fake, nullptr, nullptr, nullptr,
       Act::Logout, u"old", u"old", 0, u"old"},
      {"a script server's password is this run's only", u"", u"old", Lib::Fake, u"Session",
       u"Y", u"other", Act::Save, u"old", u"old", 0, u"old"},
      {"no library: nothing kept, one notice", u"s3cret", nullptr, Lib::Missing, nullptr,
       nullptr, nullptr, Act::Save, u"s3cret", u"<none>", 1, u""},
      {"no library and no password: no notice", u"", nullptr, Lib::Missing, nullptr, nullptr,
       nullptr, Act::Save, u"", u"<none>", 0, u""},
      {"a store that answers nothing: one notice", u"s3cret", nullptr, Lib::Failing, nullptr,
       nullptr, nullptr, Act::Save, u"s3cret", u"<none>", 1, u""},
      {"a failing store keeps Save N from deleting: one notice", u"", u"old", Lib::Failing,
       u"Save", u"N", nullptr, Act::Save, u"", u"old", 1, u""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    FakeSecretStore store;  // emptied
    if (r.stored) {
      ASSERT_EQ(store.Put(u"10.0.0.5", u"ana", r.stored), 1);
    }
    api.libDir = r.lib == Lib::Missing ? dir.Sys("nolib") : FakeSecretStore::Dir();
    store.SetFail(r.lib == Lib::Failing);
    WriteCfg(CfgText(u"ana", r.filePw));

    testing::internal::CaptureStderr();
    auto w = Wnd();
    ASSERT_EQ(w->LoadCfg(u"config.zpl"), 1);
    EXPECT_EQ(Val(*w, u"user", u"password", 1), r.loaded);
    if (r.markKey) w->SetCfg(u"_password", r.markKey, r.markValue);
    if (r.setPw) w->SetCfg(u"user", u"password", r.setPw);
    if (r.act == Act::Logout) w->RunMenuCmd(14);  // the logout command itself
    else {
      w->SaveCfg();
      w->SaveCfg();  // a second save says nothing new
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Notices(err), r.notices) << err;
    for (const char16_t* pw : {r.filePw, r.stored, r.setPw}) {
      if (pw && *pw) {
        EXPECT_EQ(err.find(ToUtf8(pw)), std::string::npos) << "a notice named a secret";
      }
    }
    store.SetFail(0);
    EXPECT_EQ(store.Get(u"10.0.0.5", u"ana"), r.kept);
    if (r.act == Act::Save) {
      EXPECT_EQ(XPath("string(//*[local-name()='user']/@password)"), "");
    }
    store.SetFail(r.lib == Lib::Failing);
    auto next = Wnd();
    ASSERT_EQ(next->LoadCfg(u"config.zpl"), 1);
    EXPECT_EQ(Val(*next, u"user", u"password", 1), r.reloaded);
  }
}

// The store is asked only at load, at save and at logout: reading values never calls it.
TEST_F(CfgTest, Password_StoreIsNotAskedWhileValuesAreRead) {
  WriteCfg(CfgText(u"ana", u""));
  auto w = Wnd();
  ASSERT_EQ(w->LoadCfg(u"config.zpl"), 1);
  const int calls = fake.Calls();
  EXPECT_EQ(calls, 1) << "one lookup at load";
  for (int i = 0; i < 5; ++i) {
    w->GetCfg(u"user", u"password", 1);
    w->SetCfg(u"user", u"role", u"x");
  }
  EXPECT_EQ(fake.Calls(), calls);
}

// A key without a server or a user names nothing: the store is left alone.
TEST_F(CfgTest, Password_NoKeyNoStore) {
  WriteCfg(CfgText(u"", u"s3cret"));
  testing::internal::CaptureStderr();
  auto w = Wnd();
  ASSERT_EQ(w->LoadCfg(u"config.zpl"), 1);
  w->SaveCfg();
  EXPECT_EQ(Notices(testing::internal::GetCapturedStderr()), 0);
  EXPECT_EQ(fake.Count(), 0);
  EXPECT_EQ(fake.Calls(), 0);
  EXPECT_EQ(XPath("string(//*[local-name()='user']/@password)"), "");
}

// ---- The real ZSecret.so (from the program's folder) on a private secret service ----------

class CfgKeyringTest : public CfgTest {
protected:
  void SetUp() override {
    CfgTest::SetUp();
    api.libDir.clear();  // the program's folder, where the real library is built
  }
  std::string ToolLookup(const SecretBus& bus) {
    std::string out;
    const int rc = bus.Run({"secret-tool", "lookup", "server", "10.0.0.5", "user", "ana"}, &out);
    return rc == 0 ? out : "<none>";
  }
};

TEST_F(CfgKeyringTest, SaveKeepsThePasswordInTheKeyringAndLoadReadsItBack) {
  SecretBus bus(SecretBus::Provider::Keyring);
  ASSERT_TRUE(bus.Ok()) << bus.Reason();
  WriteCfg(CfgText(u"ana", u"s3cret"));
  {
    auto w = Wnd();
    ASSERT_EQ(w->LoadCfg(u"config.zpl"), 1);
    w->SaveCfg();
  }
  EXPECT_EQ(ToolLookup(bus), "s3cret");
  EXPECT_EQ(XPath("string(//*[local-name()='user']/@password)"), "");
  EXPECT_EQ(ReadCfg().find(u"s3cret"), std::u16string::npos);

  auto w = Wnd();
  ASSERT_EQ(w->LoadCfg(u"config.zpl"), 1);
  EXPECT_EQ(Val(*w, u"user", u"password", 1), u"s3cret");
  w->SetCfg(u"_password", u"Save", u"N");
  w->SaveCfg();
  EXPECT_EQ(ToolLookup(bus), "<none>");
  auto last = Wnd();
  ASSERT_EQ(last->LoadCfg(u"config.zpl"), 1);
  EXPECT_EQ(Val(*last, u"user", u"password", 1), u"");
}

// Without a bus or a provider the start goes on at once with an empty password, and the
// save says once that nothing is kept.
TEST_F(CfgKeyringTest, NoStore_LoadGoesOnWithAnEmptyPassword) {
  struct {
    SecretBus::Provider provider;
    const char* note;
  } rows[] = {
      {SecretBus::Provider::NoBus, "bus address names a socket that does not exist"},
      {SecretBus::Provider::NoProvider, "bus with no secret service to activate"},
      {SecretBus::Provider::NoCollection, "keyring without a default collection"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    SecretBus bus(r.provider, 20);
    ASSERT_TRUE(bus.Ok()) << bus.Reason();
    WriteCfg(CfgText(u"ana", u""));
    auto w = Wnd();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(w->LoadCfg(u"config.zpl"), 1);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(ms, 1000) << "a prompt or a timeout was waited for";
    EXPECT_EQ(Val(*w, u"user", u"password", 1), u"");
    w->SetCfg(u"user", u"password", u"typed");
    testing::internal::CaptureStderr();
    w->SaveCfg();
    EXPECT_EQ(Notices(testing::internal::GetCapturedStderr()), 1);
    EXPECT_EQ(XPath("string(//*[local-name()='user']/@password)"), "");
  }
}

}  // namespace
