#include "tests/e2e/kwin_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <link.h>

#include "tests/e2e/e2e_support.h"
#include "tests/support/tools.h"

namespace brickcalc::e2e {

using test::SetError;

namespace {

// The dynamic loader this process was started by, as its program header
// names it: the one that runs a program of this machine's own kind.
QString ProgramLoader() {
    QString loader;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type == PT_INTERP) {
                    *static_cast<QString*>(data) =
                        QString::fromLocal8Bit(reinterpret_cast<const char*>(
                            info->dlpi_addr + info->dlpi_phdr[i].p_vaddr));
                }
            }
            return 1;  // the program itself comes first; the rest are libraries
        },
        &loader);
    return loader;
}

}  // namespace

TKWinSession::~TKWinSession() {
    stop();
}

QString TKWinSession::runtimeDir() const {
    return SessionRuntimeDir(dir_);
}

bool TKWinSession::start(const TXSession& x, QSize output, QString* whyNot) {
    stop();
    const QString kwin = test::FindProgram(QStringLiteral("kwin_wayland"));
    if (kwin.isEmpty()) {
        SetError(whyNot, QStringLiteral("kwin_wayland is not installed (kwin-wayland)"));
        return false;
    }
    if (test::FindProgram(QStringLiteral("Xwayland")).isEmpty()) {
        SetError(whyNot, QStringLiteral("Xwayland is not installed (xwayland)"));
        return false;
    }
    dir_ = MakeSessionFolder(QStringLiteral("kwin"), whyNot);
    if (dir_ == nullptr) {
        return false;
    }
    const QDir home(dir_->filePath(QStringLiteral("home")));
    const QString displayName = QStringLiteral("xwayland");
    const QString displayFile = dir_->filePath(displayName);
    const QString tell = dir_->filePath(QStringLiteral("tell-display"));
    QFile script(tell);
    if (!home.mkpath(QStringLiteral(".config")) || !home.mkpath(QStringLiteral(".local/share")) ||
        !home.mkpath(QStringLiteral(".cache")) || !script.open(QIODevice::WriteOnly) ||
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "printf '%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" > '%1.new'\n"
                                    "mv '%1.new' '%1'\n")
                         .arg(displayFile)
                         .toUtf8()) < 0 ||
        !script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        SetError(whyNot, QStringLiteral("cannot write KWin's folders"));
        return false;
    }
    script.close();
    // Its own session bus, apart from the one the checks read AT-SPI on:
    // KWin takes its name there, and will not start without one.
    bus_ = std::make_unique<TAtspiBus>();
    QString why;
    if (!bus_->start(x.environment(), &why)) {
        SetError(whyNot, QStringLiteral("no D-Bus session for KWin: ") + why);
        return false;
    }
    socket_ = QStringLiteral("brickcalc-kwin-%1").arg(QCoreApplication::applicationPid());
    QProcessEnvironment env = compositorEnvironment(bus_->environment(x.environment()));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral("/etc/xdg"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    const QStringList args = {QStringLiteral("--x11-display"),
                              env.value(QStringLiteral("DISPLAY")),
                              QStringLiteral("--width"),
                              QString::number(output.width()),
                              QStringLiteral("--height"),
                              QString::number(output.height()),
                              QStringLiteral("--socket"),
                              socket_,
                              QStringLiteral("--xwayland"),
                              QStringLiteral("--no-lockscreen"),
                              QStringLiteral("--no-global-shortcuts"),
                              QStringLiteral("--no-kactivities"),
                              tell};
    const auto run = [&](const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& environment) {
        kwin_ = std::make_unique<QProcess>();
        kwin_->setProcessEnvironment(environment);
        kwin_->setProcessChannelMode(QProcess::MergedChannels);
        kwin_->setStandardOutputFile(dir_->filePath(QStringLiteral("kwin.out")));
        kwin_->setChildProcessModifier(test::EndWithParent);
        kwin_->start(program, arguments);
        return kwin_->waitForStarted(30000);
    };
    if (!run(kwin, args, env)) {
        // Debian gives kwin_wayland a file capability (CAP_SYS_RESOURCE);
        // where the capability is not to be had, as in a container whose
        // bounding set lacks it, the kernel refuses to run the file at all.
        // The dynamic loader runs it without the capability, under a
        // program name that is not KWin's own: KWin's Qt platform is then
        // told that it is meant for this program all the same.
        const QString loader = ProgramLoader();
        if (loader.isEmpty()) {
            SetError(whyNot, QStringLiteral("kwin_wayland did not start: ") + kwin_->errorString());
            return false;
        }
        env.insert(QStringLiteral("KWIN_FORCE_OWN_QPA"), QStringLiteral("1"));
        if (!run(loader, QStringList{kwin} + args, env)) {
            SetError(whyNot, QStringLiteral("kwin_wayland did not start: ") + kwin_->errorString());
            return false;
        }
    }
    const bool up = WaitUntil([&] {
        const QStringList told = SessionFileText(dir_, displayName).split(QLatin1Char('\n'));
        if (told.size() >= 2) {
            xwaylandDisplay_ = told[0];
            xwaylandAuthority_ = told[1];
        }
        return (!xwaylandDisplay_.isEmpty() &&
                QFile::exists(QDir(runtimeDir()).filePath(socket_))) ||
               kwin_->state() != QProcess::Running;
    });
    if (!up || kwin_->state() != QProcess::Running) {
        SetError(whyNot, QStringLiteral("KWin did not come up: ") + logs());
        return false;
    }
    return true;
}

void TKWinSession::stop() {
    test::StopProcess(kwin_);
    bus_.reset();
    xwaylandDisplay_.clear();
    xwaylandAuthority_.clear();
}

QString TKWinSession::logs() const {
    return SessionFileText(dir_, QStringLiteral("kwin.out"));
}

}  // namespace brickcalc::e2e
