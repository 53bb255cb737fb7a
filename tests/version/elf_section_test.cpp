// Finding the record's section in hand-made ELF files, well formed and with
// headers that lie, from memory and from a file.
#include <elf.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/version/row_name.h"
#include "tests/version/version_samples.h"
#include "version/elf_section.h"
#include "version/executable_version.h"
#include "version/version_record.h"

namespace brickcalc::test {
namespace {

// How a file is laid out: its class and byte order.
struct TElfLayout {
    bool is64 = true;
    bool bigEndian = false;

    // An ELF64 file header is 64 bytes and an ELF32 one 52 (16 identification bytes, then 48 or 36
    // bytes of fields); section headers are 64 and 40 bytes.
    std::size_t headerSize() const { return is64 ? 64 : 52; }
    std::size_t sectionHeaderSize() const { return is64 ? 64 : 40; }
};

// Writes the low `width` bytes of `value` at `at` in the layout's byte order.
void Put(Bytes& b, std::size_t at, std::uint64_t value, std::size_t width, bool bigEndian) {
    for (std::size_t i = 0; i < width; ++i) {
        // Big-endian puts the highest kept byte first: width 2 and value 0x1234 give 12 34,
        // little-endian gives 34 12; bits above `width` are dropped, which is how ELF32 fields are
        // cut.
        const std::size_t shift = 8 * (bigEndian ? width - 1 - i : i);
        b[at + i] = static_cast<std::uint8_t>(value >> shift);
    }
}

// A minimal ELF file: header, one data section, the section-name table and
// the section headers, in that order. The headers are kept as ELF64
// structures, whatever the layout, and laid out only by `bytes()` (fields
// cut to their width in an ELF32 file), so a case can make any field lie.
struct TMiniElf {
    TElfLayout layout;
    Elf64_Ehdr header{};
    std::array<Elf64_Shdr, 3> sections{};  // the null section, the data, the names
    Bytes contents;
    Bytes names;
    // MiniElf sets these offsets, and bytes() writes the parts there whatever the headers say, so
    // an edited offset points away from where the bytes really are.
    std::size_t dataOffset = 0;
    std::size_t namesOffset = 0;
    std::size_t tableOffset = 0;

    // The header table is the last part, so the file ends right after its three entries.
    std::size_t fileSize() const {
        return tableOffset + sections.size() * layout.sectionHeaderSize();
    }

    Bytes bytes() const {
        Bytes b(fileSize(), 0);
        const bool big = layout.bigEndian;
        const std::size_t word = layout.is64 ? 8 : 4;  // addresses, offsets, sizes
        // The identification bytes are copied as they are, so an edited class or byte-order byte
        // changes how the reader decodes the rest, not how it is written.
        std::memcpy(b.data(), header.e_ident, EI_NIDENT);
        std::size_t at = EI_NIDENT;
        const auto field = [&](std::uint64_t value, std::size_t width) {
            Put(b, at, value, width, big);
            at += width;
        };
        // Fields follow in ELF header order: with 8-byte words this makes 16 + 48 = 64 bytes, with
        // 4-byte words 16 + 36 = 52, matching headerSize().
        field(header.e_type, 2);
        field(header.e_machine, 2);
        field(header.e_version, 4);
        field(header.e_entry, word);
        field(header.e_phoff, word);
        field(header.e_shoff, word);
        field(header.e_flags, 4);
        field(header.e_ehsize, 2);
        field(header.e_phentsize, 2);
        field(header.e_phnum, 2);
        field(header.e_shentsize, 2);
        field(header.e_shnum, 2);
        field(header.e_shstrndx, 2);
        std::copy(contents.begin(), contents.end(), b.begin() + dataOffset);
        std::copy(names.begin(), names.end(), b.begin() + namesOffset);
        // The table goes at tableOffset, not at e_shoff, so a case that edits e_shoff leaves the
        // real table where it was.
        at = tableOffset;
        // Ten fields per entry: six are word-sized, giving 4 * 4 + 6 * 8 = 64 bytes in ELF64 and
        // 10 * 4 = 40 in ELF32.
        for (const Elf64_Shdr& s : sections) {
            field(s.sh_name, 4);
            field(s.sh_type, 4);
            field(s.sh_flags, word);
            field(s.sh_addr, word);
            field(s.sh_offset, word);
            field(s.sh_size, word);
            field(s.sh_link, 4);
            field(s.sh_info, 4);
            field(s.sh_addralign, word);
            field(s.sh_entsize, word);
        }
        return b;
    }
};

// Lays the file out from the front: the header, the data straight after it, the names straight
// after the data, then the table on the next multiple of 8; the default layout is 64-bit
// little-endian.
TMiniElf MiniElf(const Bytes& contents, const std::string& name = kVersionSectionName,
                 TElfLayout layout = {}) {
    TMiniElf elf;
    elf.layout = layout;
    elf.contents = contents;
    // Offset 0 is the empty name of the null section, the data's name starts at 1 and .shstrtab
    // follows its zero; a 12-character name gives 1 + 13 + 10 = 24 bytes.
    const std::string names = std::string(1, '\0') + name + '\0' + ".shstrtab" + '\0';
    elf.names.assign(names.begin(), names.end());
    elf.dataOffset = layout.headerSize();
    elf.namesOffset = elf.dataOffset + contents.size();
    // Rounds up to a multiple of 8: an end at 101 gives 104, an end at 104 stays 104.
    elf.tableOffset = (elf.namesOffset + names.size() + 7) / 8 * 8;

    Elf64_Ehdr& h = elf.header;
    std::memcpy(h.e_ident, ELFMAG, SELFMAG);
    h.e_ident[EI_CLASS] = layout.is64 ? ELFCLASS64 : ELFCLASS32;
    h.e_ident[EI_DATA] = layout.bigEndian ? ELFDATA2MSB : ELFDATA2LSB;
    h.e_ident[EI_VERSION] = EV_CURRENT;
    h.e_type = ET_EXEC;
    // The machine is one whose class and byte order match the layout, so the header stays
    // consistent.
    h.e_machine = layout.is64 ? (layout.bigEndian ? EM_S390 : EM_X86_64)
                              : (layout.bigEndian ? EM_PPC : EM_386);
    h.e_version = EV_CURRENT;
    h.e_shoff = elf.tableOffset;
    h.e_ehsize = static_cast<Elf64_Half>(layout.headerSize());
    h.e_shentsize = static_cast<Elf64_Half>(layout.sectionHeaderSize());
    // Three entries: the null one, left all zero, then the data, then the names at index 2, as
    // e_shstrndx says.
    h.e_shnum = elf.sections.size();
    h.e_shstrndx = 2;

    Elf64_Shdr& data = elf.sections[1];
    data.sh_name = 1;
    data.sh_type = SHT_PROGBITS;
    data.sh_offset = elf.dataOffset;
    data.sh_size = contents.size();
    Elf64_Shdr& strtab = elf.sections[2];
    // The name table's own name follows the data's name and its zero: offset 14 for a 12-character
    // name.
    strtab.sh_name = static_cast<Elf64_Word>(1 + name.size() + 1);
    strtab.sh_type = SHT_STRTAB;
    strtab.sh_offset = elf.namesOffset;
    strtab.sh_size = names.size();
    return elf;
}

// A row: its name, the file's bytes, and whether the record's section should be found in them.
struct ElfCase {
    std::string name;
    Bytes file;
    bool found;
};

// Lets GoogleTest print a row by its name rather than by its bytes.
void PrintTo(const ElfCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<ElfCase> ElfCases() {
    // Every row that finds the section expects this record's version text, 1.0.0.32.
    const Bytes record = BuiltLikeRecord();
    const TMiniElf elf = MiniElf(record);
    // Copies the well-formed 64-bit little-endian model, lets the row edit it and lays it out, so
    // each such row differs from `whole` only by that edit.
    const auto change = [&](const std::function<void(TMiniElf&)>& edit) {
        TMiniElf e = elf;
        edit(e);
        return e.bytes();
    };
    const Bytes whole = elf.bytes();

    const auto other = [&](TElfLayout layout) {
        return MiniElf(record, kVersionSectionName, layout);
    };
    const auto otherChanged = [&](TElfLayout layout, const std::function<void(TMiniElf&)>& edit) {
        TMiniElf e = other(layout);
        edit(e);
        return e.bytes();
    };
    constexpr TElfLayout k32Little{.is64 = false, .bigEndian = false};
    constexpr TElfLayout k64Big{.is64 = true, .bigEndian = true};
    constexpr TElfLayout k32Big{.is64 = false, .bigEndian = true};

    // Rows that find the section hold the record in files whose headers, however encoded, lead to
    // it; each failing row breaks one thing the reader must check: size, magic, class, byte order,
    // table place and entry size, counts, name-table index and bounds, the exact name, section
    // bounds and type.
    return {
        {"well formed", whole, true},
        // The classes and byte orders of the processors the program is built for.
        {"ELF32 little-endian (i386, armhf)", other(k32Little).bytes(), true},
        {"ELF64 big-endian (s390x)", other(k64Big).bytes(), true},
        {"ELF32 big-endian", other(k32Big).bytes(), true},
        // Read in the byte order that is not the host's, the first section
        // header's fields are converted too.
        {"ELF64 big-endian, name-table index in the first header",
         otherChanged(k64Big,
                      [](TMiniElf& e) {
                          // SHN_XINDEX in e_shstrndx means the name-table index is held in the
                          // null entry's sh_link, here 2.
                          e.header.e_shstrndx = SHN_XINDEX;
                          e.sections[0].sh_link = 2;
                      }),
         true},
        {"ELF32 little-endian, section count in the first header",
         otherChanged(k32Little,
                      [](TMiniElf& e) {
                          // A zero e_shnum means the section count is held in the null entry's
                          // sh_size, here 3.
                          e.header.e_shnum = 0;
                          e.sections[0].sh_size = 3;
                      }),
         true},
        {"ELF32 with 64-bit section entries",
         otherChanged(k32Little, [](TMiniElf& e) { e.header.e_shentsize = 64; }), false},
        {"ELF32 name table beyond the file",
         otherChanged(k32Little, [](TMiniElf& e) { e.sections[2].sh_offset = e.fileSize() - 2; }),
         false},
        {"ELF64 big-endian section beyond the file",
         otherChanged(k64Big, [](TMiniElf& e) { e.sections[1].sh_offset = e.fileSize(); }), false},
        {"ELF64 big-endian read as little-endian",
         otherChanged(k64Big, [](TMiniElf& e) { e.header.e_ident[EI_DATA] = ELFDATA2LSB; }), false},
        {"section count in the first header", change([](TMiniElf& e) {
             // The same count escape, in the default 64-bit little-endian layout.
             e.header.e_shnum = 0;
             e.sections[0].sh_size = 3;
         }),
         true},
        {"name-table index in the first header", change([](TMiniElf& e) {
             e.header.e_shstrndx = SHN_XINDEX;
             e.sections[0].sh_link = 2;
         }),
         true},

        {"empty file", {}, false},
        {"header cut", Bytes(whole.begin(), whole.begin() + 40), false},
        {"bad magic", change([](TMiniElf& e) { e.header.e_ident[EI_MAG1] = 'e'; }), false},
        {"32-bit class", change([](TMiniElf& e) { e.header.e_ident[EI_CLASS] = ELFCLASS32; }),
         false},
        {"big-endian", change([](TMiniElf& e) { e.header.e_ident[EI_DATA] = ELFDATA2MSB; }), false},
        {"no section table", change([](TMiniElf& e) { e.header.e_shoff = 0; }), false},
        {"table beyond the file", change([](TMiniElf& e) { e.header.e_shoff = e.fileSize(); }),
         false},
        {"table offset near 2^64",
         change([](TMiniElf& e) { e.header.e_shoff = ~Elf64_Off(0) - 8; }), false},
        {"table cut", Bytes(whole.begin(), whole.end() - 10), false},
        {"entries too small", change([](TMiniElf& e) { e.header.e_shentsize = 32; }), false},
        {"more sections than the file holds",
         change([](TMiniElf& e) { e.header.e_shnum = 0xFFFE; }), false},
        {"first header claims a huge count", change([](TMiniElf& e) {
             // 2^40 entries of 64 bytes ask for 2^46 bytes, far beyond the file, so the table must
             // be rejected before its size is used.
             e.header.e_shnum = 0;
             e.sections[0].sh_size = std::uint64_t(1) << 40;
         }),
         false},
        {"name-table index out of range", change([](TMiniElf& e) { e.header.e_shstrndx = 3; }),
         false},
        {"name table beyond the file",
         change([](TMiniElf& e) { e.sections[2].sh_offset = e.fileSize() - 2; }), false},
        {"name table of 2^40 bytes",
         change([](TMiniElf& e) { e.sections[2].sh_size = std::uint64_t(1) << 40; }), false},
        {"name table without bits", change([](TMiniElf& e) { e.sections[2].sh_type = SHT_NOBITS; }),
         false},
        {"name offset beyond the name table",
         change([](TMiniElf& e) { e.sections[1].sh_name = 0xFFFFFF; }), false},
        {"name running off the name table", change([](TMiniElf& e) {
             // Points at the last byte, a zero, whose "name" is empty.
             e.sections[1].sh_name = static_cast<Elf64_Word>(e.names.size() - 1);
         }),
         false},
        {"longer name", MiniElf(record, ".versioninfo2").bytes(), false},
        {"shorter name", MiniElf(record, ".versioninf").bytes(), false},
        {"section beyond the file",
         change([](TMiniElf& e) { e.sections[1].sh_offset = e.fileSize(); }), false},
        {"section size wraps around", change([](TMiniElf& e) {
             // 64 + (2^64 - 33) wraps to 31 in 64-bit arithmetic, so an end found by adding would
             // seem to lie inside the file.
             e.sections[1].sh_offset = 64;
             e.sections[1].sh_size = ~std::uint64_t(0) - 32;
         }),
         false},
        {"section without bits", change([](TMiniElf& e) { e.sections[1].sh_type = SHT_NOBITS; }),
         false},
    };
}

// A folder of its own under the system's temporary folder, removed at the end.
class TTemporaryDir {
  public:
    // mkdtemp fills in the six X's in place; if it fails, path_ stays empty, which the test checks
    // before writing.
    TTemporaryDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "elf_section_XXXXXX");
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    // Removal errors go to `error` instead of an exception, so the destructor never throws.
    ~TTemporaryDir() {
        if (!path_.empty()) {
            std::error_code error;
            std::filesystem::remove_all(path_, error);
        }
    }
    // Not copyable, so only one object removes a given folder.
    TTemporaryDir(const TTemporaryDir&) = delete;
    TTemporaryDir& operator=(const TTemporaryDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

class ElfHeaders : public ::testing::TestWithParam<ElfCase> {};

TEST_P(ElfHeaders, FindTheRecordOnlyWhereTheHeadersHoldTrue) {
    const ElfCase& c = GetParam();
    // Rows that should not find the section expect the empty text.
    const std::string expected = c.found ? "1.0.0.32" : "";

    // At its exact size on the heap: a read past the end is a read past the
    // allocation.
    const Bytes exact(c.file.begin(), c.file.end());
    const auto section = FindElfSection(exact, kVersionSectionName, kMaxVersionRecordSize);
    // A wrong answer ends the row here, before the file test.
    ASSERT_EQ(section.has_value(), c.found);
    if (section) {
        EXPECT_EQ(RecordVersionText(section->bytes), expected);
    }

    // The file reader takes the same road.
    const TTemporaryDir dir;
    // An empty path means mkdtemp failed.
    ASSERT_FALSE(dir.path().empty());
    const std::filesystem::path image = dir.path() / "image";
    {
        // The stream's scope closes the file, flushing it, before ReadVersionText opens it.
        std::ofstream out(image, std::ios::binary);
        out.write(reinterpret_cast<const char*>(c.file.data()),
                  static_cast<std::streamsize>(c.file.size()));
        ASSERT_TRUE(out.good());
    }
    EXPECT_EQ(ReadVersionText(image.string()), expected);
}

// ElfCases() is built once when the suite is instantiated; RowName turns each row's name into a
// test name of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, ElfHeaders, ::testing::ValuesIn(ElfCases()), RowName<ElfCase>);

}  // namespace
}  // namespace brickcalc::test
