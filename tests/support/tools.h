// Command-line tools and helper processes for the tests that leave the test
// process: the private CUPS scheduler and its tools, the X server, its window
// manager and the X tools. Every wait is bounded, every failure comes back
// as a reason in words, and a helper process is stopped before it is let go.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

namespace brickcalc::test {

// The program's full path, looked up on PATH and then in the system's own
// program folders (cupsd lives in /usr/sbin); empty when it is not installed.
QString FindProgram(const QString& name);

// Sets `*error` when an error is asked for.
void SetError(QString* error, const QString& text);

// Runs a command-line tool to its end in `env`; false when it cannot start,
// fails or times out, with the reason (its output included) in `error`.
bool RunTool(const QString& program, const QStringList& args, const QProcessEnvironment& env,
             QString* output, QString* error = nullptr, int timeoutMs = 60000);
// The same in this process's environment under the C locale, so that the
// tool's answers are English whatever the test's locale.
bool RunTool(const QString& program, const QStringList& args, QString* output,
             QString* error = nullptr, int timeoutMs = 60000);

// For QProcess::setChildProcessModifier: the child gets SIGTERM when the test
// process dies, so a crashed test leaves no server behind.
void EndWithParent();

// Asks a helper process to end, kills it if it does not within 15 s, and
// releases it.
void StopProcess(std::unique_ptr<QProcess>& process);

}  // namespace brickcalc::test
