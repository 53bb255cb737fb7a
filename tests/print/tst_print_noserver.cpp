// Printing on a machine where no CUPS scheduler answers at all: every print
// fails at once with the no-default-printer message and leaves nothing behind
// that would block the next one. A process of its own, because libcups keeps
// the first server address it reads.
#include <QFont>
#include <QObject>
#include <QTemporaryDir>
#include <QtTest>

#include "print/errors.h"
#include "print/printing.h"

using namespace brickcalc;

class PrintNoServerTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void everyPrintFailsWithoutDefaultPrinter_data();
    void everyPrintFailsWithoutDefaultPrinter();

  private:
    QTemporaryDir dir_;
    TPanePrinter printer_;  // one for the whole run, as the window has it
};

void PrintNoServerTest::initTestCase() {
    QVERIFY(dir_.isValid());
    // A socket path where nothing listens, and no client.conf or lpoptions
    // of the machine that could name a server or a printer.
    qputenv("CUPS_SERVER", QFile::encodeName(dir_.filePath("none.sock")));
    qputenv("CUPS_SERVERROOT", QFile::encodeName(dir_.path()));
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}

void PrintNoServerTest::everyPrintFailsWithoutDefaultPrinter_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("before any calculation") << QString();
    QTest::newRow("a report") << QStringLiteral("Периметр строения: 40 м\n\nПлощадь стен: 120 м2");
    QTest::newRow("again, after the failure") << QStringLiteral("Периметр строения: 40 м");
}

void PrintNoServerTest::everyPrintFailsWithoutDefaultPrinter() {
    QFETCH(QString, text);
    int pages = 0;
    connect(&printer_, &TPanePrinter::pagePrinted, this, [&pages] { ++pages; });
    QString message;
    try {
        printer_.Print(text, QFont(QStringLiteral("Tahoma"), 12), QStringLiteral("Расчет"));
    } catch (const TException& e) {
        message = QString::fromUtf8(e.what());
    }
    disconnect(&printer_, nullptr, this, nullptr);
    QCOMPARE(message, QStringLiteral("There is no default printer currently selected"));
    QCOMPARE(pages, 0);
    QVERIFY(!printer_.isPrinting());
}

QTEST_MAIN(PrintNoServerTest)
#include "tst_print_noserver.moc"
