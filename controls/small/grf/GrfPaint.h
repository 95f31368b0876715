// The pieces of the chart's painting that stand on their own: the scale of bar and line
// charts and the word wrap of labels.
#pragma once

#include <functional>
#include <string_view>

#include "ZDefs.h"

class DevCon;

namespace grf {

// Every counting loop of the scale and the grid stops after this many steps.
inline constexpr int kMaxSteps = 10000;

// A double truncated towards zero into an int, saturating at the int range; NaN gives 0.
int TruncInt(double v);

// The value axis of a bar or line chart over a plot of plotHeight pixels.
struct Scale {
  double ymin = 0;     // the value at the plot's bottom edge
  double ymax = 0;     // the largest value drawn on the grid
  double range = 0;    // ymax - ymin as first read
  double inc = 0;      // grid step
  double base = 0;     // max(ymin, 0): bars and points grow from here
  double top = 0;      // the value at the plot's top edge
  double span = 0;     // what the plot height stands for: range + inc, or range alone
  double step = 0;     // pixels per increment
  int below = 0;       // increments below zero
  int above = 0;       // increments counted above base
  bool grid = false;   // false: an increment of 0 or below draws no scale
  int decimals = 0;    // of the axis labels

  // The pixel height of a value (clamped to ymin..top first), from base.
  int Height(double v, int plotHeight) const;
  double Clamp(double v) const;
};

// yMin, yMax and increment are the value's attributes, null when absent.
Scale MakeScale(double minVal, double maxVal, const zchar* yMin, const zchar* yMax,
                const zchar* increment, int plotHeight);

// Cuts a label into lines at its blanks, whole words to a line, each line measured with the
// selected font to fit maxWidth beside its indent (the first line's indent is firstIndent,
// the others 0); a word wider than maxWidth stands alone on its line. mayStart is asked
// before each line is measured or drawn; draw gets each line (at most kLineTxtSize - 1
// characters) with its indent. lineHeight is the height of the last text measured.
void WrapLabel(const zchar* label, int maxWidth, int firstIndent, DevCon* dc, int* lineHeight,
               const std::function<bool()>& mayStart,
               const std::function<void(const zchar* line, int indent)>& draw);

}  // namespace grf
