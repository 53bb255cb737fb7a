// Helpers shared by the engine tests.
//
// Tests start from the controls as the window first shows them
// (`FirstDisplayValues`), change what a case needs, and read the controls with
// `ReadBrickInput` exactly as the calculate command does. `Calculate` runs the
// command into a line sink and reports the arithmetic error, if any, next to
// the lines the sink then holds, so that a case can check both together.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/estimate.h"
#include "tests/support/form_values.h"

namespace brickcalc::test {

using Lines = std::vector<std::string>;

struct CalcOutcome {
    Lines lines;
    std::optional<ArithmeticErrorKind> error;
};

// Runs one calculation into a sink that already holds `previous`.
inline CalcOutcome Calculate(const TControlValues& controls, const Lines& previous = {}) {
    CalcOutcome out;
    TReportLines sink;
    sink.lines = previous;
    try {
        RunCalculation(ReadBrickInput(controls), sink);
    } catch (const ArithmeticError& e) {
        out.error = e.kind();
    }
    out.lines = sink.lines;
    return out;
}

// The controls at first display with one change applied.
inline TControlValues Controls(const std::function<void(TControlValues&)>& change = {}) {
    TControlValues c = FirstDisplayValues();
    if (change) {
        change(c);
    }
    return c;
}

// Bit-for-bit equality of doubles: tells -0 from +0; any NaN equals any NaN.
inline bool SameDouble(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The error kind of `f`, or nothing when it completes.
template <typename F>
std::optional<ArithmeticErrorKind> ErrorOf(F&& f) {
    try {
        f();
    } catch (const ArithmeticError& e) {
        return e.kind();
    }
    return std::nullopt;
}

inline const char* KindName(std::optional<ArithmeticErrorKind> k) {
    if (!k) {
        return "no error";
    }
    switch (*k) {
        case ArithmeticErrorKind::DivisionByZero:
            return "DivisionByZero";
        case ArithmeticErrorKind::InvalidOperation:
            return "InvalidOperation";
        case ArithmeticErrorKind::Overflow:
            return "Overflow";
    }
    return "?";
}

// The 27 lines of the default report; other expectations are built from it.
inline Lines DefaultReport() {
    return golden::Lines(golden::kDefaultReport);
}

// Two gables of 3 x 2 m, four windows of 1.15 x 1.90 m, one door of 0.8 x 2 m.
inline void SetOpeningsExample(TControlValues& c) {
    golden::SetControls(golden::kOpeningsExample, c);
}

inline Lines OpeningsExampleReport() {
    return golden::Lines(golden::kOpeningsExampleReport);
}

// Whether the test run was asked to prove a decimal-comma C locale.
bool ExpectDecimalComma();

}  // namespace brickcalc::test

namespace brickcalc {
inline void PrintTo(ArithmeticErrorKind k, std::ostream* os) {
    *os << test::KindName(k);
}

// Extended values written as they read: 1e4000_x, 0x1p-60_x, each rounded
// once from its text.
inline Float80 operator""_x(const char* text) {
    return Float80::FromText(text);
}

// A failure message names the value and its encoding.
inline std::ostream& operator<<(std::ostream& os, Float80 x) {
    char bits[32];
    std::snprintf(bits, sizeof bits, " [%04x:%016llx]", static_cast<unsigned>(x.SignExponent()),
                  static_cast<unsigned long long>(x.Significand()));
    return os << FormatNumber(x) << bits;
}
inline void PrintTo(Float80 x, std::ostream* os) {
    *os << x;
}
}  // namespace brickcalc
