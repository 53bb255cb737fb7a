#include "tools/report_arguments.h"

#include <charconv>
#include <optional>
#include <system_error>

namespace brickcalc {
namespace {

std::optional<int> ParseInteger(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    long long v = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+') {
        ++first;
        if (first == last || *first == '-') {
            return std::nullopt;
        }
    }
    const auto [end, ec] = std::from_chars(first, last, v);
    if (end != last) {
        return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range || v < -1000000000 || v > 1000000000) {
        return -1;  // an integer, but surely outside every list
    }
    if (ec != std::errc()) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

// One argument, or the reason it is not one.
std::string ParseArgument(std::string_view arg, TReportAssignment& a) {
    const std::string quoted = "\"" + std::string(arg) + "\"";
    const std::size_t eq = arg.find('=');
    if (eq == std::string_view::npos) {
        return "argument " + quoted + " is not NAME=TEXT";
    }
    const std::string name(arg.substr(0, eq));
    const std::string_view value = arg.substr(eq + 1);
    a.control = FindFormControl(name);
    if (a.control == nullptr) {
        return "unknown control \"" + name + "\" in argument " + quoted;
    }
    switch (a.control->kind) {
        case TInputKind::Edit:
        case TInputKind::Count:
            a.text = value;
            break;
        case TInputKind::Tick:
            if (value != "0" && value != "1") {
                return "argument " + quoted + ": the tick of " + name + " is 0 or 1";
            }
            a.tick = value == "1";
            break;
        case TInputKind::List: {
            const std::optional<int> index = ParseInteger(value);
            if (!index) {
                return "argument " + quoted + ": the item index of " + name + " is not an integer";
            }
            const int count = static_cast<int>(a.control->items().size());
            if (*index < 0 || *index >= count) {
                return "argument " + quoted + ": " + name +
                       " has no such item (its items are 0 to " + std::to_string(count - 1) + ")";
            }
            a.item = *index;
            break;
        }
    }
    return {};
}

void ListControls(std::string& out, bool (*listed)(const TInputControl&)) {
    for (const TInputControl& c : FormControls()) {
        if (!listed(c)) {
            continue;
        }
        out += "  ";
        out += c.name;
        if (c.kind == TInputKind::List) {
            out += " (0 to " + std::to_string(c.items().size() - 1) + ")";
        }
        out += '\n';
    }
}

}  // namespace

TReportArguments ParseReportArguments(std::span<const std::string_view> args) {
    TReportArguments parsed;
    for (std::string_view arg : args) {
        if (arg == "--help") {
            parsed.help = true;
            return parsed;
        }
    }
    for (std::string_view arg : args) {
        TReportAssignment a;
        parsed.error = ParseArgument(arg, a);
        if (!parsed.error.empty()) {
            parsed.assignments.clear();
            return parsed;
        }
        parsed.assignments.push_back(std::move(a));
    }
    return parsed;
}

TControlValues ControlsFor(std::span<const TReportAssignment> assignments) {
    TControlValues controls = FirstDisplayValues();
    for (const TReportAssignment& a : assignments) {
        if (a.control->kind == TInputKind::Tick) {
            controls.*a.control->tick = a.tick;
        } else if (a.control->kind == TInputKind::List) {
            controls.*a.control->item = a.item;
            ApplyPreset(a.control->id, a.item, controls);
        }
    }
    // Typed last: an edit given explicitly wins over any preset.
    for (const TReportAssignment& a : assignments) {
        if (a.control->kind == TInputKind::Edit || a.control->kind == TInputKind::Count) {
            controls.*a.control->text = a.text;
        }
    }
    return controls;
}

std::string ReportUsage() {
    std::string u =
        "Usage: brickcalc-report [NAME=TEXT]...\n"
        "\n"
        "Prints the lines that the result pane holds after one click on the\n"
        "calculate button, the controls holding the values given and, for every\n"
        "control not named, the value it has when the window is first shown.\n"
        "\n"
        "Edits and count boxes (TEXT as typed; counts read as the spin boxes read):\n";
    ListControls(u, [](const TInputControl& c) {
        return c.kind == TInputKind::Edit || c.kind == TInputKind::Count;
    });
    u += "Check boxes (0 or 1):\n";
    ListControls(u, [](const TInputControl& c) { return c.kind == TInputKind::Tick; });
    u += "Lists (item index):\n";
    ListControls(u, [](const TInputControl& c) { return c.kind == TInputKind::List; });
    u += "\n"
         "A brick, window or door list item fills its dimension edits as picking\n"
         "it does, before any edit given is applied, whatever the order.\n"
         "\n"
         "Exit status: 0 when the report is complete; 1 when an arithmetic error\n"
         "ends the calculation (the lines computed so far on standard output, the\n"
         "error message on standard error); 2 for a bad argument; 3 when the\n"
         "report cannot be written.\n";
    return u;
}

}  // namespace brickcalc
