// The program entry and its start-up.
//
// `RunBrickCalc` is the whole life of the process: it picks the window
// platform (`ChoosePlatform`: X11 where the desktop offers it, Wayland where
// it offers nothing else, whatever QT_QPA_PLATFORM asks for), makes the Qt
// application from the program name alone (no argument reaches Qt), builds
// the one window `TFormCalc` (whose look and creation handler come with its
// construction), runs the event loop until the window is closed and returns
// 0 whatever happened. The command line is never read.
#include <QApplication>
#include <QString>
#include <cstdlib>
#include <exception>
#include <memory>

#include "ui/application.h"
#include "ui/main_window.h"
#include "ui/pictures.h"
#include "ui/placement.h"

namespace brickcalc {
namespace {

int RunBrickCalc(const char* programName) {
    // Where the desktop offers X11 beside Wayland, the window goes through
    // X11 (XWayland): there it opens at its designed place and is fitted to
    // the screen, and its lists and hints are kept on the screen, since the
    // program knows where its window is. A Wayland client is never told its
    // place, so none of that can hold there.
    const char* platform = ChoosePlatform(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"));
    if (platform != nullptr) {
        qputenv("QT_QPA_PLATFORM", platform);
    }
    // Qt sees the program name and nothing else: no argument can change what
    // the program does.
    char name[] = "brickcalc";
    char* argv[] = {programName != nullptr ? const_cast<char*>(programName) : name, nullptr};
    int argc = 1;
    QApplication qt(argc, argv);
    // The choice is the window's alone: the browser that the site link
    // starts inherits the environment the user gave the program.
    if (platform != nullptr) {
        qunsetenv("QT_QPA_PLATFORM");
    }
    const auto framedPlaces = TrackFramedPlaces();
    TApplication application;
    try {
        QApplication::setWindowIcon(ApplicationIcon());
        application.MainFormOnTaskBar = true;
        // Construction builds the window and runs its creation handler.
        const auto form = std::make_unique<TFormCalc>();
        form->show();
        QApplication::exec();
    } catch (const std::exception& e) {
        application.ShowException(QString::fromUtf8(e.what()));
    } catch (...) {
        application.ShowException(QString());
    }
    return 0;
}

}  // namespace
}  // namespace brickcalc

int main(int /*argc*/, char** argv) {
    return brickcalc::RunBrickCalc(argv[0]);
}
