// What the fuzz targets share: splitting an input into fields, and ending
// the run with the input that broke a rule.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace brickcalc::fuzz {

// The fields of `text` between the separators (an empty text is one empty
// field; a separator at the end gives an empty last field).
inline std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            fields.push_back(text.substr(start));
            break;
        }
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

[[noreturn]] inline void Fail(const char* target, const char* what, std::string_view detail) {
    std::fprintf(stderr, "%s: %s: \"%.*s\"\n", target, what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

}  // namespace brickcalc::fuzz
