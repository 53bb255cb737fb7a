// The executable's version record: describing it, encoding it, walking it.
//
// The build describes the record (`TVersionRecordDescription`, normally from
// `DescribeBuildRecord`), turns the description into a tree of blocks and
// encodes that tree in the Windows version-resource layout: the bytes of a
// VS_VERSIONINFO block, UTF-16LE keys, every block, value and child aligned to
// 32 bits from the record's start, the fixed part being a VS_FIXEDFILEINFO.
// make_version_record (tools/) writes those bytes into the executable
// (version/executable_version.h). At run time `QueryVersionValue` walks the
// bytes the way the Windows version-information interface walks a copied
// record, and `RecordVersionText` derives the caption's version text from
// them: the first translation entry names the string table, whose FileVersion,
// or failing that ProductName, is the text.
//
// Everything that reads is bounds-checked: a truncated or malformed record
// gives "not found" (or the empty text), never a read outside the bytes.
// Nothing here depends on Qt.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brickcalc {

// A record's wLength is 16-bit, so a reader never needs more than this.
inline constexpr std::size_t kMaxVersionRecordSize = 0xFFFF;

inline constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
inline constexpr std::uint32_t kFixedFileInfoStrucVersion = 0x00010000;
inline constexpr std::uint32_t kFileFlagsMask = 0x0000003F;    // VS_FFI_FILEFLAGSMASK
inline constexpr std::uint32_t kFileOsWindows32 = 0x00000004;  // VOS__WINDOWS32
inline constexpr std::uint32_t kFileTypeApp = 0x00000001;      // VFT_APP

// wType of a block: its value is raw bytes or UTF-16 text.
inline constexpr std::uint16_t kBinaryBlock = 0;
inline constexpr std::uint16_t kTextBlock = 1;

// VS_FIXEDFILEINFO, field for field (13 little-endian 32-bit words).
struct TFixedFileInfo {
    std::uint32_t signature = kFixedFileInfoSignature;
    std::uint32_t strucVersion = kFixedFileInfoStrucVersion;
    std::uint32_t fileVersionMS = 0;
    std::uint32_t fileVersionLS = 0;
    std::uint32_t productVersionMS = 0;
    std::uint32_t productVersionLS = 0;
    std::uint32_t fileFlagsMask = kFileFlagsMask;
    std::uint32_t fileFlags = 0;
    std::uint32_t fileOS = kFileOsWindows32;
    std::uint32_t fileType = kFileTypeApp;
    std::uint32_t fileSubtype = 0;
    std::uint32_t fileDateMS = 0;
    std::uint32_t fileDateLS = 0;

    bool operator==(const TFixedFileInfo&) const = default;
};
inline constexpr std::size_t kFixedFileInfoSize = 13 * 4;

// Four version numbers as a.b.c.d; MS holds a.b, LS holds c.d.
using TVersionNumbers = std::array<std::uint16_t, 4>;
std::uint32_t VersionMS(const TVersionNumbers& v);
std::uint32_t VersionLS(const TVersionNumbers& v);

// One block of the tree. `value` holds the value's bytes exactly as written
// (for a text block: UTF-16LE, normally with its terminating zero); wValueLength
// is derived from it: bytes for a binary block, 16-bit units for a text block.
struct TVersionBlock {
    std::string key;  // UTF-8; written as UTF-16LE with a terminating zero
    std::uint16_t type = kBinaryBlock;
    std::vector<std::uint8_t> value;
    std::vector<TVersionBlock> children;
};

// A text block "name" = "value" (a String of a string table).
TVersionBlock StringBlock(std::string_view name, std::string_view value);

// Encodes a block and its children. Throws std::length_error when a block
// would not fit the 16-bit wLength.
std::vector<std::uint8_t> EncodeVersionBlock(const TVersionBlock& block);

struct TVersionString {
    std::string name;
    std::string value;  // UTF-8
};

struct TVersionStringTable {
    std::string key;  // e.g. "041904E3"
    std::vector<TVersionString> strings;
};

// The record as the build (or a test) thinks of it. Each part can be left out
// or made odd, since records written by other hands need not be complete.
struct TVersionRecordDescription {
    std::optional<TFixedFileInfo> fixed;  // absent: wValueLength 0
    bool hasStringFileInfo = true;
    std::vector<TVersionStringTable> stringTables;
    bool hasVarFileInfo = true;
    bool hasTranslation = true;             // the Var "Translation" inside VarFileInfo
    std::vector<std::uint8_t> translation;  // the Var's raw value bytes
};

// The Translation value of (language, code page) pairs, 4 bytes each.
std::vector<std::uint8_t> TranslationValue(
    std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> entries);

TVersionBlock VersionRecordTree(const TVersionRecordDescription& description);
std::vector<std::uint8_t> BuildVersionRecord(const TVersionRecordDescription& description);

// What this build puts into its executables.
struct TBuildVersion {
    TVersionNumbers fileVersion{};
    TVersionNumbers productVersion{};
    std::string companyName;
    std::string productVersionText;
};

// Russian, code page 1251: the record's one translation.
inline constexpr std::uint16_t kRecordLanguage = 0x0419;
inline constexpr std::uint16_t kRecordCodePage = 0x04E3;

// The standard record: fixed part, translation 0419/04E3, and one string table
// "041904E3" with the ten usual names (FileVersion written as a.b.c.d).
TVersionRecordDescription DescribeBuildRecord(const TBuildVersion& build);

// Where a queried value lies within the record.
struct TVersionValue {
    std::size_t offset = 0;
    std::size_t size = 0;  // bytes
    std::uint16_t type = kBinaryBlock;
};

// Walks a record like VerQueryValue: `path` is "\"-separated keys below the
// root ("\VarFileInfo\Translation", "\StringFileInfo\041904E3\FileVersion");
// "\" alone gives the root's value, the fixed part. Keys compare exactly.
// The root must be a "VS_VERSION_INFO" block; a malformed block on the way
// ends the walk with nothing found.
std::optional<TVersionValue> QueryVersionValue(std::span<const std::uint8_t> record,
                                               std::string_view path);

// A text value up to its first zero (or the value's end), as UTF-16.
std::optional<std::u16string> QueryVersionString(std::span<const std::uint8_t> record,
                                                 std::string_view path);

// The fixed part, when the root's value is one (52 bytes or more, signed).
std::optional<TFixedFileInfo> QueryFixedFileInfo(std::span<const std::uint8_t> record);

// language * 65536 + code page as eight upper-case hex digits.
std::string TranslationKey(std::uint16_t language, std::uint16_t codePage);

// The version text of a record: the first translation entry names the string
// table; its FileVersion, or failing that its ProductName; "" when the record,
// the translation (4 bytes at least) or both strings are missing. UTF-8.
std::string RecordVersionText(std::span<const std::uint8_t> record);

}  // namespace brickcalc
