// GNOME's whole desktop as an end-to-end check's Wayland desktop (see
// compositor_session.h): `TShellSession::start` runs GNOME Shell 43 (mutter
// with GNOME's top bar, overview and dash) nested in one window of the Xvfb
// screen, without XWayland, as a user's first login to a fresh account
// would show it, but with nothing of the machine's own user in it:
//
//   - a home folder of its own (HOME and the XDG folders) whose only
//     contents are the shell's settings, kept in a GSettings key file (the
//     dash's favourite apps, no welcome tour) and the checks' extension
//     (shell_probe/), which lets them ask the shell questions;
//   - a session bus and a system bus of its own: the shell asks logind on
//     the system bus wherever systemd's seat folder exists, and the
//     machine's system bus must not answer for it;
//   - `desktop.dataDir` before the system's folders in XDG_DATA_DIRS (the
//     desktop entries and icons the shell finds), `desktop.binDir` first
//     on PATH (GLib skips an entry whose program it cannot find).
//
// `eval` runs a JavaScript expression in the shell through
// org.gnome.Shell.Eval and hands back its value as the shell writes it
// (JSON); `screenshot` writes the shell's own picture of its stage.
#pragma once

#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "tests/e2e/atspi_bus.h"
#include "tests/e2e/compositor_session.h"

namespace brickcalc::e2e {

struct TShellDesktop {
    QString dataDir;         // a share/ folder: applications/, icons/
    QString binDir;          // the entries' programs
    QStringList favourites;  // desktop-file ids, the dash's favourite apps
    QString extensionDir;    // shell_probe/ of the source tree
};

class TShellSession : public TCompositorSession {
  public:
    explicit TShellSession(TShellDesktop desktop);
    ~TShellSession() override;
    TShellSession(const TShellSession&) = delete;
    TShellSession& operator=(const TShellSession&) = delete;

    // Starts the shell and waits until it has finished starting up and
    // answers; false with the reason otherwise.
    bool start(const TXSession& x, QSize output, QString* whyNot) override;
    void stop() override;

    // Wayland alone: the checks need no X client on it.
    QString xwaylandDisplay() const override { return {}; }
    QString runtimeDir() const override;
    QString socket() const override { return socket_; }
    QString logs() const override;

    // The value of `expression` as JSON text; false with the shell's error.
    bool eval(const QString& expression, QString* json, QString* error) const;
    // Waits until `expression` gives true.
    bool waitFor(const QString& expression, QString* error) const;
    // The whole stage as a PNG at `path`, as the shell paints it.
    bool screenshot(const QString& path, QString* error) const;

  private:
    QString home() const;
    bool prepareHome(QString* whyNot) const;

    TShellDesktop desktop_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TAtspiBus> sessionBus_;
    std::unique_ptr<TAtspiBus> systemBus_;
    std::unique_ptr<QProcess> shell_;
    QProcessEnvironment env_;
    QString socket_;
};

}  // namespace brickcalc::e2e
