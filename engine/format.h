// The report's two number rules.
//
// `RoundHalfAway` rounds a stored double to 0, 2 or 3 decimals, halves away
// from zero, working wholly in extended precision; its result goes on to
// `FormatNumber` without passing through a double. `FormatNumber` writes a
// value with at most 15 significant digits, "." as the decimal separator and
// no grouping, in fixed or scientific form.
//
// Neither looks at the process locale: Qt sets the C locale from the
// environment, and a decimal comma there must not change a digit here.
#pragma once

#include <string>

#include "engine/float80.h"

namespace brickcalc {

// Throws the invalid-operation `ArithmeticError` for a NaN, an infinity or a
// value whose scaled magnitude does not fit a signed 64-bit integer.
Float80 RoundHalfAway(double x, int decimals);

// Exact to the last digit for every finite extended value: the value is first
// rounded to 18 significant digits from its exact binary value (ties to even),
// then to 15 by its 16th digit (5 or more rounds up). Infinities are "INF" and
// "-INF", a NaN is "NAN".
std::string FormatNumber(Float80 x);

// Appends the same text to `out`, for building lines without temporaries.
void AppendNumber(std::string& out, Float80 x);

}  // namespace brickcalc
