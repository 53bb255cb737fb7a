// The version record in real executables: the record the build wrote into
// this test program and into the built program, the running executable's
// version text, and copies of the program altered with the binutils the build
// found (section removed, stripped, cut, record replaced).
#include <elf.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <string>
#include <utility>

#include "tests/version/version_samples.h"
#include "ui/version_text.h"
#include "version/elf_section.h"
#include "version/executable_version.h"
#include "version/version_record.h"

using namespace brickcalc;
using brickcalc::test::Bytes;

namespace {

// Copies the bytes into a QByteArray so that QFile::write can take them.
QByteArray ToQ(const Bytes& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

// The path in Qt's local 8-bit file-name encoding, the form the std::string readers take.
std::string Native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// True only on a normal exit with code 0 within two minutes; otherwise warns with the program, and
// on a failed exit its arguments and error output.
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
    void builtRecord();
    void runningExecutable();
    void executables_data();
    void executables();
    void recordReadAnew();
};

void TestVersion::builtRecord() {
    // The record the build wrote into this very test executable.
    const auto section = ReadElfSection(Native(QCoreApplication::applicationFilePath()),
                                        kVersionSectionName, kMaxVersionRecordSize);
    QVERIFY(section.has_value());
    // SHF_ALLOC clear means the section takes no memory in the running program; it is only read
    // from the file.
    QVERIFY2((section->flags & SHF_ALLOC) == 0, "the record must not be loaded");
    const Bytes& record = section->bytes;
    // At least six bytes, so the two-byte length read below is in range; it is little-endian, e.g.
    // bytes 0x34 0x03 give 0x0334 = 820.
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

    // The translation value is one 4-byte entry, found at `offset` within the record.
    const auto translation = QueryVersionValue(record, "\\VarFileInfo\\Translation");
    QVERIFY(translation.has_value());
    QCOMPARE(translation->size, std::size_t(4));
    const Bytes entry(record.begin() + static_cast<std::ptrdiff_t>(translation->offset),
                      record.begin() + static_cast<std::ptrdiff_t>(translation->offset + 4));
    // Read as two little-endian 16-bit words, these bytes are 0x0419 and 0x04E3, the same digits
    // as the string table key used below.
    QCOMPARE(entry, (Bytes{0x19, 0x04, 0xE3, 0x04}));

    // Each name must be present under that key even where its value is empty; the company name
    // comes from the build.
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
        const auto text =
            QueryVersionString(record, std::string("\\StringFileInfo\\041904E3\\") + name);
        // Passing the name reports which string is missing.
        QVERIFY2(text.has_value(), name);
        // The values are UTF-16, so they are compared as QString.
        QCOMPARE(QString::fromStdU16String(*text), value);
    }
    QCOMPARE(RecordVersionText(record), std::string("1.0.0.32"));
}

void TestVersion::runningExecutable() {
    // Three calls give the same text, so repeated calls keep working.
    for (int call = 0; call < 3; ++call) {
        QCOMPARE(QString::fromStdString(GetVersionText()), QString("1.0.0.32"));
    }
}

void TestVersion::executables_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");

    // Each row names how the file is made and the text ReadVersionText should give; rows that
    // leave no readable record expect the empty text.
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

    const QString program = QStringLiteral(BRICKCALC_PROGRAM_PATH);
    const QString objcopy = QStringLiteral(BRICKCALC_OBJCOPY);
    const QString strip = QStringLiteral(BRICKCALC_STRIP);
    QVERIFY2(QFile::exists(program), qPrintable(program));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath("brickcalc");

    // Most kinds write their file at `copy`; program, missing and directory point elsewhere.
    QString path = copy;
    if (kind == "program") {
        path = program;
    } else if (kind == "removed") {
        // objcopy writes a copy of the program without the record's section.
        QVERIFY(Run(objcopy, {"--remove-section=.versioninfo", program, copy}));
    } else if (kind == "stripped" || kind == "package-stripped") {
        QStringList arguments{"-o", copy, program};
        if (kind == "package-stripped") {
            // These options go before "-o copy program" for the stronger strip a package build
            // uses; the record is expected to survive both.
            arguments = QStringList{"--remove-section=.comment", "--remove-section=.note",
                                    "--strip-unneeded"} +
                        arguments;
        }
        QVERIFY(Run(strip, arguments));
        // The copy really was stripped (only whether the section is there counts).
        QVERIFY(!ReadElfSection(Native(copy), ".symtab", 0));
    } else if (kind == "half") {
        QFile in(program);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray all = in.readAll();
        QFile out(copy);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Only the first half of the bytes is written; the file closes when `out` leaves scope.
        out.write(all.left(all.size() / 2));
    } else if (kind == "missing") {
        // The folder exists, but this file is never created.
        path = dir.filePath("no-such-file");
    } else if (kind == "text" || kind == "empty") {
        // The text kind writes a script; the empty kind leaves a zero-byte file.
        QFile out(copy);
        QVERIFY(out.open(QIODevice::WriteOnly));
        if (kind == "text") {
            // A short shell script that prints the version text, padded with 200 spaces: it holds
            // enough bytes for a header yet is not an ELF file, so no text may come from it.
            out.write("#!/bin/sh\necho 1.0.0.32\n" + QByteArray(200, ' '));
        }
    } else if (kind == "directory") {
        // The folder itself, which exists but is not a file.
        path = dir.path();
    }
    QCOMPARE(QString::fromStdString(ReadVersionText(Native(path))), text);
}

void TestVersion::recordReadAnew() {
    // The same path gives the new text once the record in the file changes:
    // nothing is kept from an earlier read.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath("brickcalc");
    // Works on a copy, so the record can be replaced without touching the built program.
    QVERIFY(QFile::copy(QStringLiteral(BRICKCALC_PROGRAM_PATH), copy));
    const std::string path = Native(copy);
    QCOMPARE(ReadVersionText(path), std::string("1.0.0.32"));

    const QString crafted = dir.filePath("record.bin");
    {
        QFile out(crafted);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // A record whose only string is ProductName, under the 041904E3 table and the test's
        // kRussian translation.
        out.write(ToQ(test::Record({{"041904E3", {{"ProductName", "Кирпич"}}}}, test::kRussian)));
    }
    // --update-section puts the crafted file's bytes in place of the section's contents in the
    // copy.
    QVERIFY(Run(QStringLiteral(BRICKCALC_OBJCOPY),
                {"--update-section", ".versioninfo=" + crafted, copy}));
    // The test expects the product name as the text once the record in the file holds only that
    // string.
    QCOMPARE(QString::fromStdString(ReadVersionText(path)), QString("Кирпич"));
}

// No GUI is needed: only files and child processes are used.
QTEST_GUILESS_MAIN(TestVersion)
#include "tst_version.moc"
