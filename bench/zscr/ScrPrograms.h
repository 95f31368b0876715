// The programs of the side-by-side benchmark, each written once in the page script
// language and once in Lua 5.4 so that both compute the same value r.
#pragma once

#include <string>

struct ScrProgram {
  std::string name;
  std::string engine;  // a unit whose Main leaves its answer in the member r
  std::string lua;     // a chunk that prints its answer r last on its output line
};

// Recursive Fibonacci of n.
ScrProgram FibProgram(int n);
// n iterations of x = x + i*2 - (i%7)/3.
ScrProgram ArithProgram(int n);
// A text built of n one-character pieces by appending to the variable assigned.
ScrProgram TextProgram(int n);
// n rows filled into a tree (addXml) and summed by name (getXml); Lua fills a table.
ScrProgram RowsProgram(int n);
// About n lines of functions of ordinary page-script shape, compiled and not run; the Lua
// text has the same lines (and loads without running).
ScrProgram LinesProgram(int n);
