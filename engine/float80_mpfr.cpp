// The extended type on GNU MPFR: every operation is MPFR's, correctly rounded
// at precision 64 in x87's exponent range, followed by mpfr_subnormalize,
// which rounds a result in the denormal range once more to the bits a
// denormal has, without double rounding. The values live in the x87 encoding
// and are handed to MPFR through its custom interface, on the stack, with no
// allocation.
#include <bit>
#include <cstdint>  // before mpfr.h: its intmax_t functions
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <mpfr.h>

#include "engine/float80.h"

namespace brickcalc {
namespace {

constexpr mpfr_prec_t kPrecision = 64;
// MPFR writes a value as 0.1ddd * 2^e. x87's largest finite value is
// (1 - 2^-64) * 2^16384, its smallest normal 0.1 * 2^-16381 and its smallest
// denormal 0.1 * 2^-16444.
constexpr mpfr_exp_t kEmax = 16384;
constexpr mpfr_exp_t kEminNormal = -16381;
constexpr mpfr_exp_t kEmin = -16444;
constexpr int kBias = 16382;  // biased x87 exponent = MPFR exponent + kBias

static_assert(GMP_NUMB_BITS == 64 || GMP_NUMB_BITS == 32, "limbs without nails");
constexpr int kLimbs = 64 / GMP_NUMB_BITS;

thread_local int scope_depth = 0;
thread_local mpfr_exp_t saved_emin = 0;
thread_local mpfr_exp_t saved_emax = 0;

// One MPFR number of precision 64 with its significand beside it.
class Value {
  public:
    Value() { mpfr_custom_init_set(x_, MPFR_ZERO_KIND, 0, kPrecision, limbs_); }
    explicit Value(Float80 v) {
        const std::uint16_t se = v.SignExponent();
        const std::uint64_t sig = v.Significand();
        const int sign = (se & 0x8000) != 0 ? -1 : 1;
        const int biased = se & 0x7FFF;
        if (biased == 0x7FFF) {
            const int kind = (sig << 1) != 0 ? MPFR_NAN_KIND : MPFR_INF_KIND;
            mpfr_custom_init_set(x_, sign * kind, 0, kPrecision, limbs_);
        } else if (sig == 0) {
            mpfr_custom_init_set(x_, sign * MPFR_ZERO_KIND, 0, kPrecision, limbs_);
        } else {
            // A denormal's exponent is that of the smallest normal; its
            // significand is normalised here.
            const int shift = std::countl_zero(sig);
            const mpfr_exp_t exp = (biased == 0 ? 1 : biased) - kBias - shift;
            SetLimbs(sig << shift);
            mpfr_custom_init_set(x_, sign * MPFR_REGULAR_KIND, exp, kPrecision, limbs_);
        }
    }
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;

    mpfr_ptr get() { return x_; }

    // Back to the x87 encoding; MPFR's own NaNs become the x87's default NaN.
    Float80 ToFloat80() const {
        const int kind = mpfr_custom_get_kind(x_);
        const std::uint16_t sign = kind < 0 ? 0x8000 : 0;
        switch (kind < 0 ? -kind : kind) {
            case MPFR_NAN_KIND:
                return Float80::FromBits(0xFFFF, std::uint64_t{3} << 62);
            case MPFR_INF_KIND:
                return Float80::FromBits(sign | 0x7FFF, std::uint64_t{1} << 63);
            case MPFR_ZERO_KIND:
                return Float80::FromBits(sign, 0);
            default:
                break;
        }
        const mpfr_exp_t exp = mpfr_custom_get_exp(x_);
        const std::uint64_t sig = GetLimbs();
        if (exp >= kEminNormal) {
            return Float80::FromBits(static_cast<std::uint16_t>(sign | (exp + kBias)), sig);
        }
        // mpfr_subnormalize has cleared the bits a denormal does not have.
        return Float80::FromBits(sign, sig >> (kEminNormal - exp));
    }

  private:
    void SetLimbs(std::uint64_t m) {
        if constexpr (kLimbs == 1) {
            limbs_[0] = static_cast<mp_limb_t>(m);
        } else {
            limbs_[0] = static_cast<mp_limb_t>(m & 0xFFFFFFFFu);
            limbs_[kLimbs - 1] = static_cast<mp_limb_t>(m >> 32);
        }
    }
    std::uint64_t GetLimbs() const {
        if constexpr (kLimbs == 1) {
            return limbs_[0];
        } else {
            return (static_cast<std::uint64_t>(limbs_[kLimbs - 1]) << 32) | limbs_[0];
        }
    }

    mp_limb_t limbs_[kLimbs] = {};
    mpfr_t x_;
};

// A NaN operand passes through, quieted, as on the x87: of two NaNs, a quiet
// one before a signalling one, else the one with the larger significand, and
// of equal significands the positive one.
bool PassNaN(Float80 a, Float80 b, Float80& r) {
    if ((a.SignExponent() & 0x7FFF) != 0x7FFF && (b.SignExponent() & 0x7FFF) != 0x7FFF) {
        return false;  // both finite: the common case, decided at once
    }
    constexpr std::uint64_t kQuiet = std::uint64_t{1} << 62;
    const auto quieted = [](Float80 x) {
        return Float80::FromBits(x.SignExponent(), x.Significand() | kQuiet);
    };
    if (IsNaN(a) && IsNaN(b)) {
        const bool qa = (a.Significand() & kQuiet) != 0;
        const bool qb = (b.Significand() & kQuiet) != 0;
        if (qa != qb) {
            r = qa ? a : b;
        } else {
            const bool takeB = b.Significand() != a.Significand()
                                   ? b.Significand() > a.Significand()
                                   : !SignBit(b);
            r = quieted(takeB ? b : a);
        }
        return true;
    }
    for (Float80 x : {a, b}) {
        if (IsNaN(x)) {
            r = quieted(x);
            return true;
        }
    }
    return false;
}

template <int (*Op)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t)>
Float80 Binary(Float80 a, Float80 b) {
    Float80 r;
    if (PassNaN(a, b, r)) {
        return r;
    }
    const Float80Scope scope;
    Value x(a);
    Value y(b);
    Value z;
    const int t = Op(z.get(), x.get(), y.get(), MPFR_RNDN);
    mpfr_subnormalize(z.get(), t, MPFR_RNDN);
    return z.ToFloat80();
}

// What the C library's strtold reads as a NaN: "nan", then possibly an
// n-char sequence in parentheses that strtoull (base 0) reads whole, whose
// low 62 bits are the payload of the quiet NaN; no payload is the default
// one. MPFR keeps no payload and no sign for a NaN.
Float80 NaNFromText(bool negative, const char* p) {
    std::uint64_t significand = std::uint64_t{3} << 62;
    if (*p == '(') {
        const char* seq = p + 1;
        const char* close = seq;
        while ((*close >= '0' && *close <= '9') || (*close >= 'a' && *close <= 'z') ||
               (*close >= 'A' && *close <= 'Z') || *close == '_') {
            ++close;
        }
        if (*close == ')') {
            const std::string chars(seq, close);
            char* end = nullptr;
            const std::uint64_t payload = std::strtoull(chars.c_str(), &end, 0);
            constexpr std::uint64_t kPayloadBits = (std::uint64_t{1} << 62) - 1;
            if (end == chars.c_str() + chars.size() && (payload & kPayloadBits) != 0) {
                significand |= payload & kPayloadBits;
            }
        }
    }
    return Float80::FromBits(negative ? 0xFFFF : 0x7FFF, significand);
}

}  // namespace

Float80Scope::Float80Scope() {
    if (scope_depth++ == 0) {
        saved_emin = mpfr_get_emin();
        saved_emax = mpfr_get_emax();
        mpfr_set_emin(kEmin);
        mpfr_set_emax(kEmax);
    }
}

Float80Scope::~Float80Scope() {
    if (--scope_depth == 0) {
        mpfr_set_emin(saved_emin);
        mpfr_set_emax(saved_emax);
    }
}

Float80 operator+(Float80 a, Float80 b) {
    return Binary<mpfr_add>(a, b);
}
Float80 operator-(Float80 a, Float80 b) {
    return Binary<mpfr_sub>(a, b);
}
Float80 operator*(Float80 a, Float80 b) {
    return Binary<mpfr_mul>(a, b);
}
Float80 operator/(Float80 a, Float80 b) {
    return Binary<mpfr_div>(a, b);
}

Float80 Float80::Scaled(std::uint64_t significand, int exp2) {
    const Float80Scope scope;
    Value z;
    const int t = mpfr_set_uj_2exp(z.get(), significand, exp2, MPFR_RNDN);
    mpfr_subnormalize(z.get(), t, MPFR_RNDN);
    return z.ToFloat80();
}

Float80 Float80::FromText(std::string_view text) {
    // The C syntax only: MPFR would also read "@" as an exponent mark and its
    // "@nan@" and "@inf@", and a "0b" prefix, where strtold stops.
    std::string s(text.substr(0, text.find('@')));
    std::size_t at = s.find_first_not_of(" \t\n\v\f\r");
    if (at == std::string::npos) {
        return 0;
    }
    const bool negative = s[at] == '-';
    if (s[at] == '-' || s[at] == '+') {
        ++at;
    }
    if (s.compare(at, 2, "0b") == 0 || s.compare(at, 2, "0B") == 0) {
        s.resize(at + 1);
    }
    const auto lower = [&](std::size_t i) { return i < s.size() ? s[i] | 0x20 : 0; };
    if (lower(at) == 'n' && lower(at + 1) == 'a' && lower(at + 2) == 'n') {
        return NaNFromText(negative, s.c_str() + at + 3);
    }
    const Float80Scope scope;
    Value z;
    char* end = nullptr;
    const int t = mpfr_strtofr(z.get(), s.c_str(), &end, 0, MPFR_RNDN);
    mpfr_subnormalize(z.get(), t, MPFR_RNDN);
    return z.ToFloat80();
}

// Steps through the encodings in order of magnitude: the denormals run on into
// the normals, and each binade's largest significand into the next binade.
Float80 NextAfter(Float80 from, Float80 to) {
    Float80 nan;
    if (PassNaN(from, to, nan)) {
        return nan;  // as the x87's from + to
    }
    if (from == to) {
        return to;
    }
    if (from == 0) {
        const Float80 tiny = Float80::DenormMin();
        return to > 0 ? tiny : -tiny;
    }
    const bool up = (to > from) == (from > 0);
    const std::uint16_t sign = from.se_ & 0x8000;
    int biased = from.se_ & 0x7FFF;
    std::uint64_t sig = from.sig_;
    constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
    if (up) {
        ++sig;
        if (biased == 0 && sig == kTop) {
            biased = 1;  // the largest denormal's successor is the smallest normal
        } else if (sig == 0) {
            ++biased;
            sig = kTop;
        }
    } else if (biased != 0 && sig == kTop) {
        --biased;
        sig = biased == 0 ? kTop - 1 : ~std::uint64_t{0};
    } else {
        --sig;
    }
    return Float80::Make(static_cast<std::uint16_t>(sign | biased), sig);
}

double Float80::ToDouble() const {
    if (IsNaN(*this)) {
        // As the x87 stores one: the sign, quieted, and the payload's top
        // 51 bits (MPFR's own NaN would be the processor's default one).
        const std::uint64_t sign = static_cast<std::uint64_t>(se_ >> 15) << 63;
        const std::uint64_t fraction = (sig_ >> 11) & ((std::uint64_t{1} << 52) - 1);
        return BitCast<double>(sign | std::uint64_t{0x7FF} << 52 | std::uint64_t{1} << 51 |
                               fraction);
    }
    const Float80Scope scope;
    Value x(*this);
    return mpfr_get_d(x.get(), MPFR_RNDN);
}

// Truncation drops the fraction bits of the significand and rounds nothing,
// so it is done on the encoding: a value below 2^63 in magnitude has its
// integer bit at 2^k with k = biased exponent - 16383 <= 62 (or is -2^63).
std::int64_t Float80::TruncToInt64() const {
    const int k = (se_ & 0x7FFF) - 16383;
    if (k < 0) {
        return 0;
    }
    if (k >= 63) {
        // -2^63 itself; beyond the range (not to be asked) the x87's
        // "integer indefinite", the same bits.
        return std::numeric_limits<std::int64_t>::min();
    }
    const std::uint64_t magnitude = sig_ >> (63 - k);
    // -2^63 has no positive counterpart: negate in unsigned arithmetic.
    return static_cast<std::int64_t>(SignBit(*this) ? 0 - magnitude : magnitude);
}

Float80 Float80::TruncToInteger() const {
    const int k = (se_ & 0x7FFF) - 16383;
    if (k < 0) {
        return Make(0, 0);  // an integer 0 is +0
    }
    const std::uint64_t fraction = k >= 63 ? 0 : (std::uint64_t{1} << (63 - k)) - 1;
    return Make(se_, sig_ & ~fraction);
}

int Float80::ToDecimal18(char digits[18]) const {
    const Float80Scope scope;
    Value x(*this);
    char text[18 + 2];
    mpfr_exp_t e = 0;
    mpfr_get_str(text, &e, 10, 18, x.get(), MPFR_RNDN);
    std::memcpy(digits, text, 18);
    return static_cast<int>(e - 1);  // MPFR's digits are 0.d1d2... * 10^e
}

}  // namespace brickcalc
