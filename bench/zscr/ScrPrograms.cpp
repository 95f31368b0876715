// The benchmark programs in both languages.
#include "ScrPrograms.h"

#include <string>

namespace {
// The peak resident kilobytes of the Lua process, read the way zscr_run reads its own.
const char* const kLuaPeak =
    "local function peak() local f = io.open('/proc/self/status') if not f then return 0 end\n"
    "  local s = f:read('a') f:close() return tonumber(s:match('VmHWM:%s*(%d+)')) or 0 end\n";

// The Lua side prints "ok milliseconds heap-bytes r peak-kB", the line zscr_run prints.
std::string LuaRun(const std::string& body) {
  // The pieces form one chunk, so body must leave r as a local at its top level for the closing
  // line to see. The clock starts after peak is defined. The 1 and the 0 are constants: an error
  // in body ends the chunk before anything is printed.
  return std::string(kLuaPeak) + "local t0 = os.clock()\n" + body +
         "io.write(string.format('1 %.3f 0 %s %d\\n', (os.clock() - t0) * 1000, tostring(r), peak()))\n";
}
}  // namespace

// Both sides make two calls for each n of 2 or more, so call cost dominates: fib(27) is 196418 and
// takes 635,621 calls.
ScrProgram FibProgram(int n) {
  const std::string k = std::to_string(n);
  return {"fib" + k,
          "class Main { var r;\n"
          "  fun Main { r=fib(" + k + "); }\n"
          "  fun fib(n) { if (n<2) return n; return fib(n-1)+fib(n-2); }\n"
          "}\n",
          LuaRun("local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
                 "local r = fib(" + k + ")\n")};
}

// Lua's for includes its upper bound, hence the "- 1" against the engine's "<". For n=3 the terms
// are 0, 2-1/3 and 4-2/3, so r is 5. The Lua result is cut to ten significant digits before it is
// printed.
ScrProgram ArithProgram(int n) {
  const std::string k = std::to_string(n);
  return {"arith" + k,
          "class Main { var r;\n"
          "  fun Main { var x=0; for (var i=0;i<" + k + ";i++) x=x+i*2-(i%7)/3; r=x; }\n"
          "}\n",
          LuaRun("local x = 0\n"
                 "for i = 0, " + k + " - 1 do x = x + i * 2 - (i % 7) / 3 end\n"
                 "local r = string.format('%.10g', x)\n")};
}

// Only the length is kept in r, so the output line stays short and the expected answer is simply
// n. Lua strings are immutable, so each join there makes a new string.
ScrProgram TextProgram(int n) {
  const std::string k = std::to_string(n);
  return {"text" + k,
          "class Main { var r;\n"
          "  fun Main { var t=\"\"; for (var i=0;i<" + k + ";i++) t=t&\"x\"; r=strlen(t); }\n"
          "}\n",
          LuaRun("local t = ''\n"
                 "for i = 0, " + k + " - 1 do t = t .. 'x' end\n"
                 "local r = #t\n")};
}

// Rows are read back under the names "r0", "r1" and so on. Lua stores each number as text and
// converts it back while summing, so that conversion is part of its time. The sum is n(n-1)/2:
// 1999000 for n=2000.
ScrProgram RowsProgram(int n) {
  const std::string k = std::to_string(n);
  return {"rows" + k,
          "class Main { var r;\n"
          "  fun Main {\n"
          "    var x;\n"
          "    for (var i=0;i<" + k + ";i++) addXml(x, i);\n"
          "    var s=0;\n"
          "    for (var j=0;j<" + k + ";j++) s=s+getXml(x, \"r\"&j);\n"
          "    r=s;\n"
          "  }\n"
          "}\n",
          LuaRun("local x = {}\n"
                 "for i = 0, " + k + " - 1 do x['r' .. i] = tostring(i) end\n"
                 "local s = 0\n"
                 "for j = 0, " + k + " - 1 do s = s + tonumber(x['r' .. j]) end\n"
                 "local r = s\n")};
}

// Twenty lines a function: declarations, arithmetic, text joins, conditions and loops.
ScrProgram LinesProgram(int n) {
  std::string eng = "class Main { var r;\nfun Main { r=1; }\n";
  std::string lua = "local M = {}\nlocal r = 1\n";
  // Counts the two opening lines above, which both texts have; the closing line is not counted.
  int lines = 2;
  // A function is added only if all its 20 lines fit: n=5000 gives 249 functions and 4,982 lines
  // before the closing one. Below n=22 there are none.
  for (int f = 0; lines + 20 <= n; ++f) {
    std::string name = "f";
    name += std::to_string(f);
    eng += "fun " + name + "(a, b) {\n"
           "  var x = a * 2 + b;\n"
           "  var s = \"row\" & a;\n"
           "  var t = 0;\n"
           "  if (x > 10) { x = x - 1; } else { x = x + 1; }\n"
           "  for (var i = 0; i < 3; i++) { t += i * x; }\n"
           "  while (t > 100) { t = t / 2; }\n"
           "  s = s & \",\" & x & \",\" & t;\n"
           "  if (a == b && x != 0) { s = s & \"=\"; }\n"
           "  var u = (x + t) * (a - b) / 4;\n"
           "  var v = strlen(s) + u % 7;\n"
           "  if (v >= 3 || u <= 2) { v = v + 1; }\n"
           "  x = x + v - u;\n"
           "  s = s & \";\" & v;\n"
           "  var w = s & \"|\" & t;\n"
           "  t = t + x * 3 - v;\n"
           "  if (t < 0) { t = 0 - t; }\n"
           "  w = w & x;\n"
           "  return w & t;\n"
           "}\n";
    // The functions are fields of M because Lua allows at most 200 local variables in one
    // function, which 249 local functions would exceed. Each line mirrors the engine line in the
    // same place; "0, 2" covers the same three steps as "i < 3".
    lua += "function M." + name + "(a, b)\n"
           "  local x = a * 2 + b\n"
           "  local s = 'row' .. a\n"
           "  local t = 0\n"
           "  if x > 10 then x = x - 1 else x = x + 1 end\n"
           "  for i = 0, 2 do t = t + i * x end\n"
           "  while t > 100 do t = t / 2 end\n"
           "  s = s .. ',' .. x .. ',' .. t\n"
           "  if a == b and x ~= 0 then s = s .. '=' end\n"
           "  local u = (x + t) * (a - b) / 4\n"
           "  local v = #s + u % 7\n"
           "  if v >= 3 or u <= 2 then v = v + 1 end\n"
           "  x = x + v - u\n"
           "  s = s .. ';' .. v\n"
           "  local w = s .. '|' .. t\n"
           "  t = t + x * 3 - v\n"
           "  if t < 0 then t = 0 - t end\n"
           "  w = w .. x\n"
           "  return w .. t\n"
           "end\n";
    // Must equal the number of lines each function adds to both texts, or the total drifts from n.
    lines += 20;
  }
  eng += "}\n";
  lua += "return M\n";
  // The Lua side compiles the text the way the interpreter loads a file, without running it.
  const std::string loader = std::string(kLuaPeak) +
      "local f = io.open(arg[1] .. '.src', 'rb'); local src = f:read('a'); f:close()\n"
      "collectgarbage(); collectgarbage('stop')\n"
      "local m0 = collectgarbage('count')\n"
      "local t0 = os.clock()\n"
      "local chunk = assert(load(src))\n"
      "local ms = (os.clock() - t0) * 1000\n"
      "io.write(string.format('1 %.3f %d 1 %d\\n', ms, math.floor((collectgarbage('count') - m0) * 1024), peak()))\n";
  // The lua field holds two texts divided by the "--SRC--" line. The loader reads the second from
  // a file named as its first argument plus ".src", so the two must be stored apart before it
  // runs. With the collector stopped, the growth in collectgarbage('count'), which is in
  // kilobytes, covers all that load allocated. The printed r is the constant 1, since the source
  // is only loaded.
  return {"lines" + std::to_string(n), eng, loader + "--SRC--\n" + lua};
}
