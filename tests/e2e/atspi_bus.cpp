/*
 * Runs a private dbus-daemon session bus for the AT-SPI checks and passes its address and runtime
 * folder on to child environments. `start` checks for the launcher and dbus-daemon, makes a
 * temporary folder and, unless given one, an owner-only runtime folder inside it. It then runs the
 * daemon in that environment and reads the bus address from its standard output. `environment()`
 * exports that address and folder. `stop`, which `start` and the destructor also call, ends the
 * daemon and clears the folder and strings, so `start` may be called again.
 */
#include "tests/e2e/atspi_bus.h"

#include <QDir>
#include <QFile>

#include "tests/e2e/x_session.h"
#include "tests/support/tools.h"

namespace brickcalc::e2e {

using test::SetError;

namespace {
const QString kBusLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
}

QString NoAtspiBus(const QString& why) {
    return QStringLiteral("no AT-SPI bus, screen-reader check not run: ") + why;
}

QProcessEnvironment WithAccessibilityBridge(QProcessEnvironment env) {
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
    return env;
}

TAtspiBus::~TAtspiBus() {
    stop();
}

bool TAtspiBus::start(QProcessEnvironment env, QString* whyNot, const QString& runtimeDir) {
    // Stopping first means a second `start` never leaves an earlier daemon or temporary folder
    // behind.
    stop();
    if (!QFile::exists(kBusLauncher)) {
        SetError(whyNot, kBusLauncher + QStringLiteral(" is missing (at-spi2-core)"));
        return false;
    }
    const QString daemon = test::FindProgram(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        SetError(whyNot, QStringLiteral("dbus-daemon is not installed"));
        return false;
    }
    dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                           QStringLiteral("/brickcalc-a11y-XXXXXX"));
    if (!dir_->isValid()) {
        SetError(whyNot, QStringLiteral("cannot create a temporary folder"));
        return false;
    }
    runtimeDir_ = runtimeDir;
    if (runtimeDir_.isEmpty()) {
        runtimeDir_ = dir_->filePath(QStringLiteral("runtime"));
        // A failure to make the folder or to set its owner-only permissions gives the same reason,
        // and nothing more is started.
        if (!QDir(dir_->path()).mkdir(QStringLiteral("runtime")) ||
            !QFile::setPermissions(runtimeDir_,
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            SetError(whyNot, QStringLiteral("cannot create a temporary folder"));
            return false;
        }
    }
    daemon_ = std::make_unique<QProcess>();
    // The launcher it activates inherits this environment: the display it
    // announces the bus on, and the runtime folder of the check.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_);
    daemon_->setProcessEnvironment(env);
    daemon_->setStandardErrorFile(dir_->filePath(QStringLiteral("dbus.log")));
    daemon_->setChildProcessModifier(test::EndWithParent);
    // `--nofork` keeps the daemon as this QProcess so `StopProcess` can end it, and
    // `--print-address=1` writes the bus address, ended by a newline, to its standard output.
    daemon_->start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                            QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!daemon_->waitForStarted(30000)) {
        SetError(whyNot, QStringLiteral("dbus-daemon did not start: ") + daemon_->errorString());
        return false;
    }
    QByteArray address;
    // The address may come in pieces, so output is gathered in 50 ms reads until a newline shows
    // the line is whole or the daemon has stopped running.
    const bool up = WaitUntil([&] {
        daemon_->waitForReadyRead(50);
        address += daemon_->readAllStandardOutput();
        return address.contains('\n') || daemon_->state() != QProcess::Running;
    });
    // A daemon that exits before writing a full line also ends the wait, so the newline is checked
    // again here.
    if (!up || !address.contains('\n')) {
        SetError(whyNot, QStringLiteral("dbus-daemon gave no address"));
        return false;
    }
    // Trimming drops the closing newline, leaving only the address.
    address_ = QString::fromUtf8(address.trimmed());
    return true;
}

void TAtspiBus::stop() {
    test::StopProcess(daemon_);
    address_.clear();
    runtimeDir_.clear();
    dir_.reset();
}

QProcessEnvironment TAtspiBus::environment(QProcessEnvironment env) const {
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_);
    // Dropping an inherited AT_SPI_BUS_ADDRESS makes children find the accessibility bus through
    // this session's daemon rather than through one given from outside.
    env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    return env;
}

QString TAtspiBus::filePath(const QString& name) const {
    // Empty before `start` succeeds and after `stop`, when there is no folder.
    return dir_ != nullptr ? dir_->filePath(name) : QString();
}

}  // namespace brickcalc::e2e
