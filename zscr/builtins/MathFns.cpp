// The math built-in.
#include "zscr/builtins/MathFns.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "shared/zstring2.h"

namespace {

using Fn = double (*)(double x, double y);

// x rounded to 4 decimals, then truncated toward zero.
double IntOf(double x, double) {
  const double a = std::fabs(x);
  if (a < 1e-40) return 0;
  const double r = std::floor(10000 * a + 0.5000000001) / 10000;
  return std::trunc(x < 0 ? -r : r);
}

// x rounded to y decimals (truncated toward zero); negative decimals round to tens,
// hundreds and so on.
double RoundOf(double x, double y) {
  if (!std::isfinite(y)) return x;
  const double d = std::trunc(y);
  // Past 15 decimals a double has nothing left to round.
  if (d > 15) return x;
  if (d < -308) return 0;
  const double p = d >= 0 ? std::floor(std::pow(10.0, d)) : std::pow(10.0, d);
  return std::floor(p * x + 0.5000001) / p;
}

struct Op {
  std::u16string_view name;
  Fn fn;
};

// Compared in this order.
const Op kOps[] = {
    {u"abs", [](double x, double) { return std::fabs(x); }},
    {u"acos", [](double x, double) { return std::acos(x); }},
    {u"atan", [](double x, double) { return std::atan(x); }},
    {u"asin", [](double x, double) { return std::asin(x); }},
    {u"ceil", [](double x, double) { return std::ceil(x); }},
    {u"cos", [](double x, double) { return std::cos(x); }},
    {u"exp", [](double x, double) { return std::exp(x); }},
    {u"int", IntOf},
    {u"floor", [](double x, double) { return std::floor(x); }},
    {u"mod", [](double x, double y) { return std::fmod(x, y); }},
    {u"fmod", [](double x, double y) { return std::fmod(x, y); }},
    {u"log", [](double x, double) { return std::log(x); }},
    {u"log10", [](double x, double) { return std::log10(x); }},
    {u"max", [](double x, double y) { return x > y ? x : y; }},
    {u"min", [](double x, double y) { return x < y ? x : y; }},
    {u"pow", [](double x, double y) { return std::pow(x, y); }},
    {u"round", RoundOf},
    {u"sin", [](double x, double) { return std::sin(x); }},
    {u"sqrt", [](double x, double) { return std::sqrt(x); }},
    {u"tan", [](double x, double) { return std::tan(x); }},
};

}  // namespace

int MathFn(const zchar* name, double x, double y, std::u16string* out) {
  out->clear();
  const std::u16string_view n = name ? name : u"";
  if (n == u"rand") {
    for (char c : std::to_string(std::rand())) *out += static_cast<zchar>(c);
    return 1;
  }
  if (n == u"srand") {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    return 1;
  }
  for (const Op& op : kOps) {
    if (op.name != n) continue;
    // Room for any double: a value past 39 characters still prints in full.
    zchar txt[kDblTxtRoom];
    FmtDbl(txt, kDblTxtRoom, -1, op.fn(x, y));
    *out = txt;
    return 1;
  }
  return 0;
}
