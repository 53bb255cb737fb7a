// The built program with the screen reader a blind builder uses: Debian's
// Orca, on a private X display with a window manager, a private D-Bus
// session and the AT-SPI bus on it, under the Russian locale, with
// speech-dispatcher on its dummy voice and ALSA's null device (nothing is
// heard, nothing waits for a sound card). Keys go in through xdotool, as a
// keyboard would type them.
//
// What Orca says is read back from its debug output (`--debug-file`), every
// "SPEECH OUTPUT" line of it. The debug file is a pseudo-terminal held by
// this test: Orca writes a terminal a line at a time, where a plain file
// would sit in its buffer until it ends, so each step waits until Orca has
// said what it should and the next key goes in only then. The expected
// names, values, items and the report's first line come from the form's
// own tables and the engine.
//
// The walk: start-up (the caption, the first field with its value), Tab
// through the fields to a count box (each field's whole value, each count's
// name and value), Up twice (the new values) and Orca's "where am I" on the
// count box (its name and value again), Tab to the window sizes list
// and Down (the new item), Enter (the report announced, the focus where it
// was), Tab to the pane (its name, its first line), and a zero brick length
// with Enter (the error box's message and its button). Without an X server,
// an AT-SPI bus or an Orca that starts at all, the check is skipped.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "engine/form_data.h"
#include "tests/a11y/expected.h"
#include "tests/e2e/atspi_bus.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/form_driver.h"
#include "tests/support/form_golden.h"
#include "tests/support/tools.h"

using namespace brickcalc;
using namespace brickcalc::e2e;

namespace {

// CTest reports a run without a screen reader to start as skipped.
QString NoOrca(const QString& why) {
    return QStringLiteral("Orca cannot start, screen-reader check not run: ") + why;
}

// Orca's Russian for "editable combo box", which a pick-only list must never be.
const QString kEditableList = QStringLiteral("редактируемое поле со списком");

// speech-dispatcher with no sound: the dummy module, whose "voice" is a
// sound file played by a player this machine does not have, and ALSA's null
// device for the audio output that the server opens all the same.
constexpr char kSpeechConf[] =
    "LogLevel 3\n"
    "LogDir \"default\"\n"
    "AddModule \"dummy\" \"sd_dummy\" \"\"\n"
    "DefaultModule dummy\n"
    "AudioOutputMethod \"alsa\"\n"
    "AudioALSADevice \"null\"\n";

// Orca's debug output as it comes, on a pseudo-terminal, and the utterances
// in it. A thread drains the terminal all the time, so that Orca never
// waits for this test to read.
class TOrcaSpeech {
  public:
    ~TOrcaSpeech() { close(); }

    // Opens the terminal, raw (line breaks as written), and starts reading.
    bool open(const QString& copyPath, QString* error) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
            *error = QStringLiteral("no pseudo-terminal for Orca's debug output");
            return false;
        }
        terminal_ = QString::fromLocal8Bit(::ptsname(master_));
        // Held open here, the terminal stays up while Orca opens and closes it.
        slave_ = ::open(terminal_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        termios raw{};
        if (slave_ < 0 || ::tcgetattr(slave_, &raw) != 0) {
            *error = QStringLiteral("cannot open ") + terminal_;
            return false;
        }
        ::cfmakeraw(&raw);
        ::tcsetattr(slave_, TCSANOW, &raw);
        copy_.setFileName(copyPath);
        if (!copy_.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("cannot write ") + copyPath;
            return false;
        }
        reader_ = std::thread([this] { drain(); });
        return true;
    }

    void close() {
        stop_ = true;
        if (reader_.joinable()) {
            reader_.join();
        }
        for (int* fd : {&slave_, &master_}) {
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
        }
        copy_.close();
    }

    QString terminal() const { return terminal_; }

    QStringList said() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return said_;
    }
    qsizetype count() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return said_.size();
    }

  private:
    void drain() {
        char chunk[65536];
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) {
                continue;
            }
            const ssize_t n = ::read(master_, chunk, sizeof chunk);
            if (n <= 0) {
                continue;
            }
            copy_.write(chunk, n);
            copy_.flush();
            pending_.append(chunk, n);
            parse();
        }
    }

    // "... - SPEECH OUTPUT: 'text'{'established': False}", the text running
    // over several lines where it holds line breaks; a key's name is
    // followed by a space, another voice by " voice=...", a list of voices
    // by "[".
    void parse() {
        static const QRegularExpression utterance(
            QStringLiteral("SPEECH OUTPUT: '(.*?)'(?: voice=\\w+)? ?\\[?\\{'"),
            QRegularExpression::DotMatchesEverythingOption);
        const QString text = QString::fromUtf8(pending_);
        qsizetype used = 0;
        QStringList found;
        for (QRegularExpressionMatchIterator it = utterance.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            found << m.captured(1);
            used = m.capturedEnd();
        }
        if (used > 0) {
            pending_.remove(0, text.left(used).toUtf8().size());
        } else if (!pending_.contains("SPEECH OUTPUT")) {
            // Everything else Orca logs is of no interest: keep the tail a
            // marker may be cut across.
            pending_ = pending_.right(64);
        }
        if (!found.isEmpty()) {
            const std::lock_guard<std::mutex> lock(mutex_);
            said_ << found;
        }
    }

    int master_ = -1;
    int slave_ = -1;
    QString terminal_;
    QFile copy_;
    QByteArray pending_;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    QStringList said_;
};

// `value` as a word of `text`: a "25" said for "250" is not "250".
bool HasWord(const QString& text, const QString& value) {
    const QRegularExpression word(QStringLiteral("(?:^|\\s)") + QRegularExpression::escape(value) +
                                  QStringLiteral("(?:[.,:;]?(?:\\s|$))"));
    return word.match(text).hasMatch();
}

QString Trimmed(QString said) {
    said = said.trimmed();
    if (said.endsWith(QLatin1Char('.'))) {
        said.chop(1);
    }
    return said;
}

QString Control(std::string_view id) {
    return a11y::ExpectedName(*FindControlRow(id));
}

// What a control shows, for the values the walk has set.
QString Shown(std::string_view id, const TControlValues& values) {
    const TInputControl* input = FindFormControl(id);
    if (input == nullptr) {
        return {};
    }
    switch (input->kind) {
        case TInputKind::Edit:
        case TInputKind::Count:
            return QString::fromStdString(values.*input->text);
        case TInputKind::List:
            return FromUtf8(input->items()[static_cast<std::size_t>(values.*input->item)]);
        case TInputKind::Tick:
            break;
    }
    return {};
}

}  // namespace

class TestA11yOrca : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();

    void walkWithOrca();

  private:
    QProcessEnvironment Environment() const;
    // Starts Orca (`*started`: the process is up) and waits until it says
    // that it is on; false with the reason otherwise.
    bool StartOrca(bool* started, QString* whyNot);
    // Waits for the machine-wide turn of this check, then makes sure that
    // no other Orca of this user runs; false with the reason otherwise.
    bool TakeTurn(QString* whyNot);
    void StopSpeechServer();

    using TPredicate = std::function<bool(const QStringList&)>;
    // Waits until what Orca has said since utterance `from` satisfies `heard`.
    bool Hear(qsizetype from, const QString& what, const TPredicate& heard, QString* error) const;
    // Presses `key` and waits until Orca names `id` (its label, unit or
    // caption) and, when `value` is given, says it whole right with the name:
    // in the same utterance or the next.
    bool Focus(const QString& key, std::string_view id, const QString& value, QString* error) const;
    bool Key(const QString& key, QString* error) const { return x_.key({key}, error); }

    TXSession x_;
    TAtspiBus bus_;
    TOrcaSpeech speech_;
    std::unique_ptr<QProcess> orca_;
    int turn_ = -1;
};

void TestA11yOrca::initTestCase() {
    E2E_START_DESKTOP(x_);
    QString why;
    if (test::FindProgram(QStringLiteral("orca")).isEmpty()) {
        QSKIP(qPrintable(NoOrca(QStringLiteral("orca is not installed"))));
    }
    if (!bus_.start(x_.environment(), &why)) {
        QSKIP(qPrintable(NoAtspiBus(why)));
    }
    // Orca runs once for a user: another run of this check waits for this
    // one, and the user's own Orca keeps the check from starting one.
    if (!TakeTurn(&why)) {
        QSKIP(qPrintable(NoOrca(why)));
    }
    bool started = false;
    const bool speaking = StartOrca(&started, &why);
    if (!started) {
        QSKIP(qPrintable(NoOrca(why)));
    }
    QVERIFY2(speaking, qPrintable(why));
}

void TestA11yOrca::cleanupTestCase() {
    test::StopProcess(orca_);
    StopSpeechServer();
    if (turn_ >= 0) {
        ::close(turn_);  // and the lock with it
        turn_ = -1;
    }
    speech_.close();
    bus_.stop();
    x_.stop();
}

QProcessEnvironment TestA11yOrca::Environment() const {
    QProcessEnvironment env = bus_.environment(ProgramEnvironment(x_));
    // A user's own settings of nothing: Orca's and speech-dispatcher's
    // settings, caches and data in the check's folder, GSettings in memory.
    env.insert(QStringLiteral("HOME"), bus_.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), bus_.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), bus_.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), bus_.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("ru"));
    env.remove(QStringLiteral("PYTHONHOME"));
    env.remove(QStringLiteral("PYTHONPATH"));
    env.remove(QStringLiteral("SPEECHD_ADDRESS"));
    return env;
}

bool TestA11yOrca::StartOrca(bool* started, QString* whyNot) {
    *started = false;
    for (const char* folder : {"home", "config/speech-dispatcher", "data", "cache", "orca"}) {
        QDir().mkpath(bus_.filePath(QString::fromLatin1(folder)));
    }
    QFile conf(bus_.filePath(QStringLiteral("config/speech-dispatcher/speechd.conf")));
    if (!conf.open(QIODevice::WriteOnly) || conf.write(kSpeechConf) < 0) {
        *whyNot = QStringLiteral("cannot write speech-dispatcher's settings");
        return false;
    }
    conf.close();
    if (!speech_.open(bus_.filePath(QStringLiteral("orca-debug.txt")), whyNot)) {
        return false;
    }
    orca_ = std::make_unique<QProcess>();
    orca_->setProcessEnvironment(Environment());
    orca_->setProcessChannelMode(QProcess::MergedChannels);
    orca_->setStandardOutputFile(bus_.filePath(QStringLiteral("orca-output.txt")));
    orca_->setChildProcessModifier(test::EndWithParent);
    orca_->start(test::FindProgram(QStringLiteral("orca")),
                 {QStringLiteral("--user-prefs"), bus_.filePath(QStringLiteral("orca")),
                  QStringLiteral("--debug-file"), speech_.terminal()});
    if (!orca_->waitForStarted(30000)) {
        *whyNot = orca_->errorString();
        return false;
    }
    // Orca says that it is on once it listens to the desktop.
    const bool on =
        WaitUntil([this] { return speech_.count() > 0 || orca_->waitForFinished(50); }, 60000);
    // An Orca that ends before it says anything cannot start here (a module
    // of it missing, say); one that runs and stays silent is a failure.
    *started = speech_.count() > 0 || orca_->state() == QProcess::Running;
    if (speech_.count() == 0) {
        QFile output(bus_.filePath(QStringLiteral("orca-output.txt")));
        output.open(QIODevice::ReadOnly);
        *whyNot = (on ? QStringLiteral("Orca ended at start-up: ")
                      : QStringLiteral("Orca said nothing in a minute: ")) +
                  QString::fromUtf8(output.readAll().right(2000));
        return false;
    }
    qInfo().noquote() << "Orca:" << speech_.said().first();
    return true;
}

bool TestA11yOrca::TakeTurn(QString* whyNot) {
    const QString lock = QDir::tempPath() + QStringLiteral("/brickcalc-orca-check.lock");
    turn_ = ::open(lock.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (turn_ < 0) {
        *whyNot = QStringLiteral("cannot open ") + lock;
        return false;
    }
    if (!WaitUntil([this] { return ::flock(turn_, LOCK_EX | LOCK_NB) == 0; }, 300000, 200)) {
        *whyNot = QStringLiteral("another run of this check held Orca for five minutes");
        return false;
    }
    QString pids;
    // pgrep fails when nothing matches.
    test::RunTool(QStringLiteral("pgrep"),
                  {QStringLiteral("-u"), QString::number(::getuid()), QStringLiteral("-x"),
                   QStringLiteral("orca")},
                  &pids);
    if (!pids.trimmed().isEmpty()) {
        *whyNot = QStringLiteral("this user runs Orca already (%1), and Orca runs once a user")
                      .arg(pids.simplified());
        return false;
    }
    return true;
}

// Orca starts speech-dispatcher, which goes on in the background for a
// while after its last client; this check's runtime folder says which it is.
void TestA11yOrca::StopSpeechServer() {
    QFile pid(bus_.filePath(QStringLiteral("runtime/speech-dispatcher/pid/speech-dispatcher.pid")));
    if (pid.open(QIODevice::ReadOnly)) {
        const pid_t server = static_cast<pid_t>(pid.readAll().trimmed().toLongLong());
        if (server > 1) {
            ::kill(server, SIGTERM);
        }
    }
}

bool TestA11yOrca::Hear(qsizetype from, const QString& what, const TPredicate& heard,
                        QString* error) const {
    QStringList since;
    const bool ok = WaitUntil(
        [&] {
            since = speech_.said().mid(from);
            return heard(since);
        },
        30000);
    if (!ok) {
        *error = QStringLiteral("Orca did not say %1; it said: \"%2\"")
                     .arg(what, since.join(QStringLiteral("\" \"")));
    }
    return ok;
}

bool TestA11yOrca::Focus(const QString& key, std::string_view id, const QString& value,
                         QString* error) const {
    const QString name = Control(id);
    const qsizetype from = speech_.count();
    if (!key.isEmpty() && !Key(key, error)) {
        return false;
    }
    return Hear(
        from,
        value.isEmpty() ? QStringLiteral("\"%1\"").arg(name)
                        : QStringLiteral("\"%1\" with \"%2\"").arg(name, value),
        [&](const QStringList& said) {
            for (qsizetype i = 0; i < said.size(); ++i) {
                const qsizetype at = said[i].indexOf(name);
                if (at < 0) {
                    continue;
                }
                if (value.isEmpty()) {
                    return true;
                }
                const QString rest = said[i].mid(at + name.size());
                if (HasWord(rest, value) || (i + 1 < said.size() && HasWord(said[i + 1], value))) {
                    return true;
                }
            }
            return false;
        },
        error);
}

void TestA11yOrca::walkWithOrca() {
    TControlValues values = FirstDisplayValues();
    TProgram program(x_);
    QString id;

    // Start-up: the window by its caption, and the first field with its value.
    qsizetype from = speech_.count();
    E2E_DO(LaunchBrickcalc(x_, program, Environment(), &id, E2E_ERR));
    const QString caption = x_.windowName(id);
    E2E_DO(Hear(
        from, QStringLiteral("the caption"),
        [&](const QStringList& said) {
            return std::any_of(said.begin(), said.end(),
                               [&](const QString& s) { return s.contains(caption); });
        },
        E2E_ERR));
    E2E_DO(Focus(QString(), "Edit_a", Shown("Edit_a", values), E2E_ERR));

    // Every field of the tab order to the window count, each with what it
    // shows; the lists as lists to pick from.
    const std::string_view* const windowCount =
        std::find(std::begin(golden::kTabOrder), std::end(golden::kTabOrder),
                  std::string_view("CSpinEdit_WindowCount"));
    QVERIFY(windowCount != std::end(golden::kTabOrder));
    for (const std::string_view field :
         std::span(std::begin(golden::kTabOrder) + 1, windowCount + 1)) {
        from = speech_.count();
        E2E_DO(Focus(QStringLiteral("Tab"), field, Shown(field, values), E2E_ERR));
        for (const QString& said : speech_.said().mid(from)) {
            QVERIFY2(!said.contains(kEditableList), qPrintable(said));
        }
    }

    // Up steps the count, and Orca says each new value.
    for (const char* count : {"1", "2"}) {
        from = speech_.count();
        E2E_DO(Key(QStringLiteral("Up"), E2E_ERR));
        E2E_DO(Hear(
            from, QStringLiteral("the count %1").arg(QLatin1String(count)),
            [&](const QStringList& said) { return said.contains(QLatin1String(count)); }, E2E_ERR));
    }
    values.CSpinEdit_WindowCount = "2";
    // Orca's "where am I" (the keypad's Enter) tells the count box itself.
    E2E_DO(Focus(QStringLiteral("KP_Enter"), "CSpinEdit_WindowCount",
                 Shown("CSpinEdit_WindowCount", values), E2E_ERR));

    // Down on the closed list picks the next preset, heard as the new item.
    E2E_DO(
        Focus(QStringLiteral("Tab"), "ComboBox_Window", Shown("ComboBox_Window", values), E2E_ERR));
    values.ComboBox_Window = 1;
    ApplyPreset(TControlId::ComboBox_Window, 1, values);
    const QString item = Shown("ComboBox_Window", values);
    from = speech_.count();
    E2E_DO(Key(QStringLiteral("Down"), E2E_ERR));
    E2E_DO(Hear(
        from, QStringLiteral("the item \"%1\"").arg(item),
        [&](const QStringList& said) {
            return std::any_of(said.begin(), said.end(),
                               [&](const QString& s) { return Trimmed(s) == item; });
        },
        E2E_ERR));

    // Enter calculates: the report is announced by the pane's name and its
    // first line, and the focus stays in the list (Tab goes on from there).
    const TExpectedReport report = ExpectedReport(values);
    QVERIFY2(report.error.isEmpty(), qPrintable(report.error));
    const QString pane = Control("RichEdit");
    const QString firstLine = report.lines.first();
    from = speech_.count();
    E2E_DO(Key(QStringLiteral("Return"), E2E_ERR));
    E2E_DO(Hear(
        from, QStringLiteral("the report announced"),
        [&](const QStringList& said) {
            const qsizetype at = said.indexOf(QRegularExpression(
                QStringLiteral(".*") + QRegularExpression::escape(pane) + QStringLiteral(".*")));
            return at >= 0 && at + 1 < said.size() && Trimmed(said[at + 1]) == firstLine;
        },
        E2E_ERR));
    for (const char* next : {"Edit_WindowHeight", "Edit_WindowWidth", "CheckBox_WindowS",
                             "CSpinEdit_DoorCount", "ButtonCalc", "ButtonPrint"}) {
        E2E_DO(Focus(QStringLiteral("Tab"), next, Shown(next, values), E2E_ERR));
    }
    // The pane by its name, then its first line.
    E2E_DO(Focus(QStringLiteral("Tab"), "RichEdit", firstLine, E2E_ERR));

    // A zero brick length: the error box, read as the alert it is.
    for (const char* next : {"Edit_a", "Edit_b", "Edit_h", "ComboBox_Brick"}) {
        E2E_DO(Focus(QStringLiteral("Tab"), next, QString(), E2E_ERR));
    }
    E2E_DO(
        Focus(QStringLiteral("Tab"), "Edit_BrickLong", Shown("Edit_BrickLong", values), E2E_ERR));
    values.Edit_BrickLong = "0";
    const TExpectedReport partial = ExpectedReport(values);
    QCOMPARE(partial.error, QStringLiteral("Floating point division by zero"));
    E2E_DO(x_.typeText(QStringLiteral("0"), E2E_ERR));
    from = speech_.count();
    E2E_DO(Key(QStringLiteral("Return"), E2E_ERR));
    E2E_DO(Hear(
        from, QStringLiteral("the error and the box's OK button"),
        [&](const QStringList& said) {
            const QString all = said.join(QLatin1Char('\n'));
            return all.contains(partial.error + QLatin1Char('.')) &&
                   std::any_of(said.begin(), said.end(),
                               [](const QString& s) { return s.startsWith(QLatin1String("OK")); });
        },
        E2E_ERR));
    // Enter is the box's OK; the focus is back in the field.
    E2E_DO(Focus(QStringLiteral("Return"), "Edit_BrickLong", QStringLiteral("0"), E2E_ERR));

    E2E_DO(CloseAndExpectZero(x_, program, id, E2E_ERR));

    // All of it went through speech-dispatcher, silent as it is here.
    QFile debug(bus_.filePath(QStringLiteral("orca-debug.txt")));
    QVERIFY(debug.open(QIODevice::ReadOnly));
    QVERIFY2(debug.readAll().contains("SPEECH DISPATCHER: Speaking"),
             "Orca spoke without speech-dispatcher");
}

QTEST_GUILESS_MAIN(TestA11yOrca)
#include "tst_a11y_orca.moc"
