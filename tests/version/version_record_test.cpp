// The version record: its layout, the walk over it, the version text derived
// from it, and records that are malformed or cut short.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/version/row_name.h"
#include "tests/version/version_samples.h"
#include "version/version_record.h"

namespace brickcalc::test {
namespace {

TEST(VersionRecordLayout, StringBlockAsAResourceCompilerWritesIt) {
    // wLength 50, wValueLength 9 (units, with the zero), wType 1, the key with
    // its zero, two bytes to the 32-bit boundary, then the value.
    Bytes expected = {0x32, 0x00, 0x09, 0x00, 0x01, 0x00};
    const Bytes key = Ascii16("FileVersion");
    expected.insert(expected.end(), key.begin(), key.end());
    // The 6-byte header and the 22 bytes of key end at 28, the key's zero at 30, and the padding
    // at 32. The 16 value bytes and their 2-byte zero then make the wLength of 50.
    expected.insert(expected.end(), 4, 0);  // the key's zero and the padding
    const Bytes value = Ascii16("1.0.0.32");
    expected.insert(expected.end(), value.begin(), value.end());
    expected.insert(expected.end(), 2, 0);
    // The expected bytes end at the value's zero, with no padding up to a 32-bit boundary after
    // the block's last byte.
    EXPECT_EQ(EncodeVersionBlock(StringBlock("FileVersion", "1.0.0.32")), expected);
}

TEST(VersionRecordLayout, RootFixedPartAndAlignment) {
    // The root: VS_VERSION_INFO, the fixed part at offset 40 with its
    // signature, the first child on the next 32-bit boundary, and a wLength
    // that covers the whole record without trailing padding.
    const Bytes record = BuiltLikeRecord();
    // This guards the fixed reads below: Get16 goes through at() and would throw, and the slice at
    // 40..44 uses raw iterators.
    ASSERT_GE(record.size(), 96u);
    EXPECT_EQ(Get16(record, 0), record.size());
    // The root key is 15 units plus a zero, 32 bytes after the 6-byte header. That ends at 38,
    // which pads to 40, and a 52-byte fixed part there ends at 92, where StringFileInfo is
    // expected.
    EXPECT_EQ(Get16(record, 2), 52);
    EXPECT_EQ(Get16(record, 4), 0);
    EXPECT_EQ(BlockOffset(record, "VS_VERSION_INFO"), 0);
    EXPECT_EQ(Bytes(record.begin() + 40, record.begin() + 44), (Bytes{0xBD, 0x04, 0xEF, 0xFE}));
    EXPECT_EQ(BlockOffset(record, "StringFileInfo"), 92);
    // Every block starts on a 32-bit boundary.
    for (const char* key :
         {"StringFileInfo", "041904E3", "CompanyName", "FileDescription", "FileVersion",
          "InternalName", "LegalCopyright", "LegalTrademarks", "OriginalFilename", "ProductName",
          "ProductVersion", "Comments", "VarFileInfo", "Translation"}) {
        // BlockOffset finds the first place the key is followed by a zero unit, and gives -1 when
        // there is none. A value above 0 means the key is found and is not the root's.
        const std::ptrdiff_t at = BlockOffset(record, key);
        EXPECT_GT(at, 0) << key;
        EXPECT_EQ(at % 4, 0) << key;
    }
    // The Var is the last block: the record ends with its 4-byte value.
    EXPECT_EQ(Bytes(record.end() - 4, record.end()), (Bytes{0x19, 0x04, 0xE3, 0x04}));
}

TEST(VersionRecordLayout, TooLongBlockIsRefused) {
    // wLength is 16-bit: the builder must refuse, not wrap around.
    TVersionRecordDescription d = DescribeBuildRecord(ThisBuild());
    // 40000 characters are 80000 bytes in UTF-16. No 16-bit wLength can hold that, for the string
    // or for any block above it.
    d.stringTables[0].strings.push_back({"Comments", std::string(40000, 'x')});
    EXPECT_THROW(BuildVersionRecord(d), std::length_error);
}

// --- Queries on the built record ---------------------------------------------

struct QueryCase {
    std::string name;
    std::string path;
    bool found;
    std::size_t size;
    std::uint16_t type;
};

void PrintTo(const QueryCase& c, std::ostream* os) {
    *os << c.name;
}

class VersionQuery : public ::testing::TestWithParam<QueryCase> {};

TEST_P(VersionQuery, FindsTheValueWithinTheRecord) {
    const QueryCase& c = GetParam();
    const Bytes record = BuiltLikeRecord();
    const auto value = QueryVersionValue(record, c.path);
    ASSERT_EQ(value.has_value(), c.found);
    if (c.found) {
        EXPECT_EQ(value->size, c.size);
        EXPECT_EQ(value->type, c.type);
        // The offset is into the record, and the whole value must lie inside it.
        EXPECT_LE(value->offset + value->size, record.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, VersionQuery,
    ::testing::Values(
        QueryCase{"root", "\\", true, 52, 0}, QueryCase{"empty path is the root", "", true, 52, 0},
        QueryCase{"translation", "\\VarFileInfo\\Translation", true, 4, 0},
        QueryCase{"no leading separator", "VarFileInfo\\Translation", true, 4, 0},
        QueryCase{"doubled separators", "\\\\VarFileInfo\\\\Translation\\", true, 4, 0},
        QueryCase{"string table", "\\StringFileInfo\\041904E3", true, 0, 1},
        QueryCase{"string", "\\StringFileInfo\\041904E3\\FileVersion", true, 18, 1},
        QueryCase{"empty string keeps its zero", "\\StringFileInfo\\041904E3\\Comments", true, 2,
                  1},
        QueryCase{"lower-case table key", "\\StringFileInfo\\041904e3\\FileVersion", false, 0, 0},
        QueryCase{"below a string", "\\StringFileInfo\\041904E3\\FileVersion\\x", false, 0, 0},
        QueryCase{"key prefix", "\\StringFileInfo\\041904E3\\File", false, 0, 0},
        QueryCase{"unknown", "\\Nothing", false, 0, 0}),
    RowName<QueryCase>);

// --- The string-table key ------------------------------------------------------

struct KeyCase {
    std::string name;
    std::uint16_t language;
    std::uint16_t codePage;
    std::string key;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class TranslationKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TranslationKeyTable, IsEightUpperCaseHexDigits) {
    const KeyCase& c = GetParam();
    // The language comes first, then the code page, each as four upper-case hex digits with
    // leading zeros: 0x0419 and 0x04E3 give "041904E3".
    EXPECT_EQ(TranslationKey(c.language, c.codePage), c.key);
}

INSTANTIATE_TEST_SUITE_P(Keys, TranslationKeyTable,
                         ::testing::Values(KeyCase{"russian 1251", 0x0419, 0x04E3, "041904E3"},
                                           KeyCase{"hex letters are upper case", 0xABCD, 0xEF01,
                                                   "ABCDEF01"},
                                           KeyCase{"leading zeros", 0, 0x0001, "00000001"},
                                           KeyCase{"all ones", 0xFFFF, 0xFFFF, "FFFFFFFF"}),
                         RowName<KeyCase>);

// --- The version text ----------------------------------------------------------

struct TextCase {
    std::string name;
    Bytes record;
    std::string text;  // UTF-8
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

TVersionStringTable Table(std::string key, std::vector<TVersionString> strings) {
    return TVersionStringTable{std::move(key), std::move(strings)};
}

// These rows pin down the rule. The first four Translation bytes give the language and code page,
// and their key picks a table in the first StringFileInfo. That table's FileVersion is used, even
// an empty one, else its ProductName, else "". Any missing link gives "".
std::vector<TextCase> TextCases() {
    std::vector<TextCase> cases = {
        {"built record", BuiltLikeRecord(), "1.0.0.32"},
        {"product name only", Record({Table("041904E3", {{"ProductName", "Кирпич"}})}, kRussian),
         "Кирпич"},
        {"file version only", Record({Table("041904E3", {{"FileVersion", "2.3"}})}, kRussian),
         "2.3"},
        {"both: file version wins",
         Record({Table("041904E3", {{"FileVersion", "2.3"}, {"ProductName", "Кирпич"}})}, kRussian),
         "2.3"},
        {"file version wins even when listed first",
         Record({Table("041904E3", {{"ProductName", "Кирпич"}, {"FileVersion", "2.3"}})}, kRussian),
         "2.3"},
        {"neither", Record({Table("041904E3", {{"CompanyName", "Марвольт"}})}, kRussian), ""},
        {"both empty",
         Record({Table("041904E3", {{"FileVersion", ""}, {"ProductName", ""}})}, kRussian), ""},
        {"empty file version still wins",
         Record({Table("041904E3", {{"ProductName", "Кирпич"}, {"FileVersion", ""}})}, kRussian),
         ""},
        {"no string table", Record({}, kRussian), ""},
        {"no VarFileInfo", Record({Table("041904E3", {{"FileVersion", "2.3"}})}, kRussian, false),
         ""},
        {"VarFileInfo without Translation",
         Record({Table("041904E3", {{"FileVersion", "2.3"}})}, kRussian, true, false), ""},
        {"empty translation", Record({Table("041904E3", {{"FileVersion", "2.3"}})}, {}), ""},
        {"translation of 2 bytes",
         Record({Table("041904E3", {{"FileVersion", "2.3"}})}, {0x19, 0x04}), ""},
        {"translation of 3 bytes",
         Record({Table("041904E3", {{"FileVersion", "2.3"}})}, {0x19, 0x04, 0xE3}), ""},
        {"translation of 5 bytes uses the first 4",
         Record({Table("041904E3", {{"FileVersion", "2.3"}})}, {0x19, 0x04, 0xE3, 0x04, 0x09}),
         "2.3"},
        {"two entries: the first is used",
         Record({Table("040904B0", {{"FileVersion", "en"}}),
                 Table("041904E3", {{"FileVersion", "ru"}})},
                TranslationValue({{0x0419, 0x04E3}, {0x0409, 0x04B0}})),
         "ru"},
        {"two entries: the second is never tried",
         Record({Table("041904E3", {{"FileVersion", "ru"}})},
                TranslationValue({{0x0409, 0x04B0}, {0x0419, 0x04E3}})),
         ""},
        {"table under another key", Record({Table("040904B0", {{"FileVersion", "en"}})}, kRussian),
         ""},
        {"key with hex letters",
         Record({Table("ABCDEF01", {{"FileVersion", "hex"}})},
                TranslationValue({{0xABCD, 0xEF01}})),
         "hex"},
        {"lower-case table key is another key",
         Record({Table("abcdef01", {{"FileVersion", "hex"}})},
                TranslationValue({{0xABCD, 0xEF01}})),
         ""},
        {"language and code page in that order",
         Record({Table("04E30419", {{"FileVersion", "swapped"}})}, kRussian), ""},
        {"text beyond Latin",
         Record({Table("041904E3", {{"ProductName", "Калькулятор \xF0\x9F\xA7\xB1"}})}, kRussian),
         "Калькулятор \xF0\x9F\xA7\xB1"},
    };
    {
        TVersionRecordDescription d = DescribeBuildRecord(ThisBuild());
        // Without the fixed part the text is found the same way, so the walk does not depend on
        // it.
        d.fixed.reset();
        cases.push_back({"no fixed part", BuildVersionRecord(d), "1.0.0.32"});
    }

    // Blocks written by other hands than the builder's description.
    const TVersionBlock root = VersionRecordTree(DescribeBuildRecord(ThisBuild()));
    {
        TVersionBlock r = root;
        // children[0] is StringFileInfo, and its children[0] is the one table. The table's strings
        // are replaced by a single FileVersion whose value bytes are then set by hand.
        r.children[0].children[0].children = {StringBlock("FileVersion", "")};
        // These are three little-endian units, "7", "." and "1", with no zero unit, so the text
        // runs to the value's end.
        r.children[0].children[0].children[0].value = {'7', 0, '.', 0, '1', 0};  // no zero
        cases.push_back({"value without its zero ends at the value", EncodeVersionBlock(r), "7.1"});
    }
    {
        TVersionBlock r = root;
        r.children[0].children[0].children = {StringBlock("FileVersion", "")};
        // The second unit is zero, so the text stops after "7" and the "1" beyond it is never
        // read.
        r.children[0].children[0].children[0].value = {'7', 0, 0, 0, '1', 0, 0, 0};
        cases.push_back({"value ends at its first zero", EncodeVersionBlock(r), "7"});
    }
    {
        // A damaged text still shows, with a "?" where a character is missing.
        TVersionBlock r = root;
        r.children[0].children[0].children = {StringBlock("FileVersion", "")};
        // The bytes 0x00, 0xD8 make the unit 0xD800, a high surrogate followed by "1", so it
        // becomes "?" as Utf16ToUtf8 does.
        r.children[0].children[0].children[0].value = {'7', 0, 0x00, 0xD8, '1', 0, 0, 0};
        cases.push_back({"unpaired surrogate in the value", EncodeVersionBlock(r), "7?1"});
    }
    {
        TVersionBlock r = root;
        r.children[0].children[0].children.clear();
        // The table is emptied and FileVersion goes straight under StringFileInfo, where no string
        // key is looked up.
        r.children[0].children.push_back(StringBlock("FileVersion", "loose"));
        cases.push_back({"string outside any table", EncodeVersionBlock(r), ""});
    }
    {
        // VarFileInfo first: the two padding bytes after a 2-byte translation
        // would read as code page 0, the key of the table that follows.
        TVersionRecordDescription d = DescribeBuildRecord(ThisBuild());
        // "04190000" is the key for language 0x0419 with code page 0.
        d.stringTables = {Table("04190000", {{"FileVersion", "padding"}})};
        d.translation = {0x19, 0x04};
        TVersionBlock r = VersionRecordTree(d);
        // In built order VarFileInfo comes last and the record ends at its value. After the swap,
        // its padding lies inside the record.
        std::swap(r.children[0], r.children[1]);
        cases.push_back({"translation of 2 bytes, padding not read", EncodeVersionBlock(r), ""});
        // With those same four bytes given as the value the key matches, so only the value's
        // length decides the two cases.
        d.translation = {0x19, 0x04, 0x00, 0x00};
        r = VersionRecordTree(d);
        std::swap(r.children[0], r.children[1]);
        cases.push_back(
            {"translation of 4 bytes before the table", EncodeVersionBlock(r), "padding"});
    }
    {
        TVersionBlock r = root;
        // The key keeps its length and differs only in its last character, so only the key
        // comparison can reject it.
        r.key = "VS_VERSION_INFX";
        cases.push_back({"root with another key", EncodeVersionBlock(r), ""});
    }
    {
        TVersionBlock r = root;
        r.children.push_back(r.children[0]);
        r.children.back().children[0].children = {StringBlock("FileVersion", "second")};
        cases.push_back({"first of two StringFileInfo blocks", EncodeVersionBlock(r), "1.0.0.32"});
    }
    return cases;
}

class VersionText : public ::testing::TestWithParam<TextCase> {};

TEST_P(VersionText, FileVersionElseProductNameOfTheFirstTranslation) {
    EXPECT_EQ(RecordVersionText(GetParam().record), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Records, VersionText, ::testing::ValuesIn(TextCases()), RowName<TextCase>);

// --- Malformed and truncated records -------------------------------------------

struct MalformedCase {
    std::string name;
    Bytes record;
};

void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<MalformedCase> MalformedCases() {
    const Bytes good = BuiltLikeRecord();
    const std::ptrdiff_t fileVersion = BlockOffset(good, "FileVersion");
    const std::ptrdiff_t table = BlockOffset(good, "041904E3");
    const std::ptrdiff_t stringInfo = BlockOffset(good, "StringFileInfo");
    const std::ptrdiff_t translation = BlockOffset(good, "Translation");
    // Set16 writes through at(), so an offset of -1 would throw while the cases are built. A lone
    // empty case keeps the suite registered.
    if (fileVersion <= 0 || table <= 0 || stringInfo <= 0 || translation <= 0) {
        return {{"empty", {}}};  // MalformedRecord.BrokenBlocksAreInTheBuiltRecord fails
    }

    // Each case is the good record with one 16-bit little-endian field changed: at+0 is a block's
    // wLength, at+2 its wValueLength and at+4 its wType.
    const auto with16 = [&](std::ptrdiff_t at, std::uint16_t v) {
        Bytes r = good;
        Set16(r, static_cast<std::size_t>(at), v);
        return r;
    };
    // A root wLength of 5 is below the 6-byte header, and 20 ends inside the root's 32-byte key.
    // 0x4000 units at fileVersion + 2 is 32 KiB of value. wType 1 on Translation counts its 4-byte
    // value as 4 units, 8 bytes, past the record's end. table + 6 + 2 * 8 is the zero after the
    // eight-unit table key.
    std::vector<MalformedCase> cases = {
        {"empty", {}},
        {"root longer than the bytes", with16(0, static_cast<std::uint16_t>(good.size() + 4))},
        {"root shorter than a header", with16(0, 5)},
        {"root cut inside its key", with16(0, 20)},
        {"root value beyond the root", with16(2, 0xFFFF)},
        {"string of length 0", with16(fileVersion, 0)},
        {"string beyond its table", with16(fileVersion, 0xFFF0)},
        {"string value beyond the string", with16(fileVersion + 2, 0x4000)},
        {"table beyond StringFileInfo", with16(table, 0xFF00)},
        {"StringFileInfo beyond the root", with16(stringInfo, 0xFF00)},
        {"translation beyond its parent", with16(translation, 0xFF00)},
        {"translation value counted in units", with16(translation + 4, 1)},
    };
    // The table key's zero overwritten: the key runs on into its children.
    cases.push_back({"table key without its zero", with16(table + 6 + 2 * 8, 'X')});
    return cases;
}

TEST(MalformedRecord, BrokenBlocksAreInTheBuiltRecord) {
    // Otherwise the cases below would break nothing.
    const Bytes good = BuiltLikeRecord();
    for (const char* key : {"FileVersion", "041904E3", "StringFileInfo", "Translation"}) {
        // All four keys must be found, so that the offsets the malformed cases write at fall
        // inside the record.
        EXPECT_GT(BlockOffset(good, key), 0) << key;
    }
}

class MalformedRecord : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedRecord, GivesTheEmptyText) {
    // Each of these breaks a block on the road to the version text, so the
    // text is empty; run under a sanitizer this also shows no stray read.
    const Bytes& record = GetParam().record;
    EXPECT_EQ(RecordVersionText(record), "");
    // The record is copied to the heap at its exact size so that a read past
    // the end is a read past the allocation.
    const auto exact = std::make_unique<std::uint8_t[]>(record.size());
    std::copy(record.begin(), record.end(), exact.get());
    // The reader gets a pointer and size here, not the vector, so it sees exactly the allocated
    // bytes and nothing beyond them.
    EXPECT_EQ(RecordVersionText({exact.get(), record.size()}), "");
}

INSTANTIATE_TEST_SUITE_P(Records, MalformedRecord, ::testing::ValuesIn(MalformedCases()),
                         RowName<MalformedCase>);

TEST(TruncatedRecord, EveryCutGivesNothing) {
    // A record cut anywhere is no record: the root no longer fits its wLength.
    const Bytes good = BuiltLikeRecord();
    // n runs over every proper prefix, the empty one included. The full size is left out because
    // that is the good record.
    for (std::size_t n = 0; n < good.size(); ++n) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_TRUE(RecordVersionText(cut).empty()) << n;
        // The fixed part sits at offset 40 inside the root, so it must not be returned either once
        // the root's wLength no longer fits.
        EXPECT_FALSE(QueryFixedFileInfo(cut).has_value()) << n;
    }
    // Bytes after the record (section padding, a second copy) do not matter.
    Bytes longer = good;
    // The root's wLength still gives the first copy's size, so the walk stops there and never
    // reads the second copy.
    longer.insert(longer.end(), good.begin(), good.end());
    EXPECT_EQ(RecordVersionText(longer), "1.0.0.32");
}

}  // namespace
}  // namespace brickcalc::test
