// How blocks and the fixed part lie in the record's bytes; shared by the
// encoder and the walker, which must agree on every offset.
//
// A block is a header of three little-endian 16-bit words (wLength: the whole
// block, children included; wValueLength; wType), its key in UTF-16LE with a
// zero, padding to 32 bits, its value, padding to 32 bits, then its children,
// each starting on a 32-bit boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "version/version_record.h"

namespace brickcalc::record {

inline constexpr std::size_t kLengthAt = 0;
inline constexpr std::size_t kValueLengthAt = 2;
inline constexpr std::size_t kTypeAt = 4;
inline constexpr std::size_t kKeyAt = 6;     // also the smallest block there can be
inline constexpr std::size_t kUnitSize = 2;  // of a UTF-16 key or text value

// Offsets are aligned from the record's start, which is where Windows aligns
// them too (a copied record starts 32-bit aligned).
inline constexpr std::size_t kAlignment = 4;

inline std::size_t Align(std::size_t offset) {
    return (offset + kAlignment - 1) & ~(kAlignment - 1);
}

inline void Pad(std::vector<std::uint8_t>& out) {
    out.resize(Align(out.size()), 0);
}

// The fixed part's words in the order VS_FIXEDFILEINFO stores them.
inline constexpr std::uint32_t TFixedFileInfo::*kFixedFileInfoFields[] = {
    &TFixedFileInfo::signature,        &TFixedFileInfo::strucVersion,
    &TFixedFileInfo::fileVersionMS,    &TFixedFileInfo::fileVersionLS,
    &TFixedFileInfo::productVersionMS, &TFixedFileInfo::productVersionLS,
    &TFixedFileInfo::fileFlagsMask,    &TFixedFileInfo::fileFlags,
    &TFixedFileInfo::fileOS,           &TFixedFileInfo::fileType,
    &TFixedFileInfo::fileSubtype,      &TFixedFileInfo::fileDateMS,
    &TFixedFileInfo::fileDateLS,
};
static_assert(std::size(kFixedFileInfoFields) * sizeof(std::uint32_t) == kFixedFileInfoSize);

}  // namespace brickcalc::record
