// Start-up benchmark, the product's side: the same steps as RunBrickCalc (the
// Qt application from the program name alone, the application object, the
// shared look, the icon, the window with its creation handler, show), ended
// at the window's first exposure. Run without arguments for a measurement;
// `--describe` prints the window's widget mix instead (startup.sh compares it
// with the floor's).

#include <QApplication>
#include <cstring>
#include <memory>

#include "bench/first_show.h"
#include "ui/application.h"
#include "ui/main_window.h"
#include "ui/pictures.h"

int main(int argc, char** argv) {
    const bool describe = argc > 1 && std::strcmp(argv[1], "--describe") == 0;
    char* qtArgv[] = {argv[0], nullptr};
    int qtArgc = 1;
    QApplication qt(qtArgc, qtArgv);
    brickcalc::TApplication application;
    brickcalc::PrepareLook();
    QApplication::setWindowIcon(brickcalc::ApplicationIcon());
    application.MainFormOnTaskBar = true;
    const auto form = std::make_unique<brickcalc::TFormCalc>();
    if (describe) {
        brickcalc::bench::DescribeWidgets(*form);
        return 0;
    }
    brickcalc::bench::TQuitAtFirstShow quit(form.get());
    form->show();
    return QApplication::exec();
}
