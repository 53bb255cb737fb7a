// Little-endian 16- and 32-bit words, the way the version record stores them.
//
// The record is read and written a byte at a time, so neither the host's byte
// order nor the alignment of a word within the bytes matters. Nothing here
// checks bounds: every caller has checked them already.
#pragma once

#include <cstdint>
#include <vector>

namespace brickcalc::le {

inline std::uint16_t Read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t Read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(Read16(p)) |
           (static_cast<std::uint32_t>(Read16(p + 2)) << 16);
}

inline void Write16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void Append16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void Append32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Append16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Append16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace brickcalc::le
