// The data behind the window's lists: item texts, the presets that picking an
// item writes into the dimension edits, and what every control holds when the
// window is first shown.
//
// The window builds its lists from these tables and its preset handlers write
// these texts; the report tool starts from `FirstDisplayValues` and applies a
// preset with `ApplyBrickPreset` and friends. Keeping the data here, without
// any window code, is what lets the two agree to the character.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "input.h"

namespace brickcalc {

// Item texts, UTF-8, by item index.
std::span<const std::string_view> BrickItems();              // ComboBox_Brick
std::span<const std::string_view> WallThicknessItems();      // ComboBox_WallThickness
std::span<const std::string_view> SolutionThicknessItems();  // ComboBox_SolutionThickness
std::span<const std::string_view> MasonryMeshItems();        // ComboBox_Masonrymesh
std::span<const std::string_view> WindowItems();             // ComboBox_Window
std::span<const std::string_view> DoorItems();               // ComboBox_Door

// Presets: the texts written into the edits, with a decimal point. Items
// without a preset ("Свои размеры", or any index outside the table) give
// nothing, and the edits stay as they are.
struct TBrickPreset {
    std::string_view Long, Width, Height, Weight;  // mm, mm, mm, kg
};
struct TWindowPreset {
    std::string_view Width, Height;  // m
};
struct TDoorPreset {
    std::string_view Height, Width;  // m
};
std::optional<TBrickPreset> BrickPreset(int item);
std::optional<TWindowPreset> WindowPreset(int item);
std::optional<TDoorPreset> DoorPreset(int item);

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

// Picking an item: writes the preset's texts, in the order the window's
// handlers write them, or nothing.
void ApplyBrickPreset(int item, TControlValues& controls);
void ApplyWindowPreset(int item, TControlValues& controls);
void ApplyDoorPreset(int item, TControlValues& controls);

// Every control as the window first shows it (after the start-up handlers).
TControlValues FirstDisplayValues();

}  // namespace brickcalc
