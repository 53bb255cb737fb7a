/*
 * Starts a private D-Bus session daemon for the screen-reader checks, and gives its address and
 * runtime folder to the processes started under it. `start` checks for the bus launcher and
 * dbus-daemon, makes a temporary folder, runs the daemon there and reads the address it prints;
 * each failure sets the reason and returns false. `environment` and `filePath` read the folder, so
 * they need a started bus. `stop`, also run by the destructor, ends the daemon and removes the
 * folder.
 */
#include "tests/a11y/atspi_bus.h"

#include <QDir>
#include <QFile>

#include "tests/support/tools.h"

namespace brickcalc::a11y {

namespace {
const QString kBusLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
}

QString NoAtspiBus(const QString& why) {
    return QStringLiteral("no AT-SPI bus, screen-reader check not run: ") + why;
}

TAtspiBus::~TAtspiBus() {
    stop();
}

bool TAtspiBus::start(const e2e::TXSession& session, QString* whyNot) {
    if (!QFile::exists(kBusLauncher)) {
        *whyNot = kBusLauncher + QStringLiteral(" is missing (at-spi2-core)");
        return false;
    }
    const QString daemon = test::FindProgram(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        *whyNot = QStringLiteral("dbus-daemon is not installed");
        return false;
    }
    dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                           QStringLiteral("/brickcalc-a11y-XXXXXX"));
    // The runtime folder is readable, writable and searchable by its owner alone, as the XDG
    // base-directory rules ask of XDG_RUNTIME_DIR.
    if (!dir_->isValid() || !QDir(dir_->path()).mkdir(QStringLiteral("runtime")) ||
        !QFile::setPermissions(dir_->filePath(QStringLiteral("runtime")),
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        *whyNot = QStringLiteral("cannot create a temporary folder");
        return false;
    }
    daemon_ = std::make_unique<QProcess>();
    // The launcher it activates inherits this environment: the display it
    // announces the bus on, and a runtime folder of the check's own.
    QProcessEnvironment env = session.environment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_->filePath(QStringLiteral("runtime")));
    daemon_->setProcessEnvironment(env);
    daemon_->setStandardErrorFile(dir_->filePath(QStringLiteral("dbus.log")));
    daemon_->setChildProcessModifier(test::EndWithParent);
    // --print-address=1 writes the bus address, ending in a newline, to standard output, which the
    // loop below reads.
    daemon_->start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                            QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!daemon_->waitForStarted(30000)) {
        *whyNot = QStringLiteral("dbus-daemon did not start: ") + daemon_->errorString();
        return false;
    }
    QByteArray address;
    // Output is gathered in reads of up to 50 ms until a whole line has come or the daemon has
    // exited; a daemon that exits without a newline counts as giving no address.
    const bool up = e2e::WaitUntil([&] {
        daemon_->waitForReadyRead(50);
        address += daemon_->readAllStandardOutput();
        return address.contains('\n') || daemon_->state() != QProcess::Running;
    });
    if (!up || !address.contains('\n')) {
        *whyNot = QStringLiteral("dbus-daemon gave no address");
        return false;
    }
    address_ = QString::fromUtf8(address.trimmed());
    return true;
}

void TAtspiBus::stop() {
    test::StopProcess(daemon_);
    address_.clear();
    dir_.reset();
}

QProcessEnvironment TAtspiBus::environment(QProcessEnvironment base) const {
    base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    base.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_->filePath(QStringLiteral("runtime")));
    // AT_SPI_BUS_ADDRESS is dropped so that the accessibility bus is found through this session,
    // not one inherited from the caller.
    base.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    return base;
}

QString TAtspiBus::filePath(const QString& name) const {
    return dir_->filePath(name);
}

}  // namespace brickcalc::a11y
