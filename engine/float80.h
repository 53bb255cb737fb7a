// The estimate's one extended type: the x87 80-bit extended format.
//
// `Float80` holds a value of that format: a 64-bit significand with its
// integer bit, x87's exponent range with its denormals (2^-16445 up to
// (2 - 2^-63) * 2^16383), signed zeros, infinities and NaNs. Values come in
// from doubles and integers (exactly), from C floating-point texts and from a
// significand and a power of two (rounded once); they go through + - * /,
// each rounding its exact result once to nearest, ties to even, into the
// format; and they go out as the nearest double (one rounding, double's
// denormals included), as an integer truncated toward zero, or as 18
// significant decimal digits rounded from the exact binary value.
//
// Nothing here checks for errors: a division by zero gives an infinity and an
// invalid operation a NaN, as the masked x87 does; arith.h turns those into
// the estimate's errors by looking at operands and results.
//
// Two implementations give the same bits for every operation. On x86 the
// processor computes (`long double` is the x87 type there); on any other
// processor, or on x86 when the build asks for it (BRICKCALC_SOFT_EXTENDED),
// GNU MPFR does, at precision 64 with x87's exponent range and its denormals
// (float80_mpfr.cpp). Code that uses the type cannot tell which one is built.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>

#if !BRICKCALC_SOFT_EXTENDED
#include <cmath>
#include <cstring>
#include <limits>
#endif

namespace brickcalc {

#if !BRICKCALC_SOFT_EXTENDED
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384 &&
                  std::numeric_limits<long double>::is_iec559,
              "the processor's long double is not the x87 extended type: configure with "
              "-DBRICKCALC_SOFT_EXTENDED=ON");
#endif

class Float80 {
  public:
    constexpr Float80() = default;
    // Implicit on purpose: doubles, counts and the formula constants enter
    // expressions exactly as written (every double and 64-bit integer is exact
    // here).
    constexpr Float80(double d);  // NOLINT(google-explicit-constructor)
    template <std::integral I>
    constexpr Float80(I n);  // NOLINT(google-explicit-constructor)

    // The format's two fields: the sign and the biased exponent (bit 15 the
    // sign, 0x7FFF for infinities and NaNs, 0 for zeros and denormals), and
    // the significand with its explicit integer bit.
    static Float80 FromBits(std::uint16_t signExponent, std::uint64_t significand);
    std::uint16_t SignExponent() const;
    std::uint64_t Significand() const;

    static Float80 Infinity() { return FromBits(0x7FFF, std::uint64_t{1} << 63); }
    static Float80 QuietNaN() { return FromBits(0x7FFF, std::uint64_t{3} << 62); }
    static Float80 Max() { return FromBits(0x7FFE, ~std::uint64_t{0}); }
    static Float80 MinNormal() { return FromBits(1, std::uint64_t{1} << 63); }
    static Float80 DenormMin() { return FromBits(0, 1); }

    // significand * 2^exp2, rounded once.
    static Float80 Scaled(std::uint64_t significand, int exp2);
    // A C floating-point text ("-1.5e-4000", "0x1p63", "inf"), rounded once;
    // the decimal point is "." whatever the locale. Text that is no number
    // reads 0; a NaN ("nan", "-nan(0x123)") keeps its sign and its payload
    // as the C library's strtold reads them.
    static Float80 FromText(std::string_view text);

    friend Float80 operator+(Float80 a, Float80 b);
    friend Float80 operator-(Float80 a, Float80 b);
    friend Float80 operator*(Float80 a, Float80 b);
    friend Float80 operator/(Float80 a, Float80 b);
    friend Float80 operator-(Float80 a);

    // IEEE comparisons: a NaN is unordered and equal to nothing, -0 == +0.
    friend bool operator==(Float80 a, Float80 b);
    friend bool operator<(Float80 a, Float80 b);
    friend bool operator<=(Float80 a, Float80 b) { return a < b || a == b; }
    friend bool operator>(Float80 a, Float80 b) { return b < a; }
    friend bool operator>=(Float80 a, Float80 b) { return b < a || a == b; }

    friend bool IsNaN(Float80 x);
    friend bool IsInf(Float80 x);
    friend bool IsFinite(Float80 x) { return !IsNaN(x) && !IsInf(x); }
    friend bool SignBit(Float80 x) { return (x.SignExponent() & 0x8000) != 0; }
    friend Float80 Abs(Float80 x) { return SignBit(x) ? -x : x; }
    // The neighbour of `from` in the direction of `to`.
    friend Float80 NextAfter(Float80 from, Float80 to);

    // The nearest double (ties to even), rounded once; beyond the double
    // range an infinity.
    double ToDouble() const;
    // Toward zero; the value must lie strictly between -2^63 - 1 and 2^63.
    std::int64_t TruncToInt64() const;
    // The same integer as an exact Float80; an integer 0 is +0.
    Float80 TruncToInteger() const;
    // The value must be finite and above 0: writes its 18 significant
    // decimal digits, rounded from the exact value (ties to even), and returns
    // the decimal exponent of the first (value = d1.d2...d18 * 10^exponent).
    int ToDecimal18(char digits[18]) const;

  private:
#if BRICKCALC_SOFT_EXTENDED
    static constexpr Float80 Make(std::uint16_t se, std::uint64_t sig) {
        Float80 x;
        x.se_ = se;
        x.sig_ = sig;
        return x;
    }
    static constexpr Float80 FromMagnitude(bool negative, std::uint64_t m) {
        if (m == 0) {
            return Make(negative ? 0x8000 : 0, 0);
        }
        const int shift = std::countl_zero(m);
        return Make(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (16383 + 63 - shift)),
                    m << shift);
    }
    std::uint64_t sig_ = 0;
    std::uint16_t se_ = 0;
#else
    constexpr explicit Float80(long double v, int) : v_(v) {}
    long double v_ = 0;
#endif
};

// The MPFR implementation sets x87's exponent range for the thread while a
// scope is open; the engine's entry points open one around their work so that
// each operation inside need not set and restore it. Nested scopes cost next
// to nothing; with the processor's arithmetic they cost nothing at all.
class Float80Scope {
  public:
#if BRICKCALC_SOFT_EXTENDED
    Float80Scope();
    ~Float80Scope();
#else
    Float80Scope() {}   // NOLINT(modernize-use-equals-default): not "unused"
    ~Float80Scope() {}  // NOLINT(modernize-use-equals-default)
#endif
    Float80Scope(const Float80Scope&) = delete;
    Float80Scope& operator=(const Float80Scope&) = delete;
};

#if BRICKCALC_SOFT_EXTENDED

// std::bit_cast where the standard library has it; Emscripten's libc++ 13
// does not, and its clang has the builtin that std::bit_cast is made of.
template <class To, class From>
constexpr To BitCast(const From& from) {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

constexpr Float80::Float80(double d) {
    const auto bits = BitCast<std::uint64_t>(d);
    const bool negative = (bits >> 63) != 0;
    const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint16_t sign = negative ? 0x8000 : 0;
    if (exponent == 0x7FF) {
        // A double's NaN keeps its payload and becomes quiet.
        se_ = sign | 0x7FFF;
        sig_ = (std::uint64_t{1} << 63) | (fraction << 11) |
               (fraction != 0 ? std::uint64_t{1} << 62 : 0);
    } else if (exponent == 0) {
        // Zeros, and double denormals, which are normal numbers here.
        *this = FromMagnitude(negative, fraction);
        if (fraction != 0) {
            se_ = static_cast<std::uint16_t>(se_ - 1074);
        }
    } else {
        se_ = static_cast<std::uint16_t>(sign | (exponent - 1023 + 16383));
        sig_ = (std::uint64_t{1} << 63) | (fraction << 11);
    }
}

template <std::integral I>
constexpr Float80::Float80(I n) {
    if constexpr (std::is_signed_v<I>) {
        const auto v = static_cast<std::int64_t>(n);
        // The magnitude in unsigned arithmetic: -2^63 has no signed negation.
        const std::uint64_t m =
            v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        *this = FromMagnitude(v < 0, m);
    } else {
        *this = FromMagnitude(false, static_cast<std::uint64_t>(n));
    }
}

inline Float80 Float80::FromBits(std::uint16_t signExponent, std::uint64_t significand) {
    return Make(signExponent, significand);
}
inline std::uint16_t Float80::SignExponent() const {
    return se_;
}
inline std::uint64_t Float80::Significand() const {
    return sig_;
}
inline Float80 operator-(Float80 a) {
    return Float80::Make(static_cast<std::uint16_t>(a.se_ ^ 0x8000), a.sig_);
}
inline bool IsNaN(Float80 x) {
    return (x.se_ & 0x7FFF) == 0x7FFF && (x.sig_ << 1) != 0;
}
inline bool IsInf(Float80 x) {
    return (x.se_ & 0x7FFF) == 0x7FFF && (x.sig_ << 1) == 0;
}
inline bool operator==(Float80 a, Float80 b) {
    if (IsNaN(a) || IsNaN(b)) {
        return false;
    }
    if ((a.sig_ | b.sig_) == 0) {
        return true;  // -0 == +0
    }
    return a.se_ == b.se_ && a.sig_ == b.sig_;
}
inline bool operator<(Float80 a, Float80 b) {
    if (IsNaN(a) || IsNaN(b) || (a.sig_ | b.sig_) == 0) {
        return false;
    }
    const bool na = SignBit(a);
    const bool nb = SignBit(b);
    if (na != nb) {
        return na;
    }
    // Canonical encodings order by magnitude as (exponent, significand).
    const auto ea = a.se_ & 0x7FFF;
    const auto eb = b.se_ & 0x7FFF;
    const bool smaller = ea != eb ? ea < eb : a.sig_ < b.sig_;
    const bool larger = ea != eb ? ea > eb : a.sig_ > b.sig_;
    return na ? larger : smaller;
}

#else  // the x87

constexpr Float80::Float80(double d) : v_(d) {}
template <std::integral I>
constexpr Float80::Float80(I n) : v_(static_cast<long double>(n)) {}

inline Float80 Float80::FromBits(std::uint16_t signExponent, std::uint64_t significand) {
    long double v = 0;
    unsigned char bytes[sizeof v] = {};
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signExponent, 2);
    std::memcpy(&v, bytes, sizeof v);
    return Float80(v, 0);
}
inline std::uint16_t Float80::SignExponent() const {
    std::uint16_t se = 0;
    std::memcpy(&se, reinterpret_cast<const unsigned char*>(&v_) + 8, 2);
    return se;
}
inline std::uint64_t Float80::Significand() const {
    std::uint64_t sig = 0;
    std::memcpy(&sig, &v_, 8);
    return sig;
}
inline Float80 Float80::Scaled(std::uint64_t significand, int exp2) {
    return Float80(std::ldexp(static_cast<long double>(significand), exp2), 0);
}
inline Float80 operator+(Float80 a, Float80 b) {
    return Float80(a.v_ + b.v_, 0);
}
inline Float80 operator-(Float80 a, Float80 b) {
    return Float80(a.v_ - b.v_, 0);
}
inline Float80 operator*(Float80 a, Float80 b) {
    return Float80(a.v_ * b.v_, 0);
}
inline Float80 operator/(Float80 a, Float80 b) {
    return Float80(a.v_ / b.v_, 0);
}
inline Float80 operator-(Float80 a) {
    return Float80(-a.v_, 0);
}
inline bool operator==(Float80 a, Float80 b) {
    return a.v_ == b.v_;
}
inline bool operator<(Float80 a, Float80 b) {
    return a.v_ < b.v_;
}
inline bool IsNaN(Float80 x) {
    return std::isnan(x.v_);
}
inline bool IsInf(Float80 x) {
    return std::isinf(x.v_);
}
inline Float80 NextAfter(Float80 from, Float80 to) {
    return Float80(std::nextafter(from.v_, to.v_), 0);
}
inline double Float80::ToDouble() const {
    return static_cast<double>(v_);
}
inline std::int64_t Float80::TruncToInt64() const {
    return static_cast<std::int64_t>(v_);
}
// It avoids the rounding-mode switch that an x87 integer conversion costs:
// adding 2^63 to a magnitude of at most 2^63 leaves no fraction bits, so the
// sum is that magnitude rounded to an integer, and subtracting 2^63 again is
// exact.
inline Float80 Float80::TruncToInteger() const {
    const long double a = std::fabs(v_);
    long double r = (a + 0x1p63L) - 0x1p63L;
    if (r > a) {
        r -= 1;
    }
    return Float80(std::signbit(v_) && r != 0 ? -r : r, 0);
}

#endif

}  // namespace brickcalc
