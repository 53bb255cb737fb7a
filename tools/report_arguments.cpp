/*
 * Turns the report tool's argument list into a TReportArguments and writes the --help text.
 * ParseReportArguments works in passes. First, --help anywhere ends parsing. Next, the mode flags
 * are read over all arguments, so that a later error is reported in the output form asked for.
 * Then --describe is checked. Last, each remaining argument is tried as an order input and,
 * failing that, given to ParseArgument as a form control. The first bad argument ends parsing,
 * with its message in error. ReportUsage fills its help text from FormControls, ReportRows,
 * OrderInputs and OrderLines, set in columns by Pad and Columns.
 */
#include "tools/report_arguments.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <system_error>

#include "engine/report.h"
#include "wire/report_json.h"

namespace brickcalc {
namespace {

// Three outcomes: nullopt when the text is not an integer at all, -1 for an integer too large to
// be any list index, else its value. For example "12" gives 12, "+3" gives 3, "1,5" gives nullopt
// and "99999999999" gives -1.
std::optional<int> ParseInteger(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    long long v = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes no leading '+', so one is skipped by hand. A lone "+" and "+-5" are still
    // refused.
    if (*first == '+') {
        ++first;
        if (first == last || *first == '-') {
            return std::nullopt;
        }
    }
    const auto [end, ec] = std::from_chars(first, last, v);
    // Any unread trailing byte, such as the ",5" of "1,5", makes the text no integer. A text with
    // no digits also stops here, because from_chars then leaves end at first.
    if (end != last) {
        return std::nullopt;
    }
    // An out-of-range result still consumed every digit, so it is an integer. -1 makes the
    // caller's range check refuse it, rather than trying the text as an item name.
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
    // The whole argument, quoted, opens every error message, so the user sees exactly which
    // argument failed.
    const std::string quoted = "\"" + std::string(arg) + "\"";
    const std::size_t eq = arg.find('=');
    if (eq == std::string_view::npos) {
        return "argument " + quoted + " is not NAME=TEXT";
    }
    // Only the first '=' splits, so the value may itself contain '='.
    const std::string name(arg.substr(0, eq));
    const std::string_view value = arg.substr(eq + 1);
    a.control = FindFormControl(name);
    if (a.control == nullptr) {
        return "unknown control \"" + name + "\" in argument " + quoted;
    }
    switch (a.control->kind) {
        case TInputKind::Edit:
        case TInputKind::Count:
            // Edit and count texts are kept as typed; they are read later, not here.
            a.text = value;
            break;
        case TInputKind::Tick:
            // Only the exact texts "0" and "1" are accepted, so "true" or " 1" are refused.
            if (value != "0" && value != "1") {
                return "argument " + quoted + ": the tick of " + name + " is 0 or 1";
            }
            a.tick = value == "1";
            break;
        case TInputKind::List: {
            // Which of a control's two names was used decides how a list value is read. The key
            // goes by item text only; the window name tries an integer index first.
            if (name == a.control->key) {
                // By its key a list takes the item's text, as the form shows
                // it: "wall_thickness=2" is the item "2", never item 2.
                const std::optional<int> item = FindItem(*a.control, value);
                if (!item) {
                    return "argument " + quoted + ": " + name + " has no item \"" +
                           std::string(value) + "\" (" + ItemTextsAre(*a.control) +
                           "; an item's index goes with the window name, " +
                           std::string(a.control->name) + "=N)";
                }
                a.item = *item;
                break;
            }
            // By its window name an integer is an index, as older callers
            // expect; "1" names item 1 even where another item reads "1".
            std::optional<int> index = ParseInteger(value);
            // The value goes to FindItem only when it is not an integer. So "1,5" can still name
            // an item by its text under the window name.
            if (!index) {
                index = FindItem(*a.control, value);
            }
            if (!index) {
                return "argument " + quoted + ": " + name + " has no item \"" + std::string(value) +
                       "\" (" + ItemsAre(*a.control) + ", or their texts)";
            }
            // The range check also catches the -1 that ParseInteger gives for oversized integers,
            // and any negative index.
            const int count = static_cast<int>(a.control->items().size());
            if (*index < 0 || *index >= count) {
                std::string why = "argument " + quoted + ": " + name + " has no such item (" +
                                  ItemsAre(*a.control) + ")";
                // When the refused integer is also the text of an item, the message points out
                // that the index reading won. For example, "2" is refused as an index but is the
                // text of some item.
                if (const std::optional<int> item = FindItem(*a.control, value)) {
                    why += "; \"" + std::string(value) + "\" is the text of item " +
                           std::to_string(*item) + ", but an integer is an index";
                }
                return why;
            }
            a.item = *index;
            break;
        }
    }
    // An empty string means success. The caller tells good from bad by this alone.
    return {};
}

std::optional<TReportMode> ModeOption(std::string_view arg) {
    if (arg == "--json") {
        return TReportMode::Json;
    }
    if (arg == "--json-lines") {
        return TReportMode::JsonLines;
    }
    // All three --csv spellings are one mode; the separator style is picked apart in
    // ParseReportArguments. Any other spelling, such as "--csv=tab", is not a mode flag and later
    // fails as NAME=TEXT.
    if (arg == "--csv" || arg == "--csv=semicolon" || arg == "--csv=comma") {
        return TReportMode::Csv;
    }
    return std::nullopt;
}

// An order input's NAME=TEXT, read into `order`; false when `arg` names none.
bool OrderArgument(std::string_view arg, std::optional<TOrderInput>& order, std::string& error) {
    // Without an '=', the ternary skips FindOrderInput altogether, so substr is never taken with
    // npos here.
    const std::size_t eq = arg.find('=');
    const TOrderInputRow* input =
        eq == std::string_view::npos ? nullptr : FindOrderInput(arg.substr(0, eq));
    if (input == nullptr) {
        return false;
    }
    // The order is created on the first order input. Later inputs are set into the same object, so
    // each one keeps its own value.
    if (!order) {
        order.emplace();
    }
    const std::string why = order->Set(*input, arg.substr(eq + 1));
    if (!why.empty()) {
        error = "argument \"" + std::string(arg) + "\": " + why;
    }
    // True even when Set refused the value: the argument did name an order input, and the caller
    // must not retry it as a control.
    return true;
}

// Display width of a UTF-8 text: one column per character.
std::size_t Columns(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) {
        // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). For example "мм" is
        // four bytes but two columns.
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return n;
}

void Pad(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    // Pads to width columns, and always leaves at least one space. For example "kg" at width 8
    // gets six spaces, while a 30-column key at width 28 gets one.
    out.append(width > Columns(text) ? width - Columns(text) : 1, ' ');
}

void ListQuantities(std::string& out) {
    for (const TReportRow& row : ReportRows()) {
        // Each of a row's count numbers gets its own line, and all of them share the row's unit
        // and label.
        for (std::size_t i = 0; i < row.count; ++i) {
            out += "  ";
            Pad(out, row.numbers[i].key, 28);
            // A row with no unit shows "-". Otherwise the unit's first character is dropped before
            // it is printed.
            Pad(out, row.unit.empty() ? "-" : row.unit.substr(1), 8);
            out += row.label.substr(0, row.label.size() - 2);
            out += '\n';
        }
    }
}

// The filter is a plain function pointer, so only lambdas without captures can be passed. The
// callers in ReportUsage use those.
void ListControls(std::string& out, bool (*listed)(const TInputControl&)) {
    for (const TInputControl& c : FormControls()) {
        if (!listed(c)) {
            continue;
        }
        out += "    ";
        Pad(out, c.key, 24);
        Pad(out, c.name, 28);
        out += ScreenReaderName(*c.texts);
        out += '\n';
        if (c.kind != TInputKind::List) {
            continue;
        }
        const auto items = c.items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            out += "        ";
            // The item's index is printed beside its text, because the window name takes the index
            // while the key takes the text.
            Pad(out, std::to_string(i), 4);
            out += items[i];
            out += '\n';
        }
    }
}

}  // namespace

TReportArguments ParseReportArguments(std::span<const std::string_view> args) {
    TReportArguments parsed;
    // --help wins over everything, including a bad argument. The result keeps every other field at
    // its default, mode included.
    for (std::string_view arg : args) {
        if (arg == "--help") {
            parsed.help = true;
            return parsed;
        }
    }
    // The form of the output first, so that even a bad argument is reported
    // in the form asked for.
    bool bothForms = false;
    bool csvToo = false;
    for (std::string_view arg : args) {
        const std::optional<TReportMode> mode = ModeOption(arg);
        if (mode) {
            // The last mode flag wins. A clash is only a different mode following a mode already
            // set. So "--csv --csv=comma" is allowed and ends as Comma, while "--json --csv" sets
            // both bothForms and csvToo.
            const bool other = parsed.mode != TReportMode::Text && parsed.mode != *mode;
            bothForms = bothForms || other;
            csvToo =
                csvToo || (other && (*mode == TReportMode::Csv || parsed.mode == TReportMode::Csv));
            parsed.mode = *mode;
            if (*mode == TReportMode::Csv) {
                // Only a Csv flag touches the style, so "--csv=comma --json" keeps Comma while
                // failing as a clash.
                parsed.csv = arg == "--csv=comma" ? TCsvStyle::Comma : TCsvStyle::Semicolon;
            }
        }
    }
    // The form is the same whatever the controls hold: an argument beside
    // --describe would be silently without effect.
    const bool describe = std::find(args.begin(), args.end(), "--describe") != args.end();
    if (describe) {
        // Repeated "--describe" is allowed. Any other argument fails here, even a mode flag,
        // though that flag already set the form of the error. This check runs before the clash
        // check, so it is the one reported.
        for (std::string_view arg : args) {
            if (arg != "--describe") {
                parsed.error =
                    "argument \"" + std::string(arg) + "\": --describe takes no other argument";
                return parsed;
            }
        }
        parsed.describe = true;
        return parsed;
    }
    if (bothForms) {
        parsed.error = csvToo ? "--csv excludes --json and --json-lines"
                              : "--json and --json-lines exclude each other";
        return parsed;
    }
    for (std::string_view arg : args) {
        // Mode flags were fully handled in the first pass.
        if (ModeOption(arg)) {
            continue;
        }
        // Under --json-lines, "--order" and order inputs are not taken from the command line. They
        // fall through to the --json-lines error below.
        if (arg == "--order" && parsed.mode != TReportMode::JsonLines) {
            if (!parsed.order) {
                parsed.order.emplace();
            }
            continue;
        }
        if (parsed.mode != TReportMode::JsonLines &&
            OrderArgument(arg, parsed.order, parsed.error)) {
            // A refused order value drops both the assignments and the order, so nothing half-read
            // is returned with the error.
            if (!parsed.error.empty()) {
                parsed.assignments.clear();
                parsed.order.reset();
                return parsed;
            }
            continue;
        }
        // Every argument that is neither a mode flag nor an order input ends parsing in
        // --json-lines mode.
        if (parsed.mode == TReportMode::JsonLines) {
            parsed.error = "argument \"" + std::string(arg) +
                           "\": --json-lines reads the controls from standard input only";
            return parsed;
        }
        TReportAssignment a;
        parsed.error = ParseArgument(arg, a);
        if (!parsed.error.empty()) {
            parsed.assignments.clear();
            return parsed;
        }
        // Assignments keep argument order, and a control named twice appears twice.
        parsed.assignments.push_back(std::move(a));
    }
    return parsed;
}

std::string ReportUsage() {
    std::string u =
        "Usage: brickcalc-report [NAME=TEXT]...\n"
        "       brickcalc-report --json [NAME=TEXT]...\n"
        "       brickcalc-report --json-lines\n"
        "       brickcalc-report --describe\n"
        "       brickcalc-report --csv[=comma] [--order] [NAME=TEXT]...\n"
        "\n"
        "Prints the lines that the result pane holds after one click on the\n"
        "calculate button, the controls holding the values given and, for every\n"
        "control not named, the value it has when the window is first shown.\n"
        "\n"
        "A control is named by its key or by its name in the window (which older\n"
        "callers use); both are listed below, with the control's caption and\n"
        "unit as the window shows them. A control named twice takes the last\n"
        "value given.\n"
        "\n"
        "Edits and count boxes (TEXT as typed; counts read as the spin boxes read):\n"
        "    key                     window name                 caption, unit\n";
    // ListControls is called three times with different filters, so the help shows edits and count
    // boxes, then check boxes, then lists, each under its own heading.
    ListControls(u, [](const TInputControl& c) {
        return c.kind == TInputKind::Edit || c.kind == TInputKind::Count;
    });
    u += "Check boxes (0 or 1):\n";
    ListControls(u, [](const TInputControl& c) { return c.kind == TInputKind::Tick; });
    u += "Lists, each followed by its items: by its key a list takes an item's\n"
         "exact text (wall_thickness=2 is the item \"2\", mortar_thickness=10 is\n"
         "10 mm); by its window name an item index or an item's exact text (a\n"
         "TEXT that is an integer is an index: ComboBox_WallThickness=2 is \"1,5\"):\n";
    ListControls(u, [](const TInputControl& c) { return c.kind == TInputKind::List; });
    u += "\n"
         "A brick, window or door list item fills its dimension edits as picking\n"
         "it does, before any edit given is applied, whatever the order.\n"
         "\n"
         "--describe, alone, prints the form itself as one JSON object on one line:\n"
         "every control in the window's Tab order with its key, window name, kind,\n"
         "caption, unit, hint, first-display value and, for a list, its items and\n"
         "the edit texts each item writes; the groups, buttons and pictures.\n"
         "\n"
         "--json prints the same estimate as one JSON object on one line:\n"
         "  {\"lines\":[...],\"quantities\":[{\"key\":...,\"label\":...,\"value\":...,\n"
         "  \"unit\":...},...],\"error\":null}\n"
         "\"lines\" are the pane's lines as above, empty ones included;\n"
         "\"quantities\" are the numbers those lines show, in their order, each\n"
         "\"value\" a JSON number with exactly the digits of its line (a value\n"
         "that is not finite would be null, with its text in \"text\");\n"
         "\"error\" is null or the error message. A bad argument prints\n"
         "{\"argument_error\":\"...\"}.\n"
         "\n"
         "--json-lines reads standard input, one JSON object per line, each\n"
         "naming controls by key or window name: edits and count boxes take JSON\n"
         "strings, check boxes true, false, 0 or 1, lists an item's exact text (a\n"
         "JSON string) or an item index (a JSON number), by either name; every\n"
         "control not named holds its first-display value. For each line it\n"
         "writes the object of --json with \"line\", the input line's number,\n"
         "first. A line that is not a JSON object, holds a NUL byte, names an\n"
         "unknown control, names a control twice (by either name) or gives a\n"
         "value of the wrong type gets {\"line\":N,\"argument_error\":\"...\"} and\n"
         "the next line is read. Blank lines are skipped; a line may hold at most " +
         std::to_string(kJsonLineLimit) +
         " bytes.\n"
         "\n"
         "Keys of \"quantities\" (unit, label):\n";
    ListQuantities(u);
    // The literal pieces join at compile time. Wrapping kOrderHeading in std::string is what makes
    // the + operators build one string.
    u += "\n"
         "An order input (NAME=TEXT, or a key of a --json-lines line, with a JSON\n"
         "string), or --order, adds the order list: the text form prints it after\n"
         "the pane's lines under \"" +
         std::string(kOrderHeading) +
         "\", the JSON forms add \"order\":{\"inputs\":[...],\n"
         "\"lines\":[...],\"quantities\":[...],\"error\":...} before \"error\" (null\n"
         "when the estimate failed). Without one every answer is as it always was.\n"
         "Each line is exact: one product of the estimate's value and the decimal\n"
         "inputs, rounded once (up; the cost halves away from zero). Order inputs\n"
         "(digits, at most one \",\" or \".\", at most " +
         std::to_string(kOrderMaxDecimals) + " decimals; the default, if any):\n";
    for (const TOrderInputRow& i : OrderInputs()) {
        u += "  ";
        Pad(u, i.key, 28);
        Pad(u, i.unit, 8);
        u += i.caption;
        // A default is printed only for order inputs that have one; an empty defaultText leaves
        // the line bare.
        if (!i.defaultText.empty()) {
            u += " (";
            u += i.defaultText;
            u += ")";
        }
        u += '\n';
    }
    u += "Keys of the order's \"quantities\" (unit, label; a line whose pack input\n"
         "has no value is left out):\n";
    for (const TOrderLineRow& l : OrderLines()) {
        u += "  ";
        Pad(u, l.key, 28);
        Pad(u, l.unit, 8);
        u += l.caption;
        u += '\n';
    }
    u += "\n"
         "--csv prints the estimate as a spreadsheet: UTF-8 with a byte-order\n"
         "mark, \";\" between fields, a decimal comma, rows ending in CR LF, fields\n"
         "quoted as RFC 4180 says; --csv=comma uses \",\" and a decimal point.\n"
         "Rows: caption, value, unit, key, for every control (under its group's\n"
         "title), the order inputs, the report's numbers and the order list.\n";
    u += "\n"
         "Exit status: 0 when the report is complete; 1 when an arithmetic error\n"
         "ends the calculation (the lines computed so far on standard output, the\n"
         "error message on standard error); 2 for a bad argument; 3 when the\n"
         "report cannot be written.\n"
         "With --json the error message is the object's \"error\" and standard\n"
         "error stays empty. With --json-lines the status is 0 when every line\n"
         "got a complete report, else the highest of 1 (an arithmetic error\n"
         "ended an estimate) and 2 (a line could not be read); 3 when the\n"
         "output cannot be written or the input read, which ends the batch with\n"
         "a message on standard error, the only thing ever written there.\n"
         "In both JSON forms SIGTERM, SIGINT and SIGHUP end the output at a\n"
         "line boundary, and the tool then ends by that signal (status 143, 130\n"
         "or 129 in a shell); a second such signal ends it at once.\n";
    return u;
}

}  // namespace brickcalc
