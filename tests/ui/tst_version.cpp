// The version record: its layout, the walk over it, the version text derived
// from it, and finding it in executables (the built program, stripped and
// altered copies, and hand-made ELF files that lie in their headers).
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <optional>
#include <stdexcept>

#include "ui/version_record.h"
#include "ui/version_text.h"

using namespace brickcalc;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the byte vector into a QByteArray of the same length.
QByteArray ToQ(const Bytes& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

// Copies into a vector allocated at exactly the record's size, so any read past the end leaves the
// allocation.
Bytes FromQ(const QByteArray& b) {
    return Bytes(b.begin(), b.end());
}

// A view into the QByteArray's own bytes, with no copy; it stays valid only while the array is
// left unchanged.
std::span<const std::uint8_t> Span(const QByteArray& b) {
    return {reinterpret_cast<const std::uint8_t*>(b.constData()),
            static_cast<std::size_t>(b.size())};
}

// Writes little-endian, low byte first: 0x1234 becomes bytes 34 12.
void Set16(QByteArray& b, qsizetype at, std::uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

// Built from two 16-bit halves, low half first, so the whole value is little-endian; Set64 does
// the same with 32-bit halves.
void Set32(QByteArray& b, qsizetype at, std::uint32_t v) {
    Set16(b, at, static_cast<std::uint16_t>(v & 0xFFFF));
    Set16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

void Set64(QByteArray& b, qsizetype at, std::uint64_t v) {
    Set32(b, at, static_cast<std::uint32_t>(v));
    Set32(b, at + 4, static_cast<std::uint32_t>(v >> 32));
}

// Reads little-endian; each byte goes through uint8_t so a byte like 0xBD counts as 189 and not as
// a negative char.
std::uint16_t Get16(const QByteArray& b, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) |
                                      (static_cast<std::uint8_t>(b[at + 1]) << 8));
}

// Offset of the block whose key is `key` (the key occurs once in the record).
qsizetype BlockOffset(const QByteArray& record, const char* key) {
    // The key is written in UTF-16LE by putting a zero byte after each ASCII character.
    QByteArray utf16;
    for (const char* p = key; *p; ++p) {
        utf16.append(*p).append('\0');
    }
    // The zero unit after the key means "File" cannot match inside "FileVersion".
    utf16.append('\0').append('\0');
    const qsizetype at = record.indexOf(utf16);
    // A block starts with wLength, wValueLength and wType, six bytes before its key; a key not
    // found, or found too early, gives -1.
    return at < 6 ? -1 : at - 6;
}

TBuildVersion ThisBuild() {
    return {{1, 0, 0, 32}, {1, 0, 0, 32}, BRICKCALC_TEST_COMPANY_NAME, "1.0.0.0"};
}

QByteArray BuiltLikeRecord() {
    return ToQ(BuildVersionRecord(DescribeBuildRecord(ThisBuild())));
}

// A record of the build's shape with the given tables and translation value.
QByteArray Record(std::vector<TVersionStringTable> tables, Bytes translation,
                  bool varFileInfo = true, bool translationVar = true) {
    // Starts from the build's description and swaps in the given tables and translation; the flags
    // drop VarFileInfo or just its Translation var.
    TVersionRecordDescription d = DescribeBuildRecord(ThisBuild());
    d.stringTables = std::move(tables);
    d.translation = std::move(translation);
    d.hasVarFileInfo = varFileInfo;
    d.hasTranslation = translationVar;
    return ToQ(BuildVersionRecord(d));
}

// One translation entry, language 0x0419 with code page 0x04E3, which selects the table keyed
// "041904E3".
const Bytes kRussian = TranslationValue({{0x0419, 0x04E3}});

// A minimal ELF64 file: header, one data section, the section-name table and
// the section headers, in that order.
struct TMiniElf {
    QByteArray bytes;
    // All offsets are from the start of the file.
    qsizetype tableOffset = 0;  // of the section headers
    qsizetype namesOffset = 0;  // of the name table's contents
    qsizetype namesSize = 0;

    // ELF64 section headers are 64 bytes each, so header 2 starts 128 bytes into the table.
    qsizetype header(int index) const { return tableOffset + 64 * index; }
};

TMiniElf MiniElf(const QByteArray& contents, const QByteArray& name = ".versioninfo") {
    TMiniElf elf;
    // The name table starts with a zero byte so name offset 0 is the empty name of the null
    // section; the data section's name sits at offset 1.
    const QByteArray names = QByteArray(1, '\0') + name + '\0' + ".shstrtab" + '\0';
    const qsizetype dataOffset = 64;
    elf.namesOffset = dataOffset + contents.size();
    elf.namesSize = names.size();
    // Rounds the section table up to an 8-byte boundary: a name table ending at 100 puts the table
    // at (100 + 7) / 8 * 8 = 104.
    elf.tableOffset = (elf.namesOffset + names.size() + 7) / 8 * 8;

    QByteArray& b = elf.bytes;
    // Room for three headers, all zero to start with, so header 0 is the required null section.
    b = QByteArray(elf.tableOffset + 3 * 64, '\0');
    // The ELF magic, then class 2 (64-bit), data 1 (little-endian) and version 1.
    const char ident[] = {0x7F, 'E', 'L', 'F', 2, 1, 1};
    std::memcpy(b.data(), ident, sizeof ident);
    Set16(b, 16, 2);     // executable
    Set16(b, 18, 0x3E);  // x86-64
    // ELF header fields: e_version 1, e_shoff at 40, a 64-byte header size at 52, 64-byte section
    // entries at 58, three sections at 60, and section 2 as the name table at 62.
    Set32(b, 20, 1);
    Set64(b, 40, static_cast<std::uint64_t>(elf.tableOffset));
    Set16(b, 52, 64);
    Set16(b, 58, 64);
    Set16(b, 60, 3);
    Set16(b, 62, 2);
    b.replace(dataOffset, contents.size(), contents);
    b.replace(elf.namesOffset, names.size(), names);

    // Header 1 describes the data: name offset 1, type PROGBITS, file offset at +24, size at +32;
    // its flags stay zero.
    const qsizetype data = elf.header(1);
    Set32(b, data, 1);      // name offset
    Set32(b, data + 4, 1);  // PROGBITS
    Set64(b, data + 24, dataOffset);
    Set64(b, data + 32, static_cast<std::uint64_t>(contents.size()));
    const qsizetype strtab = elf.header(2);
    // The name table's own name comes right after the data section's name and its zero.
    Set32(b, strtab, static_cast<std::uint32_t>(1 + name.size() + 1));
    Set32(b, strtab + 4, 3);  // STRTAB
    Set64(b, strtab + 24, static_cast<std::uint64_t>(elf.namesOffset));
    Set64(b, strtab + 32, static_cast<std::uint64_t>(names.size()));
    return elf;
}

// Waits up to two minutes; a timeout, a crash or a nonzero exit logs the program and counts as
// failure.
bool Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        qWarning() << program << "did not finish";
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return false;
    }
    return true;
}

}  // namespace

class TestVersion : public QObject {
    Q_OBJECT

  private slots:
    void encodedLayout();
    void tooLongBlock();
    void query_data();
    void query();
    void translationKey_data();
    void translationKey();
    void versionText_data();
    void versionText();
    void malformedRecord_data();
    void malformedRecord();
    void everyTruncation();
    void builtRecord();
    void runningExecutable();
    void executables_data();
    void executables();
    void recordReadAnew();
    void elfHeaders_data();
    void elfHeaders();
};

void TestVersion::encodedLayout() {
    // A String block as a Windows resource compiler lays it out: wLength 50,
    // wValueLength 9 (units, with the zero), wType 1, the key with its zero,
    // two bytes to the 32-bit boundary, then the value.
    QByteArray expected;
    // wLength 50, wValueLength 9, wType 1: 6 header bytes plus 24 for the key with its zero make
    // 30, padded to 32, plus 18 for the nine value units.
    expected.append("\x32\x00\x09\x00\x01\x00", 6);
    for (char c : QByteArray("FileVersion")) {
        expected.append(c).append('\0');
    }
    expected.append(4, '\0');  // the key's zero and the padding
    for (char c : QByteArray("1.0.0.32")) {
        expected.append(c).append('\0');
    }
    // The value's own zero ends the block; no padding follows the last value.
    expected.append(2, '\0');
    QCOMPARE(ToQ(EncodeVersionBlock(StringBlock("FileVersion", "1.0.0.32"))), expected);

    // The root: VS_VERSION_INFO, the fixed part at offset 40 with its
    // signature, the first child on the next 32-bit boundary, and a wLength
    // that covers the whole record without trailing padding.
    const QByteArray record = BuiltLikeRecord();
    // The root's wLength is the whole record, so nothing trails it.
    QCOMPARE(qsizetype(Get16(record, 0)), record.size());
    // The root's value is the 52-byte fixed part, of type 0 (binary).
    QCOMPARE(Get16(record, 2), std::uint16_t(52));
    QCOMPARE(Get16(record, 4), std::uint16_t(0));
    QCOMPARE(BlockOffset(record, "VS_VERSION_INFO"), qsizetype(0));
    // 6 header bytes plus 32 for "VS_VERSION_INFO" with its zero make 38, padded to 40, where the
    // fixed part begins with its signature.
    QCOMPARE(record.mid(40, 4), QByteArray("\xBD\x04\xEF\xFE", 4));
    // 40 + 52 = 92 is already on a 4-byte boundary, so StringFileInfo follows the fixed part
    // directly.
    QCOMPARE(BlockOffset(record, "StringFileInfo"), qsizetype(92));
    // Every block starts on a 32-bit boundary.
    for (const char* key :
         {"StringFileInfo", "041904E3", "CompanyName", "FileDescription", "FileVersion",
          "InternalName", "LegalCopyright", "LegalTrademarks", "OriginalFilename", "ProductName",
          "ProductVersion", "Comments", "VarFileInfo", "Translation"}) {
        const qsizetype at = BlockOffset(record, key);
        QVERIFY2(at > 0, key);
        QVERIFY2(at % 4 == 0, key);
    }
    // The Var is the last block: the record ends with its 4-byte value.
    QCOMPARE(record.right(4), QByteArray("\x19\x04\xE3\x04", 4));
}

void TestVersion::tooLongBlock() {
    // wLength is 16-bit: the builder must refuse, not wrap around.
    TVersionRecordDescription d = DescribeBuildRecord(ThisBuild());
    // 40000 characters are 80000 bytes of value, beyond what a 16-bit wLength can count.
    d.stringTables[0].strings.push_back({"Comments", std::string(40000, 'x')});
    QVERIFY_THROWS_EXCEPTION(std::length_error, BuildVersionRecord(d));
}

// Each row gives a path, whether it is found, the value's size in bytes and its type.
void TestVersion::query_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("type");

    // An empty path and a lone separator both name the root, whose value is the 52-byte fixed
    // part.
    QTest::newRow("root") << "\\" << true << 52 << 0;
    QTest::newRow("empty path is the root") << "" << true << 52 << 0;
    QTest::newRow("translation") << "\\VarFileInfo\\Translation" << true << 4 << 0;
    QTest::newRow("no leading separator") << "VarFileInfo\\Translation" << true << 4 << 0;
    // Empty path parts from doubled or trailing separators are skipped.
    QTest::newRow("doubled separators") << "\\\\VarFileInfo\\\\Translation\\" << true << 4 << 0;
    // A string table has no value of its own: size 0, type 1 (text).
    QTest::newRow("string table") << "\\StringFileInfo\\041904E3" << true << 0 << 1;
    QTest::newRow("string") << "\\StringFileInfo\\041904E3\\FileVersion" << true << 18 << 1;
    QTest::newRow("empty string keeps its zero")
        << "\\StringFileInfo\\041904E3\\Comments" << true << 2 << 1;
    // Keys are compared exactly: a lower-case table key, a key prefix and a path below a string
    // are all not found.
    QTest::newRow("lower-case table key")
        << "\\StringFileInfo\\041904e3\\FileVersion" << false << 0 << 0;
    QTest::newRow("below a string")
        << "\\StringFileInfo\\041904E3\\FileVersion\\x" << false << 0 << 0;
    QTest::newRow("key prefix") << "\\StringFileInfo\\041904E3\\File" << false << 0 << 0;
    QTest::newRow("unknown") << "\\Nothing" << false << 0 << 0;
}

void TestVersion::query() {
    QFETCH(QString, path);
    QFETCH(bool, found);
    QFETCH(int, size);
    QFETCH(int, type);
    const QByteArray record = BuiltLikeRecord();
    const auto value = QueryVersionValue(Span(record), path.toStdString());
    QCOMPARE(value.has_value(), found);
    if (found) {
        QCOMPARE(int(value->size), size);
        QCOMPARE(int(value->type), type);
        // The reported value lies wholly inside the record.
        QVERIFY(value->offset + value->size <= std::size_t(record.size()));
    }
}

void TestVersion::translationKey_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("key");
    // Four hex digits of the language, then four of the code page, upper case and zero-padded.
    QTest::newRow("russian 1251") << 0x0419 << 0x04E3 << "041904E3";
    QTest::newRow("hex letters are upper case") << 0xABCD << 0xEF01 << "ABCDEF01";
    QTest::newRow("leading zeros") << 0 << 0x0001 << "00000001";
    QTest::newRow("all ones") << 0xFFFF << 0xFFFF << "FFFFFFFF";
}

void TestVersion::translationKey() {
    QFETCH(int, language);
    QFETCH(int, codePage);
    QFETCH(QString, key);
    QCOMPARE(QString::fromStdString(TranslationKey(static_cast<std::uint16_t>(language),
                                                   static_cast<std::uint16_t>(codePage))),
             key);
}

void TestVersion::versionText_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("text");

    // Builds a string table from a key and its strings.
    const auto table = [](std::string key, std::vector<TVersionString> strings) {
        return TVersionStringTable{std::move(key), std::move(strings)};
    };

    QTest::newRow("built record") << BuiltLikeRecord() << "1.0.0.32";
    QTest::newRow("product name only")
        << Record({table("041904E3", {{"ProductName", "Кирпич"}})}, kRussian) << "Кирпич";
    QTest::newRow("file version only")
        << Record({table("041904E3", {{"FileVersion", "2.3"}})}, kRussian) << "2.3";
    // FileVersion is preferred over ProductName in whatever order they are stored.
    QTest::newRow("both: file version wins")
        << Record({table("041904E3", {{"FileVersion", "2.3"}, {"ProductName", "Кирпич"}})},
                  kRussian)
        << "2.3";
    QTest::newRow("file version wins even when listed first")
        << Record({table("041904E3", {{"ProductName", "Кирпич"}, {"FileVersion", "2.3"}})},
                  kRussian)
        << "2.3";
    QTest::newRow("neither") << Record({table("041904E3", {{"CompanyName", "Марвольт"}})}, kRussian)
                             << "";
    QTest::newRow("both empty")
        << Record({table("041904E3", {{"FileVersion", ""}, {"ProductName", ""}})}, kRussian) << "";
    // A present but empty FileVersion still wins, so ProductName is used only when FileVersion is
    // missing.
    QTest::newRow("empty file version still wins")
        << Record({table("041904E3", {{"ProductName", "Кирпич"}, {"FileVersion", ""}})}, kRussian)
        << "";
    QTest::newRow("no string table") << Record({}, kRussian) << "";
    // Without a translation entry there is no table key to look up, so the text is empty.
    QTest::newRow("no VarFileInfo")
        << Record({table("041904E3", {{"FileVersion", "2.3"}})}, kRussian, false) << "";
    QTest::newRow("VarFileInfo without Translation")
        << Record({table("041904E3", {{"FileVersion", "2.3"}})}, kRussian, true, false) << "";
    // A translation value shorter than one 4-byte entry gives no key; a longer one uses its first
    // 4 bytes.
    QTest::newRow("empty translation")
        << Record({table("041904E3", {{"FileVersion", "2.3"}})}, {}) << "";
    QTest::newRow("translation of 2 bytes")
        << Record({table("041904E3", {{"FileVersion", "2.3"}})}, {0x19, 0x04}) << "";
    QTest::newRow("translation of 3 bytes")
        << Record({table("041904E3", {{"FileVersion", "2.3"}})}, {0x19, 0x04, 0xE3}) << "";
    QTest::newRow("translation of 5 bytes uses the first 4")
        << Record({table("041904E3", {{"FileVersion", "2.3"}})}, {0x19, 0x04, 0xE3, 0x04, 0x09})
        << "2.3";
    // Only the first translation entry chooses the table, whatever the order of the tables
    // themselves.
    QTest::newRow("two entries: the first is used")
        << Record({table("040904B0", {{"FileVersion", "en"}}),
                   table("041904E3", {{"FileVersion", "ru"}})},
                  TranslationValue({{0x0419, 0x04E3}, {0x0409, 0x04B0}}))
        << "ru";
    QTest::newRow("two entries: the second is never tried")
        << Record({table("041904E3", {{"FileVersion", "ru"}})},
                  TranslationValue({{0x0409, 0x04B0}, {0x0419, 0x04E3}}))
        << "";
    QTest::newRow("table under another key")
        << Record({table("040904B0", {{"FileVersion", "en"}})}, kRussian) << "";
    QTest::newRow("key with hex letters") << Record({table("ABCDEF01", {{"FileVersion", "hex"}})},
                                                    TranslationValue({{0xABCD, 0xEF01}}))
                                          << "hex";
    QTest::newRow("lower-case table key is another key")
        << Record({table("abcdef01", {{"FileVersion", "hex"}})},
                  TranslationValue({{0xABCD, 0xEF01}}))
        << "";
    // The key is built language first, so a table keyed code page first is not found.
    QTest::newRow("language and code page in that order")
        << Record({table("04E30419", {{"FileVersion", "swapped"}})}, kRussian) << "";
    // Cyrillic and a four-byte UTF-8 sequence must come back as the same UTF-8.
    QTest::newRow("text beyond Latin")
        << Record({table("041904E3", {{"ProductName", "Калькулятор \xF0\x9F\xA7\xB1"}})}, kRussian)
        << QString::fromUtf8("Калькулятор \xF0\x9F\xA7\xB1");
    // The version text does not depend on the fixed part.
    QTest::newRow("no fixed part") << [] {
        TVersionRecordDescription d = DescribeBuildRecord(ThisBuild());
        d.fixed.reset();
        return ToQ(BuildVersionRecord(d));
    }() << "1.0.0.32";

    // Blocks written by other hands than the builder's description.
    TVersionBlock root = VersionRecordTree(DescribeBuildRecord(ThisBuild()));
    {
        TVersionBlock r = root;
        // children[0] is StringFileInfo and its first child the string table; the string is
        // replaced by one whose value is set by hand.
        r.children[0].children[0].children = {StringBlock("FileVersion", "")};
        // The value has no zero unit, so the text ends at the end of the value: "7.1".
        r.children[0].children[0].children[0].value = {'7', 0, '.', 0, '1', 0};  // no zero
        QTest::newRow("value without its zero ends at the value")
            << ToQ(EncodeVersionBlock(r)) << "7.1";
    }
    {
        TVersionBlock r = root;
        r.children[0].children[0].children = {StringBlock("FileVersion", "")};
        // A zero unit inside the value ends the text there: "7".
        r.children[0].children[0].children[0].value = {'7', 0, 0, 0, '1', 0, 0, 0};
        QTest::newRow("value ends at its first zero") << ToQ(EncodeVersionBlock(r)) << "7";
    }
    {
        TVersionBlock r = root;
        r.children[0].children[0].children.clear();
        // A string placed directly under StringFileInfo is not in any table, so it is not found.
        r.children[0].children.push_back(StringBlock("FileVersion", "loose"));
        QTest::newRow("string outside any table") << ToQ(EncodeVersionBlock(r)) << "";
    }
    {
        // VarFileInfo first: the two padding bytes after a 2-byte translation
        // would read as code page 0, the key of the table that follows.
        TVersionRecordDescription d = DescribeBuildRecord(ThisBuild());
        d.stringTables = {table("04190000", {{"FileVersion", "padding"}})};
        d.translation = {0x19, 0x04};
        TVersionBlock r = VersionRecordTree(d);
        // Swapping puts VarFileInfo before StringFileInfo, so the translation's padding lies right
        // before the table.
        std::swap(r.children[0], r.children[1]);
        QTest::newRow("translation of 2 bytes, padding not read")
            << ToQ(EncodeVersionBlock(r)) << "";
        // With all 4 bytes present, the code page 0 is real, the key "04190000" matches and the
        // text is found.
        d.translation = {0x19, 0x04, 0x00, 0x00};
        r = VersionRecordTree(d);
        std::swap(r.children[0], r.children[1]);
        QTest::newRow("translation of 4 bytes before the table")
            << ToQ(EncodeVersionBlock(r)) << "padding";
    }
    {
        TVersionBlock r = root;
        // Same length as the real key, so only the key check can reject the root.
        r.key = "VS_VERSION_INFX";
        QTest::newRow("root with another key") << ToQ(EncodeVersionBlock(r)) << "";
    }
    {
        TVersionBlock r = root;
        // A second StringFileInfo with another FileVersion is ignored; the first one gives the
        // text.
        r.children.push_back(r.children[0]);
        r.children.back().children[0].children = {StringBlock("FileVersion", "second")};
        QTest::newRow("first of two StringFileInfo blocks")
            << ToQ(EncodeVersionBlock(r)) << "1.0.0.32";
    }
}

void TestVersion::versionText() {
    QFETCH(QByteArray, record);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(RecordVersionText(Span(record))), text);
}

void TestVersion::malformedRecord_data() {
    QTest::addColumn<QByteArray>("record");

    const QByteArray good = BuiltLikeRecord();
    // Offsets of the blocks to break, found in the intact record.
    const qsizetype fileVersion = BlockOffset(good, "FileVersion");
    const qsizetype table = BlockOffset(good, "041904E3");
    const qsizetype stringInfo = BlockOffset(good, "StringFileInfo");
    const qsizetype translation = BlockOffset(good, "Translation");
    QVERIFY(fileVersion > 0 && table > 0 && stringInfo > 0 && translation > 0);

    const auto with16 = [&](qsizetype at, std::uint16_t v) {
        QByteArray r = good;
        Set16(r, at, v);
        return r;
    };
    QTest::newRow("empty") << QByteArray();
    // Each row rewrites one 16-bit length: wLength at the block's start, wValueLength two bytes
    // later.
    QTest::newRow("root longer than the bytes") << with16(0, std::uint16_t(good.size() + 4));
    QTest::newRow("root shorter than a header") << with16(0, 5);
    QTest::newRow("root cut inside its key") << with16(0, 20);
    // A value length of 0xFFFF reaches past the root's end.
    QTest::newRow("root value beyond the root") << with16(2, 0xFFFF);
    QTest::newRow("string of length 0") << with16(fileVersion, 0);
    QTest::newRow("string beyond its table") << with16(fileVersion, 0xFFF0);
    // 0x4000 units of value do not fit inside the string block.
    QTest::newRow("string value beyond the string") << with16(fileVersion + 2, 0x4000);
    QTest::newRow("table beyond StringFileInfo") << with16(table, 0xFF00);
    QTest::newRow("StringFileInfo beyond the root") << with16(stringInfo, 0xFF00);
    QTest::newRow("translation beyond its parent") << with16(translation, 0xFF00);
    // Read as a byte count, 1 is too short for a 4-byte translation entry, so no key comes out.
    QTest::newRow("translation value counted in units") << with16(translation + 4, 1);
    {
        // The table key's zero overwritten: the key runs on into its children.
        QByteArray r = good;
        // The 8-character key ends 6 + 16 bytes into the table block; its zero unit there becomes
        // 'X'.
        Set16(r, table + 6 + 16, 'X');
        QTest::newRow("table key without its zero") << r;
    }
}

void TestVersion::malformedRecord() {
    // Each of these breaks a block on the road to the version text, so the
    // text is empty; run under a sanitizer this also shows no stray read.
    QFETCH(QByteArray, record);
    QCOMPARE(QString::fromStdString(RecordVersionText(Span(record))), QString());
    // The record is copied to the heap at its exact size so that a read past
    // the end is a read past the allocation.
    const Bytes exact = FromQ(record);
    // The same check on a vector of exactly the record's size.
    QCOMPARE(QString::fromStdString(RecordVersionText(exact)), QString());
}

void TestVersion::everyTruncation() {
    // A record cut anywhere is no record: the root no longer fits its wLength.
    const Bytes good = FromQ(BuiltLikeRecord());
    // Every proper prefix, from empty to one byte short.
    for (std::size_t n = 0; n < good.size(); ++n) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        QVERIFY2(RecordVersionText(cut).empty(), qPrintable(QString::number(n)));
        // The fixed part is refused too, not only the text.
        QVERIFY(!QueryFixedFileInfo(cut).has_value());
    }
    // Bytes after the record (section padding, a second copy) do not matter.
    Bytes longer = good;
    // Two records back to back: the root's wLength stops the reading at the first one.
    longer.insert(longer.end(), good.begin(), good.end());
    QCOMPARE(RecordVersionText(longer), std::string("1.0.0.32"));
}

void TestVersion::builtRecord() {
    // The record the build wrote into this very test executable.
    const auto section =
        ReadElfSection(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString(),
                       kVersionSectionName);
    QVERIFY(section.has_value());
    // Flag clear means the section is not loaded into memory at run time.
    QVERIFY2((section->flags & kElfSectionAlloc) == 0, "the record must not be loaded");
    const Bytes& record = section->bytes;
    QVERIFY(record.size() >= 6);
    // Exactly one record: linking it twice would leave a second copy behind.
    QCOMPARE(std::size_t(record[0] | (record[1] << 8)), record.size());

    const auto fixed = QueryFixedFileInfo(record);
    QVERIFY(fixed.has_value());
    QCOMPARE(fixed->signature, 0xFEEF04BDu);
    QCOMPARE(fixed->strucVersion, 0x00010000u);
    QCOMPARE(fixed->fileVersionMS, 0x00010000u);
    QCOMPARE(fixed->fileVersionLS, 0x00000020u);
    QCOMPARE(fixed->productVersionMS, 0x00010000u);
    QCOMPARE(fixed->productVersionLS, 0x00000020u);
    QCOMPARE(fixed->fileFlags, 0u);
    QCOMPARE(fixed->fileOS, 0x00000004u);
    QCOMPARE(fixed->fileType, 0x00000001u);
    QCOMPARE(fixed->fileSubtype, 0u);

    const auto translation = QueryVersionValue(record, "\\VarFileInfo\\Translation");
    QVERIFY(translation.has_value());
    QCOMPARE(translation->size, std::size_t(4));
    // The translation entry's four bytes, copied out at the offset the query reports.
    const Bytes entry(record.begin() + static_cast<std::ptrdiff_t>(translation->offset),
                      record.begin() + static_cast<std::ptrdiff_t>(translation->offset + 4));
    QCOMPARE(entry, (Bytes{0x19, 0x04, 0xE3, 0x04}));

    // Only CompanyName, FileVersion and ProductVersion are filled; the other strings are present
    // and empty.
    const std::pair<const char*, QString> strings[] = {
        {"CompanyName", QString::fromUtf8(BRICKCALC_TEST_COMPANY_NAME)},
        {"FileVersion", "1.0.0.32"},
        {"ProductVersion", "1.0.0.0"},
        {"FileDescription", ""},
        {"InternalName", ""},
        {"LegalCopyright", ""},
        {"LegalTrademarks", ""},
        {"OriginalFilename", ""},
        {"ProductName", ""},
        {"Comments", ""},
    };
    for (const auto& [name, value] : strings) {
        // The string comes back as UTF-16 and is compared after conversion.
        const auto text =
            QueryVersionString(record, std::string("\\StringFileInfo\\041904E3\\") + name);
        QVERIFY2(text.has_value(), name);
        QCOMPARE(QString::fromStdU16String(*text), value);
    }
    QCOMPARE(RecordVersionText(record), std::string("1.0.0.32"));
}

void TestVersion::runningExecutable() {
    // Three calls, the same answer each time.
    for (int call = 0; call < 3; ++call) {
        QCOMPARE(QString::fromStdString(GetVersionText()), QString("1.0.0.32"));
    }
}

void TestVersion::executables_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");

    QTest::newRow("program") << "program"
                             << "1.0.0.32";
    QTest::newRow("section removed") << "removed"
                                     << "";
    QTest::newRow("stripped") << "stripped"
                              << "1.0.0.32";
    QTest::newRow("stripped as a package build does") << "package-stripped"
                                                      << "1.0.0.32";
    QTest::newRow("cut in half") << "half"
                                 << "";
    QTest::newRow("missing file") << "missing"
                                  << "";
    QTest::newRow("text file") << "text"
                               << "";
    QTest::newRow("empty file") << "empty"
                                << "";
    QTest::newRow("directory") << "directory"
                               << "";
}

void TestVersion::executables() {
    QFETCH(QString, kind);
    QFETCH(QString, text);

    // The built program and the tools come from build macros.
    const QString program = QStringLiteral(BRICKCALC_PROGRAM_PATH);
    const QString objcopy = QStringLiteral(BRICKCALC_OBJCOPY);
    const QString strip = QStringLiteral(BRICKCALC_STRIP);
    QVERIFY2(QFile::exists(program), qPrintable(program));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The copy that most kinds write into the temporary directory before reading it.
    const QString copy = dir.filePath("brickcalc");

    QString path = copy;
    if (kind == "program") {
        path = program;
    } else if (kind == "removed") {
        // Without the section the reader finds no text.
        QVERIFY(Run(objcopy, {"--remove-section=.versioninfo", program, copy}));
    } else if (kind == "stripped" || kind == "package-stripped") {
        QStringList arguments{"-o", copy, program};
        if (kind == "package-stripped") {
            // The package-style strip adds these removals before the usual arguments.
            arguments = QStringList{"--remove-section=.comment", "--remove-section=.note",
                                    "--strip-unneeded"} +
                        arguments;
        }
        QVERIFY(Run(strip, arguments));
        // The copy really was stripped.
        QVERIFY(!ReadElfSection(QFile::encodeName(copy).toStdString(), ".symtab"));
    } else if (kind == "half") {
        // Only the first half of the program is kept, and the reader must give no text for it.
        QFile in(program);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray all = in.readAll();
        QFile out(copy);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(all.left(all.size() / 2));
    } else if (kind == "missing") {
        path = dir.filePath("no-such-file");
    } else if (kind == "text" || kind == "empty") {
        QFile out(copy);
        QVERIFY(out.open(QIODevice::WriteOnly));
        if (kind == "text") {
            // A short script whose text holds the version string, padded past the size of an ELF
            // header, so only its contents can reject it.
            out.write("#!/bin/sh\necho 1.0.0.32\n" + QByteArray(200, ' '));
        }
    } else if (kind == "directory") {
        // A directory path, which cannot be read as a file.
        path = dir.path();
    }
    QCOMPARE(QString::fromStdString(ReadVersionText(QFile::encodeName(path).toStdString())), text);
}

void TestVersion::recordReadAnew() {
    // The same path gives the new text once the record in the file changes:
    // nothing is kept from an earlier read.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath("brickcalc");
    // A writable copy, so its section can be replaced without touching the program itself.
    QVERIFY(QFile::copy(QStringLiteral(BRICKCALC_PROGRAM_PATH), copy));
    const std::string path = QFile::encodeName(copy).toStdString();
    QCOMPARE(ReadVersionText(path), std::string("1.0.0.32"));

    const QString crafted = dir.filePath("record.bin");
    {
        QFile out(crafted);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // A record with only ProductName, so the text after the update differs from the first
        // read.
        out.write(Record({{"041904E3", {{"ProductName", "Кирпич"}}}}, kRussian));
    }
    // Replaces the section's contents in the copy; the next read must see them.
    QVERIFY(Run(QStringLiteral(BRICKCALC_OBJCOPY),
                {"--update-section", ".versioninfo=" + crafted, copy}));
    QCOMPARE(QString::fromStdString(ReadVersionText(path)), QString("Кирпич"));
}

void TestVersion::elfHeaders_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("found");

    const QByteArray record = BuiltLikeRecord();
    // A well-formed mini ELF holding the built record.
    const TMiniElf elf = MiniElf(record);
    // Edits a copy of the mini ELF and returns its bytes, leaving the original for the other rows.
    const auto change = [&](auto&& edit) {
        TMiniElf e = elf;
        edit(e);
        return e.bytes;
    };

    QTest::newRow("well formed") << elf.bytes << true;
    // A section count of 0 in the ELF header means the count is in the first section header's size
    // field.
    QTest::newRow("section count in the first header") << change([](TMiniElf& e) {
        Set16(e.bytes, 60, 0);
        Set64(e.bytes, e.header(0) + 32, 3);
    }) << true;
    // An index of 0xFFFF means the name table's index is in the first section header's link field.
    QTest::newRow("name-table index in the first header") << change([](TMiniElf& e) {
        Set16(e.bytes, 62, 0xFFFF);
        Set32(e.bytes, e.header(0) + 40, 2);
    }) << true;

    QTest::newRow("empty file") << QByteArray() << false;
    // 40 bytes cannot hold the 64-byte ELF header.
    QTest::newRow("header cut") << elf.bytes.left(40) << false;
    QTest::newRow("bad magic") << change([](TMiniElf& e) { e.bytes[1] = 'e'; }) << false;
    QTest::newRow("32-bit class") << change([](TMiniElf& e) { e.bytes[4] = 1; }) << false;
    QTest::newRow("big-endian") << change([](TMiniElf& e) { e.bytes[5] = 2; }) << false;
    // A section table offset of 0 means there is no table.
    QTest::newRow("no section table")
        << change([](TMiniElf& e) { Set64(e.bytes, 40, 0); }) << false;
    QTest::newRow("table beyond the file")
        << change([](TMiniElf& e) { Set64(e.bytes, 40, std::uint64_t(e.bytes.size())); }) << false;
    // Adding the table's size to this offset would wrap past 2^64, so it must be refused, not
    // wrapped.
    QTest::newRow("table offset near 2^64")
        << change([](TMiniElf& e) { Set64(e.bytes, 40, ~std::uint64_t(0) - 8); }) << false;
    QTest::newRow("table cut") << elf.bytes.left(elf.bytes.size() - 10) << false;
    // Entries smaller than 64 bytes cannot hold an ELF64 section header.
    QTest::newRow("entries too small")
        << change([](TMiniElf& e) { Set16(e.bytes, 58, 32); }) << false;
    // 0xFFFE entries of 64 bytes go far past the file's end.
    QTest::newRow("more sections than the file holds")
        << change([](TMiniElf& e) { Set16(e.bytes, 60, 0xFFFE); }) << false;
    QTest::newRow("first header claims a huge count") << change([](TMiniElf& e) {
        Set16(e.bytes, 60, 0);
        Set64(e.bytes, e.header(0) + 32, std::uint64_t(1) << 40);
    }) << false;
    // With three sections only indices 0 to 2 exist.
    QTest::newRow("name-table index out of range")
        << change([](TMiniElf& e) { Set16(e.bytes, 62, 3); }) << false;
    QTest::newRow("name table beyond the file") << change([](TMiniElf& e) {
        Set64(e.bytes, e.header(2) + 24, std::uint64_t(e.bytes.size()) - 2);
    }) << false;
    QTest::newRow("name table of 2^40 bytes")
        << change([](TMiniElf& e) { Set64(e.bytes, e.header(2) + 32, std::uint64_t(1) << 40); })
        << false;
    // Type 8 is NOBITS, a section with no bytes in the file, so it cannot be the name table; the
    // same holds for the data section below.
    QTest::newRow("name table without bits")
        << change([](TMiniElf& e) { Set32(e.bytes, e.header(2) + 4, 8); }) << false;
    QTest::newRow("name offset beyond the name table")
        << change([](TMiniElf& e) { Set32(e.bytes, e.header(1), 0xFFFFFF); }) << false;
    QTest::newRow("name running off the name table") << change([](TMiniElf& e) {
        // Points at the last byte, a zero, whose "name" is empty.
        Set32(e.bytes, e.header(1), std::uint32_t(e.namesSize - 1));
    }) << false;
    // The name must match exactly, not as a prefix nor with a suffix.
    QTest::newRow("longer name") << MiniElf(record, ".versioninfo2").bytes << false;
    QTest::newRow("shorter name") << MiniElf(record, ".versioninf").bytes << false;
    QTest::newRow("section beyond the file") << change([](TMiniElf& e) {
        Set64(e.bytes, e.header(1) + 24, std::uint64_t(e.bytes.size()));
    }) << false;
    // Offset 64 plus this size wraps past 2^64.
    QTest::newRow("section size wraps around") << change([](TMiniElf& e) {
        Set64(e.bytes, e.header(1) + 24, 64);
        Set64(e.bytes, e.header(1) + 32, ~std::uint64_t(0) - 32);
    }) << false;
    QTest::newRow("section without bits")
        << change([](TMiniElf& e) { Set32(e.bytes, e.header(1) + 4, 8); }) << false;
}

void TestVersion::elfHeaders() {
    QFETCH(QByteArray, file);
    QFETCH(bool, found);
    const QString expected = found ? "1.0.0.32" : "";

    const Bytes exact = FromQ(file);
    // The in-memory search over a buffer of exactly the file's size.
    const auto section = FindElfSection(exact, kVersionSectionName);
    QCOMPARE(section.has_value(), found);
    if (section) {
        QCOMPARE(QString::fromStdString(RecordVersionText(section->bytes)), expected);
    }

    // The file reader takes the same road.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile out(dir.filePath("image"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The same bytes written to a file, so the file reader can be checked against the in-memory
    // result.
    QCOMPARE(out.write(file), file.size());
    out.close();
    QCOMPARE(
        QString::fromStdString(ReadVersionText(QFile::encodeName(out.fileName()).toStdString())),
        expected);
}

QTEST_GUILESS_MAIN(TestVersion)
#include "tst_version.moc"
