// The math built-in: one named function of x and y, its value as text.
#pragma once

#include <string>

#include "ZDefs.h"

// Writes the value of the named operation (case-sensitive) into *out and returns 1; an
// unknown name leaves *out empty and returns 0. "srand" seeds the generator and gives the
// empty text; "rand" gives the generator's next integer.
int MathFn(const zchar* name, double x, double y, std::u16string* out);
