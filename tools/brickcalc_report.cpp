// brickcalc-report: the lines of the result pane for given control values.
//
//   argv (NAME=TEXT)... --> TControlValues (report_arguments.h)
//   --> ReadBrickInput --> RunCalculation into a TReportLines
//   --> the pane's lines on standard output, one per line, UTF-8.
//
// With --json the same estimate goes out as one JSON object, and with
// --json-lines standard input holds one object of control values per line,
// each answered with such an object (report_json.h). --describe prints the
// form itself as one JSON object, and --csv the estimate as a spreadsheet
// (report_csv.h). Order inputs, or --order, add the order list
// (report_order.h) to the text, JSON and CSV forms.
//
// An arithmetic error ends the calculation as in the window: the lines the
// pane then holds are printed, the error box's text goes to standard error
// (in the JSON forms, into the object) and the exit code is 1. Bad arguments
// are reported before anything is computed (exit code 2). In the JSON forms
// SIGTERM, SIGINT and SIGHUP end the tool at a line boundary of its output,
// by the same signal (answer_output.h). Nothing here formats a number: every
// digit comes from the engine, which is the window's own report path.

#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/estimate.h"
#include "tools/answer_output.h"
#include "tools/report_arguments.h"
#include "wire/report_csv.h"
#include "wire/report_json.h"
#include "wire/report_order.h"

namespace {

using brickcalc::kExitArithmetic;
using brickcalc::kExitBadArguments;
using brickcalc::kExitOutputFailed;

bool WriteLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() ||
            std::fputc('\n', stdout) == EOF) {
            return false;
        }
    }
    return std::fflush(stdout) == 0;
}

int CannotWrite() {
    std::fputs("brickcalc-report: cannot write the report\n", stderr);
    return kExitOutputFailed;
}

int TextReport(const brickcalc::TReportArguments& parsed) {
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "brickcalc-report: %s\n", parsed.error.c_str());
        return kExitBadArguments;
    }
    brickcalc::TReportLines pane;  // a fresh window's pane: empty
    int status = 0;
    std::string error;
    std::vector<std::string> order;
    try {
        const brickcalc::TBrickInput input =
            brickcalc::ReadBrickInput(brickcalc::ControlsFor(parsed.assignments));
        const brickcalc::TBrickEstimate estimate = brickcalc::RunCalculation(input, pane);
        if (parsed.order) {
            // After the pane's lines, under its own heading.
            brickcalc::TEstimateResult result;
            brickcalc::RunOrder(input, estimate, parsed.order, result);
            order = brickcalc::OrderTextLines(result);
            error = result.orderError;
            status = brickcalc::EstimateStatus(result);
        }
    } catch (const brickcalc::ArithmeticError& e) {
        error = brickcalc::ErrorBoxText(e.what());
        status = kExitArithmetic;
    }
    if (!WriteLines(pane.lines) || !WriteLines(order)) {
        return CannotWrite();
    }
    if (status != 0) {
        std::fprintf(stderr, "%s\n", error.c_str());
    }
    return status;
}

// The spreadsheet: what the pane holds, the inputs and any order list; an
// arithmetic error as in the text form (the rows computed so far, the
// message on standard error, exit code 1).
int CsvReport(const brickcalc::TReportArguments& parsed) {
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "brickcalc-report: %s\n", parsed.error.c_str());
        return kExitBadArguments;
    }
    const brickcalc::TControlValues controls = brickcalc::ControlsFor(parsed.assignments);
    brickcalc::TEstimateResult result;
    brickcalc::RunEstimate(controls, result, parsed.order);
    const std::string csv = brickcalc::ReportCsv(controls, result, parsed.csv);
    if (std::fwrite(csv.data(), 1, csv.size(), stdout) != csv.size() || std::fflush(stdout) != 0) {
        return CannotWrite();
    }
    const int status = brickcalc::EstimateStatus(result);
    if (status != 0) {
        const std::string& error = result.error.empty() ? result.orderError : result.error;
        std::fprintf(stderr, "%s\n", error.c_str());
    }
    return status;
}

// The data forms write through TAnswerOutput, which a stop signal lets end
// only at a line boundary.
int WriteAnswers(brickcalc::TAnswerOutput& output, std::string_view answers) {
    switch (output.Write(answers)) {
        case brickcalc::TAnswerOutput::TResult::Written:
            return 0;
        case brickcalc::TAnswerOutput::TResult::Stopped:
            brickcalc::EndByStopSignal();
        case brickcalc::TAnswerOutput::TResult::Failed:
            break;
    }
    return CannotWrite();
}

int JsonReport(const brickcalc::TReportArguments& parsed) {
    std::string out;
    int status = 0;
    if (!parsed.error.empty()) {
        brickcalc::AppendArgumentErrorJson(out, parsed.error);
        status = kExitBadArguments;
    } else {
        brickcalc::TEstimateResult result;
        brickcalc::RunEstimate(brickcalc::ControlsFor(parsed.assignments), result, parsed.order);
        brickcalc::AppendResultJson(out, result);
        status = brickcalc::EstimateStatus(result);
    }
    brickcalc::TAnswerOutput output;
    const int written = WriteAnswers(output, out);
    return written != 0 ? written : status;
}

// Answers are written, unbuffered, as each piece of input is answered, so
// that a program that writes one line and waits for its answer gets it.
int JsonLines(const brickcalc::TReportArguments& parsed) {
    if (!parsed.error.empty()) {
        return JsonReport(parsed);
    }
    brickcalc::TJsonLineBatch batch;
    brickcalc::TAnswerOutput output;
    std::string out;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        if (!brickcalc::TAnswerOutput::WaitForInput()) {
            brickcalc::EndByStopSignal();
        }
        const ssize_t n = read(STDIN_FILENO, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            std::fputs("brickcalc-report: cannot read standard input\n", stderr);
            return kExitOutputFailed;
        }
        out.clear();
        if (n == 0) {
            batch.Finish(out);
        } else {
            batch.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)), out);
        }
        if (const int written = WriteAnswers(output, out); written != 0) {
            return written;
        }
        if (n == 0) {
            return batch.Status();
        }
    }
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
    if (parsed.describe) {
        // One line, as the data forms write theirs.
        std::signal(SIGPIPE, SIG_IGN);
        brickcalc::CatchStopSignals();
        brickcalc::TAnswerOutput output;
        return WriteAnswers(output, brickcalc::DescribeFormJson() + '\n');
    }
    switch (parsed.mode) {
        case brickcalc::TReportMode::Text:
            return TextReport(parsed);
        case brickcalc::TReportMode::Csv:
            return CsvReport(parsed);
        case brickcalc::TReportMode::Json:
            // A reader that goes away is a write error (exit 3), not a signal.
            std::signal(SIGPIPE, SIG_IGN);
            brickcalc::CatchStopSignals();
            return JsonReport(parsed);
        case brickcalc::TReportMode::JsonLines:
            std::signal(SIGPIPE, SIG_IGN);
            brickcalc::CatchStopSignals();
            return JsonLines(parsed);
    }
    return kExitBadArguments;
}
