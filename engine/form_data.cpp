#include "form_data.h"

#include <array>
#include <initializer_list>
#include <string>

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

// Indexed by item; item 0 ("Свои размеры") has no preset.
constexpr std::array<TBrickPreset, 7> kBrickPresets = {{
    {},
    {"250", "120", "65", "3.6"},
    {"250", "120", "88", "4.3"},
    {"250", "120", "140", "7.2"},
    {"250", "85", "65", "2.5"},
    {"288", "138", "63", "4.7"},
    {"250", "120", "138", "5.9"},
}};
constexpr std::array<TWindowPreset, 7> kWindowPresets = {{
    {},
    {"1.15", "1.90"},
    {"0.85", "1.15"},
    {"1.15", "1.90"},
    {"1.30", "2.20"},
    {"1.50", "1.90"},
    {"2.40", "2.10"},
}};
constexpr std::array<TDoorPreset, 4> kDoorPresets = {{
    {},
    {"2", "0.6"},
    {"2", "0.7"},
    {"2", "0.8"},
}};

template <typename T, std::size_t N>
std::optional<T> PresetAt(const std::array<T, N>& table, int item) {
    if (item < 1 || static_cast<std::size_t>(item) >= N) {
        return std::nullopt;
    }
    return table[static_cast<std::size_t>(item)];
}

}  // namespace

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

std::optional<TBrickPreset> BrickPreset(int item) {
    return PresetAt(kBrickPresets, item);
}
std::optional<TWindowPreset> WindowPreset(int item) {
    return PresetAt(kWindowPresets, item);
}
std::optional<TDoorPreset> DoorPreset(int item) {
    return PresetAt(kDoorPresets, item);
}

void ApplyBrickPreset(int item, TControlValues& c) {
    if (const auto p = BrickPreset(item)) {
        c.Edit_BrickLong = p->Long;
        c.Edit_BrickWidth = p->Width;
        c.Edit_BrickHeight = p->Height;
        c.Edit_BrickWeight = p->Weight;
    }
}

void ApplyWindowPreset(int item, TControlValues& c) {
    if (const auto p = WindowPreset(item)) {
        c.Edit_WindowWidth = p->Width;
        c.Edit_WindowHeight = p->Height;
    }
}

void ApplyDoorPreset(int item, TControlValues& c) {
    if (const auto p = DoorPreset(item)) {
        c.Edit_DoorHeight = p->Height;
        c.Edit_DoorWidth = p->Width;
    }
}

TControlValues FirstDisplayValues() {
    TControlValues c;
    c.Edit_b = "7";
    c.Edit_a = "8";
    c.Edit_h = "3";
    c.ComboBox_Brick = 1;
    ApplyBrickPreset(c.ComboBox_Brick, c);
    c.Edit_BrickPrice = "0";
    c.ComboBox_WallThickness = 0;
    c.ComboBox_SolutionThickness = 2;
    c.ComboBox_Masonrymesh = 5;
    for (std::string* s :
         {&c.Edit_FrontWidth, &c.Edit_FrontLong, &c.Edit_FrontS, &c.Edit_WindowHeight,
          &c.Edit_WindowWidth, &c.Edit_WindowS, &c.Edit_DoorHeight, &c.Edit_DoorWidth,
          &c.Edit_DoorS, &c.CSpinEdit_FrontCount, &c.CSpinEdit_WindowCount,
          &c.CSpinEdit_DoorCount}) {
        *s = "0";
    }
    c.ComboBox_Window = 0;
    c.ComboBox_Door = 0;
    return c;
}

}  // namespace brickcalc
