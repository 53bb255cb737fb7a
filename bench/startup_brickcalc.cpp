// Start-up benchmark, the product's side: the program's own start-up
// (RunBrickCalc: the Qt application from the program name alone, the
// application object, the icon, the window with its creation handler, show),
// ended at the window's first exposure. Run without arguments for a
// measurement; `--describe` prints the window's widget mix at that moment
// instead (startup.sh compares it with the floor's).

#include <QCoreApplication>
#include <cstring>

#include "bench/first_show.h"
#include "ui/application.h"
#include "ui/main_window.h"

namespace {

bool describe = false;

// Runs as soon as RunBrickCalc has made the Qt application.
void WatchFirstShow() {
    new brickcalc::bench::TQuitAtFirstShow([] { return brickcalc::FormCalc; }, describe);
}

}  // namespace

int main(int argc, char** argv) {
    describe = argc > 1 && std::strcmp(argv[1], "--describe") == 0;
    qAddPreRoutine(WatchFirstShow);
    return brickcalc::RunBrickCalc(argv[0]);
}
