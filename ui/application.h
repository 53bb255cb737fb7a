// The application object and the look every window of the program shares.
//
// `TApplication` carries the settings the window and the error box read: the
// hint timing and the title of every error box. `PrepareLook` registers the
// program's face and style once; `ChoosePlatform` is the window platform the
// start-up (ui/main.cpp) asks Qt for.
#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace brickcalc {

class TApplication {
  public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Hint timing in milliseconds; the values are those a fresh application
    // has, and the window's creation handler sets its own.
    int HintPause = 500;       // rest before a hint shows
    int HintHidePause = 2500;  // how long a hint stays
    int HintShortPause = 0;    // moving on to another control while a hint shows
    bool ShowHint = true;
    bool MainFormOnTaskBar = false;

    // Title of every error box: the executable's file name without its
    // directory, cut at its first ".", every character after the first in
    // lower case.
    QString Title;

    // Shows a failure in the error box, modal over the active window.
    void ShowException(const QString& message) const;
};

// The one application object while a `TApplication` exists (the program's, or
// a test's); null otherwise.
extern TApplication* Application;

QString TitleFromExecutable(const QString& path);

// Registers the Tahoma that fonts-wine ships (fontconfig does not scan its
// folder) with this process, and sets the application style the layout is
// drawn for. The window does it when it is built, so that a window made by a
// test looks as the program's does; later calls do nothing.
void PrepareLook();

// Tahoma, character height 11 (8 pt at 96 DPI): every control's font.
QFont ControlFont();
// Tahoma, character height 16 (12 pt): the result pane's font on screen.
QFont PaneFont();
// The pane's font for printing: Tahoma 12 pt.
QFont PanePrintFont();

// The window platform the program asks Qt for, given the environment's
// QT_QPA_PLATFORM and DISPLAY: null to leave Qt's own choice alone (the
// user's request, or a desktop without X11, where Qt goes to Wayland), and
// X11 first, Wayland after, when an X display is offered.
const char* ChoosePlatform(const char* requested, const char* x11Display);

}  // namespace brickcalc
