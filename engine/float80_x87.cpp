// The extended type on the processor's own x87 arithmetic.
#include <locale.h>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <iterator>
#include <string>

#include "engine/float80.h"

namespace brickcalc {

Float80 Float80::FromText(std::string_view text) {
    // strtold_l rounds once, reads hexadecimal texts and gives denormals
    // where from_chars would report a range error; the C locale keeps "."
    // the decimal point.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    const std::string s(text);
    return Float80(strtold_l(s.c_str(), nullptr, c_locale), 0);
}

int Float80::ToDecimal18(char digits[18]) const {
    // "d.ddddddddddddddddde+EEEE": the standard conversion is exact and knows
    // no locale.
    char text[40];
    const auto written =
        std::to_chars(std::begin(text), std::end(text), v_, std::chars_format::scientific, 17);
    digits[0] = text[0];
    std::memcpy(digits + 1, text + 2, 17);
    const char* exponent = text + 20;  // past the "e"
    if (*exponent == '+') {
        ++exponent;
    }
    int e = 0;
    std::from_chars(exponent, written.ptr, e);
    return e;
}

}  // namespace brickcalc
