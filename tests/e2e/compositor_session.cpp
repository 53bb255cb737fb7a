/*
 * Helpers for a compositor's temporary folder, and the environments `TCompositorSession` builds
 * for the compositor itself, for Wayland-only programs, for programs that also see XWayland, and
 * for X tools on XWayland. Each builder edits and returns its own copy of the environment it is
 * given. The folder helpers accept a null folder and then return empty text.
 */
#include "tests/e2e/compositor_session.h"

#include <QDir>
#include <QFile>

#include "tests/support/tools.h"

namespace brickcalc::e2e {

std::unique_ptr<QTemporaryDir> MakeSessionFolder(const QString& compositor, QString* whyNot) {
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/brickcalc-") +
                                               compositor + QStringLiteral("-XXXXXX"));
    // Short-circuiting sets permissions only on a runtime folder that was made. On any failure the
    // pointer is dropped, and QTemporaryDir removes what was created.
    if (!dir->isValid() || !QDir(dir->path()).mkdir(QStringLiteral("runtime")) ||
        !QFile::setPermissions(dir->filePath(QStringLiteral("runtime")),
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        test::SetError(whyNot, QStringLiteral("cannot create a runtime folder"));
        return nullptr;
    }
    return dir;
}

QString SessionRuntimeDir(const std::unique_ptr<QTemporaryDir>& dir) {
    return dir != nullptr ? dir->filePath(QStringLiteral("runtime")) : QString();
}

QString SessionFileText(const std::unique_ptr<QTemporaryDir>& dir, const QString& name) {
    if (dir == nullptr) {
        return {};
    }
    QFile file(dir->filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QProcessEnvironment TCompositorSession::compositorEnvironment(QProcessEnvironment env) const {
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_SOCKET"));
    return env;
}

QProcessEnvironment TCompositorSession::nativeEnvironment(QProcessEnvironment env) const {
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket());
    // With the X display, its cookie and any forced Qt platform removed, the program is offered
    // only the Wayland socket.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("XAUTHORITY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

QProcessEnvironment TCompositorSession::bothEnvironment(QProcessEnvironment env) const {
    // Built on `nativeEnvironment`, so QT_QPA_PLATFORM stays removed; XAUTHORITY comes back only
    // when XWayland has a cookie file.
    env = nativeEnvironment(env);
    env.insert(QStringLiteral("DISPLAY"), xwaylandDisplay());
    if (!xwaylandAuthority().isEmpty()) {
        env.insert(QStringLiteral("XAUTHORITY"), xwaylandAuthority());
    }
    return env;
}

QProcessEnvironment TCompositorSession::xwaylandToolEnvironment(QProcessEnvironment env) const {
    env.insert(QStringLiteral("DISPLAY"), xwaylandDisplay());
    // An empty authority removes an inherited XAUTHORITY, so the tools never present another
    // display's cookie file.
    if (xwaylandAuthority().isEmpty()) {
        env.remove(QStringLiteral("XAUTHORITY"));
    } else {
        env.insert(QStringLiteral("XAUTHORITY"), xwaylandAuthority());
    }
    // The C locale gives the tools the same messages and number formats whatever the user's
    // locale.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return env;
}

}  // namespace brickcalc::e2e
