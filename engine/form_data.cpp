/*
 * Builds the form's tables at compile time from BRICKCALC_FORM_CONTROLS: the item lists, the
 * presets of the three lists that have them, one TInputControl row per control, and a sorted index
 * of names. Each row holds member pointers into TControlValues and TBrickInput, and rows come in
 * TControlId order, so an id indexes kControls directly. BuiltValues and FirstDisplayValues fill a
 * TControlValues from those rows and the brick preset. ReadBrickInput walks the same rows to turn
 * texts, ticks and indexes into a TBrickInput. FindFormControl answers a caller's key or
 * objectName by binary search over kNameIndex.
 */
#include "engine/form_data.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>

#include "engine/arith.h"

namespace brickcalc {
namespace {

// In the window items the times sign is the Cyrillic "х" and decimals take a
// comma; the door items use the Latin "x" and a point.
constexpr std::array<std::string_view, 7> kBrickItems = {
    "Свои размеры",
    "250*120*65 1 НФ (одинарный)",
    "250*120*88 1,4 НФ (полуторный)",
    "250*120*140 2,1 НФ (двойной)",
    "250*85*65 0,7 НФ (евро)",
    "288*138*63 1,3 НФ (модульный одинарный)",
    "250*120*138 (силикатный 3х пустотный)",
};
// The wall and mortar lists are read through their selected item's text, as a number and as
// millimetres, so their texts are the values themselves. The mesh list is read by its index, so
// its texts are only shown.
constexpr std::array<std::string_view, 5> kWallThicknessItems = {"0,5", "1", "1,5", "2", "2,5"};
constexpr std::array<std::string_view, 5> kSolutionThicknessItems = {"5", "7", "10", "15", "20"};
constexpr std::array<std::string_view, 6> kMasonryMeshItems = {
    "Каждый ряд", "Через 1 ряд", "Через 2 ряда", "Через 3 ряда", "Через 4 ряда", "Через 5 рядов",
};
constexpr std::array<std::string_view, 7> kWindowItems = {
    "Свои размеры",
    "1,15 х 1,90 м Одностворчатые",
    "0,85 х 1,15 м Одностворчатые",
    "1,15 х 1,90 м Двустворчатые",
    "1,30 х 2,20 м Двустворчатые",
    "1,50 х 1,90 м Двустворчатые",
    "2,40 х 2,10 м Трехстворчатые",
};
constexpr std::array<std::string_view, 4> kDoorItems = {"Свои размеры", "0.6 x 2", "0.7 x 2",
                                                        "0.8 x 2"};

// Presets are written in the order of these functions' arguments, which is
// the order their list's handler writes them.
using enum TControlId;
using TBrickPreset = std::array<TPresetText, 4>;
using TWindowPreset = std::array<TPresetText, 2>;
using TDoorPreset = std::array<TPresetText, 2>;

// The four texts come out in the order length, width, height, weight, so each kBrickPresets entry
// must give its arguments in that order.
constexpr TBrickPreset Brick(std::string_view length, std::string_view width,
                             std::string_view height, std::string_view weight) {
    return {{{Edit_BrickLong, length},
             {Edit_BrickWidth, width},
             {Edit_BrickHeight, height},
             {Edit_BrickWeight, weight}}};
}
constexpr TWindowPreset Window(std::string_view width, std::string_view height) {
    return {{{Edit_WindowWidth, width}, {Edit_WindowHeight, height}}};
}
constexpr TDoorPreset Door(std::string_view width) {
    // Every door preset writes height "2" before the width, so only the width differs from item to
    // item.
    return {{{Edit_DoorHeight, "2"}, {Edit_DoorWidth, width}}};
}

// Items 1 on; item 0 ("Свои размеры") has no preset.
constexpr TBrickPreset kBrickPresets[] = {
    Brick("250", "120", "65", "3.6"),  Brick("250", "120", "88", "4.3"),
    Brick("250", "120", "140", "7.2"), Brick("250", "85", "65", "2.5"),
    Brick("288", "138", "63", "4.7"),  Brick("250", "120", "138", "5.9"),
};
// Entry k belongs to list item k + 1. The first and third entries hold equal sizes, because only
// their item texts differ.
constexpr TWindowPreset kWindowPresets[] = {
    Window("1.15", "1.90"), Window("0.85", "1.15"), Window("1.15", "1.90"),
    Window("1.30", "2.20"), Window("1.50", "1.90"), Window("2.40", "2.10"),
};
constexpr TDoorPreset kDoorPresets[] = {Door("0.6"), Door("0.7"), Door("0.8")};

// Maps list item i to presets[i - 1]. With the three door presets, item 3 gives Door("0.8"), while
// item 0, a negative item or item 4 gives an empty span. The item < 1 test runs before the cast,
// so a negative item cannot wrap to a huge size_t.
template <typename Preset, std::size_t N>
std::span<const TPresetText> PresetOf(const Preset (&presets)[N], int item) {
    if (item < 1 || static_cast<std::size_t>(item) > N) {
        return {};
    }
    return presets[static_cast<std::size_t>(item) - 1];
}

// The caption, subject, unit and hint arguments are not used here; the row reaches them through
// ControlTexts(control), which the header builds from the same entry. name and key are the
// stringified tokens.
#define BRICKCALC_EDIT_ROW(control, keyName, caption, subject, unit, hint, built, how, field) \
    TInputControl{.id = control,                                                              \
                  .name = #control,                                                           \
                  .key = #keyName,                                                            \
                  .texts = &ControlTexts(control),                                            \
                  .kind = TInputKind::Edit,                                                   \
                  .reading = TReading::how,                                                   \
                  .text = &TControlValues::control,                                           \
                  .builtText = built,                                                         \
                  .number = &TBrickInput::field},
// A count row always starts from "0" and fills the integer field through .whole; .number stays
// null.
#define BRICKCALC_COUNT_ROW(control, keyName, caption, subject, unit, hint, field) \
    TInputControl{.id = control,                                                   \
                  .name = #control,                                                \
                  .key = #keyName,                                                 \
                  .texts = &ControlTexts(control),                                 \
                  .kind = TInputKind::Count,                                       \
                  .reading = TReading::Count,                                      \
                  .text = &TControlValues::control,                                \
                  .builtText = "0",                                                \
                  .whole = &TBrickInput::field},
// A tick row sets only .tick and .flag. Its .text stays null, which is why ReadBrickInput must
// never fetch text for a Tick reading.
#define BRICKCALC_TICK_ROW(control, keyName, caption, subject, unit, hint, field) \
    TInputControl{.id = control,                                                  \
                  .name = #control,                                               \
                  .key = #keyName,                                                \
                  .texts = &ControlTexts(control),                                \
                  .kind = TInputKind::Tick,                                       \
                  .reading = TReading::Tick,                                      \
                  .tick = &TControlValues::control,                               \
                  .flag = &TBrickInput::field},
// A list reads either a decimal from its item text or a whole number from its
// index; the field pointer of the other type stays null.
#define BRICKCALC_LIST_ROW(control, keyName, caption, subject, unit, hint, itemTexts, built, how, \
                           field)                                                                 \
    TInputControl{.id = control,                                                                  \
                  .name = #control,                                                               \
                  .key = #keyName,                                                                \
                  .texts = &ControlTexts(control),                                                \
                  .kind = TInputKind::List,                                                       \
                  .reading = TReading::how,                                                       \
                  .item = &TControlValues::control,                                               \
                  .builtItem = built,                                                             \
                  .items = &itemTexts,                                                            \
                  .number = FieldOf<double>(&TBrickInput::field),                                 \
                  .whole = FieldOf<std::int32_t>(&TBrickInput::field)},
// A PICK list feeds no TBrickInput field (reading None). Its only effect is fillsEdits, which
// marks items that carry presets.
#define BRICKCALC_PICK_ROW(control, keyName, caption, subject, unit, hint, itemTexts, built) \
    TInputControl{.id = control,                                                             \
                  .name = #control,                                                          \
                  .key = #keyName,                                                           \
                  .texts = &ControlTexts(control),                                           \
                  .kind = TInputKind::List,                                                  \
                  .reading = TReading::None,                                                 \
                  .item = &TControlValues::control,                                          \
                  .builtItem = built,                                                        \
                  .items = &itemTexts,                                                       \
                  .fillsEdits = true},

// Returns the pointer only when its type is Field, and null otherwise. So a double field fills
// .number and leaves .whole null, and an std::int32_t field does the reverse.
template <typename Field, typename Given>
constexpr Field TBrickInput::*FieldOf(Given TBrickInput::*field) {
    if constexpr (std::is_same_v<Field, Given>) {
        return field;
    } else {
        return nullptr;
    }
}

// The expansion order matches TControlId's enumerators, which is what lets FormControl and
// FindFormControl index this array with a cast id.
const TInputControl kControls[] = {BRICKCALC_FORM_CONTROLS(BRICKCALC_EDIT_ROW, BRICKCALC_COUNT_ROW,
                                                           BRICKCALC_TICK_ROW, BRICKCALC_LIST_ROW,
                                                           BRICKCALC_PICK_ROW)};

// Every key and every objectName, sorted, for the tool's look-up of the names
// a caller gives: a batch line may name all the controls, and a linear search
// of 29 names each was a measurable part of answering it.
struct TNamedControl {
    std::string_view name;
    TControlId id;
};
// Each control adds two entries, its objectName and its key, which gives the 2 *
// kInputControlCount size. The trailing ... absorbs the remaining arguments of every kind, so one
// macro serves all five.
#define BRICKCALC_NAMED(control, key, ...) \
    TNamedControl{#control, control}, TNamedControl{#key, control},
// Sorts with constexpr std::sort by string_view's byte order. FindFormControl's lower_bound must
// compare in that same order.
constexpr std::array<TNamedControl, 2 * kInputControlCount> SortedNames() {
    std::array<TNamedControl, 2 * kInputControlCount> names = {BRICKCALC_FORM_CONTROLS(
        BRICKCALC_NAMED, BRICKCALC_NAMED, BRICKCALC_NAMED, BRICKCALC_NAMED, BRICKCALC_NAMED)};
    std::sort(names.begin(), names.end(),
              [](const TNamedControl& a, const TNamedControl& b) { return a.name < b.name; });
    return names;
}
#undef BRICKCALC_NAMED
constexpr std::array<TNamedControl, 2 * kInputControlCount> kNameIndex = SortedNames();

// After sorting, equal names sit side by side, so one pass over neighbours finds any name shared
// by two controls and fails the build.
constexpr bool NamesAreUnique() {
    for (std::size_t i = 1; i < kNameIndex.size(); ++i) {
        if (kNameIndex[i - 1].name == kNameIndex[i].name) {
            return false;
        }
    }
    return true;
}
static_assert(NamesAreUnique(), "a key or objectName names two controls");

#undef BRICKCALC_EDIT_ROW
#undef BRICKCALC_COUNT_ROW
#undef BRICKCALC_TICK_ROW
#undef BRICKCALC_LIST_ROW
#undef BRICKCALC_PICK_ROW

}  // namespace

// Each span views a static array, so it stays valid for the whole program.
std::span<const std::string_view> BrickItems() {
    return kBrickItems;
}
std::span<const std::string_view> WallThicknessItems() {
    return kWallThicknessItems;
}
std::span<const std::string_view> SolutionThicknessItems() {
    return kSolutionThicknessItems;
}
std::span<const std::string_view> MasonryMeshItems() {
    return kMasonryMeshItems;
}
std::span<const std::string_view> WindowItems() {
    return kWindowItems;
}
std::span<const std::string_view> DoorItems() {
    return kDoorItems;
}

// Adds no separators of its own: kSiteQuery begins with '?' and ends with '=', and the version
// text goes straight after it.
std::string SiteLinkAddress(std::string_view site, std::string_view version) {
    std::string address("http://");
    address += site;
    address += kSiteQuery;
    address += version;
    return address;
}

// With an empty unit no space is added, so caption "Кирпич" and an item give "Кирпич: " followed
// by the item text.
std::string PictureName(std::string_view caption, std::string_view item, std::string_view unit) {
    std::string name(caption);
    name += ": ";
    name += item;
    if (!unit.empty()) {
        name += ' ';
        name += unit;
    }
    return name;
}

// Edit_FrontS gives "Ввести общую площадь фронтонов, м2". CheckBox_FrontS has no unit, so it gives
// "Ввести общую площадь фронтонов".
std::string ScreenReaderName(const TControlTexts& texts) {
    std::string name(texts.caption);
    if (!texts.subject.empty()) {
        name += ' ';
        name += texts.subject;
    }
    if (!texts.unit.empty()) {
        name += ", ";
        name += texts.unit;
    }
    return name;
}

std::span<const TInputControl> FormControls() {
    return kControls;
}

// Indexes without a bounds check, so id must be one of TControlId's enumerators.
const TInputControl& FormControl(TControlId id) {
    return kControls[static_cast<std::size_t>(id)];
}

// lower_bound finds the first entry not less than name. The exact compare that follows rejects a
// near miss, such as a prefix of a key, and returns null.
const TInputControl* FindFormControl(std::string_view name) {
    const auto at = std::lower_bound(
        kNameIndex.begin(), kNameIndex.end(), name,
        [](const TNamedControl& entry, std::string_view n) { return entry.name < n; });
    if (at == kNameIndex.end() || at->name != name) {
        return nullptr;
    }
    return &kControls[static_cast<std::size_t>(at->id)];
}

// Only the three PICK lists have presets. Every other id, including the value lists, gives an
// empty span.
std::span<const TPresetText> PresetTexts(TControlId list, int item) {
    switch (list) {
        case ComboBox_Brick:
            return PresetOf(kBrickPresets, item);
        case ComboBox_Window:
            return PresetOf(kWindowPresets, item);
        case ComboBox_Door:
            return PresetOf(kDoorPresets, item);
        default:
            return {};
    }
}

// Every preset names an Edit control, whose .text is set, so this assignment never goes through a
// null member pointer. An empty span writes nothing.
void ApplyPreset(TControlId list, int item, TControlValues& controls) {
    for (const TPresetText& preset : PresetTexts(list, item)) {
        controls.*FormControl(preset.edit).text = preset.text;
    }
}

// Edits and count boxes take builtText, ticks start false, and lists take builtItem: for example 5
// for the mesh list and 2 for the mortar list.
TControlValues BuiltValues() {
    TControlValues c;
    for (const TInputControl& control : kControls) {
        switch (control.kind) {
            case TInputKind::Edit:
            case TInputKind::Count:
                c.*control.text = control.builtText;
                break;
            case TInputKind::Tick:
                c.*control.tick = false;
                break;
            case TInputKind::List:
                c.*control.item = control.builtItem;
                break;
        }
    }
    return c;
}

TControlValues FirstDisplayValues() {
    TControlValues c = BuiltValues();
    // The built brick item is 1, so this writes 250, 120, 65 and 3.6 over the brick edits' built
    // texts.
    ApplyPreset(ComboBox_Brick, c.ComboBox_Brick, c);
    return c;
}

namespace {

// An index of -1 (nothing selected) or one past the end gives an empty text rather than an
// out-of-range read.
std::string_view ItemText(std::span<const std::string_view> items, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
        return {};
    }
    return items[static_cast<std::size_t>(index)];
}

// Millimetres to metres: a multiplication by the double nearest 0.001, held in
// extended and stored, as the formulas store their results.
double Millimetres(std::string_view text) {
    // For "65" the product 65 × 0.001 is formed as an extended value and only then stored to
    // double.
    return Store(Extended(ParseNumber(text)) * 0.001);
}

}  // namespace

TBrickInput ReadBrickInput(const TControlValues& c) {
    // The Float80Scope object lives across the whole loop, so every ParseNumber and Millimetres
    // conversion below runs while it exists.
    const Float80Scope scope;
    TBrickInput in;
    for (const TInputControl& control : FormControls()) {
        // The text is fetched lazily: only the Number and Millimetres readings call this lambda,
        // so a tick row's null .text is never followed. A list reads its selected item's text
        // instead of an edit's text.
        const auto text = [&]() -> std::string_view {
            return control.kind == TInputKind::List ? ItemText(control.items(), c.*control.item)
                                                    : std::string_view(c.*control.text);
        };
        switch (control.reading) {
            // PICK lists land here and leave `in` untouched.
            case TReading::None:
                break;
            case TReading::Number:
                in.*control.number = ParseNumber(text());
                break;
            case TReading::Millimetres:
                in.*control.number = Millimetres(text());
                break;
            // Only the Value part of ReadSpinText's result is kept.
            case TReading::Count:
                in.*control.whole = ReadSpinText(c.*control.text).Value;
                break;
            case TReading::Tick:
                in.*control.flag = c.*control.tick;
                break;
            case TReading::ItemPlusOne:
                // Formed in 64 bits: no index the window can hold overflows here,
                // but a caller's int may be any int (the last one wraps to the
                // int32 minimum).
                in.*control.whole = static_cast<std::int32_t>(std::int64_t{c.*control.item} + 1);
                break;
        }
    }
    return in;
}

}  // namespace brickcalc
