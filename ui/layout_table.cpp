/*
 * Holds one constexpr row for every control of the window: its key, parent, rectangle, text, Tab
 * position, placement, and the caption and unit rows that describe it. At compile time the rows
 * get their name and kind from their keys, and `kRowOf` maps each key to its row index. A set of
 * static_asserts checks the table against the form's control table and groups, so a malformed row
 * stops the build. The public functions look rows up by key or by name, list the input controls'
 * hints, and build names for assistive technology from the caption and unit rows.
 */
#include "ui/layout_table.h"

#include "ui/build_config.h"

namespace brickcalc {
namespace {

using Id = TControlId;
using E = TElementId;
using K = TControlKind;
using P = TPlacement;

// A label's text is the caption or unit of the input it stands beside, from
// the form's control table.
constexpr std::string_view CaptionOf(TControlId id) {
    // Reads the caption of the input's entry in the form's control table, so the label and the
    // screen-reader name cannot drift apart.
    return ControlTexts(id).caption;
}
// Reads the unit of the same control-table entry; `LabelsShowTheirInputsTexts` compares it with
// the unit row's text.
constexpr std::string_view UnitOf(TControlId id) {
    return ControlTexts(id).unit;
}

// Rows of the grid inside the groups: caption label at x 18, input at x 200
// (102 wide), unit label at x 308 (48 x 13).
constexpr QRect CaptionAt(int y) {
    // The caption sits 3 px below its edit's top in most rows, e.g. CaptionAt(18) beside
    // EditAt(15), which centres 13 px of text on the 21 px edit.
    return {18, y, 0, 13};
}
// Unit labels take the same y as their caption label, at the grid's right-hand column.
constexpr QRect UnitAt(int y) {
    return {308, y, 48, 13};
}
// Edits are 21 px high, count boxes 22 and lists 19, so the three kinds differ only in height.
constexpr QRect EditAt(int y) {
    return {200, y, 102, 21};
}
constexpr QRect SpinAt(int y) {
    return {200, y, 102, 22};
}
constexpr QRect ListAt(int y) {
    return {200, y, 102, 19};
}
// A group or the command strip in the column's stack: the box places and
// widens it; only its height is its own.
constexpr QRect StackedAt(int height) {
    // Position and width are left at zero because the scroll box sets them.
    return {0, 0, 0, height};
}

// The window. A grid row of a group is its caption label, its input and its
// unit label; the input names the other two, which say what it is.
constexpr TControlRow kRows[] = {
    // Top-level division.
    {.key = E::ScrollBox1, .rect = {0, 0, kColumnWidth, 537}, .tab = 0, .placement = P::DockLeft},
    {.key = E::ScrollBox2,
     .rect = {kColumnWidth, 0, 339, 537},
     .tab = 1,
     .placement = P::FillClient},

    // The column's stack.
    {.key = E::GroupBox1,
     .parent = E::ScrollBox1,
     .rect = StackedAt(99),
     .text = FormGroup(TGroupId::Perimeter).title,
     .tab = 0,
     .placement = P::Stacked},
    {.key = E::GroupBox6,
     .parent = E::ScrollBox1,
     .rect = StackedAt(265),
     .text = FormGroup(TGroupId::Brick).title,
     .tab = 1,
     .placement = P::Stacked},
    {.key = E::GroupBox_Front,
     .parent = E::ScrollBox1,
     .rect = StackedAt(kFrontOpenHeight),
     .text = FormGroup(TGroupId::Gables).title,
     .tab = 2,
     .placement = P::Stacked},
    {.key = E::GroupBox_Window,
     .parent = E::ScrollBox1,
     .rect = StackedAt(kWindowOpenHeight),
     .text = FormGroup(TGroupId::Windows).title,
     .tab = 3,
     .placement = P::Stacked},
    {.key = E::GroupBox_Door,
     .parent = E::ScrollBox1,
     .rect = StackedAt(kDoorOpenHeight),
     .text = FormGroup(TGroupId::Doors).title,
     .tab = 4,
     .placement = P::Stacked},
    {.key = E::Panel1,
     .parent = E::ScrollBox1,
     .rect = StackedAt(33),
     .tab = 5,
     .placement = P::Stacked},

    // Perimeter. The tab order starts at the second row.
    {.key = E::Label2,
     .parent = E::GroupBox1,
     .rect = CaptionAt(18),
     .text = CaptionOf(Id::Edit_b)},
    {.key = Id::Edit_b,
     .parent = E::GroupBox1,
     .rect = EditAt(15),
     .tab = 1,
     .caption = E::Label2,
     .unit = E::Label1},
    {.key = E::Label1, .parent = E::GroupBox1, .rect = UnitAt(18), .text = UnitOf(Id::Edit_b)},
    {.key = E::Label3,
     .parent = E::GroupBox1,
     .rect = CaptionAt(45),
     .text = CaptionOf(Id::Edit_a)},
    {.key = Id::Edit_a,
     .parent = E::GroupBox1,
     .rect = EditAt(42),
     .tab = 0,
     .caption = E::Label3,
     .unit = E::Label5},
    {.key = E::Label5, .parent = E::GroupBox1, .rect = UnitAt(45), .text = UnitOf(Id::Edit_a)},
    {.key = E::Label4,
     .parent = E::GroupBox1,
     .rect = CaptionAt(72),
     .text = CaptionOf(Id::Edit_h)},
    {.key = Id::Edit_h,
     .parent = E::GroupBox1,
     .rect = EditAt(69),
     .tab = 2,
     .caption = E::Label4,
     .unit = E::Label7},
    {.key = E::Label7, .parent = E::GroupBox1, .rect = UnitAt(72), .text = UnitOf(Id::Edit_h)},

    // Brick.
    {.key = E::Label34,
     .parent = E::GroupBox6,
     .rect = CaptionAt(19),
     .text = CaptionOf(Id::ComboBox_Brick)},
    {.key = Id::ComboBox_Brick,
     .parent = E::GroupBox6,
     .rect = {80, 16, 222, 19},
     .tab = 0,
     .itemHeight = 13,
     .caption = E::Label34},
    {.key = E::Label31,
     .parent = E::GroupBox6,
     .rect = CaptionAt(44),
     .text = CaptionOf(Id::Edit_BrickLong)},
    {.key = Id::Edit_BrickLong,
     .parent = E::GroupBox6,
     .rect = EditAt(41),
     .tab = 1,
     .caption = E::Label31,
     .unit = E::Label29},
    {.key = E::Label29,
     .parent = E::GroupBox6,
     .rect = UnitAt(44),
     .text = UnitOf(Id::Edit_BrickLong)},
    {.key = E::Label28,
     .parent = E::GroupBox6,
     .rect = CaptionAt(71),
     .text = CaptionOf(Id::Edit_BrickWidth)},
    {.key = Id::Edit_BrickWidth,
     .parent = E::GroupBox6,
     .rect = EditAt(68),
     .tab = 2,
     .caption = E::Label28,
     .unit = E::Label30},
    {.key = E::Label30,
     .parent = E::GroupBox6,
     .rect = UnitAt(71),
     .text = UnitOf(Id::Edit_BrickWidth)},
    {.key = E::Label33,
     .parent = E::GroupBox6,
     .rect = CaptionAt(98),
     .text = CaptionOf(Id::Edit_BrickHeight)},
    {.key = Id::Edit_BrickHeight,
     .parent = E::GroupBox6,
     .rect = EditAt(95),
     .tab = 3,
     .caption = E::Label33,
     .unit = E::Label32},
    {.key = E::Label32,
     .parent = E::GroupBox6,
     .rect = UnitAt(98),
     .text = UnitOf(Id::Edit_BrickHeight)},
    {.key = E::Label6,
     .parent = E::GroupBox6,
     .rect = CaptionAt(125),
     .text = CaptionOf(Id::Edit_BrickWeight)},
    {.key = Id::Edit_BrickWeight,
     .parent = E::GroupBox6,
     .rect = EditAt(122),
     .tab = 4,
     .caption = E::Label6,
     .unit = E::Label37},
    {.key = E::Label37,
     .parent = E::GroupBox6,
     .rect = UnitAt(125),
     .text = UnitOf(Id::Edit_BrickWeight)},
    {.key = E::Label38,
     .parent = E::GroupBox6,
     .rect = CaptionAt(152),
     .text = CaptionOf(Id::Edit_BrickPrice)},
    {.key = Id::Edit_BrickPrice,
     .parent = E::GroupBox6,
     .rect = EditAt(149),
     .tab = 5,
     .caption = E::Label38,
     .unit = E::Label39},
    {.key = E::Label39,
     .parent = E::GroupBox6,
     .rect = UnitAt(152),
     .text = UnitOf(Id::Edit_BrickPrice)},
    {.key = E::Bevel1, .parent = E::GroupBox6, .rect = {18, 176, 284, 2}},
    {.key = E::Label35,
     .parent = E::GroupBox6,
     .rect = CaptionAt(187),
     .text = CaptionOf(Id::ComboBox_WallThickness)},
    {.key = Id::ComboBox_WallThickness,
     .parent = E::GroupBox6,
     .rect = ListAt(184),
     .tab = 6,
     .itemHeight = 13,
     .caption = E::Label35,
     .unit = E::Label41},
    {.key = E::Label41,
     .parent = E::GroupBox6,
     .rect = UnitAt(187),
     .text = UnitOf(Id::ComboBox_WallThickness)},
    {.key = E::Label36,
     .parent = E::GroupBox6,
     .rect = CaptionAt(212),
     .text = CaptionOf(Id::ComboBox_SolutionThickness)},
    {.key = Id::ComboBox_SolutionThickness,
     .parent = E::GroupBox6,
     .rect = ListAt(209),
     .tab = 7,
     .itemHeight = 13,
     .caption = E::Label36,
     .unit = E::Label40},
    {.key = E::Label40,
     .parent = E::GroupBox6,
     .rect = UnitAt(212),
     .text = UnitOf(Id::ComboBox_SolutionThickness)},
    {.key = E::Label44,
     .parent = E::GroupBox6,
     .rect = CaptionAt(237),
     .text = CaptionOf(Id::ComboBox_Masonrymesh)},
    {.key = Id::ComboBox_Masonrymesh,
     .parent = E::GroupBox6,
     .rect = ListAt(234),
     .tab = 8,
     .itemHeight = 13,
     .caption = E::Label44},
    // A picture is called after what it shows: its caption row, then the
    // item chosen and the unit row.
    {.key = E::ImageBrick,
     .parent = E::GroupBox6,
     .rect = {340, 16, 114, 114},
     .caption = E::GroupBox6},
    {.key = E::ImageWall,
     .parent = E::GroupBox6,
     .rect = {340, 139, 114, 114},
     .caption = E::Label35,
     .unit = E::Label41},

    // Gables.
    {.key = E::Label13,
     .parent = E::GroupBox_Front,
     .rect = CaptionAt(18),
     .text = CaptionOf(Id::CSpinEdit_FrontCount)},
    {.key = Id::CSpinEdit_FrontCount,
     .parent = E::GroupBox_Front,
     .rect = SpinAt(14),
     .tab = 0,
     .caption = E::Label13,
     .unit = E::Label12},
    {.key = E::Label12,
     .parent = E::GroupBox_Front,
     .rect = UnitAt(21),
     .text = UnitOf(Id::CSpinEdit_FrontCount)},
    {.key = E::Label11,
     .parent = E::GroupBox_Front,
     .rect = CaptionAt(45),
     .text = CaptionOf(Id::Edit_FrontWidth)},
    {.key = Id::Edit_FrontWidth,
     .parent = E::GroupBox_Front,
     .rect = EditAt(42),
     .tab = 1,
     .caption = E::Label11,
     .unit = E::Label9},
    {.key = E::Label9,
     .parent = E::GroupBox_Front,
     .rect = UnitAt(45),
     .text = UnitOf(Id::Edit_FrontWidth)},
    {.key = E::Label8,
     .parent = E::GroupBox_Front,
     .rect = CaptionAt(72),
     .text = CaptionOf(Id::Edit_FrontLong)},
    {.key = Id::Edit_FrontLong,
     .parent = E::GroupBox_Front,
     .rect = EditAt(69),
     .tab = 2,
     .caption = E::Label8,
     .unit = E::Label10},
    {.key = E::Label10,
     .parent = E::GroupBox_Front,
     .rect = UnitAt(72),
     .text = UnitOf(Id::Edit_FrontLong)},
    {.key = Id::CheckBox_FrontS,
     .parent = E::GroupBox_Front,
     .rect = {18, 98, 176, 17},
     .text = CaptionOf(Id::CheckBox_FrontS),
     .tab = 3,
     .caption = Id::CheckBox_FrontS},
    {.key = Id::Edit_FrontS,
     .parent = E::GroupBox_Front,
     .rect = EditAt(96),
     .tab = 4,
     .caption = Id::CheckBox_FrontS,
     .unit = E::Label45},
    {.key = E::Label45,
     .parent = E::GroupBox_Front,
     .rect = UnitAt(99),
     .text = UnitOf(Id::Edit_FrontS)},

    // Windows: the height row comes before the width row in tab order.
    {.key = E::Label19,
     .parent = E::GroupBox_Window,
     .rect = CaptionAt(17),
     .text = CaptionOf(Id::CSpinEdit_WindowCount)},
    {.key = Id::CSpinEdit_WindowCount,
     .parent = E::GroupBox_Window,
     .rect = SpinAt(14),
     .tab = 0,
     .caption = E::Label19,
     .unit = E::Label18},
    {.key = E::Label18,
     .parent = E::GroupBox_Window,
     .rect = UnitAt(18),
     .text = UnitOf(Id::CSpinEdit_WindowCount)},
    {.key = E::Label26,
     .parent = E::GroupBox_Window,
     .rect = CaptionAt(44),
     .text = CaptionOf(Id::ComboBox_Window)},
    {.key = Id::ComboBox_Window,
     .parent = E::GroupBox_Window,
     .rect = {80, 42, 222, 22},
     .tab = 1,
     .itemHeight = 16,
     .caption = E::Label26},
    {.key = E::Label14,
     .parent = E::GroupBox_Window,
     .rect = CaptionAt(72),
     .text = CaptionOf(Id::Edit_WindowWidth)},
    {.key = Id::Edit_WindowWidth,
     .parent = E::GroupBox_Window,
     .rect = EditAt(70),
     .tab = 3,
     .caption = E::Label14,
     .unit = E::Label16},
    {.key = E::Label16,
     .parent = E::GroupBox_Window,
     .rect = UnitAt(73),
     .text = UnitOf(Id::Edit_WindowWidth)},
    {.key = E::Label17,
     .parent = E::GroupBox_Window,
     .rect = CaptionAt(99),
     .text = CaptionOf(Id::Edit_WindowHeight)},
    {.key = Id::Edit_WindowHeight,
     .parent = E::GroupBox_Window,
     .rect = EditAt(97),
     .tab = 2,
     .caption = E::Label17,
     .unit = E::Label15},
    {.key = E::Label15,
     .parent = E::GroupBox_Window,
     .rect = UnitAt(100),
     .text = UnitOf(Id::Edit_WindowHeight)},
    {.key = Id::CheckBox_WindowS,
     .parent = E::GroupBox_Window,
     .rect = {18, 126, 176, 17},
     .text = CaptionOf(Id::CheckBox_WindowS),
     .tab = 4,
     .caption = Id::CheckBox_WindowS},
    {.key = Id::Edit_WindowS,
     .parent = E::GroupBox_Window,
     .rect = EditAt(124),
     .tab = 5,
     .caption = Id::CheckBox_WindowS,
     .unit = E::Label42},
    {.key = E::Label42,
     .parent = E::GroupBox_Window,
     .rect = UnitAt(127),
     .text = UnitOf(Id::Edit_WindowS)},

    // Doors.
    {.key = E::Label25,
     .parent = E::GroupBox_Door,
     .rect = CaptionAt(18),
     .text = CaptionOf(Id::CSpinEdit_DoorCount)},
    {.key = Id::CSpinEdit_DoorCount,
     .parent = E::GroupBox_Door,
     .rect = SpinAt(14),
     .tab = 0,
     .caption = E::Label25,
     .unit = E::Label24},
    {.key = E::Label24,
     .parent = E::GroupBox_Door,
     .rect = UnitAt(18),
     .text = UnitOf(Id::CSpinEdit_DoorCount)},
    {.key = E::Label27,
     .parent = E::GroupBox_Door,
     .rect = CaptionAt(45),
     .text = CaptionOf(Id::ComboBox_Door)},
    {.key = Id::ComboBox_Door,
     .parent = E::GroupBox_Door,
     .rect = ListAt(42),
     .tab = 1,
     .itemHeight = 13,
     .caption = E::Label27},
    {.key = E::Label20,
     .parent = E::GroupBox_Door,
     .rect = CaptionAt(70),
     .text = CaptionOf(Id::Edit_DoorWidth)},
    {.key = Id::Edit_DoorWidth,
     .parent = E::GroupBox_Door,
     .rect = EditAt(67),
     .tab = 3,
     .caption = E::Label20,
     .unit = E::Label22},
    {.key = E::Label22,
     .parent = E::GroupBox_Door,
     .rect = UnitAt(70),
     .text = UnitOf(Id::Edit_DoorWidth)},
    {.key = E::Label23,
     .parent = E::GroupBox_Door,
     .rect = CaptionAt(97),
     .text = CaptionOf(Id::Edit_DoorHeight)},
    {.key = Id::Edit_DoorHeight,
     .parent = E::GroupBox_Door,
     .rect = EditAt(94),
     .tab = 2,
     .caption = E::Label23,
     .unit = E::Label21},
    {.key = E::Label21,
     .parent = E::GroupBox_Door,
     .rect = UnitAt(97),
     .text = UnitOf(Id::Edit_DoorHeight)},
    {.key = Id::CheckBox_DoorS,
     .parent = E::GroupBox_Door,
     .rect = {18, 123, 176, 17},
     .text = CaptionOf(Id::CheckBox_DoorS),
     .tab = 4,
     .caption = Id::CheckBox_DoorS},
    {.key = Id::Edit_DoorS,
     .parent = E::GroupBox_Door,
     .rect = EditAt(121),
     .tab = 5,
     .caption = Id::CheckBox_DoorS,
     .unit = E::Label43},
    {.key = E::Label43,
     .parent = E::GroupBox_Door,
     .rect = UnitAt(124),
     .text = UnitOf(Id::Edit_DoorS)},

    // Commands.
    {.key = E::ButtonCalc,
     .parent = E::Panel1,
     .rect = {10, 8, 75, 25},
     .text = kCalculateButton.text,
     .tab = 0},
    {.key = E::ButtonPrint,
     .parent = E::Panel1,
     .rect = {95, 8, 75, 25},
     .text = kPrintButton.text,
     .tab = 1},
    {.key = E::LabelSite,
     .parent = E::Panel1,
     .rect = {395, 13, 0, 13},
     .text = build::kSiteAddress},

    // The result pane fills its box inside the margins.
    {.key = E::RichEdit,
     .parent = E::ScrollBox2,
     .rect = {0, 5, 334, 527},
     .tab = 0,
     .placement = P::FillClient},
};

// The rows with what their keys say filled in.
constexpr std::array<TControlRow, std::size(kRows)> WithKeys() {
    // Copies each row and fills in the name and kind its key determines, so the rows above never
    // repeat them; indexes in `kLayout` match those in `kRows`.
    std::array<TControlRow, std::size(kRows)> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = kRows[i];
        rows[i].name = ControlName(rows[i].key);
        rows[i].kind = ControlKind(rows[i].key);
    }
    return rows;
}
constexpr std::array<TControlRow, std::size(kRows)> kLayout = WithKeys();

// Where each key's row is; kNoRow for a key without one. Filled from the rows,
// so a key with two rows is found by `EveryKeyHasOneRow`.
constexpr std::size_t kNoRow = std::size(kRows);
// A later row with the same key overwrites an earlier one; a key with no row keeps kNoRow.
// `EveryKeyHasOneRow` is asserted, so every entry ends up as a real row index.
constexpr std::array<std::size_t, kControlCount> RowIndexes() {
    std::array<std::size_t, kControlCount> at{};
    at.fill(kNoRow);
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        at[kRows[i].key.index()] = i;
    }
    return at;
}
constexpr std::array<std::size_t, kControlCount> kRowOf = RowIndexes();

// Counts the rows of each key: an empty key fails at once, and a count of 0 (a control with no
// row) or 2 (e.g. Label2 listed twice) fails the static_assert.
constexpr bool EveryKeyHasOneRow() {
    std::array<int, kControlCount> rows{};
    for (const TControlRow& row : kRows) {
        if (row.key.empty()) {
            return false;
        }
        ++rows[row.key.index()];
    }
    for (const int count : rows) {
        if (count != 1) {
            return false;
        }
    }
    return true;
}

// Only these kinds may be a row's parent.
constexpr bool IsContainerKind(TControlKind kind) {
    return kind == K::ScrollBox || kind == K::GroupBox || kind == K::Panel;
}

// The window creates the rows in order, into parents already made; stacked
// and filling children are placed by their scroll box.
constexpr bool ParentsComeFirst() {
    // Checked in row order: GroupBox1 (row 2) names ScrollBox1 (row 0), which is earlier, is a
    // container, and is a scroll box, as its Stacked placement needs. A row with no parent may
    // dock or fill, but may not be Stacked.
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        const TControlRow& row = kLayout[i];
        if (row.parent.empty()) {
            if (row.placement == P::Stacked) {
                return false;
            }
            continue;
        }
        const std::size_t parent = kRowOf[row.parent.index()];
        if (parent >= i || !IsContainerKind(kLayout[parent].kind)) {
            return false;
        }
        if (row.placement != P::Fixed && kLayout[parent].kind != K::ScrollBox) {
            return false;
        }
    }
    return true;
}

// A name for assistive technology is made of a caption's text and a unit
// label's text.
constexpr bool CaptionsAndUnitsHaveText() {
    // Checks the kinds of rows that other rows point to: a caption may be a label, a check box
    // that captions itself (CheckBox_FrontS), or a group box (ImageBrick's GroupBox6); a unit must
    // be a unit label.
    for (const TControlRow& row : kLayout) {
        if (!row.caption.empty()) {
            const TControlKind caption = ControlKind(row.caption);
            if (caption != K::Label && caption != K::CheckBox && caption != K::GroupBox) {
                return false;
            }
        }
        if (!row.unit.empty() && ControlKind(row.unit) != K::UnitLabel) {
            return false;
        }
    }
    return true;
}

// An edit, count box or list is built with the text or items of the form's
// control table, so it can only be an input control.
constexpr bool ElementsTakeNoInput() {
    // Key indexes from kInputControlCount upward belong to window elements, with the element id
    // being the index minus kInputControlCount; none of them may be of an input kind.
    for (std::size_t i = kInputControlCount; i < kControlCount; ++i) {
        const TControlKind kind = ControlKind(static_cast<TElementId>(i - kInputControlCount));
        if (kind == K::Edit || kind == K::SpinEdit || kind == K::ComboBox) {
            return false;
        }
    }
    return true;
}

// An input row's caption and unit rows show the caption and unit of its entry
// in the control table, from which a screen reader's name for it is made;
// an input with no unit row has no unit there.
constexpr bool LabelsShowTheirInputsTexts() {
    // Only input rows are checked. CheckBox_FrontS is its own caption, and its text is CaptionOf
    // itself, so it passes. ComboBox_Brick has no unit row, so an empty view is compared with its
    // table unit.
    for (const TControlRow& row : kLayout) {
        const std::optional<TControlId> input = row.key.input();
        if (!input) {
            continue;
        }
        if (row.caption.empty() || kLayout[kRowOf[row.caption.index()]].text != CaptionOf(*input)) {
            return false;
        }
        const std::string_view unit =
            row.unit.empty() ? std::string_view() : kLayout[kRowOf[row.unit.index()]].text;
        if (unit != UnitOf(*input)) {
            return false;
        }
    }
    return true;
}

// The form's groups list their controls top to bottom and in Tab order;
// the rows say where each stands and its Tab position.
constexpr bool GroupsAgreeWithRows() {
    // Listed in the same order as kFormGroups; the g-th box is paired with the g-th group.
    const TElementId boxes[] = {E::GroupBox1, E::GroupBox6, E::GroupBox_Front, E::GroupBox_Window,
                                E::GroupBox_Door};
    if (std::size(boxes) != std::size(kFormGroups)) {
        return false;
    }
    for (std::size_t g = 0; g < std::size(kFormGroups); ++g) {
        const TFormGroup& group = kFormGroups[g];
        const TControlRow& box = kLayout[kRowOf[TControlKey(boxes[g]).index()]];
        if (box.name != group.name || box.text != group.title) {
            return false;
        }
        // Counts the input rows placed directly in this box; for Perimeter that is Edit_b, Edit_a
        // and Edit_h, so both of the group's lists must hold 3.
        std::size_t inputs = 0;
        for (const TControlRow& row : kLayout) {
            inputs += row.key.input() && row.parent == TControlKey(boxes[g]) ? 1 : 0;
        }
        if (inputs != group.controls.size() || inputs != group.tabOrder.size()) {
            return false;
        }
        // The i-th tab-order control must have Tab position i. In Perimeter, Edit_a has tab 0,
        // Edit_b tab 1 and Edit_h tab 2, so the group's tab order must be Edit_a, Edit_b, Edit_h,
        // while its top-to-bottom list starts with Edit_b.
        for (std::size_t i = 0; i < inputs; ++i) {
            const TControlRow& at = kLayout[kRowOf[TControlKey(group.controls[i]).index()]];
            const TControlRow& tab = kLayout[kRowOf[TControlKey(group.tabOrder[i]).index()]];
            if (at.parent != TControlKey(boxes[g]) || tab.parent != TControlKey(boxes[g]) ||
                tab.tab != static_cast<int>(i)) {
                return false;
            }
            // A total-area box and its edit share a line: their centres.
            const QRect above =
                kLayout[kRowOf[TControlKey(group.controls[i - (i > 0)]).index()]].rect;
            // Centres are doubled to stay in integers, and the first control is compared with
            // itself. CheckBox_FrontS gives 2*98+17 = 213 and Edit_FrontS gives 2*96+21 = 213; the
            // two are equal, so the pair passes in either order, while Edit_FrontLong above them
            // gives 159.
            if (2 * above.y() + above.height() > 2 * at.rect.y() + at.rect.height()) {
                return false;
            }
        }
    }
    return true;
}

// Each check runs when this file compiles; a failure stops the build with the message shown.
static_assert(LabelsShowTheirInputsTexts(),
              "an input's caption and unit rows show the texts of its control-table entry");
static_assert(GroupsAgreeWithRows(),
              "the form's groups list their rows' controls, top to bottom and in Tab order");
static_assert(ElementsTakeNoInput(), "an edit, count box or list is declared as an input control");
static_assert(EveryKeyHasOneRow(),
              "every input control and every window element has exactly one layout row");
static_assert(ParentsComeFirst(),
              "a row's parent is a container row above it; stacked and filling rows sit in a "
              "scroll box");
static_assert(CaptionsAndUnitsHaveText(),
              "a caption is a label, check box or group box; a unit is a unit label");

// Every input control's hint, in the order of the form's control table; the
// texts are the table's.
constexpr std::size_t HintCount() {
    // Counts the non-empty hints so the array below can be sized exactly.
    std::size_t n = 0;
    for (const TControlTexts& texts : kControlTexts) {
        n += texts.hint.empty() ? 0 : 1;
    }
    return n;
}
// Keeps control-table order and skips empty hints; the table index is cast to the control id, so
// entry i must belong to control i.
constexpr std::array<THintRow, HintCount()> Hints() {
    std::array<THintRow, HintCount()> hints{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < kInputControlCount; ++i) {
        if (!kControlTexts[i].hint.empty()) {
            hints[n++] = {static_cast<TControlId>(i), kControlTexts[i].hint};
        }
    }
    return hints;
}
constexpr std::array<THintRow, HintCount()> kHints = Hints();

}  // namespace

// A view of the static array, valid for the whole run.
std::span<const TControlRow> FormLayout() {
    return kLayout;
}

// An empty key gives null; any other key has a row, as `EveryKeyHasOneRow` guarantees.
const TControlRow* FindControlRow(TControlKey key) {
    return key.empty() ? nullptr : &kLayout[kRowOf[key.index()]];
}

// A linear search over the names `WithKeys` filled in; it returns the first match, or null when no
// row has that name.
const TControlRow* FindControlRow(std::string_view name) {
    for (const TControlRow& row : kLayout) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

std::span<const THintRow> FormHints() {
    return kHints;
}

// Inputs take their name from the control table; other rows join the caption row's text and the
// unit row's text. ImageWall gives Label35's text, ", " and Label41's text; ImageBrick has no
// unit, so it gives only GroupBox6's title.
std::string AccessibleName(const TControlRow& row) {
    if (row.caption.empty()) {
        return {};
    }
    if (const std::optional<TControlId> input = row.key.input()) {
        return ScreenReaderName(ControlTexts(*input));
    }
    // Not null: the caption is non-empty and every key has a row.
    std::string name(FindControlRow(row.caption)->text);
    if (const TControlRow* unit = FindControlRow(row.unit); unit != nullptr) {
        name += ", ";
        name += unit->text;
    }
    return name;
}

}  // namespace brickcalc
