// The form's behaviour without a window: what the input controls hold, which
// of them are enabled, which opening groups are folded, which pictures show,
// what the result pane holds, and how one user event changes all that.
//
// Every front end keeps a `TFormState`, hands each user event to
// `ApplyFormEvent`, and shows the new state. Nothing in the model names a
// control or a kind of opening by hand where a table of form_data.h or
// openings.h says it: presets come from `PresetTexts`, folding and enabling
// from `kFormGroups` and `kOpenings`, counts from `ReadSpinText`, the
// pictures from the picture index functions, the pane from `RunCalculation`:
//
//   user event --ApplyFormEvent--> TFormState (and, if asked, the writes the
//       window's handlers make, in their order, as TFormChanges)
//   TFormState --front end--> widgets / page elements
//   BuiltState() --StartupHandlers(), one event each--> FirstDisplayState()
//
// The changes are for a front end whose widgets must see the same writes in
// the same order as the handlers have always made them (a write of the same
// text still moves an edit's caret, a disabled control hands the focus on);
// a front end that redraws from the state alone can ignore them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/form_data.h"
#include "engine/openings.h"

namespace brickcalc {

// What the form shows: the whole state of the window's input side and pane.
struct TFormState {
    TControlValues values;
    // By `TControlId`: whether the control takes input.
    std::array<bool, kInputControlCount> enabled{};
    // By `TOpeningKind`: whether the group shows only its caption and count row.
    std::array<bool, kOpeningCount> folded{};
    // Picture indexes into kBrickPictureFiles and kWallPictureFiles; an index
    // outside the list shows no picture.
    int brickPicture = -1;
    int wallPicture = -1;
    // The pane's lines, as the report has them (UTF-8).
    std::vector<std::string> lines;
    // The error the last event raised, as the error box shows it (with its
    // final "."); empty when it raised none.
    std::string error;
    // Whether the last calculation emptied the pane before its lines: false
    // when it failed before that (a perimeter overflow, an unreadable number),
    // which leaves the previous lines.
    bool paneCleared = false;

    bool Enabled(TControlId id) const { return enabled[static_cast<std::size_t>(id)]; }
    bool Folded(TOpeningKind kind) const { return folded[static_cast<std::size_t>(kind)]; }

    bool operator==(const TFormState&) const = default;
};

enum class TFormEventKind : std::uint8_t {
    Text,       // an edit's or a count box's text set to `text`; a count box's
                // handler then runs (the count rule: junk becomes "0")
    Pick,       // a list's item `number` picked; its handler runs
    Tick,       // a total-area box ticked (`number` 1) or unticked (0); its handler runs
    Step,       // a count box stepped by `number` (an arrow, Up or Down), within the range
    Leave,      // the focus left a count box: a value outside the range goes to its nearer end
    Calculate,  // the calculate command
    Handle,     // the control's handler runs on what the control holds (start-up)
};

struct TFormEvent {
    TFormEventKind kind = TFormEventKind::Calculate;
    TControlId control{};  // unused for Calculate
    std::string text;      // Text
    int number = 0;        // Pick: the item; Tick: 1 ticked, 0 unticked; Step: +1 or -1

    bool operator==(const TFormEvent&) const = default;
};

TFormEvent TextEvent(TControlId control, std::string_view text);
TFormEvent PickEvent(TControlId list, int item);
TFormEvent TickEvent(TControlId box, bool ticked);
TFormEvent StepEvent(TControlId count, int delta);
TFormEvent LeaveEvent(TControlId count);
TFormEvent CalculateEvent();
TFormEvent HandlerEvent(TControlId control);

// One write a handler makes, in the order it makes it. The value written is
// the one the state holds after the event, but for Enabled and Fold, which
// carry it (a count text reset to "0" runs its handler twice).
enum class TFormChangeKind : std::uint8_t {
    Text,     // `control`'s text written (also when it does not change)
    Enabled,  // `control` enabled (`on`) or disabled
    Fold,     // `opening`'s group folded (`on`) or opened to its full height
    Picture,  // the picture of list `control` cleared, then drawn from the state
    Pane,     // the pane's lines replaced by the state's
};

struct TFormChange {
    TFormChangeKind kind{};
    TControlId control{};
    TOpeningKind opening{};
    bool on = false;

    bool operator==(const TFormChange&) const = default;
};
using TFormChanges = std::vector<TFormChange>;

// The window as it is built, before any handler has run: the built values,
// every control enabled, every group at its full height, no picture, an
// empty pane.
TFormState BuiltState();

// The controls whose handlers the window's creation runs once, in that order.
std::span<const TControlId> StartupHandlers();

// `BuiltState()` after one `HandlerEvent` per entry of `StartupHandlers()`.
TFormState FirstDisplayState();

// Applies one event to `state`; appends the writes to `changes` if given.
// Never throws for an arithmetic error: the calculation's error goes to
// `state.error` with the lines so far in the pane.
void ApplyFormEvent(TFormState& state, const TFormEvent& event, TFormChanges* changes = nullptr);

// The same, returning the new state.
TFormState AppliedFormEvent(TFormState state, const TFormEvent& event);

}  // namespace brickcalc
