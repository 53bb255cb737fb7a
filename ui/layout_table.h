// The window's layout as data.
//
// Every control of the window is one row: its name (which becomes its
// objectName), kind, parent, rectangle at 96 DPI, text, tab order within its
// parent, and for lists their items and selection. `TFormCalc` builds itself
// from these rows in order, so a parent row always comes before its children,
// and the tests read the same rows to check the built window.
#pragma once

#include <QRect>
#include <span>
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

struct TControlRow {
    std::string_view name;
    TControlKind kind;
    std::string_view parent;  // empty: the window itself
    QRect rect;               // width 0 for controls sized to their text
    std::string_view text;    // caption or initial text, UTF-8
    int tabOrder = -1;        // within the parent; -1 for controls that take no focus
    TPlacement placement = TPlacement::Fixed;
    std::span<const std::string_view> (*items)() = nullptr;  // lists
    int itemIndex = -1;                                      // lists: initial selection
    int itemHeight = 0;                                      // lists: height of an item
    std::string_view hint = {};                              // hints the layout itself carries
};

// All controls, parents first, in the order the window creates them.
std::span<const TControlRow> FormLayout();
const TControlRow* FindControlRow(std::string_view name);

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
