// Python as an oracle: a short program reads one input per line and writes one answer per
// line, which a test compares with the system's own results.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

// The program reads its input file's lines from sys.argv[1] (UTF-8) and writes its answers
// to sys.argv[2]; empty on failure.
inline std::vector<std::string> PyOracle(const std::string& program, const std::vector<std::string>& inputs) {
  TempDir dir;
  std::string in;
  for (const std::string& s : inputs) in += s + "\n";
  dir.Write("in.txt", in);
  dir.Write("oracle.py", program);
  const std::string cmd = "python3 '" + dir.Sys("oracle.py") + "' '" + dir.Sys("in.txt") + "' '" + dir.Sys("out.txt") + "'";
  std::vector<std::string> out;
  if (std::system(cmd.c_str()) != 0) return out;
  std::istringstream lines(dir.Read("out.txt"));
  for (std::string l; std::getline(lines, l);) out.push_back(l);
  return out;
}
