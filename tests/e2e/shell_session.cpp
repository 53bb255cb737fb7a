/*
 * Runs GNOME Shell nested on Xvfb for the end-to-end checks and talks to it over D-Bus. `start`
 * discards any earlier run, builds a private home (`prepareHome` copies the checks' extension and
 * writes a GSettings key file), starts two private buses, and launches the shell with an
 * environment pointing at them. It then waits first for an `eval-ready` file in that home and
 * then, through `waitFor`, for the shell to finish starting. `eval` sends JavaScript through gdbus
 * using the environment saved by `start`, so it reaches only the private session bus; `waitFor`
 * and `screenshot` are built on it. `stop`, which the destructor also calls, ends the shell and
 * both buses.
 */
#include "tests/e2e/shell_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <utility>

#include "tests/support/tools.h"

namespace brickcalc::e2e {

using test::SetError;

namespace {

// The extension's id: the folder it is copied into and the single entry in enabled-extensions.
const QString kExtension = QStringLiteral("eval@checks.brickcalc");

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // True only when every byte was written; the file closes when `file` goes out of scope.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// gdbus writes the reply as GVariant text: "(true, 'value')", the string
// in single quotes (double ones where it holds a single quote and no double
// one) with its quotes and backslashes escaped.
bool ReadEvalReply(const QString& reply, bool* success, QString* value) {
    // Group 1 is the success flag, group 2 a single-quoted string and group 3 a double-quoted one;
    // DotMatchesEverything lets a value span lines.
    static const QRegularExpression form(
        QStringLiteral("^\\((true|false), (?:'(.*)'|\"(.*)\")\\)$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(reply.trimmed());
    if (!m.hasMatch()) {
        return false;
    }
    *success = m.captured(1) == QStringLiteral("true");
    // Only one of the quoted groups can match. An empty single-quoted value falls through to group
    // 3, which is also empty, so the result is the same.
    const QString escaped = m.capturedLength(2) > 0 ? m.captured(2) : m.captured(3);
    value->clear();
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        QChar c = escaped.at(i);
        // A backslash in the last position is kept as it is. Any other escaped character, such as
        // \' or \\, is kept without its backslash.
        if (c == u'\\' && i + 1 < escaped.size()) {
            c = escaped.at(++i);
            if (c == u'n') {
                c = u'\n';
            } else if (c == u't') {
                c = u'\t';
            } else if (c == u'u' && i + 4 < escaped.size()) {
                bool hex = false;
                const ushort code = escaped.mid(i + 1, 4).toUShort(&hex, 16);
                if (hex) {
                    c = QChar(code);
                    i += 4;
                }
            }
        }
        value->append(c);
    }
    return true;
}

}  // namespace

TShellSession::TShellSession(TShellDesktop desktop) : desktop_(std::move(desktop)) {}

TShellSession::~TShellSession() {
    stop();
}

QString TShellSession::runtimeDir() const {
    return SessionRuntimeDir(dir_);
}

QString TShellSession::home() const {
    return dir_ != nullptr ? dir_->filePath(QStringLiteral("home")) : QString();
}

bool TShellSession::prepareHome(QString* whyNot) const {
    const QDir home(this->home());
    // Relative to the private home; the shell looks for user extensions under a folder named by
    // the extension's id.
    const QString extension = QStringLiteral(".local/share/gnome-shell/extensions/") + kExtension;
    const QString settings = QStringLiteral(".config/glib-2.0/settings");
    if (!home.mkpath(extension) || !home.mkpath(settings) ||
        !home.mkpath(QStringLiteral(".cache")) || !home.mkpath(QStringLiteral(".local/state"))) {
        SetError(whyNot, QStringLiteral("cannot make the shell's home folder"));
        return false;
    }
    // Only these two files are copied from `desktop_.extensionDir`.
    for (const QString& name : {QStringLiteral("metadata.json"), QStringLiteral("extension.js")}) {
        if (!QFile::copy(QDir(desktop_.extensionDir).filePath(name),
                         home.filePath(extension + QLatin1Char('/') + name))) {
            SetError(whyNot, QStringLiteral("cannot copy the shell's extension from ") +
                                 desktop_.extensionDir);
            return false;
        }
    }
    // GVariant text: a list of strings.
    QStringList favourites;
    for (const QString& id : desktop_.favourites) {
        // Each id is single-quoted, so {"a.desktop", "b.desktop"} gives
        // favorite-apps=['a.desktop', 'b.desktop'], and an empty list gives [].
        favourites << QLatin1Char('\'') + id + QLatin1Char('\'');
    }
    const QString keyfile = QStringLiteral(
                                "[org/gnome/shell]\n"
                                "enabled-extensions=['%1']\n"
                                "favorite-apps=[%2]\n"
                                "welcome-dialog-last-shown-version='999'\n")
                                .arg(kExtension, favourites.join(QStringLiteral(", ")));
    if (!WriteFile(home.filePath(settings + QStringLiteral("/keyfile")), keyfile.toUtf8())) {
        SetError(whyNot, QStringLiteral("cannot write the shell's settings"));
        return false;
    }
    return true;
}

bool TShellSession::start(const TXSession& x, QSize output, QString* whyNot) {
    // A repeated start first ends the previous shell and buses, and `dir_` is then replaced with a
    // new folder.
    stop();
    const QString shell = test::FindProgram(QStringLiteral("gnome-shell"));
    if (shell.isEmpty()) {
        SetError(whyNot, QStringLiteral("gnome-shell is not installed"));
        return false;
    }
    if (test::FindProgram(QStringLiteral("gdbus")).isEmpty()) {
        SetError(whyNot, QStringLiteral("gdbus is not installed"));
        return false;
    }
    dir_ = MakeSessionFolder(QStringLiteral("gnome-shell"), whyNot);
    if (dir_ == nullptr || !prepareHome(whyNot)) {
        return false;
    }
    QString why;
    sessionBus_ = std::make_unique<TAtspiBus>();
    systemBus_ = std::make_unique<TAtspiBus>();
    // Both buses report their failure into the same `why`; the system bus is not started if the
    // session bus fails.
    if (!sessionBus_->start(x.environment(), &why) || !systemBus_->start(x.environment(), &why)) {
        SetError(whyNot, QStringLiteral("no D-Bus for the shell: ") + why);
        return false;
    }

    QProcessEnvironment env = compositorEnvironment(sessionBus_->environment(x.environment()));
    // The second bus stands in as the system bus. Its address is read from the session-bus
    // variable it reports for an empty environment.
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
               systemBus_->environment(QProcessEnvironment())
                   .value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")));
    env.insert(QStringLiteral("HOME"), home());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home() + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home() + QStringLiteral("/.local/state"));
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    env.insert(QStringLiteral("XDG_DATA_DIRS"),
               desktop_.dataDir + QStringLiteral(":/usr/local/share:/usr/share"));
    env.insert(QStringLiteral("PATH"),
               desktop_.binDir + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // The nested output's size; mutter's own default is 800 x 600.
    env.insert(QStringLiteral("MUTTER_DEBUG_DUMMY_MODE_SPECS"),
               QStringLiteral("%1x%2").arg(output.width()).arg(output.height()));
    // Kept for `eval`, whose gdbus calls must reach this shell's session bus rather than the
    // machine's.
    env_ = env;

    // The process id keeps the Wayland socket name apart from that of another check run at the
    // same time.
    socket_ = QStringLiteral("brickcalc-shell-%1").arg(QCoreApplication::applicationPid());
    shell_ = std::make_unique<QProcess>();
    shell_->setProcessEnvironment(env);
    shell_->setProcessChannelMode(QProcess::MergedChannels);
    // Merged stdout and stderr go to shell.out, which `logs` reads back for error messages.
    shell_->setStandardOutputFile(dir_->filePath(QStringLiteral("shell.out")));
    shell_->setChildProcessModifier(test::EndWithParent);
    shell_->start(
        shell, {QStringLiteral("--nested"), QStringLiteral("--wayland"), QStringLiteral("--no-x11"),
                QStringLiteral("--wayland-display=") + socket_});
    if (!shell_->waitForStarted(30000)) {
        SetError(whyNot, QStringLiteral("gnome-shell did not start: ") + shell_->errorString());
        return false;
    }
    // The wait also ends if the shell exits. The check below tells that case apart from a marker
    // that actually appeared.
    const bool ready = WaitUntil(
        [&] {
            return QFile::exists(home() + QStringLiteral("/eval-ready")) ||
                   shell_->state() != QProcess::Running;
        },
        60000);
    if (!ready || shell_->state() != QProcess::Running) {
        SetError(whyNot, QStringLiteral("gnome-shell did not load its extension: ") + logs());
        return false;
    }
    // Once the extension answers, this polls until the shell's layout manager reports that startup
    // is over.
    if (!waitFor(QStringLiteral("!imports.ui.main.layoutManager._startingUp"), &why)) {
        SetError(whyNot, QStringLiteral("gnome-shell did not finish starting: ") + why);
        return false;
    }
    return true;
}

void TShellSession::stop() {
    test::StopProcess(shell_);
    sessionBus_.reset();
    systemBus_.reset();
}

QString TShellSession::logs() const {
    return SessionFileText(dir_, QStringLiteral("shell.out"));
}

// Needs a successful `start`, since it relies on `env_` and the shell's bus name. `json` may be
// null when only success matters.
bool TShellSession::eval(const QString& expression, QString* json, QString* error) const {
    QString reply;
    if (!RunTool(QStringLiteral("gdbus"),
                 {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                  QStringLiteral("org.gnome.Shell"), QStringLiteral("--object-path"),
                  QStringLiteral("/org/gnome/Shell"), QStringLiteral("--method"),
                  QStringLiteral("org.gnome.Shell.Eval"), expression},
                 env_, &reply, error)) {
        return false;
    }
    bool success = false;
    QString value;
    // A reply that does not have the (bool, string) shape is reported along with its raw text.
    if (!ReadEvalReply(reply, &success, &value)) {
        SetError(error, QStringLiteral("an answer from gnome-shell that is not Eval's: ") + reply);
        return false;
    }
    // On failure the shell puts its error text in the string part, and that text goes into
    // `error`.
    if (!success) {
        SetError(error,
                 QStringLiteral("gnome-shell could not evaluate %1: %2").arg(expression, value));
        return false;
    }
    if (json != nullptr) {
        *json = value;
    }
    return true;
}

// Polls every 200 ms for up to 60 s. Only the exact JSON text true counts, so a string "true"
// would not. Failed calls are retried, and the last value and error are reported if time runs out.
bool TShellSession::waitFor(const QString& expression, QString* error) const {
    QString value;
    QString why;
    const bool held =
        WaitUntil([&] { return eval(expression, &value, &why) && value == QStringLiteral("true"); },
                  60000, 200);
    if (!held) {
        SetError(error, QStringLiteral("%1 never held (last: %2 %3)").arg(expression, value, why));
    }
    return held;
}

bool TShellSession::screenshot(const QString& path, QString* error) const {
    // The shell writes the picture asynchronously; it is renamed into place
    // only once complete.
    const QString part = path + QStringLiteral(".part");
    // Removing the old picture first means the wait below can see only the picture this call
    // writes.
    QFile::remove(path);
    // The expression ends in `true` so that Eval returns at once, while the capture finishes later
    // in its callback.
    const QString expression =
        QStringLiteral(
            "const {Gio, Shell} = imports.gi;"
            "const part = Gio.File.new_for_path('%1');"
            "const stream = part.replace(null, false, Gio.FileCreateFlags.NONE, null);"
            "new Shell.Screenshot().screenshot(false, stream, (shot, result) => {"
            "  try { shot.screenshot_finish(result); } catch (e) { logError(e); }"
            "  stream.close(null);"
            "  part.move(Gio.File.new_for_path('%2'), Gio.FileCopyFlags.OVERWRITE, null, null);"
            "});"
            "true")
            .arg(part, path);
    if (!eval(expression, nullptr, error)) {
        return false;
    }
    // The file appears only when the shell's callback moves the .part file into place.
    if (!WaitUntil([&] { return QFile::exists(path); })) {
        SetError(error, QStringLiteral("gnome-shell wrote no screenshot: ") + logs());
        return false;
    }
    return true;
}

}  // namespace brickcalc::e2e
