// Weston as the end-to-end checks' Wayland desktop (see
// compositor_session.h): `TWestonSession::start` runs Weston with its X11
// back end in one window at the corner of the Xvfb screen, and XWayland on
// a display of Weston's own choosing (read from its log).
#pragma once

#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include "tests/e2e/compositor_session.h"

namespace brickcalc::e2e {

class TWestonSession : public TCompositorSession {
  public:
    TWestonSession() = default;
    ~TWestonSession() override;
    TWestonSession(const TWestonSession&) = delete;
    TWestonSession& operator=(const TWestonSession&) = delete;

    bool start(const TXSession& x, QSize output, QString* whyNot) override;
    void stop() override;

    QString xwaylandDisplay() const override { return xwaylandDisplay_; }
    QString runtimeDir() const override;
    QString socket() const override { return socket_; }
    QString logs() const override;

  private:
    // Makes Weston take the X pointer's place as its own.
    bool showPointerTo(const TXSession& x, QString* whyNot);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QProcess> weston_;
    QString socket_;
    QString xwaylandDisplay_;
};

}  // namespace brickcalc::e2e
