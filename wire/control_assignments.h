// Control values as a front end names them, applied to the form.
//
//   (a command-line argument, a JSON member) --> TReportAssignment: a
//       control of the form's table and its text, tick or item
//   TReportAssignment... --ControlsFor--> TControlValues: the first display's
//       values, then the ticks and list items named (a brick, window or door
//       item also writes its preset, as picking it does), then the edit and
//       count texts as typed
//
// Each front end reads its own notation into assignments (the report tool's
// NAME=TEXT, report_arguments.h; a JSON object, report_json.h); what the
// assignments then do to the form is written once, here. A list item is
// found by its text through `FindItem`, whichever front end names it.
#pragma once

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

// A front end's assignments, or in `error` why they cannot be read (then
// `assignments` is empty).
struct TControlAssignments {
    std::vector<TReportAssignment> assignments;
    // The order inputs the front end named (engine/order.h); none: no order
    // list is asked for.
    std::optional<TOrderInput> order;
    std::string error;
};

// The index of the item of `list` whose text is exactly `text`; none if no
// item has it.
std::optional<int> FindItem(const TInputControl& list, std::string_view text);
// "its items are 0 to N", for the messages about a list's index.
std::string ItemsAre(const TInputControl& list);
// "its items are "0,5", "1", ...", for the messages about a list's text.
std::string ItemTextsAre(const TInputControl& list);

// The controls as the assignments leave them; an edit given explicitly wins
// over any preset, whatever the order.
TControlValues ControlsFor(std::span<const TReportAssignment> assignments);

}  // namespace brickcalc
