// KDE Plasma's compositor as the end-to-end checks' Wayland desktop (see
// compositor_session.h): `TKWinSession::start` runs kwin_wayland with its
// X11 back end in one window at the corner of the Xvfb screen, on a D-Bus
// session of its own, with a home and configuration folders of its own (so
// that it runs on its defaults, whatever the user has set), and XWayland on
// a display of KWin's own choosing. KWin tells that display only to the
// programs it starts itself: it starts a script that writes its DISPLAY and
// XAUTHORITY to a file, and the session reads them from there.
#pragma once

#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include "tests/e2e/atspi_bus.h"
#include "tests/e2e/compositor_session.h"

namespace brickcalc::e2e {

class TKWinSession : public TCompositorSession {
  public:
    TKWinSession() = default;
    ~TKWinSession() override;
    TKWinSession(const TKWinSession&) = delete;
    TKWinSession& operator=(const TKWinSession&) = delete;

    bool start(const TXSession& x, QSize output, QString* whyNot) override;
    void stop() override;

    QString xwaylandDisplay() const override { return xwaylandDisplay_; }
    QString xwaylandAuthority() const override { return xwaylandAuthority_; }
    QString runtimeDir() const override;
    QString socket() const override { return socket_; }
    QString logs() const override;

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TAtspiBus> bus_;
    std::unique_ptr<QProcess> kwin_;
    QString socket_;
    QString xwaylandDisplay_;
    QString xwaylandAuthority_;
};

}  // namespace brickcalc::e2e
