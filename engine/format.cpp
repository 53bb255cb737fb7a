#include "format.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "arith.h"
#include "bigint.h"

namespace brickcalc {
namespace {

using detail::BigUInt;

constexpr std::uint64_t kTen15 = 1000000000000000ull;
constexpr std::uint64_t kTen17 = 100000000000000000ull;
constexpr std::uint64_t kTen18 = 1000000000000000000ull;

// Where the exact value lies between two neighbouring integers.
enum class Fraction { Zero, BelowHalf, Half, AboveHalf };

struct ScaledValue {
    std::uint64_t whole;  // floor(x * 10^s)
    Fraction rest;
};

// floor(num / den) for a quotient known to fit 64 bits; `num` keeps the
// remainder. Only numbers of 10^18 and more, and those with huge binary
// exponents, come this way.
std::uint64_t DivideSmallQuotient(BigUInt& num, const BigUInt& den) {
    BigUInt step = den;
    step.ShiftLeft(63);
    std::uint64_t q = 0;
    for (int bit = 63; bit >= 0; --bit) {
        if (Compare(num, step) >= 0) {
            num.Sub(step);
            q |= std::uint64_t{1} << bit;
        }
        step.ShiftRight1();
    }
    return q;
}

__extension__ typedef unsigned __int128 UInt128;

// 10^0 to 10^19, all that fit 64 bits.
constexpr auto kPow10U64 = [] {
    std::array<std::uint64_t, 20> t{};
    std::uint64_t p = 1;
    for (std::size_t i = 0; i < t.size(); ++i) {
        t[i] = p;
        if (i + 1 < t.size()) {
            p *= 10;
        }
    }
    return t;
}();

// Exact x * 10^s for x = m * 2^be, where the result is below 2^64.
ScaledValue Scale(std::uint64_t m, int be, int s) {
    if (s >= 0 && s <= 19 && be < 0 && be > -128) {
        // From 0.01 to 2^64, most numbers of a report: the product fits 128 bits.
        const UInt128 n = static_cast<UInt128>(m) * kPow10U64[s];
        const int shift = -be;
        const UInt128 restMask = (static_cast<UInt128>(1) << (shift - 1)) - 1;
        const bool half = ((n >> (shift - 1)) & 1) != 0;
        const bool below = (n & restMask) != 0;
        return {static_cast<std::uint64_t>(n >> shift),
                half ? (below ? Fraction::AboveHalf : Fraction::Half)
                     : (below ? Fraction::BelowHalf : Fraction::Zero)};
    }
    if (s >= 0) {
        BigUInt n(m);
        n.MulPow10(s);
        if (be >= 0) {
            n.ShiftLeft(be);
            return {n.Bits64At(0), Fraction::Zero};
        }
        const int shift = -be;
        ScaledValue r{n.Bits64At(shift), Fraction::Zero};
        const bool half = n.TestBit(shift - 1);
        const bool below = n.AnyBitBelow(shift - 1);
        r.rest = half ? (below ? Fraction::AboveHalf : Fraction::Half)
                      : (below ? Fraction::BelowHalf : Fraction::Zero);
        return r;
    }
    BigUInt num(m);
    BigUInt den(1);
    den.MulPow10(-s);
    if (be >= 0) {
        num.ShiftLeft(be);
    } else {
        den.ShiftLeft(-be);
    }
    ScaledValue r{DivideSmallQuotient(num, den), Fraction::Zero};
    if (!num.IsZero()) {
        num.ShiftLeft(1);
        const int c = Compare(num, den);
        r.rest = c < 0 ? Fraction::BelowHalf : (c == 0 ? Fraction::Half : Fraction::AboveHalf);
    }
    return r;
}

// |x| to 18 significant digits, ties to even: digits in [10^17, 10^18) and the
// decimal exponent of the first digit.
struct Decimal18 {
    std::uint64_t digits;
    int exponent;
};

// ax = m * 2^be with the top bit of m set, for a finite ax > 0.
struct Binary {
    std::uint64_t m;
    int be;
};

Binary Decompose(long double ax) {
    // The x87 layout: a 64-bit significand with an explicit integer bit, then
    // the sign and 15 bits of exponent biased by 16383. Reading the bits spares
    // frexp/ldexp and the integer conversion of their result.
    std::uint64_t m = 0;
    std::uint16_t signExp = 0;
    std::memcpy(&m, &ax, sizeof m);
    std::memcpy(&signExp, reinterpret_cast<const unsigned char*>(&ax) + sizeof m, sizeof signExp);
    const int biased = signExp & 0x7FFF;
    if ((m >> 63) != 0 && biased != 0) {
        return {m, biased - 16383 - 63};
    }
    // Denormals (and encodings arithmetic never produces): the slow way.
    int e2 = 0;
    const long double fr = std::frexp(ax, &e2);  // ax = fr * 2^e2, fr in [0.5, 1)
    return {static_cast<std::uint64_t>(std::ldexp(fr, 64)), e2 - 64};
}

// floor(e * log10(2)), exact for every |e| below 16600 (checked over that
// whole range against the extended-precision product).
constexpr int FloorLog10Pow2(int e) {
    return static_cast<int>((static_cast<std::int64_t>(e) * 1292913986) >> 32);
}

Decimal18 ToDecimal18(long double ax) {
    const auto [m, be] = Decompose(ax);
    // ax lies in [2^(be+63), 2^(be+64)), so its decimal exponent is k0 or k0 + 1.
    const int k0 = FloorLog10Pow2(be + 63);
    ScaledValue v = Scale(m, be, 17 - k0);
    int k = k0;
    std::uint64_t d = v.whole;
    bool up = false;
    if (d >= kTen18) {
        // 19 digits: the last one and the rest decide the 18-digit rounding.
        ++k;
        const std::uint64_t last = d % 10;
        d /= 10;
        up = last > 5 || (last == 5 && (v.rest != Fraction::Zero || (d & 1) != 0));
    } else {
        up = v.rest == Fraction::AboveHalf || (v.rest == Fraction::Half && (d & 1) != 0);
    }
    if (up && ++d == kTen18) {
        d = kTen17;
        ++k;
    }
    return {d, k};
}

void AppendDigits(std::string& out, const char* digits, int count) {
    out.append(digits, count);
}

}  // namespace

long double RoundHalfAway(double x, int decimals) {
    long double ten_power = 1;
    for (int i = 0; i < decimals; ++i) {
        ten_power *= 10;
    }
    const long double f = 1.0L / ten_power;  // rounded once to extended
    const Extended value = x;
    const Extended q = value >= 0 ? value / f + 0.5L : value / f - 0.5L;
    // n as an exact extended value: the same number as the int64 the rule
    // speaks of, and always +0 when it is 0.
    const long double n = TruncToInt64AsExtended(q);
    return n * f;
}

void AppendNumber(std::string& out, long double x) {
    if (std::isnan(x)) {
        out += "NAN";
        return;
    }
    if (std::isinf(x)) {
        out += x < 0 ? "-INF" : "INF";
        return;
    }
    if (x == 0) {
        out += '0';
        return;
    }
    const Decimal18 d18 = ToDecimal18(std::fabs(x));
    // To 15 digits by the 16th: 5 or more rounds the prefix up.
    std::uint64_t p = d18.digits / 1000;
    int k = d18.exponent;
    if ((d18.digits / 100) % 10 >= 5 && ++p == kTen15) {
        p = kTen15 / 10;
        ++k;
    }
    char buf[15];
    for (int i = 14; i >= 0; --i) {
        buf[i] = static_cast<char>('0' + p % 10);
        p /= 10;
    }
    int n = 15;
    while (n > 1 && buf[n - 1] == '0') {
        --n;
    }
    const int e = k + 1;  // the value is 0.d1d2...dn * 10^e
    if (x < 0) {
        out += '-';
    }
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-e), '0');
            AppendDigits(out, buf, n);
        } else if (n <= e) {
            AppendDigits(out, buf, n);
            out.append(static_cast<std::size_t>(e - n), '0');
        } else {
            AppendDigits(out, buf, e);
            out += '.';
            AppendDigits(out, buf + e, n - e);
        }
        return;
    }
    out += buf[0];
    if (n > 1) {
        out += '.';
        AppendDigits(out, buf + 1, n - 1);
    }
    out += 'E';
    int exp10 = e - 1;
    if (exp10 < 0) {
        out += '-';
        exp10 = -exp10;
    }
    char ebuf[8];
    int len = 0;
    do {
        ebuf[len++] = static_cast<char>('0' + exp10 % 10);
        exp10 /= 10;
    } while (exp10 != 0);
    while (len > 0) {
        out += ebuf[--len];
    }
}

std::string FormatNumber(long double x) {
    std::string s;
    AppendNumber(s, x);
    return s;
}

}  // namespace brickcalc
