// The C library's long double as a reference for the engine's extended type.
//
// Where the compiler's long double holds every x87 extended value exactly
// (the x87 type itself on x86, IEEE quad on arm64 and s390x), a `Float80`
// is carried over by its fields, exactly, so that glibc's own conversions
// ("%.17Le") can judge the engine's digits. Elsewhere (ppc64el's
// double-double, armhf's plain double) `kLongDoubleHoldsFloat80` is false
// and the tests use another reference.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/float80.h"

namespace brickcalc::test {

inline constexpr bool kLongDoubleHoldsFloat80 =
    std::numeric_limits<long double>::digits >= 64 &&
    std::numeric_limits<long double>::max_exponent >= 16384 &&
    std::numeric_limits<long double>::min_exponent - std::numeric_limits<long double>::digits <=
        -16445 + 1;

// Exact when kLongDoubleHoldsFloat80.
inline long double ToLongDouble(Float80 x) {
    const bool negative = SignBit(x);
    const int biased = x.SignExponent() & 0x7FFF;
    long double v = 0;
    if (biased == 0x7FFF) {
        v = (x.Significand() << 1) != 0 ? std::numeric_limits<long double>::quiet_NaN()
                                        : std::numeric_limits<long double>::infinity();
    } else {
        v = std::ldexp(static_cast<long double>(x.Significand()),
                       (biased == 0 ? 1 : biased) - 16383 - 63);
    }
    return negative ? -v : v;
}

}  // namespace brickcalc::test
