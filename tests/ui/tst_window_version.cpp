// The caption and the site link with the build's version record, and with a
// copy of the program whose record has been taken out.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "ui/build_config.h"

namespace {

// The expected caption is the fixed text, the site address in upper case, then the word before the
// version; each check appends the version, or nothing, to it.
const QString kCaption = QStringLiteral("Калькулятор расчета количества кирпича ") +
                         QString::fromUtf8(brickcalc::build::kSiteAddress).toUpper() +
                         QStringLiteral(" версия ");
// The expected link opens the site address over http with fixed query fields, the last of which,
// utm_term, takes the version.
const QString kLink =
    QStringLiteral("http://") + QString::fromUtf8(brickcalc::build::kSiteAddress) +
    QStringLiteral("?utm_source=calc&utm_medium=win&utm_campaign=marvolt&utm_term=");

QStringList Run(const QString& program) {
    QProcess p;
    p.start(program, {});
    // A 60-second timeout, a crash or a non-zero exit gives a single line holding the probe's
    // error output, so the comparisons below fail and show why.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        return {QStringLiteral("failed: ") + QString::fromLocal8Bit(p.readAllStandardError())};
    }
    // A missing line reads as an empty string through value().
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
}

}  // namespace

class TestWindowVersion : public QObject {
    Q_OBJECT

  private slots:
    void withRecord() {
        const QStringList out = Run(QStringLiteral(BRICKCALC_PROBE_PATH));
        QCOMPARE(out.value(0), kCaption + QStringLiteral("1.0.0.32"));
        QCOMPARE(out.value(1), kLink + QStringLiteral("1.0.0.32"));
    }

    void withoutRecord() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString copy = dir.filePath(QStringLiteral("window_probe"));
        // The probe reads the record from its own file, so this copy, written by objcopy without
        // the .versioninfo section, runs with no record at all.
        QCOMPARE(QProcess::execute(QStringLiteral(BRICKCALC_OBJCOPY),
                                   {QStringLiteral("--remove-section=.versioninfo"),
                                    QStringLiteral(BRICKCALC_PROBE_PATH), copy}),
                 0);
        const QStringList out = Run(copy);
        // The caption ends with " версия ", its trailing blank included.
        QCOMPARE(out.value(0), kCaption);
        QCOMPARE(out.value(1), kLink);
    }
};

QTEST_GUILESS_MAIN(TestWindowVersion)
#include "tst_window_version.moc"
