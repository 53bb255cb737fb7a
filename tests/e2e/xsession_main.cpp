// brickcalc-xsession: runs one command on a private X display.
//
//   brickcalc-xsession [--window-manager] [--screen WIDTHxHEIGHT] -- COMMAND [ARG]...
//
// The display is the end-to-end checks' own (TXSession): Xvfb on a number it
// picks itself, open only to this session's cookie, with Openbox on it when
// asked. COMMAND runs with DISPLAY and XAUTHORITY set to it; when it ends,
// the server goes, and the exit code is COMMAND's (125 when the session
// cannot start, as for `env`). The scripts that need a screen (the README's
// screenshot, the start-up benchmark on xcb) start theirs this way, so there
// is one way of starting an X server in the tree.
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <cstdio>

#include "tests/e2e/x_session.h"
#include "tests/support/tools.h"

namespace {

constexpr int kCannotStart = 125;

int Usage(const char* why) {
    std::fprintf(stderr,
                 "brickcalc-xsession: %s\n"
                 "usage: brickcalc-xsession [--window-manager] [--screen WIDTHxHEIGHT] -- "
                 "COMMAND [ARG]...\n",
                 why);
    return kCannotStart;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    bool windowManager = false;
    QSize screen(1920, 1440);
    while (!args.isEmpty() && args.first() != QLatin1String("--")) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--window-manager")) {
            windowManager = true;
        } else if (option == QLatin1String("--screen") && !args.isEmpty()) {
            const QStringList size = args.takeFirst().split(QLatin1Char('x'));
            bool wide = false;
            bool high = false;
            screen = size.size() == 2 ? QSize(size[0].toInt(&wide), size[1].toInt(&high)) : QSize();
            if (!wide || !high || screen.isEmpty()) {
                return Usage("the screen is WIDTHxHEIGHT");
            }
        } else {
            return Usage("unknown option");
        }
    }
    if (args.size() < 2) {
        return Usage("no command");
    }
    args.removeFirst();  // "--"

    brickcalc::e2e::TXSession session;
    QString why;
    if (!session.start(&why, screen) || (windowManager && !session.startWindowManager(&why))) {
        std::fprintf(stderr, "brickcalc-xsession: %s\n", qPrintable(why));
        return kCannotStart;
    }
    QProcess command;
    command.setProcessChannelMode(QProcess::ForwardedChannels);
    command.setInputChannelMode(QProcess::ForwardedInputChannel);
    command.setProcessEnvironment(session.environment());
    command.setChildProcessModifier(brickcalc::test::EndWithParent);
    command.start(args.first(), args.mid(1));
    if (!command.waitForStarted(-1)) {
        std::fprintf(stderr, "brickcalc-xsession: cannot start %s: %s\n", qPrintable(args.first()),
                     qPrintable(command.errorString()));
        return kCannotStart;
    }
    command.waitForFinished(-1);
    session.stop();
    return command.exitStatus() == QProcess::NormalExit ? command.exitCode() : kCannotStart;
}
