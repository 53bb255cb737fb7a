// The form: every input control of the window, its lists and their presets.
//
// `BRICKCALC_FORM_CONTROLS` is the one place where an input control is
// declared. From it come the member of `TControlValues` that holds what the
// control shows, the control's row in `FormControls()` (its objectName, kind,
// the value it is built with, and how `ReadBrickInput` reads it into
// `TBrickInput`), and with that the window's reading of its controls, the
// values of its first display and the report tool's arguments. Adding an input
// control is one entry here and one row in the window's layout.
//
//   window controls --ReadControls--> TControlValues --ReadBrickInput--> TBrickInput
//
// Picking a list item writes its preset (`PresetTexts`) into edits, by
// control, in the order the list's handler writes them; the window and the
// report tool apply the same texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/input.h"

namespace brickcalc {

// Item texts, UTF-8, by item index.
std::span<const std::string_view> BrickItems();              // ComboBox_Brick
std::span<const std::string_view> WallThicknessItems();      // ComboBox_WallThickness
std::span<const std::string_view> SolutionThicknessItems();  // ComboBox_SolutionThickness
std::span<const std::string_view> MasonryMeshItems();        // ComboBox_Masonrymesh
std::span<const std::string_view> WindowItems();             // ComboBox_Window
std::span<const std::string_view> DoorItems();               // ComboBox_Door

// The input controls in the order the report tool lists them:
//
//   EDIT(name, built text, reading, field)         single-line edit, its text as typed
//   COUNT(name, field)                             count box, built "0", read by the count rule
//   TICK(name, field)                              check box, built unticked
//   LIST(name, items, built item, reading, field)  pick-only list, read through its item
//   PICK(name, items, built item)                  pick-only list whose items fill edits
//
// A reading is Number (`ParseNumber`) or Millimetres (`ParseNumber`, then the
// double multiplication by 0.001); a list applies it to its selected item's
// text, but for ItemPlusOne, which takes the item index plus 1.
#define BRICKCALC_FORM_CONTROLS(EDIT, COUNT, TICK, LIST, PICK)                                \
    EDIT(Edit_b, "7", Number, BuildingLength)                                                 \
    EDIT(Edit_a, "8", Number, BuildingWidth)                                                  \
    EDIT(Edit_h, "3", Number, CornerHeight)                                                   \
    /* Filled by the brick preset before the window is first shown. */                        \
    EDIT(Edit_BrickLong, "0", Millimetres, BrickLength)                                       \
    EDIT(Edit_BrickWidth, "0", Millimetres, BrickWidth)                                       \
    EDIT(Edit_BrickHeight, "0", Millimetres, BrickHeight)                                     \
    EDIT(Edit_BrickWeight, "3.6", Number, BrickWeight)                                        \
    EDIT(Edit_BrickPrice, "0", Number, BrickPrice)                                            \
    EDIT(Edit_FrontWidth, "0", Number, GableWidth)                                            \
    /* The gable's height, beside the label "Высота фронтона". */               \
    EDIT(Edit_FrontLong, "0", Number, GableHeight)                                            \
    EDIT(Edit_FrontS, "0", Number, GableTotalArea)                                            \
    EDIT(Edit_WindowHeight, "0", Number, WindowHeight)                                        \
    EDIT(Edit_WindowWidth, "0", Number, WindowWidth)                                          \
    EDIT(Edit_WindowS, "0", Number, WindowTotalArea)                                          \
    EDIT(Edit_DoorHeight, "0", Number, DoorHeight)                                            \
    EDIT(Edit_DoorWidth, "0", Number, DoorWidth)                                              \
    EDIT(Edit_DoorS, "0", Number, DoorTotalArea)                                              \
    COUNT(CSpinEdit_FrontCount, GableCount)                                                   \
    COUNT(CSpinEdit_WindowCount, WindowCount)                                                 \
    COUNT(CSpinEdit_DoorCount, DoorCount)                                                     \
    TICK(CheckBox_FrontS, GableUseTotal)                                                      \
    TICK(CheckBox_WindowS, WindowUseTotal)                                                    \
    TICK(CheckBox_DoorS, DoorUseTotal)                                                        \
    PICK(ComboBox_Brick, BrickItems, 1)                                                       \
    PICK(ComboBox_Window, WindowItems, 0)                                                     \
    PICK(ComboBox_Door, DoorItems, 0)                                                         \
    LIST(ComboBox_WallThickness, WallThicknessItems, 0, Number, WallThickness)                \
    LIST(ComboBox_SolutionThickness, SolutionThicknessItems, 2, Millimetres, MortarThickness) \
    LIST(ComboBox_Masonrymesh, MasonryMeshItems, 5, ItemPlusOne, MeshStep)

#define BRICKCALC_CONTROL_ID(name, ...) name,
enum class TControlId {
    BRICKCALC_FORM_CONTROLS(BRICKCALC_CONTROL_ID, BRICKCALC_CONTROL_ID, BRICKCALC_CONTROL_ID,
                            BRICKCALC_CONTROL_ID, BRICKCALC_CONTROL_ID)
};
#undef BRICKCALC_CONTROL_ID

#define BRICKCALC_COUNT_CONTROL(...) +1
inline constexpr std::size_t kInputControlCount = 0 BRICKCALC_FORM_CONTROLS(
    BRICKCALC_COUNT_CONTROL, BRICKCALC_COUNT_CONTROL, BRICKCALC_COUNT_CONTROL,
    BRICKCALC_COUNT_CONTROL, BRICKCALC_COUNT_CONTROL);
#undef BRICKCALC_COUNT_CONTROL

// What the window's input controls hold, one member per control, named after
// it: edit and count-box texts as typed (UTF-8), ticks, list item indexes.
struct TControlValues {
#define BRICKCALC_TEXT_MEMBER(name, ...) std::string name;
#define BRICKCALC_TICK_MEMBER(name, ...) bool name = false;
#define BRICKCALC_ITEM_MEMBER(name, ...) int name = 0;
    BRICKCALC_FORM_CONTROLS(BRICKCALC_TEXT_MEMBER, BRICKCALC_TEXT_MEMBER, BRICKCALC_TICK_MEMBER,
                            BRICKCALC_ITEM_MEMBER, BRICKCALC_ITEM_MEMBER)
#undef BRICKCALC_TEXT_MEMBER
#undef BRICKCALC_TICK_MEMBER
#undef BRICKCALC_ITEM_MEMBER

    bool operator==(const TControlValues&) const = default;
};

enum class TInputKind {
    Edit,   // a single-line edit
    Count,  // a count box (TCSpinEdit)
    Tick,   // a check box
    List,   // a pick-only drop-down list
};

enum class TReading {
    None,         // feeds no field (a list that only fills edits)
    Number,       // ParseNumber of the text
    Millimetres,  // ParseNumber of the text, then x 0.001
    Count,        // the count rule (ReadSpinText)
    Tick,         // the tick as it is
    ItemPlusOne,  // the item index plus 1
};

// One input control. Exactly the members for its kind are set.
struct TInputControl {
    TControlId id{};
    std::string_view name = {};  // objectName in the window, argument name of the report tool
    TInputKind kind{};
    TReading reading{};

    std::string TControlValues::*text = nullptr;  // Edit, Count
    bool TControlValues::*tick = nullptr;         // Tick
    int TControlValues::*item = nullptr;          // List

    std::string_view builtText = {};  // Edit, Count: the text the control is built with
    int builtItem = -1;               // List: the item selected when the control is built
    std::span<const std::string_view> (*items)() = nullptr;  // List
    bool fillsEdits = false;                                 // List: its items have presets

    double TBrickInput::*number = nullptr;       // Number, Millimetres
    std::int32_t TBrickInput::*whole = nullptr;  // Count, ItemPlusOne
    bool TBrickInput::*flag = nullptr;           // Tick
};

// All input controls, in the order of `BRICKCALC_FORM_CONTROLS`; indexed by
// `TControlId`.
std::span<const TInputControl> FormControls();
const TInputControl& FormControl(TControlId id);
const TInputControl* FindFormControl(std::string_view name);

// One text that picking a list item writes into an edit.
struct TPresetText {
    TControlId edit;
    std::string_view text;  // with a decimal point
};
// What picking `item` of `list` writes, in the order its handler writes it;
// empty for "Свои размеры", for any index outside the list's presets and for
// lists without presets.
std::span<const TPresetText> PresetTexts(TControlId list, int item);
// Writes those texts into `controls`.
void ApplyPreset(TControlId list, int item, TControlValues& controls);

// Picture shown for a list item; may be outside the picture list, which
// leaves the image box empty.
constexpr int BrickPictureIndex(int brickItem) {
    return brickItem - 1;
}
constexpr int WallPictureIndex(int wallThicknessItem) {
    return wallThicknessItem;
}
constexpr int kBrickPictureCount = 6;
constexpr int kWallPictureCount = 4;

// Every control as the window is built: the built texts, ticks and items.
TControlValues BuiltValues();
// Every control as the window first shows it: as built, then the brick preset
// of the built brick item, which the start-up handlers write.
TControlValues FirstDisplayValues();

// Reads the controls into the input record, control by control. A list index
// outside its list reads as an empty item text; the mesh list's index is taken
// as it is (MeshStep = index + 1, so no selection, -1, gives 0). Reading has
// no side effects; its one failure, the overflow of `ParseNumber`, is the same
// whichever control meets it first.
TBrickInput ReadBrickInput(const TControlValues& controls);

}  // namespace brickcalc
