// Records and byte helpers shared by the version library's tests: the record
// this build writes, records of its shape with other tables, and little-endian
// edits of raw bytes (written out here rather than taken from the library, so
// that a fault in the library's own byte code cannot hide itself).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "version/version_record.h"

namespace brickcalc::test {

using Bytes = std::vector<std::uint8_t>;

inline void Set16(Bytes& b, std::size_t at, std::uint16_t v) {
    b.at(at) = static_cast<std::uint8_t>(v & 0xFF);
    b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

inline std::uint16_t Get16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}

// The UTF-16LE bytes of an ASCII text, without a terminating zero.
inline Bytes Ascii16(const std::string& text) {
    Bytes out;
    for (char c : text) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(0);
    }
    return out;
}

// Offset of the block whose key is `key` (the key occurs once in the record),
// or -1.
inline std::ptrdiff_t BlockOffset(const Bytes& record, const std::string& key) {
    Bytes needle = Ascii16(key);
    needle.insert(needle.end(), {0, 0});
    const auto found = std::search(record.begin(), record.end(), needle.begin(), needle.end());
    const std::ptrdiff_t at = found == record.end() ? -1 : found - record.begin();
    constexpr std::ptrdiff_t kHeader = 6;  // wLength, wValueLength, wType before the key
    return at < kHeader ? -1 : at - kHeader;
}

inline TBuildVersion ThisBuild() {
    return {{1, 0, 0, 32}, {1, 0, 0, 32}, BRICKCALC_TEST_COMPANY_NAME, "1.0.0.0"};
}

inline Bytes BuiltLikeRecord() {
    return BuildVersionRecord(DescribeBuildRecord(ThisBuild()));
}

// A record of the build's shape with the given tables and translation value.
inline Bytes Record(std::vector<TVersionStringTable> tables, Bytes translation,
                    bool varFileInfo = true, bool translationVar = true) {
    TVersionRecordDescription d = DescribeBuildRecord(ThisBuild());
    d.stringTables = std::move(tables);
    d.translation = std::move(translation);
    d.hasVarFileInfo = varFileInfo;
    d.hasTranslation = translationVar;
    return BuildVersionRecord(d);
}

inline const Bytes kRussian = TranslationValue({{0x0419, 0x04E3}});

}  // namespace brickcalc::test
