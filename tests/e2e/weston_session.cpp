#include "tests/e2e/weston_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

#include "tests/support/tools.h"

namespace brickcalc::e2e {

using test::SetError;

namespace {

// Weston as Debian configures it, less the panel (a window it would place
// below the panel could not fill the output), the screen lock and the
// on-screen keyboard, which would rise over the lower part of the output
// whenever a field takes the focus, as on a tablet.
constexpr char kWestonIni[] =
    "[core]\n"
    "xwayland=true\n"
    "idle-time=0\n"
    "[shell]\n"
    "panel-position=none\n"
    "locking=false\n"
    "[input-method]\n"
    "path=\n";

}  // namespace

TWestonSession::~TWestonSession() {
    stop();
}

QString TWestonSession::runtimeDir() const {
    return SessionRuntimeDir(dir_);
}

bool TWestonSession::start(const TXSession& x, QSize output, QString* whyNot) {
    stop();
    const QString weston = test::FindProgram(QStringLiteral("weston"));
    if (weston.isEmpty()) {
        SetError(whyNot, QStringLiteral("weston is not installed"));
        return false;
    }
    if (test::FindProgram(QStringLiteral("Xwayland")).isEmpty()) {
        SetError(whyNot, QStringLiteral("Xwayland is not installed (xwayland)"));
        return false;
    }
    dir_ = MakeSessionFolder(QStringLiteral("weston"), whyNot);
    if (dir_ == nullptr) {
        return false;
    }
    QFile ini(dir_->filePath(QStringLiteral("weston.ini")));
    if (!ini.open(QIODevice::WriteOnly) || ini.write(kWestonIni) < 0) {
        SetError(whyNot, QStringLiteral("cannot write weston.ini"));
        return false;
    }
    ini.close();

    socket_ = QStringLiteral("brickcalc-%1").arg(QCoreApplication::applicationPid());
    weston_ = std::make_unique<QProcess>();
    weston_->setProcessEnvironment(compositorEnvironment(x.environment()));
    weston_->setProcessChannelMode(QProcess::MergedChannels);
    weston_->setStandardOutputFile(dir_->filePath(QStringLiteral("weston.out")));
    weston_->setChildProcessModifier(test::EndWithParent);
    weston_->start(
        weston,
        {QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--use-pixman"),
         QStringLiteral("--config=") + ini.fileName(), QStringLiteral("--socket=") + socket_,
         QStringLiteral("--width=%1").arg(output.width()),
         QStringLiteral("--height=%1").arg(output.height()),
         QStringLiteral("--log=") + dir_->filePath(QStringLiteral("weston.log"))});
    if (!weston_->waitForStarted(30000)) {
        SetError(whyNot, QStringLiteral("weston did not start: ") + weston_->errorString());
        return false;
    }
    // XWayland's display is Weston's choice; the desktop shell's client
    // comes last, once the socket takes clients.
    const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
    const bool up = WaitUntil([&] {
        const QRegularExpressionMatch m = listening.match(logs());
        if (m.hasMatch()) {
            xwaylandDisplay_ = m.captured(1);
        }
        return (m.hasMatch() && QFile::exists(QDir(runtimeDir()).filePath(socket_)) &&
                logs().contains(QStringLiteral("weston-desktop-shell"))) ||
               weston_->state() != QProcess::Running;
    });
    if (!up || weston_->state() != QProcess::Running) {
        SetError(whyNot, QStringLiteral("weston did not come up: ") + logs());
        return false;
    }
    return showPointerTo(x, whyNot);
}

// Weston's X11 backend moves its pointer by the way the X pointer went
// since the last motion it saw, and takes the X pointer's place itself only
// when the pointer enters its window. Its window is mapped under the
// pointer, and when that enter comes before Weston is ready for it (under
// load, often), its pointer stays off the X pointer by where the X pointer
// rested: every motion after that lands elsewhere for its clients. An X
// window mapped over the pointer and taken away again makes the pointer
// leave Weston's window and enter it anew.
bool TWestonSession::showPointerTo(const TXSession& x, QString* whyNot) {
    QPoint at;
    if (!x.pointer(&at)) {
        SetError(whyNot, QStringLiteral("cannot read the pointer's place"));
        return false;
    }
    const QString title = QStringLiteral("brickcalc pointer cover");
    QProcess cover;
    cover.setProcessEnvironment(x.environment());
    cover.start(
        QStringLiteral("xmessage"),
        {QStringLiteral("-geometry"),
         QStringLiteral("40x20+%1+%2").arg(std::max(0, at.x() - 20)).arg(std::max(0, at.y() - 10)),
         QStringLiteral("-title"), title, QStringLiteral("-name"), title, QStringLiteral(" ")});
    const auto covered = [&] {
        return x.tool(QStringLiteral("xdotool"),
                      {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                       QStringLiteral("--name"), QStringLiteral("^") + title + QStringLiteral("$")},
                      nullptr);
    };
    const bool shown = cover.waitForStarted(30000) && WaitUntil(covered);
    cover.kill();
    cover.waitForFinished(30000);
    if (!shown || !WaitUntil([&] { return !covered(); })) {
        SetError(whyNot, QStringLiteral("cannot put a window over the pointer"));
        return false;
    }
    return true;
}

void TWestonSession::stop() {
    test::StopProcess(weston_);
    xwaylandDisplay_.clear();
}

QString TWestonSession::logs() const {
    return SessionFileText(dir_, QStringLiteral("weston.log")) +
           SessionFileText(dir_, QStringLiteral("weston.out"));
}

}  // namespace brickcalc::e2e
