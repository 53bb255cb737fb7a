// Walking a record as the Windows version-information interface does, and
// the version text derived from it.
#include <algorithm>

#include "version/little_endian.h"
#include "version/record_layout.h"
#include "version/utf16.h"
#include "version/version_record.h"

namespace brickcalc {

namespace {

// These are byte offsets into the record, each within [begin, end]. keyUnits leaves out the key's
// zero, and valueSize is in bytes for both block types.
struct TParsedBlock {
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
std::optional<TParsedBlock> ParseBlock(std::span<const std::uint8_t> bytes, std::size_t begin,
                                       std::size_t limit) {
    // The limit must lie within the bytes, and at least the 6-byte header must fit before any word
    // of it is read.
    if (limit > bytes.size() || begin > limit || limit - begin < record::kKeyAt) {
        return std::nullopt;
    }
    const std::uint8_t* header = bytes.data() + begin;
    const std::size_t length = le::Read16(header + record::kLengthAt);
    const std::size_t valueLength = le::Read16(header + record::kValueLengthAt);
    TParsedBlock block;
    block.type = le::Read16(header + record::kTypeAt);
    // A wLength under 6 would also stall FindChild, whose next position comes from this end.
    if (length < record::kKeyAt || length > limit - begin) {
        return std::nullopt;
    }
    block.begin = begin;
    block.end = begin + length;

    block.keyBegin = begin + record::kKeyAt;
    std::size_t p = block.keyBegin;
    // Scans the key up to its zero unit without crossing the block's end. A block whose key runs
    // to its end with no zero is rejected.
    for (;;) {
        if (block.end - p < record::kUnitSize) {
            return std::nullopt;  // key without its terminating zero
        }
        if (le::Read16(bytes.data() + p) == 0) {
            break;
        }
        p += record::kUnitSize;
    }
    block.keyUnits = (p - block.keyBegin) / record::kUnitSize;
    p += record::kUnitSize;

    // A text wValueLength counts units: 9 gives 18 bytes.
    block.valueSize = block.type == kTextBlock ? valueLength * record::kUnitSize : valueLength;
    block.valueBegin = record::Align(p);
    if (block.valueSize == 0) {
        // An empty value may align past a block whose key fills it. The start is clamped so the
        // offset stays within the block.
        block.valueBegin = std::min(block.valueBegin, block.end);
    } else if (block.valueBegin > block.end || block.valueSize > block.end - block.valueBegin) {
        return std::nullopt;
    }
    // Clamped so that a value reaching the block's end leaves an empty range of children.
    block.childrenBegin = std::min(record::Align(block.valueBegin + block.valueSize), block.end);
    return block;
}

// Compares unit for unit, exactly; case is not folded.
bool KeyEquals(std::span<const std::uint8_t> bytes, const TParsedBlock& block,
               std::u16string_view key) {
    if (block.keyUnits != key.size()) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        const std::uint8_t* unit = bytes.data() + block.keyBegin + record::kUnitSize * i;
        if (le::Read16(unit) != static_cast<std::uint16_t>(key[i])) {
            return false;
        }
    }
    return true;
}

std::optional<TParsedBlock> FindChild(std::span<const std::uint8_t> bytes,
                                      const TParsedBlock& parent, std::u16string_view key) {
    std::size_t pos = parent.childrenBegin;
    // Stops when fewer than 6 bytes remain, which covers trailing padding. A malformed child ends
    // the search instead of being skipped, since only its wLength says where the next child
    // begins.
    while (pos <= parent.end && parent.end - pos >= record::kKeyAt) {
        const auto child = ParseBlock(bytes, pos, parent.end);
        if (!child) {
            return std::nullopt;
        }
        if (KeyEquals(bytes, *child, key)) {
            return child;
        }
        pos = record::Align(child->end);
    }
    return std::nullopt;
}

}  // namespace

std::optional<TVersionValue> QueryVersionValue(std::span<const std::uint8_t> record,
                                               std::string_view path) {
    // The root is parsed against the whole record and must carry the key VS_VERSION_INFO.
    auto block = ParseBlock(record, 0, record.size());
    if (!block || !KeyEquals(record, *block, u"VS_VERSION_INFO")) {
        return std::nullopt;
    }
    std::size_t pos = 0;
    // Backslashes are skipped, so "", "\" and "\\" all give the root's value.
    // "\VarFileInfo\Translation" takes two FindChild steps.
    while (pos < path.size()) {
        if (path[pos] == '\\') {
            ++pos;
            continue;
        }
        const std::size_t next = std::min(path.find('\\', pos), path.size());
        // Each key is looked for only among the current block's direct children.
        block = FindChild(record, *block, Utf8ToUtf16(path.substr(pos, next - pos)));
        if (!block) {
            return std::nullopt;
        }
        pos = next;
    }
    return TVersionValue{block->valueBegin, block->valueSize, block->type};
}

std::optional<std::u16string> QueryVersionString(std::span<const std::uint8_t> record,
                                                 std::string_view path) {
    const auto value = QueryVersionValue(record, path);
    if (!value) {
        return std::nullopt;
    }
    std::u16string text;
    // Reads whole units within the value, stopping at the first zero. An odd last byte is ignored,
    // and a value with no zero is read to its end.
    for (std::size_t i = 0; i + record::kUnitSize <= value->size; i += record::kUnitSize) {
        const std::uint16_t unit = le::Read16(record.data() + value->offset + i);
        if (unit == 0) {
            break;
        }
        text.push_back(static_cast<char16_t>(unit));
    }
    return text;
}

std::optional<TFixedFileInfo> QueryFixedFileInfo(std::span<const std::uint8_t> record) {
    // "\" gives the root's value. Bytes past the first 52 are ignored, and the signature check
    // rejects a value that merely has the size.
    const auto value = QueryVersionValue(record, "\\");
    if (!value || value->size < kFixedFileInfoSize) {
        return std::nullopt;
    }
    const std::uint8_t* word = record.data() + value->offset;
    TFixedFileInfo fixed;
    for (const auto field : record::kFixedFileInfoFields) {
        fixed.*field = le::Read32(word);
        word += sizeof(std::uint32_t);
    }
    if (fixed.signature != kFixedFileInfoSignature) {
        return std::nullopt;
    }
    return fixed;
}

// Language 0x0419 and code page 0x04E3 give the number 0x041904E3, whose digits are written from
// the last place, lowest nibble first: "041904E3".
std::string TranslationKey(std::uint16_t language, std::uint16_t codePage) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const std::uint32_t number = (static_cast<std::uint32_t>(language) << 16) | codePage;
    std::string key(8, '0');
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[key.size() - 1 - i] = kDigits[(number >> (4 * i)) & 0xF];
    }
    return key;
}

std::string RecordVersionText(std::span<const std::uint8_t> record) {
    // An entry is two 16-bit words, the language and then the code page.
    static constexpr std::size_t kWordSize = sizeof(std::uint16_t);
    static constexpr std::size_t kEntrySize = 2 * kWordSize;
    // At least one whole 4-byte entry is needed; the entry's two words are read directly after
    // this check.
    const auto translation = QueryVersionValue(record, "\\VarFileInfo\\Translation");
    if (!translation || translation->size < kEntrySize) {
        return {};
    }
    // Only the first entry counts, even when the table lists more.
    const std::uint8_t* entry = record.data() + translation->offset;
    const std::string table = "\\StringFileInfo\\" +
                              TranslationKey(le::Read16(entry), le::Read16(entry + kWordSize)) +
                              "\\";

    std::string text;
    // ProductName is read first and FileVersion replaces it whenever found, even when FileVersion
    // is empty; so ProductName shows only where FileVersion is missing.
    if (const auto name = QueryVersionString(record, table + "ProductName")) {
        text = Utf16ToUtf8(*name);
    }
    if (const auto version = QueryVersionString(record, table + "FileVersion")) {
        text = Utf16ToUtf8(*version);
    }
    return text;
}

}  // namespace brickcalc
