// The two text-reading rules: decimal inputs (ParseNumber) and count boxes
// (ReadSpinText).

#include <gtest/gtest.h>

#include <cctype>
#include <cfloat>
#include <limits>
#include <string>
#include <utility>

#include "tests/engine/test_support.h"

namespace brickcalc {
namespace {

using test::SameDouble;

// Tests the two text-reading rules. ParseNumberTable runs each ParseCase through ParseNumber,
// requires that no arithmetic error is raised, and compares the result with SameDouble so that -0
// and +0 differ. The instantiations group cases by topic: examples, white space, signs, infinity
// and NaN spellings, mantissa separators, exponents, range and the nineteen-digit cut. Separate
// tests check that dropped digits keep their place value, that values beyond the extended range
// overflow, and that very long texts are read. ReadSpinTextTable checks ReadSpinText against the
// golden count readings, with Value and WholeNumber compared separately.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct ParseCase {
    const char* text;
    double expected;  // compared bit for bit: -0 is not +0
};

// gtest uses this to print a failing parameter as its quoted text instead of raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ParseNumberTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTable, ReadsTheExpectedDouble) {
    const ParseCase& c = GetParam();
    double got = 0;
    // ErrorOf yields the error kind that the call raised, if any, so a raised error fails the case
    // before the value is compared.
    ASSERT_FALSE(test::ErrorOf([&] { got = ParseNumber(c.text); }));
    EXPECT_TRUE(SameDouble(got, c.expected))
        << "got " << got << (std::signbit(got) ? " (negative)" : "") << ", expected " << c.expected
        << (std::signbit(c.expected) ? " (negative)" : "");
}

// "+INF" is infinite, but "INF" and "inf" read as 0: only an explicit sign followed by upper case
// reads as infinity. "0x10" reads the 0 and stops at the x.
INSTANTIATE_TEST_SUITE_P(
    Examples, ParseNumberTable,
    ::testing::Values(ParseCase{"7", 7}, ParseCase{"3,6", 3.6}, ParseCase{"3.6", 3.6},
                      ParseCase{" 2,5 мм", 2.5},  // leading blank, unit
                      ParseCase{"1,2,3", 1.2},    // became 1.2.3
                      ParseCase{"", 0.0}, ParseCase{"abc", 0.0}, ParseCase{"-0,5", -0.5},
                      ParseCase{"1e3", 1000}, ParseCase{".5", 0.5}, ParseCase{"5.", 5},
                      ParseCase{"1e", 1}, ParseCase{"1 234,5", 1},  // the blank ends it
                      ParseCase{"0x10", 0.0}, ParseCase{"+INF", kInf}, ParseCase{"INF", 0.0},
                      ParseCase{"inf", 0.0}, ParseCase{"65,5", 65.5}, ParseCase{"250мм", 250}));

// Only ASCII white space is skipped. A UTF-8 no-break space (C2 A0) is not white space, so it
// stops the reading like any other character.
INSTANTIATE_TEST_SUITE_P(WhiteSpace, ParseNumberTable,
                         ::testing::Values(ParseCase{" \t\n\v\f\r7", 7},  // every ASCII white space
                                           ParseCase{"7\t8", 7}, ParseCase{"7\r\n", 7},
                                           ParseCase{"\xC2\xA0"
                                                     "7",
                                                     0.0},  // a no-break space leaves no number
                                           ParseCase{"7\xC2\xA0"
                                                     "8",
                                                     7},  // ... and ends one
                                           ParseCase{"1\xC2\xA0"
                                                     "234,5",
                                                     1},  // grouped with a no-break space
                                           ParseCase{"\xEF\xBC\x97", 0.0},  // full-width digit 7
                                           ParseCase{"   ", 0.0}));

// A sign with no digits after it gives a zero of that sign, so "-" and "--7" read as -0.
INSTANTIATE_TEST_SUITE_P(
    Signs, ParseNumberTable,
    ::testing::Values(ParseCase{"+7", 7}, ParseCase{"-7", -7}, ParseCase{"  -7", -7},
                      ParseCase{"- 7", -0.0},  // no white space after the sign
                      ParseCase{"+ 7", 0.0}, ParseCase{"--7", -0.0}, ParseCase{"+-7", 0.0},
                      ParseCase{"-", -0.0}, ParseCase{"+", 0.0}, ParseCase{"-abc", -0.0},
                      ParseCase{"-0", -0.0}, ParseCase{"-0,000", -0.0}, ParseCase{"0", 0.0},
                      ParseCase{"-0e5", -0.0}, ParseCase{"-.", -0.0}));

// "5INF" reads 5 and stops at the I. Infinity and NaN need a sign and upper-case letters.
INSTANTIATE_TEST_SUITE_P(
    InfinityAndNaN, ParseNumberTable,
    ::testing::Values(ParseCase{"-INF", -kInf}, ParseCase{"+INFINITY", kInf},  // rest ignored
                      ParseCase{"+INF5", kInf}, ParseCase{"  +INF", kInf}, ParseCase{"+NAN", kNaN},
                      ParseCase{"-NAN", kNaN}, ParseCase{"+NAN(1)", kNaN}, ParseCase{"NAN", 0.0},
                      ParseCase{"+inf", 0.0}, ParseCase{"+nan", 0.0}, ParseCase{"-Inf", -0.0},
                      ParseCase{"+IN", 0.0}, ParseCase{"+NA", 0.0}, ParseCase{"+ INF", 0.0},
                      ParseCase{"5INF", 5}));

// Either separator starts the fraction, and a second separator ends the number. So "1,2.3" reads
// as 1.2.
INSTANTIATE_TEST_SUITE_P(Mantissa, ParseNumberTable,
                         ::testing::Values(ParseCase{".", 0.0}, ParseCase{",", 0.0},
                                           ParseCase{".e5", 0.0}, ParseCase{",5", 0.5},
                                           ParseCase{"5,", 5}, ParseCase{"1.2.3", 1.2},
                                           ParseCase{"1,2.3", 1.2}, ParseCase{"12.5e1", 125},
                                           ParseCase{"1,5e2", 150}, ParseCase{"007", 7},
                                           ParseCase{"0.000", 0.0}, ParseCase{"1.5x", 1.5}));

// An exponent marker without digits is ignored and the mantissa is kept, as with "1e+" and "1ex".
INSTANTIATE_TEST_SUITE_P(
    Exponent, ParseNumberTable,
    ::testing::Values(ParseCase{"1e+3", 1000}, ParseCase{"1e-3", 0.001}, ParseCase{"1E3", 1000},
                      ParseCase{"1e+", 1}, ParseCase{"1e-", 1}, ParseCase{"1ex", 1},
                      ParseCase{"1e3.5", 1000},  // whatever follows is ignored
                      ParseCase{"1e 3", 1}, ParseCase{"1e0", 1}, ParseCase{"1e-0", 1},
                      ParseCase{"1e003", 1000}, ParseCase{"2,5e-3", 0.0025}, ParseCase{"1e,5", 1},
                      ParseCase{"1ee3", 1}, ParseCase{"0e99999", 0.0}, ParseCase{"1e22", 1e22},
                      ParseCase{"1e-22", 1e-22}, ParseCase{"1e308", 1e308},
                      ParseCase{"1e-307", 1e-307}, ParseCase{"1.7976931348623157e308", DBL_MAX},
                      ParseCase{"2.2250738585072014e-308", DBL_MIN}));

// Beyond the double range a number becomes an infinity of its sign, below the
// smallest positive double 0; exponents beyond the extended range saturate.
INSTANTIATE_TEST_SUITE_P(
    Range, ParseNumberTable,
    ::testing::Values(ParseCase{"1e309", kInf}, ParseCase{"-1e309", -kInf},
                      ParseCase{"1e400", kInf}, ParseCase{"1.7976931348623159e308", kInf},
                      ParseCase{"1e4932", kInf}, ParseCase{"1.1e4932", kInf},
                      ParseCase{"1e4933", kInf}, ParseCase{"-1e5000", -kInf},
                      ParseCase{"1e99999999999999999999999", kInf}, ParseCase{"1e-400", 0.0},
                      ParseCase{"-1e-400", -0.0}, ParseCase{"1e-4932", 0.0},
                      ParseCase{"1e-5000", 0.0}, ParseCase{"-1e-99999999999999999999999", -0.0},
                      ParseCase{"4.9406564584124655e-324", 4.9406564584124654e-324},
                      // the smallest double is 4.94065645841246544...e-324: below it, 0
                      ParseCase{"4.9406564584124654e-324", 0.0},
                      ParseCase{"3e-324", 0.0},  // below the smallest double, not rounded up
                      ParseCase{"-3e-324", -0.0}, ParseCase{"1e-320", 1e-320}));

// The first 19 significant digits form the integer; later ones are dropped,
// not rounded, and keep their place value. 9223372036854776832 = 2^63 + 2^10
// lies exactly half-way between two doubles: rounding the 20-digit text
// instead of cutting it would go up to 2^63 + 2^11.
INSTANTIATE_TEST_SUITE_P(NineteenDigits, ParseNumberTable,
                         ::testing::Values(ParseCase{"9223372036854776832", 0x1p63},
                                           ParseCase{"9223372036854776832,9", 0x1p63},
                                           ParseCase{"9223372036854776833", 0x1p63 + 2048},
                                           ParseCase{"00000000009223372036854776832.9", 0x1p63},
                                           ParseCase{"0.00009223372036854776832999e23", 0x1p63},
                                           ParseCase{"1000000000000000000000000000000", 1e30}));

// Worked example: "1234567890123456789" followed by "9" must equal the same text followed by "0".
// Both stand for 12345678901234567890 once the twentieth digit is cut to zero.
TEST(ParseNumber, DigitsAfterTheNineteenthAreDroppedButKeepTheirPlace) {
    // Each prefix has exactly 19 significant digits.
    const std::string prefixes[] = {"1234567890123456789", "0.9223372036854776832",
                                    "4.999999999999999999", "0,000001234567890123456789",
                                    "922337203685477683,2"};
    for (const std::string& p : prefixes) {
        for (const auto& [tail, zeros] : {std::pair{"9", "0"}, std::pair{"5", "0"},
                                          std::pair{"99999", "00000"}, std::pair{"91e3", "00e3"}}) {
            EXPECT_TRUE(SameDouble(ParseNumber(p + tail), ParseNumber(p + zeros))) << p << tail;
        }
    }
    // Twenty-five digits keep the place value of the six dropped ones, which equals the nineteen
    // kept digits times 10^6.
    EXPECT_EQ(ParseNumber("1234567890123456789012345"), ParseNumber("1234567890123456789e6"));
    EXPECT_EQ(ParseNumber("92233720368547768329"), ParseNumber("9223372036854776832e1"));
}

// Forming a value beyond the extended range is the one failure of the rule.
TEST(ParseNumber, ValueBeyondTheExtendedRangeIsAnOverflow) {
    // Every text here is a value above the extended range. The sign, the comma and the spread
    // between mantissa digits and exponent make no difference to the outcome.
    for (const char* text : {"2e4932", "-2e4932", "1.2e4932", "10e4932", "+12e4931",
                             "123456789012345678901234e4920", "2,0e4932"}) {
        EXPECT_EQ(test::ErrorOf([&] { ParseNumber(text); }), ArithmeticErrorKind::Overflow) << text;
    }
}

TEST(ParseNumber, ExtremelyLongTextsAreReadWithoutFailing) {
    // 100000 digits with no point lie beyond the double range, so the result is infinity rather
    // than a failure.
    std::string digits(100000, '7');
    EXPECT_EQ(ParseNumber(digits), kInf);
    EXPECT_EQ(ParseNumber("0." + std::string(100000, '0') + "1"), 0.0);
    // 10000 zeros after the point are offset by e10001, which gives exactly 1.
    EXPECT_EQ(ParseNumber("0." + std::string(10000, '0') + "1e10001"), 1.0);
    EXPECT_EQ(ParseNumber("1" + std::string(10000, '0') + "e-10000"), 1.0);
    // An exponent with 100000 digits saturates instead of overflowing the counter.
    EXPECT_EQ(ParseNumber("1e" + std::string(100000, '9')), kInf);
    EXPECT_TRUE(SameDouble(ParseNumber("-1e-" + std::string(100000, '9')), -0.0));
    // The written exponent and the place of the digits offset each other even
    // when both run into the millions.
    const std::string zeros(20000000, '0');
    EXPECT_EQ(ParseNumber("0." + zeros + "1e20000001"), 1.0);
    EXPECT_EQ(ParseNumber("1" + zeros + "e-20000000"), 1.0);
}

class ReadSpinTextTable : public ::testing::TestWithParam<golden::TCountReading> {};

TEST_P(ReadSpinTextTable, ReadsTheCount) {
    const golden::TCountReading& c = GetParam();
    // Value is the count read, and WholeNumber is whether the text was a whole number.
    const TSpinReading r = ReadSpinText(c.text);
    EXPECT_EQ(r.Value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(r.WholeNumber, c.whole) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Golden, ReadSpinTextTable, ::testing::ValuesIn(golden::kCountReadings),
                         [](const auto& info) {
                             // gtest parameter names may hold only letters, digits and
                             // underscores, so every other byte becomes '_'. The cast to unsigned
                             // char keeps isalnum defined for bytes above 127.
                             std::string name(info.param.name);
                             for (char& ch : name) {
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace brickcalc
