// What the end-to-end checks share: the built program's expected caption, a
// session with Xvfb and Openbox, and starting the program on it.
//
// A check starts `brickcalc` as a user's desktop would (the X display, the
// xcb platform, the process's own locale and print server), waits for its
// window by caption and ends by closing it through the window manager, as
// its close box does, expecting exit code 0.
// The test itself runs under the C locale: the tools it reads (lpstat,
// xdotool, pdftotext) answer in it.
#pragma once

#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QTest>

#include "tests/e2e/x_session.h"

// A step that reports failure through its last argument, an error text:
//   E2E_DO(form.click(QStringLiteral("ButtonCalc"), E2E_ERR));
#define E2E_DO(call)                             \
    do {                                         \
        QString e2eError_;                       \
        QVERIFY2((call), qPrintable(e2eError_)); \
    } while (false)
#define E2E_ERR (&e2eError_)

// Starts `session`'s X server and its window manager, for a check that needs
// a desktop; without an X server to start, the test function is skipped.
#define E2E_START_DESKTOP(session)                                             \
    do {                                                                       \
        QString e2eWhy_;                                                       \
        if (!(session).start(&e2eWhy_)) {                                      \
            QSKIP(qPrintable(::brickcalc::e2e::NoXServer(e2eWhy_)));           \
        }                                                                      \
        QVERIFY2((session).startWindowManager(&e2eWhy_), qPrintable(e2eWhy_)); \
    } while (false)

namespace brickcalc::e2e {

// "Калькулятор расчета количества кирпича", the site in capitals, " версия "
// and the version of this build.
inline QString ExpectedCaption(const QString& siteAddress, const QString& version) {
    return QStringLiteral("Калькулятор расчета количества кирпича ") + siteAddress.toUpper() +
           QStringLiteral(" версия ") + version;
}

// The program's environment on `session`: its display, the X platform
// whatever the test's own environment says, no window-size scaling, and the
// Russian locale (decimal comma) that the build compiled into its tree, so
// that the user's regional settings are shown to leave the report alone.
inline QProcessEnvironment ProgramEnvironment(const TXSession& session) {
    QProcessEnvironment env = session.environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
    env.remove(QStringLiteral("QT_AUTO_SCREEN_SCALE_FACTOR"));
    env.remove(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"));
#ifdef BRICKCALC_E2E_LOCPATH
    env.insert(QStringLiteral("LOCPATH"), QStringLiteral(BRICKCALC_E2E_LOCPATH));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
#endif
    return env;
}

// The pane's text as the clipboard has it, line by line (the report's
// blank last line makes it end with a line break), so that a mismatch
// names the first line that differs.
inline QStringList PaneLines(const QString& copied) {
    return copied.split(QLatin1Char('\n'));
}

// Closes the program's window as its close box does and waits for the
// program to end; false, with what the screen then showed, when it does not
// end or not with exit code 0.
inline bool CloseAndExpectZero(const TXSession& session, TProgram& program, const QString& windowId,
                               QString* error) {
    if (!program.close(windowId, error)) {
        return false;
    }
    int code = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    if (!program.waitForExit(&code, &status)) {
        QStringList shown;
        for (const TWindowInfo& w : session.visibleWindows(QStringLiteral("brickcalc"))) {
            shown << QStringLiteral("%1 \"%2\"").arg(w.id, session.windowName(w.id));
        }
        *error = QStringLiteral("still running after the close; active window %1, shown: %2%3")
                     .arg(session.activeWindow(), shown.join(QStringLiteral(", ")), session.logs());
        return false;
    }
    if (status != QProcess::NormalExit || code != 0) {
        *error = QStringLiteral("ended with %1 (%2): %3")
                     .arg(code)
                     .arg(status == QProcess::NormalExit ? QStringLiteral("exit")
                                                         : QStringLiteral("crash"))
                     .arg(program.output());
        return false;
    }
    return true;
}

// Waits for a managed window of the program besides its main window
// `mainId` (an error box, say); false when none comes.
inline bool WaitForOtherWindow(const TXSession& session, const QString& mainId,
                               TWindowInfo* found) {
    return WaitUntil([&] {
        for (const TWindowInfo& w : session.visibleWindows(QStringLiteral("brickcalc"))) {
            if (!w.overrideRedirect && w.id != mainId) {
                *found = w;
                return true;
            }
        }
        return false;
    });
}

#ifdef BRICKCALC_E2E_PROGRAM
// Starts the built program on `session` in `env`, waits for its window and
// checks its caption; the window is then activated, so that keys go to it.
inline bool LaunchBrickcalc(const TXSession& session, TProgram& program,
                            const QProcessEnvironment& env, QString* windowId, QString* error) {
    const QString caption =
        ExpectedCaption(QStringLiteral(BRICKCALC_E2E_SITE), QStringLiteral(BRICKCALC_E2E_VERSION));
    if (!program.start(QStringLiteral(BRICKCALC_E2E_PROGRAM), env, error) ||
        !program.waitForWindow(QStringLiteral(" версия "), windowId, error)) {
        return false;
    }
    const QString shown = session.windowName(*windowId);
    if (shown != caption) {
        *error = QStringLiteral("caption \"%1\", expected \"%2\"").arg(shown, caption);
        return false;
    }
    return session.tool(QStringLiteral("xdotool"),
                        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), *windowId},
                        nullptr, error);
}
#endif

// The rows of a check on small screens at a scale factor: the screen
// ("screen", a QSize) and QT_SCALE_FACTOR ("scale", its text), on the two
// small screens 1366 x 768 and 1024 x 768 at 1, 1.25 and 1.5.
inline void AddSmallScaledScreens() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("scale");
    for (const QSize screen : {QSize(1366, 768), QSize(1024, 768)}) {
        for (const char* scale : {"1", "1.25", "1.5"}) {
            QTest::addRow("%d x %d at %s", screen.width(), screen.height(), scale)
                << screen << QString::fromLatin1(scale);
        }
    }
}

// The message a check gives when it cannot have an X server at all; CTest
// reports such a run as skipped.
inline QString NoXServer(const QString& why) {
    return QStringLiteral("no X server, end-to-end checks not run: ") + why;
}

}  // namespace brickcalc::e2e
