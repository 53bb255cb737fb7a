// The report's number rules: RoundHalfAway and FormatNumber, each against its
// worked cases and against an independent oracle.

#include <gtest/gtest.h>

#include <locale.h>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>  // before mpfr.h: its intmax_t functions
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <mpfr.h>

#include "tests/engine/test_support.h"
#include "tests/support/long_double_oracle.h"

namespace brickcalc {
namespace {

using test::ErrorOf;

// One rounding case: the double, the number of decimals to keep, and the text FormatNumber gives
// for the rounded result.
struct RoundCase {
    double x;
    int decimals;
    const char* text;  // FormatNumber of the result
};

void PrintTo(const RoundCase& c, std::ostream* os) {
    char buf[64];
    // %.17g prints enough digits to tell any two doubles apart, so a failure names the exact
    // stored value.
    std::snprintf(buf, sizeof buf, "%.17g to %d", c.x, c.decimals);
    *os << buf;
}

class RoundHalfAwayTable : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfAwayTable, RoundsTheStoredDouble) {
    const RoundCase& c = GetParam();
    Float80 r = -1;
    // ErrorOf runs the call and yields the arithmetic error it raised; a table case must raise
    // none.
    ASSERT_FALSE(ErrorOf([&] { r = RoundHalfAway(c.x, c.decimals); }));
    EXPECT_EQ(FormatNumber(r), c.text);
    // Rounding a small negative value to zero, such as -0.004 to 2 decimals, must not give -0.
    if (r == 0) {
        EXPECT_FALSE(SignBit(r)) << "a zero result must be +0";
    }
}

INSTANTIATE_TEST_SUITE_P(
    WorkedCases, RoundHalfAwayTable,
    ::testing::Values(RoundCase{0.015, 2, "0.01"},  // its double lies just below 0.015
                      RoundCase{0.045, 2, "0.04"}, RoundCase{2.675, 2, "2.67"},
                      RoundCase{1.115, 2, "1.11"}, RoundCase{-0.015, 2, "-0.01"},
                      RoundCase{0.125, 2, "0.13"}, RoundCase{-0.125, 2, "-0.13"},
                      RoundCase{1.005, 2, "1"}, RoundCase{-0.004, 2, "0"},
                      RoundCase{-0.005, 2, "-0.01"}, RoundCase{2.0005, 3, "2.001"},
                      RoundCase{2.5, 0, "3"}, RoundCase{-2.5, 0, "-3"}, RoundCase{8.215, 2, "8.21"},
                      RoundCase{4639.1752577319585, 0, "4639"},
                      RoundCase{12.499999999999998, 0, "12"}));

// The int64 limit applies to the scaled value. 9.2e16 to 2 decimals scales to 9.2e18, below 2^63
// (about 9.223e18). 0x1p63 - 1024 is the largest double below 2^63, since doubles there are 1024
// apart.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, RoundHalfAwayTable,
    ::testing::Values(RoundCase{0.0, 2, "0"}, RoundCase{-0.0, 0, "0"}, RoundCase{-0.0, 3, "0"},
                      RoundCase{-0.4, 0, "0"}, RoundCase{-1e-300, 2, "0"},
                      RoundCase{5e-324, 3, "0"}, RoundCase{0.5, 0, "1"}, RoundCase{-0.5, 0, "-1"},
                      // x + 0.5 is exactly 1 in doubles, not in extended
                      RoundCase{0.49999999999999994, 0, "0"}, RoundCase{0.0005, 3, "0.001"},
                      RoundCase{-0.0005, 3, "-0.001"}, RoundCase{0.0004999, 3, "0"},
                      RoundCase{123.456, 0, "123"}, RoundCase{123.456, 2, "123.46"},
                      RoundCase{123.4565, 3, "123.457"}, RoundCase{1e14, 0, "100000000000000"},
                      // range limits: the largest scaled values that fit an int64
                      RoundCase{0x1p63 - 1024, 0, "9.22337203685477E18"},
                      RoundCase{-0x1p63, 0, "-9.22337203685478E18"}, RoundCase{9.2e16, 2, "9.2E16"},
                      RoundCase{-9.2e16, 2, "-9.2E16"}, RoundCase{9.2e15, 3, "9.2E15"}));

// 9.3e16 to 2 decimals and 9.3e15 to 3 decimals both scale to 9.3e18, past 2^63. 0x1p63 is one
// past the largest int64, and -0x1p63 - 2048 is the next double below -2^63.
TEST(RoundHalfAway, BeyondTheInt64RangeOrNotFiniteIsInvalid) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double x;
        int decimals;
    } cases[] = {{0x1p63, 0},  {-0x1p63 - 2048, 0},
                 {1e19, 0},    {9.3e16, 2},
                 {-9.3e16, 2}, {9.3e15, 3},
                 {-9.3e15, 3}, {1e300, 2},
                 {DBL_MAX, 0}, {inf, 0},
                 {-inf, 2},    {nan, 0},
                 {-nan, 3},    {inf, 3}};
    for (const auto& c : cases) {
        // Every case, infinities and NaNs included, must raise InvalidOperation and no other kind.
        EXPECT_EQ(ErrorOf([&] { RoundHalfAway(c.x, c.decimals); }),
                  ArithmeticErrorKind::InvalidOperation)
            << c.x << " to " << c.decimals;
    }
}

// The exact decimal of n / 10^d, trailing zeros dropped: what the report must
// show for a value rounded to d decimals that is below 10^15.
std::string ExactDecimal(long long n, int d) {
    // Works on the digits of the magnitude; the sign is put back at the end.
    std::string digits = std::to_string(n < 0 ? -n : n);
    // Leading zeros give at least one integer digit: n = 5 with d = 3 becomes "0005", split into
    // "0" and "005", and shown as "0.005".
    if (static_cast<int>(digits.size()) <= d) {
        digits.insert(0, static_cast<std::size_t>(d + 1) - digits.size(), '0');
    }
    std::string s = digits.substr(0, digits.size() - static_cast<std::size_t>(d));
    std::string frac = digits.substr(digits.size() - static_cast<std::size_t>(d));
    // Trailing zeros of the fraction are dropped, so n = -1230 with d = 2 gives "12" and "3", that
    // is "-12.3". With d = 0 the fraction is empty and no point is written.
    while (!frac.empty() && frac.back() == '0') {
        frac.pop_back();
    }
    if (!frac.empty()) {
        s += '.' + frac;
    }
    return (n < 0 ? "-" : "") + s;
}

// The integer nearest to x * 10^d, halves away from zero, from the double's
// exact value m * 2^e in integer arithmetic: an oracle that shares nothing
// with the division by 10^-d. For d <= 3, m * 10^d < 2^63.
long long NearestScaled(double x, int d) {
    int e = 0;
    // frexp gives |x| as a fraction in [0.5, 1) times 2^e. Scaling the fraction by 2^53 gives the
    // whole 53-bit significand m exactly, and lowering e by 53 keeps |x| = m * 2^e.
    const double fraction = std::frexp(std::fabs(x), &e);
    const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    e -= 53;
    // Only d of 0, 2 and 3 are mapped; the test draws no other.
    const std::uint64_t scale = d == 0 ? 1 : d == 2 ? 100 : 1000;
    const std::uint64_t product = m * scale;
    std::uint64_t n = 0;
    // A nonnegative exponent means an integer. The test passes only values whose scaled magnitude
    // is below 1e15, so the shift fits.
    if (e >= 0) {
        n = product << e;
    } else if (-e < 64) {
        n = product >> -e;
        const std::uint64_t rest = product & ((std::uint64_t{1} << -e) - 1);
        if (rest >= (std::uint64_t{1} << (-e - 1))) {
            ++n;
        }
    } else if (-e == 64 && product >= (std::uint64_t{1} << 63)) {
        n = 1;
    }
    const auto v = static_cast<long long>(n);
    // The sign is applied after rounding the magnitude, so negative halves also go away from zero,
    // and -0 gives 0.
    return std::signbit(x) ? -v : v;
}

TEST(RoundHalfAway, EqualsRoundingTheExactValueOfTheDouble) {
    // A fixed seed makes every run check the same values.
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> mag(-7, 12);
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        const int d = (i % 3 == 0) ? 0 : (i % 3 == 1 ? 2 : 3);
        double x;
        // An integer of at most a million in size, divided by 2^k with k below 12, has few
        // fraction bits, so many of these values scale to exact halves at 0, 2 or 3 decimals.
        if (i % 4 == 0) {
            // Values with few fraction bits: many exact halves among them.
            x = static_cast<double>(static_cast<std::int64_t>(rng() % 2000001) - 1000000) /
                static_cast<double>(1u << (rng() % 12));
        } else {
            // Otherwise a magnitude between 10^-7 and 10^12, with a random sign.
            x = std::pow(10.0, mag(rng)) * ((rng() & 1) ? 1 : -1);
        }
        // ExactDecimal's text is what the report shows only below 10^15, so larger scaled values
        // are skipped.
        if (std::fabs(x) * (d == 0 ? 1 : d == 2 ? 100 : 1000) >= 1e15) {
            continue;
        }
        const long long n = NearestScaled(x, d);
        ASSERT_EQ(FormatNumber(RoundHalfAway(x, d)), ExactDecimal(n, d))
            << std::hexfloat << x << std::defaultfloat << " to " << d;
        ++checked;
    }
    // Guards against the filter skipping most draws, which would leave the test checking little.
    EXPECT_GT(checked, 100000);
}

struct FormatCase {
    Float80 x;
    const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.x;
}

class FormatNumberTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTable, WritesTheText) {
    EXPECT_EQ(FormatNumber(GetParam().x), GetParam().text);
}

// FormatNumber keeps 15 significant digits, so 1/3 as a double and as a Float80 give the same
// text, and 0.1 + 0.2 shows as "0.3". 999999999999999.5 rounds to 10^15 and so turns scientific.
INSTANTIATE_TEST_SUITE_P(
    Examples, FormatNumberTable,
    ::testing::Values(FormatCase{0.25, "0.25"}, FormatCase{0.065, "0.065"}, FormatCase{30, "30"},
                      FormatCase{1.0 / 3, "0.333333333333333"},
                      FormatCase{Float80(1) / 3, "0.333333333333333"}, FormatCase{0.1 + 0.2, "0.3"},
                      FormatCase{-1234.5, "-1234.5"}, FormatCase{0.0001, "0.0001"},
                      FormatCase{0.00005, "5E-5"}, FormatCase{2.5e-6, "2.5E-6"},
                      FormatCase{999999999999999.0_x, "999999999999999"},
                      FormatCase{999999999999999.5_x, "1E15"}, FormatCase{1e15_x, "1E15"},
                      FormatCase{123456789012345678.0_x, "1.23456789012346E17"},
                      FormatCase{-0.0_x, "0"}, FormatCase{0.0_x, "0"}));

// Fixed form for 0.0001 <= |x| < 10^15 after the rounding, scientific beyond.
INSTANTIATE_TEST_SUITE_P(
    FixedAndScientific, FormatNumberTable,
    ::testing::Values(FormatCase{1, "1"}, FormatCase{-1, "-1"}, FormatCase{100, "100"},
                      FormatCase{1e14_x, "100000000000000"},
                      FormatCase{123456789012345.0_x, "123456789012345"},
                      FormatCase{1234567890123456.0_x, "1.23456789012346E15"},
                      FormatCase{-1e15_x, "-1E15"}, FormatCase{1e16_x, "1E16"},
                      FormatCase{1.5e20_x, "1.5E20"}, FormatCase{0.1_x, "0.1"},
                      FormatCase{0.001_x, "0.001"}, FormatCase{0.00012_x, "0.00012"},
                      FormatCase{-0.0001_x, "-0.0001"}, FormatCase{0.0000999_x, "9.99E-5"},
                      FormatCase{1e-5_x, "1E-5"}, FormatCase{-1.23e-7_x, "-1.23E-7"},
                      FormatCase{1e100_x, "1E100"}, FormatCase{1e-100_x, "1E-100"},
                      FormatCase{1.0000000000000001e-10_x, "1E-10"}, FormatCase{12.5_x, "12.5"},
                      FormatCase{4639.0_x, "4639"}));

// The 15-digit rounding goes through 18 digits first: 1.0000000000000049999
// is 1.00000000000000500 to 18 digits, whose 16th digit 5 rounds up, though
// the value itself is nearer to 1. Exact 19-digit integers show the ties to
// even of the 18-digit step.
INSTANTIATE_TEST_SUITE_P(
    RoundingAndCarries, FormatNumberTable,
    ::testing::Values(FormatCase{1.0000000000000049999_x, "1.00000000000001"},
                      FormatCase{1.000000000000004_x, "1"},
                      FormatCase{1000000000000004995.0_x, "1.00000000000001E18"},
                      FormatCase{1000000000000004985.0_x, "1E18"},
                      FormatCase{0.9999999999999995_x, "1"},
                      FormatCase{0.9999999999999994_x, "0.999999999999999"},
                      FormatCase{1.999999999999995_x, "2"}, FormatCase{99.99999999999995_x, "100"},
                      FormatCase{-99.99999999999995_x, "-100"},
                      FormatCase{9.999999999999995e14_x, "1E15"},
                      FormatCase{9.999999999999994e14_x, "999999999999999"},
                      FormatCase{0.000099999999999999995_x, "0.0001"},
                      FormatCase{0.00009999999999999994_x, "9.99999999999999E-5"},
                      FormatCase{9.9999999999999995e99_x, "1E100"},
                      FormatCase{1.23456789012345e-200_x, "1.23456789012345E-200"}));

// Infinities keep their sign, while both NaNs print "NAN". The remaining cases are the largest and
// smallest doubles and Float80 values, normal and denormal.
INSTANTIATE_TEST_SUITE_P(
    InfinitiesNaNsAndExtremes, FormatNumberTable,
    ::testing::Values(
        FormatCase{Float80::Infinity(), "INF"}, FormatCase{-Float80::Infinity(), "-INF"},
        FormatCase{Float80::QuietNaN(), "NAN"}, FormatCase{-Float80::QuietNaN(), "NAN"},
        FormatCase{DBL_MAX, "1.79769313486232E308"}, FormatCase{DBL_MIN, "2.2250738585072E-308"},
        FormatCase{4.9406564584124654e-324, "4.94065645841247E-324"},
        FormatCase{-4.9406564584124654e-324, "-4.94065645841247E-324"},
        FormatCase{Float80::Max(), "1.18973149535723E4932"},
        FormatCase{-Float80::Max(), "-1.18973149535723E4932"},
        FormatCase{Float80::MinNormal(), "3.36210314311209E-4932"},
        FormatCase{Float80::DenormMin(), "3.64519953188247E-4951"},
        FormatCase{0x1p95_x * 1.5, "5.94211218856983E28"}));

// The oracle: glibc's "%.17Le" rounds the exact binary value to 18 significant
// digits (ties to even). From those digits the expected text follows by the
// 16th-digit rule and the layout rules, written here independently of the
// engine. The C locale is set per thread, so the oracle itself is immune to
// the run's locale.
class CLocaleScope {
  public:
    // c_ is declared before old_, so it already exists when uselocale installs it. uselocale
    // changes only the calling thread's locale and returns the one it replaces.
    CLocaleScope() : c_(newlocale(LC_ALL_MASK, "C", nullptr)), old_(uselocale(c_)) {}
    ~CLocaleScope() {
        // The previous locale is restored before c_ is freed, so the thread is not left using a
        // freed locale.
        uselocale(old_);
        freelocale(c_);
    }
    // Copying is deleted so that one locale is not freed twice.
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

  private:
    locale_t c_;
    locale_t old_;
};

// "%.17Le" of the exact value: glibc's where the long double holds it, MPFR's
// (the same exact rounding, from the same fields) where it does not.
std::string ExactScientific17(Float80 x) {
    char buf[64];
    // Chosen at compile time: where long double holds every Float80, glibc formats the value
    // directly.
    if constexpr (test::kLongDoubleHoldsFloat80) {
        std::snprintf(buf, sizeof buf, "%.17Le", test::ToLongDouble(x));
    } else {
        mpfr_t m;
        // 64 bits of precision hold the Float80's 64-bit significand exactly.
        mpfr_init2(m, 64);
        // The low 15 bits are the biased exponent, and a biased 0 (denormal) scales like 1. The
        // value is the significand times 2^(biased - 16383 - 63): 1.0 has significand 2^63 and
        // biased exponent 16383, giving 2^63 * 2^-63.
        const int biased = x.SignExponent() & 0x7FFF;
        mpfr_set_uj_2exp(m, x.Significand(), (biased == 0 ? 1 : biased) - 16383 - 63, MPFR_RNDN);
        // The significand is unsigned, so the sign is applied afterwards.
        if (SignBit(x)) {
            mpfr_neg(m, m, MPFR_RNDN);
        }
        // MPFR's counterpart of %.17Le, taking an mpfr_t.
        mpfr_snprintf(buf, sizeof buf, "%.17Re", m);
        mpfr_clear(m);
    }
    return buf;
}

std::string ExpectedFromPrintf(Float80 x) {
    std::string s = ExactScientific17(x);
    // The sign is kept apart and the digits are handled as a magnitude.
    const bool negative = s[0] == '-';
    if (negative) {
        s.erase(0, 1);
    }
    // d.ddddddddddddddddde[+-]N
    std::string digits = s.substr(0, 1) + s.substr(2, 17);
    // The decimal exponent is the text after the 'e'.
    int exp10 = std::stoi(s.substr(s.find('e') + 1));
    std::string p = digits.substr(0, 15);
    // Only the 16th of the 18 digits decides the rounding to 15, which is the 18-digit-first rule
    // the engine follows.
    if (digits[15] >= '5') {
        // Nines become zeros as the carry moves left. If all 15 were nines, the result is 1
        // followed by zeros and the exponent rises, so 999999999999999 with a 16th digit 5 becomes
        // "1" and E15.
        int i = 14;
        while (i >= 0 && p[static_cast<std::size_t>(i)] == '9') {
            p[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            p = "1" + p.substr(0, 14);
            ++exp10;
        } else {
            ++p[static_cast<std::size_t>(i)];
        }
    }
    // Trailing zeros are dropped, keeping at least one digit.
    while (p.size() > 1 && p.back() == '0') {
        p.pop_back();
    }
    const int n = static_cast<int>(p.size());
    // e counts the digits before the point: 1234.5 is 0.12345 * 10^4, so e = 4.
    const int e = exp10 + 1;  // 0.p * 10^e
    std::string out = negative ? "-" : "";
    // e from -3 to 15 is the fixed range 0.0001 <= |x| < 10^15. 0.0001 has exp10 -4 and e -3 and
    // is written "0.0001", while 0.00005 has e -4 and goes scientific as "5E-5".
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            out += "0." + std::string(static_cast<std::size_t>(-e), '0') + p;
        } else if (n <= e) {
            // When every digit lies before the point, zeros pad to it: 30 has p "3" and e 2,
            // written "30".
            out += p + std::string(static_cast<std::size_t>(e - n), '0');
        } else {
            // 1234.5 splits at e = 4 into "1234" and "5".
            out += p.substr(0, static_cast<std::size_t>(e)) + "." +
                   p.substr(static_cast<std::size_t>(e));
        }
    } else {
        out += p.substr(0, 1);
        if (n > 1) {
            out += "." + p.substr(1);
        }
        // The exponent has no plus sign and no padding, as in "1E15" or "5E-5".
        out += "E" + std::to_string(exp10);
    }
    return out;
}

Float80 ExtendedFromBits(std::uint64_t significand, int exp2) {
    return Float80::Scaled(significand, exp2);
}

TEST(FormatNumberOracle, AgreesWithExactPrintfOverLongDoublesOfAllMagnitudes) {
    CLocaleScope c_locale;
    std::mt19937_64 rng(0xB41C4C);
    // With the significand's top bit set, these exponents reach from the denormal bottom of the
    // extended range to its top; draws that come out as zero or infinity are skipped below.
    std::uniform_int_distribution<int> exp2(-16445 - 63, 16383 - 63);
    for (int i = 0; i < 60000; ++i) {
        // Setting the top bit gives each draw a full 64-bit significand.
        const std::uint64_t sig = rng() | (std::uint64_t{1} << 63);
        Float80 x = ExtendedFromBits(sig, exp2(rng));
        if (IsInf(x) || x == 0) {
            continue;
        }
        if (rng() & 1) {
            x = -x;
        }
        ASSERT_EQ(FormatNumber(x), ExpectedFromPrintf(x)) << std::hexfloat << x;
    }
}

// Random bit patterns spread evenly over every double exponent; NaNs, infinities and zeros are
// skipped.
TEST(FormatNumberOracle, AgreesWithExactPrintfOverDoubles) {
    CLocaleScope c_locale;
    std::mt19937_64 rng(42);
    for (int i = 0; i < 300000; ++i) {
        const std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d) || d == 0) {
            continue;
        }
        ASSERT_EQ(FormatNumber(d), ExpectedFromPrintf(d)) << std::hexfloat << d;
    }
    // Report-sized values: where nearly every number of a report lies.
    std::uniform_real_distribution<double> mag(-5, 16);
    for (int i = 0; i < 100000; ++i) {
        // 10^u for u in [-5, 16) covers both sides of the fixed-form bounds 0.0001 and 10^15.
        const double d = std::pow(10.0, mag(rng));
        ASSERT_EQ(FormatNumber(d), ExpectedFromPrintf(d)) << std::hexfloat << d;
    }
}

// Powers of ten and their neighbours decide the digit count and the form.
TEST(FormatNumberOracle, AgreesAroundEveryPowerOfTen) {
    CLocaleScope c_locale;
    // These k span the extended range; powers that parse to zero or infinity are skipped.
    for (int k = -4950; k <= 4932; ++k) {
        char text[16];
        std::snprintf(text, sizeof text, "1e%d", k);
        const Float80 p = Float80::FromText(text);
        if (p == 0 || IsInf(p)) {
            continue;
        }
        // Each power is checked with its two neighbours, its negation, and its products with
        // 0.9999999999999995 and 9.999999999999995, which sit near the 16th-digit carry into the
        // next power.
        for (Float80 x : {p, NextAfter(p, 0), NextAfter(p, Float80::Infinity()), -p,
                          p * 0.9999999999999995_x, p * 9.999999999999995_x}) {
            if (x == 0 || IsInf(x)) {
                continue;
            }
            ASSERT_EQ(FormatNumber(x), ExpectedFromPrintf(x)) << std::hexfloat << x;
        }
    }
    // Denormal extended values, the smallest first.
    for (std::uint64_t sig = 1; sig != 0; sig <<= 1) {
        const Float80 x = ExtendedFromBits(sig | 1, -16445);
        ASSERT_EQ(FormatNumber(x), ExpectedFromPrintf(x)) << std::hexfloat << x;
    }
}

// The text of a value does not depend on what was formatted before it.
TEST(FormatNumber, DoesNotDependOnEarlierCalls) {
    const Float80 x = 0x1p95_x * 1.5;
    const std::string first = FormatNumber(x);
    // Extremes and an ordinary value are formatted between the repeats; any state FormatNumber
    // kept from one call to the next would show up as a different text.
    for (Float80 other : {Float80::Max(), Float80::DenormMin(), 1e4000_x, 1e-4000_x, 12345.678_x}) {
        FormatNumber(other);
        EXPECT_EQ(FormatNumber(x), first);
    }
}

TEST(FormatNumber, AppendNumberAppendsTheSameText) {
    std::string s = "x: ";
    // Appending writes the same text as FormatNumber with no separator, so "-5E-5" follows
    // "1234.5" directly.
    AppendNumber(s, 1234.5_x);
    AppendNumber(s, -0.00005_x);
    EXPECT_EQ(s, "x: 1234.5-5E-5");
}

}  // namespace
}  // namespace brickcalc
