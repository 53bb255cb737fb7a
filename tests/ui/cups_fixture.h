// A private CUPS scheduler for print tests, and readers for what it printed.
//
// `TCupsFixture::start` runs its own `cupsd` in a temporary folder (its own
// configuration, spool, cache, state and logs, listening only on a socket in
// a folder no one else may enter) and points this process's CUPS clients at
// it through the environment. Queues added with `addQueue` are `file:`
// devices: every job's document, the PDF that Qt produces, lands unchanged in
// `outputFile(queue)` (each job overwrites the last), on A6 paper by default
// so that a short report already needs several pages. `waitForJobs` polls the
// scheduler until the queue's jobs have completed; the `Pdf*` readers turn
// the output back into text, document information, fonts and word boxes with
// poppler's tools.
//
// libcups reads the server address once per process: call `start` before the
// process makes its first printing call, and give each scheduler a process
// of its own. The system's CUPS set-up is never touched.
#pragma once

#include <QList>
#include <QMap>
#include <QProcess>
#include <QRectF>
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

// A6 as the queues' PPD describes it, in points from the top-left corner.
inline constexpr double kA6Width = 297;
inline constexpr double kA6Height = 420;
inline constexpr QRectF kA6Printable{18, 36, 261, 348};  // left 18, top 36, right 279, bottom 384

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

    // A6 `file:` queue that accepts jobs at once.
    bool addQueue(const QString& name, QString* error);
    bool removeQueue(const QString& name, QString* error);
    bool removeAllQueues(QString* error);
    bool setDefault(const QString& name, QString* error);
    // A paused queue takes jobs but keeps them pending until resumed.
    bool pauseQueue(const QString& name, QString* error);
    bool resumeQueue(const QString& name, QString* error);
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

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_daemon;
};

// `pdfinfo` fields ("Title", "Pages", "Page size", ...), values trimmed.
QMap<QString, QString> PdfInfo(const QString& pdf, QString* error);
// The body of `pdffonts`' table: one line per font.
QStringList PdfFonts(const QString& pdf, QString* error);
// `pdftotext` in reading order; pages end with '\f'.
QString PdfText(const QString& pdf, QString* error);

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
// Every word of every page with its box (`pdftotext -bbox`), and the page count.
QList<TPdfWord> PdfWords(const QString& pdf, int* pageCount, QString* error);
// Words grouped into the printed lines, in page and top-to-bottom order.
QList<TPdfLine> PdfLines(const QList<TPdfWord>& words);

}  // namespace brickcalc::test
