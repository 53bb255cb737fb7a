#include "version/elf_section.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

namespace brickcalc {

namespace {

// The headers are copied into <elf.h>'s structures as the file holds them,
// which is right only for the byte order that is checked for in the file.
static_assert(std::endian::native == std::endian::little,
              "the reader takes little-endian ELF64 headers as they lie in the file");

// Far above any real section-name table; keeps a lying header from making the
// reader allocate the whole file.
constexpr std::uint64_t kMaxNameTableSize = 16u << 20;

class TMemorySource {
  public:
    explicit TMemorySource(std::span<const std::uint8_t> image) : image_(image) {}
    std::uint64_t size() const { return image_.size(); }
    bool read(std::uint64_t offset, std::uint8_t* out, std::size_t n) {
        if (offset > image_.size() || n > image_.size() - offset) {
            return false;
        }
        std::copy_n(image_.data() + offset, n, out);
        return true;
    }

  private:
    std::span<const std::uint8_t> image_;
};

// Read with the system's calls rather than a stream: a file stream sets up
// the C++ library's locale machinery, several hundred KiB that the window
// would carry for its whole life just to read its caption's version.
class TFileSource {
  public:
    explicit TFileSource(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat info {};
        if (fd_ < 0 || ::fstat(fd_, &info) != 0 || info.st_size < 0) {
            return;
        }
        size_ = static_cast<std::uint64_t>(info.st_size);
        open_ = true;
    }
    ~TFileSource() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    TFileSource(const TFileSource&) = delete;
    TFileSource& operator=(const TFileSource&) = delete;

    bool isOpen() const { return open_; }
    std::uint64_t size() const { return size_; }
    bool read(std::uint64_t offset, std::uint8_t* out, std::size_t n) {
        if (!open_ || offset > size_ || n > size_ - offset) {
            return false;
        }
        while (n > 0) {
            const ssize_t got = ::pread(fd_, out, n, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return false;  // an error, or the file shrank under us
            }
            out += got;
            n -= static_cast<std::size_t>(got);
            offset += static_cast<std::uint64_t>(got);
        }
        return true;
    }

  private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
    bool open_ = false;
};

bool InFile(std::uint64_t fileSize, std::uint64_t offset, std::uint64_t size) {
    return offset <= fileSize && size <= fileSize - offset;
}

// A header structure read whole from `offset`, or nothing if it is not all there.
template <class Header, class Source>
std::optional<Header> ReadHeader(Source& source, std::uint64_t offset) {
    std::array<std::uint8_t, sizeof(Header)> raw;
    if (!source.read(offset, raw.data(), raw.size())) {
        return std::nullopt;
    }
    Header header;
    std::memcpy(&header, raw.data(), sizeof header);
    return header;
}

template <class Source>
std::optional<TElfSection> FindSectionIn(Source& source, std::string_view name,
                                         std::size_t maxBytes) {
    const std::uint64_t fileSize = source.size();
    const auto file = ReadHeader<Elf64_Ehdr>(source, 0);
    if (!file || std::memcmp(file->e_ident, ELFMAG, SELFMAG) != 0 ||
        file->e_ident[EI_CLASS] != ELFCLASS64 || file->e_ident[EI_DATA] != ELFDATA2LSB) {
        return std::nullopt;
    }
    const std::uint64_t tableOffset = file->e_shoff;
    // An entry may be longer than the structure we know, never shorter.
    const std::uint64_t entrySize = file->e_shentsize;
    std::uint64_t count = file->e_shnum;
    std::uint64_t namesIndex = file->e_shstrndx;
    if (tableOffset == 0 || entrySize < sizeof(Elf64_Shdr) || tableOffset > fileSize) {
        return std::nullopt;
    }
    const std::uint64_t entriesInFile = (fileSize - tableOffset) / entrySize;

    // Only called with index < count once count entries are known to lie in
    // the file, so the offset cannot wrap around.
    const auto sectionHeader = [&](std::uint64_t index) {
        return ReadHeader<Elf64_Shdr>(source, tableOffset + index * entrySize);
    };

    // Files with very many sections keep the real count and name-table index
    // in the first section header.
    if (count == 0 || namesIndex == SHN_XINDEX) {
        if (entriesInFile < 1) {
            return std::nullopt;
        }
        const auto first = sectionHeader(0);
        if (!first) {
            return std::nullopt;
        }
        if (count == 0) {
            count = first->sh_size;
        }
        if (namesIndex == SHN_XINDEX) {
            namesIndex = first->sh_link;
        }
    }
    if (count > entriesInFile || namesIndex >= count) {
        return std::nullopt;
    }

    const auto namesHeader = sectionHeader(namesIndex);
    if (!namesHeader || namesHeader->sh_type == SHT_NOBITS ||
        !InFile(fileSize, namesHeader->sh_offset, namesHeader->sh_size) ||
        namesHeader->sh_size > kMaxNameTableSize) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> names(static_cast<std::size_t>(namesHeader->sh_size));
    if (!source.read(namesHeader->sh_offset, names.data(), names.size())) {
        return std::nullopt;
    }

    for (std::uint64_t i = 0; i < count; ++i) {
        const auto h = sectionHeader(i);
        if (!h) {
            return std::nullopt;
        }
        // The name must be there in full, followed by its terminating zero.
        if (h->sh_name >= names.size() || names.size() - h->sh_name < name.size() + 1 ||
            !std::equal(name.begin(), name.end(), names.begin() + h->sh_name) ||
            names[h->sh_name + name.size()] != 0) {
            continue;
        }
        if (h->sh_type == SHT_NOBITS || !InFile(fileSize, h->sh_offset, h->sh_size)) {
            return std::nullopt;
        }
        TElfSection section;
        section.type = h->sh_type;
        section.flags = h->sh_flags;
        section.size = h->sh_size;
        section.bytes.resize(
            static_cast<std::size_t>(std::min<std::uint64_t>(h->sh_size, maxBytes)));
        if (!source.read(h->sh_offset, section.bytes.data(), section.bytes.size())) {
            return std::nullopt;
        }
        return section;
    }
    return std::nullopt;
}

}  // namespace

std::optional<TElfSection> FindElfSection(std::span<const std::uint8_t> image,
                                          std::string_view name, std::size_t maxBytes) {
    TMemorySource source(image);
    return FindSectionIn(source, name, maxBytes);
}

std::optional<TElfSection> ReadElfSection(const std::string& path, std::string_view name,
                                          std::size_t maxBytes) {
    // Only a plain file: opening a FIFO or a device would block or never end.
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    TFileSource source(path);
    if (!source.isOpen()) {
        return std::nullopt;
    }
    return FindSectionIn(source, name, maxBytes);
}

}  // namespace brickcalc
