// Gables, windows and doors: the three kinds of opening, each described once.
//
// An opening kind is a group of the form, whose controls (count box,
// total-area box and edit, the controls of one piece) the form's group table
// names (form_data.h); the formula of one piece's area; the fields of the
// input it reads and of the estimate it fills; and its lines in the report.
// The engine, the report and the window iterate `kOpenings` rather than
// writing the three kinds out, and the names the three kinds have always had
// (`CheckBox_DoorSClick`, ...) each hand on to their entry:
//
//   TBrickInput --ComputeOpening--> TBrickEstimate: area, total, shown, pieces
//   TBrickEstimate totals --ComputeNetWallArea--> the wall area plus or minus
//       each kind's total, by its sign, in the table's order
//   TOpening::report --report.cpp--> count, area and total lines, blank line
//   TOpening::group --FormGroup()--> the group the window folds, and the
//       controls its count box and total-area box enable
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/form_data.h"
#include "engine/formulas.h"
#include "engine/input.h"

namespace brickcalc {

enum class TOpeningKind { Gables, Windows, Doors };

// The lines an opening kind adds to the report, after its step of stage 1:
// "<count>: N шт" and "<area>: A м2" while it is counted piece by piece,
// "<total>: T м2" and a blank line whenever its count is above 0. The labels
// end in ": "; each number has its key in the report tool's data forms.
struct TOpeningReport {
    std::string_view countLabel;
    std::string_view countKey;
    std::string_view areaLabel;
    std::string_view areaKey;
    std::string_view totalLabel;
    std::string_view totalKey;
};

struct TOpening {
    TOpeningKind kind;
    TGroupId group;  // its group of the form and, through it, its controls
    TAreaStep step;  // where stage 1 computes it and the report shows it
    // How its total enters the net wall area: +1 adds it (gables), -1
    // takes it away (windows and doors).
    int areaSign;

    // One piece's area, stored (formulas.cpp).
    double (*pieceArea)(const TBrickInput& in);
    std::int32_t TBrickInput::*count;
    bool TBrickInput::*useTotal;
    double TBrickInput::*totalArea;

    double TBrickEstimate::*area;   // one piece
    double TBrickEstimate::*total;  // all pieces, or the total area typed
    bool TBrickEstimate::*shown;    // count above 0: the report shows its total
    bool TBrickEstimate::*pieces;   // ... and, not by total area, its count and area

    TOpeningReport report;
};

// The pieces' formulas of the three kinds, in extended precision.
double GablePieceArea(const TBrickInput& in);   // a triangle: 0.5 × width × height
double WindowPieceArea(const TBrickInput& in);  // height × width
double DoorPieceArea(const TBrickInput& in);    // height × width

// In the order stage 1 computes them and the report shows them.
inline constexpr TOpening kOpenings[] = {
    {TOpeningKind::Gables,
     TGroupId::Gables,
     TAreaStep::Gables,
     +1,
     &GablePieceArea,
     &TBrickInput::GableCount,
     &TBrickInput::GableUseTotal,
     &TBrickInput::GableTotalArea,
     &TBrickEstimate::GableArea,
     &TBrickEstimate::GablesTotal,
     &TBrickEstimate::ShowGables,
     &TBrickEstimate::ShowGablePieces,
     {"Фронтоны: ", "gable_count", "Площадь фронтона: ", "gable_area",
      "Общая площадь фронтонов: ", "gables_total_area"}},
    {TOpeningKind::Windows,
     TGroupId::Windows,
     TAreaStep::Windows,
     -1,
     &WindowPieceArea,
     &TBrickInput::WindowCount,
     &TBrickInput::WindowUseTotal,
     &TBrickInput::WindowTotalArea,
     &TBrickEstimate::WindowArea,
     &TBrickEstimate::WindowsTotal,
     &TBrickEstimate::ShowWindows,
     &TBrickEstimate::ShowWindowPieces,
     {"Окна: ", "window_count", "Площадь окна: ", "window_area",
      "Общая площадь окон: ", "windows_total_area"}},
    {TOpeningKind::Doors,
     TGroupId::Doors,
     TAreaStep::Doors,
     -1,
     &DoorPieceArea,
     &TBrickInput::DoorCount,
     &TBrickInput::DoorUseTotal,
     &TBrickInput::DoorTotalArea,
     &TBrickEstimate::DoorArea,
     &TBrickEstimate::DoorsTotal,
     &TBrickEstimate::ShowDoors,
     &TBrickEstimate::ShowDoorPieces,
     {"Двери: ", "door_count", "Площадь двери: ", "door_area",
      "Общая площадь дверей: ", "doors_total_area"}},
};
inline constexpr std::size_t kOpeningCount = std::size(kOpenings);

constexpr const TOpening& Opening(TOpeningKind kind) {
    return kOpenings[static_cast<std::size_t>(kind)];
}

constexpr bool OpeningsAreInOrder() {
    for (std::size_t i = 0; i < kOpeningCount; ++i) {
        if (static_cast<std::size_t>(kOpenings[i].kind) != i ||
            FormGroup(kOpenings[i].group).opening == nullptr ||
            (kOpenings[i].areaSign != 1 && kOpenings[i].areaSign != -1)) {
            return false;
        }
    }
    return true;
}
static_assert(OpeningsAreInOrder(),
              "kOpenings is indexed by TOpeningKind, each kind a group and a sign of +1 or -1");

// Stage 1 of one kind: the piece's area, the total (the typed total area
// instead when the count is above 0 and the total-area box is ticked) and
// the two flags, stored into `e`.
void ComputeOpening(const TOpening& opening, const TBrickInput& in, TBrickEstimate& e);

// The net wall area over a table of kinds: the wall area, formed again in
// extended from the perimeter and the corner height, then each kind's stored
// total added or taken away by its sign, in the table's order, rounded to a
// double once at the end. `ComputeNetWallArea` is this over `kOpenings`.
double NetWallAreaOver(std::span<const TOpening> openings, const TBrickInput& in,
                       const TBrickEstimate& e);

}  // namespace brickcalc
