// A text as a JSON string, for every answer the wire writes by hand: the
// report's objects, the order list and the form model's state.
//
//   UTF-8 text --AppendJsonString--> "..." appended to the answer
//
// The bytes are those nlohmann::json's dump(-1, ' ', false, replace) gives,
// so an answer reads the same whichever road wrote it; but a well-formed text
// (every text of the form, nearly every typed one) is escaped in place,
// without building a json value first.
#pragma once

#include <string>
#include <string_view>

namespace brickcalc {

// '"', '\\' and the control characters escaped, UTF-8 as it stands; a text
// that is not well-formed UTF-8 has its bad bytes replaced by U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace brickcalc
