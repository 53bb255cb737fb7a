// Failures raised by printing. Every failure that leaves an event handler
// reaches the user through the error box; its message is the exception's
// what(), UTF-8.
#pragma once

#include <stdexcept>

namespace brickcalc {

class TException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace brickcalc
