// The arithmetic error rules of the estimate's extended-precision values.

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include "tests/engine/test_support.h"

namespace brickcalc {
namespace {

using test::ErrorOf;
using Kind = ArithmeticErrorKind;

// Named limits of the extended type, built once and shared by the parameter tables below;
// kTinyDenormal is the smallest value above zero and kMinNormal the smallest with an integer bit.
const Float80 kInf = Float80::Infinity();
const Float80 kNaN = Float80::QuietNaN();
const Float80 kTinyDenormal = Float80::DenormMin();
const Float80 kMax = Float80::Max();
const Float80 kMinNormal = Float80::MinNormal();

// The enumerator order is the index into PrintTo's names table, so a new operation needs an entry
// there in the same place.
enum class Op { Add, Sub, Mul, Div };

struct OpCase {
    Op op;
    Float80 a, b;
    // Empty means the operation must finish without an arithmetic error; when a kind is given,
    // result is ignored, which is why those cases pass 0.
    std::optional<Kind> error;
    Float80 result;  // when there is no error; NaN matches NaN
};

// googletest finds this overload by argument-dependent lookup and uses it to name a failing
// parameter, for example "1 / 0".
void PrintTo(const OpCase& c, std::ostream* os) {
    static const char* names[] = {"+", "-", "*", "/"};
    *os << c.a << ' ' << names[static_cast<int>(c.op)] << ' ' << c.b;
}

class ExtendedOps : public ::testing::TestWithParam<OpCase> {};

TEST_P(ExtendedOps, FollowIeeeButRaiseTheFatalCases) {
    const OpCase& c = GetParam();
    Extended r;
    // ErrorOf runs the lambda and yields the kind of arithmetic error it raised, compared below
    // with the optional, so an empty result means none was raised.
    const auto err = ErrorOf([&] {
        switch (c.op) {
            case Op::Add:
                r = Extended(c.a) + c.b;
                break;
            case Op::Sub:
                r = Extended(c.a) - c.b;
                break;
            case Op::Mul:
                r = Extended(c.a) * c.b;
                break;
            case Op::Div:
                r = Extended(c.a) / c.b;
                break;
        }
    });
    // An assertion, not an expectation, so a case that threw unexpectedly stops here instead of
    // also reporting the unset result.
    ASSERT_EQ(err, c.error);
    if (!c.error) {
        // A NaN never compares equal to itself, so an expected NaN is checked by kind, not by
        // value.
        if (IsNaN(c.result)) {
            EXPECT_TRUE(IsNaN(r.value()));
        } else {
            EXPECT_EQ(r.value(), c.result);
            // EXPECT_EQ treats -0 and +0 as equal, so the sign is checked on its own; -1e-4000
            // times 1e-4000 must give -0.
            EXPECT_EQ(SignBit(r.value()), SignBit(c.result));
        }
    }
}

// A finite nonzero dividend over a zero of either sign raises DivisionByZero, even a denormal one;
// 0/0 is InvalidOperation instead, while infinity or NaN over zero passes silently.
INSTANTIATE_TEST_SUITE_P(
    DivisionByZero, ExtendedOps,
    ::testing::Values(OpCase{Op::Div, 1, 0, Kind::DivisionByZero, 0},
                      OpCase{Op::Div, -1, 0, Kind::DivisionByZero, 0},
                      OpCase{Op::Div, 1, -0.0_x, Kind::DivisionByZero, 0},
                      OpCase{Op::Div, kTinyDenormal, 0, Kind::DivisionByZero, 0},
                      OpCase{Op::Div, 0, 0, Kind::InvalidOperation, 0},
                      OpCase{Op::Div, -0.0_x, 0, Kind::InvalidOperation, 0},
                      OpCase{Op::Div, kInf, 0, std::nullopt, kInf},  // exact, no exception
                      OpCase{Op::Div, -kInf, 0, std::nullopt, -kInf},
                      OpCase{Op::Div, kNaN, 0, std::nullopt, kNaN}));

INSTANTIATE_TEST_SUITE_P(Invalid, ExtendedOps,
                         ::testing::Values(OpCase{Op::Div, kInf, kInf, Kind::InvalidOperation, 0},
                                           OpCase{Op::Div, -kInf, kInf, Kind::InvalidOperation, 0},
                                           OpCase{Op::Mul, 0, kInf, Kind::InvalidOperation, 0},
                                           OpCase{Op::Mul, -kInf, 0, Kind::InvalidOperation, 0},
                                           OpCase{Op::Sub, kInf, kInf, Kind::InvalidOperation, 0},
                                           OpCase{Op::Add, kInf, -kInf, Kind::InvalidOperation, 0},
                                           OpCase{Op::Add, -kInf, kInf, Kind::InvalidOperation,
                                                  0}));

// Overflow is judged against the extended range, so a result above DBL_MAX, such as 1e308 times
// 10, is still an ordinary finite value here.
INSTANTIATE_TEST_SUITE_P(
    Overflow, ExtendedOps,
    ::testing::Values(OpCase{Op::Mul, 1e4000_x, 1e4000_x, Kind::Overflow, 0},
                      OpCase{Op::Mul, kMax, -2, Kind::Overflow, 0},
                      OpCase{Op::Add, kMax, kMax, Kind::Overflow, 0},
                      OpCase{Op::Sub, -kMax, kMax, Kind::Overflow, 0},
                      OpCase{Op::Div, 1e4000_x, 1e-4000_x, Kind::Overflow, 0},
                      OpCase{Op::Div, 1, kTinyDenormal, Kind::Overflow, 0},
                      // beyond the double range but inside the extended one: no error yet
                      OpCase{Op::Mul, 1e308_x, 10, std::nullopt, 1e309_x},
                      OpCase{Op::Add, DBL_MAX, DBL_MAX, std::nullopt, Float80(2) * DBL_MAX}));

// Operations on a NaN or an infinity that are defined, and every underflow into denormals or zero,
// return their result without raising anything.
INSTANTIATE_TEST_SUITE_P(
    SilentCases, ExtendedOps,
    ::testing::Values(
        OpCase{Op::Add, kNaN, 1, std::nullopt, kNaN}, OpCase{Op::Sub, 1, kNaN, std::nullopt, kNaN},
        OpCase{Op::Mul, kNaN, 0, std::nullopt, kNaN},
        OpCase{Op::Mul, kNaN, kInf, std::nullopt, kNaN},
        OpCase{Op::Div, kNaN, kNaN, std::nullopt, kNaN},
        OpCase{Op::Add, kInf, 1, std::nullopt, kInf},
        OpCase{Op::Add, kInf, kInf, std::nullopt, kInf},
        OpCase{Op::Mul, kInf, -2, std::nullopt, -kInf},
        OpCase{Op::Mul, kInf, kInf, std::nullopt, kInf},
        OpCase{Op::Div, kInf, 3, std::nullopt, kInf}, OpCase{Op::Div, 3, kInf, std::nullopt, 0},
        OpCase{Op::Div, 0, 5, std::nullopt, 0},
        // underflow and denormals are silent
        OpCase{Op::Mul, 1e-4000_x, 1e-4000_x, std::nullopt, 0},
        OpCase{Op::Mul, -1e-4000_x, 1e-4000_x, std::nullopt, -0.0_x},
        OpCase{Op::Div, kTinyDenormal, 4, std::nullopt, 0},
        OpCase{Op::Mul, kTinyDenormal, 3, std::nullopt, 3 * kTinyDenormal},
        OpCase{Op::Sub, kMinNormal, kMinNormal * 0.5_x, std::nullopt, kMinNormal * 0.5_x},
        // the precision is the 64-bit significand, not the double's
        OpCase{Op::Add, 1, 0x1p-60_x, std::nullopt, 1 + 0x1p-60_x}));

// An ordered comparison involving a NaN raises InvalidOperation rather than returning false; -0
// and +0 still compare as equal, so -0 >= 0 holds.
TEST(ExtendedCompare, OrderedComparisonOfANaNIsInvalid) {
    const Extended nan = kNaN;
    const Extended one = 1;
    EXPECT_EQ(ErrorOf([&] { (void)(nan < one); }), Kind::InvalidOperation);
    EXPECT_EQ(ErrorOf([&] { (void)(one >= nan); }), Kind::InvalidOperation);
    EXPECT_EQ(ErrorOf([&] { (void)(nan > nan); }), Kind::InvalidOperation);
    EXPECT_EQ(ErrorOf([&] { (void)(one <= nan); }), Kind::InvalidOperation);
    EXPECT_TRUE(Extended(kInf) > one);
    EXPECT_TRUE(Extended(-0.0_x) >= Extended(0));
    EXPECT_FALSE(Extended(-kInf) >= Extended(0));
}

// The masonry stage's arithmetic: a NaN operand is the invalid operation,
// where the other stages let it pass.
TEST(NanCheckedExtended, ANaNOperandIsInvalid) {
    // Each pair contains at least one NaN, in either position, with either sign, and alongside a
    // zero or an infinity.
    const std::pair<Float80, Float80> operands[] = {{kNaN, 1},  {1, kNaN}, {kNaN, kNaN},
                                                    {-kNaN, 0}, {0, kNaN}, {kInf, kNaN}};
    for (const auto& operand : operands) {
        // Named references, not a structured binding: clang before 16 cannot
        // capture a binding in a lambda (the WebAssembly build's is 14).
        const Float80& a = operand.first;
        const Float80& b = operand.second;
        using N = NanCheckedExtended;
        // The checked type raises InvalidOperation for every operator, whereas the plain Extended
        // checks below return a NaN and raise nothing.
        EXPECT_EQ(ErrorOf([&] { N(a) + b; }), Kind::InvalidOperation);
        EXPECT_EQ(ErrorOf([&] { N(a) - b; }), Kind::InvalidOperation);
        EXPECT_EQ(ErrorOf([&] { N(a) * b; }), Kind::InvalidOperation);
        EXPECT_EQ(ErrorOf([&] { N(a) / b; }), Kind::InvalidOperation);
        Extended passed;
        EXPECT_FALSE(ErrorOf([&] { passed = Extended(a) + b; }));
        EXPECT_TRUE(IsNaN(passed.value()));
        EXPECT_FALSE(ErrorOf([&] { passed = Extended(a) / b; }));
        EXPECT_TRUE(IsNaN(passed.value()));
    }
    // Without a NaN both behave alike, errors included.
    EXPECT_EQ(Store(NanCheckedExtended(1) / 3), Store(Extended(1) / 3));
    EXPECT_EQ(ErrorOf([] { NanCheckedExtended(1) / 0; }), Kind::DivisionByZero);
    EXPECT_EQ(ErrorOf([] { NanCheckedExtended(kInf) - kInf; }), Kind::InvalidOperation);
    EXPECT_EQ(ErrorOf([] { NanCheckedExtended(kMax) * 2; }), Kind::Overflow);
}

// The cases straddle '.': '/' sorts just above it and gains a point, '-' sorts just below and does
// not; an empty text stays empty.
TEST(ErrorBoxText, AddsAPointAfterACharacterAboveIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"(x)", "(x)"},
        {"trailing blank ", "trailing blank "},
        {"", ""},
        {"7", "7."},
        {"/", "/."},
        {"Ошибка", "Ошибка."},  // any letter outside ASCII sorts above "."
        {"-", "-"},
    };
    for (const auto& [message, shown] : cases) {
        EXPECT_EQ(ErrorBoxText(message), shown) << message;
    }
}

// justAbove exceeds DBL_MAX by less than half the double's last place, so it rounds down to
// DBL_MAX; only values that round beyond it raise Overflow, while an infinity passes through.
TEST(Store, RoundsToDoubleAndOverflowsOnlyForFiniteValues) {
    const Float80 justAbove = Float80(DBL_MAX) * (1 + 0x1p-55_x);
    EXPECT_EQ(Store(justAbove), DBL_MAX);  // rounds down to the largest double
    EXPECT_EQ(Store(0.1_x), 0.1);
    EXPECT_EQ(Store(1 + 0x1p-60_x), 1.0);
    EXPECT_EQ(Store(kInf), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(IsNaN(Store(kNaN)));
    EXPECT_EQ(Store(1e-400_x), 0.0);  // underflow is silent
    EXPECT_TRUE(std::signbit(Store(-1e-400_x)));
    EXPECT_EQ(Store(1e-310_x), 1e-310);  // a denormal double
    for (Float80 big : {1e309_x, -1e309_x, Float80(DBL_MAX) * 2, kMax}) {
        EXPECT_EQ(ErrorOf([&] { Store(big); }), Kind::Overflow) << big;
    }
}

// The integer part of a positive value, by clearing its fraction bits.
Float80 WholePart(Float80 x) {
    // The low 15 bits of SignExponent are the biased exponent, with bias 16383; exp2 is therefore
    // the weight of significand bit 63.
    const int exp2 = (x.SignExponent() & 0x7FFF) - 16383;  // of the integer bit
    // Below 1 there is no integer part.
    if (exp2 < 0) {
        return 0;
    }
    // From 2^63 upward every significand bit is an integer bit; the maximal biased exponent, used
    // by infinity and NaN, also lands here and is returned unchanged.
    if (exp2 >= 63) {
        return x;
    }
    // For 5.5, exp2 is 2, so the mask covers bits 0 to 60; clearing them leaves bits 63 and 61,
    // which are 4 + 1 = 5.
    const std::uint64_t fraction = (std::uint64_t{1} << (63 - exp2)) - 1;
    return Float80::FromBits(x.SignExponent(), x.Significand() & ~fraction);
}

// Each limit is exact in a 64-bit significand: 2^63 - 1 and -2^63 both convert without rounding.
TEST(TruncToInt64, BothFormsTruncateTowardZeroInsideTheInt64Range) {
    const struct {
        Float80 x;
        std::int64_t n;
    } ok[] = {{1.9_x, 1},
              {-1.9_x, -1},
              {-0.0_x, 0},
              {0x1p63_x - 1, std::numeric_limits<std::int64_t>::max()},
              {-0x1p63_x, std::numeric_limits<std::int64_t>::min()},
              {123456789012345678.9_x, 123456789012345678}};
    for (const auto& c : ok) {
        std::int64_t n = 0;
        Float80 asExtended = -1;
        ASSERT_FALSE(ErrorOf([&] { n = TruncToInt64(c.x); }));
        ASSERT_FALSE(ErrorOf([&] { asExtended = TruncToInt64AsExtended(c.x); }));
        EXPECT_EQ(n, c.n);
        EXPECT_EQ(asExtended, Float80(c.n));
        // Truncating -0 must give an integer +0, not a negative zero.
        EXPECT_FALSE(SignBit(asExtended) && c.n == 0) << "an integer 0 is +0";
    }
    // 2^63 and -2^63 - 1 lie just outside the int64 range; both forms raise InvalidOperation
    // there, as they do for infinities and NaN.
    for (Float80 bad : {0x1p63_x, -0x1p63_x - 1, 1e19_x, -1e19_x, kInf, -kInf, kNaN}) {
        EXPECT_EQ(ErrorOf([&] { TruncToInt64(bad); }), Kind::InvalidOperation) << bad;
        EXPECT_EQ(ErrorOf([&] { TruncToInt64AsExtended(bad); }), Kind::InvalidOperation) << bad;
    }
    // Both truncations agree everywhere in between, halves and near-integers
    // included.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 100000; ++i) {
        // exp2 runs from -6 to 63, so magnitudes range from below 2^-6 up to 2^63, covering pure
        // fractions and the edge of the int64 range.
        const int exp2 = static_cast<int>(rng() % 70) - 6;
        Float80 x = Float80::Scaled(rng() | 1, exp2 - 64);
        // One sample in three becomes an integer plus a half or an integer minus 2^-40, where the
        // direction of truncation matters.
        if (i % 3 == 0) {
            x = WholePart(x) + (i % 2 ? 0.5_x : -0x1p-40_x);
        }
        if (rng() & 1) {
            x = -x;
        }
        // Values outside (-2^63 - 1, 2^63) would raise an error, so they are skipped; -2^63 itself
        // stays in range.
        if (!(x > -0x1p63_x - 1 && x < 0x1p63_x)) {
            continue;
        }
        ASSERT_EQ(TruncToInt64AsExtended(x), Float80(TruncToInt64(x))) << x;
    }
}

// Each kind has a fixed message, and what() of a constructed error returns the same text;
// ThrowArithmetic raises an error that ErrorOf reports as that kind.
TEST(ArithmeticError, CarriesTheMessageOfItsKind) {
    const struct {
        Kind kind;
        const char* message;
    } cases[] = {{Kind::DivisionByZero, "Floating point division by zero"},
                 {Kind::InvalidOperation, "Invalid floating point operation"},
                 {Kind::Overflow, "Floating point overflow"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(ArithmeticMessage(c.kind), c.message);
        const ArithmeticError e(c.kind);
        EXPECT_STREQ(e.what(), c.message);
        EXPECT_EQ(ErrorOf([&] { ThrowArithmetic(c.kind); }), c.kind);
    }
}

}  // namespace
}  // namespace brickcalc
