// The MPFR build of the extended type against the x87 itself, bit for bit.
//
// Built only where both exist: an x86 build configured with
// BRICKCALC_SOFT_EXTENDED, so that `Float80` is computed by MPFR while this
// program's own `long double` is the processor's x87 arithmetic. Every
// operation and conversion the engine uses runs on random operands of every
// kind (all exponents, denormals, zeros, infinities, NaNs, near-ties, near the
// edges of the range) and on the hard cases written out below; each result
// must have the x87's encoding. BRICKCALC_DIFFERENTIAL_SCALE=N multiplies the
// random counts by N for a longer run by hand.

#include <gtest/gtest.h>

#include <locale.h>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "tests/engine/test_support.h"

namespace brickcalc {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "the reference is the x87");

long double Hw(Float80 x) {
    const std::uint64_t sig = x.Significand();
    const std::uint16_t se = x.SignExponent();
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &sig, 8);
    std::memcpy(bytes + 8, &se, 2);
    long double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

Float80 Soft(long double v) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &v, sizeof v);
    std::uint64_t sig;
    std::uint16_t se;
    std::memcpy(&sig, bytes, 8);
    std::memcpy(&se, bytes + 8, 2);
    return Float80::FromBits(se, sig);
}

// The same encoding; the x87's NaNs are compared by their bits as well.
::testing::AssertionResult SameBits(Float80 soft, long double hw) {
    const Float80 h = Soft(hw);
    if (soft.SignExponent() == h.SignExponent() && soft.Significand() == h.Significand()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "MPFR " << soft << ", x87 " << h;
}

// NaNs too: a NaN's sign and payload survive into the double.
::testing::AssertionResult SameDoubleBits(double soft, double hw) {
    if (std::bit_cast<std::uint64_t>(soft) == std::bit_cast<std::uint64_t>(hw)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << std::hexfloat << "MPFR " << soft << ", x87 " << hw << std::defaultfloat;
}

long Scale() {
    const char* s = std::getenv("BRICKCALC_DIFFERENTIAL_SCALE");
    const long n = s != nullptr ? std::strtol(s, nullptr, 10) : 1;
    return n > 0 ? n : 1;
}

// Random canonical encodings, drawn from several families at once.
class Operands {
  public:
    explicit Operands(std::uint64_t seed) : rng_(seed) {}

    std::uint64_t Bits() { return rng_(); }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // A normal value with the given unbiased exponent (of its integer bit)
    // and a random significand; some significands have few bits, which makes
    // exact results and exact ties common.
    Float80 WithExponent(int exp2) {
        std::uint64_t sig = rng_() | (std::uint64_t{1} << 63);
        switch (rng_() % 4) {
            case 0:
                sig &= ~((std::uint64_t{1} << Int(1, 62)) - 1);  // short significand
                break;
            case 1:
                sig |= (std::uint64_t{1} << Int(1, 40)) - 1;  // a run of ones below
                break;
            default:
                break;
        }
        return Signed(Float80::Scaled(sig, exp2 - 63));
    }

    // Any value: all exponents, denormals, zeros, infinities and NaNs.
    Float80 Any() {
        const std::uint64_t kind = rng_() % 64;
        if (kind == 0) {
            return Signed(Float80(0));
        }
        if (kind == 1) {
            return Signed(Float80::Infinity());
        }
        if (kind == 2) {
            // Quiet and signalling NaNs with a payload.
            const std::uint64_t payload = rng_() & ((std::uint64_t{1} << 62) - 1);
            const std::uint64_t quiet = (rng_() & 1) << 62;
            return Float80::FromBits(static_cast<std::uint16_t>(0x7FFF | (rng_() & 1) << 15),
                                     (std::uint64_t{1} << 63) | quiet | (payload | 1));
        }
        if (kind < 8) {
            // A denormal: no integer bit.
            return Float80::FromBits(static_cast<std::uint16_t>((rng_() & 1) << 15),
                                     (rng_() >> Int(1, 63)) | 1);
        }
        if (kind < 24) {
            return WithExponent(Int(-16382, 16383));
        }
        return WithExponent(Int(-70, 70));  // where the report's numbers are
    }

    // A second operand near the first in exponent, for sums that cancel or
    // round at the last place.
    Float80 Near(Float80 a) {
        if (!IsFinite(a) || a == 0) {
            return Any();
        }
        const int exp2 = ExponentOf(a);
        const int delta = rng_() % 2 ? Int(-3, 3) : Int(-70, 70);
        return WithExponent(std::clamp(exp2 + delta, -16382, 16383));
    }

    Float80 Signed(Float80 x) { return rng_() & 1 ? -x : x; }

    static int ExponentOf(Float80 x) {
        const int biased = x.SignExponent() & 0x7FFF;
        return biased == 0 ? -16382 : biased - 16383;
    }

  private:
    std::mt19937_64 rng_;
};

enum class Op { Add, Sub, Mul, Div };

// One operation on either path: T is Float80 (MPFR) or the x87 long double.
template <class T>
T Apply(Op op, T a, T b) {
    switch (op) {
        case Op::Add:
            return a + b;
        case Op::Sub:
            return a - b;
        case Op::Mul:
            return a * b;
        case Op::Div:
            return a / b;
    }
    return T{};
}

::testing::AssertionResult AgreeOn(Op op, Float80 a, Float80 b) {
    static const char* names[] = {" + ", " - ", " * ", " / "};
    ::testing::AssertionResult r = SameBits(Apply(op, a, b), Apply(op, Hw(a), Hw(b)));
    if (!r) {
        r << " for " << a << names[static_cast<int>(op)] << b;
    }
    return r;
}

struct OpCase {
    const char* name;
    Op op;
};

class RandomPairs : public ::testing::TestWithParam<OpCase> {};

// Per operation: a million pairs of any kind, half a million with the second
// operand near the first, half a million whose result lands in the denormal
// range or beyond the largest finite value.
TEST_P(RandomPairs, GiveTheX87sBits) {
    const Op op = GetParam().op;
    Operands g(0xD1FF + static_cast<int>(op));
    const long n = 500'000 * Scale();
    const Float80Scope scope;
    for (long i = 0; i < 2 * n; ++i) {
        const Float80 a = g.Any();
        const Float80 b = g.Any();
        ASSERT_TRUE(AgreeOn(op, a, b));
    }
    for (long i = 0; i < n; ++i) {
        const Float80 a = g.Any();
        ASSERT_TRUE(AgreeOn(op, a, g.Near(a)));
    }
    for (long i = 0; i < n; ++i) {
        // Exponents whose sum (or difference) is at one edge of the range:
        // results from just above the smallest normal down to below the
        // smallest denormal, or around the largest finite value.
        const bool low = i % 2 == 0;
        const int target = low ? g.Int(-16448, -16378) : g.Int(16380, 16386);
        const int ea = g.Int(-16382, 16383);
        int eb = 0;
        switch (op) {
            case Op::Mul:
                eb = target - ea;
                break;
            case Op::Div:
                eb = ea - target;
                break;
            case Op::Add:
            case Op::Sub:
                // Two values at the edge: sums of denormals, cancellations
                // into them, and carries past the largest finite value.
                eb = target;
                break;
        }
        const Float80 a = op == Op::Add || op == Op::Sub
                              ? g.WithExponent(std::clamp(target, -16382, 16383))
                              : g.WithExponent(ea);
        const Float80 b = g.WithExponent(std::clamp(eb, -16382, 16383));
        ASSERT_TRUE(AgreeOn(op, a, b));
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, RandomPairs,
                         ::testing::Values(OpCase{"Add", Op::Add}, OpCase{"Sub", Op::Sub},
                                           OpCase{"Mul", Op::Mul}, OpCase{"Div", Op::Div}),
                         [](const auto& info) { return std::string(info.param.name); });

const Float80 kMax = Float80::Max();
const Float80 kMinNormal = Float80::MinNormal();
const Float80 kDenormMin = Float80::DenormMin();
const Float80 kInf = Float80::Infinity();
const Float80 kNaN = Float80::QuietNaN();

// The hard cases, each for all four operations.
void CheckHardCases() {
    const Float80 ulp1 = 0x1p-63;  // the last place of 1
    const Float80 cases[][2] = {
        // Ties at the 64th bit: to even, up and down.
        {1, 0x1p-64},
        {1, 0x3p-64},
        {1 + ulp1, 0x1p-64},
        {-1, -0x1p-64},
        {0x1p64, 1},
        {0x1p64, 3},
        {Float80(~std::uint64_t{0}), 0.5},
        {Float80(~std::uint64_t{0}), 0x1.8p-1},
        {Float80(4294967297u), Float80(4294967297u)},  // (2^32 + 1)^2 needs 65 bits
        {Float80(4294967295u), Float80(4294967297u)},
        {1, 3},
        {2, 3},
        {10, 3},
        {1 + ulp1, 1 - ulp1},
        // Results that become denormal, and denormal operands.
        {kMinNormal, 0.5},
        {kMinNormal, 0x1p-63},
        {kMinNormal, 0x1p-64},
        {kMinNormal, 0x1.8p-64},
        {kMinNormal, 0x1.0000000000000002p-1_x},
        {kMinNormal * 3, kMinNormal * 2},
        {kMinNormal, -kDenormMin},
        {kDenormMin, 0.5},
        {kDenormMin, 0x1.0000000000000002p-1_x},
        {kDenormMin, 1.5},
        {kDenormMin, 3},
        {kDenormMin, kDenormMin},
        {kDenormMin * 3, 2},
        {0x1p-8000_x, 0x1p-8445_x},
        {0x1p-8000_x, 0x1.8p-8446_x},
        {NextAfter(kMinNormal, 0), NextAfter(kMinNormal, 0)},
        {NextAfter(kMinNormal, 0), kDenormMin},
        // The overflow edge.
        {kMax, 1},
        {kMax, 1 + ulp1},
        {kMax, 0x1p16319_x},  // half the last place of the largest value: a tie
        {kMax, 0x1.fffffffffffffffep16318_x},
        {kMax, kMax},
        {kMax, 0.5},
        {kMax, 2},
        {-kMax, 0x1p16319_x},
        {0x1p16383_x, 2},
        {0x1p8192_x, 0x1p8191_x},
        {1, kDenormMin},
        {1, kMinNormal},
        // Zeros, infinities and NaNs.
        {0, 0},
        {-0.0, 0},
        {-0.0, -0.0},
        {1, -1},
        {kInf, kInf},
        {kInf, -kInf},
        {kInf, 0},
        {0, kInf},
        {kNaN, 1},
        {1, -kNaN},
        {kNaN, -kNaN},
        {Float80::FromBits(0x7FFF, 0x8000000000000001), 1},  // a signalling NaN
        {1, Float80::FromBits(0xFFFF, 0xA000000000000000)},
    };
    for (const auto& c : cases) {
        for (Op op : {Op::Add, Op::Sub, Op::Mul, Op::Div}) {
            EXPECT_TRUE(AgreeOn(op, c[0], c[1]));
            EXPECT_TRUE(AgreeOn(op, c[1], c[0]));
            EXPECT_TRUE(AgreeOn(op, -c[0], c[1]));
        }
    }
}

TEST(HardCases, GiveTheX87sBits) {
    const Float80Scope scope;
    CheckHardCases();
}

// Every operation must set x87's exponent range itself: one that relied on
// its caller's scope would give MPFR's own range here, and no denormal and
// no overflow at x87's edges.
TEST(HardCases, GiveTheX87sBitsOutsideAnyScope) {
    CheckHardCases();
}

// Comparisons never round, but a NaN, a zero's sign or a denormal's encoding
// could mislead an order worked out from the bits.
TEST(Comparisons, GiveTheX87sAnswers) {
    Operands g(0xC0);
    const long n = 500'000 * Scale();
    for (long i = 0; i < n; ++i) {
        const Float80 a = g.Any();
        const Float80 b = i % 4 == 0 ? a : i % 4 == 1 ? g.Near(a) : g.Any();
        const long double ha = Hw(a);
        const long double hb = Hw(b);
        ASSERT_EQ(a == b, ha == hb) << a << " == " << b;
        ASSERT_EQ(a < b, ha < hb) << a << " < " << b;
        ASSERT_EQ(a <= b, ha <= hb) << a << " <= " << b;
        ASSERT_EQ(a > b, ha > hb) << a << " > " << b;
        ASSERT_EQ(a >= b, ha >= hb) << a << " >= " << b;
        ASSERT_EQ(IsNaN(a), std::isnan(ha)) << a;
        ASSERT_EQ(IsInf(a), std::isinf(ha)) << a;
        ASSERT_EQ(SignBit(a), std::signbit(ha)) << a;
        ASSERT_TRUE(SameBits(Abs(a), std::fabs(ha)));
        ASSERT_TRUE(SameBits(-a, -ha));
        if (!IsNaN(a) && !IsNaN(b)) {
            ASSERT_TRUE(SameBits(NextAfter(a, b), std::nextafter(ha, hb))) << a << " to " << b;
        }
    }
}

// A NaN passes through NextAfter as through a sum, quieted, its payload and
// sign kept.
TEST(Comparisons, NextAfterPassesNaNsAsTheX87Does) {
    const Float80 payload = Float80::FromBits(0x7FFF, 0xC000000000000123);
    const Float80 signalling = Float80::FromBits(0xFFFF, 0x8000000000000456);
    const Float80 cases[][2] = {{kNaN, 1},          {1, kNaN},        {-kNaN, 0},
                                {payload, 1},       {kInf, payload},  {signalling, 1},
                                {signalling, kNaN}, {payload, -kNaN}, {kNaN, kNaN}};
    for (const auto& c : cases) {
        EXPECT_TRUE(SameBits(NextAfter(c[0], c[1]), std::nextafter(Hw(c[0]), Hw(c[1]))))
            << c[0] << " to " << c[1];
    }
}

// Rounding to double: random values of every magnitude, values at and next
// to the double's ties (its 54th bit set and nothing below), in the double's
// denormal range and at its overflow edge.
TEST(ToDouble, RoundsOnceAsTheX87Does) {
    Operands g(0xD0);
    const long n = 1'000'000 * Scale();
    const Float80Scope scope;
    for (long i = 0; i < n; ++i) {
        Float80 x;
        switch (i % 4) {
            case 0:
                x = g.Any();
                break;
            case 1:
                x = g.WithExponent(g.Int(-1080, 1026));
                break;
            default: {
                // The 11 bits below a double's significand: a tie, or one
                // place to either side of it; for a double denormal, the
                // tie is higher up.
                const int exp2 = g.Int(-1080, 1024);
                const int dropped = exp2 >= -1022 ? 11 : std::min(63, 11 + (-1022 - exp2));
                std::uint64_t sig = g.Bits() | (std::uint64_t{1} << 63);
                const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
                sig &= ~((half << 1) - 1);
                sig |= half;
                const long side = g.Int(-1, 1);
                sig = static_cast<std::uint64_t>(static_cast<long long>(sig) + side);
                x = g.Signed(Float80::Scaled(sig, exp2 - 63));
                break;
            }
        }
        ASSERT_TRUE(SameDoubleBits(x.ToDouble(), static_cast<double>(Hw(x)))) << x;
    }
}

void CheckToDoubleHardCases() {
    const Float80 dmax = DBL_MAX;
    const Float80 dtiny = 0x1p-1074;
    const Float80 hard[] = {dmax,
                            dmax + 0x1p970,  // half a last place above: a tie, to infinity
                            dmax + NextAfter(Float80(0x1p970), 0),
                            dmax + 0x1p969,
                            dtiny,
                            dtiny * 0.5,  // ties between 0 and the smallest denormal
                            dtiny * 1.5,
                            dtiny * 2.5,
                            NextAfter(dtiny * 0.5, 1),
                            NextAfter(dtiny * 0.5, 0),
                            Float80(DBL_MIN) - dtiny * 0.5,
                            Float80(DBL_MIN) - dtiny * 1.5,
                            Float80(1) + 0x1p-53,
                            Float80(1) + 0x3p-53,
                            Float80(1) + 0x1p-53 + 0x1p-63,
                            1e-400_x,
                            kMax,
                            kDenormMin,
                            kInf,
                            -0.0,
                            kNaN,
                            Float80::FromBits(0x7FFF, 0xC00123456789ABCD),
                            Float80::FromBits(0x7FFF, 0x8000000000000800),  // signalling
                            Float80::FromBits(0x7FFF, 0x80000000000007FF)};
    for (Float80 x : hard) {
        EXPECT_TRUE(SameDoubleBits(x.ToDouble(), static_cast<double>(Hw(x)))) << x;
        EXPECT_TRUE(SameDoubleBits((-x).ToDouble(), static_cast<double>(-Hw(x)))) << -x;
    }
}

TEST(ToDouble, HardCasesRoundOnceAsTheX87Does) {
    const Float80Scope scope;
    CheckToDoubleHardCases();
}

TEST(ToDouble, HardCasesRoundOnceOutsideAnyScope) {
    CheckToDoubleHardCases();
    // A significand scaled into x87's denormals and beyond its largest value.
    for (int exp2 : {-16445 - 63, -16446 - 63, -16400, 16384 - 64, 16384 - 63}) {
        for (std::uint64_t sig : {std::uint64_t{1}, std::uint64_t{3}, ~std::uint64_t{0}}) {
            EXPECT_TRUE(SameBits(Float80::Scaled(sig, exp2),
                                 std::ldexp(static_cast<long double>(sig), exp2)))
                << sig << " * 2^" << exp2;
        }
    }
}

// Into the type: doubles and integers (exact), a significand times a power
// of two (rounded once), and out: the truncations.
TEST(Conversions, GiveTheX87sBits) {
    Operands g(0xC1);
    const long n = 1'000'000 * Scale();
    const Float80Scope scope;
    for (long i = 0; i < n; ++i) {
        const std::uint64_t bits = g.Bits();
        const double d = std::bit_cast<double>(bits);
        ASSERT_TRUE(SameBits(Float80(d), static_cast<long double>(d))) << std::hexfloat << d;
        const auto s = static_cast<std::int64_t>(bits >> g.Int(0, 63));
        const std::int64_t si = i % 2 ? -s : s;
        ASSERT_TRUE(SameBits(Float80(si), static_cast<long double>(si))) << si;
        ASSERT_TRUE(SameBits(Float80(bits), static_cast<long double>(bits))) << bits;
        ASSERT_TRUE(SameBits(Float80(static_cast<std::int32_t>(bits)),
                             static_cast<long double>(static_cast<std::int32_t>(bits))));

        const int exp2 = g.Int(-16520, 16400);
        const std::uint64_t sig = bits >> g.Int(0, 8);
        ASSERT_TRUE(
            SameBits(Float80::Scaled(sig, exp2), std::ldexp(static_cast<long double>(sig), exp2)))
            << sig << " * 2^" << exp2;

        // Truncation of values inside the int64 range, halves and
        // near-integers among them.
        Float80 x = g.WithExponent(g.Int(-3, 62));
        if (i % 8 == 0) {
            x = Float80(static_cast<std::int64_t>(g.Bits() >> 2)) + (i % 16 ? 0.5 : -0.5);
        }
        if (FitsInt64(x)) {
            const long double h = Hw(x);
            ASSERT_EQ(x.TruncToInt64(), static_cast<std::int64_t>(h)) << x;
            const long double t = std::trunc(h);
            ASSERT_TRUE(SameBits(x.TruncToInteger(), t == 0 ? 0.0L : t)) << x;
        }
    }
    for (Float80 x :
         {Float80(-0x1p63), NextAfter(Float80(0x1p63), 0), Float80(0.5), Float80(-0.5),
          NextAfter(Float80(1), 0), -NextAfter(Float80(1), 0), kDenormMin, Float80(-0.0)}) {
        EXPECT_EQ(x.TruncToInt64(), static_cast<std::int64_t>(Hw(x))) << x;
    }
}

// The reading of texts (the powers of ten ParseNumber meets beyond 10^27,
// and decimal and hexadecimal texts of every size) against glibc's strtold.
long double Strtold(const std::string& text) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtold_l(text.c_str(), nullptr, c_locale);
}

TEST(FromText, ReadsAsTheCLibraryDoes) {
    // Every power ParseNumber takes from a text, and the smallest and largest
    // of all: 10^4932 is the largest finite one, 10^-4951 the last that is
    // not zero.
    for (int k = -4960; k <= 4940; ++k) {
        const std::string text = "1e" + std::to_string(k);
        ASSERT_TRUE(SameBits(Float80::FromText(text), Strtold(text))) << text;
    }
    Operands g(0xF7);
    const long n = 100'000 * Scale();
    for (long i = 0; i < n; ++i) {
        std::string text = g.Bits() % 2 ? "-" : "";
        const int digits = g.Int(1, 30);
        for (int k = 0; k < digits; ++k) {
            text += static_cast<char>('0' + g.Int(k == 0 ? 1 : 0, 9));
            if (k == 0 && digits > 1) {
                text += '.';
            }
        }
        if (i % 3 == 0) {
            text += "5";  // many decimal halves
        }
        text += "e" + std::to_string(g.Int(-4970, 4940));
        ASSERT_TRUE(SameBits(Float80::FromText(text), Strtold(text))) << text;
    }
    for (const char* text : {"0x1p63", "-0x1.8p-16445", "0x1p-16446", "0x1.0000000000000001p0",
                             "0x1.00000000000000018p0", "0xffffffffffffffff8p0", "inf", "-inf", "0",
                             "-0", "1.18973149535723176502e4932", "1.18973149535723176508e4932"}) {
        EXPECT_TRUE(SameBits(Float80::FromText(text), Strtold(text))) << text;
    }
}

// NaNs keep their sign and the payload written in parentheses; texts that
// MPFR reads in its own syntax but the C library does not.
TEST(FromText, ReadsNaNsAndForeignSyntaxAsTheCLibraryDoes) {
    for (const char* text : {"nan",
                             "-nan",
                             "+nan",
                             "NaN",
                             " \tnan",
                             "nanx",
                             "nan(0x123)",
                             "-nan(0x123)",
                             "nan(123)",
                             "nan(0123)",
                             "nan()",
                             "nan(abc)",
                             "nan(_)",
                             "nan(0x123",
                             "nan(-1)",
                             "nan( 1)",
                             "nan(0x4000000000000000)",
                             "nan(0x3fffffffffffffff)",
                             "nan(0xffffffffffffffff)",
                             "nan(99999999999999999999999)",
                             "@nan@",
                             "-@inf@",
                             "1@5",
                             "0b1",
                             "-0B1",
                             "infinity",
                             "-INF",
                             "",
                             " ",
                             "-",
                             "x"}) {
        EXPECT_TRUE(SameBits(Float80::FromText(text), Strtold(text))) << text;
    }
}

// The powers and products of ParseNumber: a 19-digit integer times or over
// every power of ten up to 10^4932, at the ends of the range.
TEST(FromText, ScalingByEveryPowerOfTenGivesTheX87sBits) {
    const Float80Scope scope;
    const std::uint64_t mantissas[] = {1,
                                       7,
                                       9999999999999999999u,
                                       1000000000000000000u,
                                       1189731495357231765u,
                                       3645199531882474603u};
    for (int k = 0; k <= 4932; ++k) {
        const std::string text = "1e" + std::to_string(k);
        const Float80 p = Float80::FromText(text);
        const long double hp = Strtold(text);
        for (std::uint64_t m : mantissas) {
            ASSERT_TRUE(SameBits(Float80(m) * p, static_cast<long double>(m) * hp))
                << m << "e" << k;
            ASSERT_TRUE(SameBits(Float80(m) / p, static_cast<long double>(m) / hp))
                << m << "e-" << k;
        }
    }
}

// 18 significant digits, rounded from the exact value, ties to even: MPFR's
// against the C++ library's conversion of the x87 value.
TEST(ToDecimal18, GivesTheStandardLibrarysDigits) {
    Operands g(0x18);
    const long n = 200'000 * Scale();
    const auto check = [](Float80 x) -> ::testing::AssertionResult {
        char digits[18];
        const int e = x.ToDecimal18(digits);
        char text[40];
        const auto written = std::to_chars(std::begin(text), std::end(text), Hw(x),
                                           std::chars_format::scientific, 17);
        std::string expected(text, written.ptr);
        std::string got = std::string(1, digits[0]) + "." + std::string(digits + 1, 17) + "e" +
                          (e < 0 ? "-" : "+") + (std::abs(e) < 10 ? "0" : "") +
                          std::to_string(std::abs(e));
        if (got == expected) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "MPFR " << got << ", standard " << expected;
    };
    for (long i = 0; i < n; ++i) {
        Float80 x = Abs(g.Any());
        if (!IsFinite(x) || x == 0) {
            continue;
        }
        ASSERT_TRUE(check(x)) << x;
        // Integers of 19 and 20 digits: exact decimal ties at the 18th digit.
        const std::uint64_t m =
            (g.Bits() % 900'000'000'000'000'000u + 100'000'000'000'000'000u) * 10 + 5;
        ASSERT_TRUE(check(Float80(m))) << m;
    }
    for (Float80 x :
         {kMax, kMinNormal, kDenormMin, Float80(1), 1e4932_x, kDenormMin * 3, Float80(DBL_MAX),
          Float80(1000000000000004985u), Float80(1000000000000004995u)}) {
        EXPECT_TRUE(check(x)) << x;
    }
}

}  // namespace
}  // namespace brickcalc
