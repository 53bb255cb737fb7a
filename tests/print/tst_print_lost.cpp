// Printing when the scheduler goes away in the middle of a run: the job that
// was being drawn, and every print after it, fail with the invalid-printer
// message, since the printer fixed at the first print cannot be reached. A
// process of its own, because its scheduler does not come back.
#include <QFont>
#include <QObject>
#include <QtTest>

#include "print/errors.h"
#include "print/printing.h"
#include "tests/print/cups_fixture.h"

using namespace brickcalc;
using namespace brickcalc::test;

namespace {

const QString kTitle = QStringLiteral("Расчет");
const QString kQueue = QStringLiteral("lost");

QString Report() {
    QStringList lines;
    for (int i = 1; i <= 80; ++i) {
        lines << QStringLiteral("Строка %1: площадь стен %2 м2").arg(i).arg(i * 3);
    }
    return lines.join(u'\n');
}

QString PrintMessage(TPanePrinter& printer) {
    try {
        printer.Print(Report(), QFont(QStringLiteral("Tahoma"), 12), kTitle);
    } catch (const TException& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

}  // namespace

class PrintLostTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void schedulerGoneWhilePagesAreDrawn();

  private:
    TCupsFixture fixture_;
};

void PrintLostTest::initTestCase() {
    QString why;
    if (!fixture_.start(&why)) {
        QSKIP(qPrintable(NoSchedulerSkip(why)));
    }
    QVERIFY2(fixture_.addQueue(kQueue, &why), qPrintable(why));
    QVERIFY2(fixture_.setDefault(kQueue, &why), qPrintable(why));
}

void PrintLostTest::schedulerGoneWhilePagesAreDrawn() {
    TPanePrinter printer;
    // The first print fixes the printer and goes through.
    QCOMPARE(PrintMessage(printer), QString());
    QString error;
    QVERIFY2(fixture_.waitForJobs(kQueue, 1, &error), qPrintable(error));

    int pages = 0;
    const auto stop = connect(&printer, &TPanePrinter::pagePrinted, this, [&](int page) {
        pages = page;
        if (page == 1) {
            fixture_.stop();
        }
    });
    QCOMPARE(PrintMessage(printer), QStringLiteral("Printer selected is not valid"));
    disconnect(stop);
    QVERIFY(!fixture_.isRunning());
    QVERIFY(pages > 1);  // it went after the printer was looked up, as the job was drawn
    QVERIFY(!printer.isPrinting());

    // The fixed printer stays out of reach; no other default takes its place.
    QCOMPARE(PrintMessage(printer), QStringLiteral("Printer selected is not valid"));
    QVERIFY(!printer.isPrinting());
}

QTEST_MAIN(PrintLostTest)
#include "tst_print_lost.moc"
