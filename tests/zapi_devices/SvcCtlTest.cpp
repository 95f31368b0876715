// Service commands against a recording systemd: the systemctl calls, files and printed lines.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "devices/SvcCtl.h"
#include "shared/ztext.h"
#include "tables/Slots.h"

namespace {

// Plays systemd: each unit answers "show" with its next state (the last one repeats), and
// every call, sleep and printed text is recorded. Time passes only in SleepMs.
class FakeSystemd final : public zapi::SvcHost {
public:
  // A default unit is loaded and inactive with a good result, so merely naming it in units makes
  // it exist.
  struct Unit {
    std::vector<std::string> states{"inactive"};
    int status = 0;              // ExecMainStatus
    std::string result = "success";
    std::string requiredBy;      // RequiredBy of "show"
    int startRc = 0, stopRc = 0;
    // Counts the state queries answered so far, and so picks the next entry of states.
    size_t next = 0;
  };

  bool managerOk = true;
  bool root = true;
  bool programOk = true;
  std::string dir;
  // Keyed by the full unit name, such as zsrv.service. A name without an entry is answered as not
  // found.
  std::map<std::string, Unit> units;
  std::vector<std::string> calls;
  std::string printed;
  std::vector<int> sleeps;
  int64_t now = 0;

  bool OpenManager() override { return managerOk; }
  bool SystemUnits() override { return root; }
  std::string UnitDir() override { return dir; }
  // A failure sets only the error, and the install test expects that 2 in the printed line.
  bool ProgramFile(std::string* path, int* error) override {
    if (!programOk) *error = 2;
    else *path = "/usr/bin/zelvarine";
    return programOk;
  }
  void Print(const std::string& text) override { printed += text; }
  void SleepMs(int ms) override {
    sleeps.push_back(ms);
    now += ms;
  }
  int64_t NowMs() override { return now; }

  int Systemctl(const std::vector<std::string>& args, std::string* out) override {
    std::string line;
    // Joined with single spaces, so a test can compare a whole call as one string.
    for (const std::string& a : args) line += (line.empty() ? "" : " ") + a;
    calls.push_back(line);
    // The mode (--system or --user) comes first, the verb second and the unit last. For
    // daemon-reload the last argument is the verb itself, which does no harm because that verb
    // needs no unit.
    const std::string& verb = args.at(1);
    const std::string& unit = args.back();
    auto it = units.find(unit);
    if (verb == "show") {
      // The dependents query is told from the state query by its property list. It returns before
      // next is touched, so it uses up none of the unit's states.
      if (args.at(2).find("RequiredBy") != std::string::npos) {
        *out = "RequiredBy=" + (it != units.end() ? it->second.requiredBy : "") +
               "\nBoundBy=\nRequisiteOf=\n";
        return 0;
      }
      if (it == units.end()) {
        *out = "LoadState=not-found\nActiveState=inactive\nResult=success\nExecMainStatus=0\n";
        return 0;
      }
      Unit& u = it->second;
      // With two states the index runs 0, 1, 1, 1 and so on, because next keeps growing while min
      // holds it at the last entry. The list must hold at least one state, or size() - 1 wraps
      // around.
      const std::string& state = u.states[std::min(u.next++, u.states.size() - 1)];
      *out = "LoadState=loaded\nActiveState=" + state + "\nResult=" + u.result +
             "\nExecMainStatus=" + std::to_string(u.status) + "\n";
      return 0;
    }
    if (verb == "start") return it != units.end() ? it->second.startRc : 5;
    if (verb == "stop") return it != units.end() ? it->second.stopRc : 5;
    return 0;
  }
};

class SvcCtlTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Install and pause write real files, so the unit folder lies inside the temporary folder and
    // the tests read it back as "units/...".
    sd.dir = tmp.Path() + "/units";
    // The service code gets a pointer to this fixture's member, so TearDown has to replace it
    // before sd is destroyed.
    zapi::SetSvcHost(&sd);
  }
  void TearDown() override { zapi::SetSvcHost(nullptr); }

  // Runs a command through the service-table slot.
  void Run(const zchar* cmd, const zchar* name = u"zsrv", const zchar* display = u"Zelvarine server",
           const zchar* program = u"/opt/zelvarine/zsrv") {
    // The x characters make sure that a zero in out[0] was put there by the call.
    zchar out[4] = {u'x', u'x', u'x', 0};
    zapi::SvcCtl(cmd, name, display, program, out);
    EXPECT_EQ(out[0], 0) << "the out text is always emptied";
  }

  // Builds the expected state query. The property order is part of the string, so a change of
  // order in the service code fails the comparisons.
  static std::string Show(const std::string& unit, const char* mode = "--system") {
    return std::string(mode) + " show --property=LoadState,ActiveState,Result,ExecMainStatus " + unit;
  }

  TempDir tmp;
  FakeSystemd sd;
};

TEST_F(SvcCtlTest, OnlyTheExactCommandWordsAct) {
  // The unit is ready to start, so a wrongly accepted word would show up as a recorded call.
  sd.units["zsrv.service"].states = {"inactive", "active"};
  for (const zchar* cmd : {u"Start", u"START", u"start ", u"", u"restart", u"enable"}) {
    SCOPED_TRACE(ToUtf8(cmd));
    Run(cmd);
  }
  Run(nullptr);
  EXPECT_TRUE(sd.calls.empty());
  EXPECT_EQ(sd.printed, "");
}

TEST_F(SvcCtlTest, NothingWithoutTheManager) {
  // Everything else is in order for both commands, so the silence can come only from the manager.
  sd.managerOk = false;
  sd.units["zsrv.service"].states = {"inactive", "active"};
  Run(u"start");
  Run(u"install");
  EXPECT_TRUE(sd.calls.empty());
  EXPECT_EQ(sd.printed, "");
}

TEST_F(SvcCtlTest, StartReports) {
  struct Case {
    const char* note;
    std::vector<std::string> states;
    // Status and result together decide the printed codes: "exit-code" with 3 gives 1066 and the
    // specific code 3, while "signal" gives 1067 and 0.
    int status;
    std::string result;
    std::vector<int> sleeps;
    std::string printed;
  };
  // The first state answers the query before the start, the others those after it. With inactive,
  // activating, active the second query finds the unit pending, one sleep of 1000 ms follows, and
  // the third query reports success. If it is still activating after that sleep, the report gives
  // state 2 instead of waiting on.
  const Case cases[] = {
      {"reaches running: exactly one line", {"inactive", "active"}, 0, "success", {},
       "StartService SUCCESS.\n"},
      {"pending, then running", {"inactive", "activating", "active"}, 0, "success", {1000},
       "StartService SUCCESS.\n"},
      {"exits with its own code", {"inactive", "failed"}, 3, "exit-code", {},
       "\nService not started. \n  Current State: 1\n  Exit Code: 1066\n"
       "  Service Specific Exit Code: 3\n  Check Point: 0\n  Wait Hint: 0\n"},
      {"killed", {"inactive", "failed"}, 0, "signal", {},
       "\nService not started. \n  Current State: 1\n  Exit Code: 1067\n"
       "  Service Specific Exit Code: 0\n  Check Point: 0\n  Wait Hint: 0\n"},
      {"still pending when the hint has passed", {"inactive", "activating"}, 0, "success", {1000},
       "\nService not started. \n  Current State: 2\n  Exit Code: 0\n"
       "  Service Specific Exit Code: 0\n  Check Point: 0\n  Wait Hint: 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // A fresh fake clears the calls, the clock and each unit's position in its states. Assigning
    // in place keeps the address that SetUp handed over.
    sd = FakeSystemd{};
    sd.dir = tmp.Path();
    auto& unit = sd.units["zsrv.service"];
    unit.states = c.states;
    unit.status = c.status;
    unit.result = c.result;
    Run(u"start");
    EXPECT_EQ(sd.printed, c.printed);
    EXPECT_EQ(sd.sleeps, c.sleeps);
    // Three calls mean that at least one query follows the start, and the check guards the
    // indexing below.
    ASSERT_GE(sd.calls.size(), 3u);
    EXPECT_EQ(sd.calls[0], Show("zsrv.service"));
    EXPECT_EQ(sd.calls[1], "--system start zsrv.service");
  }
}

TEST_F(SvcCtlTest, StartFailuresEndSilently) {
  // The query finds no such unit, so no start is sent.
  Run(u"start", u"missing");
  EXPECT_EQ(sd.calls, std::vector<std::string>{Show("missing.service")});
  sd.calls.clear();
  // The unit exists now, but its start returns 1, so no query follows the start and nothing is
  // printed.
  sd.units["zsrv.service"].startRc = 1;
  Run(u"start");
  EXPECT_EQ(sd.calls, (std::vector<std::string>{Show("zsrv.service"), "--system start zsrv.service"}));
  EXPECT_EQ(sd.printed, "");
}

TEST_F(SvcCtlTest, UserUnitsWhenNotRoot) {
  sd.root = false;
  sd.units["zsrv.service"].states = {"inactive", "active"};
  Run(u"start");
  EXPECT_EQ(sd.calls.at(1), "--user start zsrv.service");
  EXPECT_EQ(sd.printed, "StartService SUCCESS.\n");
}

TEST_F(SvcCtlTest, StopOfAStoppedServiceReturnsAtOnce) {
  sd.units["zsrv.service"].states = {"inactive"};
  Run(u"stop");
  EXPECT_EQ(sd.calls, std::vector<std::string>{Show("zsrv.service")});
  EXPECT_TRUE(sd.sleeps.empty());
}

TEST_F(SvcCtlTest, StopStopsActiveDependentsFirst) {
  auto& svc = sd.units["zsrv.service"];
  // One entry for each query of zsrv: active at the beginning, then deactivating and inactive
  // while its own stop is awaited.
  svc.states = {"active", "deactivating", "inactive"};
  // Of the three names only dep.service is stopped. The idle one is queried and left alone, and
  // the target gets no call because it is not a service.
  svc.requiredBy = "dep.service idle.service multi-user.target";
  sd.units["dep.service"].states = {"active", "inactive"};
  sd.units["idle.service"].states = {"inactive"};
  Run(u"stop");
  // The order is the point: dep.service must be seen inactive before zsrv gets its stop. With
  // --no-block systemctl returns before the unit is down, which is why state queries follow each
  // stop.
  const std::vector<std::string> want = {
      Show("zsrv.service"),
      "--system show --property=RequiredBy,BoundBy,RequisiteOf zsrv.service",
      Show("dep.service"),
      "--system stop --no-block dep.service",
      Show("dep.service"),
      Show("idle.service"),
      "--system stop --no-block zsrv.service",
      Show("zsrv.service"),
      Show("zsrv.service"),
  };
  EXPECT_EQ(sd.calls, want);
  EXPECT_EQ(sd.printed, "");
}

TEST_F(SvcCtlTest, StopGivesUpAfterThirtySeconds) {
  // The last state repeats, so this unit never reaches inactive.
  sd.units["zsrv.service"].states = {"active", "deactivating"};
  Run(u"stop");
  // The clock moves only in SleepMs, so the test takes no real half minute. The wait ends at the
  // first check past 30000 ms, and the upper bound allows one sleep of up to 250 ms beyond it.
  EXPECT_GT(sd.now, 30'000);
  EXPECT_LE(sd.now, 30'000 + 250);
  EXPECT_EQ(sd.calls.back(), Show("zsrv.service"));
}

TEST_F(SvcCtlTest, StopWaitsOutAPendingStopWithoutSendingAnother) {
  sd.units["zsrv.service"].states = {"deactivating", "deactivating", "inactive"};
  Run(u"stop");
  for (const std::string& c : sd.calls) EXPECT_EQ(c.find(" stop "), std::string::npos) << c;
  // Three states need three queries, which leaves no room for a dependents query either.
  EXPECT_EQ(sd.calls.size(), 3u);
}

TEST_F(SvcCtlTest, StopEndsWhenADependentCannotBeOpened) {
  auto& svc = sd.units["zsrv.service"];
  svc.states = {"active"};
  // This name has no entry in units, so its query answers not-found. As that is the last call,
  // zsrv itself is never told to stop.
  svc.requiredBy = "gone.service";
  Run(u"stop");
  EXPECT_EQ(sd.calls.back(), Show("gone.service"));
}

TEST_F(SvcCtlTest, PauseAndContinueSetStartTypeAndDescription) {
  sd.units["zsrv.service"].states = {"inactive"};
  const std::string dropIns = sd.dir + "/zsrv.service.d/";
  Run(u"pause");
  EXPECT_EQ(sd.printed, "ChangeServiceConfig succeeded.\n");
  EXPECT_EQ(tmp.Read("units/zsrv.service.d/start-type.conf"), "[Unit]\nRefuseManualStart=yes\n")
      << "a paused service cannot be started";
  EXPECT_EQ(tmp.Read("units/zsrv.service.d/description.conf"), "[Unit]\nDescription=Orvath Pause\n");
  // Two drop-in files are written, one for the start type and one for the description, and two
  // reloads are expected, both after the disable.
  EXPECT_EQ(sd.calls, (std::vector<std::string>{Show("zsrv.service"), "--system disable zsrv.service",
                                                "--system daemon-reload", "--system daemon-reload"}));
  sd.printed.clear();
  Run(u"continue");
  EXPECT_EQ(sd.printed, "ChangeServiceConfig succeeded.\n");
  // Continue rewrites the same two files, so no opposite setting from the pause stays behind.
  EXPECT_EQ(tmp.Read("units/zsrv.service.d/start-type.conf"), "[Unit]\nRefuseManualStart=no\n");
  EXPECT_EQ(tmp.Read("units/zsrv.service.d/description.conf"), "[Unit]\nDescription=Orvath OK\n");
  sd.printed.clear();
  Run(u"pause", u"missing");
  EXPECT_EQ(sd.printed, "");
  EXPECT_FALSE(tmp.Exists("units/missing.service.d"));
}

TEST_F(SvcCtlTest, InstallWritesAnOnDemandUnit) {
  // The backslashes of the given path come out as slashes, and the path is quoted in ExecStart.
  Run(u"install", u"zsrv", u"Zelvarine server", u"\\opt\\zelvarine\\zsrv");
  EXPECT_EQ(sd.printed, "");
  EXPECT_EQ(tmp.Read("units/zsrv.service"),
            "[Unit]\nDescription=Zelvarine server\n\n[Service]\nType=simple\n"
            "ExecStart=\"/opt/zelvarine/zsrv\"\n\n[Install]\nWantedBy=multi-user.target\n");
  EXPECT_EQ(sd.calls, (std::vector<std::string>{Show("zsrv.service"), "--system daemon-reload"}));
  // systemd acts on WantedBy only when a unit is enabled, so without that call the service starts
  // on demand only.
  for (const std::string& c : sd.calls) EXPECT_EQ(c.find("enable"), std::string::npos);
}

TEST_F(SvcCtlTest, InstallKeepsOutsideTextInsideItsSettings) {
  sd.root = false;
  // A line break in the display name would begin a new setting, and a backslash at the end would
  // join the next line to it. The first becomes a space and the second does not survive.
  Run(u"install", u"zsrv", u"Evil\nExecStartPre=/bin/rm -rf / %h\\",
      u"/opt/my app/%h$HOME\"q");
  // Doubling % and $ keeps systemd from expanding them, and the inner quote gets a backslash so
  // that it does not end the path. Not being root also changes the target from multi-user to
  // default.
  EXPECT_EQ(tmp.Read("units/zsrv.service"),
            "[Unit]\nDescription=Evil ExecStartPre=/bin/rm -rf / %%h\n\n[Service]\nType=simple\n"
            "ExecStart=\"/opt/my app/%%h$$HOME\\\"q\"\n\n[Install]\nWantedBy=default.target\n");
}

TEST_F(SvcCtlTest, InstallRefusals) {
  struct Case {
    const char* note;
    const zchar* name;
    const zchar* program;
    bool programOk;
    bool exists;
    std::string printed;
  };
  const Case cases[] = {
      {"relative program path", u"zsrv", u"bin\\zsrv", true, false, "CreateService failed (22)\n"},
      {"no program path", u"zsrv", nullptr, true, false, "CreateService failed (22)\n"},
      {"drive letter", u"zsrv", u"C:\\zsrv.exe", true, false, "CreateService failed (22)\n"},
      {"name leaving the unit folder", u"../zsrv", u"/opt/zsrv", true, false,
       "CreateService failed (22)\n"},
      {"name read as an option", u"-H", u"/opt/zsrv", true, false, "CreateService failed (22)\n"},
      {"name with a folder", u"a/b", u"/opt/zsrv", true, false, "CreateService failed (22)\n"},
      {"unit of that name exists", u"zsrv", u"/opt/zsrv", true, true, "CreateService failed (17)\n"},
      {"own program file unreadable", u"zsrv", u"/opt/zsrv", false, false,
       "GetModuleFileName failed (2)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    sd.printed.clear();
    sd.programOk = c.programOk;
    sd.units.clear();
    // Naming the unit adds a default one, which the state query then reports as loaded.
    if (c.exists) sd.units["zsrv.service"];
    Run(u"install", c.name, u"x", c.program);
    EXPECT_EQ(sd.printed, c.printed);
    EXPECT_FALSE(tmp.Exists("units/zsrv.service"));
  }
}

TEST_F(SvcCtlTest, DeleteRemovesOnlyUnitsOfTheUnitFolder) {
  Run(u"install");
  // The fake never looks into the unit folder, so the installed unit has to be registered by hand
  // before pause and delete can find it.
  sd.units["zsrv.service"];
  // Pausing creates the zsrv.service.d folder, so delete has more than the unit file to remove.
  Run(u"pause");
  sd.calls.clear();
  Run(u"delete");
  EXPECT_EQ(sd.calls, (std::vector<std::string>{Show("zsrv.service"), "--system disable zsrv.service",
                                                "--system daemon-reload"}));
  EXPECT_FALSE(tmp.Exists("units/zsrv.service"));
  EXPECT_FALSE(tmp.Exists("units/zsrv.service.d"));

  // A unit systemd knows from elsewhere (a package's) is left alone.
  sd.units["ssh.service"];
  sd.calls.clear();
  Run(u"delete", u"ssh");
  // A lone state query means no disable and no reload: being loaded is not enough without a file
  // in the unit folder.
  EXPECT_EQ(sd.calls, std::vector<std::string>{Show("ssh.service")});
}

TEST(SvcNameOk, AcceptsUnitNamesOnly) {
  struct Case {
    const char* name;
    bool ok;
  };
  // Single dots inside a name pass, but a leading dot or two in a row do not. The last case is one
  // accented letter in UTF-8, so letters outside ASCII are refused.
  const Case cases[] = {
      {"zsrv", true},     {"z_srv-2.main", true}, {"getty@tty1", true}, {"a:b", true},
      {"", false},        {"-q", false},          {".hidden", false},   {"a..b", false},
      {"a/b", false},     {"a b", false},         {"a\\b", false},      {"a$b", false},
      {"\xc3\xa9", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(zapi::SvcNameOk(c.name), c.ok);
  }
}

}  // namespace
