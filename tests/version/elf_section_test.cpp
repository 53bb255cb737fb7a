// Finding the record's section in hand-made ELF files, well formed and with
// headers that lie, from memory and from a file.
#include <elf.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <bit>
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

// The structures are copied out as they are, which makes little-endian files.
static_assert(std::endian::native == std::endian::little);

// A minimal ELF64 file: header, one data section, the section-name table and
// the section headers, in that order. The headers are kept as structures and
// laid out only by `bytes()`, so a case can make any field lie.
struct TMiniElf {
    Elf64_Ehdr header{};
    std::array<Elf64_Shdr, 3> sections{};  // the null section, the data, the names
    Bytes contents;
    Bytes names;
    std::size_t dataOffset = sizeof(Elf64_Ehdr);
    std::size_t namesOffset = 0;
    std::size_t tableOffset = 0;

    std::size_t fileSize() const { return tableOffset + sizeof sections; }

    Bytes bytes() const {
        Bytes b(fileSize(), 0);
        std::memcpy(b.data(), &header, sizeof header);
        std::copy(contents.begin(), contents.end(), b.begin() + dataOffset);
        std::copy(names.begin(), names.end(), b.begin() + namesOffset);
        std::memcpy(b.data() + tableOffset, sections.data(), sizeof sections);
        return b;
    }
};

TMiniElf MiniElf(const Bytes& contents, const std::string& name = kVersionSectionName) {
    TMiniElf elf;
    elf.contents = contents;
    const std::string names = std::string(1, '\0') + name + '\0' + ".shstrtab" + '\0';
    elf.names.assign(names.begin(), names.end());
    elf.namesOffset = elf.dataOffset + contents.size();
    elf.tableOffset = (elf.namesOffset + names.size() + 7) / 8 * 8;

    Elf64_Ehdr& h = elf.header;
    std::memcpy(h.e_ident, ELFMAG, SELFMAG);
    h.e_ident[EI_CLASS] = ELFCLASS64;
    h.e_ident[EI_DATA] = ELFDATA2LSB;
    h.e_ident[EI_VERSION] = EV_CURRENT;
    h.e_type = ET_EXEC;
    h.e_machine = EM_X86_64;
    h.e_version = EV_CURRENT;
    h.e_shoff = elf.tableOffset;
    h.e_ehsize = sizeof(Elf64_Ehdr);
    h.e_shentsize = sizeof(Elf64_Shdr);
    h.e_shnum = elf.sections.size();
    h.e_shstrndx = 2;

    Elf64_Shdr& data = elf.sections[1];
    data.sh_name = 1;
    data.sh_type = SHT_PROGBITS;
    data.sh_offset = elf.dataOffset;
    data.sh_size = contents.size();
    Elf64_Shdr& strtab = elf.sections[2];
    strtab.sh_name = static_cast<Elf64_Word>(1 + name.size() + 1);
    strtab.sh_type = SHT_STRTAB;
    strtab.sh_offset = elf.namesOffset;
    strtab.sh_size = names.size();
    return elf;
}

struct ElfCase {
    std::string name;
    Bytes file;
    bool found;
};

void PrintTo(const ElfCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<ElfCase> ElfCases() {
    const Bytes record = BuiltLikeRecord();
    const TMiniElf elf = MiniElf(record);
    const auto change = [&](const std::function<void(TMiniElf&)>& edit) {
        TMiniElf e = elf;
        edit(e);
        return e.bytes();
    };
    const Bytes whole = elf.bytes();

    return {
        {"well formed", whole, true},
        {"section count in the first header", change([](TMiniElf& e) {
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
    TTemporaryDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "elf_section_XXXXXX");
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TTemporaryDir() {
        if (!path_.empty()) {
            std::error_code error;
            std::filesystem::remove_all(path_, error);
        }
    }
    TTemporaryDir(const TTemporaryDir&) = delete;
    TTemporaryDir& operator=(const TTemporaryDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

class ElfHeaders : public ::testing::TestWithParam<ElfCase> {};

TEST_P(ElfHeaders, FindTheRecordOnlyWhereTheHeadersHoldTrue) {
    const ElfCase& c = GetParam();
    const std::string expected = c.found ? "1.0.0.32" : "";

    // At its exact size on the heap: a read past the end is a read past the
    // allocation.
    const Bytes exact(c.file.begin(), c.file.end());
    const auto section = FindElfSection(exact, kVersionSectionName, kMaxVersionRecordSize);
    ASSERT_EQ(section.has_value(), c.found);
    if (section) {
        EXPECT_EQ(RecordVersionText(section->bytes), expected);
    }

    // The file reader takes the same road.
    const TTemporaryDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::filesystem::path image = dir.path() / "image";
    {
        std::ofstream out(image, std::ios::binary);
        out.write(reinterpret_cast<const char*>(c.file.data()),
                  static_cast<std::streamsize>(c.file.size()));
        ASSERT_TRUE(out.good());
    }
    EXPECT_EQ(ReadVersionText(image.string()), expected);
}

INSTANTIATE_TEST_SUITE_P(Files, ElfHeaders, ::testing::ValuesIn(ElfCases()), RowName<ElfCase>);

}  // namespace
}  // namespace brickcalc::test
