// The web page tests' helpers.
#include "WebCheck.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shared/ztext.h"
#include "support/WebServer.h"
#include "zfrn/xml/XmlDct.h"

namespace webtest {

// Reads generated pages back as text and puts them through outside tools. One group of functions
// splits a script at CR, recognises addXml lines and undoes their escapes. The other writes text
// to Scratch files and has Run start Python, Node or xmllint on them. The checks that return a
// string give empty text for success and the reason otherwise. A Scratch deletes its file when
// destroyed, so it must outlive the command that reads it.
size_t Count(const std::u16string& text, std::u16string_view piece) {
  size_t n = 0;
  // Moves on by one character, not by the length of the piece, so overlapping matches count: aa is
  // found twice in aaa.
  for (size_t at = text.find(piece); at != std::u16string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

void ExpectCounts(const std::u16string& text, const std::vector<CountRow>& rows) {
  for (const CountRow& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(Count(text, r.piece), r.times) << JsonStr(r.piece);
  }
}

void ExpectSections(const std::function<Ran(const char*)>& run, std::initializer_list<NodeSection> sections) {
  for (const NodeSection& s : sections) {
    // The note is read through its pointer, so it may be empty text but not null.
    SCOPED_TRACE(*s.note ? std::string(s.name) + ": " + s.note : std::string(s.name));
    const Ran r = run(s.name);
    EXPECT_EQ(r.code, 0) << r.out;
  }
}

std::vector<std::u16string> Lines(const std::u16string& text) {
  std::vector<std::u16string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t cr = text.find(u'\r', at);
    // A last line without CR still counts, and a CR at the very end adds no empty line. Two CRs in
    // a row do give an empty line between them.
    if (cr == std::u16string::npos) cr = text.size();
    out.push_back(text.substr(at, cr - at));
    at = cr + 1;
  }
  return out;
}

namespace {
const std::u16string kOpen = u"\t\t\taddXml(e,\"";
const std::u16string kClose = u"\");";
}  // namespace

bool IsWebLine(const std::u16string& line) {
  // The size test matters because kOpen ends and kClose begins with a quote: a line with a single
  // quote between the bracket parts could otherwise match both ends by sharing it.
  return line.size() >= kOpen.size() + kClose.size() && line.compare(0, kOpen.size(), kOpen) == 0 &&
         line.compare(line.size() - kClose.size(), kClose.size(), kClose) == 0;
}

std::u16string Payload(const std::u16string& line) {
  if (!IsWebLine(line)) return u"";
  const std::u16string in = line.substr(kOpen.size(), line.size() - kOpen.size() - kClose.size());
  std::u16string out;
  for (size_t i = 0; i < in.size(); ++i) {
    const zchar c = in[i];
    // A backslash is dropped only before another backslash, a quote of either kind, CR or LF;
    // before a letter such as n both characters stay. Stepping over the pair keeps the second of
    // two backslashes from starting a new escape.
    if (c == u'\\' && i + 1 < in.size()) {
      const zchar d = in[i + 1];
      if (d == u'\\' || d == u'"' || d == u'\'' || d == u'\r' || d == u'\n') {
        out += d;
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

std::u16string StaticText(const std::u16string& text, std::u16string_view srv) {
  static const std::u16string kSplice = u"\" & _z_srv & \"";
  std::u16string out;
  for (const std::u16string& l : Lines(text)) {
    if (!IsWebLine(l)) continue;
    std::u16string line = l;
    // The splice is replaced before Payload runs, while its quotes still stand as the script has
    // them. With srv as /x, the path after the splice, /assets/images/Exit.png, becomes
    // /x/assets/images/Exit.png. Moving on by the length of srv keeps inserted text from being
    // searched again.
    for (size_t at = 0; (at = line.find(kSplice, at)) != std::u16string::npos; at += srv.size())
      line.replace(at, kSplice.size(), srv);
    out += Payload(line) + u"\n";
  }
  return out;
}

BrowserTurn::BrowserTurn() {
  // The lock belongs to the open file, so test processes that each open it wait for one another.
  // O_CLOEXEC keeps the descriptor out of started programs, which could otherwise hold the lock
  // after the destructor closes it here.
  fd_ = open("/tmp/zelv-web-browser.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ >= 0)
    while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

BrowserTurn::~BrowserTurn() {
  if (fd_ >= 0) close(fd_);
}

Ran Run(const std::string& cmd) {
  Ran r;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // The output is read to its end first, since closing the pipe earlier could stop a command that
  // is still writing. If the shell is ended by a signal there is no exit code, and -1 stands for
  // that.
  const int st = pclose(p);
  r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

namespace {
std::string Check(const std::string& cmd) {
  const Ran r = Run(cmd);
  // Only the exit code decides: a command that prints something but exits with 0 still gives empty
  // text.
  return r.code == 0 ? std::string() : "exit " + std::to_string(r.code) + ": " + r.out;
}
}  // namespace

void BrowserRun(const std::string& script, WebServer& http) {
  const std::string dir = std::string(ZELV_WEB_ARTEFACT_DIR);
  std::filesystem::create_directories(dir);
  const std::string shot = dir + "/" + script + ".png";
  // An earlier run's picture is removed, so the size check at the end can only pass on a new one.
  std::filesystem::remove(shot);
  // The scripts import their shared module from the source folder: no byte-code beside it.
  const Ran r = Run("PYTHONDONTWRITEBYTECODE=1 " + std::string(ZELV_PYTHON) + " " + ZELV_WEB_TEST_DIR + "/" + script +
                    ".py " + http.Url("") + " " + shot + " 2>&1");
  std::string hits;
  for (const WebHit& h : http.Hits()) hits += h.method + " " + h.path + " " + std::to_string(h.status) + "\n";
  // ASSERT leaves this function only; the calling test goes on.
  ASSERT_EQ(r.code, 0) << r.out << ToUtf8(http.Error()) << "\nrequests:\n" << hits;
  EXPECT_NE(r.out.find("done"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("console "), std::string::npos) << "errors in the browser's console:\n" << r.out;
  EXPECT_TRUE(http.Error().empty()) << ToUtf8(http.Error());
  EXPECT_GT(std::filesystem::file_size(shot), 10000u);
}

void ExpectPageJson(const std::u16string& json, const std::u16string& page) {
  Scratch f(".json"), d(".html");
  f.Write(json);
  d.Write(page);
  // Python's open turns CR into LF by default; the empty newline argument stops that, and the page
  // needs it because its lines end in CR.
  const Ran r = Run(std::string(ZELV_PYTHON) + " -c \"import json,sys; v=json.load(open(sys.argv[1]))['v']; "
                                               "assert v==open(sys.argv[2],newline=\\\"\\\").read(), 'differs'\" '" +
                    f.Path() + "' '" + d.Path() + "'");
  EXPECT_EQ(r.code, 0) << r.out << ToUtf8(json.substr(0, 300));
}

std::string PageCheck(const std::u16string& page) {
  XmlDct doc;
  // Parsing, schema and scripts are checked in this order, and the first failure is the one
  // reported.
  if (!doc.Parse(page.c_str(), 1)) return "parse error " + std::to_string(doc.GetErrCode());
  if (!XmlDct::Validate(&doc)) return "schema error " + std::to_string(doc.GetErrCode());
  int id = 0;
  size_t pos = 0;
  const zchar* msg = nullptr;
  if (!doc.VerifyScripts(&doc, &id, &pos, &msg)) {
    // Shows up to 120 characters before the error and 80 from it on. At pos 300 the extract starts
    // at 180; at pos 50 it starts at 0, as the unsigned subtraction would wrap.
    const size_t from = pos > 120 ? pos - 120 : 0;
    return "script error " + std::to_string(id) + " " + ToUtf8(msg ? msg : u"") + " at ..." +
           ToUtf8(page.substr(from, pos - from)) + "<<HERE>>" + ToUtf8(page.substr(pos, 80));
  }
  return "";
}

std::string XmllintCheck(const std::u16string& page) {
  Scratch f(".zpl");
  // The byte order mark of little-endian UTF-16, matched by the loop's low byte first: the letter
  // A is written as 41 00. WriteBytes is used because Write would convert to UTF-8.
  std::string bytes = "\xFF\xFE";
  for (zchar ch : page) {
    bytes.push_back(static_cast<char>(ch & 0xFF));
    bytes.push_back(static_cast<char>(ch >> 8));
  }
  f.WriteBytes(bytes);
  return Check("xmllint --noout '" + f.Path() + "' 2>&1");
}

std::string HtmlCheck(const std::u16string& html, const std::vector<std::string>& expect) {
  Scratch page(".html"), exp(".txt");
  page.Write(html);
  std::string lines;
  for (const std::string& e : expect) lines += e + "\n";
  exp.WriteBytes(lines);
  return Check(std::string(ZELV_PYTHON) + " " + ZELV_WEB_TEST_DIR + "/web_check.py html '" + page.Path() + "' '" +
               ZELV_NODE + "' '" + exp.Path() + "'");
}

std::string CssCheck(const std::u16string& rules) {
  Scratch css(".css");
  css.Write(rules);
  return Check(std::string(ZELV_PYTHON) + " " + ZELV_WEB_TEST_DIR + "/web_check.py css '" + css.Path() + "'");
}

std::string JsCheck(const std::u16string& js) {
  Scratch f(".js");
  f.Write(js);
  // With this option Node parses the file without running it, so syntax errors are found but not
  // run-time ones.
  return Check(std::string(ZELV_NODE) + " --check '" + f.Path() + "'");
}

Ran NodeTest(const std::string& file, const std::vector<std::string>& args, const std::string& env) {
  // env goes in front of the command unquoted, so it has to be in the shell's NAME=value form. The
  // arguments are put in single quotes and must not contain one.
  std::string cmd = env + " NODE_PATH='" + ZELV_NODE_PATH + "' '" + ZELV_NODE + "' '" + ZELV_WEB_TEST_DIR + "/" +
                    file + "'";
  for (const std::string& a : args) cmd += " '" + a + "'";
  return Run(cmd);
}

std::string JsonStr(const std::u16string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (zchar c : text) {
    if (c == u'"' || c == u'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      out += "\\u";
      for (int s = 12; s >= 0; s -= 4) out += kHex[(c >> s) & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

Scratch::Scratch(const std::string& suffix) {
  const char* tmp = std::getenv("TMPDIR");
  std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/zelv_web_XXXXXX" + suffix;
  // mkstemps writes the chosen name into its argument, so it needs a writable copy with a closing
  // zero. It also needs the suffix length to find the six X before it.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  const int fd = mkstemps(buf.data(), static_cast<int>(suffix.size()));
  if (fd >= 0) close(fd);
  path_ = buf.data();
}

Scratch::~Scratch() { std::remove(path_.c_str()); }

void Scratch::Write(const std::u16string& text) const { WriteBytes(ToUtf8(text)); }

void Scratch::WriteBytes(const std::string& bytes) const {
  // Each write replaces the earlier content of the file.
  std::ofstream f(path_, std::ios::binary | std::ios::trunc);
  f << bytes;
}

}  // namespace webtest
