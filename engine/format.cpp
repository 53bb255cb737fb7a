#include "engine/format.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/arith.h"

namespace brickcalc {
namespace {

// |x| to 18 significant digits, rounded from its exact binary value (ties to
// even): digits d1..d18 and the decimal exponent of d1 (|x| = d1.d2... * 10^e).
struct Decimal18 {
    char digits[18];
    int exponent;
};

Decimal18 ToDecimal18(Float80 ax) {
    Decimal18 d{};
    d.exponent = ax.ToDecimal18(d.digits);
    return d;
}

// 10^-d as 1 / (10 * 10 ...) with d factors, rounded once to extended.
Float80 TenToMinus(int decimals) {
    Float80 ten_power = 1;
    for (int i = 0; i < decimals; ++i) {
        ten_power = ten_power * 10;
    }
    return Float80(1) / ten_power;
}

}  // namespace

Float80 RoundHalfAway(double x, int decimals) {
    const Float80Scope scope;
    // The report's three precisions are worked out once.
    static const Float80 common[] = {TenToMinus(0), TenToMinus(1), TenToMinus(2), TenToMinus(3)};
    const Float80 f = decimals >= 0 && decimals <= 3 ? common[decimals] : TenToMinus(decimals);
    const Extended value = x;
    const Extended q = value >= 0 ? value / f + 0.5 : value / f - 0.5;
    // n as an exact extended value: the same number as the int64 the rule
    // speaks of, and always +0 when it is 0.
    const Float80 n = TruncToInt64AsExtended(q);
    return n * f;
}

void AppendNumber(std::string& out, Float80 x) {
    if (IsNaN(x)) {
        out += "NAN";
        return;
    }
    if (IsInf(x)) {
        out += x < 0 ? "-INF" : "INF";
        return;
    }
    if (x == 0) {
        out += '0';
        return;
    }
    // No library rounds this way: the 18-digit value is cut to 15 digits by
    // its 16th alone (5 or more rounds the prefix up), a second rounding that
    // can differ from rounding the exact value once.
    const Decimal18 d18 = ToDecimal18(Abs(x));
    char buf[15];
    std::memcpy(buf, d18.digits, 15);
    int k = d18.exponent;
    if (d18.digits[15] >= '5') {
        int i = 14;
        while (i >= 0 && buf[i] == '9') {
            buf[i--] = '0';
        }
        if (i >= 0) {
            ++buf[i];
        } else {
            buf[0] = '1';  // 999...9 rounds up to 1000...0: one more digit before the point
            ++k;
        }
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
            out.append(buf, static_cast<std::size_t>(n));
        } else if (n <= e) {
            out.append(buf, static_cast<std::size_t>(n));
            out.append(static_cast<std::size_t>(e - n), '0');
        } else {
            out.append(buf, static_cast<std::size_t>(e));
            out += '.';
            out.append(buf + e, static_cast<std::size_t>(n - e));
        }
        return;
    }
    out += buf[0];
    if (n > 1) {
        out += '.';
        out.append(buf + 1, static_cast<std::size_t>(n - 1));
    }
    out += 'E';  // a "-" only for a negative exponent, never a "+"
    char exponent[8];
    const auto written = std::to_chars(std::begin(exponent), std::end(exponent), e - 1);
    out.append(exponent, written.ptr);
}

std::string FormatNumber(Float80 x) {
    std::string s;
    AppendNumber(s, x);
    return s;
}

}  // namespace brickcalc
