// GNOME's compositor as the end-to-end checks' Wayland desktop (see
// compositor_session.h): `TMutterSession::start` runs mutter as a nested
// Wayland compositor in one window at the corner of the Xvfb screen, on a
// D-Bus session of its own (it will not start without one) and without
// XWayland, whose display mutter chooses itself, so that no display of the
// user's can be taken.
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

    QString xwaylandDisplay() const override { return {}; }
    QString runtimeDir() const override;
    QString socket() const override { return socket_; }
    QString logs() const override;

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TAtspiBus> bus_;
    std::unique_ptr<QProcess> mutter_;
    QString socket_;
};

}  // namespace brickcalc::e2e
