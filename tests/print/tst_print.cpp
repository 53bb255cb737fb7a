// Printing the result pane through a private CUPS scheduler: what reaches the
// queue is read back from the PDF that the queue's file device receives.
#include <QFont>
#include <QFontDatabase>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QtTest>

#include "print/errors.h"
#include "print/printing.h"
#include "tests/print/cups_fixture.h"

using namespace brickcalc;
using namespace brickcalc::test;

namespace {

const QString kTitle = QStringLiteral("Расчет");
const QString kTahomaFile = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");

// Tolerance for coordinates read back from the PDF, in points.
constexpr double kSlack = 0.5;
// A space of 12 pt Tahoma is 3.75 pt wide; a little more, to be safe.
constexpr double kSpaceWidth = 4;
// A line of 12 pt Tahoma takes 14.5 pt of the page; a little more.
constexpr double kLinePitch = 15;

// How the scheduler comes to refuse a job.
enum class Refusal {
    RejectBefore,     // the queue rejects jobs when the print starts
    RejectMeanwhile,  // it starts rejecting while the pages are drawn
    RemoveMeanwhile,  // it is deleted while the pages are drawn
    NoPdf,            // it has no filters for the document
};

// A report longer than two A6 pages, with the empty lines the real report
// has, a long line of words and one unbroken token, both wider than the page.
QStringList LongReport() {
    QStringList lines;
    for (int i = 1; i <= 50; ++i) {
        lines << QStringLiteral("Строка %1: площадь стен %2.5 м2")
                     .arg(i, 2, 10, QChar(u'0'))
                     .arg(i * 7);
        if (i % 9 == 0) {
            lines << QString();
        }
        if (i == 12) {
            lines << QStringLiteral(
                "Длинная строка отчета: кирпич одинарный 250x120x65 мм, раствор 10 мм, "
                "сетка через 5 рядов, фронтоны 2 шт., окна 4 шт., двери 1 шт., итого много");
        }
        if (i == 30) {
            lines << QString(90, u'7');
        }
    }
    return lines;
}

QFont PaneFont(bool pixelSized) {
    QFont font(QStringLiteral("Tahoma"));
    if (pixelSized) {
        font.setPixelSize(16);
    } else {
        font.setPointSize(12);
    }
    return font;
}

QString Squeezed(QString text) {
    text.remove(u' ');
    return text;
}

// Matches the printed lines against the report: every non-empty report line,
// in order, is made of one or more consecutive printed lines (more when it
// wraps), and nothing is left over. Returns how many printed lines each
// report line took; an empty list with `error` set on a mismatch.
QList<int> MatchReport(const QStringList& report, const QList<TPdfLine>& printed, QString* error) {
    QList<int> taken;
    qsizetype next = 0;
    for (const QString& expected : report) {
        const QString want = Squeezed(expected);
        if (want.isEmpty()) {
            continue;
        }
        QString got;
        int used = 0;
        while (got.size() < want.size() && next < printed.size()) {
            got += Squeezed(printed.at(next++).text);
            ++used;
        }
        if (got != want) {
            *error = QStringLiteral("report line \"%1\" printed as \"%2\"").arg(expected, got);
            return {};
        }
        taken << used;
    }
    if (next != printed.size()) {
        *error =
            QStringLiteral("printed line \"%1\" is not in the report").arg(printed.at(next).text);
        return {};
    }
    return taken;
}

// How the printed lines fill the pages laid out on `printable`: only the two
// long lines of the report wrap, and each piece but the last fills the width
// (the text that follows it would not have fitted); each page is filled from
// the printable area's top-left corner down to its bottom, and nothing goes
// outside it; only the report's empty lines, which print nothing, may stand
// above a page's first printed line. A line is as tall as 12 pt Tahoma.
// `taken` is MatchReport's.
void VerifyPageFill(const QStringList& report, const QList<TPdfLine>& printed,
                    const QList<int>& taken, const QRectF& printable, int pageCount) {
    QStringList wrapped;
    QList<int> emptyAbove(printed.size(), 0);
    int empties = 0;
    qsizetype piece = 0;
    qsizetype at = 0;
    for (const QString& line : report) {
        if (line.isEmpty()) {
            ++empties;
            continue;
        }
        if (piece < emptyAbove.size()) {
            emptyAbove[piece] = empties;
        }
        empties = 0;
        const int pieces = taken.at(at++);
        if (pieces > 1) {
            wrapped << line;
            const bool breaksBetweenWords = line.contains(u' ');
            for (int k = 0; k + 1 < pieces; ++k) {
                const TPdfLine& here = printed.at(piece + k);
                const TPdfWord& following = printed.at(piece + k + 1).words.first();
                const double needed = breaksBetweenWords
                                          ? kSpaceWidth + following.box.width()
                                          : following.box.width() / following.text.size();
                QVERIFY2(
                    here.box.right() + needed > printable.right() - kSlack,
                    qPrintable(QStringLiteral("wrapped short of the right edge: \"%1\" ends at %2")
                                   .arg(here.text)
                                   .arg(here.box.right())));
            }
        }
        piece += pieces;
    }
    QCOMPARE(wrapped.size(), 2);
    QVERIFY(wrapped.at(0).startsWith(QStringLiteral("Длинная строка")));
    QVERIFY(wrapped.at(1).startsWith(QStringLiteral("7777")));

    const QRectF area = printable.adjusted(-kSlack, -kSlack, kSlack, kSlack);
    for (qsizetype i = 0; i < printed.size(); ++i) {
        const TPdfLine& line = printed.at(i);
        const QString where = QStringLiteral("page %1, \"%2\" at (%3, %4)-(%5, %6)")
                                  .arg(line.page + 1)
                                  .arg(line.text)
                                  .arg(line.box.left())
                                  .arg(line.box.top())
                                  .arg(line.box.right())
                                  .arg(line.box.bottom());
        QVERIFY2(area.contains(line.box), qPrintable("outside the printable area: " + where));
        QVERIFY2(line.box.height() > 10.5 && line.box.height() < 13,
                 qPrintable("not 12 pt: " + where));
        const bool firstOnPage = i == 0 || printed.at(i - 1).page != line.page;
        if (firstOnPage) {
            QVERIFY2(std::abs(line.box.left() - printable.left()) < kSlack &&
                         line.box.top() < printable.top() + 4 + emptyAbove.at(i) * kLinePitch,
                     qPrintable("page not started at its top-left corner: " + where));
        }
        const bool lastOnPage = i + 1 == printed.size() || printed.at(i + 1).page != line.page;
        if (lastOnPage && line.page + 1 < pageCount) {
            QVERIFY2(line.box.bottom() > printable.bottom() - 2 * line.box.height(),
                     qPrintable("page left unfilled: " + where));
        }
    }
}

// Ids of every job the scheduler knows, on every queue.
QSet<int> JobIds(const TCupsFixture& fixture) {
    QSet<int> ids;
    for (const TQueuedJob& job : fixture.jobs(QString(), nullptr)) {
        ids.insert(job.id);
    }
    return ids;
}

}  // namespace

class PrintTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void printsEveryLineOnceAcrossPages_data();
    void printsEveryLineOnceAcrossPages();
    void emptyPanePrintsOneEmptyPage();
    void withoutDefaultPrinterNothingIsPrinted_data();
    void withoutDefaultPrinterNothingIsPrinted();
    void printWhileSpoolingIsRefused();
    void printerIsFixedAtFirstPrint();
    void fixedPrinterGoneIsNotValid();
    void followsTheQueuesPaperAndOrientation_data();
    void followsTheQueuesPaperAndOrientation();
    void queueWithoutPaperGetsWholeA4();
    void refusedJobPrintsNothing_data();
    void refusedJobPrintsNothing();

  private:
    void printOrFail(TPanePrinter& printer, const QString& text, const QFont& font);
    // Prints and waits until `queue` has completed `jobsThen` jobs; the PDF
    // the queue received last is then in `fixture_.outputFile(queue)`.
    void printAndWait(TPanePrinter& printer, const QString& text, const QFont& font,
                      const QString& queue, int jobsThen);
    QString freshQueue();

    TCupsFixture fixture_;
    QString queue_;  // the default queue of the running test
    int queueSerial_ = 0;
};

void PrintTest::initTestCase() {
    QVERIFY2(QFontDatabase::addApplicationFont(kTahomaFile) >= 0,
             qPrintable("cannot load " + kTahomaFile + " (fonts-wine)"));
    QString whyNot;
    if (!fixture_.start(&whyNot)) {
        QSKIP(qPrintable(NoSchedulerSkip(whyNot)));
    }
}

void PrintTest::cleanupTestCase() {
    fixture_.stop();
}

QString PrintTest::freshQueue() {
    // Queue names are never reused, so no job history of an earlier test
    // counts in a later one.
    return QStringLiteral("a6_%1").arg(++queueSerial_);
}

void PrintTest::init() {
    QString error;
    QVERIFY2(fixture_.removeAllQueues(&error), qPrintable(error));
    queue_ = freshQueue();
    QVERIFY2(fixture_.addQueue(queue_, &error), qPrintable(error));
    QVERIFY2(fixture_.setDefault(queue_, &error), qPrintable(error));
}

void PrintTest::printOrFail(TPanePrinter& printer, const QString& text, const QFont& font) {
    try {
        printer.Print(text, font, kTitle);
    } catch (const TException& e) {
        QFAIL(e.what());
    }
    QVERIFY(!printer.isPrinting());
}

void PrintTest::printAndWait(TPanePrinter& printer, const QString& text, const QFont& font,
                             const QString& queue, int jobsThen) {
    printOrFail(printer, text, font);
    if (QTest::currentTestFailed()) {
        return;
    }
    QString error;
    QVERIFY2(fixture_.waitForJobs(queue, jobsThen, &error), qPrintable(error));
}

void PrintTest::printsEveryLineOnceAcrossPages_data() {
    QTest::addColumn<bool>("pixelSized");
    QTest::newRow("font in points (12 pt)") << false;
    QTest::newRow("font in pixels (16 px, as the pane has it)") << true;
}

void PrintTest::printsEveryLineOnceAcrossPages() {
    QFETCH(bool, pixelSized);
    const QStringList report = LongReport();
    TPanePrinter printer;
    QList<int> pagesSignalled;
    connect(&printer, &TPanePrinter::pagePrinted, this, [&](int page) { pagesSignalled << page; });

    // The queue is held while the job is looked at: the scheduler forgets a
    // job's name soon after it has completed.
    QString error;
    QVERIFY2(fixture_.pauseQueue(queue_, &error), qPrintable(error));
    printOrFail(printer, report.join(u'\n'), PaneFont(pixelSized));
    if (QTest::currentTestFailed()) {
        return;
    }
    const QList<TQueuedJob> jobs = fixture_.jobs(queue_, &error);
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs.first().name, kTitle);
    QVERIFY2(fixture_.resumeQueue(queue_, &error), qPrintable(error));
    QVERIFY2(fixture_.waitForJobs(queue_, 1, &error), qPrintable(error));

    const QString pdf = fixture_.outputFile(queue_);
    const QMap<QString, QString> info = PdfInfo(pdf, &error);
    QVERIFY2(!info.isEmpty(), qPrintable(error));
    QCOMPARE(info.value("Title"), kTitle);
    QVERIFY2(info.value("Page size").startsWith("297 x 420"),
             qPrintable("not the queue's default A6 paper: " + info.value("Page size")));

    int pageCount = 0;
    const QList<TPdfWord> words = PdfWords(pdf, &pageCount, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(pageCount > 2, qPrintable(QString::number(pageCount)));
    QCOMPARE(info.value("Pages").toInt(), pageCount);
    QList<int> expectedSignals;
    for (int page = 1; page <= pageCount; ++page) {
        expectedSignals << page;
    }
    QCOMPARE(pagesSignalled, expectedSignals);

    const QList<TPdfLine> printed = PdfLines(words);
    const QList<int> taken = MatchReport(report, printed, &error);
    QVERIFY2(!taken.isEmpty(), qPrintable(error));
    VerifyPageFill(report, printed, taken, kA6Printable, pageCount);
    if (QTest::currentTestFailed()) {
        return;
    }

    // The font is Tahoma, embedded, and nothing fell back to another font.
    const QStringList fonts = PdfFonts(pdf, &error);
    QVERIFY2(!fonts.isEmpty(), qPrintable(error));
    for (const QString& row : fonts) {
        const QStringList columns = row.split(u' ', Qt::SkipEmptyParts);
        QVERIFY2(columns.size() >= 6, qPrintable(row));
        QVERIFY2(columns.first().contains("Tahoma"), qPrintable("not Tahoma: " + row));
        QVERIFY2(columns.at(columns.size() - 5) == "yes", qPrintable("not embedded: " + row));
    }
}

void PrintTest::emptyPanePrintsOneEmptyPage() {
    TPanePrinter printer;
    printAndWait(printer, QString(), PaneFont(true), queue_, 1);
    if (QTest::currentTestFailed()) {
        return;
    }
    QString error;
    const QString pdf = fixture_.outputFile(queue_);
    const QMap<QString, QString> info = PdfInfo(pdf, &error);
    QVERIFY2(!info.isEmpty(), qPrintable(error));
    QCOMPARE(info.value("Pages"), QStringLiteral("1"));
    QCOMPARE(info.value("Title"), kTitle);
    int pageCount = 0;
    QVERIFY(PdfWords(pdf, &pageCount, &error).isEmpty());
    QCOMPARE(pageCount, 1);
}

void PrintTest::withoutDefaultPrinterNothingIsPrinted_data() {
    QTest::addColumn<bool>("keepOtherQueue");
    QTest::newRow("no queue at all") << false;
    QTest::newRow("a queue, but none is the default") << true;
}

void PrintTest::withoutDefaultPrinterNothingIsPrinted() {
    QFETCH(bool, keepOtherQueue);
    QString error;
    const QString other = freshQueue();
    if (keepOtherQueue) {
        QVERIFY2(fixture_.addQueue(other, &error), qPrintable(error));
    }
    // Taking the default queue away leaves the scheduler with no default.
    QVERIFY2(fixture_.removeQueue(queue_, &error), qPrintable(error));
    QCOMPARE(fixture_.queues(&error), keepOtherQueue ? QStringList{other} : QStringList{});
    const qsizetype jobsBefore = fixture_.jobs(QString(), &error).size();

    TPanePrinter printer;
    QString message;
    try {
        printer.Print(LongReport().join(u'\n'), PaneFont(true), kTitle);
    } catch (const TException& e) {
        message = QString::fromUtf8(e.what());
    }
    QCOMPARE(message, QStringLiteral("There is no default printer currently selected"));
    QVERIFY(!printer.isPrinting());
    QCOMPARE(fixture_.jobs(QString(), &error).size(), jobsBefore);

    // Once a default printer is there, the same printer object prints.
    const QString fresh = freshQueue();
    QVERIFY2(fixture_.addQueue(fresh, &error), qPrintable(error));
    QVERIFY2(fixture_.setDefault(fresh, &error), qPrintable(error));
    printAndWait(printer, QStringLiteral("Периметр строения: 40 м"), PaneFont(true), fresh, 1);
}

void PrintTest::printWhileSpoolingIsRefused() {
    const QStringList report = LongReport();
    QString pane = report.join(u'\n');
    const QString refilled = QStringLiteral("Новый отчет: 1 строка");

    TPanePrinter printer;
    int pagesDone = 0;
    bool nestedRan = false;
    bool busyThen = false;
    int pagesAtNested = -1;
    bool posted = false;
    QString nestedMessage;
    connect(&printer, &TPanePrinter::pagePrinted, this, [&](int page) {
        pagesDone = page;
        if (posted) {
            return;
        }
        posted = true;
        // As a click on the print button and a calculation would arrive:
        // queued, and handled while the job is still being spooled.
        QMetaObject::invokeMethod(
            &printer,
            [&] {
                nestedRan = true;
                busyThen = printer.isPrinting();
                pagesAtNested = pagesDone;
                pane = refilled;
                try {
                    printer.Print(pane, PaneFont(true), kTitle);
                } catch (const TException& e) {
                    nestedMessage = QString::fromUtf8(e.what());
                }
            },
            Qt::QueuedConnection);
    });

    printAndWait(printer, pane, PaneFont(true), queue_, 1);
    if (QTest::currentTestFailed()) {
        return;
    }
    QVERIFY(nestedRan);
    QVERIFY(busyThen);
    QCOMPARE(pagesAtNested, 1);  // handled between the first and second page
    QCOMPARE(nestedMessage, QStringLiteral("Printing in progress"));
    QVERIFY(pagesDone > 1);

    // The running job kept the text it started with, whole.
    QString error;
    int pageCount = 0;
    const QList<TPdfWord> words = PdfWords(fixture_.outputFile(queue_), &pageCount, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(pageCount, pagesDone);
    QVERIFY2(!MatchReport(report, PdfLines(words), &error).isEmpty(), qPrintable(error));

    // And the next print goes through with the new text.
    printAndWait(printer, pane, PaneFont(true), queue_, 2);
    if (QTest::currentTestFailed()) {
        return;
    }
    const QList<TPdfWord> again = PdfWords(fixture_.outputFile(queue_), &pageCount, &error);
    QVERIFY2(!MatchReport({refilled}, PdfLines(again), &error).isEmpty(), qPrintable(error));
}

void PrintTest::printerIsFixedAtFirstPrint() {
    TPanePrinter printer;
    printAndWait(printer, QStringLiteral("Первый"), PaneFont(true), queue_, 1);
    if (QTest::currentTestFailed()) {
        return;
    }
    QString error;
    const QString second = freshQueue();
    QVERIFY2(fixture_.addQueue(second, &error), qPrintable(error));
    QVERIFY2(fixture_.setDefault(second, &error), qPrintable(error));

    printAndWait(printer, QStringLiteral("Второй"), PaneFont(true), queue_, 2);
    if (QTest::currentTestFailed()) {
        return;
    }
    QVERIFY(fixture_.jobs(second, &error).isEmpty());
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // The default did change: a printer object of a new run follows it.
    TPanePrinter newRun;
    printAndWait(newRun, QStringLiteral("Третий"), PaneFont(true), second, 1);
    QCOMPARE(fixture_.jobs(queue_, &error).size(), 2);
}

void PrintTest::fixedPrinterGoneIsNotValid() {
    TPanePrinter printer;
    printAndWait(printer, QStringLiteral("Первый"), PaneFont(true), queue_, 1);
    if (QTest::currentTestFailed()) {
        return;
    }
    QString error;
    const QString second = freshQueue();
    QVERIFY2(fixture_.addQueue(second, &error), qPrintable(error));
    QVERIFY2(fixture_.setDefault(second, &error), qPrintable(error));
    QVERIFY2(fixture_.removeQueue(queue_, &error), qPrintable(error));

    QString message;
    try {
        printer.Print(QStringLiteral("Второй"), PaneFont(true), kTitle);
    } catch (const TException& e) {
        message = QString::fromUtf8(e.what());
    }
    QCOMPARE(message, QStringLiteral("Printer selected is not valid"));
    QVERIFY(!printer.isPrinting());
    QVERIFY(fixture_.jobs(second, &error).isEmpty());
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void PrintTest::followsTheQueuesPaperAndOrientation_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSizeF>("page");       // as the document draws it
    QTest::addColumn<int>("rotation");      // how the filters lay it on the sheet
    QTest::addColumn<QRectF>("printable");  // on the page, from its top-left corner

    // The sheet's margins are left 18, top 40, right 27, bottom 36. A
    // landscape page lies on it a quarter turn anticlockwise: its top along
    // the sheet's left edge, its left along the sheet's bottom.
    const QRectF upright{18, 40, 252, 344};
    QTest::newRow("no orientation default") << 0 << QSizeF(297, 420) << 0 << upright;
    QTest::newRow("portrait") << 3 << QSizeF(297, 420) << 0 << upright;
    QTest::newRow("landscape") << 4 << QSizeF(420, 297) << 270 << QRectF(36, 18, 344, 252);
    QTest::newRow("reverse landscape") << 5 << QSizeF(420, 297) << 90 << QRectF(40, 27, 344, 252);
    QTest::newRow("reverse portrait") << 6 << QSizeF(297, 420) << 180 << QRectF(27, 36, 252, 344);
}

void PrintTest::followsTheQueuesPaperAndOrientation() {
    QFETCH(int, orientation);
    QFETCH(QSizeF, page);
    QFETCH(int, rotation);
    QFETCH(QRectF, printable);

    QString error;
    const QString queue = freshQueue();
    QVERIFY2(fixture_.addQueue(queue, &error, {TQueueRoute::Filtered, orientation}),
             qPrintable(error));
    QVERIFY2(fixture_.setDefault(queue, &error), qPrintable(error));

    const QStringList report = LongReport();
    TPanePrinter printer;
    printAndWait(printer, report.join(u'\n'), PaneFont(true), queue, 1);
    if (QTest::currentTestFailed()) {
        return;
    }
    const QString pdf = fixture_.outputFile(queue);
    QCOMPARE(PdfInfo(pdf, &error).value("Title"), kTitle);

    // Every page has the queue's A6, turned as its orientation says, and the
    // filters lay it on the sheet with the rotation that brings it back.
    const QList<TPdfPage> pages = PdfPages(pdf, &error);
    QVERIFY2(pages.size() > 2, qPrintable(error));
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const TPdfPage& got = pages.at(i);
        QVERIFY2(std::abs(got.size.width() - page.width()) < kSlack &&
                     std::abs(got.size.height() - page.height()) < kSlack &&
                     got.rotation == rotation,
                 qPrintable(QStringLiteral("page %1 is %2 x %3 turned by %4")
                                .arg(i + 1)
                                .arg(got.size.width())
                                .arg(got.size.height())
                                .arg(got.rotation)));
    }

    // As a viewer shows it, each page is the sheet that leaves the printer,
    // and every word is inside the sheet's printable area.
    int pageCount = 0;
    const QList<TPdfWord> shown = PdfWords(pdf, &pageCount, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(pageCount, pages.size());
    const QRectF sheetArea = kA6FilteredPrintable.adjusted(-kSlack, -kSlack, kSlack, kSlack);
    for (const TPdfWord& word : shown) {
        QVERIFY2(sheetArea.contains(word.box),
                 qPrintable(QStringLiteral("page %1: \"%2\" off the sheet's printable area")
                                .arg(word.page + 1)
                                .arg(word.text)));
    }

    // On the page itself the report reads upright, line by line, every line
    // once, wrapped at the page's printable width and filling it from the
    // top-left corner.
    const QList<TPdfLine> printed = PdfLines(Unrotated(shown, pages));
    const QList<int> taken = MatchReport(report, printed, &error);
    QVERIFY2(!taken.isEmpty(), qPrintable(error));
    VerifyPageFill(report, printed, taken, printable, pageCount);
}

void PrintTest::queueWithoutPaperGetsWholeA4() {
    QString error;
    const QString queue = freshQueue();
    QVERIFY2(fixture_.addQueue(queue, &error, {TQueueRoute::NoPaper, 0}), qPrintable(error));
    QVERIFY2(fixture_.setDefault(queue, &error), qPrintable(error));
    TPanePrinter printer;
    const QString line = QStringLiteral("Периметр строения: 40 м");
    printAndWait(printer, line, PaneFont(true), queue, 1);
    if (QTest::currentTestFailed()) {
        return;
    }
    const QString pdf = fixture_.outputFile(queue);
    const QList<TPdfPage> pages = PdfPages(pdf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().size, QSizeF(595, 842));
    QCOMPARE(pages.first().rotation, 0);
    int pageCount = 0;
    const QList<TPdfLine> printed = PdfLines(PdfWords(pdf, &pageCount, &error));
    QVERIFY2(!MatchReport({line}, printed, &error).isEmpty(), qPrintable(error));
    // From the sheet's very corner: the queue tells of no margins.
    QVERIFY2(printed.first().box.left() < kSlack && printed.first().box.top() < 4,
             qPrintable(QStringLiteral("starts at (%1, %2)")
                            .arg(printed.first().box.left())
                            .arg(printed.first().box.top())));
}

void PrintTest::refusedJobPrintsNothing_data() {
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("message");
    QTest::newRow("queue not accepting jobs")
        << int(Refusal::RejectBefore) << QStringLiteral("Printer is not accepting jobs");
    QTest::newRow("queue stops accepting while the pages are drawn")
        << int(Refusal::RejectMeanwhile) << QStringLiteral("Printer is not accepting jobs");
    QTest::newRow("queue deleted while the pages are drawn")
        << int(Refusal::RemoveMeanwhile) << QStringLiteral("Printer selected is not valid");
    QTest::newRow("queue that cannot print PDF")
        << int(Refusal::NoPdf) << QStringLiteral("Printer refused the job");
}

void PrintTest::refusedJobPrintsNothing() {
    QFETCH(int, refusal);
    QFETCH(QString, message);
    const auto how = static_cast<Refusal>(refusal);

    QString error;
    const QString queue = freshQueue();
    const TQueueSetup setup{how == Refusal::NoPdf ? TQueueRoute::NoPdf : TQueueRoute::Direct, 0};
    QVERIFY2(fixture_.addQueue(queue, &error, setup), qPrintable(error));
    QVERIFY2(fixture_.setDefault(queue, &error), qPrintable(error));
    if (how == Refusal::RejectBefore) {
        QVERIFY2(fixture_.rejectJobs(queue, &error), qPrintable(error));
    }
    const QSet<int> jobsBefore = JobIds(fixture_);

    TPanePrinter printer;
    bool changed = true;
    const auto meanwhile = connect(&printer, &TPanePrinter::pagePrinted, this, [&](int page) {
        if (page != 1) {
            return;
        }
        if (how == Refusal::RejectMeanwhile) {
            changed = fixture_.rejectJobs(queue, &error);
        } else if (how == Refusal::RemoveMeanwhile) {
            changed = fixture_.removeQueue(queue, &error);
        }
    });
    QString got;
    try {
        printer.Print(LongReport().join(u'\n'), PaneFont(true), kTitle);
    } catch (const TException& e) {
        got = QString::fromUtf8(e.what());
    }
    disconnect(meanwhile);
    QVERIFY2(changed, qPrintable(error));
    QCOMPARE(got, message);
    QVERIFY(!printer.isPrinting());

    // Nothing reached the device, and no job of ours is left in any queue but
    // as cancelled.
    QVERIFY(!QFile::exists(fixture_.outputFile(queue)));
    for (const TQueuedJob& job : fixture_.jobs(QString(), &error)) {
        if (!jobsBefore.contains(job.id)) {
            QVERIFY2(job.state == "canceled",
                     qPrintable(QStringLiteral("job %1 is %2").arg(job.id).arg(job.state)));
        }
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // A queue that accepts jobs again takes the next print of the same
    // printer object.
    if (how == Refusal::RejectBefore || how == Refusal::RejectMeanwhile) {
        QVERIFY2(fixture_.acceptJobs(queue, &error), qPrintable(error));
        printAndWait(printer, QStringLiteral("Периметр строения: 40 м"), PaneFont(true), queue, 1);
    }
}

QTEST_MAIN(PrintTest)
#include "tst_print.moc"
