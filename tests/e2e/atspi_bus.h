// A private D-Bus session for the checks that read the program over AT-SPI,
// as a screen reader does: on an X display, or on a Wayland desktop.
//
// `TAtspiBus::start` runs dbus-daemon in a temporary folder of its own; the
// AT-SPI bus launcher (at-spi2-core) is started on it by D-Bus activation
// when the program or a reader first asks for the accessibility bus, and
// announces that bus on the X display. Everything started on the session
// (the launcher, the registry, a screen reader and what it spawns) finds it
// through `environment()`: the bus address, and the runtime folder for the
// sockets, the bus's own or one the caller shares with a compositor.
// `WithAccessibilityBridge` switches Qt's bridge on without a screen reader
// to ask for it. Stopping the daemon ends what it activated.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace brickcalc::e2e {

// The message when there is no accessibility bus to be had; CTest reports
// such a screen-reader run as skipped.
QString NoAtspiBus(const QString& why);

// `env` with Qt's accessibility bridge on, as a screen reader would have it.
QProcessEnvironment WithAccessibilityBridge(QProcessEnvironment env);

class TAtspiBus {
  public:
    TAtspiBus() = default;
    ~TAtspiBus();
    TAtspiBus(const TAtspiBus&) = delete;
    TAtspiBus& operator=(const TAtspiBus&) = delete;

    // Checks that at-spi2-core is installed and starts the daemon in `env`
    // (what the launcher it activates inherits, the display among it); the
    // sockets go to `runtimeDir`, or to a folder of the bus's own when that
    // is empty. False with the reason when there is no bus to be had.
    bool start(QProcessEnvironment env, QString* whyNot, const QString& runtimeDir = QString());
    void stop();

    // `env` with the bus, the runtime folder and no other accessibility bus.
    QProcessEnvironment environment(QProcessEnvironment env) const;
    // A file in the bus's temporary folder.
    QString filePath(const QString& name) const;

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QProcess> daemon_;
    QString address_;
    QString runtimeDir_;
};

}  // namespace brickcalc::e2e
