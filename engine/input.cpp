/*
 * Turns typed text into the numbers of the input record. `ParseNumber` scans leading blanks, one
 * sign, digits with "," or "." as the point, and an optional exponent. It keeps at most 19
 * significant digits as a 64-bit integer plus a decimal scale, multiplies or divides that by a
 * power of ten in extended precision, and rounds the result once to a double. `ReadSpinText` reads
 * a count box as a decimal int32 or a 32-bit hexadecimal pattern and flags whether the whole text
 * was a number.
 */
#include "engine/input.h"

#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <span>

#include "engine/arith.h"

namespace brickcalc {
namespace {

// A combined power above this gives an infinity and one below its negative gives a zero before any
// scaling, so the int passed to `PowerOfTen` stays within ±4932.
constexpr int kMaxDecimalExponent = 4932;  // beyond it the extended range ends
// The largest 19-digit mantissa, 9999999999999999999, is below 2^64 (about 1.8e19), so `mantissa *
// 10 + digit` never wraps.
constexpr int kSignificantDigits = 19;
// Once the exponent reaches this, further digits are skipped; a value just below it times 10 plus
// 9 still fits a long long.
constexpr long long kExponentSaturation = 100'000'000'000'000'000;  // 10^17

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// 10^n rounded to the nearest extended value (ties to even). Up to 10^27
// (5^27 < 2^64) it is exact: 5^n as an integer, times 2^n. Beyond, the
// reading of "1eN" rounds the exact power once, as the reading rule wants.
Float80 PowerOfTen(int n) {
    static constexpr int kExact = 27;
    static const auto exact = [] {
        std::array<Float80, kExact + 1> p{};
        std::uint64_t five_power = 1;
        for (int i = 0; i <= kExact; ++i) {
            p[static_cast<std::size_t>(i)] = Float80::Scaled(five_power, i);
            five_power *= 5;
        }
        return p;
    }();
    // `n` is never negative here: `ParseNumber` passes `power` or `-power` only on the branch
    // where that is positive.
    if (n <= kExact) {
        return exact[static_cast<std::size_t>(n)];
    }
    // The exponent text is built from "1e" and at most four digits, e.g. n = 30 gives "1e30";
    // "1e4932" fills six of the eight chars.
    char text[8] = {'1', 'e'};
    const auto exponent = std::to_chars(text + 2, std::end(text), n);
    return Float80::FromText(std::string_view(text, static_cast<std::size_t>(exponent.ptr - text)));
}

double ToDouble(Float80 v) {
    if (v != 0 && Abs(v) < std::numeric_limits<double>::denorm_min()) {
        return SignBit(v) ? -0.0 : 0.0;
    }
    return v.ToDouble();  // beyond the double range: an infinity, silently
}

// `substr` stops at the end of the text, so a word that runs past it compares unequal; `at` must
// not exceed the size.
bool StartsWith(std::string_view text, std::size_t at, std::string_view word) {
    return text.substr(at, word.size()) == word;
}

}  // namespace

double ParseNumber(std::string_view text) {
    const Float80Scope scope;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && IsAsciiSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    bool signed_ = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        signed_ = true;
        ++i;
    }
    // INF and NAN count only after an explicit sign: "INF" alone reads no digits and gives 0, and
    // "-NAN" gives a NaN with no sign applied.
    if (signed_) {
        if (StartsWith(text, i, "INF")) {
            return negative ? -std::numeric_limits<double>::infinity()
                            : std::numeric_limits<double>::infinity();
        }
        if (StartsWith(text, i, "NAN")) {
            return std::numeric_limits<double>::quiet_NaN();
        }
    }
    // Every no-number result keeps the sign: "-" or "-abc" gives -0.
    const double zero = negative ? -0.0 : 0.0;

    std::uint64_t mantissa = 0;
    int significant = 0;
    long long scale = 0;  // power of ten the point and the dropped digits give
    bool any_digit = false;
    bool point = false;
    for (; i < n; ++i) {
        // "1,5" reads as 1.5; a second separator of either kind ends the number.
        const char c = text[i] == ',' ? '.' : text[i];
        if (IsDigit(c)) {
            any_digit = true;
            // Leading zeros add no significant digit but still shift the scale after the point:
            // "0.005" gives mantissa 5 and scale -3.
            if (significant == 0 && c == '0') {
                scale -= point ? 1 : 0;
            } else if (significant < kSignificantDigits) {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
                ++significant;
                scale -= point ? 1 : 0;
            } else {
                // Dropped, not rounded, but it keeps its place value.
                scale += point ? 0 : 1;
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            // Anything else ends the digits; text after them is ignored except for an exponent.
            break;
        }
    }
    if (!any_digit) {
        return zero;
    }

    long long exponent = 0;
    // An "e" with no digits after it leaves the exponent 0, so "5e" reads 5.
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exp_negative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exp_negative = text[i] == '-';
            ++i;
        }
        for (; i < n && IsDigit(text[i]); ++i) {
            // Saturate far beyond any exponent that could still give a number,
            // but above any place value a text in memory can give the digits:
            // the two still offset each other.
            if (exponent < kExponentSaturation) {
                exponent = exponent * 10 + (text[i] - '0');
            }
        }
        exponent = exp_negative ? -exponent : exponent;
    }
    // All-zero digits give a signed zero whatever the exponent, e.g. "-0e9999" is -0.
    if (mantissa == 0) {
        return zero;
    }

    // For "1.5e3": mantissa 15, scale -1 and exponent 3 give power 2, so 15 × 100 = 1500.
    const long long power = exponent + scale;
    if (power > kMaxDecimalExponent) {
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    }
    if (power < -kMaxDecimalExponent) {
        return zero;
    }
    const Extended integer = mantissa;
    // A whole number needs no scaling: times 10^0 it stays exact.
    const Extended scaled = power == 0  ? integer
                            : power > 0 ? integer * PowerOfTen(static_cast<int>(power))
                                        : integer / PowerOfTen(static_cast<int>(-power));
    const double magnitude = ToDouble(scaled.value());
    return negative ? -magnitude : magnitude;
}

// Only spaces are skipped here, not tabs or other blanks.
TSpinReading ReadSpinText(std::string_view text) {
    const TSpinReading not_a_number{};
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (StartsWith(text, i, "0x") || StartsWith(text, i, "0X")) {
        hex = true;
        i += 2;
    } else if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        i += 1;
    }
    // Nothing left after the sign or prefix ("", "-", "$", "0x") is not a whole number.
    if (i == n) {
        return not_a_number;
    }
    std::uint64_t v = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (IsDigit(c)) {
            digit = static_cast<unsigned>(c - '0');
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return not_a_number;
        }
        v = v * (hex ? 16 : 10) + digit;
        // Checked after each digit, so v stays at most 2^32 - 1 and the next `v * 16 + 15` cannot
        // wrap.
        if (v > 0xFFFFFFFFull) {
            return not_a_number;
        }
    }
    if (hex) {
        // A 32-bit pattern: $FFFFFFFF is -1.
        const auto bits = static_cast<std::uint32_t>(v);
        // A negative hexadecimal value is the two's complement of the pattern: "-$1" gives 0u - 1
        // = FFFFFFFF, read as -1.
        return {static_cast<std::int32_t>(negative ? 0u - bits : bits), true};
    }
    // "-2147483648" fits and is accepted; "2147483648" does not and reads as not a number.
    const long long value = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return not_a_number;
    }
    return {static_cast<std::int32_t>(value), true};
}

}  // namespace brickcalc
