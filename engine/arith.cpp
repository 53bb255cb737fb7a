/*
 * Turns an arithmetic error kind into its message text, makes message text ready for an error box,
 * and throws ArithmeticError for a kind.
 */
#include "engine/arith.h"

namespace brickcalc {

const char* ArithmeticMessage(ArithmeticErrorKind kind) noexcept {
    switch (kind) {
        case ArithmeticErrorKind::DivisionByZero:
            return "Floating point division by zero";
        case ArithmeticErrorKind::InvalidOperation:
            return "Invalid floating point operation";
        case ArithmeticErrorKind::Overflow:
            return "Floating point overflow";
    }
    // A value outside the three named kinds gets the invalid-operation text.
    return "Invalid floating point operation";
}

std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    // Compares the last byte as unsigned, so "overflow" becomes "overflow.", while "done." or
    // "(x)" stays as is; an empty message stays empty.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

void ThrowArithmetic(ArithmeticErrorKind kind) {
    throw ArithmeticError(kind);
}

}  // namespace brickcalc
