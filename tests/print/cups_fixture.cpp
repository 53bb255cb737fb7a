/*
 * Runs a private CUPS scheduler in a temporary folder for print tests, and reads printed PDFs back
 * through the pdfinfo, pdffonts and pdftotext tools. start() fills the configuration and PPD
 * templates, points the CUPS environment variables at its socket, launches cupsd in the foreground
 * and polls lpstat until it answers. The queue methods then go through run(), which refuses to act
 * unless the daemon is running. jobs() and waitForJobs() query the scheduler with ipptool and the
 * Get-Jobs test written by start(). The free Pdf functions parse tool output; Unrotated() and
 * PdfLines() refine the words of PdfWords() with the pages of PdfPages().
 */
#include "tests/print/cups_fixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace brickcalc::test {

namespace {

// Longest path a Unix socket address can hold, less a margin.
constexpr int kMaxSocketPath = 100;

// start() replaces @SOCKET@ with socketPath(), so the scheduler listens only on that socket. Every
// location allows every client, which is why start() closes the run folder to other users.
const char kCupsdConf[] =
    R"(# Private scheduler of a print test: one socket, no network, no browsing.
Listen @SOCKET@
LogLevel info
MaxLogSize 0
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)";

// @DIR@ becomes the temporary folder, and start() creates each folder named here before the
// scheduler starts. FileDevice Yes permits the file: device URIs that addQueue() gives every
// queue.
const char kCupsFilesConf[] = R"(ServerRoot @DIR@/etc
RequestRoot @DIR@/spool
TempDir @DIR@/spool/tmp
CacheDir @DIR@/cache
StateDir @DIR@/state
AccessLog @DIR@/log/access_log
ErrorLog @DIR@/log/error_log
PageLog @DIR@/log/page_log
Printcap @DIR@/etc/printcap
FileDevice Yes
)";

// A6 by default. A direct queue hands the document to the device as it is:
// `gziptoany` copies it (a filter chain of "-" alone would end the job with
// no output). A filtered queue takes only the PDF that pdftopdf makes, as the
// queues of real printers do, so the scheduler runs pdftopdf first. A queue
// for a format nothing produces has no route for PDF at all, and one whose
// driver leaves out the paper names none. The printable areas start away
// from the sheet's corner, so a drawing that ignores their top-left corner
// shows; the filtered one has a different margin on every side.
const char kQueuePpd[] = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "BCTEST.PPD"
*Manufacturer: "Brickcalc"
*Product: "(Brickcalc Test Printer)"
*ModelName: "Brickcalc Test Printer"
*ShortNickName: "Brickcalc Test Printer"
*NickName: "Brickcalc Test Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "@FILTER@"
@PAPER@)ppd";

// The paper a queue offers; a driver without it names no paper at all.
const char kPaperPpd[] = R"ppd(*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A6
*PageSize A6/A6: "<</PageSize[297 420]>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A6
*PageRegion A6/A6: "<</PageSize[297 420]>>setpagedevice"
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A6
*ImageableArea A6/A6: "@A6AREA@"
*ImageableArea A4/A4: "18 36 577 806"
*DefaultPaperDimension: A6
*PaperDimension A6/A6: "297 420"
*PaperDimension A4/A4: "595 842"
)ppd";

// One PPD per queue route: start() writes every entry to its file, and addQueue() picks one
// through DriverFor().
struct QueueDriver {
    TQueueRoute route;
    const char* ppd;     // file name in the scheduler's folder
    const char* filter;  // the PPD's cupsFilter2 line
    // An empty rectangle makes start() replace @PAPER@ with nothing, so that PPD has no page
    // sizes.
    QRectF printable;    // on the A6 sheet, from its top-left corner; empty: no paper
};

// The cupsFilter2 line: source type, destination type, cost and program, taking application/pdf
// straight to gziptoany.
constexpr char kDirectFilter[] = "application/pdf application/vnd.cups-pdf 0 gziptoany";

const QueueDriver kDrivers[] = {
    {TQueueRoute::Direct, "direct.ppd", kDirectFilter, kA6Printable},
    {TQueueRoute::Filtered, "filtered.ppd",
     "application/vnd.cups-pdf application/vnd.cups-pdf 0 gziptoany", kA6FilteredPrintable},
    {TQueueRoute::NoPdf, "nopdf.ppd",
     "application/vnd.brickcalc-unprintable application/vnd.brickcalc-unprintable 0 gziptoany",
     kA6Printable},
    {TQueueRoute::NoPaper, "nopaper.ppd", kDirectFilter, QRectF()},
};

// Linear search over the four entries of kDrivers.
const QueueDriver& DriverFor(TQueueRoute route) {
    for (const QueueDriver& driver : kDrivers) {
        if (driver.route == route) {
            return driver;
        }
    }
    // A route missing from the table falls back to the direct queue's driver.
    return kDrivers[0];
}

// The PPD's imageable area: left, bottom, right, top, from the sheet's
// bottom-left corner.
QString ImageableArea(const QRectF& printable) {
    // Qt's y grows downward and the PPD's grows upward, so the top and bottom swap and are
    // measured from the height. Example: with a height of 420 and a rectangle from y 12 to y 400,
    // the PPD's bottom is 20 and its top 408.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(printable.left())
        .arg(kA6Height - printable.bottom())
        .arg(printable.right())
        .arg(kA6Height - printable.top());
}

// which-jobs all also lists finished jobs, so waitForJobs() can see them completed. With -c,
// ipptool prints the DISPLAY attributes as CSV rows under a header row, which jobs() skips.
const char kGetJobsTest[] = R"({
    NAME "jobs"
    OPERATION Get-Jobs
    GROUP operation-attributes-tag
    ATTR charset attributes-charset utf-8
    ATTR naturalLanguage attributes-natural-language en
    ATTR uri printer-uri $uri
    ATTR name requesting-user-name $user
    ATTR keyword which-jobs all
    ATTR keyword requested-attributes job-id,job-state,job-name
    STATUS successful-ok
    DISPLAY job-id
    DISPLAY job-state
    DISPLAY job-name
}
)";

// Writes UTF-8 over any existing file; false when the file cannot be opened or the write reports
// an error.
bool WriteText(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    return file.write(text.toUtf8()) >= 0;
}

// ipptool's CSV: quoted fields may hold commas and doubled quotes.
QStringList SplitCsv(const QString& line) {
    // A quote outside a field starts quoting and a doubled quote inside gives one quote. Example:
    // 1,"a ""b"", c",x gives 1, then a "b", c, then x. An empty line gives one empty field.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

}  // namespace

// No folder or daemon exists until start().
TCupsFixture::TCupsFixture() = default;

// Stops the daemon and deletes the temporary folder with everything the tests printed.
TCupsFixture::~TCupsFixture() {
    stop();
}

// Empty before start() and after stop(), since the folder only exists between them.
QString TCupsFixture::path(const QString& relative) const {
    return dir_ ? dir_->filePath(relative) : QString();
}

QString TCupsFixture::socketPath() const {
    return path("run/cups.sock");
}

// False before start(), after stop(), and once cupsd has exited by itself.
bool TCupsFixture::isRunning() const {
    return daemon_ && daemon_->state() == QProcess::Running;
}

// Calling stop() first makes a second start() begin from a fresh folder and scheduler. The tools
// are checked before anything is created, so a missing tool leaves nothing behind.
bool TCupsFixture::start(QString* whyNot) {
    stop();
    const QString cupsd = FindProgram("cupsd");
    if (cupsd.isEmpty()) {
        SetError(whyNot, "cupsd is not installed");
        return false;
    }
    for (const char* tool : {"lpadmin", "lpstat", "cupsenable", "cupsdisable", "cupsaccept",
                             "cupsreject", "ipptool"}) {
        if (FindProgram(tool).isEmpty()) {
            SetError(whyNot, QStringLiteral("%1 is not installed").arg(tool));
            return false;
        }
    }

    // The folder name and /run/cups.sock add 36 characters to the base, so a base longer than 60
    // would overflow the socket limit; /tmp is then used instead.
    QString base = QDir::tempPath();
    if (base.size() > kMaxSocketPath - 40) {
        base = "/tmp";
    }
    // QTemporaryDir replaces the XXXXXX and removes the folder when it is destroyed, which stop()
    // does by resetting it.
    dir_ = std::make_unique<QTemporaryDir>(base + "/brickcalc-cups-XXXXXX");
    if (!dir_->isValid()) {
        SetError(whyNot, "cannot create a temporary folder: " + dir_->errorString());
        dir_.reset();
        return false;
    }
    // The filters run as the scheduler's own user and must reach the spool;
    // the socket's folder stays closed to everyone else, since this scheduler
    // lets any client add queues that write files.
    QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ExeGroup | QFile::ExeOther);
    QDir root(dir_->path());
    // mkpath creates spool before spool/tmp, and the out folder receives every queue's file
    // device.
    for (const char* sub : {"run", "etc", "spool", "spool/tmp", "cache", "state", "log", "out"}) {
        if (!root.mkpath(sub)) {
            SetError(whyNot, QStringLiteral("cannot create %1").arg(path(sub)));
            return false;
        }
    }
    // Only the owner may enter the folder that holds the socket.
    QFile::setPermissions(path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Checked after the folder exists, since only then is the real name known.
    if (socketPath().size() > kMaxSocketPath) {
        SetError(whyNot, "socket path too long: " + socketPath());
        return false;
    }

    QString cupsdConf = QString::fromUtf8(kCupsdConf);
    cupsdConf.replace("@SOCKET@", socketPath());
    QString filesConf = QString::fromUtf8(kCupsFilesConf);
    filesConf.replace("@DIR@", dir_->path());
    if (!WriteText(path("etc/cupsd.conf"), cupsdConf) ||
        !WriteText(path("etc/cups-files.conf"), filesConf) ||
        !WriteText(path("jobs.test"), QString::fromUtf8(kGetJobsTest))) {
        SetError(whyNot, "cannot write the scheduler's configuration");
        return false;
    }
    // @A6AREA@ lies inside the paper text, so it can only be replaced after @PAPER@ is; a driver
    // with no paper has no placeholder left to fill.
    for (const QueueDriver& driver : kDrivers) {
        QString ppd = QString::fromUtf8(kQueuePpd);
        ppd.replace("@FILTER@", QString::fromUtf8(driver.filter));
        ppd.replace("@PAPER@",
                    driver.printable.isEmpty() ? QString() : QString::fromUtf8(kPaperPpd));
        ppd.replace("@A6AREA@", ImageableArea(driver.printable));
        if (!WriteText(path(driver.ppd), ppd)) {
            SetError(whyNot, QStringLiteral("cannot write %1").arg(path(driver.ppd)));
            return false;
        }
    }

    // Every CUPS client of this process, and every tool it runs, talks to
    // this scheduler alone: no client.conf, lpoptions or PRINTER of the
    // machine or the user names another default.
    qputenv("CUPS_SERVER", QFile::encodeName(socketPath()));
    // The client configuration is read from the private etc folder.
    qputenv("CUPS_SERVERROOT", QFile::encodeName(path("etc")));
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");

    // Standard error is merged into standard output, and both go to log/cupsd.out, which a failed
    // start reports.
    daemon_ = std::make_unique<QProcess>();
    daemon_->setProcessChannelMode(QProcess::MergedChannels);
    daemon_->setStandardOutputFile(path("log/cupsd.out"));
    // A crashed test must not leave its scheduler running.
    daemon_->setChildProcessModifier(EndWithParent);
    // -f keeps cupsd in the foreground, so QProcess tracks the scheduler itself; -c and -s name
    // the two configuration files written above.
    daemon_->start(cupsd, {"-f", "-c", path("etc/cupsd.conf"), "-s", path("etc/cups-files.conf")});
    if (!daemon_->waitForStarted(30000)) {
        SetError(whyNot, "cupsd did not start: " + daemon_->errorString());
        stop();
        return false;
    }

    // lpstat -r reports "scheduler is running" only once the scheduler answers on the socket;
    // until then the loop retries for up to 30 seconds.
    QDeadlineTimer deadline(30000);
    for (;;) {
        QString out;
        if (RunTool("lpstat", {"-r"}, &out, nullptr, 10000) &&
            out.contains("scheduler is running")) {
            return true;
        }
        if (daemon_->state() != QProcess::Running || deadline.hasExpired()) {
            QFile startLog(path("log/cupsd.out"));
            startLog.open(QIODevice::ReadOnly);
            // Reads the logs before stop() deletes the folder holding them; the error log is cut
            // to its last 2000 characters.
            SetError(whyNot, "cupsd did not come up: " + QString::fromUtf8(startLog.readAll()) +
                                 errorLog().right(2000));
            stop();
            return false;
        }
        // waitForFinished returns at once if cupsd exits, so the loop checks the state again
        // without the full pause.
        daemon_->waitForFinished(50);  // a pause that also notices an early exit
    }
}

// Resetting dir_ deletes the output files and logs, so tests must read them before stopping.
void TCupsFixture::stop() {
    StopProcess(daemon_);
    dir_.reset();
}

// Refuses while the daemon is down, so no tool runs against a scheduler this fixture has not
// started.
bool TCupsFixture::run(const QString& program, const QStringList& args, QString* output,
                       QString* error) const {
    if (!isRunning()) {
        SetError(error, "the scheduler is not running");
        return false;
    }
    return RunTool(program, args, output, error);
}

bool TCupsFixture::addQueue(const QString& name, QString* error, const TQueueSetup& setup) {
    // The scheduler finds its filters in its own program folder; without
    // pdftopdf a filtered job would fail only later, in the scheduler's log.
    if (setup.route == TQueueRoute::Filtered &&
        !QFile::exists(QStringLiteral("/usr/lib/cups/filter/pdftopdf"))) {
        SetError(error, "pdftopdf is not installed (cups-filters-core-drivers)");
        return false;
    }
    // The file: URL of out/<name>.pdf; each queue writes its jobs to one file of its own.
    const QString device = QUrl::fromLocalFile(outputFile(name)).toString();
    // -E enables the queue and makes it accept jobs; -P installs the PPD written by start() for
    // the queue's route.
    QStringList args{"-p", name, "-E", "-v", device, "-P", path(DriverFor(setup.route).ppd)};
    // An orientation of 0 leaves the PPD's default in place.
    if (setup.orientation != 0) {
        args << "-o" << QStringLiteral("orientation-requested-default=%1").arg(setup.orientation);
    }
    return run("lpadmin", args, nullptr, error);
}

bool TCupsFixture::removeQueue(const QString& name, QString* error) {
    return run("lpadmin", {"-x", name}, nullptr, error);
}

// A listing error stops before any removal; a failed removal stops and leaves the remaining queues
// in place.
bool TCupsFixture::removeAllQueues(QString* error) {
    QString listError;
    const QStringList names = queues(&listError);
    if (!listError.isEmpty()) {
        SetError(error, listError);
        return false;
    }
    for (const QString& name : names) {
        if (!removeQueue(name, error)) {
            return false;
        }
    }
    return true;
}

bool TCupsFixture::setDefault(const QString& name, QString* error) {
    return run("lpadmin", {"-d", name}, nullptr, error);
}

bool TCupsFixture::pauseQueue(const QString& name, QString* error) {
    return run("cupsdisable", {name}, nullptr, error);
}

bool TCupsFixture::resumeQueue(const QString& name, QString* error) {
    return run("cupsenable", {name}, nullptr, error);
}

bool TCupsFixture::rejectJobs(const QString& name, QString* error) {
    return run("cupsreject", {name}, nullptr, error);
}

bool TCupsFixture::acceptJobs(const QString& name, QString* error) {
    return run("cupsaccept", {name}, nullptr, error);
}

// lpstat -e prints one destination name per line.
QStringList TCupsFixture::queues(QString* error) const {
    QString out;
    if (!run("lpstat", {"-e"}, &out, error)) {
        return {};
    }
    return out.split(u'\n', Qt::SkipEmptyParts);
}

QString TCupsFixture::outputFile(const QString& queue) const {
    return path("out/" + queue + ".pdf");
}

QList<TQueuedJob> TCupsFixture::jobs(const QString& queue, QString* error) const {
    // The socket path, percent-encoded, stands as the host: /tmp/x/run/cups.sock becomes
    // %2Ftmp%2Fx%2Frun%2Fcups.sock. An empty queue asks the scheduler's /jobs for every job.
    const QString uri =
        "ipp://" + QString::fromLatin1(QUrl::toPercentEncoding(socketPath())) +
        (queue.isEmpty() ? QStringLiteral("/jobs") : QStringLiteral("/printers/") + queue);
    QString out;
    if (!run("ipptool", {"-c", uri, path("jobs.test")}, &out, error)) {
        return {};
    }
    QList<TQueuedJob> found;
    const QStringList rows = out.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < rows.size(); ++i) {  // row 0 names the columns
        const QStringList fields = SplitCsv(rows.at(i));
        // Rows with fewer than the three displayed fields are skipped.
        if (fields.size() < 3) {
            continue;
        }
        found.append({fields.at(0).toInt(), fields.at(1), fields.at(2)});
    }
    return found;
}

// Polls every 50 ms until no job is pending, processing or held and at least count jobs are seen,
// or the deadline passes. It succeeds only with exactly count jobs, all completed. Example: count
// 2 with three completed jobs settles but fails, and so does a canceled job.
bool TCupsFixture::waitForJobs(const QString& queue, int count, QString* error,
                               int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    QList<TQueuedJob> seen;
    for (;;) {
        QString listError;
        seen = jobs(queue, &listError);
        if (!listError.isEmpty()) {
            SetError(error, listError);
            return false;
        }
        const bool settled = std::none_of(seen.cbegin(), seen.cend(), [](const TQueuedJob& job) {
            return job.state == "pending" || job.state == "processing" || job.state == "held";
        });
        if (settled && seen.size() >= count) {
            break;
        }
        if (deadline.hasExpired()) {
            break;
        }
        QThread::msleep(50);
    }
    QStringList summary;
    bool allCompleted = true;
    for (const TQueuedJob& job : seen) {
        summary << QStringLiteral("%1 %2 \"%3\"").arg(job.id).arg(job.state, job.name);
        allCompleted = allCompleted && job.state == "completed";
    }
    if (seen.size() == count && allCompleted) {
        return true;
    }
    // The message lists every job seen and the last 3000 characters of the scheduler's error log.
    SetError(error, QStringLiteral("queue %1: expected %2 completed job(s), saw [%3]\n%4")
                        .arg(queue)
                        .arg(count)
                        .arg(summary.join(", "), errorLog().right(3000)));
    return false;
}

// Empty when there is no folder or the scheduler has not written the log.
QString TCupsFixture::errorLog() const {
    QFile log(path("log/error_log"));
    if (!log.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(log.readAll());
}

// Each "Key: value" line is split at its first colon, so values holding colons stay whole; if the
// tool fails, the map is empty.
QMap<QString, QString> PdfInfo(const QString& pdf, QString* error) {
    QString out;
    QMap<QString, QString> info;
    if (!RunTool("pdfinfo", {"-enc", "UTF-8", pdf}, &out, error)) {
        return info;
    }
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0) {
            info.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
        }
    }
    return info;
}

QStringList PdfFonts(const QString& pdf, QString* error) {
    QString out;
    if (!RunTool("pdffonts", {pdf}, &out, error)) {
        return {};
    }
    QStringList rows = out.split(u'\n', Qt::SkipEmptyParts);
    // pdffonts prints a header and a rule before the rows of fonts.
    return rows.mid(2);  // below the column names and the rule
}

QString PdfText(const QString& pdf, QString* error) {
    QString out;
    // The tool's result is ignored, so whatever output came is returned even when the run fails.
    RunTool("pdftotext", {"-enc", "UTF-8", pdf, "-"}, &out, error);
    return out;
}

QList<TPdfPage> PdfPages(const QString& pdf, QString* error) {
    QString out;
    QList<TPdfPage> pages;
    // pdfinfo stops at the document's last page.
    if (!RunTool("pdfinfo", {"-f", "1", "-l", "1000000", pdf}, &out, error)) {
        return pages;
    }
    static const QRegularExpression size(
        QStringLiteral(R"(^Page\s+(\d+) size:\s+([\d.]+) x ([\d.]+) pts)"));
    static const QRegularExpression rotation(QStringLiteral(R"(^Page\s+(\d+) rot:\s+(\d+))"));
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
        if (const QRegularExpressionMatch m = size.match(line); m.hasMatch()) {
            // Pages are appended in the order their size lines appear, with no rotation until a
            // rot line is seen.
            pages.append({QSizeF(m.captured(2).toDouble(), m.captured(3).toDouble()), 0});
        } else if (const QRegularExpressionMatch r = rotation.match(line);
                   r.hasMatch() && r.captured(1).toInt() == pages.size() && !pages.isEmpty()) {
            pages.last().rotation = r.captured(2).toInt() % 360;
        }
    }
    return pages;
}

// pdftotext -bbox writes XHTML with page elements holding word elements that carry the box
// corners.
QList<TPdfWord> PdfWords(const QString& pdf, int* pageCount, QString* error) {
    QString out;
    QList<TPdfWord> words;
    int pages = 0;
    if (RunTool("pdftotext", {"-bbox", "-enc", "UTF-8", pdf, "-"}, &out, error)) {
        QXmlStreamReader xml(out);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) {
                continue;
            }
            if (xml.name() == u"page") {
                // Words take the index of the last page element, counted from 0; a word before any
                // page would get -1.
                ++pages;
            } else if (xml.name() == u"word") {
                const QXmlStreamAttributes a = xml.attributes();
                const double x0 = a.value("xMin").toDouble();
                const double y0 = a.value("yMin").toDouble();
                const double x1 = a.value("xMax").toDouble();
                const double y1 = a.value("yMax").toDouble();
                words.append(
                    {pages - 1, QRectF(QPointF(x0, y0), QPointF(x1, y1)), xml.readElementText()});
            }
        }
        // Words read before the XML error are still returned.
        if (xml.hasError()) {
            SetError(error, "pdftotext -bbox: " + xml.errorString());
        }
    }
    // Set even when the tool fails, and then it is 0.
    if (pageCount != nullptr) {
        *pageCount = pages;
    }
    return words;
}

QList<TPdfWord> Unrotated(const QList<TPdfWord>& words, const QList<TPdfPage>& pages) {
    QList<TPdfWord> result;
    for (TPdfWord word : words) {
        // Words whose page has no entry in pages are kept as they are.
        if (word.page >= 0 && word.page < pages.size()) {
            const TPdfPage& page = pages.at(word.page);
            const double w = page.size.width();
            const double h = page.size.height();
            // A viewer turns the page clockwise by its rotation; each corner
            // is turned back.
            const auto back = [&](const QPointF& shown) {
                switch (page.rotation) {
                    case 90:
                        // Example on a page of width 297 and height 420 turned by 90: the shown
                        // point (100, 50) goes back to (50, 320).
                        return QPointF(shown.y(), h - shown.x());
                    case 180:
                        return QPointF(w - shown.x(), h - shown.y());
                    case 270:
                        return QPointF(w - shown.y(), shown.x());
                    default:
                        return shown;
                }
            };
            // Turning can swap the corners, so the rectangle is normalized.
            word.box = QRectF(back(word.box.topLeft()), back(word.box.bottomRight())).normalized();
        }
        result.append(word);
    }
    return result;
}

QList<TPdfLine> PdfLines(const QList<TPdfWord>& words) {
    // Words of one printed line share their top; a tenth of a point absorbs
    // the rounding of the coordinates.
    const auto row = [](const TPdfWord& word) { return qRound(word.box.top() * 10); };
    QList<TPdfWord> sorted = words;
    // The stable sort keeps words at the same page, row and left in their input order.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const TPdfWord& a, const TPdfWord& b) {
        if (a.page != b.page) {
            return a.page < b.page;
        }
        if (row(a) != row(b)) {
            return row(a) < row(b);
        }
        return a.box.left() < b.box.left();
    });
    QList<TPdfLine> lines;
    int lastRow = 0;
    for (const TPdfWord& word : sorted) {
        // A word is compared with the row of the word just before it, so 10.0, 10.1 and 10.2 all
        // join one line even though the first and last differ by two rows.
        if (!lines.isEmpty() && lines.last().page == word.page &&
            std::abs(row(word) - lastRow) <= 1) {
            lines.last().box |= word.box;
            lines.last().text += u' ' + word.text;
            lines.last().words.append(word);
        } else {
            // A new line starts on a new page or on a row more than a tenth of a point away.
            lines.append({word.page, word.box, word.text, {word}});
        }
        lastRow = row(word);
    }
    return lines;
}

}  // namespace brickcalc::test
