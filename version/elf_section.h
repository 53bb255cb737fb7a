// One named section of an ELF file, read from the file or from its bytes.
//
// The version record travels in a section that is never loaded, so it has to
// be taken from the executable's file. `ReadElfSection` and `FindElfSection`
// (over bytes in memory) let libelf read the ELF header, the section-header
// table and the section-name table, in either class (ELF32, ELF64) and byte
// order, and copy out the first section of the given name. A truncated file
// or a header that lies gives nothing: never a read outside the bytes, never
// an allocation beyond the file's size, the name table's cap or `maxBytes`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brickcalc {

struct TElfSection {
    std::uint32_t type = 0;   // sh_type: SHT_* of <elf.h>
    std::uint64_t flags = 0;  // sh_flags: SHF_* of <elf.h>
    std::uint64_t size = 0;   // as the header says; `bytes` may hold less
    std::vector<std::uint8_t> bytes;
};

// The first section called `name`, with at most `maxBytes` of its contents;
// nothing when the file cannot be read, is no ELF file, has no such section,
// or its headers point outside the file. Only a regular file is
// opened: a FIFO or a device could block or never end.
std::optional<TElfSection> ReadElfSection(const std::string& path, std::string_view name,
                                          std::size_t maxBytes);
std::optional<TElfSection> FindElfSection(std::span<const std::uint8_t> image,
                                          std::string_view name, std::size_t maxBytes);

}  // namespace brickcalc
