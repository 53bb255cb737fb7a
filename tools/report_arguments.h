// The report tool's command line: NAME=TEXT for the form's input controls,
// and the form of the output (or the form itself, --describe).
//
//   argv ([--json | --json-lines] NAME=TEXT...) --ParseReportArguments--> TReportArguments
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

namespace brickcalc {

struct TReportAssignment {
    const TInputControl* control = nullptr;
    std::string text;  // edits and count boxes
    int item = 0;      // lists
    bool tick = false;
};

// What the tool writes: the pane's lines, one JSON object, or one JSON object
// for each line of standard input (report_json.h).
enum class TReportMode { Text, Json, JsonLines };

struct TReportArguments {
    bool help = false;      // "--help" was given: nothing else counts
    bool describe = false;  // "--describe" was given (and no "--help"): nothing else counts
    TReportMode mode = TReportMode::Text;
    std::vector<TReportAssignment> assignments;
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
