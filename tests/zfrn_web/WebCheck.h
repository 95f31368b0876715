// Helpers of the web page tests: the addXml lines of generated text taken apart, and the
// outside checkers (html5lib and tinycss2 under Debian's python3, node --check, node with
// Debian's jsdom) run on what the tests produce.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "ZDefs.h"

class WebServer;

namespace webtest {

// The text cut at each CR (the last, empty piece dropped).
std::vector<std::u16string> Lines(const std::u16string& text);
// Whether a line has the addXml form: three tabs, addXml(e,", payload, "); .
bool IsWebLine(const std::u16string& line);
// The payload of an addXml line with the backslash form removed, "" for other lines.
std::u16string Payload(const std::u16string& line);
// What the addXml lines of a text put on the page when the page script's _z_srv is srv
// and nothing else is spliced in: the payloads, each followed by LF.
std::u16string StaticText(const std::u16string& text, std::u16string_view srv = u"");

// How many times a piece stands in a text, counting every place it starts.
size_t Count(const std::u16string& text, std::u16string_view piece);
// A piece of generated text and how many times it stands there.
struct CountRow {
  std::u16string piece;
  size_t times;
  const char* note;
};
// Expects each row's count in the text, traced by its note.
void ExpectCounts(const std::u16string& text, const std::vector<CountRow>& rows);

// A command's exit code and what it printed (stdout and stderr).
struct Ran {
  int code = -1;
  std::string out;
};
Ran Run(const std::string& cmd);
// Taken first by a fixture that starts a browser, before its servers: browser tests take
// turns, since each is a whole Chromium and servers left waiting beside a running browser
// on a loaded machine at times never got the framed page's requests.
class BrowserTurn {
public:
  BrowserTurn();
  ~BrowserTurn();
  BrowserTurn(const BrowserTurn&) = delete;
  BrowserTurn& operator=(const BrowserTurn&) = delete;

private:
  int fd_ = -1;
};

// Runs a browser script of this folder (python3 with selenium, headless Chromium) on the
// server's pages, its screenshot kept in the artefact folder as <script>.png, and expects
// a clean run: exit 0, "done", nothing in the browser's console, no error in the server and
// a screenshot with something on it. Callers wrap it in ASSERT_NO_FATAL_FAILURE.
void BrowserRun(const std::string& script, WebServer& http);

// A generated page file parsed by the framework, valid for the page schema, and its script
// compiled (through the engine the test hooked in); "" or why not.
std::string PageCheck(const std::u16string& page);
// xmllint on the page file as it is stored (UTF-16LE with a byte-order mark); "" or why not.
std::string XmllintCheck(const std::u16string& page);

// html5lib strict parse, unique ids, every inline script and handler through node --check,
// and the expectations (JSON arrays, see web_check.py). "" when all hold, else the report.
std::string HtmlCheck(const std::u16string& html, const std::vector<std::string>& expect = {});
// Every line one style rule that tinycss2 parses without error; "" or the report.
std::string CssCheck(const std::u16string& rules);
// node --check of a JavaScript text; "" or the report.
std::string JsCheck(const std::u16string& js);
// Runs a node test file of this folder with NODE_PATH at Debian's node modules, the given
// arguments (file paths) and further environment settings (NAME=value ...); the exit code
// and output.
Ran NodeTest(const std::string& file, const std::vector<std::string>& args, const std::string& env = "");

// A section of a node test file and what it shows.
struct NodeSection {
  const char* name;
  const char* note = "";
};
// Expects each section to pass when `run` runs it, traced by its note.
void ExpectSections(const std::function<Ran(const char*)>& run, std::initializer_list<NodeSection> sections);

// Expects the JSON answer of a page's Page to carry, as its "v", exactly the page text that
// webPage answered (python's json reads it).
void ExpectPageJson(const std::u16string& json, const std::u16string& page);

// A JSON string literal of a text (for expectations).
std::string JsonStr(const std::u16string& text);
// A scratch file that is removed with the object.
class Scratch {
public:
  explicit Scratch(const std::string& suffix);
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::string& Path() const { return path_; }
  void Write(const std::u16string& text) const;  // as UTF-8
  void WriteBytes(const std::string& bytes) const;

private:
  std::string path_;
};

}  // namespace webtest
