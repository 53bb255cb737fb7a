// The Qt-free layers hold their texts as UTF-8 (names, captions, items,
// hints, report lines); the window shows them as QStrings.
#pragma once

#include <QString>
#include <string_view>

namespace brickcalc {

inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace brickcalc
