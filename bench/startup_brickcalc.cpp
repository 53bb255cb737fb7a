// Start-up benchmark, the product's side: the program itself, built from its
// own entry (ui/main.cpp: the platform choice, the Qt application from the
// program name alone, the application object, the icon, the window with its
// creation handler, show), ended at the window's first exposure. Run without
// arguments for a measurement; `--describe` prints the window's widget mix at
// that moment instead (startup.sh compares it with the floor's).
//
// The program's entry reads no command line, so the watch is set up before
// it runs: a constructor function, which the C library calls with the
// program's arguments, registers a Qt start-up routine that starts watching
// as soon as the program has made its Qt application.

#include <QCoreApplication>
#include <cstring>

#include "bench/first_show.h"
#include "ui/main_window.h"

namespace {

bool describe = false;

void WatchFirstShow() {
    new brickcalc::bench::TQuitAtFirstShow([] { return brickcalc::FormCalc; }, describe);
}

// glibc passes argc and argv to the functions of .init_array.
__attribute__((constructor)) void SetUpWatch(int argc, char** argv) {
    describe = argc > 1 && std::strcmp(argv[1], "--describe") == 0;
    qAddPreRoutine(WatchFirstShow);
}

}  // namespace
