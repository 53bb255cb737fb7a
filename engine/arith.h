// Extended-precision arithmetic with the error rules of the estimate.
//
// Every formula of the estimate is evaluated in the x87 extended format
// (`Float80`, float80.h: 64-bit significand) and rounded to a double only
// where a named quantity is stored. `Extended` carries such an intermediate
// value (`NanCheckedExtended` in the masonry stage, where a NaN operand is
// itself an error); each operation checks its result by value and throws
// `ArithmeticError` where IEEE arithmetic would raise an unmasked exception
// the estimate treats as fatal: division by zero, invalid operation and
// overflow. Underflow, denormals and inexact results are silent, and an
// infinity passes through sums and products.
//
// The checks look at operands and results only. Hardware traps and the FPU
// status flags are never consulted: the optimiser is free to move a flag test
// across the operation it was meant to guard, and the MPFR build has none.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <string_view>

#include "engine/float80.h"

namespace brickcalc {

// The one list of arithmetic failures; each kind has the one message the error
// box shows (the box adds the final ".").
enum class ArithmeticErrorKind {
    DivisionByZero,    // finite non-zero / 0
    InvalidOperation,  // 0/0, inf-inf, 0*inf, inf/inf, NaN compared or rounded,
                       // an integer conversion out of range
    Overflow,          // finite result beyond the extended range, or a finite
                       // extended value stored into a double beyond its range
};

const char* ArithmeticMessage(ArithmeticErrorKind kind) noexcept;

// A failure's message as the error box shows it (UTF-8): a "." is appended
// when the code of the last character is above that of ".", so ".", "!", ")"
// and a blank end a message unchanged and an empty message stays empty. Any
// character outside ASCII sorts above ".", and so does each of its UTF-8 bytes.
std::string ErrorBoxText(std::string_view message);

class ArithmeticError : public std::exception {
  public:
    explicit ArithmeticError(ArithmeticErrorKind kind) noexcept : kind_(kind) {}
    ArithmeticErrorKind kind() const noexcept { return kind_; }
    const char* what() const noexcept override { return ArithmeticMessage(kind_); }

  private:
    ArithmeticErrorKind kind_;
};

[[noreturn]] void ThrowArithmetic(ArithmeticErrorKind kind);

// What an operation does with a NaN operand. The x87 lets a quiet NaN pass
// through sums and products silently; the masonry stage must not, because its
// results are shown as they are (a NaN brick length would reach the report's
// line of brick sizes), so there a NaN operand is the invalid operation.
enum class TNanOperands { Pass, Invalid };

template <TNanOperands Nan>
class BasicExtended {
  public:
    constexpr BasicExtended() = default;
    // Implicit on purpose: doubles, counts and the formula constants enter
    // expressions exactly as written (every double and int32 is exact here).
    constexpr BasicExtended(Float80 v) : v_(v) {}  // NOLINT(google-explicit-constructor)
    constexpr BasicExtended(double v) : v_(v) {}   // NOLINT(google-explicit-constructor)
    template <std::integral I>
    constexpr BasicExtended(I v) : v_(v) {}  // NOLINT(google-explicit-constructor)

    constexpr Float80 value() const { return v_; }

    friend BasicExtended operator+(BasicExtended a, BasicExtended b) {
        return CheckSum(a.v_, b.v_, a.v_ + b.v_);
    }
    friend BasicExtended operator-(BasicExtended a, BasicExtended b) {
        return CheckSum(a.v_, b.v_, a.v_ - b.v_);
    }
    friend BasicExtended operator*(BasicExtended a, BasicExtended b) {
        CheckOperands(a, b);
        const Float80 r = a.v_ * b.v_;
        if (IsNaN(r) && !IsNaN(a.v_) && !IsNaN(b.v_)) {
            ThrowArithmetic(ArithmeticErrorKind::InvalidOperation);  // 0 * inf
        }
        if (IsInf(r) && IsFinite(a.v_) && IsFinite(b.v_)) {
            ThrowArithmetic(ArithmeticErrorKind::Overflow);
        }
        return r;
    }
    friend BasicExtended operator/(BasicExtended a, BasicExtended b) {
        CheckOperands(a, b);
        if (b.v_ == 0 && !IsNaN(a.v_)) {
            if (a.v_ == 0) {
                ThrowArithmetic(ArithmeticErrorKind::InvalidOperation);  // 0 / 0
            }
            if (IsFinite(a.v_)) {
                ThrowArithmetic(ArithmeticErrorKind::DivisionByZero);
            }
            // inf / 0 is an exact infinity, no exception.
        }
        const Float80 r = a.v_ / b.v_;
        if (IsNaN(r) && !IsNaN(a.v_) && !IsNaN(b.v_)) {
            ThrowArithmetic(ArithmeticErrorKind::InvalidOperation);  // inf / inf
        }
        if (IsInf(r) && IsFinite(a.v_) && IsFinite(b.v_)) {
            ThrowArithmetic(ArithmeticErrorKind::Overflow);
        }
        return r;
    }

    // Ordered comparisons of a NaN are invalid operations, as on the x87.
    friend bool operator<(BasicExtended a, BasicExtended b) {
        CheckOrdered(a, b);
        return a.v_ < b.v_;
    }
    friend bool operator>(BasicExtended a, BasicExtended b) {
        CheckOrdered(a, b);
        return a.v_ > b.v_;
    }
    friend bool operator<=(BasicExtended a, BasicExtended b) {
        CheckOrdered(a, b);
        return a.v_ <= b.v_;
    }
    friend bool operator>=(BasicExtended a, BasicExtended b) {
        CheckOrdered(a, b);
        return a.v_ >= b.v_;
    }

  private:
    static void CheckOperands(BasicExtended a, BasicExtended b) {
        if constexpr (Nan == TNanOperands::Invalid) {
            if (IsNaN(a.v_) || IsNaN(b.v_)) {
                ThrowArithmetic(ArithmeticErrorKind::InvalidOperation);
            }
        }
    }
    static BasicExtended CheckSum(Float80 a, Float80 b, Float80 r) {
        CheckOperands(a, b);
        if (IsNaN(r) && !IsNaN(a) && !IsNaN(b)) {
            ThrowArithmetic(ArithmeticErrorKind::InvalidOperation);  // inf - inf
        }
        if (IsInf(r) && IsFinite(a) && IsFinite(b)) {
            ThrowArithmetic(ArithmeticErrorKind::Overflow);
        }
        return r;
    }
    static void CheckOrdered(BasicExtended a, BasicExtended b) {
        if (IsNaN(a.v_) || IsNaN(b.v_)) {
            ThrowArithmetic(ArithmeticErrorKind::InvalidOperation);
        }
    }

    Float80 v_;
};

// The reading of the inputs, the first stage and the rounding: a NaN passes
// through sums and products and fails where it is compared or rounded.
using Extended = BasicExtended<TNanOperands::Pass>;
// The masonry stage.
using NanCheckedExtended = BasicExtended<TNanOperands::Invalid>;

// Rounds an extended value to the double that a named quantity stores. A
// finite value beyond the double range is an overflow; infinities and NaNs
// are stored as they are.
template <TNanOperands Nan>
double Store(BasicExtended<Nan> x) {
    const double d = x.value().ToDouble();
    if (std::isinf(d) && IsFinite(x.value())) {
        ThrowArithmetic(ArithmeticErrorKind::Overflow);
    }
    return d;
}
inline double Store(Float80 x) {
    return Store(Extended(x));
}

// Whether truncating toward zero gives a signed 64-bit integer: -2^63 - 1 and
// 2^63 are exact in a 64-bit significand. False for a NaN or an infinity.
inline bool FitsInt64(Float80 v) {
    static const Float80 below = Float80::FromBits(0xC03E, 0x8000000000000001);  // -2^63 - 1
    return v > below && v < Float80(0x1p63);
}

// Truncates toward zero to a signed 64-bit integer; a NaN, an infinity or a
// value outside the int64 range is an invalid operation.
inline std::int64_t TruncToInt64(Extended x) {
    if (!FitsInt64(x.value())) {
        ThrowArithmetic(ArithmeticErrorKind::InvalidOperation);
    }
    return x.value().TruncToInt64();
}

// The same truncation and range check as TruncToInt64, giving the integer as
// an (exact) extended value.
inline Float80 TruncToInt64AsExtended(Extended x) {
    if (!FitsInt64(x.value())) {
        ThrowArithmetic(ArithmeticErrorKind::InvalidOperation);
    }
    return x.value().TruncToInteger();
}

}  // namespace brickcalc
