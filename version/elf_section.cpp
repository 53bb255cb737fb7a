#include "version/elf_section.h"

#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace brickcalc {

namespace {

// Far above any real section-name table; keeps a lying header from making the
// reader allocate the whole file.
constexpr std::uint64_t kMaxNameTableSize = 16u << 20;

// The bytes of one section: the caller has checked that they lie in the file.
class TMemorySource {
  public:
    explicit TMemorySource(std::span<const std::uint8_t> image) : image_(image) {}
    std::uint64_t size() const { return image_.size(); }
    // libelf takes a writable image but, opened for reading, never writes it.
    Elf* open() const {
        return elf_memory(const_cast<char*>(reinterpret_cast<const char*>(image_.data())),
                          image_.size());
    }
    bool read(std::uint64_t offset, std::uint8_t* out, std::size_t n) const {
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
    // Headers are read as they are asked for, never the whole file.
    Elf* open() const { return elf_begin(fd_, ELF_C_READ, nullptr); }
    bool read(std::uint64_t offset, std::uint8_t* out, std::size_t n) const {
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

struct TElfCloser {
    void operator()(Elf* elf) const { elf_end(elf); }
};

// libelf turns every class and byte order into the same GElf structures; what
// it takes on trust is checked here: the entry size, and that the name table
// and the section lie in the file.
template <class Source>
std::optional<TElfSection> FindSectionIn(const Source& source, std::string_view name,
                                         std::size_t maxBytes) {
    static const bool ready = elf_version(EV_CURRENT) != EV_NONE;
    if (!ready) {
        return std::nullopt;
    }
    const std::unique_ptr<Elf, TElfCloser> elf(source.open());
    GElf_Ehdr file;
    if (!elf || elf_kind(elf.get()) != ELF_K_ELF || !gelf_getehdr(elf.get(), &file)) {
        return std::nullopt;
    }
    const std::uint64_t fileSize = source.size();
    // libelf steps through the table by its own structure's size.
    if (file.e_shoff == 0 || file.e_shentsize != gelf_fsize(elf.get(), ELF_T_SHDR, 1, EV_CURRENT)) {
        return std::nullopt;
    }
    std::size_t count = 0;
    if (elf_getshdrnum(elf.get(), &count) != 0 ||
        !InFile(fileSize, file.e_shoff, std::uint64_t{count} * file.e_shentsize)) {
        return std::nullopt;
    }
    // Files with very many sections keep the name table's index in the first
    // section header. It is read here rather than by elf_getshdrstrndx, which
    // cannot take it from bytes in memory in the other byte order.
    std::uint64_t namesIndex = file.e_shstrndx;
    if (namesIndex == SHN_XINDEX) {
        GElf_Shdr first;
        if (count == 0 || !gelf_getshdr(elf_getscn(elf.get(), 0), &first)) {
            return std::nullopt;
        }
        namesIndex = first.sh_link;
    }
    if (namesIndex >= count) {
        return std::nullopt;
    }
    GElf_Shdr names;
    if (!gelf_getshdr(elf_getscn(elf.get(), namesIndex), &names) || names.sh_type == SHT_NOBITS ||
        !InFile(fileSize, names.sh_offset, names.sh_size) || names.sh_size > kMaxNameTableSize) {
        return std::nullopt;
    }

    for (std::size_t i = 0; i < count; ++i) {
        GElf_Shdr h;
        if (!gelf_getshdr(elf_getscn(elf.get(), i), &h)) {
            return std::nullopt;
        }
        // A name wholly inside the table, its terminating zero included.
        const char* found = elf_strptr(elf.get(), namesIndex, h.sh_name);
        if (found == nullptr || std::string_view(found) != name) {
            continue;
        }
        if (h.sh_type == SHT_NOBITS || !InFile(fileSize, h.sh_offset, h.sh_size)) {
            return std::nullopt;
        }
        TElfSection section;
        section.type = h.sh_type;
        section.flags = h.sh_flags;
        section.size = h.sh_size;
        section.bytes.resize(
            static_cast<std::size_t>(std::min<std::uint64_t>(h.sh_size, maxBytes)));
        if (!source.read(h.sh_offset, section.bytes.data(), section.bytes.size())) {
            return std::nullopt;
        }
        return section;
    }
    return std::nullopt;
}

}  // namespace

std::optional<TElfSection> FindElfSection(std::span<const std::uint8_t> image,
                                          std::string_view name, std::size_t maxBytes) {
    const TMemorySource source(image);
    return FindSectionIn(source, name, maxBytes);
}

std::optional<TElfSection> ReadElfSection(const std::string& path, std::string_view name,
                                          std::size_t maxBytes) {
    // Only a plain file: opening a FIFO or a device would block or never end.
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    const TFileSource source(path);
    if (!source.isOpen()) {
        return std::nullopt;
    }
    return FindSectionIn(source, name, maxBytes);
}

}  // namespace brickcalc
