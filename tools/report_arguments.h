// The report tool's command line: NAME=TEXT for the form's input controls,
// and the form of the output (or the form itself, --describe).
//
//   argv ([--json | --json-lines | --csv[=comma]] [--order] NAME=TEXT...)
//       --ParseReportArguments--> TReportArguments (an order input's NAME=TEXT
//       goes to its `order`, read and checked at once)
//       --ControlsFor (wire/control_assignments.h)--> TControlValues
//
// A control is named by its key (building_length) or by its objectName
// (Edit_b), which older callers use. By its key a list takes the exact text of
// an item, as the form shows it (wall_thickness=2 is the item "2"); by its
// objectName an item index, or an item's exact text that is no integer
// (ComboBox_WallThickness=2 is item 2, "1,5"). --describe takes no other
// argument. Every name, kind and item comes from the form's control table
// (engine/form_data.h), so a control added there is an argument here.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/form_data.h"
#include "engine/order.h"
#include "wire/control_assignments.h"
#include "wire/report_csv.h"

namespace brickcalc {

// What the tool writes: the pane's lines, one JSON object, one JSON object
// for each line of standard input (report_json.h), or a spreadsheet
// (report_csv.h).
enum class TReportMode { Text, Json, JsonLines, Csv };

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

TReportArguments ParseReportArguments(std::span<const std::string_view> args);

// The text of --help.
std::string ReportUsage();

}  // namespace brickcalc
