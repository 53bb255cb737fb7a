// The print command through the window, against a private CUPS scheduler:
// what the queue receives is the pane's text, under the job title, in the
// pane's font, and the window stays usable while the job is handed on.
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QScopeGuard>

#include "print/printing.h"
#include "tests/print/cups_fixture.h"
#include "tests/ui/window_fixture.h"

using namespace brickcalc;
using namespace brickcalc::test;

namespace {

const QString kQueue = QStringLiteral("window");

QString Squeezed(const QStringList& lines) {
    QString all = lines.join(QString());
    all.remove(QLatin1Char(' '));
    return all;
}

}  // namespace

class TestWindowPrint : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void printsThePane();
    void beforeAnyCalculationOneEmptyPage();
    void secondPrintWhileSpoolingAndCalculationMeanwhile();
    void refusedJobShowsWhyAndLeavesThePane();
    void stoppedQueueHoldsTheJobUntilResumed();

  private:
    // Clicks ButtonPrint and waits for the queue's `jobs`-th job; returns the
    // printed lines (without page breaks and empty lines). An error box the
    // click brings up goes to `box` when given, and fails the print otherwise.
    QStringList PrintAndRead(TWindowFixture& f, int jobs, TShownBox* box = nullptr);
    // Waits for the queue's `jobs`-th job and returns its lines as above.
    QStringList ReadPrinted(int jobs);

    TCupsFixture cups_;
    int jobs_ = 0;
};

void TestWindowPrint::initTestCase() {
    QString why;
    if (!cups_.start(&why)) {
        QSKIP(qPrintable(NoSchedulerSkip(why)));
    }
    QVERIFY2(cups_.addQueue(kQueue, &why), qPrintable(why));
    QVERIFY2(cups_.setDefault(kQueue, &why), qPrintable(why));
}

void TestWindowPrint::cleanupTestCase() {
    cups_.stop();
}

QStringList TestWindowPrint::PrintAndRead(TWindowFixture& f, int jobs, TShownBox* box) {
    const TShownBox shown = CaptureErrorBox(
        [&] { QTest::mouseClick(f.get<QPushButton>("ButtonPrint"), Qt::LeftButton); });
    if (box != nullptr) {
        *box = shown;
    } else if (shown.shown) {
        qWarning("print failed: %s", qPrintable(shown.text));
        return {QStringLiteral("<error box>")};
    }
    return ReadPrinted(jobs);
}

QStringList TestWindowPrint::ReadPrinted(int jobs) {
    QString error;
    if (!cups_.waitForJobs(kQueue, jobs, &error)) {
        qWarning("%s", qPrintable(error));
        return {QStringLiteral("<no job>")};
    }
    const QString text = PdfText(cups_.outputFile(kQueue), &error);
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\f'));
        if (!line.trimmed().isEmpty()) {
            lines << line;
        }
    }
    return lines;
}

void TestWindowPrint::printsThePane() {
    TWindowFixture f;
    f.enterFullExample();
    f.clickCalc();
    const QStringList pane = f.lines();
    QCOMPARE(pane.size(), 39);

    const QStringList printed = PrintAndRead(f, ++jobs_);
    // Every line once and in order; long lines may wrap onto two.
    QCOMPARE(Squeezed(printed), Squeezed(pane));
    // This report's lines all fit the A6 width, so each is one printed line.
    QStringList filled = pane;
    filled.removeAll(QString());
    QCOMPARE(printed, filled);

    QString error;
    const QMap<QString, QString> info = PdfInfo(cups_.outputFile(kQueue), &error);
    QCOMPARE(info.value(QStringLiteral("Title")), QStringLiteral("Расчет"));
    QVERIFY(info.value(QStringLiteral("Pages")).toInt() >= 2);
    const QStringList fonts = PdfFonts(cups_.outputFile(kQueue), &error);
    QVERIFY2(!fonts.isEmpty(), qPrintable(error));
    for (const QString& font : fonts) {
        QVERIFY2(font.contains(QStringLiteral("Tahoma")), qPrintable(font));
        QVERIFY2(font.contains(QStringLiteral(" yes ")), qPrintable(font));  // embedded
    }
    QCOMPARE(f.lines(), pane);  // printing does not touch the pane
}

void TestWindowPrint::beforeAnyCalculationOneEmptyPage() {
    TWindowFixture f;
    const QStringList printed = PrintAndRead(f, ++jobs_);
    QCOMPARE(printed, QStringList());
    QString error;
    const QMap<QString, QString> info = PdfInfo(cups_.outputFile(kQueue), &error);
    QCOMPARE(info.value(QStringLiteral("Pages")), QStringLiteral("1"));
    QCOMPARE(info.value(QStringLiteral("Title")), QStringLiteral("Расчет"));
}

void TestWindowPrint::secondPrintWhileSpoolingAndCalculationMeanwhile() {
    TWindowFixture f;
    f.enterFullExample();
    f.clickCalc();
    const QStringList snapshot = f.lines();

    // While page 1 is handed on, the user clicks Print again and then
    // calculates with other inputs.
    auto* print = f.get<QPushButton>("ButtonPrint");
    const auto connection =
        connect(&f.form().Printer(), &TPanePrinter::pagePrinted, this, [&](int page) {
            if (page != 1) {
                return;
            }
            QMetaObject::invokeMethod(
                this,
                [&] {
                    print->click();
                    f.spin("CSpinEdit_DoorCount")->setText(QStringLiteral("0"));
                    f.get<QPushButton>("ButtonCalc")->click();
                },
                Qt::QueuedConnection);
        });
    TShownBox refusal;
    const QStringList printed = PrintAndRead(f, ++jobs_, &refusal);
    disconnect(connection);

    QVERIFY(refusal.shown);
    QCOMPARE(refusal.count, 1);
    QCOMPARE(refusal.text, QStringLiteral("Printing in progress."));
    // The job went on with the text it started with; the pane holds the new report.
    QCOMPARE(Squeezed(printed), Squeezed(snapshot));
    QCOMPARE(f.lines().size(), 35);
    QVERIFY(f.lines() != snapshot);
    // And the next print works.
    QCOMPARE(Squeezed(PrintAndRead(f, ++jobs_)), Squeezed(f.lines()));
}

void TestWindowPrint::refusedJobShowsWhyAndLeavesThePane() {
    TWindowFixture f;
    f.enterFullExample();
    f.clickCalc();
    const QStringList pane = f.lines();

    QString error;
    QVERIFY2(cups_.rejectJobs(kQueue, &error), qPrintable(error));
    auto accept = qScopeGuard([this] { cups_.acceptJobs(kQueue, nullptr); });
    const TShownBox box = CaptureErrorBox(
        [&] { QTest::mouseClick(f.get<QPushButton>("ButtonPrint"), Qt::LeftButton); });
    QVERIFY(box.shown);
    QCOMPARE(box.count, 1);
    QCOMPARE(box.text, QStringLiteral("Printer is not accepting jobs."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(f.lines(), pane);
    QCOMPARE(cups_.jobs(kQueue, &error).size(), jobs_);  // no job was queued
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // Once the queue accepts jobs again, the next click prints the pane.
    accept.dismiss();
    QVERIFY2(cups_.acceptJobs(kQueue, &error), qPrintable(error));
    QCOMPARE(Squeezed(PrintAndRead(f, ++jobs_)), Squeezed(pane));
    QCOMPARE(f.lines(), pane);
}

void TestWindowPrint::stoppedQueueHoldsTheJobUntilResumed() {
    TWindowFixture f;
    f.enterFullExample();
    f.clickCalc();
    const QStringList pane = f.lines();

    // A stopped queue takes the job and keeps it: nothing is lost, so the
    // click tells the user nothing.
    QString error;
    QVERIFY2(cups_.pauseQueue(kQueue, &error), qPrintable(error));
    auto resume = qScopeGuard([this] { cups_.resumeQueue(kQueue, nullptr); });
    const TShownBox box = CaptureErrorBox(
        [&] { QTest::mouseClick(f.get<QPushButton>("ButtonPrint"), Qt::LeftButton); });
    QVERIFY2(!box.shown, qPrintable(box.text));
    const QList<TQueuedJob> held = cups_.jobs(kQueue, &error);
    QCOMPARE(held.size(), jobs_ + 1);
    QCOMPARE(held.last().state, QStringLiteral("pending"));
    QCOMPARE(held.last().name, QStringLiteral("Расчет"));

    resume.dismiss();
    QVERIFY2(cups_.resumeQueue(kQueue, &error), qPrintable(error));
    QCOMPARE(Squeezed(ReadPrinted(++jobs_)), Squeezed(pane));
    QCOMPARE(f.lines(), pane);
}

QTEST_MAIN(TestWindowPrint)
#include "tst_window_print.moc"
