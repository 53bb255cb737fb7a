/*
 * Gives the end-to-end checks a private X display and drives it through command-line X tools.
 * `start` creates a temporary folder, writes a random cookie to a server file, runs Xvfb on a
 * number it picks, writes the same cookie under that number to a client file, and proves the
 * cookie works with one xdotool call. `path`, `environment` and every query depend on the folder
 * and display that `start` sets, so `start` must succeed first; `stop` clears both. Each query and
 * each input goes through `tool` and parses the tool's text output. `TProgram` holds a reference
 * to a session and one process, and finds, closes and waits on that process's window through the
 * same session.
 */
#include "tests/e2e/x_session.h"

#include "tests/support/tools.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

namespace brickcalc::e2e {

using test::RunTool;
using test::SetError;

namespace {

// Where the pointer rests between actions: the screen's corner, outside
// every window, where no control can show a hint.
constexpr QPoint kParking{0, 0};

// Any file that cannot be opened yields an empty string, so `logs` still builds its headers before
// `start` or after `stop`, when `path` returns an empty name.
QString ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// A plain text as a POSIX extended regular expression, for xdotool's search.
QString PlainPattern(const QString& text) {
    // Each metacharacter gets a backslash so xdotool matches the text literally: "a.b (1)" becomes
    // "a\.b \(1\)".
    QString pattern;
    for (const QChar c : text) {
        if (QStringLiteral(".[]{}()*+?^$|\\").contains(c)) {
            pattern += QLatin1Char('\\');
        }
        pattern += c;
    }
    return pattern;
}

// Only the first "label: number" in the text is read. A miss sets `*ok` to false but a hit never
// sets it to true, so the caller starts with true and one missing field fails the whole set.
int Field(const QString& xwininfo, const QString& label, bool* ok) {
    const QRegularExpression re(QRegularExpression::escape(label) +
                                QStringLiteral(":\\s*(-?\\d+)"));
    const QRegularExpressionMatch m = re.match(xwininfo);
    if (!m.hasMatch()) {
        *ok = false;
        return 0;
    }
    return m.captured(1).toInt();
}

}  // namespace

// The condition is tested before the deadline, so it runs at least once even with a zero timeout.
// It is tested once more after the deadline passes, so the wait can overrun by one interval plus
// the condition's own time.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs, int intervalMs) {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (condition()) {
            return true;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(static_cast<unsigned long>(intervalMs));
    }
}

// --- TXSession ----------------------------------------------------------------

TXSession::TXSession() = default;

// `stop` runs here so the processes and the temporary folder go with the session.
TXSession::~TXSession() {
    stop();
}

// An empty name when there is no folder, that is before `start` or after `stop`.
QString TXSession::path(const QString& name) const {
    return dir_ ? dir_->filePath(name) : QString();
}

// `stop` comes first, so a second `start` drops the earlier server, folder and display.
bool TXSession::start(QString* whyNot, QSize screenSize) {
    stop();
    const QString xvfb = test::FindProgram(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        SetError(whyNot, QStringLiteral("Xvfb is not installed"));
        return false;
    }
    // QTemporaryDir fills in the XXXXXX and removes the folder when `dir_` is reset.
    dir_ =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/brickcalc-x-XXXXXX"));
    if (!dir_->isValid()) {
        SetError(whyNot,
                 QStringLiteral("cannot create a temporary folder: ") + dir_->errorString());
        dir_.reset();
        return false;
    }

    // The server takes every cookie of its file whatever display it names;
    // the clients' file gets the same cookie under the number the server
    // picks, once it is known.
    QByteArray cookie(16, Qt::Uninitialized);
    // 16 bytes fill 16 / 4 = 4 words, which gives a 32-digit hex cookie.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(cookie.data()),
                                          cookie.size() / 4);
    const QString hex = QString::fromLatin1(cookie.toHex());
    QString error;
    const QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
    // The plain environment is used because `environment()` needs `display_`, which is not known
    // yet.
    if (!RunTool(QStringLiteral("xauth"),
                 {QStringLiteral("-f"), path(QStringLiteral("server.auth")), QStringLiteral("add"),
                  QStringLiteral(":0"), QStringLiteral("MIT-MAGIC-COOKIE-1"), hex},
                 plain, nullptr, &error)) {
        SetError(whyNot, QStringLiteral("cannot write the X cookie: ") + error);
        return false;
    }

    // Only stderr goes to the log. Stdout stays a pipe because `-displayfd 1` writes the display
    // number there.
    server_ = std::make_unique<QProcess>();
    server_->setStandardErrorFile(path(QStringLiteral("xvfb.log")));
    server_->setChildProcessModifier(test::EndWithParent);
    server_->start(
        xvfb,
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-auth"),
         path(QStringLiteral("server.auth")), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
         QStringLiteral("-noreset"), QStringLiteral("-screen"), QStringLiteral("0"),
         QStringLiteral("%1x%2x24").arg(screenSize.width()).arg(screenSize.height())});
    // This only shows that the process launched, not that it accepts clients; the loop below waits
    // for that.
    if (!server_->waitForStarted(30000)) {
        SetError(whyNot, QStringLiteral("Xvfb did not start: ") + server_->errorString());
        server_.reset();
        return false;
    }
    // Xvfb writes its display number once it accepts clients.
    QByteArray number;
    // Each `waitForReadyRead(100)` wakes at least every 100 ms, so an Xvfb that exits or a 60 s
    // deadline is noticed while the number is still awaited.
    QDeadlineTimer deadline(60000);
    while (!number.contains('\n')) {
        if (server_->state() != QProcess::Running || deadline.hasExpired()) {
            SetError(whyNot, QStringLiteral("Xvfb did not come up: ") + logs());
            test::StopProcess(server_);
            return false;
        }
        server_->waitForReadyRead(100);
        number += server_->readAllStandardOutput();
    }
    // Output "99\n" is trimmed to "99" and gives the display ":99".
    display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    // The client file names the real display, unlike the server file's ":0".
    if (!RunTool(QStringLiteral("xauth"),
                 {QStringLiteral("-f"), path(QStringLiteral("client.auth")), QStringLiteral("add"),
                  display_, QStringLiteral("MIT-MAGIC-COOKIE-1"), hex},
                 plain, nullptr, &error)) {
        SetError(whyNot, QStringLiteral("cannot write the client's X cookie: ") + error);
        stop();
        return false;
    }
    // The cookie must be what lets clients in.
    QString probe;
    // `tool` uses the client file through XAUTHORITY, so this call fails if the cookie does not
    // let clients in.
    if (!tool(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation")}, &probe, &error)) {
        SetError(whyNot, QStringLiteral("cannot reach the new X server: ") + error);
        stop();
        return false;
    }
    return true;
}

// `dir_` is dereferenced below, so this needs a successful `start`.
bool TXSession::startWindowManager(QString* error) {
    const QString openbox = test::FindProgram(QStringLiteral("openbox"));
    if (openbox.isEmpty()) {
        SetError(error, QStringLiteral("openbox is not installed"));
        return false;
    }
    // Openbox as Debian configures it (a click focuses the window it lands
    // in, new windows take the focus), and none of the user's own settings.
    QProcessEnvironment env = environment();
    // HOME and the XDG folders all lie inside the session's temporary folder, and config lookups
    // fall back only to /etc/xdg.
    env.insert(QStringLiteral("HOME"), dir_->path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral("/etc/xdg"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    manager_ = std::make_unique<QProcess>();
    manager_->setProcessEnvironment(env);
    // Merged channels send both of Openbox's streams to openbox.log, which `logs` quotes.
    manager_->setProcessChannelMode(QProcess::MergedChannels);
    manager_->setStandardOutputFile(path(QStringLiteral("openbox.log")));
    manager_->setChildProcessModifier(test::EndWithParent);
    manager_->start(openbox, {QStringLiteral("--sm-disable")});
    if (!manager_->waitForStarted(30000)) {
        SetError(error, QStringLiteral("openbox did not start: ") + manager_->errorString());
        manager_.reset();
        return false;
    }
    // Polls every 100 ms for up to 60 s until the root window's _NET_SUPPORTING_WM_CHECK names a
    // window. If Openbox exits, the condition stays false and the wait runs to its deadline.
    const bool managing = WaitUntil(
        [this] {
            QString out;
            return manager_->state() == QProcess::Running &&
                   tool(QStringLiteral("xprop"),
                        {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                        &out) &&
                   out.contains(QStringLiteral("window id"));
        },
        60000, 100);
    if (!managing) {
        SetError(error, QStringLiteral("openbox did not take the screen: ") + logs());
        return false;
    }
    return true;
}

void TXSession::stopClipboardOwner() {
    test::StopProcess(clipboardOwner_);
}

// The clipboard owner and Openbox, both clients, stop before the server. Resetting `dir_` deletes
// the cookies and logs, so `logs` is empty afterwards.
void TXSession::stop() {
    stopClipboardOwner();
    test::StopProcess(manager_);
    test::StopProcess(server_);
    display_.clear();
    dir_.reset();
}

// Before `start` both values are empty strings.
QProcessEnvironment TXSession::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("XAUTHORITY"), path(QStringLiteral("client.auth")));
    return env;
}

bool TXSession::tool(const QString& program, const QStringList& args, QString* output,
                     QString* error) const {
    QProcessEnvironment env = environment();
    // xdotool reads the text it types in the locale's character set.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return RunTool(program, args, env, output, error, 30000);
}

// Four fields share one `ok`, so a single missing one rejects the whole geometry.
bool TXSession::windowInfo(const QString& id, TWindowInfo* info, QString* error) const {
    QString out;
    if (!tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, &out, error)) {
        return false;
    }
    bool ok = true;
    const int x = Field(out, QStringLiteral("Absolute upper-left X"), &ok);
    const int y = Field(out, QStringLiteral("Absolute upper-left Y"), &ok);
    const int w = Field(out, QStringLiteral("Width"), &ok);
    const int h = Field(out, QStringLiteral("Height"), &ok);
    if (!ok) {
        SetError(error, QStringLiteral("xwininfo gave no geometry: ") + out);
        return false;
    }
    info->id = id;
    info->client = QRect(x, y, w, h);
    // Both flags are plain substring tests on xwininfo's report.
    info->viewable = out.contains(QStringLiteral("Map State: IsViewable"));
    info->overrideRedirect = out.contains(QStringLiteral("Override Redirect State: yes"));
    return true;
}

// The ^ and $ anchors make the class name match whole, and `PlainPattern` keeps its dots literal.
QList<TWindowInfo> TXSession::visibleWindows(const QString& className, QString* error) const {
    QString out;
    QList<TWindowInfo> found;
    // xdotool fails when nothing matches: that is an empty list.
    tool(QStringLiteral("xdotool"),
         {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--classname"),
          QLatin1Char('^') + PlainPattern(className) + QLatin1Char('$')},
         &out);
    // xdotool prints one decimal id per line; blank lines are skipped.
    for (const QString& id : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        TWindowInfo info;
        // A window can go away between the search and the question.
        if (windowInfo(id.trimmed(), &info, error) && info.viewable) {
            found.append(info);
        }
    }
    return found;
}

// xprop lists left, right, top, bottom, while QMargins takes left, top, right, bottom; hence
// captures 1, 3, 2, 4. "= 1, 1, 22, 4" gives QMargins(1, 22, 1, 4).
bool TXSession::frameExtents(const QString& id, QMargins* extents, QString* error) const {
    const QString out = property(id, QStringLiteral("_NET_FRAME_EXTENTS"));
    const QRegularExpression re(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"));
    const QRegularExpressionMatch m = re.match(out);
    if (!m.hasMatch()) {
        SetError(error, QStringLiteral("no frame extents: ") + out);
        return false;
    }
    *extents = QMargins(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(),
                        m.captured(4).toInt());
    return true;
}

// A failed xprop call leaves the output empty, so the caller gets an empty string rather than an
// error.
QString TXSession::property(const QString& id, const QString& name) const {
    QString out;
    tool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, name}, &out);
    return out.trimmed();
}

// The tool's result is ignored; a failed call leaves nothing for the pattern, which reports "no
// work area".
bool TXSession::workArea(QRect* area, QString* error) const {
    QString out;
    tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")}, &out);
    // One rectangle per desktop; the program opens on the first.
    const QRegularExpression re(QStringLiteral("=\\s*(-?\\d+),\\s*(-?\\d+),\\s*(\\d+),\\s*(\\d+)"));
    // Only the first four numbers match, which is the first desktop's rectangle.
    const QRegularExpressionMatch m = re.match(out);
    if (!m.hasMatch()) {
        SetError(error, QStringLiteral("no work area: ") + out);
        return false;
    }
    *area = QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                  m.captured(4).toInt());
    return true;
}

// Empty when xdotool fails or reports no active window.
QString TXSession::activeWindow() const {
    QString out;
    tool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}, &out);
    return out.trimmed();
}

// Only one trailing newline is removed instead of trimming, so spaces at either end of a caption
// survive.
QString TXSession::windowName(const QString& id) const {
    QString out;
    tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}, &out);
    if (out.endsWith(QLatin1Char('\n'))) {
        out.chop(1);
    }
    return out;
}

// xdotool prints "x:12 y:34 screen:0 window:…", which gives QPoint(12, 34).
bool TXSession::pointer(QPoint* at) const {
    QString out;
    if (!tool(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation")}, &out)) {
        return false;
    }
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("x:(-?\\d+) y:(-?\\d+)")).match(out);
    if (!m.hasMatch()) {
        return false;
    }
    *at = QPoint(m.captured(1).toInt(), m.captured(2).toInt());
    return true;
}

// The pointer is read back every 50 ms for up to 30 s until it reports exactly `screen`.
bool TXSession::movePointer(QPoint screen, QString* error) const {
    if (!tool(
            QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(screen.x()), QString::number(screen.y())},
            nullptr, error)) {
        return false;
    }
    QPoint now;
    if (!WaitUntil([&] { return pointer(&now) && now == screen; })) {
        SetError(error, QStringLiteral("the pointer does not come to (%1, %2)")
                            .arg(screen.x())
                            .arg(screen.y()));
        return false;
    }
    return true;
}

bool TXSession::click(QPoint screen, QString* error, int repeat) const {
    // The window manager holds the pointer while it focuses the window a
    // click lands in and only then hands the click on, while keys go on at
    // once: keys sent meanwhile would reach the control that had the focus
    // before. The pointer is parked in a corner other than the one it rests
    // in, and the click counts as delivered once the pointer is seen there.
    QPoint before;
    if (!pointer(&before)) {
        SetError(error, QStringLiteral("cannot read the pointer's place"));
        return false;
    }
    // With the pointer resting at (5, 7), it is parked at (0, 0). With the pointer already at (0,
    // 0), it is parked at (1, 0), so the final move always goes somewhere new.
    const QPoint park = before == kParking ? kParking + QPoint(1, 0) : kParking;
    // Repeated clicks come 150 ms apart, as a user's do.
    if (!tool(
            QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(screen.x()), QString::number(screen.y()),
             QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(repeat),
             QStringLiteral("--delay"), QStringLiteral("150"), QStringLiteral("1"),
             QStringLiteral("mousemove"), QString::number(park.x()), QString::number(park.y())},
            nullptr, error)) {
        // Move, click and park run in one xdotool call, so the park move comes after the clicks in
        // the same command.
        return false;
    }
    QPoint now;
    if (!WaitUntil([&] { return pointer(&now) && now == park; })) {
        SetError(error, QStringLiteral("the click at (%1, %2) is not let through")
                            .arg(screen.x())
                            .arg(screen.y()));
        return false;
    }
    return true;
}

// "--" ends xdotool's options, so text that starts with '-' is typed as text. Each character comes
// 40 ms after the last.
bool TXSession::typeText(const QString& text, QString* error) const {
    return tool(QStringLiteral("xdotool"),
                {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"),
                 QStringLiteral("--"), text},
                nullptr, error);
}

// Each entry of `keys` is a separate key sequence, 40 ms apart.
bool TXSession::key(const QStringList& keys, QString* error) const {
    return tool(
        QStringLiteral("xdotool"),
        QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + keys,
        nullptr, error);
}

// Asks for the UTF8_STRING target; false when xclip fails, for example while nothing owns the
// clipboard.
bool TXSession::clipboard(QString* text) const {
    return tool(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                 QStringLiteral("-t"), QStringLiteral("UTF8_STRING")},
                text);
}

bool TXSession::primeClipboard(const QString& marker, QString* error) {
    // Any earlier owner of this session is ended first, so at most one xclip of the session holds
    // the clipboard.
    stopClipboardOwner();
    const QString xclip = test::FindProgram(QStringLiteral("xclip"));
    if (xclip.isEmpty()) {
        SetError(error, QStringLiteral("xclip is not installed"));
        return false;
    }
    clipboardOwner_ = std::make_unique<QProcess>();
    clipboardOwner_->setProcessEnvironment(environment());
    clipboardOwner_->setChildProcessModifier(test::EndWithParent);
    // -quiet keeps xclip in the foreground, so this session can end it; it
    // ends by itself when another client takes the clipboard.
    clipboardOwner_->start(xclip, {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                   QStringLiteral("clipboard"), QStringLiteral("-i")});
    if (!clipboardOwner_->waitForStarted(30000)) {
        SetError(error, QStringLiteral("xclip did not start"));
        return false;
    }
    // Nothing runs this process's event loop: the text has to be pushed out
    // before the channel closes, or xclip would wait for it for ever.
    clipboardOwner_->write(marker.toUtf8());
    clipboardOwner_->waitForBytesWritten(30000);
    clipboardOwner_->closeWriteChannel();
    QString seen;
    // Reading back through a separate `xclip -o` shows that other clients now see the marker.
    if (!WaitUntil([&] { return clipboard(&seen) && seen == marker; })) {
        SetError(error,
                 QStringLiteral("the clipboard does not take the marker; it holds: ") + seen);
        return false;
    }
    return true;
}

// Polls every 100 ms. On timeout `*text` is set to an empty string rather than the last value
// read.
bool TXSession::waitForClipboardChange(const QString& marker, QString* text, int timeoutMs) const {
    QString seen;
    const bool changed =
        WaitUntil([&] { return clipboard(&seen) && seen != marker; }, timeoutMs, 100);
    *text = changed ? seen : QString();
    return changed;
}

// ImageMagick's `import` grabs the root window, which is the whole screen.
bool TXSession::screenshot(const QString& file, QString* error) const {
    return tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file},
                nullptr, error);
}

// Only the last 3000 characters of each log are kept, so failure messages stay short.
QString TXSession::logs() const {
    return QStringLiteral("\n--- Xvfb ---\n") +
           ReadFile(path(QStringLiteral("xvfb.log"))).right(3000) +
           QStringLiteral("\n--- openbox ---\n") +
           ReadFile(path(QStringLiteral("openbox.log"))).right(3000);
}

// --- TProgram -----------------------------------------------------------------

TProgram::TProgram(const TXSession& session) : session_(session) {}

// Ends a program that is still running when the check is left early.
TProgram::~TProgram() {
    test::StopProcess(process_);
}

// The program gets no arguments. Merged channels let `output` return stdout and stderr together.
bool TProgram::start(const QString& program, const QProcessEnvironment& env, QString* error) {
    process_ = std::make_unique<QProcess>();
    process_->setProcessEnvironment(env);
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->setChildProcessModifier(test::EndWithParent);
    process_->start(program, {});
    if (!process_->waitForStarted(30000)) {
        SetError(error, program + QStringLiteral(" did not start: ") + process_->errorString());
        return false;
    }
    return true;
}

// 0 before `start`.
qint64 TProgram::pid() const {
    return process_ ? process_->processId() : 0;
}

// `readAll` takes what is buffered, so each call returns only output not yet read.
QString TProgram::output() const {
    return process_ ? QString::fromUtf8(process_->readAll()) : QString();
}

// `process_` is dereferenced, so `start` must have run. If the process ends, each poll returns
// false until the deadline.
bool TProgram::waitForWindow(const QString& captionPart, QString* id, QString* error,
                             int timeoutMs) const {
    QString found;
    const bool shown = WaitUntil(
        [&] {
            if (process_->state() != QProcess::Running) {
                return false;
            }
            QString out;
            // The name pattern is not anchored, so `captionPart` may lie anywhere in the caption.
            // Windows are limited to this process's pid.
            if (!session_.tool(QStringLiteral("xdotool"),
                               {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                QStringLiteral("--pid"), QString::number(pid()),
                                QStringLiteral("--name"), PlainPattern(captionPart)},
                               &out)) {
                return false;
            }
            for (const QString& candidate : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                TWindowInfo info;
                // The first viewable window that is not override-redirect wins; popups and hints
                // are passed over.
                if (session_.windowInfo(candidate.trimmed(), &info) && info.viewable &&
                    !info.overrideRedirect) {
                    found = info.id;
                    return true;
                }
            }
            return false;
        },
        timeoutMs, 100);
    if (!shown) {
        SetError(error,
                 QStringLiteral("no window with \"%1\" in its caption; program %2, output: %3%4")
                     .arg(captionPart,
                          process_->state() == QProcess::Running
                              ? QStringLiteral("running")
                              : QStringLiteral("ended with %1").arg(process_->exitCode()),
                          output(), session_.logs()));
        return false;
    }
    *id = found;
    return true;
}

// Activation with --sync runs first, and wmctrl only if it succeeded. wmctrl takes hex ids:
// "12582919" becomes "0xc00007". Text that is not a number would give "0x0".
bool TProgram::close(const QString& id, QString* error) const {
    return session_.tool(QStringLiteral("xdotool"),
                         {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id}, nullptr,
                         error) &&
           session_.tool(QStringLiteral("wmctrl"),
                         {QStringLiteral("-i"), QStringLiteral("-c"),
                          QStringLiteral("0x") + QString::number(id.toULongLong(), 16)},
                         nullptr, error);
}

// `waitForFinished` also returns false for a process that has already ended, so a NotRunning state
// counts as ended and its code and status are still reported.
bool TProgram::waitForExit(int* exitCode, QProcess::ExitStatus* status, int timeoutMs) {
    if (!process_->waitForFinished(timeoutMs) && process_->state() != QProcess::NotRunning) {
        return false;
    }
    *exitCode = process_->exitCode();
    *status = process_->exitStatus();
    return true;
}

}  // namespace brickcalc::e2e
