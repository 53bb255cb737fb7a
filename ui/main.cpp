// The program entry: everything happens in RunBrickCalc, which reads no
// command line and always returns 0.
#include "ui/application.h"

int main(int /*argc*/, char** argv) {
    return brickcalc::RunBrickCalc(argv[0]);
}
