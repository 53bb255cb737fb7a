// A private Wayland desktop for the end-to-end checks: Weston nested in a
// session's Xvfb display, with XWayland, and the accessibility bus that
// reads a Wayland client where the X tools cannot.
//
// `TWestonSession::start` runs Weston with its X11 back end in one window
// at the corner of the Xvfb screen, one output of the size asked for, its
// socket in a private runtime folder, and XWayland on a display of its own
// choosing (read from Weston's log). Input reaches the Wayland clients as a
// user's does: the X tools of the `TXSession` move, click and type on the
// Xvfb display, and Weston hands that on to the surface beneath the pointer.
// A `TAtspiBus` given `runtimeDir()` reads the Wayland clients over AT-SPI.
//
// A program's environment comes from `nativeEnvironment` (WAYLAND_DISPLAY
// only, as on a desktop without X11) or `bothEnvironment` (WAYLAND_DISPLAY
// and XWayland's DISPLAY, as on GNOME or Plasma); neither names a platform.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "tests/e2e/x_session.h"

namespace brickcalc::e2e {

class TWestonSession {
  public:
    TWestonSession() = default;
    ~TWestonSession();
    TWestonSession(const TWestonSession&) = delete;
    TWestonSession& operator=(const TWestonSession&) = delete;

    // Starts Weston on `x`'s display; false with the reason when it cannot
    // (not installed, or it does not come up).
    bool start(const TXSession& x, QSize output, QString* whyNot);
    void stop();

    QString xwaylandDisplay() const { return xwaylandDisplay_; }
    QString runtimeDir() const;

    QProcessEnvironment nativeEnvironment(QProcessEnvironment env) const;
    QProcessEnvironment bothEnvironment(QProcessEnvironment env) const;
    // `env` on XWayland's display, for the X tools.
    QProcessEnvironment xwaylandToolEnvironment(QProcessEnvironment env) const;

    QString logs() const;

  private:
    // Makes Weston take the X pointer's place as its own.
    bool showPointerTo(const TXSession& x, QString* whyNot);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QProcess> weston_;
    QString socket_;
    QString xwaylandDisplay_;
};

}  // namespace brickcalc::e2e
