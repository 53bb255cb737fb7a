// brickcalc-report: the lines of the result pane for given control values.
//
//   argv (NAME=TEXT)... --> TControlValues: the first display's values, then
//       the list items and ticks named, then the presets of the lists named
//       (as picking each item does), then the edit and count texts as typed
//   --> ReadBrickInput --> RunCalculation into a TReportLines
//   --> the pane's lines on standard output, one per line, UTF-8.
//
// An arithmetic error ends the calculation as in the window: the lines the
// pane then holds are printed, the error box's text goes to standard error
// and the exit code is 1. Bad arguments are reported before anything is
// computed (exit code 2). Nothing here formats a number: every digit comes
// from the engine, which is the window's own report path.

#include <charconv>
#include <clocale>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "engine/estimate.h"

namespace {

using brickcalc::TControlValues;

constexpr int kExitArithmetic = 1;
constexpr int kExitBadArguments = 2;
constexpr int kExitOutputFailed = 3;

struct TextControl {
    std::string TControlValues::*member;
};
struct TickControl {
    bool TControlValues::*member;
};
struct ListControl {
    int TControlValues::*member;
    std::span<const std::string_view> (*items)();
    void (*pick)(int, TControlValues&);  // the preset its change handler writes, if any
};
using ControlKind = std::variant<TextControl, TickControl, ListControl>;

struct Control {
    std::string_view name;
    ControlKind kind;
};

#define BRICKCALC_TEXT(name)      \
    Control {                     \
#name, TextControl {      \
            &TControlValues::name \
        }                         \
    }
#define BRICKCALC_TICK(name)      \
    Control {                     \
#name, TickControl {      \
            &TControlValues::name \
        }                         \
    }

const Control kControls[] = {
    BRICKCALC_TEXT(Edit_b),
    BRICKCALC_TEXT(Edit_a),
    BRICKCALC_TEXT(Edit_h),
    BRICKCALC_TEXT(Edit_BrickLong),
    BRICKCALC_TEXT(Edit_BrickWidth),
    BRICKCALC_TEXT(Edit_BrickHeight),
    BRICKCALC_TEXT(Edit_BrickWeight),
    BRICKCALC_TEXT(Edit_BrickPrice),
    BRICKCALC_TEXT(Edit_FrontWidth),
    BRICKCALC_TEXT(Edit_FrontLong),
    BRICKCALC_TEXT(Edit_FrontS),
    BRICKCALC_TEXT(Edit_WindowHeight),
    BRICKCALC_TEXT(Edit_WindowWidth),
    BRICKCALC_TEXT(Edit_WindowS),
    BRICKCALC_TEXT(Edit_DoorHeight),
    BRICKCALC_TEXT(Edit_DoorWidth),
    BRICKCALC_TEXT(Edit_DoorS),
    BRICKCALC_TEXT(CSpinEdit_FrontCount),
    BRICKCALC_TEXT(CSpinEdit_WindowCount),
    BRICKCALC_TEXT(CSpinEdit_DoorCount),
    BRICKCALC_TICK(CheckBox_FrontS),
    BRICKCALC_TICK(CheckBox_WindowS),
    BRICKCALC_TICK(CheckBox_DoorS),
    Control{"ComboBox_Brick", ListControl{&TControlValues::ComboBox_Brick, brickcalc::BrickItems,
                                          brickcalc::ApplyBrickPreset}},
    Control{"ComboBox_Window", ListControl{&TControlValues::ComboBox_Window, brickcalc::WindowItems,
                                           brickcalc::ApplyWindowPreset}},
    Control{"ComboBox_Door", ListControl{&TControlValues::ComboBox_Door, brickcalc::DoorItems,
                                         brickcalc::ApplyDoorPreset}},
    Control{"ComboBox_WallThickness", ListControl{&TControlValues::ComboBox_WallThickness,
                                                  brickcalc::WallThicknessItems, nullptr}},
    Control{"ComboBox_SolutionThickness", ListControl{&TControlValues::ComboBox_SolutionThickness,
                                                      brickcalc::SolutionThicknessItems, nullptr}},
    Control{"ComboBox_Masonrymesh", ListControl{&TControlValues::ComboBox_Masonrymesh,
                                                brickcalc::MasonryMeshItems, nullptr}},
};

#undef BRICKCALC_TEXT
#undef BRICKCALC_TICK

const Control* FindControl(std::string_view name) {
    for (const Control& c : kControls) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

void PrintUsage() {
    std::string u =
        "Usage: brickcalc-report [NAME=TEXT]...\n"
        "\n"
        "Prints the lines that the result pane holds after one click on the\n"
        "calculate button, the controls holding the values given and, for every\n"
        "control not named, the value it has when the window is first shown.\n"
        "\n"
        "Edits and count boxes (TEXT as typed; counts read as the spin boxes read):\n";
    for (const Control& c : kControls) {
        if (std::holds_alternative<TextControl>(c.kind)) {
            u += "  ";
            u += c.name;
            u += '\n';
        }
    }
    u += "Check boxes (0 or 1):\n";
    for (const Control& c : kControls) {
        if (std::holds_alternative<TickControl>(c.kind)) {
            u += "  ";
            u += c.name;
            u += '\n';
        }
    }
    u += "Lists (item index):\n";
    for (const Control& c : kControls) {
        if (const auto* list = std::get_if<ListControl>(&c.kind)) {
            u += "  ";
            u += c.name;
            u += " (0 to " + std::to_string(list->items().size() - 1) + ")\n";
        }
    }
    u += "\n"
         "A brick, window or door list item fills its dimension edits as picking\n"
         "it does, before any edit given is applied, whatever the order.\n"
         "\n"
         "Exit status: 0 when the report is complete; 1 when an arithmetic error\n"
         "ends the calculation (the lines computed so far on standard output, the\n"
         "error message on standard error); 2 for a bad argument; 3 when the\n"
         "report cannot be written.\n";
    std::fputs(u.c_str(), stdout);
}

// The error box's rule: a "." is appended when the last character sorts
// above ".".
std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

struct BadArgument {
    std::string message;
};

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

struct Assignment {
    const Control* control;
    std::string text;
    int index = 0;  // lists
    bool tick = false;
};

std::variant<Assignment, BadArgument> ParseArgument(std::string_view arg) {
    const std::string quoted = "\"" + std::string(arg) + "\"";
    const std::size_t eq = arg.find('=');
    if (eq == std::string_view::npos) {
        return BadArgument{"argument " + quoted + " is not NAME=TEXT"};
    }
    const std::string_view name = arg.substr(0, eq);
    const std::string_view value = arg.substr(eq + 1);
    const Control* control = FindControl(name);
    if (control == nullptr) {
        return BadArgument{"unknown control \"" + std::string(name) + "\" in argument " + quoted};
    }
    Assignment a{control, std::string(value)};
    if (std::holds_alternative<TickControl>(control->kind)) {
        if (value != "0" && value != "1") {
            return BadArgument{"argument " + quoted + ": the tick of " + std::string(name) +
                               " is 0 or 1"};
        }
        a.tick = value == "1";
    } else if (const auto* list = std::get_if<ListControl>(&control->kind)) {
        const std::optional<int> index = ParseInteger(value);
        if (!index) {
            return BadArgument{"argument " + quoted + ": the item index of " + std::string(name) +
                               " is not an integer"};
        }
        const int count = static_cast<int>(list->items().size());
        if (*index < 0 || *index >= count) {
            return BadArgument{"argument " + quoted + ": " + std::string(name) +
                               " has no such item (its items are 0 to " +
                               std::to_string(count - 1) + ")"};
        }
        a.index = *index;
    }
    return a;
}

TControlValues BuildControls(const std::vector<Assignment>& assignments) {
    TControlValues controls = brickcalc::FirstDisplayValues();
    for (const Assignment& a : assignments) {
        if (const auto* tick = std::get_if<TickControl>(&a.control->kind)) {
            controls.*tick->member = a.tick;
        } else if (const auto* list = std::get_if<ListControl>(&a.control->kind)) {
            controls.*list->member = a.index;
            if (list->pick != nullptr) {
                list->pick(a.index, controls);
            }
        }
    }
    // Typed last: an edit given explicitly wins over any preset.
    for (const Assignment& a : assignments) {
        if (const auto* text = std::get_if<TextControl>(&a.control->kind)) {
            controls.*text->member = a.text;
        }
    }
    return controls;
}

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

    std::vector<std::string_view> args(argv + 1, argv + argc);
    for (std::string_view arg : args) {
        if (arg == "--help") {
            PrintUsage();
            return std::fflush(stdout) == 0 ? 0 : kExitOutputFailed;
        }
    }

    std::vector<Assignment> assignments;
    for (std::string_view arg : args) {
        auto parsed = ParseArgument(arg);
        if (const auto* bad = std::get_if<BadArgument>(&parsed)) {
            std::fprintf(stderr, "brickcalc-report: %s\n", bad->message.c_str());
            return kExitBadArguments;
        }
        assignments.push_back(std::get<Assignment>(std::move(parsed)));
    }

    brickcalc::TReportLines pane;  // a fresh window's pane: empty
    int status = 0;
    std::string error;
    try {
        brickcalc::RunCalculation(brickcalc::ReadBrickInput(BuildControls(assignments)), pane);
    } catch (const brickcalc::ArithmeticError& e) {
        error = ErrorBoxText(e.what());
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
