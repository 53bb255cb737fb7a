// The print button of the built program on a real X server, printing through
// this test's own CUPS scheduler: the queue gets one job titled "Расчет"
// whose pages hold the report the pane shows, every word once and in order.
#include <QRegularExpression>
#include <QTest>

#include "engine/form_data.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/form_driver.h"
#include "tests/print/cups_fixture.h"

using namespace brickcalc;
using namespace brickcalc::e2e;
using brickcalc::test::NoSchedulerSkip;
using brickcalc::test::PdfInfo;
using brickcalc::test::PdfText;
using brickcalc::test::TCupsFixture;
using brickcalc::test::TQueuedJob;

namespace {

const QString kProgram = QStringLiteral(BRICKCALC_E2E_PROGRAM);
const QString kQueue = QStringLiteral("e2e");

// Wrapping and page breaks move words between lines and pages; they must
// neither lose nor repeat one.
QStringList Words(const QString& text) {
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

}  // namespace

class TestE2ePrint : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void printButtonSendsThePane();

  private:
    TCupsFixture cups_;
    TXSession x_;
};

void TestE2ePrint::initTestCase() {
    QString why;
    // The scheduler first: the program started later inherits its address.
    if (!cups_.start(&why)) {
        QSKIP(qPrintable(NoSchedulerSkip(why)));
    }
    QVERIFY2(cups_.addQueue(kQueue, &why), qPrintable(why));
    QVERIFY2(cups_.setDefault(kQueue, &why), qPrintable(why));
    E2E_START_DESKTOP(x_);
}

void TestE2ePrint::cleanupTestCase() {
    x_.stop();
    cups_.stop();
}

void TestE2ePrint::printButtonSendsThePane() {
    TProgram program(x_);
    QString id;
    E2E_DO(program.start(kProgram, ProgramEnvironment(x_), E2E_ERR));
    E2E_DO(program.waitForWindow(QStringLiteral(" версия "), &id, E2E_ERR));
    E2E_DO(x_.tool(QStringLiteral("xdotool"),
                   {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id}, nullptr,
                   E2E_ERR));
    TFormDriver form(x_, id);
    E2E_DO(form.locate(E2E_ERR));

    TControlValues controls = FirstDisplayValues();
    E2E_DO(form.typeInto(QStringLiteral("Edit_b"), QStringLiteral("10,5"), E2E_ERR));
    controls.Edit_b = "10,5";
    E2E_DO(form.typeInto(QStringLiteral("Edit_BrickPrice"), QStringLiteral("14,9"), E2E_ERR));
    controls.Edit_BrickPrice = "14,9";
    E2E_DO(form.click(QStringLiteral("ButtonCalc"), E2E_ERR));
    const TExpectedReport report = ExpectedReport(controls);
    QVERIFY2(report.error.isEmpty(), qPrintable(report.error));
    const QString reportText = report.lines.join(QLatin1Char('\n'));
    QString pane;
    E2E_DO(form.copyPane(&pane, E2E_ERR));
    QCOMPARE(PaneLines(pane), report.lines);

    // The scheduler blanks a job's title once it has completed: the queue
    // holds the job until the title has been read.
    E2E_DO(cups_.pauseQueue(kQueue, E2E_ERR));
    E2E_DO(form.click(QStringLiteral("ButtonPrint"), E2E_ERR));
    QList<TQueuedJob> jobs;
    QVERIFY2(WaitUntil([&] {
                 jobs = cups_.jobs(kQueue, nullptr);
                 return !jobs.isEmpty();
             }),
             "no job reached the queue");
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs.first().name, QStringLiteral("Расчет"));
    E2E_DO(cups_.resumeQueue(kQueue, E2E_ERR));
    E2E_DO(cups_.waitForJobs(kQueue, 1, E2E_ERR));

    QString error;
    const QString printed = PdfText(cups_.outputFile(kQueue), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(Words(printed), Words(reportText));
    // No dialog and no choice of paper: the job is on the queue's own A6.
    const QString pageSize =
        PdfInfo(cups_.outputFile(kQueue), &error).value(QStringLiteral("Page size"));
    QVERIFY2(pageSize.startsWith(QStringLiteral("297 x 420 pts")), qPrintable(pageSize + error));

    // Printing leaves the pane as it was.
    E2E_DO(form.copyPane(&pane, E2E_ERR));
    QCOMPARE(PaneLines(pane), report.lines);

    E2E_DO(CloseAndExpectZero(x_, program, id, E2E_ERR));
}

QTEST_GUILESS_MAIN(TestE2ePrint)
#include "tst_e2e_print.moc"
