// Keyboard macros: what a recorded key becomes, the macro page written and read back, names
// that must stay plain files of the program folder, and replaying through the event step
// with its pauses and passes.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/TempDir.h"
#include "zfrn_menu/MenuFixture.h"
#include "zfrn/windows/base/VnEvnt2.h"
#include "zfrn/windows/dialogs/MacroXml.h"

namespace {

// Makes page text comparable with plain literals: the carriage returns that end lines in the files
// become newlines, and characters from 128 up become question marks.
std::string Narrow(const std::u16string& t) {
  std::string s;
  for (zchar c : t) s += c == u'\r' ? '\n' : c < 128 ? static_cast<char>(c) : '?';
  return s;
}

// The element's text as the macro page writes it.
std::string Written(Elm* e) {
  // WriteMacroXml allocates the buffer and reports it through these three. The caller frees it
  // with delete[], and a text that stayed null reads as empty.
  int len = 0, cap = 0;
  zchar* text = nullptr;
  WriteMacroXml(0, &len, &cap, &text, e);
  std::string s = Narrow(text ? text : u"");
  delete[] text;
  return s;
}

// A file's UTF-16LE text after its byte-order mark.
std::u16string ReadUtf16(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::u16string t;
  // Starts after the two bytes of the mark and joins the pairs low byte first, so 26 00 gives "&".
  // An odd byte at the end is dropped.
  for (size_t i = 2; i + 1 < b.size(); i += 2) {
    // The casts to unsigned matter where char is signed: a byte from 80 hex up would otherwise be
    // extended with ones and spoil the high half.
    t.push_back(static_cast<zchar>(static_cast<unsigned char>(b[i]) |
                                   static_cast<unsigned char>(b[i + 1]) << 8));
  }
  return t;
}

class MacroTest : public MenuTest {
protected:
  // Macro files are resolved against the program folder, so the tests read and write in the
  // temporary one.
  MacroTest() { wnd.progDir = FromUtf8(dir.Path()); }
  // Makes a new event each time, because recording the same event object twice adds a single item.
  void Record(int code, int kind, int shift = 0, int ctrl = 0, int alt = 0) {
    VnEvntK2 e(code, kind, shift, ctrl, alt);
    wnd.RecordKey(&e);
  }
  std::string File(const std::string& name) { return dir.Path() + "/" + name; }
  bool Exists(const std::string& name) { return std::ifstream(File(name)).good(); }
  // Takes the file name with its extension and writes it as given, which lets a test place a page
  // under a name that the macro code refuses.
  void WritePage(const std::string& name, const std::u16string& xml) {
    const std::u16string text = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r" + xml;
    api.tbl.TxtSave(FromUtf8(File(name)).c_str(), text.c_str(), 0);
  }
  // Runs the window's event step until it stops waking itself.
  void RunSteps(int limit = 100) {
    // A step that queues more work wakes the window again, so a step that adds no wake is the
    // last. The limit ends the loop if a replay never settles.
    for (int i = 0; i < limit; ++i) {
      const int wakes = wnd.zwnd.Count(RecordingZwnd::kWake);
      int r = 0;
      wnd.OnUser(&r, 0, 0);
      if (wnd.zwnd.Count(RecordingZwnd::kWake) == wakes) return;
    }
  }

  TempDir dir;
};

TEST_F(MacroTest, RecordedKeysKeepCharactersAsTheyAreAndEverythingElseAsCodes) {
  // Mode 1 records; without a name the list stays in memory.
  wnd.StartMacro(nullptr, 1);
  // A key-down carries a key code and not a character: 113 is F2 and 100 is 4 on the number pad,
  // though as characters they would be "q" and "d". Such codes are written as numbers, while "S"
  // is the same either way. Shift, Ctrl and Alt pressed alone give no item, as they are recorded
  // as attributes of the key they go with.
  const struct {
    int code, kind, shift, ctrl, alt;
    const char* want;  // the item as written, "" for no item
  } rows[] = {
      {'a', kKeyChar, 0, 0, 0, "\t\t<key key=\"a\"/>\n"},
      {'A', kKeyChar, 1, 0, 0, "\t\t<key key=\"A\" shift=\"1\"/>\n"},
      {'&', kKeyChar, 0, 0, 0, "\t\t<key key=\"&amp;\"/>\n"},
      {'*', kKeyChar, 0, 0, 0, "\t\t<key ascii=\"42\"/>\n"},
      {13, kKeyDown, 0, 0, 0, "\t\t<key ascii=\"13\" dir=\"Down\"/>\n"},
      {100, kKeyDown, 0, 0, 0, "\t\t<key ascii=\"100\" dir=\"Down\"/>\n"},
      {'S', kKeyDown, 0, 1, 0, "\t\t<key key=\"S\" dir=\"Down\" ctrl=\"1\"/>\n"},
      {'q', kKeyDown, 0, 0, 0, "\t\t<key ascii=\"113\" dir=\"Down\"/>\n"},
      {16, kKeyDown, 0, 0, 0, ""},
      {17, kKeyDown, 0, 1, 0, ""},
      {18, kKeySysDown, 0, 0, 1, ""},
      {18, kKeySysUp, 0, 0, 0, "\t\t<key ascii=\"18\" dir=\"SysUp\"/>\n"},
  };
  std::string want = "\t<batch>\n";
  for (const auto& r : rows) {
    Record(r.code, r.kind, r.shift, r.ctrl, r.alt);
    want += r.want;
  }
  want += "</batch>\n";
  EXPECT_EQ(Written(wnd.GetMacroList()), want);
  VnEvntK2 once('b', kKeyChar, 0, 0, 0);
  wnd.RecordKey(&once);
  wnd.RecordKey(&once);
  // Nine of the twelve rows leave an item, and the event recorded twice adds one more.
  EXPECT_EQ(wnd.GetMacroList()->GetChildCnt(), 10u) << "an event is recorded once";
}

TEST_F(MacroTest, ChildWindowsRecordIntoTheTopWindowsList) {
  // Recording is started and fed through the child, yet mode and list are the owner's. A macro can
  // so run on across the dialogs opened while it is recorded.
  MenuWnd child(&win);
  child.SetOwner(&wnd);
  child.StartMacro(u"m1", 1);
  VnEvntK2 e('x', kKeyChar, 0, 0, 0);
  child.RecordKey(&e);
  EXPECT_EQ(wnd.GetMacroMode(), 1);
  EXPECT_EQ(child.GetMacroMode(), 0);
  EXPECT_EQ(wnd.GetMacroList()->GetChildCnt(), 1u);
}

TEST_F(MacroTest, TheSavedPageIsABatchPageThatXmllintReadsAndThatLoadsBack) {
  // Command 1 starts recording under a name, 2 saves and 0 loads for replay. The save below passes
  // no name, so the one given here has to be remembered.
  wnd.RunMacroCmd(1, u"m1", 0, 0);
  Record('&', kKeyChar);
  Record(13, kKeyDown);
  Record(100, kKeyDown);
  wnd.RunMacroCmd(2, nullptr, 0, 0);
  EXPECT_EQ(wnd.GetMacroMode(), 0) << "saving resets the state";
  ASSERT_TRUE(Exists("m1.zpl"));
  EXPECT_EQ(Narrow(ReadUtf16(File("m1.zpl"))),
            "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
            "<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\" roles=\"\" tit=\"Batch Memorizado\">\n"
            "\t<grp dim=\"-1,-1,6,16\" fnt=\"Arial,16\"/>\n"
            "\t<batch>\n"
            "\t\t<key key=\"&amp;\"/>\n"
            "\t\t<key ascii=\"13\" dir=\"Down\"/>\n"
            "\t\t<key ascii=\"100\" dir=\"Down\"/>\n"
            "</batch>\n"
            "</pag>\n");
  // Runs the outside check just where xmllint is installed; the byte comparison above does not
  // depend on it.
  if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(("xmllint --noout " + File("m1.zpl")).c_str()), 0);
  }
  ASSERT_EQ(wnd.RunMacroCmd(0, u"m1", 0, 0), 1);
  EXPECT_EQ(wnd.GetMacroMode(), 2);
  EXPECT_EQ(Written(wnd.GetMacroList()),
            "\t<batch>\n\t\t<key key=\"&amp;\"/>\n\t\t<key ascii=\"13\" dir=\"Down\"/>\n"
            "\t\t<key ascii=\"100\" dir=\"Down\"/>\n</batch>\n")
      << "the \"&\" came back as itself";
}

// A name without a dot gets .zpl and one with a dot stays as it is. Subfolders are fine, but empty
// or dot components, roots, drives and wildcards are refused. So are library names in either case
// and the configuration files, which a recording would otherwise overwrite. A refusal also leaves
// the path empty.
TEST_F(MacroTest, NamesStayPlainFilesOfTheProgramFolder) {
  const struct {
    const char16_t* name;
    const char* file;  // "" when refused
  } rows[] = {
      {u"m1", "m1.zpl"},        {u"m.v2", "m.v2"},       {u"sub/m3", "sub/m3.zpl"},
      {u"../x", ""},            {u"a/../x", ""},         {u"./x", ""},
      {u"/tmp/x", ""},          {u"\\x", ""},            {u"C:x", ""},
      {u"a*", ""},              {u"a?b", ""},            {u"Zfrn.so", ""},
      {u"libZ.SO", ""},         {u"config.zpl", ""},     {u"configRep.zpl", ""},
      {u"history.zpl", "history.zpl"},                   {u"a//b", ""},
      {u"a/", ""},              {u"", ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(Narrow(r.name));
    std::u16string path;
    const int ok = wnd.GetMacroPath(r.name, &path);
    EXPECT_EQ(ok, *r.file ? 1 : 0);
    EXPECT_EQ(Narrow(path), *r.file ? File(r.file) : "");
  }
  wnd.progDir.clear();
  std::u16string path;
  EXPECT_EQ(wnd.GetMacroPath(u"m1", &path), 0) << "no program folder, no path";
}

TEST_F(MacroTest, RefusedNamesReadAndWriteNothing) {
  // The content is a valid macro page, so if loading fails it is because of the name and not the
  // text.
  WritePage("Zfrn.so", u"<pag><batch><key key='a'/></batch></pag>");
  for (const char16_t* name : {u"../x", u"a/../x", u"/tmp/zelv-macro-x", u"Zfrn.so"}) {
    SCOPED_TRACE(Narrow(name));
    // Records one key first, so that SaveMacro has something it could write, and so that the mode
    // of 0 checked below is a change from 1.
    wnd.StartMacro(name, 1);
    Record('a', kKeyChar);
    wnd.SaveMacro(name);
    EXPECT_EQ(wnd.LoadMacro(name, 0, 0), 0);
    EXPECT_EQ(wnd.GetMacroMode(), 0) << "nothing replays";
  }
  EXPECT_FALSE(std::ifstream("/tmp/zelv-macro-x.zpl").good());
  EXPECT_FALSE(Exists("../x.zpl"));
  EXPECT_EQ(Narrow(ReadUtf16(File("Zfrn.so"))).substr(0, 5), "<?xml") << "left as it was";
}

TEST_F(MacroTest, ReplayedKeysReachTheWindowWithTheirPausesForEveryPass) {
  WritePage("m2.zpl", u"<pag><grp/><batch delay='100'>"
                      u"<key key='a'/><key ascii='13' dir='Down' ctrl='1' delay='7'/>"
                      u"<key key='F12' dir='Down'/></batch></pag>");
  // The page's delay of 100 and the 50 given here add up to 150 after a key. The second key has
  // its own 7 as well, so one pass pauses for 150, 150, 7 and 150.
  wnd.LoadMacro(u"m2", 50, 2);
  RunSteps();
  EXPECT_EQ(wnd.CallsOf("OnKeyEvnt"),
            (std::vector<std::u16string>{u"OnKeyEvnt|97|0", u"OnKeyEvnt|13|1", u"OnKeyEvnt|123|1",
                                         u"OnKeyEvnt|97|0", u"OnKeyEvnt|13|1", u"OnKeyEvnt|123|1"}))
      << "two passes";
  EXPECT_EQ(Sleeps(), (std::vector<int>{150, 150, 7, 150, 150, 150, 7, 150}))
      << "the list's and the load's delay after every key, an item's own after its key";
  EXPECT_EQ(wnd.GetMacroMode(), 2) << "nothing left, still replaying until a user key";
  // A key from the user's queue ends the replay and empties the list, which running out of items
  // does not do.
  wnd.GetEvnts()->AddKey('z', kKeyChar, 0, 0, 0);
  RunSteps();
  EXPECT_EQ(wnd.GetMacroMode(), 0);
  EXPECT_EQ(wnd.GetMacroList()->GetChildCnt(), 0u);
}

TEST_F(MacroTest, RepeatZeroOrOneReplaysOncePassesAboveRepeat) {
  WritePage("m3.zpl", u"<pag><batch><key key='a'/></batch></pag>");
  // Zero still plays the macro once; 1 and 3 are taken literally. Each round loads over the
  // finished replay of the one before, which is still in mode 2.
  for (int repeat : {0, 1, 3}) {
    SCOPED_TRACE(repeat);
    wnd.calls.clear();
    wnd.LoadMacro(u"m3", 0, repeat);
    RunSteps();
    EXPECT_EQ(wnd.CallsOf("OnKeyEvnt").size(), static_cast<size_t>(repeat ? repeat : 1));
    EXPECT_TRUE(Sleeps().empty()) << "no delays, no pauses";
  }
}

TEST_F(MacroTest, AnItemOfAnotherTagHaltsTheReplayThere) {
  WritePage("m4.zpl", u"<pag><batch><key key='a'/><note/><key key='b'/></batch></pag>");
  // The note element is neither skipped nor treated as the end: "b" is not reached, and the mode
  // stays at 2.
  wnd.LoadMacro(u"m4", 0, 0);
  RunSteps();
  EXPECT_EQ(wnd.CallsOf("OnKeyEvnt"), std::vector<std::u16string>{u"OnKeyEvnt|97|0"});
  EXPECT_EQ(wnd.GetMacroMode(), 2);
}

TEST_F(MacroTest, APageWithoutABatchOrNoPageAtAllGivesAnEmptyReplay) {
  WritePage("m5.zpl", u"<pag><grp/></pag>");
  for (const char16_t* name : {u"m5", u"missing"}) {
    // A valid name whose page is missing still returns 1 with an empty list, unlike a refused
    // name, which returns 0 and leaves the mode at 0.
    EXPECT_EQ(wnd.LoadMacro(name, 0, 0), 1);
    EXPECT_EQ(wnd.GetMacroMode(), 2);
    EXPECT_EQ(wnd.GetMacroList()->GetChildCnt(), 0u);
  }
}

TEST_F(MacroTest, AClickDiscardsARecordingAndMenuCommandsDriveIt) {
  // The menu reaches macros through action numbers: 43 records, 44 stops and 45 plays.
  wnd.GetEvnts()->AddAction(0, 43, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr);
  RunSteps();
  EXPECT_EQ(wnd.GetMacroMode(), 1) << "43 starts recording";
  Record('a', kKeyChar);
  // A click can't be stored as a key, so it ends the recording and drops what was recorded so far.
  wnd.GetEvnts()->AddMouse(kMouseLDown, 1, 1, 0, 0, 0);
  RunSteps();
  EXPECT_EQ(wnd.GetMacroMode(), 0);
  EXPECT_EQ(wnd.GetMacroList()->GetChildCnt(), 0u) << "the click discarded the recording";

  wnd.StartMacro(nullptr, 1);
  Record('a', kKeyChar);
  wnd.GetEvnts()->AddAction(0, 44, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr);
  RunSteps();
  EXPECT_EQ(wnd.GetMacroMode(), 0) << "44 stops";
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "without a name nothing is written";
  // Nothing was saved to a file, so the replay has to come from the list that 44 left in memory.
  wnd.GetEvnts()->AddAction(0, 45, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr);
  RunSteps();
  EXPECT_EQ(wnd.CallsOf("OnKeyEvnt"), std::vector<std::u16string>{u"OnKeyEvnt|97|0"})
      << "45 replays what was just recorded";
}

// Play from its Ctrl+Shift+P shortcut: the key-down posts command 45, which goes ahead of
// the character the same key press makes (Ctrl+P, 16). That character was typed before the
// replay began and must not stop it; a key typed afterwards still does.
TEST_F(MacroTest, TheCharacterOfTheShortcutThatStartedTheReplayDoesNotStopIt) {
  wnd.StartMacro(nullptr, 1);
  Record('a', kKeyChar);
  // Ends the recording without writing a file and keeps the list for command 45.
  wnd.SaveMacro(nullptr);
  // The character is queued before the action, yet the action is handled first. When the
  // character's turn comes the mode is already 2, the state in which a user key normally stops the
  // replay.
  wnd.GetEvnts()->AddKey(16, kKeyChar, 1, 1, 0);
  wnd.GetEvnts()->AddAction(0, 45, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr);
  RunSteps();
  EXPECT_EQ(wnd.CallsOf("OnKeyEvnt"),
            (std::vector<std::u16string>{u"OnKeyEvnt|16|0", u"OnKeyEvnt|97|0"}))
      << "the shortcut's character, then the replayed key";
  EXPECT_EQ(wnd.GetMacroMode(), 2);
  wnd.GetEvnts()->AddKey('z', kKeyChar, 0, 0, 0);
  RunSteps();
  EXPECT_EQ(wnd.GetMacroMode(), 0) << "a key typed during the replay stops it";
}

}  // namespace
