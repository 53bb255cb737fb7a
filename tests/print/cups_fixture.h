// A private CUPS scheduler for print tests, and readers for what it printed.
//
// `TCupsFixture::start` runs its own `cupsd` in a temporary folder (its own
// configuration, spool, cache, state and logs, listening only on a socket in
// a folder no one else may enter) and points this process's CUPS clients at
// it through the environment. Queues added with `addQueue` are `file:`
// devices on A6 paper by default, so that a short report already needs
// several pages; every job's output lands in `outputFile(queue)` (each job
// overwrites the last). A direct queue passes the PDF that Qt produces
// through unchanged; a filtered one first runs the standard PDF filters of a
// real queue (pdftopdf lays each page on the sheet as the job's paper and
// orientation say). `waitForJobs` polls the scheduler until the queue's jobs
// have completed; the `Pdf*` readers turn the output back into text, document
// information, page geometry, fonts and word boxes with poppler's tools.
//
// libcups reads the server address once per process: call `start` before the
// process makes its first printing call, and give each scheduler a process
// of its own. The system's CUPS set-up is never touched.
#pragma once

#include <QList>
#include <QMap>
#include <QProcess>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "tests/support/tools.h"

namespace brickcalc::test {

// How a print test says it is skipped; CTest recognises the words.
inline QString NoSchedulerSkip(const QString& why) {
    return QStringLiteral("no private CUPS scheduler, printing not tested: ") + why;
}

// A6 as the queues' PPD describes it, in points from the top-left corner of
// the sheet as it goes through the printer (portrait).
inline constexpr double kA6Width = 297;
inline constexpr double kA6Height = 420;
inline constexpr QRectF kA6Printable{18, 36, 261, 348};  // left 18, top 36, right 279, bottom 384
// The filtered queues' printable area has a different margin on every side,
// so that a page laid on the sheet the wrong way round shows.
inline constexpr QRectF kA6FilteredPrintable{18, 40, 252, 344};  // right 270, bottom 384

enum class TQueueRoute {
    Direct,    // Qt's PDF reaches the device as it is
    Filtered,  // through the standard PDF filters, as on a real queue
    NoPdf,     // a queue with no filters for PDF: the scheduler refuses it
    NoPaper,   // like Direct, but the driver names no paper, as a raw queue
};

struct TQueueSetup {
    TQueueRoute route = TQueueRoute::Direct;
    // The queue's orientation-requested default: 3 portrait, 4 landscape,
    // 5 reverse landscape, 6 reverse portrait; 0 sets none.
    int orientation = 0;
};

struct TQueuedJob {
    int id = 0;
    QString state;  // "pending", "processing", "completed", "aborted", ...
    QString name;   // the job title; empty soon after completion
};

class TCupsFixture {
  public:
    TCupsFixture();
    ~TCupsFixture();  // stops the scheduler and removes its folder

    TCupsFixture(const TCupsFixture&) = delete;
    TCupsFixture& operator=(const TCupsFixture&) = delete;

    // Starts the scheduler and sets CUPS_SERVER for this process (and for the
    // tools it runs). On failure returns false with the reason, log included.
    bool start(QString* whyNot);
    void stop();
    bool isRunning() const;

    // A `file:` queue that accepts jobs at once, routed and turned as
    // `setup` says (by default direct, A6 portrait, no orientation default).
    bool addQueue(const QString& name, QString* error, const TQueueSetup& setup = {});
    bool removeQueue(const QString& name, QString* error);
    bool removeAllQueues(QString* error);
    bool setDefault(const QString& name, QString* error);
    // A paused queue takes jobs but keeps them pending until resumed.
    bool pauseQueue(const QString& name, QString* error);
    bool resumeQueue(const QString& name, QString* error);
    // A queue that rejects jobs refuses every new one until it accepts again.
    bool rejectJobs(const QString& name, QString* error);
    bool acceptJobs(const QString& name, QString* error);
    QStringList queues(QString* error) const;

    QString outputFile(const QString& queue) const;

    // Every job the scheduler has seen on `queue`, completed ones included.
    // An empty `queue` lists the jobs of all queues. The scheduler blanks a
    // job's name soon after the job has completed: read names while the
    // queue is paused.
    QList<TQueuedJob> jobs(const QString& queue, QString* error) const;
    // Waits until `queue` holds `count` jobs and none of them is still
    // pending or processing; false (with the jobs seen) on timeout.
    bool waitForJobs(const QString& queue, int count, QString* error, int timeoutMs = 60000) const;

    QString errorLog() const;  // the scheduler's log, for failure messages

  private:
    QString path(const QString& relative) const;
    QString socketPath() const;
    bool run(const QString& program, const QStringList& args, QString* output,
             QString* error) const;

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QProcess> daemon_;
};

// `pdfinfo` fields ("Title", "Pages", "Page size", ...), values trimmed.
QMap<QString, QString> PdfInfo(const QString& pdf, QString* error);
// The body of `pdffonts`' table: one line per font.
QStringList PdfFonts(const QString& pdf, QString* error);
// `pdftotext` in reading order; pages end with '\f'.
QString PdfText(const QString& pdf, QString* error);

struct TPdfPage {
    QSizeF size;       // points, the page itself as its document draws it
    int rotation = 0;  // degrees clockwise a viewer turns it (/Rotate)
};
// Every page's size and rotation (`pdfinfo`).
QList<TPdfPage> PdfPages(const QString& pdf, QString* error);

struct TPdfWord {
    int page = 0;  // from 0
    QRectF box;    // points, from the page's top-left corner
    QString text;
};
struct TPdfLine {
    int page = 0;
    QRectF box;
    QString text;  // the words joined by single spaces
    QList<TPdfWord> words;
};
// Every word of every page with its box (`pdftotext -bbox`), and the page
// count. The boxes are as a viewer shows the page: turned by its rotation.
QList<TPdfWord> PdfWords(const QString& pdf, int* pageCount, QString* error);
// The same words on the page before its rotation: where the document drew
// them. Words of pages missing from `pages` stay as they are.
QList<TPdfWord> Unrotated(const QList<TPdfWord>& words, const QList<TPdfPage>& pages);
// Words grouped into the printed lines, in page and top-to-bottom order.
QList<TPdfLine> PdfLines(const QList<TPdfWord>& words);

}  // namespace brickcalc::test
