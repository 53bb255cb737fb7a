// A private Wayland desktop for the end-to-end checks: a compositor nested
// in a session's Xvfb display, one output of the size asked for, its socket
// in a private runtime folder. Input reaches the Wayland clients as a
// user's does: the X tools of the `TXSession` move, click and type on the
// Xvfb display, and the compositor hands that on to the surface beneath the
// pointer. A `TAtspiBus` given `runtimeDir()` reads the Wayland clients over
// AT-SPI, where the X tools cannot.
//
// A program's environment comes from `nativeEnvironment` (WAYLAND_DISPLAY
// only, as on a desktop without X11) or, where the compositor runs
// XWayland, `bothEnvironment` (WAYLAND_DISPLAY and XWayland's DISPLAY, as
// on GNOME or Plasma); neither names a platform.
#pragma once

#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "tests/e2e/x_session.h"

namespace brickcalc::e2e {

// A temporary folder for a compositor's files, with a private runtime
// folder `runtime` in it; null with the reason when either cannot be made.
std::unique_ptr<QTemporaryDir> MakeSessionFolder(const QString& compositor, QString* whyNot);
// The runtime folder in such a folder; empty while there is none.
QString SessionRuntimeDir(const std::unique_ptr<QTemporaryDir>& dir);
// The text of the file `name` in such a folder (a compositor's log); empty
// where there is none yet.
QString SessionFileText(const std::unique_ptr<QTemporaryDir>& dir, const QString& name);

class TCompositorSession {
  public:
    virtual ~TCompositorSession() = default;

    // Starts the compositor on `x`'s display; false with the reason when it
    // cannot (not installed, or it does not come up).
    virtual bool start(const TXSession& x, QSize output, QString* whyNot) = 0;
    virtual void stop() = 0;

    virtual QString xwaylandDisplay() const = 0;
    // The cookie file XWayland's clients show, or empty where it asks none.
    virtual QString xwaylandAuthority() const { return {}; }
    virtual QString runtimeDir() const = 0;
    virtual QString socket() const = 0;
    virtual QString logs() const = 0;

    QProcessEnvironment nativeEnvironment(QProcessEnvironment env) const;
    QProcessEnvironment bothEnvironment(QProcessEnvironment env) const;
    // `env` on XWayland's display, for the X tools.
    QProcessEnvironment xwaylandToolEnvironment(QProcessEnvironment env) const;

  protected:
    // `env` for the compositor itself: the private runtime folder, and no
    // Wayland display of the user's to nest in.
    QProcessEnvironment compositorEnvironment(QProcessEnvironment env) const;
};

}  // namespace brickcalc::e2e
