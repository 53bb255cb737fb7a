// The window's layout as data.
//
// Every control of the window is one row: its name (which becomes its
// objectName), kind, parent, rectangle at 96 DPI, caption, tab order within
// its parent and how it is called for assistive technology. `TFormCalc`
// builds itself from these rows in order, so a parent row always comes before
// its children, and the tests read the same rows to check the built window.
#pragma once

#include <QRect>
#include <span>
#include <string>
#include <string_view>

namespace brickcalc {

enum class TControlKind {
    ScrollBox,  // borderless box docking its children (TScrollBox)
    Panel,      // flat panel without border and text
    GroupBox,
    Label,      // caption label, sized to its text, 13 high
    UnitLabel,  // fixed 48 x 13, not sized to its text
    LinkLabel,  // the site link: sized to its text, blue, hand pointer
    Edit,
    SpinEdit,  // TCSpinEdit
    ComboBox,  // pick-only drop-down list
    CheckBox,
    Button,
    Image,     // image box for a picture
    Bevel,     // lowered separator line
    RichEdit,  // the read-only result pane
};

// How a control sits in its parent.
enum class TPlacement {
    Fixed,       // at `rect`
    DockLeft,    // the left column: full height, rect.width() wide
    FillClient,  // the rest of the parent (beside a left-docked sibling, or inside margins)
    Stacked,     // docked to the top of its scroll box, one below the other
};

// One control. Rows are written with designated initializers, naming only
// what the control has; the input controls' texts, ticks, list items and
// selections are not here but in the form's control table
// (engine/form_data.h), which the window reads for the control of the same
// name.
struct TControlRow {
    std::string_view name;
    TControlKind kind;
    std::string_view parent = {};  // empty: the window itself
    QRect rect = {};               // width 0 for controls sized to their text
    std::string_view text = {};    // caption of a label, group, check box or button, UTF-8
    int tab = -1;                  // tab order within the parent; -1: takes no focus
    TPlacement placement = TPlacement::Fixed;
    int itemHeight = 0;          // lists: height of an item
    std::string_view hint = {};  // hints the layout itself carries
    // What an input is called for assistive technology: the text of its
    // caption row (the label beside it, or the check box above a total-area
    // edit), then `subject` where the caption alone is ambiguous, then ", "
    // and the text of its unit row.
    std::string_view caption = {};
    std::string_view subject = {};
    std::string_view unit = {};
};

// All controls, parents first, in the order the window creates them.
std::span<const TControlRow> FormLayout();
const TControlRow* FindControlRow(std::string_view name);

// The name an input row gives its control for assistive technology (UTF-8),
// e.g. "Длина строения, м"; empty for rows without a caption.
std::string AccessibleName(const TControlRow& row);

// The hints the creation handler assigns: (control, text), in its order.
struct THintRow {
    std::string_view control;
    std::string_view text;
};
std::span<const THintRow> FormHints();

// Designed client size and outer position of the window.
inline constexpr QSize kFormClientSize{828, 537};
inline constexpr QPoint kFormPosition{549, 309};

// The left column's width, which it keeps when the window is resized, and the
// inner margins of the two scroll boxes.
inline constexpr int kColumnWidth = 489;
inline constexpr int kColumnMargin = 5;

// Heights of the optional groups.
inline constexpr int kFoldedHeight = 42;
inline constexpr int kFrontOpenHeight = 125;
inline constexpr int kWindowOpenHeight = 152;
inline constexpr int kDoorOpenHeight = 152;

}  // namespace brickcalc
