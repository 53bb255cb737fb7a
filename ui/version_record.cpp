/*
 * Builds and reads Windows version-resource records: a tree of blocks, each a 6-byte header of
 * byte length, value length and type, a zero-terminated UTF-16 key, a value and child blocks, all
 * at offsets aligned to 4 from the record's start. Building turns a description into a
 * `TVersionBlock` tree and encodes it recursively, patching each block's length at the end.
 * Reading never copies: `ParseBlock` checks each block against its parent's end, `FindChild` walks
 * the siblings, and `QueryVersionValue` follows a backslash path from the root to offsets in the
 * caller's bytes. UTF-8/UTF-16 conversion serves both directions, and a separate lookup finds a
 * named section in a 64-bit little-endian ELF image, in memory or in a file, through sources that
 * refuse any read past their size.
 */
#include "ui/version_record.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace brickcalc {

namespace {

// ---------------------------------------------------------------------------
// Little-endian access. Every reader checks its bounds before calling these.

std::uint16_t Get16(const std::uint8_t* p) {
    // Bytes 0x34 0x12 give 0x1234; `p[1]` is promoted to int, so the shift cannot lose its bits.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(Get16(p)) | (static_cast<std::uint32_t>(Get16(p + 2)) << 16);
}

std::uint64_t Get64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(Get32(p)) | (static_cast<std::uint64_t>(Get32(p + 4)) << 32);
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

void PadTo4(std::vector<std::uint8_t>& out) {
    while (out.size() % 4 != 0) {
        out.push_back(0);
    }
}

// Offsets within a record are aligned from the record's start, which is
// where Windows aligns them too (a copied record starts 32-bit aligned).
std::size_t Align4(std::size_t offset) {
    // Rounds up to a multiple of 4: 5 gives 8, 8 stays 8.
    return (offset + 3) & ~static_cast<std::size_t>(3);
}

std::vector<std::uint8_t> Utf16Bytes(std::u16string_view text, bool terminate) {
    std::vector<std::uint8_t> out;
    // One 16-bit unit per code unit plus the terminator, two bytes each.
    out.reserve((text.size() + 1) * 2);
    for (char16_t c : text) {
        Put16(out, static_cast<std::uint16_t>(c));
    }
    if (terminate) {
        Put16(out, 0);
    }
    return out;
}

// Thirteen 32-bit fields, in the same order `QueryFixedFileInfo` reads them back.
std::vector<std::uint8_t> FixedFileInfoBytes(const TFixedFileInfo& f) {
    std::vector<std::uint8_t> out;
    out.reserve(kFixedFileInfoSize);
    for (std::uint32_t v : {f.signature, f.strucVersion, f.fileVersionMS, f.fileVersionLS,
                            f.productVersionMS, f.productVersionLS, f.fileFlagsMask, f.fileFlags,
                            f.fileOS, f.fileType, f.fileSubtype, f.fileDateMS, f.fileDateLS}) {
        Put32(out, v);
    }
    return out;
}

// A container has the text type and no value; its children are added by the caller.
TVersionBlock ContainerBlock(std::string key) {
    TVersionBlock block;
    block.key = std::move(key);
    block.type = kTextBlock;
    return block;
}

// ---------------------------------------------------------------------------
// The walk over a record.

struct TParsedBlock {
    // All offsets are from the start of the whole record, not of the block; `end` leaves out any
    // padding after the block.
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t keyBegin = 0;
    std::size_t keyUnits = 0;
    std::size_t valueBegin = 0;
    std::size_t valueSize = 0;
    std::size_t childrenBegin = 0;
    std::uint16_t type = kBinaryBlock;
};

// A block starting at `begin` that must end by `limit` (its parent's end).
std::optional<TParsedBlock> ParseBlock(std::span<const std::uint8_t> record, std::size_t begin,
                                       std::size_t limit) {
    // Fewer than 6 bytes left means the header itself is not there; the check also keeps the three
    // reads below inside the record.
    if (limit > record.size() || begin > limit || limit - begin < 6) {
        return std::nullopt;
    }
    const std::uint8_t* base = record.data();
    const std::size_t length = Get16(base + begin);
    const std::size_t valueLength = Get16(base + begin + 2);
    TParsedBlock block;
    block.type = Get16(base + begin + 4);
    // The length counts the header, so it is at least 6, and it may not run past the parent.
    if (length < 6 || length > limit - begin) {
        return std::nullopt;
    }
    block.begin = begin;
    block.end = begin + length;

    block.keyBegin = begin + 6;
    std::size_t p = block.keyBegin;
    // The key scan is bounded by the block's own end, not the record's.
    for (;;) {
        if (block.end - p < 2) {
            return std::nullopt;  // key without its terminating zero
        }
        if (Get16(base + p) == 0) {
            break;
        }
        p += 2;
    }
    // The count leaves out the terminating zero.
    block.keyUnits = (p - block.keyBegin) / 2;
    p += 2;

    // Text blocks give their value length in 16-bit units: "1.0" with its terminator has length 4,
    // so 8 bytes.
    block.valueSize = block.type == kTextBlock ? valueLength * 2 : valueLength;
    block.valueBegin = Align4(p);
    // A key that ends at the block's end can pad to an offset past it; an empty value is then
    // placed at the end so no offset here ever exceeds `end`.
    if (block.valueSize == 0) {
        block.valueBegin = std::min(block.valueBegin, block.end);
    } else if (block.valueBegin > block.end || block.valueSize > block.end - block.valueBegin) {
        return std::nullopt;
    }
    // The same clamp: padding after a value that reaches the end would otherwise put the children
    // past the block.
    block.childrenBegin = std::min(Align4(block.valueBegin + block.valueSize), block.end);
    return block;
}

bool KeyEquals(std::span<const std::uint8_t> record, const TParsedBlock& block,
               std::u16string_view key) {
    // Code units must match exactly, so the comparison is case-sensitive.
    if (block.keyUnits != key.size()) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (Get16(record.data() + block.keyBegin + 2 * i) != static_cast<std::uint16_t>(key[i])) {
            return false;
        }
    }
    return true;
}

std::optional<TParsedBlock> FindChild(std::span<const std::uint8_t> record,
                                      const TParsedBlock& parent, std::u16string_view key) {
    std::size_t pos = parent.childrenBegin;
    // `pos <= end` is tested first because `Align4` can step past the end and the subtraction is
    // unsigned; under 6 bytes left is trailing padding and ends the list.
    while (pos <= parent.end && parent.end - pos >= 6) {
        // One malformed sibling ends the search, even when a later sibling would have matched.
        const auto child = ParseBlock(record, pos, parent.end);
        if (!child) {
            return std::nullopt;
        }
        if (KeyEquals(record, *child, key)) {
            return child;
        }
        // A child ending at 0x4E is followed by the next at 0x50.
        pos = Align4(child->end);
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// ELF64 section lookup over any byte source that can read a range.

constexpr std::uint32_t kSectionNoBits = 8;            // SHT_NOBITS
constexpr std::uint16_t kSectionIndexEscape = 0xFFFF;  // SHN_XINDEX
constexpr std::size_t kElfHeaderSize = 64;
constexpr std::size_t kSectionHeaderSize = 64;
// Far above any real section-name table; keeps a lying header from making
// the reader allocate the whole file.
constexpr std::uint64_t kMaxNameTableSize = 16u << 20;

// Only the fields the lookup uses, from the section header's offsets 0, 4, 8, 24, 32 and 40.
struct TSectionHeader {
    std::uint32_t name = 0;
    std::uint32_t type = 0;
    std::uint64_t flags = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint32_t link = 0;
};

class TMemorySource {
  public:
    explicit TMemorySource(std::span<const std::uint8_t> image) : image_(image) {}
    std::uint64_t size() const { return image_.size(); }
    bool read(std::uint64_t offset, std::uint8_t* out, std::size_t n) {
        // Written as a subtraction so that `offset + n` can never overflow.
        if (offset > image_.size() || n > image_.size() - offset) {
            return false;
        }
        std::copy_n(image_.data() + offset, n, out);
        return true;
    }

  private:
    std::span<const std::uint8_t> image_;
};

class TFileSource {
  public:
    explicit TFileSource(const std::string& path) : file_(path, std::ios::binary) {
        if (!file_) {
            return;
        }
        // The size is measured once here, and every read is bounded by it.
        file_.seekg(0, std::ios::end);
        const auto end = file_.tellg();
        if (!file_ || end < 0) {
            return;
        }
        size_ = static_cast<std::uint64_t>(end);
        open_ = true;
    }
    bool isOpen() const { return open_; }
    std::uint64_t size() const { return size_; }
    bool read(std::uint64_t offset, std::uint8_t* out, std::size_t n) {
        if (!open_ || offset > size_ || n > size_ - offset) {
            return false;
        }
        // A failed earlier read leaves the stream's fail or eof bits set, which would make the
        // seek and read that follow do nothing.
        file_.clear();
        file_.seekg(static_cast<std::streamoff>(offset));
        file_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
        return file_ && static_cast<std::size_t>(file_.gcount()) == n;
    }

  private:
    std::ifstream file_;
    std::uint64_t size_ = 0;
    bool open_ = false;
};

bool InFile(std::uint64_t fileSize, std::uint64_t offset, std::uint64_t size) {
    // The subtraction form again, so a huge offset plus size cannot wrap round into the file.
    return offset <= fileSize && size <= fileSize - offset;
}

template <class Source>
std::optional<TElfSection> FindSectionIn(Source& source, std::string_view name,
                                         std::size_t maxBytes) {
    const std::uint64_t fileSize = source.size();
    std::uint8_t eh[kElfHeaderSize];
    if (!source.read(0, eh, sizeof eh)) {
        return std::nullopt;
    }
    // The magic, the 64-bit class and the little-endian byte order; any other image gives no
    // section.
    if (eh[0] != 0x7F || eh[1] != 'E' || eh[2] != 'L' || eh[3] != 'F' || eh[4] != 2 /* 64-bit */ ||
        eh[5] != 1 /* little-endian */) {
        return std::nullopt;
    }
    // Section table offset, entry size, entry count and the name table's index, at their ELF64
    // header offsets.
    const std::uint64_t tableOffset = Get64(eh + 40);
    const std::uint64_t entrySize = Get16(eh + 58);
    std::uint64_t count = Get16(eh + 60);
    std::uint64_t namesIndex = Get16(eh + 62);
    // An entry size above 64 is accepted: entries are stepped by it, and only the first 64 bytes
    // of each are read.
    if (tableOffset == 0 || entrySize < kSectionHeaderSize || tableOffset > fileSize) {
        return std::nullopt;
    }

    auto readHeader = [&](std::uint64_t index, TSectionHeader& h) {
        // index < count, and count entries were checked to lie in the file.
        std::uint8_t raw[kSectionHeaderSize];
        if (!source.read(tableOffset + index * entrySize, raw, sizeof raw)) {
            return false;
        }
        h.name = Get32(raw);
        h.type = Get32(raw + 4);
        h.flags = Get64(raw + 8);
        h.offset = Get64(raw + 24);
        h.size = Get64(raw + 32);
        h.link = Get32(raw + 40);
        return true;
    };

    // Files with very many sections keep the real count and name-table index
    // in the first section header.
    if (count == 0 || namesIndex == kSectionIndexEscape) {
        // At least one whole entry must be in the file before header 0 can be read.
        if ((fileSize - tableOffset) / entrySize < 1) {
            return std::nullopt;
        }
        TSectionHeader first;
        if (!readHeader(0, first)) {
            return std::nullopt;
        }
        if (count == 0) {
            // If the first header's size is 0 too, the count stays 0 and the check below returns
            // nothing.
            count = first.size;
        }
        if (namesIndex == kSectionIndexEscape) {
            namesIndex = first.link;
        }
    }
    // Dividing rather than multiplying avoids overflow, and guarantees that every index below
    // `count` lies in the file, which `readHeader` relies on.
    if (count > (fileSize - tableOffset) / entrySize || namesIndex >= count) {
        return std::nullopt;
    }

    TSectionHeader namesHeader;
    // The name table needs bytes in the file and a size within the cap.
    if (!readHeader(namesIndex, namesHeader) || namesHeader.type == kSectionNoBits ||
        !InFile(fileSize, namesHeader.offset, namesHeader.size) ||
        namesHeader.size > kMaxNameTableSize) {
        return std::nullopt;
    }
    // The cast cannot cut the size, which is at most 16 MiB here.
    std::vector<std::uint8_t> names(static_cast<std::size_t>(namesHeader.size));
    if (!source.read(namesHeader.offset, names.data(), names.size())) {
        return std::nullopt;
    }

    for (std::uint64_t i = 0; i < count; ++i) {
        TSectionHeader h;
        if (!readHeader(i, h)) {
            return std::nullopt;
        }
        // The name must be there in full, followed by its terminating zero.
        if (h.name >= names.size() || names.size() - h.name < name.size() + 1 ||
            !std::equal(name.begin(), name.end(), names.begin() + h.name) ||
            names[h.name + name.size()] != 0) {
            continue;
        }
        // The first header with the name decides: if its bytes are not in the file the whole
        // lookup fails rather than searching on.
        if (h.type == kSectionNoBits || !InFile(fileSize, h.offset, h.size)) {
            return std::nullopt;
        }
        TElfSection section;
        section.type = h.type;
        section.flags = h.flags;
        section.size = h.size;
        // Only up to `maxBytes` are read, while `size` keeps the full size, so a caller can tell a
        // cut: a 4096-byte section with `maxBytes` 1024 gives 1024 bytes and size 4096.
        section.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(h.size, maxBytes)));
        if (!source.read(h.offset, section.bytes.data(), section.bytes.size())) {
            return std::nullopt;
        }
        return section;
    }
    return std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------------------
// Text conversion

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // The pair 0xD83D 0xDE00 combines to 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A high surrogate without a low one after it, or a low one alone, becomes a single
            // '?'.
            out.push_back('?');  // a lone surrogate has no character to stand for
            continue;
        }
        // Encoded by range: U+00E9 becomes 0xC3 0xA9, U+1F600 four bytes.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the number of continuation bytes; a stray continuation byte
        // (0x80..0xBF) or a byte from 0xF8 up is replaced on its own.
        std::size_t extra = 0;
        std::uint32_t c = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07;
        } else {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        // `i` is below the size, so this cannot wrap: a two-byte lead as the last byte leaves 1,
        // which is not above 1, and fails.
        bool ok = text.size() - i > extra;  // the continuation bytes are all there
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80) {
                ok = false;
            } else {
                c = (c << 6) | (cont & 0x3F);
            }
        }
        static constexpr std::uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms (0xC0 0x80 decodes to 0, below 0x80), values above U+10FFFF and
        // surrogates; only the lead byte is consumed, so the bytes after it are read again as
        // leads.
        if (!ok || c < kMinimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            // 0x1F600 less 0x10000 is 0xF600, which splits into 0xD83D and 0xDE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += extra + 1;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Building

std::uint32_t VersionMS(const TVersionNumbers& v) {
    // Versions {1, 2, 3, 4} give 0x00010002 here and 0x00030004 in `VersionLS`.
    return (static_cast<std::uint32_t>(v[0]) << 16) | v[1];
}

std::uint32_t VersionLS(const TVersionNumbers& v) {
    return (static_cast<std::uint32_t>(v[2]) << 16) | v[3];
}

TVersionBlock StringBlock(std::string_view name, std::string_view value) {
    TVersionBlock block;
    block.key = std::string(name);
    block.type = kTextBlock;
    // The value holds the UTF-16 bytes with their terminator, so even an empty string has one
    // unit.
    block.value = Utf16Bytes(Utf8ToUtf16(value), true);
    return block;
}

std::vector<std::uint8_t> EncodeVersionBlock(const TVersionBlock& block) {
    // Text values are counted in 16-bit units, rounded up for an odd byte count: 8 bytes give 4.
    const std::size_t valueLength =
        block.type == kTextBlock ? (block.value.size() + 1) / 2 : block.value.size();
    if (valueLength > 0xFFFF) {
        throw std::length_error("version block value too long: " + block.key);
    }
    std::vector<std::uint8_t> out;
    // Patched below once the whole block, children included, is encoded.
    Put16(out, 0);  // wLength, known at the end
    Put16(out, static_cast<std::uint16_t>(valueLength));
    Put16(out, block.type);
    const auto key = Utf16Bytes(Utf8ToUtf16(block.key), true);
    out.insert(out.end(), key.begin(), key.end());
    // `out` starts at this block's start and every child is placed at a multiple of 4 in its
    // parent, so this padding also aligns from the record's start, as `ParseBlock` expects.
    PadTo4(out);
    out.insert(out.end(), block.value.begin(), block.value.end());
    if (block.type == kTextBlock && block.value.size() % 2 != 0) {
        out.push_back(0);  // keeps wValueLength (in 16-bit units) covering the value
    }
    for (const auto& child : block.children) {
        // Padding goes before each child, never after the last.
        PadTo4(out);
        const auto bytes = EncodeVersionBlock(child);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    // wLength leaves out the padding after the last child, as Windows does.
    if (out.size() > 0xFFFF) {
        throw std::length_error("version block too long: " + block.key);
    }
    // The little-endian length written into the placeholder.
    out[0] = static_cast<std::uint8_t>(out.size() & 0xFF);
    out[1] = static_cast<std::uint8_t>(out.size() >> 8);
    return out;
}

// Each entry is four bytes, language then code page.
std::vector<std::uint8_t> TranslationValue(
    std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> entries) {
    std::vector<std::uint8_t> out;
    for (const auto& [language, codePage] : entries) {
        Put16(out, language);
        Put16(out, codePage);
    }
    return out;
}

TVersionBlock VersionRecordTree(const TVersionRecordDescription& description) {
    TVersionBlock root;
    root.key = "VS_VERSION_INFO";
    root.type = kBinaryBlock;
    // Without fixed info the root's value is empty and its value length 0.
    if (description.fixed) {
        root.value = FixedFileInfoBytes(*description.fixed);
    }
    if (description.hasStringFileInfo) {
        TVersionBlock fileInfo = ContainerBlock("StringFileInfo");
        for (const auto& table : description.stringTables) {
            TVersionBlock tableBlock = ContainerBlock(table.key);
            for (const auto& s : table.strings) {
                tableBlock.children.push_back(StringBlock(s.name, s.value));
            }
            fileInfo.children.push_back(std::move(tableBlock));
        }
        root.children.push_back(std::move(fileInfo));
    }
    if (description.hasVarFileInfo) {
        TVersionBlock varInfo = ContainerBlock("VarFileInfo");
        // VarFileInfo may be written without its Translation child.
        if (description.hasTranslation) {
            TVersionBlock var;
            var.key = "Translation";
            var.type = kBinaryBlock;
            var.value = description.translation;
            varInfo.children.push_back(std::move(var));
        }
        root.children.push_back(std::move(varInfo));
    }
    return root;
}

std::vector<std::uint8_t> BuildVersionRecord(const TVersionRecordDescription& description) {
    return EncodeVersionBlock(VersionRecordTree(description));
}

// The fixed fields not set here keep `TFixedFileInfo`'s own defaults.
TVersionRecordDescription DescribeBuildRecord(const TBuildVersion& build) {
    TFixedFileInfo fixed;
    fixed.fileVersionMS = VersionMS(build.fileVersion);
    fixed.fileVersionLS = VersionLS(build.fileVersion);
    fixed.productVersionMS = VersionMS(build.productVersion);
    fixed.productVersionLS = VersionLS(build.productVersion);

    const auto& v = build.fileVersion;
    const std::string fileVersionText = std::to_string(v[0]) + "." + std::to_string(v[1]) + "." +
                                        std::to_string(v[2]) + "." + std::to_string(v[3]);

    TVersionRecordDescription d;
    d.fixed = fixed;
    // One string table; each empty string is still written, as a block whose value is its
    // terminator alone.
    d.stringTables.push_back({TranslationKey(kRecordLanguage, kRecordCodePage),
                              {
                                  {"CompanyName", build.companyName},
                                  {"FileDescription", ""},
                                  {"FileVersion", fileVersionText},
                                  {"InternalName", ""},
                                  {"LegalCopyright", ""},
                                  {"LegalTrademarks", ""},
                                  {"OriginalFilename", ""},
                                  {"ProductName", ""},
                                  {"ProductVersion", build.productVersionText},
                                  {"Comments", ""},
                              }});
    // The same language and code page as the table's key, so `RecordVersionText` finds that table.
    d.translation = TranslationValue({{kRecordLanguage, kRecordCodePage}});
    return d;
}

// ---------------------------------------------------------------------------
// Walking

std::optional<TVersionValue> QueryVersionValue(std::span<const std::uint8_t> record,
                                               std::string_view path) {
    // The root block must carry the key VS_VERSION_INFO; it need not span the whole record.
    auto block = ParseBlock(record, 0, record.size());
    if (!block || !KeyEquals(record, *block, u"VS_VERSION_INFO")) {
        return std::nullopt;
    }
    std::size_t pos = 0;
    // Backslashes separate the keys; leading or doubled ones are skipped, so "\\" alone names the
    // root's own value.
    while (pos < path.size()) {
        if (path[pos] == '\\') {
            ++pos;
            continue;
        }
        const std::size_t next = std::min(path.find('\\', pos), path.size());
        block = FindChild(record, *block, Utf8ToUtf16(path.substr(pos, next - pos)));
        if (!block) {
            return std::nullopt;
        }
        pos = next;
    }
    // Offsets into the caller's record, meaningful only as long as that buffer is.
    return TVersionValue{block->valueBegin, block->valueSize, block->type};
}

std::optional<std::u16string> QueryVersionString(std::span<const std::uint8_t> record,
                                                 std::string_view path) {
    const auto value = QueryVersionValue(record, path);
    if (!value) {
        return std::nullopt;
    }
    std::u16string text;
    // Reads whole 16-bit units up to the first zero; an odd last byte is skipped, and without a
    // zero the text ends with the value.
    for (std::size_t i = 0; i + 1 < value->size; i += 2) {
        const std::uint16_t unit = Get16(record.data() + value->offset + i);
        if (unit == 0) {
            break;
        }
        text.push_back(static_cast<char16_t>(unit));
    }
    return text;
}

std::optional<TFixedFileInfo> QueryFixedFileInfo(std::span<const std::uint8_t> record) {
    const auto value = QueryVersionValue(record, "\\");
    // The size check keeps the field reads below inside the value.
    if (!value || value->size < kFixedFileInfoSize) {
        return std::nullopt;
    }
    const std::uint8_t* p = record.data() + value->offset;
    TFixedFileInfo f;
    std::uint32_t* fields[] = {&f.signature,     &f.strucVersion,     &f.fileVersionMS,
                               &f.fileVersionLS, &f.productVersionMS, &f.productVersionLS,
                               &f.fileFlagsMask, &f.fileFlags,        &f.fileOS,
                               &f.fileType,      &f.fileSubtype,      &f.fileDateMS,
                               &f.fileDateLS};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        *fields[i] = Get32(p + 4 * i);
    }
    if (f.signature != kFixedFileInfoSignature) {
        return std::nullopt;
    }
    return f;
}

std::string TranslationKey(std::uint16_t language, std::uint16_t codePage) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Language 0x0409 with code page 0x04B0 gives "040904B0", upper-case hex padded to eight
    // digits.
    const std::uint32_t number = (static_cast<std::uint32_t>(language) << 16) | codePage;
    std::string key(8, '0');
    for (int i = 0; i < 8; ++i) {
        key[7 - i] = kDigits[(number >> (4 * i)) & 0xF];
    }
    return key;
}

std::string RecordVersionText(std::span<const std::uint8_t> record) {
    const auto translation = QueryVersionValue(record, "\\VarFileInfo\\Translation");
    // The first entry needs 4 bytes: its language and code page.
    if (!translation || translation->size < 4) {
        return {};
    }
    // Only the first entry counts, even when the table lists more.
    const std::uint8_t* entry = record.data() + translation->offset;
    const std::string table =
        "\\StringFileInfo\\" + TranslationKey(Get16(entry), Get16(entry + 2)) + "\\";

    std::string text;
    // The product name is kept only if no FileVersion string follows; with neither the text is
    // empty.
    if (const auto name = QueryVersionString(record, table + "ProductName")) {
        text = Utf16ToUtf8(*name);
    }
    // FileVersion replaces the product name when both are present.
    if (const auto version = QueryVersionString(record, table + "FileVersion")) {
        text = Utf16ToUtf8(*version);
    }
    return text;
}

// ---------------------------------------------------------------------------
// ELF

std::optional<TElfSection> FindElfSection(std::span<const std::uint8_t> image,
                                          std::string_view name, std::size_t maxBytes) {
    // The span is read in place, through the same bounds checks as a file.
    TMemorySource source(image);
    return FindSectionIn(source, name, maxBytes);
}

std::optional<TElfSection> ReadElfSection(const std::string& path, std::string_view name,
                                          std::size_t maxBytes) {
    // Only a plain file: opening a FIFO or a device would block or never end.
    std::error_code error;
    // The `error_code` form returns false, rather than throwing, for a path that does not exist or
    // cannot be examined.
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    // Only the header, the section table, the name table and the matched section are read from the
    // file.
    TFileSource source(path);
    if (!source.isOpen()) {
        return std::nullopt;
    }
    return FindSectionIn(source, name, maxBytes);
}

}  // namespace brickcalc
