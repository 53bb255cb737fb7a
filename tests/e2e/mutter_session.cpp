#include "tests/e2e/mutter_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "tests/e2e/e2e_support.h"
#include "tests/support/tools.h"

namespace brickcalc::e2e {

using test::SetError;

TMutterSession::~TMutterSession() {
    stop();
}

QString TMutterSession::runtimeDir() const {
    return SessionRuntimeDir(dir_);
}

bool TMutterSession::start(const TXSession& x, QSize output, QString* whyNot) {
    stop();
    const QString mutter = test::FindProgram(QStringLiteral("mutter"));
    if (mutter.isEmpty()) {
        SetError(whyNot, QStringLiteral("mutter is not installed"));
        return false;
    }
    dir_ = MakeSessionFolder(QStringLiteral("mutter"), whyNot);
    if (dir_ == nullptr) {
        return false;
    }
    // Its own session bus, apart from the one the checks read AT-SPI on.
    bus_ = std::make_unique<TAtspiBus>();
    QString why;
    if (!bus_->start(x.environment(), &why)) {
        SetError(whyNot, QStringLiteral("no D-Bus session for mutter: ") + why);
        return false;
    }
    socket_ = QStringLiteral("brickcalc-mutter-%1").arg(QCoreApplication::applicationPid());
    QProcessEnvironment env = compositorEnvironment(bus_->environment(x.environment()));
    // The nested output's size; mutter's own default is 800 x 600.
    env.insert(QStringLiteral("MUTTER_DEBUG_DUMMY_MODE_SPECS"),
               QStringLiteral("%1x%2").arg(output.width()).arg(output.height()));
    mutter_ = std::make_unique<QProcess>();
    mutter_->setProcessEnvironment(env);
    mutter_->setProcessChannelMode(QProcess::MergedChannels);
    mutter_->setStandardOutputFile(dir_->filePath(QStringLiteral("mutter.out")));
    mutter_->setChildProcessModifier(test::EndWithParent);
    mutter_->start(mutter, {QStringLiteral("--nested"), QStringLiteral("--wayland"),
                            QStringLiteral("--wayland-display=") + socket_});
    if (!mutter_->waitForStarted(30000)) {
        SetError(whyNot, QStringLiteral("mutter did not start: ") + mutter_->errorString());
        return false;
    }
    // XWayland's display is mutter's choice; it starts the X server itself
    // when the first X client comes.
    const QRegularExpression listening(QStringLiteral("Using public X11 display (:\\d+)"));
    const bool up = WaitUntil([&] {
        const QRegularExpressionMatch m = listening.match(logs());
        if (m.hasMatch()) {
            xwaylandDisplay_ = m.captured(1);
        }
        return (m.hasMatch() && !xwaylandAuthority().isEmpty() &&
                QFile::exists(QDir(runtimeDir()).filePath(socket_)) &&
                logs().contains(QStringLiteral("Using Wayland display name"))) ||
               mutter_->state() != QProcess::Running;
    });
    if (!up || mutter_->state() != QProcess::Running) {
        SetError(whyNot, QStringLiteral("mutter did not come up: ") + logs());
        return false;
    }
    // Nested mutter 43 hands the pointer's motions on to its clients only
    // once a button has been pressed in its window; a press on the bare
    // output, before any client has a window there, reaches no one.
    if (!x.click(QPoint(output.width() / 2, output.height() / 2), &why)) {
        SetError(whyNot, QStringLiteral("no click on mutter's window: ") + why);
        return false;
    }
    return true;
}

void TMutterSession::stop() {
    test::StopProcess(mutter_);
    bus_.reset();
    xwaylandDisplay_.clear();
}

QString TMutterSession::xwaylandAuthority() const {
    // mutter writes XWayland's cookie into the runtime folder as it starts.
    const QStringList cookies =
        QDir(runtimeDir())
            .entryList({QStringLiteral(".mutter-Xwaylandauth.*")}, QDir::Files | QDir::Hidden);
    return cookies.isEmpty() ? QString() : QDir(runtimeDir()).filePath(cookies.first());
}

QString TMutterSession::logs() const {
    return SessionFileText(dir_, QStringLiteral("mutter.out"));
}

}  // namespace brickcalc::e2e
