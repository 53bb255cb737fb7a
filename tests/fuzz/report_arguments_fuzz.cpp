// libFuzzer target for the report tool's command line.
//
// The input, split at NUL bytes, is the tool's argument list. It goes the
// tool's whole way but the output: parsing (keys and window names, "=", list
// indexes and item texts, ticks, --help, --describe, --json, --json-lines),
// the controls the arguments leave, and the calculation. A
// bad argument must be named and leave nothing to apply; a good list must
// leave every list index inside its list, every list named by its key on the
// item of the text given, and every tick as given; --describe must stand alone. The only
// failure allowed in the calculation is an ArithmeticError.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/estimate.h"
#include "engine/order.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/report_arguments.h"

namespace {

using namespace brickcalc;

[[noreturn]] void Fail(const char* what, std::string_view detail) {
    fuzz::Fail("report_arguments_fuzz", what, detail);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> args = fuzz::Split(text, '\0');
    const TReportArguments parsed = ParseReportArguments(args);
    if (parsed.help) {
        if (ReportUsage().empty()) {
            Fail("empty usage", text);
        }
        return 0;
    }
    // --describe stands alone: with any other argument it is an error.
    const bool describeAlone =
        !args.empty() && std::all_of(args.begin(), args.end(),
                                     [](std::string_view arg) { return arg == "--describe"; });
    if (parsed.describe != describeAlone) {
        Fail("--describe taken with other arguments, or not taken alone", text);
    }
    if (parsed.describe) {
        if (!parsed.assignments.empty() || !parsed.error.empty()) {
            Fail("--describe with assignments or an error", text);
        }
        return 0;
    }
    if (std::find(args.begin(), args.end(), "--describe") != args.end() && parsed.error.empty()) {
        Fail("--describe beside other arguments was not refused", text);
    }
    if (!parsed.error.empty()) {
        if (!parsed.assignments.empty()) {
            Fail("a bad argument left assignments to apply", parsed.error);
        }
        return 0;
    }
    // Every argument but the output-form options, --order and the order
    // inputs becomes an assignment, and --json-lines takes none.
    const auto isForm = [](std::string_view arg) {
        return arg == "--json" || arg == "--json-lines" || arg == "--csv" || arg == "--csv=semicolon" ||
               arg == "--csv=comma";
    };
    const auto isOrder = [](std::string_view arg) {
        return arg == "--order" || FindOrderInput(arg.substr(0, arg.find('='))) != nullptr;
    };
    std::size_t options = 0;
    std::size_t forms = 0;
    for (std::string_view arg : args) {
        forms += isForm(arg);
        options += isForm(arg) || isOrder(arg);
    }
    if (parsed.assignments.size() != args.size() - options) {
        Fail("not every argument became an assignment", text);
    }
    if ((forms == 0) != (parsed.mode == TReportMode::Text)) {
        Fail("the output form is not as given", text);
    }
    if (parsed.mode == TReportMode::JsonLines && !parsed.assignments.empty()) {
        Fail("--json-lines took control values from the command line", text);
    }

    // By its key a list took the item whose text is exactly the value given.
    std::size_t next = 0;
    for (std::string_view arg : args) {
        if (isForm(arg) || isOrder(arg)) {
            continue;
        }
        const TReportAssignment& a = parsed.assignments[next++];
        const std::size_t eq = arg.find('=');
        if (a.control->kind == TInputKind::List && arg.substr(0, eq) == a.control->key &&
            (a.item < 0 || static_cast<std::size_t>(a.item) >= a.control->items().size() ||
             a.control->items()[static_cast<std::size_t>(a.item)] != arg.substr(eq + 1))) {
            Fail("a list named by its key took an item of another text", text);
        }
    }

    const TControlValues controls = ControlsFor(parsed.assignments);
    for (const TReportAssignment& a : parsed.assignments) {
        if (a.control == nullptr || FindFormControl(a.control->name) != a.control) {
            Fail("an assignment names no control of the form", text);
        }
        if (a.control->kind == TInputKind::List) {
            const int item = controls.*a.control->item;
            if (item < 0 || static_cast<std::size_t>(item) >= a.control->items().size()) {
                Fail("a list index outside its list was accepted", text);
            }
        }
    }
    // The last tick given for a box is the one it keeps.
    for (auto it = parsed.assignments.rbegin(); it != parsed.assignments.rend(); ++it) {
        if (it->control->kind == TInputKind::Tick && controls.*it->control->tick != it->tick) {
            bool later = false;
            for (auto after = parsed.assignments.rbegin(); after != it; ++after) {
                later = later || after->control == it->control;
            }
            if (!later) {
                Fail("a tick is not as given", text);
            }
        }
    }

    TReportLines pane;
    try {
        RunCalculation(ReadBrickInput(controls), pane);
    } catch (const ArithmeticError&) {
    }
    if (pane.lines.size() > 39) {
        Fail("report of an impossible length", text);
    }
    return 0;
}
