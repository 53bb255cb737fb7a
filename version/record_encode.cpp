// Describing the build's record and encoding a tree of blocks.
#include <limits>
#include <stdexcept>

#include "version/little_endian.h"
#include "version/record_layout.h"
#include "version/utf16.h"
#include "version/version_record.h"

namespace brickcalc {

namespace {

// wLength and wValueLength are 16-bit words.
constexpr std::size_t kMaxWord = std::numeric_limits<std::uint16_t>::max();

// Converts the UTF-8 to UTF-16 units, writes each one little-endian and ends with a zero unit. For
// example, "ab" gives the six bytes 61 00 62 00 00 00. Keys and text values both come through
// here, so each carries its terminator.
std::vector<std::uint8_t> Utf16Bytes(std::string_view utf8) {
    std::vector<std::uint8_t> out;
    const std::u16string text = Utf8ToUtf16(utf8);
    out.reserve((text.size() + 1) * record::kUnitSize);
    for (char16_t c : text) {
        le::Append16(out, static_cast<std::uint16_t>(c));
    }
    le::Append16(out, 0);
    return out;
}

// Writes the 13 words in the order of kFixedFileInfoFields, the same table QueryFixedFileInfo
// reads them back by, so the result is exactly kFixedFileInfoSize (52) bytes.
std::vector<std::uint8_t> FixedFileInfoBytes(const TFixedFileInfo& fixed) {
    std::vector<std::uint8_t> out;
    out.reserve(kFixedFileInfoSize);
    for (const auto field : record::kFixedFileInfoFields) {
        le::Append32(out, fixed.*field);
    }
    return out;
}

// A text block with no value, so its wValueLength is 0; StringFileInfo, each string table and
// VarFileInfo are built this way and hold only children.
TVersionBlock ContainerBlock(std::string key) {
    TVersionBlock block;
    block.key = std::move(key);
    block.type = kTextBlock;
    return block;
}

}  // namespace

// For the numbers {1, 0, 0, 32} this gives 0x00010000, and VersionLS gives 0x00000020.
std::uint32_t VersionMS(const TVersionNumbers& v) {
    return (static_cast<std::uint32_t>(v[0]) << 16) | v[1];
}

std::uint32_t VersionLS(const TVersionNumbers& v) {
    return (static_cast<std::uint32_t>(v[2]) << 16) | v[3];
}

TVersionBlock StringBlock(std::string_view name, std::string_view value) {
    TVersionBlock block;
    block.key = std::string(name);
    block.type = kTextBlock;
    // The value keeps its terminating zero, so an empty string is still two bytes and wValueLength
    // 1.
    block.value = Utf16Bytes(value);
    return block;
}

std::vector<std::uint8_t> EncodeVersionBlock(const TVersionBlock& block) {
    // A text value counts 16-bit units, rounded up, and a binary value counts bytes: 18 bytes of
    // text give 9, while the 52-byte fixed part gives 52.
    const std::size_t valueLength =
        block.type == kTextBlock ? (block.value.size() + record::kUnitSize - 1) / record::kUnitSize
                                 : block.value.size();
    if (valueLength > kMaxWord) {
        throw std::length_error("version block value too long: " + block.key);
    }
    std::vector<std::uint8_t> out;
    // The zero is overwritten once the whole block, children included, is in `out`.
    le::Append16(out, 0);  // wLength, known at the end
    le::Append16(out, static_cast<std::uint16_t>(valueLength));
    le::Append16(out, block.type);
    const auto key = Utf16Bytes(block.key);
    out.insert(out.end(), key.begin(), key.end());
    // Pads the header and key to 32 bits. For example, "VS_VERSION_INFO" is 15 units plus its
    // zero, 32 bytes, so after the 6-byte header the value starts at 40.
    record::Pad(out);
    out.insert(out.end(), block.value.begin(), block.value.end());
    // An odd byte count only comes from a text value built by hand. The extra zero makes the bytes
    // written match wValueLength times two, which the walker relies on when it bounds the value.
    if (block.type == kTextBlock && block.value.size() % record::kUnitSize != 0) {
        out.push_back(0);  // keeps wValueLength (in 16-bit units) covering the value
    }
    // Padding goes before each child, never after the last one. Children are encoded recursively,
    // so the length checks apply at every level.
    for (const auto& child : block.children) {
        record::Pad(out);
        const auto bytes = EncodeVersionBlock(child);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    // wLength leaves out the padding after the last child, as Windows does.
    if (out.size() > kMaxWord) {
        throw std::length_error("version block too long: " + block.key);
    }
    // The size written at offset 0 covers this block's header, key, value and every child with the
    // padding between them.
    le::Write16(out.data() + record::kLengthAt, static_cast<std::uint16_t>(out.size()));
    return out;
}

// Each pair becomes the language, then the code page, 4 bytes in all. For example, (0x0419,
// 0x04E3) gives 19 04 E3 04.
std::vector<std::uint8_t> TranslationValue(
    std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> entries) {
    std::vector<std::uint8_t> out;
    for (const auto& [language, codePage] : entries) {
        le::Append16(out, language);
        le::Append16(out, codePage);
    }
    return out;
}

TVersionBlock VersionRecordTree(const TVersionRecordDescription& description) {
    TVersionBlock root;
    root.key = "VS_VERSION_INFO";
    // The root is binary, so its wValueLength is the fixed part's 52 bytes, or 0 when `fixed` is
    // absent.
    root.type = kBinaryBlock;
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
    // VarFileInfo can be written without its Translation. Such a record yields the empty version
    // text, since RecordVersionText starts from that Var.
    if (description.hasVarFileInfo) {
        TVersionBlock varInfo = ContainerBlock("VarFileInfo");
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
    // The table's key is made from the same language and code page as the translation set at 253,
    // "041904E3". RecordVersionText finds the table through the first translation entry. Empty
    // names are still written, each as just its zero unit.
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
    d.translation = TranslationValue({{kRecordLanguage, kRecordCodePage}});
    return d;
}

}  // namespace brickcalc
