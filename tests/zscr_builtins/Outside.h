// Runs the outside checkers (python3, sqlite3) that the built-in tests compare against.
#pragma once

#include <string>

// Runs a command line with input on its standard input; returns its standard output and
// sets *status to the exit status (-1 when it could not run).
std::string RunTool(const std::string& command, const std::string& input, int* status);
// The folder of the helper scripts.
std::string ToolDir();
// Quotes one argument for the shell.
std::string ShellQuote(const std::string& arg);
// Lower-case hex of the UTF-8 form of a text; "-" for the empty text (as check.py writes).
std::string Hex(const std::u16string& text);
// Runs check.py in a mode with extra arguments.
std::string RunCheck(const std::string& mode, const std::string& input, int* status);
