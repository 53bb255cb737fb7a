// A private X display for the end-to-end checks, and a user's hands on it.
//
// `TXSession::start` runs Xvfb on a display number that Xvfb picks itself
// (`-displayfd`), closed to every client without the session's own cookie
// (a temporary XAUTHORITY file), and Openbox on it as Debian configures it,
// with none of the user's settings, so that a program started with
// `environment()` gets a managed, framed window with a close box. Everything
// the checks do to that display goes through the tools a user's desktop
// offers, run as separate processes:
//
//   xdotool   pointer, keyboard, finding windows by caption and process
//   wmctrl    closing a window the way its close box does
//   xwininfo  where a window's client area lies on the screen (xdotool's own
//             geometry counts the frame twice under a reparenting manager)
//   xprop     frame extents, window type, transient-for
//   xclip     the clipboard, read and primed with a marker text
//   import    screenshots
//
// `TProgram` is one started program: its process, its main window found by
// caption, and its exit. Every wait polls its condition until a generous
// deadline; nothing here sleeps for a fixed time in the hope that the program
// has caught up. The destructors stop what was started (Xvfb, Openbox, xclip,
// the program), and each child is also told to end when the test process dies.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "tests/support/tools.h"

namespace brickcalc::e2e {

// Polls `condition` every `intervalMs` until it holds or `timeoutMs` passes.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 30000, int intervalMs = 50);

// Tools run to their end as the print tests run theirs.
using test::RunTool;

struct TWindowInfo {
    QString id;    // decimal, as xdotool writes it
    QRect client;  // the client area, in screen coordinates
    bool viewable = false;
    bool overrideRedirect = false;  // popups and hints
};

class TXSession {
  public:
    TXSession();
    ~TXSession();
    TXSession(const TXSession&) = delete;
    TXSession& operator=(const TXSession&) = delete;

    // Starts Xvfb with one screen of `screenSize`; false with the reason
    // when there is no X server to be had.
    bool start(QString* whyNot, QSize screenSize = {1920, 1440});
    // Starts Openbox and waits until it manages the screen.
    bool startWindowManager(QString* error);
    void stop();

    QString display() const { return display_; }
    // The process environment plus DISPLAY and XAUTHORITY of this display.
    QProcessEnvironment environment() const;

    // Runs an X tool against this display.
    bool tool(const QString& program, const QStringList& args, QString* output = nullptr,
              QString* error = nullptr) const;

    // Visible windows whose WM_CLASS instance is `className`, with their
    // geometry; popups and hints included.
    QList<TWindowInfo> visibleWindows(const QString& className, QString* error = nullptr) const;
    bool windowInfo(const QString& id, TWindowInfo* info, QString* error = nullptr) const;
    // Left, right, top, bottom of the manager's frame round a client window.
    bool frameExtents(const QString& id, QMargins* extents, QString* error = nullptr) const;
    // One property as xprop prints it ("_NET_WM_WINDOW_TYPE(ATOM) = ...").
    QString property(const QString& id, const QString& name) const;
    QString activeWindow() const;
    // The desktop's work area as the window manager publishes it
    // (_NET_WORKAREA): the screen less the window manager's panels.
    bool workArea(QRect* area, QString* error = nullptr) const;
    QString windowName(const QString& id) const;

    // A click: the pointer goes to `screen`, presses and releases the left
    // button, and is parked in the screen's corner at once, so that no
    // pop-up hint grows under the next click. Returns once the click has
    // been passed on to the window it landed in.
    bool click(QPoint screen, QString* error = nullptr, int repeat = 1) const;
    bool pointer(QPoint* at) const;
    // The pointer goes to `screen` and rests there, no button pressed, as a
    // hand resting on the mouse leaves it; returns once the server has it there.
    bool movePointer(QPoint screen, QString* error = nullptr) const;
    bool typeText(const QString& text, QString* error = nullptr) const;
    // xdotool key names, e.g. "ctrl+a", "Return", "Down".
    bool key(const QStringList& keys, QString* error = nullptr) const;

    // The clipboard's text; false while no one offers text on it.
    bool clipboard(QString* text) const;
    // Makes `marker` the clipboard's text (an xclip of this session keeps it
    // until another client takes the clipboard) and waits until it reads back.
    bool primeClipboard(const QString& marker, QString* error);
    // Waits until the clipboard holds text other than `marker`.
    bool waitForClipboardChange(const QString& marker, QString* text, int timeoutMs = 30000) const;

    bool screenshot(const QString& path, QString* error = nullptr) const;

    QString logs() const;  // Xvfb's and Openbox's output, for failure messages

  private:
    QString path(const QString& name) const;
    void stopClipboardOwner();

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> manager_;
    std::unique_ptr<QProcess> clipboardOwner_;
    QString display_;
};

// One run of a program on the session's display.
class TProgram {
  public:
    explicit TProgram(const TXSession& session);
    ~TProgram();  // a program still running is ended: a check failed midway
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    bool start(const QString& program, const QProcessEnvironment& env, QString* error);
    qint64 pid() const;

    // Waits for a visible, managed window of this process whose caption
    // contains `captionPart` (a plain text, not a pattern); its id.
    bool waitForWindow(const QString& captionPart, QString* id, QString* error,
                       int timeoutMs = 60000) const;
    // Closes the window through the window manager, as its close box does:
    // the manager asks the program to close it (WM_DELETE_WINDOW).
    bool close(const QString& id, QString* error) const;
    // Waits for the process to end; false if it is still running.
    bool waitForExit(int* exitCode, QProcess::ExitStatus* status, int timeoutMs = 30000);

    QString output() const;  // what the program wrote so far

  private:
    const TXSession& session_;
    std::unique_ptr<QProcess> process_;
};

}  // namespace brickcalc::e2e
