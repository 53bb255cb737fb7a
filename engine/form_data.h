// The form: every input control of the window, its texts, lists and presets,
// and the rest of what the window shows (groups, buttons, pane, title).
//
// `BRICKCALC_FORM_CONTROLS` is the one place where an input control is
// declared. From it come the member of `TControlValues` that holds what the
// control shows, the control's row in `FormControls()` (its objectName, key,
// kind, texts, the value it is built with, and how `ReadBrickInput` reads it
// into `TBrickInput`), and with that the window's reading of its controls,
// the values of its first display, the texts of its labels and hints, and the
// report tool's arguments and description. Adding an input control is one
// entry here, its place in its group, and one row in the window's layout.
//
//   window controls --ReadControls--> TControlValues --ReadBrickInput--> TBrickInput
//   caller's key or objectName --FindFormControl--> TInputControl
//   these tables --layout rows (ui/), DescribeFormJson (tools/)--> what is shown
//
// Picking a list item writes its preset (`PresetTexts`) into edits, by
// control, in the order the list's handler writes them; the window and the
// report tool apply the same texts. Every text is UTF-8, exactly as the
// window shows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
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

// The hints the window shows when the pointer rests on a control, UTF-8, by
// the key of the control that has one.
namespace hint {
inline constexpr std::string_view building_length =
    "Введите параметр длина строения (по наружной стороне стены).\nЕдиницы измерения — метры.";
inline constexpr std::string_view building_width =
    "Введите параметр ширина строения (по наружной стороне стены).\nЕдиницы измерения — метры.";
inline constexpr std::string_view corner_height =
    "Введите параметр высота конструкции по углам.\nВ случае если высота стен разная, укажите "
    "среднюю высоту (сложите высоты стен и поделите на их количество).\nЕдиницы измерения — "
    "метры.";
inline constexpr std::string_view brick_size =
    "Выберите размеры кирпича.\nВ случае если необходимых размеров нет, введите свои "
    "значения.\nЕдиницы измерения — милиметры.";
inline constexpr std::string_view brick_weight =
    "В случае если Вы выбрали размер кирпича из предложенных вариантов, вес кирпича "
    "устанавливается автоматически.\nПри выборе своих размеров кирпича введите его вес для "
    "расчета общего веса кострукции.\nЭто не обязательный параметр.\nЕдиницы измерения — "
    "килограммы.";
inline constexpr std::string_view brick_price =
    "При желании узнать стоимость необходимого количества кирпича введите цену за 1 шт.\nНе "
    "обязательный параметр.\nЕдиница измерения — рубли.";
inline constexpr std::string_view wall_thickness =
    "Выберите толщину кирпичной стены (без учета толщины отделочных материалов и "
    "утеплителя).\nТолщина стены завистит от нагрузки на стену и необходимой "
    "теплопроводности.";
inline constexpr std::string_view mortar_thickness =
    "Выберите толщину раствора в кладке.\nЗависти от геометрии кирпича (на сколько он ровный) и "
    "вида кирпичной кладки.";
inline constexpr std::string_view mesh_every_rows =
    "Кладочная сетка необходима для усиления несущей способности стены.\nНе обязательный "
    "параметр.\nПо умолчнанию расчитывается через каждые 5 рядов.";
inline constexpr std::string_view gable_count =
    "При желании учесть фронтоны введите их количестово, если фронтоны учитывать не надо, "
    "оставьте значение \"0\".";
inline constexpr std::string_view gable_width =
    "Введите параметр ширина фронтона.\nЕдиницы измерения — метры.";
inline constexpr std::string_view gable_height =
    "Введите параметр длина фронтона.\nЕдиницы измерения — метры.";
inline constexpr std::string_view gables_by_total_area =
    "Если у вас фронтоны в форме трапеции, то введите их общую площадь.";
inline constexpr std::string_view window_count =
    "При желании учесть окна введите их количестово, если окна учитывать не надо, оставьте "
    "значение \"0\".";
inline constexpr std::string_view window_size =
    "Выберете размеры окон.\nЕсли необходимых размеров нет, введите свои значения "
    "ниже.\nЕдиницы измерения — метры.";
inline constexpr std::string_view windows_by_total_area =
    "Если у вас окна разных размеров, то введите их общую площадь.";
inline constexpr std::string_view door_count =
    "При желании учесть дверные проемы введите их количестово, если дверные проемы учитывать не "
    "надо, оставьте значение \"0\".";
inline constexpr std::string_view door_size =
    "Выберете размеры дверных проемов.\nЕсли необходимых размеров нет, введите свои значения "
    "ниже.\nЕдиницы измерения — метры.";
inline constexpr std::string_view doors_by_total_area =
    "Если у вас двери разных размеров, то введите их общую площадь.";
inline constexpr std::string_view none = {};
}  // namespace hint

// The caption of the three "total area" boxes, which also captions the edit
// below each.
inline constexpr std::string_view kTotalAreaCaption = "Ввести общую площадь";

// The input controls in the order the report tool lists them. Every entry
// starts with the same five texts:
//
//   name     objectName in the window, and the tool's old argument name
//   key      stable snake_case name for programs (the tool, the web page)
//   caption  the text of the label beside it (for a total-area edit, of the
//            box above it), as the window shows it
//   subject  what the window adds to the caption for a screen reader where
//            the caption alone is ambiguous ("Длина" of what?); may be ""
//   unit     the text of its unit label; "" where the window shows none
//   hint     from `hint` above, or `hint::none`
//
// and then, by kind:
//
//   EDIT(..., built text, reading, field)     single-line edit, its text as typed
//   COUNT(..., field)                         count box, built "0", read by the count rule
//   TICK(..., field)                          check box, built unticked
//   LIST(..., items, built item, reading, field)  pick-only list, read through its item
//   PICK(..., items, built item)              pick-only list whose items fill edits
//
// A reading is Number (`ParseNumber`) or Millimetres (`ParseNumber`, then the
// double multiplication by 0.001); a list applies it to its selected item's
// text, but for ItemPlusOne, which takes the item index plus 1.
// clang-format off
#define BRICKCALC_FORM_CONTROLS(EDIT, COUNT, TICK, LIST, PICK)                                    \
    EDIT(Edit_b, building_length, "Длина строения", "", "м", hint::building_length,              \
         "7", Number, BuildingLength)                                                             \
    EDIT(Edit_a, building_width, "Ширина строения", "", "м", hint::building_width,               \
         "8", Number, BuildingWidth)                                                              \
    EDIT(Edit_h, corner_height, "Высота конструкции по углам", "", "м", hint::corner_height,     \
         "3", Number, CornerHeight)                                                               \
    /* Filled by the brick preset before the window is first shown. */                            \
    EDIT(Edit_BrickLong, brick_length, "Длина", "кирпича", "мм", hint::none,                     \
         "0", Millimetres, BrickLength)                                                           \
    EDIT(Edit_BrickWidth, brick_width, "Ширина", "кирпича", "мм", hint::none,                    \
         "0", Millimetres, BrickWidth)                                                            \
    EDIT(Edit_BrickHeight, brick_height, "Высота", "кирпича", "мм", hint::none,                  \
         "0", Millimetres, BrickHeight)                                                           \
    EDIT(Edit_BrickWeight, brick_weight, "Вес", "кирпича", "кг", hint::brick_weight,             \
         "3.6", Number, BrickWeight)                                                              \
    EDIT(Edit_BrickPrice, brick_price, "Цена", "кирпича", "р", hint::brick_price,                \
         "0", Number, BrickPrice)                                                                 \
    EDIT(Edit_FrontWidth, gable_width, "Ширина фронтона", "", "м", hint::gable_width,            \
         "0", Number, GableWidth)                                                                 \
    /* The gable's height, beside the label "Высота фронтона". */                                 \
    EDIT(Edit_FrontLong, gable_height, "Высота фронтона", "", "м", hint::gable_height,           \
         "0", Number, GableHeight)                                                                \
    EDIT(Edit_FrontS, gables_total_area, kTotalAreaCaption, "фронтонов", "м2", hint::none,       \
         "0", Number, GableTotalArea)                                                             \
    EDIT(Edit_WindowHeight, window_height, "Высота окна", "", "м", hint::none,                   \
         "0", Number, WindowHeight)                                                               \
    EDIT(Edit_WindowWidth, window_width, "Ширина окна", "", "м", hint::none,                     \
         "0", Number, WindowWidth)                                                                \
    EDIT(Edit_WindowS, windows_total_area, kTotalAreaCaption, "окон", "м2", hint::none,          \
         "0", Number, WindowTotalArea)                                                            \
    EDIT(Edit_DoorHeight, door_height, "Высота двери", "", "м", hint::none,                      \
         "0", Number, DoorHeight)                                                                 \
    EDIT(Edit_DoorWidth, door_width, "Ширина двери", "", "м", hint::none,                        \
         "0", Number, DoorWidth)                                                                  \
    EDIT(Edit_DoorS, doors_total_area, kTotalAreaCaption, "дверей", "м2", hint::none,            \
         "0", Number, DoorTotalArea)                                                              \
    COUNT(CSpinEdit_FrontCount, gable_count, "Количество фронтонов", "", "шт",                   \
          hint::gable_count, GableCount)                                                          \
    COUNT(CSpinEdit_WindowCount, window_count, "Количество окон", "", "шт",                      \
          hint::window_count, WindowCount)                                                        \
    COUNT(CSpinEdit_DoorCount, door_count, "Количество дверей", "", "шт",                        \
          hint::door_count, DoorCount)                                                            \
    TICK(CheckBox_FrontS, gables_by_total_area, kTotalAreaCaption, "фронтонов", "",              \
         hint::gables_by_total_area, GableUseTotal)                                               \
    TICK(CheckBox_WindowS, windows_by_total_area, kTotalAreaCaption, "окон", "",                 \
         hint::windows_by_total_area, WindowUseTotal)                                             \
    TICK(CheckBox_DoorS, doors_by_total_area, kTotalAreaCaption, "дверей", "",                   \
         hint::doors_by_total_area, DoorUseTotal)                                                 \
    PICK(ComboBox_Brick, brick_size, "Размеры", "кирпича", "", hint::brick_size,                 \
         BrickItems, 1)                                                                           \
    PICK(ComboBox_Window, window_size, "Размеры", "окон", "", hint::window_size,                 \
         WindowItems, 0)                                                                          \
    PICK(ComboBox_Door, door_size, "Размеры", "дверей", "", hint::door_size,                     \
         DoorItems, 0)                                                                            \
    LIST(ComboBox_WallThickness, wall_thickness, "Толщина стен", "", "кирп.",                    \
         hint::wall_thickness, WallThicknessItems, 0, Number, WallThickness)                      \
    LIST(ComboBox_SolutionThickness, mortar_thickness, "Толщина раствора в кладке", "", "мм",    \
         hint::mortar_thickness, SolutionThicknessItems, 2, Millimetres, MortarThickness)         \
    LIST(ComboBox_Masonrymesh, mesh_every_rows, "Кладочная сетка", "", "",                       \
         hint::mesh_every_rows, MasonryMeshItems, 5, ItemPlusOne, MeshStep)
// clang-format on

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

// What the window shows for an input control, from its entry (see above).
struct TControlTexts {
    std::string_view name;
    std::string_view key;
    std::string_view caption;
    std::string_view subject;
    std::string_view unit;  // empty: none
    std::string_view hint;  // empty: none
};
#define BRICKCALC_CONTROL_TEXTS(name, keyName, caption, subject, unit, hint, ...) \
    TControlTexts{#name, #keyName, caption, subject, unit, hint},
inline constexpr TControlTexts kControlTexts[] = {BRICKCALC_FORM_CONTROLS(
    BRICKCALC_CONTROL_TEXTS, BRICKCALC_CONTROL_TEXTS, BRICKCALC_CONTROL_TEXTS,
    BRICKCALC_CONTROL_TEXTS, BRICKCALC_CONTROL_TEXTS)};
#undef BRICKCALC_CONTROL_TEXTS
constexpr const TControlTexts& ControlTexts(TControlId id) {
    return kControlTexts[static_cast<std::size_t>(id)];
}

// The name the window gives an input control for a screen reader: caption,
// then " " and the subject if any, then ", " and the unit if any, e.g.
// "Длина кирпича, мм".
std::string ScreenReaderName(const TControlTexts& texts);

// One input control. Exactly the members for its kind are set.
struct TInputControl {
    TControlId id{};
    std::string_view name = {};  // objectName in the window, old argument name of the report tool
    std::string_view key = {};   // the stable name: the tool's argument, the description's key
    const TControlTexts* texts = nullptr;  // caption, unit, hint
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
// The control with this key or this objectName; null if there is none.
// Constant time in the number of controls.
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

// --- The rest of the form's texts -----------------------------------------------

// The window's title before " " + the site in capitals + `kVersionWord` + the
// version text are added to it.
inline constexpr std::string_view kApplicationTitle = "Калькулятор расчета количества кирпича";
inline constexpr std::string_view kVersionWord = " версия ";
// The site link opens "http://" + site + this + the version text.
inline constexpr std::string_view kSiteQuery =
    "?utm_source=calc&utm_medium=win&utm_campaign=marvolt&utm_term=";
std::string SiteLinkAddress(std::string_view site, std::string_view version);
// A shown picture's name for a screen reader, "Кирпич: 250*120*65 1 НФ
// (одинарный)", "Толщина стен: 0,5 кирп.": its caption, the item it stands
// for and the unit, where there is one.
std::string PictureName(std::string_view caption, std::string_view item, std::string_view unit);
// The title of a printed report's job.
inline constexpr std::string_view kPrintTitle = "Расчет";

// A count box's range, which its arrows keep to; a typed text is not
// clamped until the focus leaves the box.
inline constexpr int kCountMinimum = 0;
inline constexpr int kCountMaximum = 9999;

// A group of gables, windows or doors: how many, whether by total area, the
// total area, and the controls of one piece (the size list first, if any).
struct TOpeningControls {
    TControlId count;
    TControlId byTotalArea;
    TControlId totalArea;
    std::span<const TControlId> pieces;
};

// A group box of the left column, top to bottom: its input controls as they
// stand in it, top to bottom, and again in the window's Tab order (which the
// layout's rows give; the layout checks that the two agree).
struct TFormGroup {
    std::string_view key;
    std::string_view name;  // objectName
    std::string_view title;
    std::span<const TControlId> controls;
    std::span<const TControlId> tabOrder;
    const TOpeningControls* opening = nullptr;  // null: not an opening
};

namespace form_detail {
using enum TControlId;
inline constexpr TControlId kPerimeter[] = {Edit_b, Edit_a, Edit_h};
inline constexpr TControlId kPerimeterTabs[] = {Edit_a, Edit_b, Edit_h};
inline constexpr TControlId kBrick[] = {
    ComboBox_Brick,      Edit_BrickLong,  Edit_BrickWidth,        Edit_BrickHeight,
    Edit_BrickWeight,    Edit_BrickPrice, ComboBox_WallThickness, ComboBox_SolutionThickness,
    ComboBox_Masonrymesh};
inline constexpr TControlId kGables[] = {CSpinEdit_FrontCount, Edit_FrontWidth, Edit_FrontLong,
                                         CheckBox_FrontS, Edit_FrontS};
inline constexpr TControlId kWindows[] = {CSpinEdit_WindowCount, ComboBox_Window,  Edit_WindowWidth,
                                          Edit_WindowHeight,     CheckBox_WindowS, Edit_WindowS};
inline constexpr TControlId kWindowTabs[] = {CSpinEdit_WindowCount, ComboBox_Window,
                                             Edit_WindowHeight,     Edit_WindowWidth,
                                             CheckBox_WindowS,      Edit_WindowS};
inline constexpr TControlId kDoors[] = {CSpinEdit_DoorCount, ComboBox_Door,  Edit_DoorWidth,
                                        Edit_DoorHeight,     CheckBox_DoorS, Edit_DoorS};
inline constexpr TControlId kDoorTabs[] = {CSpinEdit_DoorCount, ComboBox_Door,  Edit_DoorHeight,
                                           Edit_DoorWidth,      CheckBox_DoorS, Edit_DoorS};
inline constexpr TControlId kGablePieces[] = {Edit_FrontWidth, Edit_FrontLong};
inline constexpr TControlId kWindowPieces[] = {ComboBox_Window, Edit_WindowWidth,
                                               Edit_WindowHeight};
inline constexpr TControlId kDoorPieces[] = {ComboBox_Door, Edit_DoorWidth, Edit_DoorHeight};
inline constexpr TOpeningControls kGableOpening{CSpinEdit_FrontCount, CheckBox_FrontS, Edit_FrontS,
                                                kGablePieces};
inline constexpr TOpeningControls kWindowOpening{CSpinEdit_WindowCount, CheckBox_WindowS,
                                                 Edit_WindowS, kWindowPieces};
inline constexpr TOpeningControls kDoorOpening{CSpinEdit_DoorCount, CheckBox_DoorS, Edit_DoorS,
                                               kDoorPieces};
}  // namespace form_detail

enum class TGroupId { Perimeter, Brick, Gables, Windows, Doors };
inline constexpr TFormGroup kFormGroups[] = {
    {"perimeter", "GroupBox1", "Периметр ограждающих конструкций", form_detail::kPerimeter,
     form_detail::kPerimeterTabs},
    {"brick", "GroupBox6", "Кирпич", form_detail::kBrick, form_detail::kBrick},
    {"gables", "GroupBox_Front", "Фронтоны", form_detail::kGables, form_detail::kGables,
     &form_detail::kGableOpening},
    {"windows", "GroupBox_Window", "Оконные проемы", form_detail::kWindows,
     form_detail::kWindowTabs, &form_detail::kWindowOpening},
    {"doors", "GroupBox_Door", "Дверные проемы", form_detail::kDoors, form_detail::kDoorTabs,
     &form_detail::kDoorOpening},
};
constexpr const TFormGroup& FormGroup(TGroupId id) {
    return kFormGroups[static_cast<std::size_t>(id)];
}

// A command button of the strip under the groups.
struct TFormButton {
    std::string_view key;
    std::string_view name;  // objectName
    std::string_view text;
};
inline constexpr TFormButton kCalculateButton{"calculate", "ButtonCalc", "Расчитать"};
inline constexpr TFormButton kPrintButton{"print", "ButtonPrint", "Печать"};
inline constexpr TFormButton kFormButtons[] = {kCalculateButton, kPrintButton};

// The result pane: its objectName and the name a screen reader gives it.
inline constexpr std::string_view kPaneObjectName = "RichEdit";
inline constexpr std::string_view kPaneTitle = "Результат расчета";

// The pictures' drawings (assets/<file>.svg), by picture index. Two brick
// items share the block drawing.
inline constexpr std::string_view kBrickPictureFiles[] = {
    "brick_single", "brick_one_and_half", "brick_double",
    "brick_euro",   "block_hollow",       "block_hollow",
};
inline constexpr std::string_view kWallPictureFiles[] = {
    "wall_half",
    "wall_one",
    "wall_one_and_half",
    "wall_two",
};
constexpr int kBrickPictureCount = static_cast<int>(std::size(kBrickPictureFiles));
constexpr int kWallPictureCount = static_cast<int>(std::size(kWallPictureFiles));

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
