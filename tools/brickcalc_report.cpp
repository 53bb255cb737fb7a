// brickcalc-report: the lines of the result pane for given control values.
//
//   argv (NAME=TEXT)... --> TControlValues (report_arguments.h)
//   --> ReadBrickInput --> RunCalculation into a TReportLines
//   --> the pane's lines on standard output, one per line, UTF-8.
//
// An arithmetic error ends the calculation as in the window: the lines the
// pane then holds are printed, the error box's text goes to standard error
// and the exit code is 1. Bad arguments are reported before anything is
// computed (exit code 2). Nothing here formats a number: every digit comes
// from the engine, which is the window's own report path.

#include <clocale>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/estimate.h"
#include "tools/report_arguments.h"

namespace {

constexpr int kExitArithmetic = 1;
constexpr int kExitBadArguments = 2;
constexpr int kExitOutputFailed = 3;

bool WriteLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() ||
            std::fputc('\n', stdout) == EOF) {
            return false;
        }
    }
    return std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    // As the window does (Qt takes the C locale from the environment), so that
    // the tool meets the same regional settings; no digit may depend on them.
    std::setlocale(LC_ALL, "");

    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const brickcalc::TReportArguments parsed = brickcalc::ParseReportArguments(args);
    if (parsed.help) {
        const std::string usage = brickcalc::ReportUsage();
        const bool written = std::fputs(usage.c_str(), stdout) >= 0;
        return written && std::fflush(stdout) == 0 ? 0 : kExitOutputFailed;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "brickcalc-report: %s\n", parsed.error.c_str());
        return kExitBadArguments;
    }

    brickcalc::TReportLines pane;  // a fresh window's pane: empty
    int status = 0;
    std::string error;
    try {
        brickcalc::RunCalculation(
            brickcalc::ReadBrickInput(brickcalc::ControlsFor(parsed.assignments)), pane);
    } catch (const brickcalc::ArithmeticError& e) {
        error = brickcalc::ErrorBoxText(e.what());
        status = kExitArithmetic;
    }
    if (!WriteLines(pane.lines)) {
        std::fputs("brickcalc-report: cannot write the report\n", stderr);
        return kExitOutputFailed;
    }
    if (status != 0) {
        std::fprintf(stderr, "%s\n", error.c_str());
    }
    return status;
}
