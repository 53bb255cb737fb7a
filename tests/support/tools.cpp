/*
 * Runs outside programs for the tests and stops the helper processes they start. Both RunTool
 * overloads find the program through FindProgram, start it, close its input and wait for it, and
 * report each failure through SetError. The short overload only adds the C locale to this
 * process's environment before calling the long one. StopProcess escalates from terminate to kill
 * and then drops the QProcess.
 */
#include "tests/support/tools.h"

#include <QStandardPaths>

#include <signal.h>
#include <sys/prctl.h>

namespace brickcalc::test {

QString FindProgram(const QString& name) {
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty()) {
        // The system folders are searched only when PATH has no match, so a copy found on PATH
        // wins over one in /usr/sbin.
        found = QStandardPaths::findExecutable(
            name, {"/usr/sbin", "/sbin", "/usr/bin", "/usr/local/bin", "/bin"});
    }
    return found;
}

void SetError(QString* error, const QString& text) {
    if (error != nullptr) {
        *error = text;
    }
}

bool RunTool(const QString& program, const QStringList& args, const QProcessEnvironment& env,
             QString* output, QString* error, int timeoutMs) {
    const QString path = FindProgram(program);
    if (path.isEmpty()) {
        SetError(error, program + " is not installed");
        return false;
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(path, args);
    // The same timeoutMs bounds the start and then, separately, the finish, so one run can take up
    // to about twice that long.
    if (!process.waitForStarted(timeoutMs)) {
        SetError(error, program + " did not start: " + process.errorString());
        return false;
    }
    // With stdin closed, a tool that reads its input sees end of file at once instead of blocking
    // until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        // After a timeout the tool is killed and waited for before returning, so no running child
        // is left behind when process goes out of scope.
        process.kill();
        process.waitForFinished();
        SetError(error, program + " did not finish in time");
        return false;
    }
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // The output is handed back even when the tool failed, so a caller can still look at what it
    // printed.
    if (output != nullptr) {
        *output = out;
    }
    // A crash counts as a failure even with exit code 0; the message carries stderr first, then
    // stdout.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        SetError(error, QStringLiteral("%1 %2 failed (%3): %4%5")
                            .arg(program, args.join(u' '))
                            .arg(process.exitCode())
                            .arg(err, out));
        return false;
    }
    return true;
}

bool RunTool(const QString& program, const QStringList& args, QString* output, QString* error,
             int timeoutMs) {
    // The tools' answers are read as English text, whatever the test's locale.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    return RunTool(program, args, environment, output, error, timeoutMs);
}

void EndWithParent() {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

void StopProcess(std::unique_ptr<QProcess>& process) {
    if (!process) {
        return;
    }
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        // The process gets 15 s after SIGTERM and 5 s more after kill; if it is still running
        // after that, it is released anyway.
        if (!process->waitForFinished(15000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    process.reset();
}

}  // namespace brickcalc::test
