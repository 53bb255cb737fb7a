// GNOME's compositor as the end-to-end checks' Wayland desktop (see
// compositor_session.h): `TMutterSession::start` runs mutter as a nested
// Wayland compositor in one window at the corner of the Xvfb screen, on a
// D-Bus session of its own (it will not start without one), with XWayland
// on a display of mutter's own choosing (read from its log).
#pragma once

#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include "tests/e2e/atspi_bus.h"
#include "tests/e2e/compositor_session.h"

namespace brickcalc::e2e {

class TMutterSession : public TCompositorSession {
  public:
    TMutterSession() = default;
    ~TMutterSession() override;
    TMutterSession(const TMutterSession&) = delete;
    TMutterSession& operator=(const TMutterSession&) = delete;

    bool start(const TXSession& x, QSize output, QString* whyNot) override;
    void stop() override;

    QString xwaylandDisplay() const override { return xwaylandDisplay_; }
    QString xwaylandAuthority() const override;
    QString runtimeDir() const override;
    QString socket() const override { return socket_; }
    QString logs() const override;

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TAtspiBus> bus_;
    std::unique_ptr<QProcess> mutter_;
    QString socket_;
    QString xwaylandDisplay_;
};

}  // namespace brickcalc::e2e
