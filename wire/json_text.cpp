#include "wire/json_text.h"

#include <nlohmann/json.hpp>

namespace brickcalc {

// A string as nlohmann's dump writes it without ensure_ascii: '"', '\\' and
// the control characters escaped, UTF-8 as it stands. A text that is not
// well-formed UTF-8 goes through nlohmann itself, for its replacement of the
// invalid bytes by U+FFFD.
void AppendJsonString(std::string& out, std::string_view text) {
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    const std::size_t start = out.size();
    out += '"';
    std::size_t plain = 0;  // start of the bytes not yet copied
    std::size_t i = 0;
    while (i < size) {
        const unsigned char b = bytes[i];
        if (b < 0x80) {
            if (b >= 0x20 && b != '"' && b != '\\') {
                ++i;
                continue;
            }
            out.append(text.data() + plain, i - plain);
            switch (b) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default: {
                    constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[b >> 4];
                    out += kHex[b & 0xF];
                }
            }
            plain = ++i;
            continue;
        }
        // Well-formed sequences only (no overlong forms, no surrogates,
        // nothing above U+10FFFF).
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            low = b == 0xE0 ? 0xA0 : 0x80;
            high = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            low = b == 0xF0 ? 0x90 : 0x80;
            high = b == 0xF4 ? 0x8F : 0xBF;
        }
        bool valid = length != 0 && size - i >= length;
        for (std::size_t k = 1; valid && k < length; ++k) {
            const unsigned char c = bytes[i + k];
            valid = k == 1 ? c >= low && c <= high : c >= 0x80 && c <= 0xBF;
        }
        if (!valid) {
            out.resize(start);
            out +=
                nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            return;
        }
        i += length;
    }
    out.append(text.data() + plain, size - plain);
    out += '"';
}

}  // namespace brickcalc
