// The window's layout as data.
//
// Every control of the window is known by one key, a `TControlKey`: an input
// control by its `TControlId` (engine/form_data.h), every other control by its
// `TElementId` below. The key gives the control's objectName and kind; its one
// row gives its parent, rectangle at 96 DPI, caption, tab order within its
// parent and how it is called for assistive technology, with the rows it
// names (parent, caption, unit) named by key as well.
//
//   key --ControlName/ControlKind--> objectName, kind
//   key --FindControlRow--> row --TFormCalc::BuildControls--> widget, kept by key
//
// `TFormCalc` builds itself from these rows in order, so a parent row always
// comes before its children, and the tests read the same rows to check the
// built window. The build checks that every key has exactly one row.
#pragma once

#include <QRect>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/form_data.h"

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

// The controls that are not input controls of the form: containers, labels,
// the bevel, pictures, buttons, the site link and the pane, with their kind.
// Adding one is an entry here and its row in the layout.
#define BRICKCALC_WINDOW_ELEMENTS(ELEMENT) \
    ELEMENT(ScrollBox1, ScrollBox)         \
    ELEMENT(ScrollBox2, ScrollBox)         \
    ELEMENT(GroupBox1, GroupBox)           \
    ELEMENT(GroupBox6, GroupBox)           \
    ELEMENT(GroupBox_Front, GroupBox)      \
    ELEMENT(GroupBox_Window, GroupBox)     \
    ELEMENT(GroupBox_Door, GroupBox)       \
    ELEMENT(Panel1, Panel)                 \
    ELEMENT(Label2, Label)                 \
    ELEMENT(Label1, UnitLabel)             \
    ELEMENT(Label3, Label)                 \
    ELEMENT(Label5, UnitLabel)             \
    ELEMENT(Label4, Label)                 \
    ELEMENT(Label7, UnitLabel)             \
    ELEMENT(Label34, Label)                \
    ELEMENT(Label31, Label)                \
    ELEMENT(Label29, UnitLabel)            \
    ELEMENT(Label28, Label)                \
    ELEMENT(Label30, UnitLabel)            \
    ELEMENT(Label33, Label)                \
    ELEMENT(Label32, UnitLabel)            \
    ELEMENT(Label6, Label)                 \
    ELEMENT(Label37, UnitLabel)            \
    ELEMENT(Label38, Label)                \
    ELEMENT(Label39, UnitLabel)            \
    ELEMENT(Bevel1, Bevel)                 \
    ELEMENT(Label35, Label)                \
    ELEMENT(Label41, UnitLabel)            \
    ELEMENT(Label36, Label)                \
    ELEMENT(Label40, UnitLabel)            \
    ELEMENT(Label44, Label)                \
    ELEMENT(ImageBrick, Image)             \
    ELEMENT(ImageWall, Image)              \
    ELEMENT(Label13, Label)                \
    ELEMENT(Label12, UnitLabel)            \
    ELEMENT(Label11, Label)                \
    ELEMENT(Label9, UnitLabel)             \
    ELEMENT(Label8, Label)                 \
    ELEMENT(Label10, UnitLabel)            \
    ELEMENT(Label45, UnitLabel)            \
    ELEMENT(Label19, Label)                \
    ELEMENT(Label18, UnitLabel)            \
    ELEMENT(Label26, Label)                \
    ELEMENT(Label14, Label)                \
    ELEMENT(Label16, UnitLabel)            \
    ELEMENT(Label17, Label)                \
    ELEMENT(Label15, UnitLabel)            \
    ELEMENT(Label42, UnitLabel)            \
    ELEMENT(Label25, Label)                \
    ELEMENT(Label24, UnitLabel)            \
    ELEMENT(Label27, Label)                \
    ELEMENT(Label20, Label)                \
    ELEMENT(Label22, UnitLabel)            \
    ELEMENT(Label23, Label)                \
    ELEMENT(Label21, UnitLabel)            \
    ELEMENT(Label43, UnitLabel)            \
    ELEMENT(ButtonCalc, Button)            \
    ELEMENT(ButtonPrint, Button)           \
    ELEMENT(LabelSite, LinkLabel)          \
    ELEMENT(RichEdit, RichEdit)

#define BRICKCALC_ELEMENT_ID(name, kind) name,
enum class TElementId { BRICKCALC_WINDOW_ELEMENTS(BRICKCALC_ELEMENT_ID) };
#undef BRICKCALC_ELEMENT_ID

#define BRICKCALC_COUNT_ELEMENT(...) +1
inline constexpr std::size_t kElementCount = 0 BRICKCALC_WINDOW_ELEMENTS(BRICKCALC_COUNT_ELEMENT);
#undef BRICKCALC_COUNT_ELEMENT

// Every control of the window: the input controls, then the elements.
inline constexpr std::size_t kControlCount = kInputControlCount + kElementCount;

// One control of the window, by its input id or element id; empty names no
// control (a row's parent: the window itself; no caption, no unit).
class TControlKey {
  public:
    constexpr TControlKey() = default;
    constexpr TControlKey(TControlId id) : index_(static_cast<std::size_t>(id)) {}
    constexpr TControlKey(TElementId id)
        : index_(kInputControlCount + static_cast<std::size_t>(id)) {}

    constexpr bool empty() const { return index_ == kNone; }
    // 0 to kControlCount - 1: the input controls in their order, then the
    // elements in theirs.
    constexpr std::size_t index() const { return index_; }
    constexpr std::optional<TControlId> input() const {
        if (index_ < kInputControlCount) {
            return static_cast<TControlId>(index_);
        }
        return std::nullopt;
    }

    constexpr bool operator==(const TControlKey&) const = default;

  private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t index_ = kNone;
};

namespace layout_detail {
#define BRICKCALC_KEY_NAME(name, ...) std::string_view(#name),
inline constexpr std::array<std::string_view, kControlCount> kNames{BRICKCALC_FORM_CONTROLS(
    BRICKCALC_KEY_NAME, BRICKCALC_KEY_NAME, BRICKCALC_KEY_NAME, BRICKCALC_KEY_NAME,
    BRICKCALC_KEY_NAME) BRICKCALC_WINDOW_ELEMENTS(BRICKCALC_KEY_NAME)};
#undef BRICKCALC_KEY_NAME
#define BRICKCALC_EDIT_KIND(...) TControlKind::Edit,
#define BRICKCALC_COUNT_KIND(...) TControlKind::SpinEdit,
#define BRICKCALC_TICK_KIND(...) TControlKind::CheckBox,
#define BRICKCALC_LIST_KIND(...) TControlKind::ComboBox,
#define BRICKCALC_ELEMENT_KIND(name, kind) TControlKind::kind,
inline constexpr std::array<TControlKind, kControlCount> kKinds{BRICKCALC_FORM_CONTROLS(
    BRICKCALC_EDIT_KIND, BRICKCALC_COUNT_KIND, BRICKCALC_TICK_KIND, BRICKCALC_LIST_KIND,
    BRICKCALC_LIST_KIND) BRICKCALC_WINDOW_ELEMENTS(BRICKCALC_ELEMENT_KIND)};
#undef BRICKCALC_EDIT_KIND
#undef BRICKCALC_COUNT_KIND
#undef BRICKCALC_TICK_KIND
#undef BRICKCALC_LIST_KIND
#undef BRICKCALC_ELEMENT_KIND
}  // namespace layout_detail

// The control's objectName, which is the name of its id; empty for an empty
// key.
constexpr std::string_view ControlName(TControlKey key) {
    return key.empty() ? std::string_view() : layout_detail::kNames[key.index()];
}
// The kind of a control; `key` is not empty.
constexpr TControlKind ControlKind(TControlKey key) {
    return layout_detail::kKinds[key.index()];
}

// How a control sits in its parent.
enum class TPlacement {
    Fixed,       // at `rect`
    DockLeft,    // the left column: full height, rect.width() wide
    FillClient,  // the rest of the parent (beside a left-docked sibling, or inside margins)
    Stacked,     // docked to the top of its scroll box, one below the other
};

// One control's row. Rows are written with designated initializers, naming
// only what the control has; `name` and `kind` are not written but taken from
// the key. The input controls' texts, ticks, list items and selections are not
// here but in the form's control table (engine/form_data.h), which the window
// reads for the row's input id.
struct TControlRow {
    TControlKey key;
    TControlKey parent = {};     // empty: the window itself
    QRect rect = {};             // width 0 for controls sized to their text
    std::string_view text = {};  // caption of a label, group, check box or button, UTF-8
    int tab = -1;                // tab order within the parent; -1: takes no focus
    TPlacement placement = TPlacement::Fixed;
    int itemHeight = 0;  // lists: height of an item
    // The rows that say what an input is: its caption row (the label beside
    // it, or the check box above a total-area edit) and its unit row, which
    // show the caption and unit of its entry in the form's control table;
    // that entry names it for assistive technology.
    TControlKey caption = {};
    TControlKey unit = {};

    // From the key.
    std::string_view name = {};
    TControlKind kind = {};
};

// All controls, parents first, in the order the window creates them.
std::span<const TControlRow> FormLayout();
// The row of a control; null for an empty key.
const TControlRow* FindControlRow(TControlKey key);
// The row of the control with this objectName; null if there is none.
const TControlRow* FindControlRow(std::string_view name);

// The name an input row gives its control for assistive technology (UTF-8),
// e.g. "Длина строения, м"; empty for rows without a caption.
std::string AccessibleName(const TControlRow& row);

// The hints the creation handler assigns: (control, text), every input
// control's hint from the form's control table, in its order.
struct THintRow {
    TControlKey control;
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
