// PyPeer: the tests' independent protocol peer (tests/zapi_net/lzo_peer.py, run by the
// system python3 with python-lzo), written from the wire format alone; its output is read
// line by line as it comes.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class PyPeer {
public:
  explicit PyPeer(const std::vector<std::string>& args) {
    std::string cmd = std::string(ZELV_PYTHON) + " " + ZELV_LZO_PEER;
    for (const std::string& a : args) cmd += " '" + a + "'";
    pipe_ = ::popen(cmd.c_str(), "r");
  }
  ~PyPeer() { Finish(); }
  PyPeer(const PyPeer&) = delete;
  PyPeer& operator=(const PyPeer&) = delete;

  // The next line without its line end; "<eof>" when the peer has ended.
  std::string Line() {
    std::string s;
    for (int c; pipe_ && (c = std::fgetc(pipe_)) != EOF;) {
      if (c == '\n') return s;
      s.push_back(static_cast<char>(c));
    }
    return s.empty() ? "<eof>" : s;
  }
  std::vector<std::string> Rest() {
    std::vector<std::string> out;
    for (std::string l = Line(); l != "<eof>"; l = Line()) out.push_back(l);
    return out;
  }
  // The peer's exit status (0 when all its steps ran).
  int Finish() {
    const int rc = pipe_ ? ::pclose(pipe_) : -1;
    pipe_ = nullptr;
    return rc;
  }

private:
  FILE* pipe_ = nullptr;
};
