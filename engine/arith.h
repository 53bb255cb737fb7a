// Extended-precision arithmetic with the error rules of the estimate.
//
// Every formula of the estimate is evaluated in x87 extended precision
// (64-bit significand) and rounded to a double only where a named quantity is
// stored. `Extended` carries such an intermediate value; each operation checks
// its result by value and throws `ArithmeticError` where IEEE arithmetic would
// raise an unmasked exception the estimate treats as fatal: division by zero,
// invalid operation and overflow. Underflow, denormals and inexact results are
// silent, and an infinity passes through sums and products.
//
// The checks look at operands and results only. Hardware traps and the FPU
// status flags are never consulted: the optimiser is free to move a flag test
// across the operation it was meant to guard.
#pragma once

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

namespace brickcalc {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the estimate needs the x87 80-bit extended type (64-bit significand)");
static_assert(std::numeric_limits<long double>::is_iec559);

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

class ArithmeticError : public std::exception {
  public:
    explicit ArithmeticError(ArithmeticErrorKind kind) noexcept : kind_(kind) {}
    ArithmeticErrorKind kind() const noexcept { return kind_; }
    const char* what() const noexcept override { return ArithmeticMessage(kind_); }

  private:
    ArithmeticErrorKind kind_;
};

[[noreturn]] void ThrowArithmetic(ArithmeticErrorKind kind);

class Extended {
  public:
    constexpr Extended() = default;
    // Implicit on purpose: doubles, counts and the formula constants enter
    // expressions exactly as written (every double and int32 is exact here).
    constexpr Extended(long double v) : v_(v) {}  // NOLINT(google-explicit-constructor)

    constexpr long double value() const { return v_; }

    friend Extended operator+(Extended a, Extended b) { return CheckSum(a.v_, b.v_, a.v_ + b.v_); }
    friend Extended operator-(Extended a, Extended b) { return CheckSum(a.v_, b.v_, a.v_ - b.v_); }
    friend Extended operator*(Extended a, Extended b) {
        const long double r = a.v_ * b.v_;
        if (std::isnan(r) && !std::isnan(a.v_) && !std::isnan(b.v_)) {
            ThrowArithmetic(ArithmeticErrorKind::InvalidOperation);  // 0 * inf
        }
        if (std::isinf(r) && std::isfinite(a.v_) && std::isfinite(b.v_)) {
            ThrowArithmetic(ArithmeticErrorKind::Overflow);
        }
        return r;
    }
    friend Extended operator/(Extended a, Extended b) {
        if (b.v_ == 0 && !std::isnan(a.v_)) {
            if (a.v_ == 0) {
                ThrowArithmetic(ArithmeticErrorKind::InvalidOperation);  // 0 / 0
            }
            if (std::isfinite(a.v_)) {
                ThrowArithmetic(ArithmeticErrorKind::DivisionByZero);
            }
            // inf / 0 is an exact infinity, no exception.
        }
        const long double r = a.v_ / b.v_;
        if (std::isnan(r) && !std::isnan(a.v_) && !std::isnan(b.v_)) {
            ThrowArithmetic(ArithmeticErrorKind::InvalidOperation);  // inf / inf
        }
        if (std::isinf(r) && std::isfinite(a.v_) && std::isfinite(b.v_)) {
            ThrowArithmetic(ArithmeticErrorKind::Overflow);
        }
        return r;
    }

    // Ordered comparisons of a NaN are invalid operations, as on the x87.
    friend bool operator<(Extended a, Extended b) {
        CheckOrdered(a, b);
        return a.v_ < b.v_;
    }
    friend bool operator>(Extended a, Extended b) {
        CheckOrdered(a, b);
        return a.v_ > b.v_;
    }
    friend bool operator<=(Extended a, Extended b) {
        CheckOrdered(a, b);
        return a.v_ <= b.v_;
    }
    friend bool operator>=(Extended a, Extended b) {
        CheckOrdered(a, b);
        return a.v_ >= b.v_;
    }

  private:
    static Extended CheckSum(long double a, long double b, long double r) {
        if (std::isnan(r) && !std::isnan(a) && !std::isnan(b)) {
            ThrowArithmetic(ArithmeticErrorKind::InvalidOperation);  // inf - inf
        }
        if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) {
            ThrowArithmetic(ArithmeticErrorKind::Overflow);
        }
        return r;
    }
    static void CheckOrdered(Extended a, Extended b) {
        if (std::isnan(a.v_) || std::isnan(b.v_)) {
            ThrowArithmetic(ArithmeticErrorKind::InvalidOperation);
        }
    }

    long double v_ = 0;
};

// Rounds an extended value to the double that a named quantity stores. A
// finite value beyond the double range is an overflow; infinities and NaNs
// are stored as they are.
inline double Store(Extended x) {
    const double d = static_cast<double>(x.value());
    if (std::isinf(d) && std::isfinite(x.value())) {
        ThrowArithmetic(ArithmeticErrorKind::Overflow);
    }
    return d;
}

// Truncates toward zero to a signed 64-bit integer; a NaN, an infinity or a
// value outside the int64 range is an invalid operation.
inline std::int64_t TruncToInt64(Extended x) {
    const long double v = x.value();
    // -2^63 - 1 and 2^63 are exact in a 64-bit significand.
    if (!(v > -0x1p63L - 1 && v < 0x1p63L)) {
        ThrowArithmetic(ArithmeticErrorKind::InvalidOperation);
    }
    return static_cast<std::int64_t>(v);
}

// The same truncation and range check as TruncToInt64, giving the integer as
// an (exact) extended value. It avoids the rounding-mode switch that an x87
// integer conversion costs: adding 2^63 to a magnitude of at most 2^63 leaves
// no fraction bits, so the sum is that magnitude rounded to an integer, and
// subtracting 2^63 again is exact.
inline long double TruncToInt64AsExtended(Extended x) {
    const long double v = x.value();
    if (!(v > -0x1p63L - 1 && v < 0x1p63L)) {
        ThrowArithmetic(ArithmeticErrorKind::InvalidOperation);
    }
    const long double a = std::fabs(v);
    long double r = (a + 0x1p63L) - 0x1p63L;
    if (r > a) {
        r -= 1;
    }
    return std::signbit(v) && r != 0 ? -r : r;
}

}  // namespace brickcalc
