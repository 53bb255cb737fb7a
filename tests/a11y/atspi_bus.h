// A private D-Bus session for the screen-reader checks, on a session's X
// display.
//
// `TAtspiBus::start` runs dbus-daemon in a temporary folder of its own; the
// AT-SPI bus launcher (at-spi2-core) is started on it by D-Bus activation
// when the program or a reader first asks for the accessibility bus, and
// announces that bus on the X display. Everything started on the session
// (the launcher, the registry, a screen reader and what it spawns) finds it
// through `environment()`: the bus address, and a runtime folder of the
// check's own for the sockets. Stopping the daemon ends what it activated.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "tests/e2e/x_session.h"

namespace brickcalc::a11y {

// The message when there is no accessibility bus to be had; CTest reports
// such a run as skipped.
QString NoAtspiBus(const QString& why);

class TAtspiBus {
  public:
    TAtspiBus() = default;
    ~TAtspiBus();
    TAtspiBus(const TAtspiBus&) = delete;
    TAtspiBus& operator=(const TAtspiBus&) = delete;

    // Checks that at-spi2-core is installed and starts the daemon; false
    // with the reason when there is no bus to be had.
    bool start(const e2e::TXSession& session, QString* whyNot);
    void stop();

    // `base` with the bus, the runtime folder and no other accessibility bus.
    QProcessEnvironment environment(QProcessEnvironment base) const;
    // A file in the bus's temporary folder.
    QString filePath(const QString& name) const;

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QProcess> daemon_;
    QString address_;
};

}  // namespace brickcalc::a11y
