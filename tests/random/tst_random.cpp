// A random user drives the real window for a while (offscreen), with every
// step checked; see random_user.h for what is checked.
//
//   BRICKCALC_RANDOM_SEED     the session's seed (decimal or 0x hex); a fresh
//                             one when unset
//   BRICKCALC_RANDOM_ACTIONS  run exactly this many actions
//   BRICKCALC_RANDOM_SECONDS  otherwise: as many actions as fit in this time
//                             (30 s when unset); only the count depends on it
//   BRICKCALC_RANDOM_TRACE    a file that receives every action, one a line
//   BRICKCALC_RANDOM_HANG_SECONDS  an action running longer than this (120 s)
//                             ends the process with the session's report
//
// The seed and the length come first in the log. On a failure, a crash or a
// hang the log names the seed, the action number and the last actions, and
// BRICKCALC_RANDOM_SEED=... BRICKCALC_RANDOM_ACTIONS=... replays the session.
#include <unistd.h>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>

#include "tests/print/cups_fixture.h"
#include "tests/random/random_user.h"

#if defined(__SANITIZE_ADDRESS__)
#define BRICKCALC_HAS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRICKCALC_HAS_ASAN 1
#endif
#endif
#if defined(BRICKCALC_HAS_ASAN)
#include <sanitizer/common_interface_defs.h>
#endif

using namespace brickcalc;
using namespace brickcalc::random;

namespace {

// The last actions, kept where a crash handler can still write them out.
constexpr int kKept = 30;
constexpr int kLineSize = 400;
char gRing[kKept][kLineSize];
std::atomic<int> gAction{0};
std::atomic<bool> gSessionOver{false};
std::uint64_t gSeed = 0;
char gReplay[200];

void WriteAll(const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, left);
        if (n <= 0) {
            return;
        }
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Async-signal-safe: fixed buffers and write(2) only.
void DumpSession(const char* why) {
    char head[300];
    const int at = gAction.load();
    if (gSessionOver.load()) {
        std::snprintf(head, sizeof head,
                      "\n=== random session: %s after the session had ended (seed %llu) ===\n", why,
                      static_cast<unsigned long long>(gSeed));
        WriteAll(head);
        return;
    }
    std::snprintf(head, sizeof head, "\n=== random session: %s at action %d (seed %llu) ===\n", why,
                  at, static_cast<unsigned long long>(gSeed));
    WriteAll(head);
    WriteAll("last actions:\n");
    for (int n = std::max(1, at - kKept + 1); n <= at; ++n) {
        WriteAll("  ");
        WriteAll(gRing[n % kKept]);
        WriteAll("\n");
    }
    WriteAll(gReplay);
}

void OnDeath() {
    DumpSession("the sanitizer stopped the program");
}

void OnSignal(int sig) {
    DumpSession(sig == SIGSEGV ? "SIGSEGV" : sig == SIGABRT ? "SIGABRT" : "a fatal signal");
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// A long session is one test function, longer than the five minutes QtTest
// gives a function; hangs are caught per action by the session's own watchdog.
const bool gFunctionTimeoutSet = [] {
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) {
        qputenv("QTEST_FUNCTION_TIMEOUT", "604800000");
    }
    return true;
}();

// The offscreen platform says on every drop-down and error box what it cannot
// do; thousands of those would bury the session's own lines.
QtMessageHandler gQtHandler = nullptr;
void QuietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg &&
        (message == QLatin1String("This plugin does not support raise()") ||
         message == QLatin1String("This plugin does not support grabbing the keyboard") ||
         message == QLatin1String("This plugin does not support propagateSizeHints()"))) {
        return;
    }
    gQtHandler(type, context, message);
}

std::uint64_t FreshSeed() {
    std::random_device device;
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return ((static_cast<std::uint64_t>(device()) << 32) ^ device() ^
            (now * 0x9E3779B97F4A7C15ULL)) %
           1000000000000ULL;
}

}  // namespace

class TestRandomUser : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void session();

  private:
    test::TCupsFixture cups_;
    bool scheduler_ = false;
    QTemporaryDir noServer_;
};

void TestRandomUser::initTestCase() {
    gQtHandler = qInstallMessageHandler(QuietPlatform);
    QString why;
    scheduler_ = cups_.start(&why);
    if (!scheduler_) {
        // No private scheduler: printing meets no printer at all, and the
        // machine's own print set-up is never asked.
        QVERIFY(noServer_.isValid());
        qputenv("CUPS_SERVER", QFile::encodeName(noServer_.filePath(QStringLiteral("none.sock"))));
        qputenv("CUPS_SERVERROOT", QFile::encodeName(noServer_.path()));
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
        qInfo("no private CUPS scheduler (%s): every print meets no printer", qPrintable(why));
    }
}

void TestRandomUser::cleanupTestCase() {
    if (scheduler_) {
        cups_.stop();
    }
}

void TestRandomUser::session() {
    bool ok = false;
    const QByteArray seedText = qgetenv("BRICKCALC_RANDOM_SEED").trimmed();
    gSeed = seedText.isEmpty() ? FreshSeed() : seedText.toULongLong(&ok, 0);
    if (!seedText.isEmpty() && !ok) {
        QFAIL(qPrintable("BRICKCALC_RANDOM_SEED is no number: " + seedText));
    }
    const QByteArray actionsText = qgetenv("BRICKCALC_RANDOM_ACTIONS").trimmed();
    const int actions = actionsText.isEmpty() ? 0 : actionsText.toInt(&ok);
    if (!actionsText.isEmpty() && (!ok || actions <= 0)) {
        QFAIL(qPrintable("BRICKCALC_RANDOM_ACTIONS is no positive number: " + actionsText));
    }
    const double seconds = qEnvironmentVariableIsSet("BRICKCALC_RANDOM_SECONDS")
                               ? qEnvironmentVariable("BRICKCALC_RANDOM_SECONDS").toDouble()
                               : 30.0;
    const int hangSeconds = qEnvironmentVariableIsSet("BRICKCALC_RANDOM_HANG_SECONDS")
                                ? qEnvironmentVariableIntValue("BRICKCALC_RANDOM_HANG_SECONDS")
                                : 120;
    if (actions > 0) {
        qInfo("random session: seed %llu, %d actions", static_cast<unsigned long long>(gSeed),
              actions);
    } else {
        qInfo("random session: seed %llu, as many actions as fit in %g s",
              static_cast<unsigned long long>(gSeed), seconds);
    }

    std::unique_ptr<QFile> trace;
    if (qEnvironmentVariableIsSet("BRICKCALC_RANDOM_TRACE")) {
        trace = std::make_unique<QFile>(qEnvironmentVariable("BRICKCALC_RANDOM_TRACE"));
        QVERIFY2(trace->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text),
                 qPrintable(trace->errorString()));
    }

#if defined(BRICKCALC_HAS_ASAN)
    __sanitizer_set_death_callback(OnDeath);
#else
    (void)OnDeath;
#endif
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
        std::signal(sig, OnSignal);
    }

    test::TWindowFixture fixture;
    TRandomUser user(fixture, gSeed, scheduler_ ? &cups_ : nullptr);
    user.setActionListener([&trace](const QString& what) {
        const int at = gAction.load();
        std::snprintf(gRing[at % kKept], kLineSize, "%d: %s", at, what.toUtf8().constData());
        Q_UNUSED(trace);
    });

    // A hang ends the process with the session's report; the main thread
    // cannot give it while it is stuck.
    std::atomic<bool> stop{false};
    std::thread watchdog([&stop, hangSeconds] {
        int seen = -1;
        auto since = std::chrono::steady_clock::now();
        while (!stop.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const int now = gAction.load();
            if (now != seen) {
                seen = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since >
                       std::chrono::seconds(hangSeconds)) {
                DumpSession("an action hung");
                std::abort();
            }
        }
    });
    const auto stopWatchdog = qScopeGuard([&] {
        stop = true;
        watchdog.join();
    });

    QElapsedTimer clock;
    clock.start();
    int done = 0;
    const int limit = actions > 0 ? actions : 100000000;
    bool passed = true;
    QString failure;
    for (int n = 1; n <= limit; ++n) {
        if (actions == 0 && clock.elapsed() >= static_cast<qint64>(seconds * 1000)) {
            break;
        }
        gAction = n;
        std::snprintf(gRing[n % kKept], kLineSize, "%d: (starting)", n);
        std::snprintf(gReplay, sizeof gReplay,
                      "replay: BRICKCALC_RANDOM_SEED=%llu BRICKCALC_RANDOM_ACTIONS=%d\n",
                      static_cast<unsigned long long>(gSeed), n);
        const bool good = user.step(n);
        if (trace) {
            trace->write(QStringLiteral("%1: %2\n").arg(n).arg(user.lastAction()).toUtf8());
        }
        done = n;
        if (!good) {
            passed = false;
            failure = user.failure();
            break;
        }
        if (n % 2000 == 0) {
            qInfo("  %d actions, %.0f s", n, clock.elapsed() / 1000.0);
        }
    }
    if (passed && !user.finish()) {
        passed = false;
        failure = user.failure();
    }
    gSessionOver = passed;

    QStringList figures;
    const auto tally = user.tally();
    QStringList keys = tally.keys();
    keys.sort();
    for (const QString& k : keys) {
        figures << QStringLiteral("  %1: %2").arg(k).arg(tally.value(k));
    }
    qInfo("random session: seed %llu, %d actions in %.1f s\n%s",
          static_cast<unsigned long long>(gSeed), done, clock.elapsed() / 1000.0,
          qPrintable(figures.join(QLatin1Char('\n'))));
    if (!passed) {
        QStringList last;
        for (int n = std::max(1, done - kKept + 1); n <= done; ++n) {
            last << QString::fromUtf8(gRing[n % kKept]);
        }
        const QString report =
            QStringLiteral(
                "action %1 of the session with seed %2: %3\nlast actions:\n  %4\n"
                "replay: BRICKCALC_RANDOM_SEED=%2 BRICKCALC_RANDOM_ACTIONS=%1")
                .arg(done)
                .arg(gSeed)
                .arg(failure, last.join(QStringLiteral("\n  ")));
        QFAIL(qPrintable(report));
    }
}

QTEST_MAIN(TestRandomUser)
#include "tst_random.moc"
