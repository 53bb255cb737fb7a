// The report tool's command line: NAME=TEXT for the form's input controls,
// and the form of the output (or the form itself, --describe).
//
//   argv ([--json | --json-lines | --csv[=comma]] [--order] NAME=TEXT...)
//       --ParseReportArguments--> TReportArguments (an order input's NAME=TEXT
//       goes to its `order`, read and checked at once)
//       --ControlsFor--> TControlValues: the first display's values, then the
//       ticks and list items named (a brick, window or door item also writes
//       its preset, as picking it does), then the edit and count texts as typed
//
// A control is named by its key (building_length) or by its objectName
// (Edit_b), which older callers use; a list takes an item index or the exact
// text of an item. Every name, kind and item comes from the form's control
// table (engine/form_data.h), so a control added there is an argument here.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/form_data.h"
#include "engine/order.h"

namespace brickcalc {

struct TReportAssignment {
    const TInputControl* control = nullptr;
    std::string text;  // edits and count boxes
    int item = 0;      // lists
    bool tick = false;
};

// What the tool writes: the pane's lines, one JSON object, one JSON object
// for each line of standard input (report_json.h), or a spreadsheet
// (report_csv.h).
enum class TReportMode { Text, Json, JsonLines, Csv };

// The spreadsheet's dialect: ";" and a decimal comma (what Russian spreadsheet
// programs read by default), or "," and a decimal point.
enum class TCsvStyle { Semicolon, Comma };

struct TReportArguments {
    bool help = false;      // "--help" was given: nothing else counts
    bool describe = false;  // "--describe" was given (and no "--help"): nothing else counts
    TReportMode mode = TReportMode::Text;
    TCsvStyle csv = TCsvStyle::Semicolon;
    std::vector<TReportAssignment> assignments;
    // The order inputs given (engine/order.h), or "--order": the order list
    // is asked for. None: no order list, and every answer as it always was.
    std::optional<TOrderInput> order;
    std::string error;  // the first bad argument, in words; empty when all are good
};

// The longest line that --json-lines reads, in bytes: far more than a line
// naming every control needs, and a bound on what one line can hold in memory.
inline constexpr std::size_t kJsonLineLimit = 65536;

TReportArguments ParseReportArguments(std::span<const std::string_view> args);

// The index of the item of `list` whose text is exactly `text`; none if no
// item has it.
std::optional<int> FindItem(const TInputControl& list, std::string_view text);
// "its items are 0 to N", for the messages about a list.
std::string ItemsAre(const TInputControl& list);

// The controls as the arguments leave them; an edit given explicitly wins over
// any preset, whatever the order.
TControlValues ControlsFor(std::span<const TReportAssignment> assignments);

// The text of --help.
std::string ReportUsage();

}  // namespace brickcalc
